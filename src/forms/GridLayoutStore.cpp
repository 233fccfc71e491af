/*
 * Works out the file names of a form's grid layouts and reads and writes each grid view's layout
 * as one section of an INI file. The constructor fixes both relative names. layoutPath resolves
 * the "2.tnm" one through the program context. save merges into the existing file and rewrites
 * only the sections of the views it is given; load reads one section back.
 */
#include "GridLayoutStore.h"

#include "core/IniFile.h"
#include "core/ProgramContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A name used as a file or folder name: path separators and dots cannot lead elsewhere.
QString safeName(const QString &name)
{
    // Example: " a/b.c " gives "a_b_c". A blank name gives "_", so no path part is ever empty.
    QString out;
    for (const QChar c : name.trimmed())
        out += (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')) ? c : QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("_") : out;
}

} // namespace

GridLayoutStore::GridLayoutStore(const ProgramContext &context, const QString &formName, bool perUser,
                                 const QString &userCode)
    : m_context(context)
{
    // Per user, layouts go into a subfolder named after the user code; shared layouts sit directly
    // in "Tnm/".
    const QString folder = perUser ? QStringLiteral("Tnm/") + safeName(userCode) + QLatin1Char('/')
                                   : QStringLiteral("Tnm/");
    m_tnm = folder + safeName(formName) + QStringLiteral(".tnm");
    m_tnm2 = folder + safeName(formName) + QStringLiteral("2.tnm");
}

QString GridLayoutStore::layoutPath() const
{
    return m_context.resolvePath(m_tnm2);
}

bool GridLayoutStore::exists() const
{
    return QFileInfo::exists(layoutPath());
}

bool GridLayoutStore::save(const QList<QPair<QString, GridViewLayout>> &views)
{
    const QString path = layoutPath();
    // Creates the folder first, because the per-user folder may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini(path);
    // Loading first keeps the sections of views not listed. The result is ignored, so a missing
    // file starts empty.
    ini.load();
    for (const auto &view : views) {
        const QString s = view.first;
        const GridViewLayout &l = view.second;
        // Clearing the section drops stale keys, e.g. Column5 left over from a layout that had
        // more columns.
        for (const QString &k : ini.keys(s))
            ini.removeKey(s, k);
        ini.setValue(s, QStringLiteral("ColumnCount"), QString::number(l.columns.size()));
        for (int i = 0; i < l.columns.size(); ++i) {
            const GridColumnLayout &c = l.columns[i];
            // Each column is stored as "field,width,1" or "field,width,0" for visible or hidden.
            ini.setValue(s, QStringLiteral("Column%1").arg(i),
                         c.field + QLatin1Char(',') + QString::number(c.width) + QLatin1Char(',')
                             + (c.visible ? QLatin1Char('1') : QLatin1Char('0')));
        }
        QStringList sort;
        for (const auto &f : l.sort)
            sort << f.first + (f.second ? QStringLiteral(" DESC") : QString());
        ini.setValue(s, QStringLiteral("Sort"), sort.join(QLatin1Char(',')));
        ini.setValue(s, QStringLiteral("Group"), l.groupField);
        ini.setValue(s, QStringLiteral("Footer"), l.footer ? QStringLiteral("1") : QStringLiteral("0"));
        ini.setValue(s, QStringLiteral("GroupFooter"), l.groupFooter ? QStringLiteral("1") : QStringLiteral("0"));
        ini.setValue(s, QStringLiteral("FilterRow"), l.filterRow ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return ini.save();
}

std::optional<GridViewLayout> GridLayoutStore::load(const QString &view) const
{
    IniFile ini(layoutPath());
    // A section without ColumnCount counts as never saved.
    if (!ini.load() || !ini.hasKey(view, QStringLiteral("ColumnCount")))
        return std::nullopt;
    GridViewLayout l;
    const int n = ini.value(view, QStringLiteral("ColumnCount")).toInt();
    for (int i = 0; i < n; ++i) {
        const QStringList parts = ini.value(view, QStringLiteral("Column%1").arg(i)).split(QLatin1Char(','));
        // Blank entries are skipped, so a layout can hold fewer columns than ColumnCount says.
        if (parts.isEmpty() || parts[0].trimmed().isEmpty())
            continue;
        GridColumnLayout c;
        c.field = parts[0].trimmed().toUpper();
        c.width = parts.value(1).toInt();
        // When the visibility part is missing, the column counts as visible.
        c.visible = parts.value(2, QStringLiteral("1")).trimmed() != QLatin1String("0");
        l.columns << c;
    }
    for (const QString &piece : ini.value(view, QStringLiteral("Sort")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = piece.trimmed();
        const bool desc = t.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive);
        // " DESC" is five characters and matches in any case. Example: "NAME desc" gives ("NAME",
        // true).
        l.sort << qMakePair(desc ? t.left(t.size() - 5).trimmed() : t, desc);
    }
    l.groupField = ini.value(view, QStringLiteral("Group")).trimmed();
    l.footer = ini.value(view, QStringLiteral("Footer")) == QLatin1String("1");
    l.groupFooter = ini.value(view, QStringLiteral("GroupFooter")) == QLatin1String("1");
    // FilterRow defaults to on when its key is missing, whereas Footer and GroupFooter default to
    // off.
    l.filterRow = ini.value(view, QStringLiteral("FilterRow"), QStringLiteral("1")) != QLatin1String("0");
    return l;
}

bool GridLayoutStore::remove()
{
    const QString path = layoutPath();
    // Returns true when the file is already gone.
    return !QFileInfo::exists(path) || QFile::remove(path);
}
