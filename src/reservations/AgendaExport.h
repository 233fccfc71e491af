#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

// The agenda's events written to a file the desk opens elsewhere: a spreadsheet (.xlsx), tab
// separated text (.txt), an HTML table (.html) or XML (.xml); the kind comes from the file's
// extension.
//
//   const QString error = AgendaExport::write("/tmp/ajanda.html", rows); // empty when written
namespace AgendaExport {

struct Row
{
    qint64 id = 0;
    QDateTime start;
    QDateTime finish;
    QString resource;
    QString caption;
    int state = 0;
};

// The column headings, in the order every format writes them.
QStringList headings();
// The cells of a row as text, in that order.
QStringList cells(const Row &row);

QString text(const QVector<Row> &rows);
QString html(const QVector<Row> &rows);
QString xml(const QVector<Row> &rows);
// Writes the file; the error text, or empty.
QString writeXlsx(const QString &fileName, const QVector<Row> &rows);
QString write(const QString &fileName, const QVector<Row> &rows);

} // namespace AgendaExport
