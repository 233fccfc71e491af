#pragma once

#include <QString>

#include <functional>
#include <memory>

class OutputTable;
class QTextDocument;
class QWidget;

// The print preview of a grid: the caption as the title in Arial 14, then the grid's visible
// columns and shown texts as a table.
namespace GridPrintPreview {

std::unique_ptr<QTextDocument> document(const OutputTable &table, const QString &title);
// Shows a document in the print preview (the printer dialog is reached from there). Tests
// replace it, so no dialog waits for them.
std::function<void(QTextDocument &document, const QString &title, QWidget *parent)> &previewer();
void show(const OutputTable &table, const QString &title, QWidget *parent);

} // namespace GridPrintPreview
