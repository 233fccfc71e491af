#pragma once

#include "core/FieldKind.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Counters;
class ProgramContext;
class TDDSet;
class TField;
enum class SqlErrorClass;

// What the standard list window decides about its records, without widgets: the counter
// repair after a key error, the copy of a record left in "SAVEDRECS" when a save fails, which
// values a copied record takes, the required-field test, the texts of deleting, the position
// text and the filter the list opens with.
namespace StdDevRules {

// --- key error and counter repair
// A post error that says the record's key exists already: a primary key violation, or a unique
// violation naming the key column (another unique index, such as a card number, is not the key).
bool isKeyError(const QString &errorText, SqlErrorClass errorClass, const QString &keyField = {});
// The first field is an integer whose name has its first "ID" exactly at its end.
bool hasNumberedKey(const TDDSet &ds);
// The repair question is asked: a key error on a new record numbered from the counters (a
// record being edited keeps its key: renumbering it would move the record).
bool canRepairCounter(const QString &errorText, SqlErrorClass errorClass, const TDDSet &ds);
// Drops the table's counter and gives the first field a fresh number (the counter restarts
// above the table's largest key). False when the counter could not be dropped.
bool repairCounter(TDDSet &ds, Counters &counters);
QString repairedText(const QString &errorText);
QString repairQuestion();

// --- a failed save
// Writes the rows of the data set (only the current one when currentOnly) into
// "SAVEDRECS/<table>/<first field's value>.ini" below the program folder; an existing file is
// kept and the new one takes a number. Returns the path, "" when nothing could be written.
QString saveFailedRecords(const TDDSet &ds, const ProgramContext &context, bool currentOnly);

// --- copy
struct FieldValue
{
    QString field;
    QVariant value;
};
enum class CopyRule {
    // the list/edit form: data fields other than memo fields, "ID", names with "OTOID" and a
    // first field whose name contains "ID"; empty values left out
    ListForm,
    // the older list form: every data field but "ID", names with "OTOID" and identity keys
    KeysOnly,
};
// The values of a row that a copy takes.
QVector<FieldValue> copyValues(const TDDSet &ds, int row, CopyRule rule = CopyRule::ListForm);

// --- required fields
// The message for the first required field (in the listed order) that is empty; "" when all
// are filled. Fields the data set does not have are passed over.
QString missingRequired(const TDDSet &ds, const QString &requiredText);

// --- deleting
// The question before deleting: the count, a blank and the fixed text.
QString deleteQuestion(int count);
QString deleteQuestionText();
// The message of a delete refused by rows of another table; "" when the error is another one.
QString deleteConflictText(const QString &errorText, SqlErrorClass errorClass);
// The referencing table named in a foreign-key error text ("" when it names none).
QString referencingTable(const QString &errorText);

// --- position
// "current / count"; on a new record "count+1 / count+1" (savedCount: rows without it).
QString positionText(int currentRow, int savedCount, bool inserting);

// --- linked lists
// "DETAIL=MASTER" as its two field names in upper case (both empty when malformed).
QPair<QString, QString> splitLink(const QString &link);
// The first row whose field starts with the text (a date field: the given day); -1 when none.
// Only the rows in memory are searched: nothing typed reaches a statement.
int findRow(const TDDSet &ds, const TField &field, const QString &text, const QDate &day = {});

// The count label of the older list form: "Toplam : n Kayıt" ("Total : n Records" in a
// foreign-language session), or the hint to filter with "%" when the row limit cut the list.
QString listCountText(int count, bool foreignLanguage, bool cutByLimit);

// --- rows pasted from a spreadsheet
struct PastedTable
{
    QVector<QString> fields;   // the field of each column ("" where the list has none)
    QStringList missing;       // headers that name no field of the list
    QVector<QStringList> rows; // the cells of each row after the header line
};
// Tab-separated lines with a header line first; a header names a data field by its name or its
// display label, without regard to case. No rows without at least one line under the header.
PastedTable pastedTable(const TDDSet &ds, const QString &text);
// A pasted cell as a value of a field of that kind (dates and numbers as written in Turkish or
// ISO form); no value for an empty cell, the text itself when it reads as nothing else.
QVariant pastedValue(const QString &text, FieldKind kind);

// --- the list's filter
struct ListFilter
{
    QString user; // the data set's user filter
    QString top;  // the row limit ("" for none)
};
// The grid, date and tab filters ANDed; the row limit applies only without any of them.
ListFilter listFilter(const QString &gridFilter, const QString &dateFilter, const QString &tabFilter,
                      int maxRecords);

} // namespace StdDevRules
