/*
 * Decides whether a member card may be deleted: confirm reads the row's UYEID, counts the member's
 * rows in UYEISLEM and UYEGELIS through counts, and only when some exist asks the second question
 * built from the member's name and those counts.
 */
#include "MemberDeletion.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/MorvaniDB.h"
#include "core/Messages.h"

#include <QStringList>

MemberDeletion::MemberDeletion(TFSDM &sdm)
    : m_sdm(sdm)
{
}

MemberDeletion::Counts MemberDeletion::counts(qint64 memberId)
{
    const QString where = QStringLiteral(" WHERE UYEID=") + QString::number(memberId);
    Counts c;
    c.accountRows = m_sdm.DB.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM") + where).toLongLong();
    c.visits = m_sdm.DB.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS") + where).toLongLong();
    return c;
}

QString MemberDeletion::question(const QString &memberName, const Counts &counts)
{
    QStringList rows;
    if (counts.accountRows > 0)
        rows << QString::number(counts.accountRows) + QStringLiteral(" hesap hareketi");
    if (counts.visits > 0)
        rows << QString::number(counts.visits) + QStringLiteral(" geliş kaydı");
    const QString name = memberName.trimmed();
    return (name.isEmpty() ? QStringLiteral("Bu üyenin ") : name + QStringLiteral(" adlı üyenin "))
           + rows.join(QStringLiteral(" ve "))
           + QStringLiteral(" var; bu kayıtlar silinmez, üyesiz kalır. Üye yine de silinsin mi ?");
}

bool MemberDeletion::confirm(const TDDSet &member)
{
    // A row without a UYEID field, or with a null one, has nothing stored yet, so it may go
    // without any query.
    const TField *id = member.findField(QStringLiteral("UYEID"));
    if (!id || id->isNull())
        return true;
    const Counts c = counts(id->asInteger());
    if (!c.any())
        return true;
    QString name;
    // Each name part gets a leading blank that simplified drops afterwards, so "Ali" and "Kaya"
    // give "Ali Kaya"; two blank fields give "", which question turns into "Bu üyenin".
    for (const char *field : {"ADI", "SOYADI"}) {
        if (const TField *f = member.findField(QString::fromLatin1(field)))
            name += QLatin1Char(' ') + f->asString().trimmed();
    }
    return Messages::ConfirmDestructive(question(name.simplified(), c));
}
