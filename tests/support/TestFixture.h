#pragma once

#include "ScriptedUi.h"
#include "session/TFSDM.h"
#include "core/ProgramContext.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A fresh company database of the engine the test run asks for (ROVIDUD_TEST_ENGINE=sqlite|pg),
// with the base schema, a program folder of its own, and a central data module on it.
// PostgreSQL is found through ROVIDUD_TEST_PG, an old-style connection string without catalog
// ("User ID=postgres;Data Source=127.0.0.1:55432").
class TestFixture
{
public:
    // false (with the reason) when the engine of this run is not available here.
    static bool available(QString *why);
    static DbKind engine();
    // The server connection string for PostgreSQL tests ("" when not configured).
    static QString pgServer();
    // A file's bytes (empty when it cannot be read), and a file written whole, its folder made
    // when missing (false when it cannot be written).
    static QByteArray readFile(const QString &path);
    static bool writeFile(const QString &path, const QByteArray &bytes);

    // startup: run the central module's creation steps (else only connect).
    explicit TestFixture(bool startup = true);
    ~TestFixture();

    QString folder() const { return m_dir.path(); }
    DbKind kind() const { return engine(); }
    TFSDM &sdm() { return *m_sdm; }
    TMorvaniDB &db() { return m_sdm->DB; }
    ProgramContext context;
    ScriptedUi ui;

    // A setup database of this test's own, emptied of translations and counters. SQLite: the
    // fixture's own file already is. PostgreSQL: the server's one is shared by every run, so
    // the process uses a database of its own, dropped when the process ends.
    void useOwnSetupDatabase();
    // The session language (and the foreign-language flag that follows from it).
    void setSessionLanguage(const QString &language);
    // The session of a supervisor as a login leaves it: user "U1" of group "ADMIN" at level 7,
    // in the context and in the central data module. No USER row is written.
    void loginSupervisor();

    // Runs a statement and fails the test when it fails.
    void exec(const QString &sql);
    QVariant scalar(const QString &sql);
    // The connection string of this test's database (for a second connection).
    QString connectionString() const { return m_connectionString; }
    QString databaseName() const { return m_dbName; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TFSDM> m_sdm;
    QString m_dbName;
    QString m_connectionString;
};

#define ROVIDUD_REQUIRE_ENGINE()                                                                  \
    do {                                                                                          \
        QString why_;                                                                             \
        if (!TestFixture::available(&why_))                                                       \
            QSKIP(qPrintable(why_));                                                              \
    } while (0)
