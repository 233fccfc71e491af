#pragma once

#include <QHash>
#include <QString>

class ProgramContext;
class TMorvaniDB;
class UiSeam;

// Program settings in the CONFIG table, shared by every desk of a company: section, key and
// default; a missing key is created with its default at its first read. An in-memory cache
// serves repeated reads; per-terminal sections are prefixed with the computer name.
class SettingsStore
{
public:
    SettingsStore(ProgramContext &context, TMorvaniDB &db, UiSeam &ui);

    static constexpr int MaxValueLength = 200; // VALUESTR, SECTIONSTR and KEYNAME column size

    // A setting's value; a missing one is created with the default. ok (when given) is false
    // when the table could not be read: the result is then empty and is not cached.
    QString ConfigRead(const QString &section, const QString &key, const QString &defaultValue,
                       bool *ok = nullptr);
    void ConfigWrite(const QString &section, const QString &key, const QString &value);
    QString TerminalConfigRead(const QString &section, const QString &key,
                               const QString &defaultValue);
    void TerminalConfigWrite(const QString &section, const QString &key, const QString &value);
    QString terminalSection(const QString &section) const;
    void ConfigCacheClear();

    // Switches: "1" is on.
    bool isOn(const QString &section, const QString &key, const QString &defaultValue)
    {
        return ConfigRead(section, key, defaultValue) == QLatin1String("1");
    }

    // A per-form ".Tnm" file: an empty (or missing) value gives the default, written back.
    QString TnmRead(const QString &formName, const QString &section, const QString &key,
                    const QString &defaultValue);
    void TnmWrite(const QString &formName, const QString &section, const QString &key,
                  const QString &value);
    QString tnmPath(const QString &formName) const;

    int cacheSize() const { return m_cache.size(); }

private:
    static QString cacheName(const QString &section, const QString &key);

    ProgramContext &m_context;
    TMorvaniDB &m_db;
    UiSeam &m_ui;
    QHash<QString, QString> m_cache;
};
