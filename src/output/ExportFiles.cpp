/*
 * Picks export paths that never reuse an existing file name, and passes finished files to one
 * shared opening hook.
 */
#include "output/ExportFiles.h"

#include "core/ProgramContext.h"

#include <QFileInfo>

namespace ExportFiles {

QString exportFolder(const ProgramContext &context)
{
    return context.subFolder(QStringLiteral("EXPORT"));
}

QString freeName(const QString &folder, const QString &base, const QString &ext)
{
    QString dir = folder;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const QString name = base.trimmed().isEmpty() ? QStringLiteral("Morvani") : base;
    const QString suffix = ext.isEmpty() ? QString() : QLatin1Char('.') + ext;
    QString path = dir + name + suffix;
    // Numbering starts at 2: when "Liste.csv" is taken, "Liste (2).csv" is tried next, then "Liste
    // (3).csv".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir + name + QStringLiteral(" (%1)").arg(n) + suffix;
    return path;
}

std::function<void(const QString &)> &opener()
{
    // One hook serves the whole program; open does nothing while it is empty.
    static std::function<void(const QString &)> hook;
    return hook;
}

void open(const QString &path)
{
    if (opener())
        opener()(path);
}

} // namespace ExportFiles
