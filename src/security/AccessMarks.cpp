/*
 * Keeps one ERISIM row per user with that user's last access status, date, time and branch. mark
 * first makes the table when it is missing. Then, only if tracking is on and the user code
 * resolves to a positive USERID, it updates that user's row or inserts it. Ids are reduced to
 * digits before they join the statements.
 */
#include "AccessMarks.h"

#include "session/TFSDM.h"

namespace {

// An id as it goes into the statement after its leading "0": digits only.
QString idDigits(const QString &text)
{
    // Anything that is not a positive whole number becomes empty text, such as "", "abc", "0" or
    // "-3". Surrounding spaces are dropped, so "  12 " becomes "12".
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok && v > 0 ? QString::number(v) : QString();
}

} // namespace

AccessMarks::AccessMarks(TFSDM &sdm)
    : m_sdm(sdm)
{
}

bool AccessMarks::trackingOn()
{
    // With no stored value the default "1" counts, so tracking stays on until the setting turns it
    // off.
    return m_sdm.settings().isOn(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("1"));
}

bool AccessMarks::mark(const QString &userCode, const QString &status, const QString &branchId)
{
    bool present = false;
    try {
        present = m_sdm.DB.tableExists(QStringLiteral("ERISIM"));
    } catch (const EException &) {
        // the statements below report what is wrong with the connection
    }
    // The table is made before the tracking check, so it exists even while tracking is off.
    if (!present)
        m_sdm.CreateTableIfMissing(QStringLiteral("ERISIM"), QStringLiteral("ERISIMID"),
                                   QStringLiteral("ERISIMID @IDENTITY@, USERID INTEGER, SUBEID INTEGER, TARIH @DATETIME@, "
                                                  "SAAT @DATETIME@, STATU VARCHAR(1)"));
    if (!trackingOn() || userCode.isEmpty())
        return false;
    // without the user's row there is nobody to mark (a row for id 0 would be nobody's)
    const QString id = idDigits(m_sdm.SQLLookup(QStringLiteral("SELECT USERID FROM \"USER\" WHERE KODU=")
                                                + m_sdm.SQLQuote(userCode)));
    if (id.isEmpty())
        return false;
    // An empty branch id leaves "SUBEID=0" in the statement, which is branch 0. A branch of "7"
    // gives "07", which reads as 7.
    const QString branch = idDigits(branchId);
    const QDateTime now = m_sdm.context().now();
    const QString date = m_sdm.SQLDate(now.date());
    const QString time = m_sdm.SQLTime(QStringLiteral("hh:nn:ss"), now.time());
    const QString statu = m_sdm.SQLQuote(status);
    // Each user has one row, and an existing row is overwritten rather than duplicated. For
    // example, id "12" gives "USERID=012".
    if (m_sdm.SQLExists(QStringLiteral("SELECT * FROM ERISIM WHERE USERID=0") + id))
        return m_sdm.ExecSQL(QStringLiteral("UPDATE ERISIM SET TARIH=") + date + QStringLiteral(",SAAT=") + time
                             + QStringLiteral(",SUBEID=0") + branch + QStringLiteral(",STATU=") + statu
                             + QStringLiteral(" WHERE USERID=0") + id);
    return m_sdm.ExecSQL(QStringLiteral("INSERT INTO ERISIM (USERID,TARIH,SAAT,SUBEID,STATU) VALUES (0") + id
                         + QLatin1Char(',') + date + QLatin1Char(',') + time + QStringLiteral(",0") + branch
                         + QLatin1Char(',') + statu + QLatin1Char(')'));
}
