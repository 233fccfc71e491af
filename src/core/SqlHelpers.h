#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

class TDDSet;
class TMorvaniDB;
class SettingsStore;
class ErrorReporter;
class UiSeam;
class ProgramContext;
enum class SqlErrorClass;

// The family of SQL helpers of the central data module. A text counts as a query when
// "SELECT" first occurs at position 1, 2 or 3; a query is opened in the helper's own data set
// (read it there until the same helper runs again), anything else is executed.
class SqlHelpers
{
public:
    SqlHelpers(ProgramContext &context, TMorvaniDB &db, SettingsStore &settings,
               ErrorReporter &errors, UiSeam &ui);
    ~SqlHelpers();

    static bool isQuery(const QString &sql);

    bool ExecSQL(const QString &sql);
    int ExecRowCount(const QString &sql);
    bool ExecQuiet(const QString &sql);
    bool ExecSQL2(const QString &sql);
    bool ExecSQL3(const QString &sql);
    bool ExecSQL5(const QString &sql);
    bool SQLExists(const QString &sql);
    bool SQLExists2(const QString &sql);
    bool SQLExistsTarih(const QString &sql);
    bool SQLExistsQuiet(const QString &sql);
    // Opens the text in the given data set (a new one owned by the helpers when null).
    bool OpenSQL(TDDSet *ds, const QString &sql, TMorvaniDB *db = nullptr);
    QString SQLLookup(const QString &sql);
    double SQLLookupFloat(const QString &sql);

    // Literal builders of the main connection's engine.
    static QString SQLQuote(const QString &text);
    QString SQLDate(const QDate &date) const;
    QString SQLToday() const;
    QString SQLDateTime(const QDateTime &dt) const;
    QString SQLTime(const QString &format, const QTime &time) const;

    // The result data sets, named as the program knows them.
    TDDSet &q() { return *m_q; }
    TDDSet &qL() { return *m_qL; }
    TDDSet &qRapor() { return *m_qRapor; }
    TDDSet &qRapor2() { return *m_qRapor2; }
    TDDSet &qRaporTarih() { return *m_qRaporTarih; }
    TDDSet &q2() { return *m_q2; }
    TDDSet &q3() { return *m_q3; }
    TDDSet &q5() { return *m_q5; }

    // "Raporlar"/"Zaman Asimi Suresi"; throws EException when it is not a whole number.
    int reportTimeout();

private:
    enum class OnError { Report, Box, Quiet, Raise };
    bool openQuery(TDDSet &ds, const QString &sql, int timeout, TMorvaniDB *db, QString *error,
                   SqlErrorClass *errorClass = nullptr);
    bool execStatement(const QString &sql, int timeout, QString *error, int *rows = nullptr,
                       SqlErrorClass *errorClass = nullptr);
    bool run(TDDSet &ds, const QString &sql, int timeout, OnError queryErrors, OnError otherErrors);
    bool exists(TDDSet &ds, const QString &sql, bool quiet);
    void queryFailed(const QString &error, SqlErrorClass errorClass);

    ProgramContext &m_context;
    TMorvaniDB &m_db;
    SettingsStore &m_settings;
    ErrorReporter &m_errors;
    UiSeam &m_ui;
    std::unique_ptr<TDDSet> m_q, m_qL, m_qRapor, m_qRapor2, m_qRaporTarih, m_q2, m_q3, m_q5, m_open;
};
