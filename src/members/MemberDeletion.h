#pragma once

#include <QString>
#include <QtGlobal>

class TDDSet;
class TFSDM;

// Deleting a member card leaves the member's account rows (UYEISLEM) and visits (UYEGELIS)
// behind without their member. Such a member is deleted only after a second question that
// names the counts; it defaults to "Hayır", like every destructive question.
class MemberDeletion
{
public:
    struct Counts
    {
        qint64 accountRows = 0; // UYEISLEM
        qint64 visits = 0;      // UYEGELIS
        bool any() const { return accountRows > 0 || visits > 0; }
    };

    explicit MemberDeletion(TFSDM &sdm);

    // Throws EDatabaseError when the tables cannot be read.
    Counts counts(qint64 memberId);
    // "Ali Kaya adlı üyenin 3 hesap hareketi ve 5 geliş kaydı var; ..." (counts of 0 left out).
    static QString question(const QString &memberName, const Counts &counts);
    // Before the current row of a member data set is deleted: true when it may go, i.e. the
    // member has no such rows or the second question was answered "Evet".
    bool confirm(const TDDSet &member);

private:
    TFSDM &m_sdm;
};
