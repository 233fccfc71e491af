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

    // Returns whether the text was shown (the error box may be switched off).
    bool ErrorReport(const QString &text);
    // Writes one entry to the error log (section: date, key: time " : " user); a failed write
    // renames the log to the date followed by "ErrorLog.Txt" so the next write starts afresh.
    bool writeLog(const QString &text);
    QString logPath() const;

    // Hides the passwords a message may carry, and nothing else: the literals given to or
    // compared with a password column (SIFRESI, PASSWORD, PSWD, PAROLA...) and password items of
    // connection strings become '***', the server's excerpt of the statement is dropped, and
    // the statement's password values are masked wherever else they appear (row details).
    // A statement that is only a column name ("SIFRESI") says that the text is about a
    // password without saying which value: then every literal of the text is masked.
    static QString redactSecrets(const QString &text, const QString &statement = {});
    static bool mentionsSecret(const QString &text);

private:
    ProgramContext &m_context;
    SettingsStore &m_settings;
    UiSeam &m_ui;
};
