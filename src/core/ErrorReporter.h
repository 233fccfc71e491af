#pragma once

#include <QString>

class ProgramContext;
class SettingsStore;
class UiSeam;

// Reported errors: shown in the error box and/or written to "Errors/ErrorLog.Txt", as the
// settings "Error Handling"/"Error Mesajlarini Goster" and "Error Mesajlarini Kaydet" say.
class ErrorReporter
{
public:
    ErrorReporter(ProgramContext &context, SettingsStore &settings, UiSeam &ui);

    void ErrorReport(const QString &text);
    // Writes one entry to the error log (section: date, key: time " : " user); a failed write
    // renames the log to the date followed by "ErrorLog.Txt" so the next write starts afresh.
    bool writeLog(const QString &text);
    QString logPath() const;

    // Hides secrets a message may carry. When the text or the statement it is about mentions
    // a password (column names like SIFRESI, PASSWORD, PSWD, PAROLA, connection-string items),
    // every quoted literal is masked, the server's excerpt of the statement is dropped, and
    // the statement's literal values are masked wherever else they appear (row details).
    static QString redactSecrets(const QString &text, const QString &statement = {});
    static bool mentionsSecret(const QString &text);

private:
    ProgramContext &m_context;
    SettingsStore &m_settings;
    UiSeam &m_ui;
};
