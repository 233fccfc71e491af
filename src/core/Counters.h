#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class TMorvaniDB;
class UiSeam;
class ErrorReporter;
class ProgramContext;

// Running numbers in SAYACLAR, one per name, shared by every desk. Each number is handed out
// by one atomic statement (raise and return the previous value), so two desks never get the
// same number; a missing counter is created in one statement that ignores a rival's insert.
// A name is first looked up as an older database may keep it (any case, trailing blanks, twice);
// once its row is seen to have the stored form, it is raised through the key alone.
class Counters
{
public:
    Counters(ProgramContext &context, TMorvaniDB &db, UiSeam &ui, ErrorReporter &errors);

    // A named sequence ("UYEISLEMENO", "LANGSENT"...): 1 for a new name, then 2, 3...
    // On failure: the error report, then the caller's save is stopped (EAbort after a shown
    // report, else EException with the report's text); no number is handed out.
    qint64 NextNumber(const QString &name, TMorvaniDB *db = nullptr);
    // The next key of a table: a new counter starts one above the table's largest key.
    qint64 SayacBul(const QString &table, const QString &keyField, TMorvaniDB *db = nullptr);
    // Drops the counter so that the next SayacBul re-seeds it from the table's largest key.
    bool dropCounter(const QString &table, TMorvaniDB *db = nullptr);

    static const QString &failureText();

private:
    enum class Step { Raised, Missing, Failed };
    Step raise(TMorvaniDB &db, const QString &name, qint64 *value, QString *error);
    Step create(TMorvaniDB &db, const QString &name, qint64 next, QString *error);
    qint64 nextFromTable(TMorvaniDB &db, const QString &table, const QString &keyField,
                         QString *error);
    QSet<QString> &keyedNames(TMorvaniDB &db);

    // Per connection (until it is opened anew): the names raised through the key. Such a row
    // stays the one the full lookup would pick: this program writes names only in the stored
    // form, and the row grows past any older twin it had.
    struct Keyed
    {
        int openCount = -1;
        QSet<QString> names;
    };
    QHash<QString, Keyed> m_keyed;

    ProgramContext &m_context;
    TMorvaniDB &m_db;
    UiSeam &m_ui;
    ErrorReporter &m_errors;
};
