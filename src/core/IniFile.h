#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QFileDevice>

// A settings text file with Windows INI semantics: "[section]" lines, "key=value" lines,
// sections and keys compared without regard to case, the first match wins, blanks around
// keys and values ignored. Read as UTF-8, else as Windows-1254; written as UTF-8, atomically.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    // Loads the file (a missing file is an empty one). Returns false when it cannot be read.
    // Lines that are no settings are skipped (Windows does the same); problem() tells of them.
    bool load();
    // What did not look like a settings file in the last load: bytes that are no text, or the
    // first line that is neither a section, a key, a comment nor blank. Empty when clean.
    enum class Problem { None, NotText, BadLine };
    Problem problem() const { return m_problem; }
    int problemLine() const { return m_problemLine; } // 1-based, for BadLine
    int keyCount() const;
    // Writes the file atomically; the folder is created when missing.
    bool save();

    bool hasKey(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    void removeKey(const QString &section, const QString &key);
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // Permissions given to the file when it is saved (0 keeps the default).
    void setPermissions(QFileDevice::Permissions p) { m_permissions = p; }

    // Reads a text file as UTF-8, falling back to Windows-1254 when it is not valid UTF-8.
    static QString readText(const QString &path, bool *ok = nullptr);

private:
    struct Entry { QString key; QString value; };
    struct Section { QString name; QVector<Entry> entries; };
    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;

    QString m_path;
    QVector<Section> m_sections;
    QFileDevice::Permissions m_permissions;
    Problem m_problem = Problem::None;
    int m_problemLine = 0;
};
