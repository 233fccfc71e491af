#include "SettingsStore.h"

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

QString SettingsStore::cacheName(const QString &section, const QString &key)
{
    return TurkishText::upper(section + QLatin1Char(' ') + key);
}

QString SettingsStore::ConfigRead(const QString &section, const QString &key, const QString &defaultValue)
{
    const QString name = cacheName(section, key);
    if (m_context.settingsCacheOn) {
        const auto it = m_cache.constFind(name);
        if (it != m_cache.constEnd())
            return it.value();
    }
    const QString prog = SqlDialect::quote(m_context.settingsProgramName);
    const QString sql = QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME=") + prog
                        + QStringLiteral(" AND ") + SqlDialect::ciEquals(QStringLiteral("SECTIONSTR"), SqlDialect::quote(section))
                        + QStringLiteral(" AND ") + SqlDialect::ciEquals(QStringLiteral("KEYNAME"), SqlDialect::quote(key))
                        + QStringLiteral(" ORDER BY CONFIGID");
    QString result;
    QSqlQuery q;
    try {
        q = m_db.query();
    } catch (const EDatabaseError &e) {
        m_ui.message(UiSeam::Kind::Plain, e.message());
        if (!m_cache.contains(name))
            m_cache.insert(name, result);
        return result;
    }
    if (!m_db.exec(q, sql)) {
        m_ui.message(UiSeam::Kind::Plain, m_db.lastError().text());
    } else if (q.next()) {
        result = q.value(2).toString();
    } else {
        q.finish();
        const QString insert = QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (")
                               + prog + QLatin1Char(',') + SqlDialect::quote(section) + QLatin1Char(',')
                               + SqlDialect::quote(key) + QLatin1Char(',') + SqlDialect::quote(defaultValue)
                               + QLatin1Char(')');
        QSqlQuery ins = m_db.query();
        if (!m_db.exec(ins, insert))
            m_ui.status(QStringLiteral("Config tablosuna yazilamadi: ") + m_db.lastError().text(), 0);
        result = defaultValue;
    }
    if (!m_cache.contains(name))
        m_cache.insert(name, result);
    return result;
}

void SettingsStore::ConfigWrite(const QString &section, const QString &key, const QString &value)
{
    const QString prog = SqlDialect::quote(m_context.settingsProgramName);
    const QString del = QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME=") + prog + QStringLiteral(" AND ")
                        + SqlDialect::ciEquals(QStringLiteral("SECTIONSTR"), SqlDialect::quote(section))
                        + QStringLiteral(" AND ") + SqlDialect::ciEquals(QStringLiteral("KEYNAME"), SqlDialect::quote(key));
    const QString ins = QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (") + prog
                        + QStringLiteral(" , ") + SqlDialect::quote(section) + QStringLiteral(", ")
                        + SqlDialect::quote(key) + QStringLiteral(", ") + SqlDialect::quote(value) + QLatin1Char(')');
    // the pair is one step: a failed insert must not leave the setting deleted
    bool ok = false;
    QString error;
    if (value.size() > MaxValueLength) {
        // both engines refuse alike (the server refuses by its column size)
        m_ui.message(UiSeam::Kind::Error, QStringLiteral("Parametre değeri %1 karakterden uzun olamaz: %2 %3")
                                              .arg(MaxValueLength).arg(section, key));
        m_cache.remove(cacheName(section, key));
        return;
    }
    try {
        const bool tx = m_db.transaction();
        QSqlQuery q = m_db.query();
        ok = m_db.exec(q, del) && m_db.exec(q, ins);
        if (!ok)
            error = m_db.lastError().text();
        if (tx)
            ok ? m_db.commit() : m_db.rollback();
    } catch (const EDatabaseError &e) {
        error = e.message();
    }
    if (!ok)
        m_ui.message(UiSeam::Kind::Error, error);
    m_cache.remove(cacheName(section, key));
}

QString SettingsStore::terminalSection(const QString &section) const
{
    return m_context.computerName + QLatin1Char('-') + section;
}

QString SettingsStore::TerminalConfigRead(const QString &section, const QString &key, const QString &defaultValue)
{
    return ConfigRead(terminalSection(section), key, defaultValue);
}

void SettingsStore::TerminalConfigWrite(const QString &section, const QString &key, const QString &value)
{
    ConfigWrite(terminalSection(section), key, value);
}

void SettingsStore::ConfigCacheClear()
{
    m_cache.clear();
}

QString SettingsStore::tnmPath(const QString &formName) const
{
    return m_context.subFolder(QStringLiteral("Tnm")) + formName + QStringLiteral(".Tnm");
}

QString SettingsStore::TnmRead(const QString &formName, const QString &section, const QString &key,
                               const QString &defaultValue)
{
    IniFile ini(tnmPath(formName));
    ini.load();
    const QString s = section.isEmpty() ? QStringLiteral("XXX") : section;
    const QString k = key.isEmpty() ? QStringLiteral("XXX") : key;
    const QString v = ini.value(s, k);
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
    ini.setValue(section.isEmpty() ? QStringLiteral("XXX") : section, key.isEmpty() ? QStringLiteral("XXX") : key, value);
    ini.save();
}
