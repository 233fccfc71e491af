/*
 * Copies files compiled into the program's resources to paths below the program folder, and keeps
 * a manifest of SHA-256 hashes in DB/Shipped.Ini so a later start can tell an untouched copy from
 * an edited one. entries() is the one table that deploy() walks and that reportFiles() and
 * designFiles() filter by target folder. deploy() writes a target that is missing, or one that
 * still matches its recorded hash while the carried bytes differ, and keeps every other existing
 * file.
 */
#include "ShippedFiles.h"

#include "core/IniFile.h"
#include "core/ProgramContext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Registers the resource collection built as "resources" so the ":/" paths in entries() can be
// opened; deploy() calls it before reading any of them.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace ShippedFiles {

const QVector<Entry> &entries()
{
    // Built once on the first call and shared afterwards; deploy() handles the entries in this
    // order, and the folder part of each target decides whether reportFiles() or designFiles()
    // lists it.
    static const QVector<Entry> list = {
        {":/db/dbscript.sql", "DB/dbscript.sql"},
        {":/db/setupdb.sql", "DB/setupdb.sql"},
        {":/lang/LANGSENT.sql", "LANG/LANGSENT.sql"},
        // the text reports the menus and the agenda run by name
        {":/reports/F101.rpr", "RPR/F101.rpr"},
        {":/reports/F102.rpr", "RPR/F102.rpr"},
        {":/reports/F103.rpr", "RPR/F103.rpr"},
        {":/reports/F104.rpr", "RPR/F104.rpr"},
        {":/reports/F201.rpr", "RPR/F201.rpr"},
        {":/reports/F202.rpr", "RPR/F202.rpr"},
        {":/reports/F401.rpr", "RPR/F401.rpr"},
        {":/reports/F402.rpr", "RPR/F402.rpr"},
        {":/reports/F403.rpr", "RPR/F403.rpr"},
        {":/reports/F404.rpr", "RPR/F404.rpr"},
        {":/reports/F405.rpr", "RPR/F405.rpr"},
        {":/reports/F406.rpr", "RPR/F406.rpr"},
        {":/reports/F410.rpr", "RPR/F410.rpr"},
        {":/reports/F901.rpr", "RPR/F901.rpr"},
        {":/reports/F902.rpr", "RPR/F902.rpr"},
        {":/reports/F903.rpr", "RPR/F903.rpr"},
        {":/reports/GI101.rpr", "RPR/GI101.rpr"},
        {":/reports/GI102.rpr", "RPR/GI102.rpr"},
        {":/reports/GI103.rpr", "RPR/GI103.rpr"},
        {":/reports/GI104.rpr", "RPR/GI104.rpr"},
        {":/reports/GI105.rpr", "RPR/GI105.rpr"},
        {":/reports/WSPAGRAP.RPR", "RPR/WSPAGRAP.RPR"},
        {":/reports/WSPAGRAPOps.RPR", "RPR/WSPAGRAPOps.RPR"},
        {":/reports/SPAGvP.rpr", "RPR/SPAGvP.rpr"},
        {":/reports/SPAGvPOPS.rpr", "RPR/SPAGvPOPS.rpr"},
        // the designs of the designed reports the program runs by name, and the layout
        // conversion's template
        {":/reports/SPACheck.Fr3", "FR3/SPACheck.Fr3"},
        {":/reports/SPAFatura.Fr3", "FR3/SPAFatura.Fr3"},
        {":/reports/UyeRez1.FR3", "FR3/UyeRez1.FR3"},
        {":/reports/SPATopluAds.FR3", "FR3/SPATopluAds.FR3"},
        {":/reports/SPAKASA.FR3", "FR3/SPAKASA.FR3"},
        {":/reports/SPAKASAOPS.FR3", "FR3/SPAKASAOPS.FR3"},
        {":/reports/HYetGunRand.FR3", "FR3/HYetGunRand.FR3"},
        {":/reports/UYEKART.FR3", "FR3/UYEKART.FR3"},
        {":/reports/UYEolcum.FR3", "FR3/UYEolcum.FR3"},
        {":/reports/EgzProg.FR3", "FR3/EgzProg.FR3"},
        {":/reports/UyeEgzP.Fr3", "FR3/UyeEgzP.Fr3"},
        {":/reports/UYEFAT.FR3", "FR3/UYEFAT.FR3"},
        {":/reports/TARIHUYEGELIR1.FR3", "FR3/TARIHUYEGELIR1.FR3"},
        {":/reports/ISLEMUYEGELIR1.FR3", "FR3/ISLEMUYEGELIR1.FR3"},
        {":/reports/SOYADIUYEGELIR1.FR3", "FR3/SOYADIUYEGELIR1.FR3"},
        {":/reports/YETKILIUYEGELIR1.FR3", "FR3/YETKILIUYEGELIR1.FR3"},
        {":/reports/Etiket.FR3", "FR3/Etiket.FR3"},
        {":/reports/KZarf.FR3", "FR3/KZarf.FR3"},
        {":/reports/BZarf.FR3", "FR3/BZarf.FR3"},
        {":/reports/Sablon.FR3", "FR3/Sablon.FR3"},
    };
    return list;
}

// The file names of the shipped files written into one folder below the program folder.
static QStringList filesIn(const QString &folder)
{
    QStringList names;
    // The match is case-sensitive and on the whole first folder: for "RPR" the target
    // "RPR/F101.rpr" gives "F101.rpr", while "FR3/..." and "DB/..." targets are skipped.
    const QString prefix = folder + QLatin1Char('/');
    for (const Entry &e : entries()) {
        const QString target = QString::fromLatin1(e.target);
        if (target.startsWith(prefix))
            names << target.mid(prefix.size());
    }
    return names;
}

QStringList reportFiles()
{
    return filesIn(QStringLiteral("RPR"));
}

QStringList designFiles()
{
    return filesIn(QStringLiteral("FR3"));
}

static QByteArray digest(const QByteArray &bytes)
{
    // Lower-case hex text of the hash, the same form stored in the manifest, so the two compare as
    // plain byte strings.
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
        // A resource that cannot be opened is skipped without touching its target or the manifest.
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
            // The hash recorded for this target by an earlier run, read as Latin-1 text to compare
            // with the hex digest.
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
        // Reached for a missing target, or for one that still holds the bytes last recorded while
        // the carried version differs: with recorded H1, disk H1 and carried H2 the file is
        // replaced and H2 is recorded. Parent folders are made first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QSaveFile writes to a temporary file and replaces the target only on commit(), so a
        // failed write leaves both the old file and its manifest value in place.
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
    // The manifest is saved only when a hash was added or changed, so a start with nothing new
    // leaves it as it is.
    if (changed)
        manifest.save();
    return written;
}

} // namespace ShippedFiles
