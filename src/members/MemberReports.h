#pragma once

#include <QString>

class TDDSet;
class TFSDM;

// The member's printouts from designed reports: the identity card, the exercise program (the
// member card's whole program and the program screen's rows of today) and the measurements.
// Each reads the member's rows itself, so a window hands over only the member's id; the member
// row is always "frDB", the rows printed with it "frDB2".
//
//   MemberReports(sdm).printCard(id); // "UYEKART.FR3"
class MemberReports
{
public:
    static const QString CardReport; // "UYEKART.FR3": the member and the newest photo
    static const QString ProgramReport; // "EgzProg.FR3": the member and the whole program
    static const QString TodayReport; // "UyeEgzP.Fr3": the member and today's program
    static const QString MeasuresReport; // "UYEolcum.FR3": the member and the measurements
    // "Egzersiz"/"Egz Direk Yaziciya Gonder" (default "0"): "1" prints today's program at once.
    static const QString DirectSection;
    static const QString DirectKey;

    explicit MemberReports(TFSDM &sdm);

    // The statements of the slots; ids are written with the leading "0".
    static QString memberSql(qint64 memberId);
    static QString photoSql(qint64 memberId); // the newest photo only
    static QString programSql(qint64 memberId); // BASLA, SIRA order with the exercise's texts
    static QString measuresSql(qint64 memberId); // by date

    // False when nothing was printed (no member, or the report did not run).
    bool printCard(qint64 memberId);
    bool printProgram(qint64 memberId);
    bool printToday(qint64 memberId);
    bool printMeasures(qint64 memberId);

private:
    bool run(const QString &name, qint64 memberId, TDDSet &rows, bool direct = false);
    void openSql(TDDSet &rows, const QString &sql);

    TFSDM &m_sdm;
};
