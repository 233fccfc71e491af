#pragma once

#include <QString>
#include <functional>

class ProgramContext;
class UiSeam;
class TMorvaniDB;
class SettingsStore;
class ErrorReporter;
class SqlHelpers;
class Counters;
class StatementLog;
class SchemaService;

// The services of the core, reached by every window and data set. The central data module
// fills it at start-up (tests fill it from their fixture) and installs it as the current one.
struct CoreServices
{
    ProgramContext *context = nullptr;
    UiSeam *ui = nullptr;
    TMorvaniDB *db = nullptr;      // the company database
    TMorvaniDB *dbSetup = nullptr; // the setup database
    SettingsStore *settings = nullptr;
    ErrorReporter *errors = nullptr;
    SqlHelpers *sql = nullptr;
    Counters *counters = nullptr;
    StatementLog *statementLog = nullptr;
    SchemaService *schema = nullptr;
    // Message translation of texts built in code; identity until the translation store is on.
    std::function<QString(const QString &)> translate;

    QString tr(const QString &text) const { return translate ? translate(text) : text; }

    static CoreServices *current();
    static void install(CoreServices *services);
};

// The current services; never null once start-up (or a test fixture) has installed them.
inline CoreServices &core()
{
    return *CoreServices::current();
}
