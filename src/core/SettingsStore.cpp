/*
 * Keeps program settings as rows of the CONFIG table, keyed by the context's program name plus a
 * section and key that are compared without regard to case. ConfigRead looks first in an in-memory
 * cache, then in the table, and inserts the default for a key it does not find. ConfigWrite
 * replaces the row inside a transaction and drops the cached copy, so the next read goes back to
 * the table. The terminal variants prefix the section with the computer name, and the Tnm pair
 * keeps per-form values in an ini file instead of the database.
 */
#include "SettingsStore.h"

#include "ErrorReporter.h"
#include "IniFile.h"
#include "MorvaniDB.h"
#include "ProgramContext.h"
#include "SqlDialect.h"
#include "TurkishText.h"
#include "UiSeam.h"

#include <QSqlQuery>

SettingsStore::SettingsStore(ProgramContext &context, TMorvaniDB &db, UiSeam &ui)
    : m_context(context)
    , m_db(db)
    , m_ui(ui)
{
}

// Section and key are joined by one space and upper-cased with the Turkish rules, so "Genel","Dil"
// and "GENEL","dil" share one cache entry, matching the case-insensitive lookup in the table.
QString SettingsStore::cacheName(const QString &section, const QString &key)
{
    return TurkishText::upper(section + QLatin1Char(' ') + key);
}

QString SettingsStore::ConfigRead(const QString &section, const QString &key,
                                  const QString &defaultValue, bool *ok)
{
    if (ok)
        *ok = true;
    const QString name = cacheName(section, key);
    // The cache is consulted only when the context switch is on, yet results are stored below
    // either way, so turning the switch on later serves whatever was read meanwhile.
    if (m_context.settingsCacheOn) {
        const auto it = m_cache.constFind(name);
        if (it != m_cache.constEnd())
            return it.value();
    }
    const QString prog = SqlDialect::quote(m_context.settingsProgramName);
    // Only the program name is compared exactly; section and key go through UPPER on both sides.
    // Where duplicates exist, ORDER BY CONFIGID and the single q.next() make the row with the
    // lowest CONFIGID win.
    const QString sql
        = QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME=") + prog
        + QStringLiteral(" AND ")
        + SqlDialect::ciEquals(QStringLiteral("SECTIONSTR"), SqlDialect::quote(section))
        + QStringLiteral(" AND ")
        + SqlDialect::ciEquals(QStringLiteral("KEYNAME"), SqlDialect::quote(key))
        + QStringLiteral(" ORDER BY CONFIGID");
    QString result;
    bool found = false;
    QString error;
    // A failure can arrive either as a false exec, read from lastError, or as a thrown
    // EDatabaseError; both end up in error.
    try {
        QSqlQuery q = m_db.query();
        if (!m_db.exec(q, sql))
            error = m_db.lastError().text();
        else if ((found = q.next()))
            result = q.value(2).toString();
    } catch (const EDatabaseError &e) {
        error = e.message();
    }
    if (!error.isEmpty()) {
        // an unreadable table is not an empty setting: nothing enters the cache, so that the
        // value is read again once the database is back
        m_ui.message(UiSeam::Kind::Plain, ErrorReporter::redactSecrets(error, sql));
        if (ok)
            *ok = false;
        return {};
    }
    // A key with no row gets one holding the default. If that insert fails, only a status line
    // shows it, and the default is still returned and cached.
    if (!found) {
        const QString insert
            = QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (")
            + prog + QLatin1Char(',') + SqlDialect::quote(section) + QLatin1Char(',')
            + SqlDialect::quote(key) + QLatin1Char(',') + SqlDialect::quote(defaultValue)
            + QLatin1Char(')');
        QString insertError;
        try {
            QSqlQuery ins = m_db.query();
            if (!m_db.exec(ins, insert))
                insertError = m_db.lastError().text();
        } catch (const EDatabaseError &e) {
            insertError = e.message();
        }
        if (!insertError.isEmpty())
            m_ui.status(QStringLiteral("Config tablosuna yazilamadi: ")
                            + ErrorReporter::redactSecrets(insertError, insert),
                        0);
        result = defaultValue;
    }
    // An existing entry is kept rather than overwritten, which matters only when the cache switch
    // is off and the lookup above was skipped.
    if (!m_cache.contains(name))
        m_cache.insert(name, result);
    return result;
}

void SettingsStore::ConfigWrite(const QString &section, const QString &key, const QString &value)
{
    const QString name = cacheName(section, key);
    // every engine refuses alike what the columns cannot hold (SQLite would store it)
    QString refused;
    // Section and key are checked before the value, so an overlong section is the error reported
    // even when the value is also too long. The message shows at most the first MaxValueLength
    // characters of each.
    if (section.size() > MaxValueLength || key.size() > MaxValueLength)
        refused = QStringLiteral("Parametre bölüm ve adı %1 karakterden uzun olamaz: %2 %3")
                      .arg(MaxValueLength)
                      .arg(section.left(MaxValueLength), key.left(MaxValueLength));
    else if (value.size() > MaxValueLength)
        refused = QStringLiteral("Parametre değeri %1 karakterden uzun olamaz: %2 %3")
                      .arg(MaxValueLength)
                      .arg(section, key);
    if (!refused.isEmpty()) {
        m_ui.message(UiSeam::Kind::Error, refused);
        // The cached copy is dropped even on refusal, so the next read shows what the table really
        // holds.
        m_cache.remove(name);
        return;
    }
    const QString prog = SqlDialect::quote(m_context.settingsProgramName);
    // A delete followed by an insert instead of an update: the delete removes every row for that
    // section and key whatever their case, so duplicates collapse into the one new row.
    const QString del = QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME=") + prog
        + QStringLiteral(" AND ")
        + SqlDialect::ciEquals(QStringLiteral("SECTIONSTR"), SqlDialect::quote(section))
        + QStringLiteral(" AND ")
        + SqlDialect::ciEquals(QStringLiteral("KEYNAME"), SqlDialect::quote(key));
    const QString ins
        = QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (")
        + prog + QStringLiteral(" , ") + SqlDialect::quote(section) + QStringLiteral(", ")
        + SqlDialect::quote(key) + QStringLiteral(", ") + SqlDialect::quote(value)
        + QLatin1Char(')');
    // the pair is one step: a failed insert must not leave the setting deleted
    bool ok = false;
    QString error;
    try {
        // When no transaction could be started, tx is false and the two statements run on their
        // own, with ok taken from the executions alone.
        const bool tx = m_db.transaction();
        QSqlQuery q = m_db.query();
        ok = m_db.exec(q, del) && m_db.exec(q, ins);
        if (!ok)
            error = m_db.lastError().text();
        if (tx) {
            if (ok)
                ok = m_db.commit();
            else
                m_db.rollback();
            // A commit can fail without exec having set an error, so the text is then taken from
            // the connection.
            if (!ok && error.isEmpty())
                error = m_db.database().lastError().text();
        }
    } catch (const EDatabaseError &e) {
        error = e.message();
    }
    if (!ok)
        m_ui.message(UiSeam::Kind::Error, ErrorReporter::redactSecrets(error, ins));
    m_cache.remove(name);
}

// For computer "KASA1" and section "Yazici" the stored section is "KASA1-Yazici", so each desk
// keeps its own row in the shared table.
QString SettingsStore::terminalSection(const QString &section) const
{
    return m_context.computerName + QLatin1Char('-') + section;
}

QString SettingsStore::TerminalConfigRead(const QString &section, const QString &key,
                                          const QString &defaultValue)
{
    return ConfigRead(terminalSection(section), key, defaultValue);
}

void SettingsStore::TerminalConfigWrite(const QString &section, const QString &key,
                                        const QString &value)
{
    ConfigWrite(terminalSection(section), key, value);
}

void SettingsStore::ConfigCacheClear()
{
    m_cache.clear();
}

QString SettingsStore::tnmPath(const QString &formName) const
{
    // the folder and the file are found without regard to case (".Tnm" / ".tnm")
    m_context.subFolder(QStringLiteral("Tnm"));
    return m_context.resolvePath(QStringLiteral("Tnm/") + formName + QStringLiteral(".Tnm"));
}

QString SettingsStore::TnmRead(const QString &formName, const QString &section, const QString &key,
                               const QString &defaultValue)
{
    IniFile ini(tnmPath(formName));
    ini.load();
    // An empty section or key becomes "XXX" in both TnmRead and TnmWrite, so a value written with
    // an empty name is read back with one.
    const QString s = section.isEmpty() ? QStringLiteral("XXX") : section;
    const QString k = key.isEmpty() ? QStringLiteral("XXX") : key;
    const QString v = ini.value(s, k);
    // An empty value counts as missing: the default is written back and the file saved, even when
    // that default is itself empty.
    if (!v.isEmpty())
        return v;
    ini.setValue(s, k, defaultValue);
    ini.save();
    return defaultValue;
}

void SettingsStore::TnmWrite(const QString &formName, const QString &section, const QString &key,
                             const QString &value)
{
    IniFile ini(tnmPath(formName));
    ini.load();
    ini.setValue(section.isEmpty() ? QStringLiteral("XXX") : section,
                 key.isEmpty() ? QStringLiteral("XXX") : key, value);
    ini.save();
}
