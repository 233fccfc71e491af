#include "ShippedFiles.h"

#include "core/IniFile.h"
#include "core/ProgramContext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace ShippedFiles {

const QVector<Entry> &entries()
{
    static const QVector<Entry> list = {
        {":/db/dbscript.sql", "DB/dbscript.sql"},
        {":/db/setupdb.sql", "DB/setupdb.sql"},
        {":/lang/LANGSENT.sql", "LANG/LANGSENT.sql"},
    };
    return list;
}

static QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QStringList deploy(const ProgramContext &context)
{
    initResources();
    QStringList written;
    IniFile manifest(context.resolvePath(QStringLiteral("DB/Shipped.Ini")));
    manifest.load();
    bool changed = false;
    for (const Entry &e : entries()) {
        QFile res(QString::fromLatin1(e.resource));
        if (!res.open(QIODevice::ReadOnly))
            continue;
        const QByteArray shipped = res.readAll();
        const QString target = context.resolvePath(QString::fromLatin1(e.target));
        const QString key = QString::fromLatin1(e.target);
        if (QFileInfo::exists(target)) {
            QFile cur(target);
            if (!cur.open(QIODevice::ReadOnly))
                continue;
            const QByteArray onDisk = digest(cur.readAll());
            const QByteArray wrote = manifest.value(QStringLiteral("Files"), key).toLatin1();
            if (onDisk == digest(shipped)) {
                // the shipped version already: remembered, so that a later version replaces it
                if (wrote != onDisk) {
                    manifest.setValue(QStringLiteral("Files"), key, QString::fromLatin1(onDisk));
                    changed = true;
                }
                continue;
            }
            // an edited file (or one we never wrote) is left alone
            if (onDisk != wrote)
                continue;
        }
        QDir().mkpath(QFileInfo(target).absolutePath());
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            continue;
        out.write(shipped);
        if (!out.commit())
            continue;
        manifest.setValue(QStringLiteral("Files"), key, QString::fromLatin1(digest(shipped)));
        changed = true;
        written << target;
    }
    if (changed)
        manifest.save();
    return written;
}

} // namespace ShippedFiles
