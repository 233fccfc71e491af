/*
 * Performs the start-up chores through the session object: a settings write, the seeding of two
 * lookup tables, the membership state update and the start picture. Seeding first checks that the
 * table is empty and runs each table's inserts as one unit, so it can run at every start. The
 * start picture is copied once from the program's Qt resources into the program folder and read
 * from there afterwards.
 */
#include "FrontDeskStartup.h"

#include "session/TFSDM.h"
#include "core/SqlDialect.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Registers the program's compiled Qt resources; Q_INIT_RESOURCE must be called outside any
// namespace, hence the free function. Without it the built-in picture path could not be opened.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

const QString FrontDeskStartup::StartPictureFile = QStringLiteral("AnaResim.JPG");
const QString FrontDeskStartup::BuiltInStartPicture = QStringLiteral(":/pictures/AnaResim.JPG");

FrontDeskStartup::FrontDeskStartup(TFSDM &sdm)
    : m_sdm(sdm)
{
    // Done in the constructor so the built-in picture is reachable before startPicturePath or
    // startPicture runs.
    initResources();
}

void FrontDeskStartup::disableOnlineTranslation()
{
    m_sdm.ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"),
                      QStringLiteral("0"));
}

QStringList FrontDeskStartup::daySeedStatements()
{
    const QStringList days = {QStringLiteral("Tatil Yok"), QStringLiteral("Pazar"),
                              QStringLiteral("Pazartesi"), QStringLiteral("Salı"),
                              QStringLiteral("Çarşamba"),  QStringLiteral("Perşembe"),
                              QStringLiteral("Cuma"),      QStringLiteral("Cumartesi")};
    QStringList out;
    // The list index becomes GUNID: 0 for the first entry, then 1 to 7 for the week's days in list
    // order.
    for (int i = 0; i < days.size(); ++i)
        out << QStringLiteral("INSERT INTO KRGUN (GUNID,GUN) VALUES (") + QString::number(i)
                   + QLatin1Char(',') + SqlDialect::quote(days.at(i)) + QLatin1Char(')');
    return out;
}

QStringList FrontDeskStartup::transactionTypeSeedStatements()
{
    struct Row { const char *name; const char *type; };
    static const Row rows[] = {
        {"EGITIM", "GELIR"},   {"HAVUZ", "GELIR"},    {"UYELIK", "GELIR"},   {"FITNESS", "GELIR"},
        {"AEROBIK", "GELIR"},  {"MASAJ", "GELIR"},    {"SAUNA", "GELIR"},    {"HAMAM", "GELIR"},
        {"KIRA", "GIDER"},     {"ISLETME", "GIDER"},  {"TEMIZLIK", "GIDER"}, {"PERSONEL", "GIDER"},
        {"NAKIT", "TAHSILAT"}, {"KK", "TAHSILAT"},    {"CEK", "TAHSILAT"},   {"PARAIADE", "PARA IADE"},
    };
    QStringList out;
    // Names and types are plain Latin-1 text quoted as literals; the array's order is the insert
    // order.
    for (const Row &r : rows)
        out << QStringLiteral("INSERT INTO ISLEMTIP (ISLEMADI,TIPI) VALUES (")
                   + SqlDialect::quote(QString::fromLatin1(r.name)) + QLatin1Char(',')
                   + SqlDialect::quote(QString::fromLatin1(r.type)) + QLatin1Char(')');
    return out;
}

bool FrontDeskStartup::seed(const QString &table, const QStringList &statements)
{
    // Any existing row, even a single one, leaves the table untouched and returns false.
    if (m_sdm.SQLExists(QStringLiteral("SELECT * FROM ") + table))
        return false;
    // rollback and commit are issued only when this call began the transaction.
    const bool own = m_sdm.DB.transaction();
    for (const QString &sql : statements) {
        // The first failing insert rolls back the earlier ones, so the table stays empty and the
        // next start tries again.
        if (!m_sdm.ExecSQL(sql)) {
            if (own)
                m_sdm.DB.rollback();
            return false;
        }
    }
    // A failed commit is also rolled back and reported as not filled.
    if (own && !m_sdm.DB.commit()) {
        m_sdm.DB.rollback();
        return false;
    }
    return true;
}

bool FrontDeskStartup::seedDays()
{
    return seed(QStringLiteral("KRGUN"), daySeedStatements());
}

bool FrontDeskStartup::seedTransactionTypes()
{
    return seed(QStringLiteral("ISLEMTIP"), transactionTypeSeedStatements());
}

// e.g. a membership ending today becomes "A" and one that ended yesterday "P"; a NULL UYEBITIS
// satisfies neither comparison, and COALESCE lets a row whose AKTIF is NULL be updated.
QStringList FrontDeskStartup::expiryStatements(const QString &todayLiteral)
{
    // only the rows whose state changes are written: the update runs at every start
    return {QStringLiteral("UPDATE UYEKART SET AKTIF='A' WHERE UYEBITIS>=") + todayLiteral
                + QStringLiteral(" AND COALESCE(AKTIF,'')<>'A'"),
            QStringLiteral("UPDATE UYEKART SET AKTIF='P' WHERE UYEBITIS<") + todayLiteral
                + QStringLiteral(" AND COALESCE(AKTIF,'')<>'P'")};
}

void FrontDeskStartup::expireMemberships()
{
    // SQLToday gives the program clock's day as a literal; the statements' results are not
    // checked.
    for (const QString &sql : expiryStatements(m_sdm.SQLToday()))
        m_sdm.ExecSQL(sql);
}

QString FrontDeskStartup::startPicturePath()
{
    const QString path = m_sdm.context().resolvePath(StartPictureFile);
    // An existing file is used as it is and is never overwritten with the built-in picture.
    if (QFileInfo(path).isFile())
        return path;
    QFile builtIn(BuiltInStartPicture);
    if (!builtIn.open(QIODevice::ReadOnly))
        return {};
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial picture.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(builtIn.readAll()) < 0 || !out.commit()) {
        // The failure goes to the status bar and the path is dropped, so startPicture falls back
        // to the built-in picture.
        m_sdm.StatusMessage(StartPictureFile + QStringLiteral(" : ") + out.errorString(), 0);
        return {};
    }
    return path;
}

QByteArray FrontDeskStartup::startPicture()
{
    const QString path = startPicturePath();
    if (!path.isEmpty()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
    }
    // Reached when no path came back or the file could not be opened; the array is empty only when
    // the resource itself cannot be read.
    QFile builtIn(BuiltInStartPicture);
    return builtIn.open(QIODevice::ReadOnly) ? builtIn.readAll() : QByteArray();
}
