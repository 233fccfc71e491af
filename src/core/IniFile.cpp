/*
 * Holds an INI-style file in memory as an ordered list of sections, each an ordered list of
 * key/value entries. load() rebuilds that list from disk through readText and records the first
 * problem it finds. The accessors look sections and keys up through findSection, comparing trimmed
 * names without regard to case. setValue and removeKey change the list in place, and nothing
 * reaches disk until save() rewrites the whole file. Comments and blank lines are not kept, so a
 * load followed by a save drops them.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

// ok reports only whether the file could be opened; decoding itself never fails, it only chooses a
// code page.
QString IniFile::readText(const QString &path, bool *ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    QByteArray bytes = f.readAll();
    if (ok)
        *ok = true;
    // The UTF-8 byte-order mark is dropped so that it does not become part of the first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Any invalid sequence sets hasError, and then the whole file is decoded again as
    // Windows-1254. If this Qt build lacks that codec, Latin-1 maps each byte to one character.
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1254("windows-1254");
    if (cp1254.isValid())
        return cp1254.decode(bytes);
    return QString::fromLatin1(bytes);
}

bool IniFile::load()
{
    // Everything is cleared first, so a file that cannot be read leaves an empty settings list
    // behind.
    m_sections.clear();
    m_problem = Problem::None;
    m_problemLine = 0;
    if (!QFileInfo::exists(m_path))
        return true;
    bool ok = false;
    const QString text = readText(m_path, &ok);
    if (!ok)
        return false;
    // The whole text is scanned, and the first character that is neither text nor tab, CR or LF
    // marks the file NotText.
    for (const QChar c : text) {
        // control characters (a NUL, the bytes of a binary file) and bytes no code page knows
        const ushort u = c.unicode();
        if ((u < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            || (u >= 0x7F && u <= 0x9F) || c == QChar::ReplacementCharacter) {
            m_problem = Problem::NotText;
            break;
        }
    }
    // Only the first bad line is recorded, and only when no NotText was found before it.
    auto badLine = [this](int number) {
        if (m_problem == Problem::None) {
            m_problem = Problem::BadLine;
            m_problemLine = number;
        }
    };
    Section *current = nullptr;
    // Splitting on LF alone works for CRLF files too, because trimmed() removes the trailing CR;
    // numbering starts at 1.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int number = 0;
    for (QString line : lines) {
        ++number;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // A line such as "[abc" is skipped, and the current section stays as it was, so the keys
        // after it join the previous section.
        if (line.startsWith(QLatin1Char('[')) && !line.endsWith(QLatin1Char(']'))) {
            badLine(number);
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A repeated section header reopens the earlier section, so its keys are merged into
            // that one.
            current = findSection(name);
            if (!current) {
                m_sections.push_back({name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // A key needs an open section and a non-empty name: "=x" (eq 0) and "text" (eq -1) are
        // both bad lines. For "a=b=c" the key is "a" and the value is "b=c".
        if (!current || eq <= 0) {
            badLine(number);
            continue;
        }
        // Duplicate keys are all stored, but every lookup finds the first one.
        current->entries.push_back({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return true;
}

int IniFile::keyCount() const
{
    int n = 0;
    for (const Section &s : m_sections)
        n += s.entries.size();
    return n;
}

bool IniFile::save()
{
    // Each section is written followed by a blank line. QSaveFile writes to a temporary file and
    // commit() replaces the target, so a failed write leaves the old file in place.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString text;
    for (const Section &s : qAsConst(m_sections)) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const Entry &e : s.entries)
            text += e.key + QLatin1Char('=') + e.value + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // the new file must never be readable by others, not even for a moment
    if (m_permissions)
        f.setPermissions(m_permissions);
    f.write(text.toUtf8());
    return f.commit();
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    for (Section &s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    // The const overload reuses the mutable search rather than repeating it.
    return const_cast<IniFile *>(this)->findSection(name);
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const Section *s = findSection(section.trimmed());
    if (!s)
        return false;
    const QString k = key.trimmed();
    for (const Entry &e : s->entries) {
        if (e.key.compare(k, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    const Section *s = findSection(section.trimmed());
    if (!s)
        return fallback;
    const QString k = key.trimmed();
    for (const Entry &e : s->entries) {
        if (e.key.compare(k, Qt::CaseInsensitive) == 0)
            return e.value;
    }
    return fallback;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section.trimmed());
    if (!s) {
        m_sections.push_back({section.trimmed(), {}});
        s = &m_sections.last();
    }
    const QString k = key.trimmed();
    QString v = value;
    // A value must stay on one line, so "a\nb" is stored as "a b".
    v.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    for (Entry &e : s->entries) {
        // Only the first match is updated, and it keeps the spelling of its key as found in the
        // file.
        if (e.key.compare(k, Qt::CaseInsensitive) == 0) {
            e.value = v.trimmed();
            return;
        }
    }
    s->entries.push_back({k, v.trimmed()});
}

void IniFile::removeKey(const QString &section, const QString &key)
{
    Section *s = findSection(section.trimmed());
    if (!s)
        return;
    for (int i = 0; i < s->entries.size(); ++i) {
        // Only the first match is removed, so a later duplicate of the same key becomes the one
        // that lookups return.
        if (s->entries[i].key.compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
            s->entries.removeAt(i);
            return;
        }
    }
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        out << s.name;
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section.trimmed())) {
        for (const Entry &e : s->entries)
            out << e.key;
    }
    return out;
}
