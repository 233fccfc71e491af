#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class TFStdAdo;

// A drop-down instead of the generated line edit of one field on a standard ADO window's record
// page, bound to the same field; it comes back whenever the record form is generated again.
// Items are (text, value) pairs; a value that is invalid stores the text.
namespace RecordChoice {

using Items = std::function<QList<QPair<QString, QVariant>>()>;

// Call after the window is created (TFStdAdo::ensureCreated). `editable`: a value that is not
// among the items can be typed (and a stored one is shown as it is).
void install(TFStdAdo &form, const QString &field, const Items &items, bool editable);

// The drop-down in place now (none while the record form lacks the field).
void apply(TFStdAdo &form, const QString &field, const Items &items, bool editable);

} // namespace RecordChoice
