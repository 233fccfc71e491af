#pragma once

#include "core/FieldKind.h"

#include <QString>
#include <QVector>
#include <optional>

class CoreServices;
class PasswordPrompts;
class SqlDialect;
class TMorvaniDB;

// What the log browser does with the rows of LOG beyond showing them: putting a deleted record
// back from the lines its "SIL" row holds, the filter of a record's history, and handing a
// logged statement to the report workbench.
class LogRestore
{
public:
    // Errors are shown and messages translated through `services`.
    LogRestore(TMorvaniDB &db, const CoreServices &services);

    // One "NAME        : value" line of a record's logged content. Lines that do not have that
    // form belong to the value before them (a value with line breaks), joined with "\r".
    struct ContentLine
    {
        QString name; // as logged (upper case)
        QString value; // after ": "; empty for an empty or NULL value
    };
    static QVector<ContentLine> parseContent(const QString &content);

    // The SQL literal of a logged value for a column of the given kind; empty when the value
    // is not written (empty values and binary columns). Numbers are written as numbers (0 when
    // not readable, "True"/"False" as 1/0), dates and times as date literals (a "30.12.1899"
    // date part dropped, a time of day on the zero date), everything else as quoted text.
    static QString valueLiteral(const SqlDialect &dialect, const QString &value, FieldKind kind);

    // The INSERT that puts the logged record back into the table, with the columns of the table
    // that have a logged value; empty when the table is unknown. identityColumn receives the
    // identity column the statement gives a value to (empty when none).
    QString insertStatement(const QString &table, const QString &content,
                            QString *identityColumn = nullptr);

    enum class Outcome { NotDeleteRow, UnknownTable, Restored, Failed };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString message; // what was shown; empty when nothing was
    };
    // "Silinen Kayıdı Geri Al": only for "SIL" rows; the record goes back with its logged key
    // (identity keys included, their number source moved past it); the server's message when
    // the insert fails, with nothing inserted.
    Result restoreDeleted(const QString &operation, const QString &table, const QString &content);
    // The same for a row of LOG by its number.
    Result restoreDeleted(qint64 logId);

    static QString notDeletedRowMessage();
    static QString restoredMessage();

    // Filter of the log list that shows one record's history: its first field's value and its
    // table, cut as the change log cuts them (25 and 15 characters).
    static QString historyFilter(const QString &recordNo, const QString &table);

    // "SQL Rapor Tasarıma Gönder": the statement of a logged statement row ("SQL", "SQLTEST")
    // with its double quotes turned back into single ones; no value for other rows.
    static std::optional<QString> workbenchText(const QString &operation, const QString &content);
    // The same after the operation password "Rapor Tasarıma Giriş Şifresi".
    static std::optional<QString> workbenchText(const QString &operation, const QString &content,
                                                PasswordPrompts &prompts);

private:
    TMorvaniDB &m_db;
    const CoreServices &m_services;
};
