/*
 * Checks that each MemberReports print runs exactly one design and fills its "frDB" slot with the
 * member alone and its "frDB2" slot with the expected rows, read back from a ReportRecorder as
 * "slot|field|field" strings. init builds a fresh fixture with the clock fixed at 09:00 on m_today
 * and rights checking off. It then adds two members with photos, program rows and measurements,
 * and writes the four designs. cleanup closes every opened form, nulls the member list and drops
 * the fixture. The same prints are reached directly through the service, through the program
 * screen and through the member card's buttons.
 */
#include "ReportRecorder.h"
#include "TestFixture.h"

#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "members/MemberCardService.h"
#include "members/MemberReports.h"
#include "members/ui/TFEgzProg.h"
#include "members/ui/TFUyeKart.h"
#include "members/ui/UyeKartPages/GenelPage.h"
#include "members/ui/UyeKartPages/OlcumlerPage.h"
#include "members/ui/UyeKartPages/ProgramPage.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

// The member's designed reports: which design runs and which rows reach its slots, from the
// service, from the member card and from the program screen. Today is 2026-12-15.
class tst_MemberReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Dereferences m_fx unchecked, so it is usable only between init and cleanup.
    TestFixture &fx() { return *m_fx; }
    // Both the fixed clock and every day() offset are derived from this date.
    const QDate m_today {2026, 12, 15};

    // Date literal in the fixture's SQL dialect; for example, day(-3) is 2026-12-12 and day(9) is
    // 2026-12-24.
    QString day(int offset) { return fx().db().dialect().dateLiteral(m_today.addDays(offset)); }

    // Designs printing the member's name in "frDB" and the rows' telling fields in "frDB2".
    void writeDesigns()
    {
        // Every design prints ADI in "frDB", which is why each test can check that the member row
        // starts with the member's first name.
        const QString name = QStringLiteral("ADI");
        // Only the card design adds KARTNO to "frDB", so the card run shows "frDB|Murat|1002"
        // while the other runs show the name alone.
        ReportRecorder::writeDesign(fx().sdm(), MemberReports::CardReport,
                                    {{"frDB", {name, "KARTNO"}}, {"frDB2", {"FOTONO"}}});
        ReportRecorder::writeDesign(
            fx().sdm(), MemberReports::ProgramReport,
            {{"frDB", {name}}, {"frDB2", {"EGZADI", "ACIKLAMA", "EGZACIKLAMA"}}});
        ReportRecorder::writeDesign(
            fx().sdm(), MemberReports::TodayReport,
            {{"frDB", {name}}, {"frDB2", {"EGZADI", "ACIKLAMA", "EGZACIKLAMA"}}});
        ReportRecorder::writeDesign(fx().sdm(), MemberReports::MeasuresReport,
                                    {{"frDB", {name}}, {"frDB2", {"AGIRLIK"}}});
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        const QDateTime now(m_today, QTime(9, 0));
        // The lambda captures `now` by value, so "today" for printToday is 2026-12-15 whatever the
        // real date is.
        fx().context.clock = [now] { return now; };
        fx().context.rightsChecking = false;
        fx().loginSupervisor();
        fx().exec(QStringLiteral(
            "INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (1,'Selin','Arslan','1001')"));
        fx().exec(QStringLiteral(
            "INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (2,'Murat','Kaya','1002')"));
        // Member 1 gets two photos, "eski" first and then "yeni"; the card print is expected to
        // carry only "yeni".
        fx().exec(QStringLiteral("INSERT INTO UYEFOTO (UYEID,FOTONO) VALUES (1,'eski')"));
        fx().exec(QStringLiteral("INSERT INTO UYEFOTO (UYEID,FOTONO) VALUES (1,'yeni')"));
        fx().exec(QStringLiteral("INSERT INTO UYEFOTO (UYEID,FOTONO) VALUES (2,'baska')"));
        fx().exec(QStringLiteral("INSERT INTO EGZERSIZ (EGZERSIZID,GRUBU,ADI,ACIKLAMA) VALUES "
                                 "(1,'Bacak','Squat','Yavaş')"));
        fx().exec(QStringLiteral("INSERT INTO EGZERSIZ (EGZERSIZID,GRUBU,ADI,ACIKLAMA) VALUES "
                                 "(2,'Göğüs','Şınav','Dik')"));
        // Placeholders are member, exercise, description, start, end and position (SIRA). The
        // three-argument arg() fills %3, %4 and %5 at once, because arg() always replaces the
        // lowest placeholders still left.
        const QString program = QStringLiteral(
            "INSERT INTO UYEEGZERSIZ (UYEID,EGZERSIZID,ADET,SEFER,ACIKLAMA,BASLA,BITIR,SIRA) "
            "VALUES (%1,%2,10,3,%3,%4,%5,%6)");
        // member 1: two rows today (positions 2 and 1), one ended, one not begun; member 2 one
        fx().exec(program.arg(1).arg(1).arg("'bugün 2'", day(-3), day(3)).arg(2));
        // Begins and ends today with position 1, so it precedes "bugün 2" (position 2) in the
        // today report, although it starts later.
        fx().exec(program.arg(1).arg(2).arg("'bugün 1'", day(0), day(0)).arg(1));
        // Ended yesterday, so it is first in the program report (start −20) but absent from
        // today's.
        fx().exec(program.arg(1).arg(1).arg("'bitti'", day(-20), day(-1)).arg(0));
        // Begins tomorrow, so it is in the program report but not in today's.
        fx().exec(program.arg(1).arg(2).arg("'yarın'", day(1), day(9)).arg(0));
        // Member 2's only row, valid today; it is the one row expected for Murat on the program
        // screen and the card.
        fx().exec(program.arg(2).arg(1).arg("'başkası'", day(0), day(9)).arg(0));
        const QString measure
            = QStringLiteral("INSERT INTO UYEOLCUM (UYEID,TARIH,AGIRLIK) VALUES (%1,%2,%3)");
        fx().exec(measure.arg(1).arg(day(-30)).arg(72));
        // Entered after the −30 measurement but dated earlier, so the expected order "75" then
        // "72" shows that sorting is by date.
        fx().exec(measure.arg(1).arg(day(-60)).arg(75));
        fx().exec(measure.arg(2).arg(day(-1)).arg(90));
        writeDesigns();
        // Discards messages produced during setup, so later checks of ui texts see only what the
        // test itself caused.
        fx().ui.clear();
    }

    void cleanup()
    {
        FormOpener::closeAll();
        // The member list is reset to null so that it does not point into a form from a finished
        // test.
        TFUyeKart::memberList() = nullptr;
        m_fx.reset();
    }

    // Each print: its design, the member alone in "frDB" and the member's rows in "frDB2".
    void printsOfTheService_data()
    {
        // "which" is the index into the prints table in printsOfTheService; rows 0 to 3 are card,
        // program, today and measures.
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("card: the newest photo")
            << 0 << MemberReports::CardReport << QStringList {"frDB2|yeni"};
        // Ordered by start: "bitti" (−20), "bugün 2" (−3), "bugün 1" (0), "yarın" (+1).
        QTest::newRow("program: every row by start")
            << 1 << MemberReports::ProgramReport
            << QStringList {"frDB2|Squat|bitti|Yavaş", "frDB2|Squat|bugün 2|Yavaş",
                            "frDB2|Şınav|bugün 1|Dik", "frDB2|Şınav|yarın|Dik"};
        // "bitti" has ended and "yarın" has not begun, so they are left out; the rest are ordered
        // by SIRA, 1 before 2.
        QTest::newRow("today: the rows valid today by position")
            << 2 << MemberReports::TodayReport
            << QStringList {"frDB2|Şınav|bugün 1|Dik", "frDB2|Squat|bugün 2|Yavaş"};
        QTest::newRow("measurements by date")
            << 3 << MemberReports::MeasuresReport << QStringList {"frDB2|75", "frDB2|72"};
    }
    void printsOfTheService()
    {
        QFETCH(int, which);
        QFETCH(QString, name);
        QFETCH(QStringList, rows);
        ReportRecorder rec;
        MemberReports reports(fx().sdm());
        // The order of the table must match the "which" values of the data rows.
        bool (MemberReports::*const prints[])(qint64)
            = {&MemberReports::printCard, &MemberReports::printProgram, &MemberReports::printToday,
               &MemberReports::printMeasures};
        QVERIFY((reports.*prints[which])(1));
        QCOMPARE(rec.runs.size(), 1);
        QCOMPARE(rec.runs[0].title, name);
        // With no direct-print setting written, the run is not sent to the printer; compare
        // todayStraightToThePrinter.
        QVERIFY(!rec.runs[0].printed);
        const QStringList member = rec.rows(0, QStringLiteral("frDB"));
        QCOMPARE(member.size(), 1);
        QVERIFY2(member.first().startsWith(QStringLiteral("frDB|Selin")),
                 qPrintable(member.first()));
        QCOMPARE(rec.rows(0, QStringLiteral("frDB2")), rows);
        // no member: nothing runs
        QVERIFY(!(reports.*prints[which])(0));
        QCOMPARE(rec.runs.size(), 1);
    }

    // "Egz Direk Yaziciya Gonder" = "1": today's program goes to the printer at once.
    void todayStraightToThePrinter()
    {
        fx().sdm().ConfigWrite(MemberReports::DirectSection, MemberReports::DirectKey,
                               QStringLiteral("1"));
        ReportRecorder rec;
        QVERIFY(MemberReports(fx().sdm()).printToday(1));
        QCOMPARE(rec.runs.size(), 1);
        QVERIFY(rec.runs[0].printed);
        // Only the two rows valid today, "bugün 1" and "bugün 2".
        QCOMPARE(rec.rows(0, QStringLiteral("frDB2")).size(), 2);
    }

    // The program screen prints the member shown; with nobody shown its buttons print nothing.
    void programScreenPrints()
    {
        ReportRecorder rec;
        TFEgzProg w(fx().sdm());
        // Both buttons are enabled before any member is shown, yet the clicks that follow produce
        // no run.
        QVERIFY(w.BYaz->isEnabled());
        QVERIFY(w.BOlcumGor->isEnabled());
        w.BYaz->click();
        w.BOlcumGor->click();
        QCOMPARE(rec.runs.size(), 0);
        // Card number 1002 belongs to member 2 (Murat), as the memberId check confirms.
        w.EKartNo->setText(QStringLiteral("1002"));
        w.showProgram();
        QCOMPARE(w.memberId(), qint64(2));
        w.BYaz->click();
        w.BOlcumGor->click();
        // BYaz gives the today run and BOlcumGor the measurements run, in click order.
        QCOMPARE(rec.runs.size(), 2);
        QCOMPARE(rec.runs[0].title, MemberReports::TodayReport);
        QCOMPARE(rec.rows(0, QStringLiteral("frDB2")), QStringList({"frDB2|Squat|başkası|Yavaş"}));
        QCOMPARE(rec.runs[1].title, MemberReports::MeasuresReport);
        QCOMPARE(rec.rows(1, QStringLiteral("frDB")), QStringList({"frDB|Murat"}));
        QCOMPARE(rec.rows(1, QStringLiteral("frDB2")), QStringList({"frDB2|90"}));
    }

    // The member card's three buttons print the member on the record page; a member not yet
    // saved is refused.
    void memberCardPrints()
    {
        ReportRecorder rec;
        TFUyeKart form(fx().sdm());
        form.show();
        QVERIFY(form.tDBG->locate(QStringLiteral("UYEID"), 2));
        form.editRecord();
        // The click order gives the run order checked below: card, program, then measurements.
        for (QPushButton *b : {form.TSGenel->BKartBas, form.TSProgram->BProgramYazdir,
                               form.TSOlcumler->BOlcumYazdir}) {
            QVERIFY(b->isEnabled());
            b->click();
        }
        QCOMPARE(rec.runs.size(), 3);
        QCOMPARE(rec.runs[0].title, MemberReports::CardReport);
        QCOMPARE(rec.rows(0, QStringLiteral("frDB")), QStringList({"frDB|Murat|1002"}));
        QCOMPARE(rec.rows(0, QStringLiteral("frDB2")), QStringList({"frDB2|baska"}));
        QCOMPARE(rec.runs[1].title, MemberReports::ProgramReport);
        QCOMPARE(rec.rows(1, QStringLiteral("frDB2")), QStringList({"frDB2|Squat|başkası|Yavaş"}));
        QCOMPARE(rec.runs[2].title, MemberReports::MeasuresReport);
        QCOMPARE(rec.rows(2, QStringLiteral("frDB2")), QStringList({"frDB2|90"}));

        // A new record has no saved member id, so the card button is disabled.
        form.newRecord();
        QVERIFY(!form.TSGenel->BKartBas->isEnabled());
        // Cleared so that the message check below sees only the refusal.
        fx().ui.clear();
        // Called directly because the disabled button cannot be clicked; it refuses without adding
        // a run.
        form.printMemberReport(&MemberReports::printCard);
        QCOMPARE(rec.runs.size(), 3);
        QVERIFY(fx().ui.texts().contains(MemberCardService::MemberNotSaved));
        // Cancels the unsaved new record before the form is destroyed.
        form.tDBG->cancel();
    }
};

QTEST_MAIN(tst_MemberReports)
#include "tst_memberreports.moc"
