#pragma once

#include <QDateTime>
#include <QString>

class TMorvaniDB;
class ProgramContext;
class UiSeam;

// Rows of the LOG table that are not record changes: slow statements ("SQLTEST" /
// "UZUNZAMAN") and application events.
class StatementLog
{
public:
    StatementLog(ProgramContext &context, UiSeam &ui);

    // Hooks the slow-statement log into a connection's statement path.
    void attach(TMorvaniDB &db);

    // Called around every statement of the attached connections.
    void statementBegin(const QString &sql);
    void statementEnd(TMorvaniDB &db, const QString &sql);

    // An application-event row (used by the report workbench).
    bool AppLog(TMorvaniDB &db, const QString &table, const QString &recordNo, const QString &event,
                const QString &description);

private:
    ProgramContext &m_context;
    UiSeam &m_ui;
    QString m_text;
    QDateTime m_start;
    bool m_writing = false;
};
