/*
 * Tests the front-desk main window TFMain and the pure helpers it relies on, using a fresh
 * TestFixture database in each test. The pure parts check FrontDeskRowStyle's choice of row rule
 * and its colours, and how frontDeskListStatement wraps a list statement with a filter and an
 * order. Window tests switch PCM tabs to open and close the visitor list tDBG and the
 * important-days list tDBG2. They drive the filter cells, the commands that follow FormRegistry,
 * the view settings, start-up and the card box, then read results from the data sets, the
 * database, and the scripted UI's messages, questions and statuses. Registered and a local struct
 * undo form registrations when their scope ends.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/StdGrid.h"
#include "members/CheckInService.h"
#include "members/FrontDeskSql.h"
#include "members/ui/TFGiris.h"
#include "members/ui/TFMain.h"
#include "StatementRecorder.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

// The fixture's clock stands at 2026-12-15 10:30:00.
namespace {

using Rule = FrontDeskRowStyle::Rule;

// Must be the fixture clock's date, because it is passed to the style rules as `today`.
const QDate Today(2026, 12, 15);

// Empty card, end, birth or wedding values are written as NULL. Non-empty ones must already be
// full 'yyyy-MM-dd hh:mm:ss' text. Every member starts on 2026-01-01 with AKTIF 'A' and the
// surname 'Test'.
void addMember(TestFixture &fx, int id, const QString &name, const QString &card, const QString &end = {},
               const QString &birth = {}, const QString &wedding = {})
{
    auto lit = [](const QString &v) { return v.isEmpty() ? QStringLiteral("NULL") : SqlDialect::quote(v); };
    fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,UYEBAS,UYEBITIS,DTARIHI,EVLILIKT,AKTIF) "
                           "VALUES (%1,%2,'Test',%3,'2026-01-01 00:00:00',%4,%5,%6,'A')")
                .arg(QString::number(id), SqlDialect::quote(name), lit(card), lit(end), lit(birth), lit(wedding)));
}

// Times are stored on the day 1899-12-30, the same base day the check-out test expects back in
// CIKISSAAT. With no exit the visit stays open as 'GELDI'. KARTNO is 'C' followed by the member
// id, and ADISOYADI is the name the lists show.
void addVisit(TestFixture &fx, int member, const QString &name, const QString &day, const QString &time,
              const QString &exit = {})
{
    fx.exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,CIKISSAAT,TIP,KARTNO,ADISOYADI) "
                           "VALUES (%1,%2,%3,%4,%5,%6,%7)")
                .arg(QString::number(member), SqlDialect::quote(day + QStringLiteral(" 00:00:00")),
                     SqlDialect::quote(QStringLiteral("1899-12-30 ") + time),
                     exit.isEmpty() ? QStringLiteral("NULL") : SqlDialect::quote(QStringLiteral("1899-12-30 ") + exit),
                     SqlDialect::quote(exit.isEmpty() ? QStringLiteral("GELDI") : QStringLiteral("CIKTI")),
                     SqlDialect::quote(QStringLiteral("C") + QString::number(member)), SqlDialect::quote(name)));
}

QStringList values(const TDDSet *ds, const QString &field)
{
    QStringList out;
    // A closed set yields the single entry "<closed>", so a comparison with expected names fails
    // visibly instead of matching an empty list.
    if (!ds->isActive())
        return {QStringLiteral("<closed>")};
    // fieldByName's result is used unchecked, so `field` must exist in the set.
    const int f = ds->fieldByName(field)->index();
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->rowValue(r, f).toString();
    return out;
}

// Registers a form under `name` that records each request it gets and returns 1; the destructor
// removes the registration. The lambda captures `this`, so an instance must stay where it was
// built for as long as the registration lives.
struct Registered
{
    QString name;
    QList<FormRegistry::Request> requests;
    explicit Registered(const QString &n)
        : name(n)
    {
        FormRegistry::add(name, [this](const FormRegistry::Request &r) {
            requests << r;
            return 1;
        });
    }
    ~Registered() { FormRegistry::remove(name); }
};

} // namespace

// Lets Rule be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(Rule)

class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // ------------------------------------------------------------ pure parts

    void visitorColours_data()
    {
        QTest::addColumn<QVariant>("balance");
        QTest::addColumn<QVariant>("wedding");
        QTest::addColumn<QVariant>("birth");
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<Rule>("rule");
        const QVariant none;
        // These dates fall on today's month and day in another year, while tomorrow is the next
        // day in that year. The rows show that dates match by month and day only, and that date
        // text is accepted as well as QDateTime.
        const QVariant todayOtherYear = QDateTime(QDate(1980, 12, 15), QTime(0, 0));
        const QVariant todayAsText = QStringLiteral("1975-12-15 00:00:00");
        const QVariant tomorrow = QDateTime(QDate(1980, 12, 16), QTime(0, 0));
        QTest::newRow("nothing") << none << none << none << none << Rule::None;
        QTest::newRow("debtor") << QVariant(150.0) << none << none << none << Rule::Debtor;
        QTest::newRow("credit counts as debt") << QVariant(-20.0) << none << none << none << Rule::Debtor;
        QTest::newRow("zero balance") << QVariant(0.0) << none << none << none << Rule::None;
        // In doubles, 0.1 + 0.2 - 0.3 leaves about 5.6e-17, which must still count as a zero
        // balance.
        QTest::newRow("rounding remainder is zero") << QVariant(0.1 + 0.2 - 0.3) << none << none << none << Rule::None;
        // Rows with several matches show the precedence: debt first, then anniversary, then
        // birthday, then the end of membership.
        QTest::newRow("debt before anniversary") << QVariant(5.0) << todayOtherYear << todayOtherYear << todayOtherYear
                                                 << Rule::Debtor;
        QTest::newRow("anniversary before birthday") << QVariant(0.0) << todayOtherYear << todayOtherYear << none
                                                     << Rule::Anniversary;
        QTest::newRow("birthday of any year") << none << none << todayAsText << none << Rule::Birthday;
        QTest::newRow("birthday before membership end") << none << tomorrow << todayOtherYear << todayOtherYear
                                                        << Rule::Birthday;
        // An end at 18:00 today still matches, so only the date of the end is compared. An end
        // tomorrow does not match.
        QTest::newRow("membership ends today") << none << none << none
                                               << QVariant(QStringLiteral("2026-12-15 18:00:00")) << Rule::MembershipEnds;
        QTest::newRow("ends tomorrow") << none << none << none << tomorrow << Rule::None;
        // 15 November has the same day of the month as today but not the same month, so it is no
        // anniversary.
        QTest::newRow("same day, other month") << none << QVariant(QStringLiteral("2026-11-15 00:00:00")) << none << none
                                               << Rule::None;
        // Empty strings count as no value, neither as a zero balance nor as a date.
        QTest::newRow("empty text") << QVariant(QString()) << QVariant(QString()) << none << none << Rule::None;
    }
    void visitorColours()
    {
        QFETCH(QVariant, balance);
        QFETCH(QVariant, wedding);
        QFETCH(QVariant, birth);
        QFETCH(QVariant, end);
        QFETCH(Rule, rule);
        // importantDayRule takes no balance, so it is compared only on rows whose expected rule is
        // not Debtor.
        QCOMPARE(FrontDeskRowStyle::visitorRule(balance, wedding, birth, end, Today), rule);
        if (rule != Rule::Debtor)
            QCOMPARE(FrontDeskRowStyle::importantDayRule(wedding, birth, end, Today), rule);
    }

    void coloursOfRules_data()
    {
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("bold");
        // The default QColor() marks a colour the style leaves unset. Only the Debtor rule sets a
        // background, and every rule other than None is bold.
        QTest::newRow("none") << Rule::None << QColor() << QColor() << false;
        QTest::newRow("debtor") << Rule::Debtor << QColor(255, 0, 0) << QColor() << true;
        QTest::newRow("anniversary") << Rule::Anniversary << QColor() << QColor(255, 0, 0) << true;
        QTest::newRow("birthday") << Rule::Birthday << QColor() << QColor(128, 0, 0) << true;
        QTest::newRow("membership ends") << Rule::MembershipEnds << QColor() << QColor(0, 0, 128) << true;
    }
    void coloursOfRules()
    {
        QFETCH(Rule, rule);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        QFETCH(bool, bold);
        const FrontDeskRowStyle::Style s = FrontDeskRowStyle::styleOf(rule);
        QCOMPARE(s.background, background);
        QCOMPARE(s.text, text);
        QCOMPARE(s.bold, bold);
    }

    void listStatement_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("expected");
        // With no filter and no order, the statement comes back unchanged.
        QTest::newRow("nothing applied") << "SELECT * FROM T ORDER BY A" << "" << "" << "SELECT * FROM T ORDER BY A";
        // With a filter, the list becomes the derived table V, and its top-level ORDER BY moves
        // after the new WHERE, so the list's own order is kept.
        QTest::newRow("filter keeps the list's order")
            << "SELECT * FROM T WHERE X IS NULL ORDER BY A DESC, B DESC" << "(N LIKE 'a%')" << ""
            << "SELECT * FROM (SELECT * FROM T WHERE X IS NULL) V WHERE (N LIKE 'a%') ORDER BY A DESC, B DESC";
        // A grid order replaces the list's ORDER BY instead of being added to it.
        QTest::newRow("grid order replaces it") << "SELECT * FROM T ORDER BY A" << "" << "B DESC"
                                                << "SELECT * FROM (SELECT * FROM T) V ORDER BY B DESC";
        // Only a top-level ORDER BY outside quotes is treated as the list's order. One inside a
        // sub-select or inside a string literal stays within V.
        QTest::newRow("order inside a sub-select stays")
            << "SELECT (SELECT Y FROM U ORDER BY Y LIMIT 1) AS Y FROM T" << "Y=1" << ""
            << "SELECT * FROM (SELECT (SELECT Y FROM U ORDER BY Y LIMIT 1) AS Y FROM T) V WHERE Y=1";
        QTest::newRow("order by in quoted text stays")
            << "SELECT * FROM T WHERE N='x ORDER BY y'" << "A=1" << ""
            << "SELECT * FROM (SELECT * FROM T WHERE N='x ORDER BY y') V WHERE A=1";
    }
    void listStatement()
    {
        QFETCH(QString, list);
        QFETCH(QString, filter);
        QFETCH(QString, order);
        QFETCH(QString, expected);
        QCOMPARE(frontDeskListStatement(list, filter, order), expected);
    }

    // ------------------------------------------------------------ lists

    void tabsOpenAndCloseLists_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("visitors");
        QTest::addColumn<bool>("importantDays");
        QTest::newRow("Ana Sayfa") << 0 << false << false;
        QTest::newRow("Giriş Çıkış") << 1 << true << false;
        QTest::newRow("Önemli Günler") << 2 << false << true;
    }
    void tabsOpenAndCloseLists()
    {
        QFETCH(int, tab);
        QFETCH(bool, visitors);
        QFETCH(bool, importantDays);
        TestFixture fx;
        TFMain main(fx.sdm());
        // A new window starts on the home page with both lists closed.
        QCOMPARE(main.PCM->currentIndex(), int(TFMain::HomePage));
        QVERIFY(!main.tDBG->isActive());
        QVERIFY(!main.tDBG2->isActive());
        // from every other tab to this one
        for (int from = 0; from < 3; ++from) {
            if (from == tab)
                continue;
            // Coming from each other tab, reaching `tab` must open its own list, and leaving the
            // previous tab must have closed the other list.
            main.PCM->setCurrentIndex(from);
            main.PCM->setCurrentIndex(tab);
            QCOMPARE(main.tDBG->isActive(), visitors);
            QCOMPARE(main.tDBG2->isActive(), importantDays);
        }
        // No message means neither list raised an error while opening or closing.
        QVERIFY(fx.ui.messages.isEmpty());
    }

    void visitorListShowsOpenVisitsNewestFirst()
    {
        TestFixture fx;
        addVisit(fx, 1, QStringLiteral("Bugün İçeride"), QStringLiteral("2026-12-15"), QStringLiteral("09:00:00"));
        addVisit(fx, 2, QStringLiteral("Dünden Kalan"), QStringLiteral("2026-12-14"), QStringLiteral("20:00:00"));
        addVisit(fx, 3, QStringLiteral("Çıkmış"), QStringLiteral("2026-12-15"), QStringLiteral("08:00:00"),
                 QStringLiteral("09:30:00"));
        addVisit(fx, 4, QStringLiteral("Geçen Hafta"), QStringLiteral("2026-12-08"), QStringLiteral("10:00:00"));
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        // Only open visits are listed, from any day, newest first: 2026-12-15 09:00, then 12-14
        // 20:00, then 12-08 10:00. The visit closed at 09:30 is left out.
        QCOMPARE(values(main.tDBG, QStringLiteral("ADISOYADI")),
                 QStringList({"Bugün İçeride", "Dünden Kalan", "Geçen Hafta"}));
        // a visit closed elsewhere leaves the list at its next refresh ("Yenile")
        fx.exec(QStringLiteral("UPDATE UYEGELIS SET CIKISSAAT='1899-12-30 10:00:00' WHERE UYEID=2"));
        main.BYenile->click();
        QCOMPARE(values(main.tDBG, QStringLiteral("ADISOYADI")), QStringList({"Bugün İçeride", "Geçen Hafta"}));
    }

    void visitorListBalances()
    {
        TestFixture fx;
        addVisit(fx, 1, QStringLiteral("Borçlu"), QStringLiteral("2026-12-15"), QStringLiteral("09:00:00"));
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,TAHSILAT,ISLEMTIPI) VALUES (1,300,100,1)"));
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,TAHSILAT,ISLEMTIPI) VALUES (1,50,NULL,0)"));
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        // UYELIKBORCU takes the type-1 rows, 300 - 100 = 200. EXTRABORCU takes the type-0 rows,
        // 50, with the NULL payment counted as 0. TOPLAMBORCU is their sum, 250.
        QCOMPARE(main.tDBG->value(QStringLiteral("UYELIKBORCU")).toDouble(), 200.0);
        QCOMPARE(main.tDBG->value(QStringLiteral("EXTRABORCU")).toDouble(), 50.0);
        QCOMPARE(main.tDBG->value(QStringLiteral("TOPLAMBORCU")).toDouble(), 250.0);
    }

    // The balances are numbers on both engines, so their filter cells compare as numbers.
    void visitorBalanceFilter()
    {
        TestFixture fx;
        addVisit(fx, 1, QStringLiteral("Borçlu"), QStringLiteral("2026-12-15"), QStringLiteral("09:00:00"));
        addVisit(fx, 2, QStringLiteral("Az Borçlu"), QStringLiteral("2026-12-15"), QStringLiteral("08:00:00"));
        addVisit(fx, 3, QStringLiteral("Hesapsız"), QStringLiteral("2026-12-15"), QStringLiteral("07:00:00"));
        // The totals are 1200 for member 1, 90 for member 2, and none for member 3, who has no
        // account rows.
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,ISLEMTIPI) VALUES (1,1200,1)"));
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,ISLEMTIPI) VALUES (2,90,0)"));
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        StdFilterCell *cell = main.visitorView()->filterCell(QStringLiteral("TOPLAMBORCU"));
        QVERIFY(cell);
        QVERIFY(cell->operators().contains(QStringLiteral(">")));
        // Compared as numbers, only 1200 is above 100. Compared as text, "90" would also pass,
        // since it sorts after "100".
        cell->setOp(QStringLiteral(">"));
        cell->lineEdit()->setText(QStringLiteral("100"));
        // The edit is marked as modified before editingFinished is emitted, as a typed edit would
        // leave it.
        cell->lineEdit()->setModified(true);
        emit cell->lineEdit()->editingFinished();
        QCOMPARE(values(main.tDBG, QStringLiteral("ADISOYADI")), QStringList({"Borçlu"}));
        QVERIFY(fx.ui.messages.isEmpty());
    }

    void visitorFilterRow()
    {
        TestFixture fx;
        addVisit(fx, 1, QStringLiteral("Ayşe Yılmaz"), QStringLiteral("2026-12-15"), QStringLiteral("09:00:00"));
        addVisit(fx, 2, QStringLiteral("Mehmet Kaya"), QStringLiteral("2026-12-14"), QStringLiteral("20:00:00"));
        addVisit(fx, 3, QStringLiteral("Mehtap Ak"), QStringLiteral("2026-12-13"), QStringLiteral("20:00:00"));
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        StdFilterCell *cell = main.visitorView()->filterCell(QStringLiteral("ADISOYADI"));
        QVERIFY(cell);
        cell->lineEdit()->setText(QStringLiteral("Meh"));
        cell->lineEdit()->setModified(true);
        emit cell->lineEdit()->editingFinished();
        // Of the three visitors, only the two names with "Meh" pass, still in the list's
        // newest-first order.
        QCOMPARE(values(main.tDBG, QStringLiteral("ADISOYADI")), QStringList({"Mehmet Kaya", "Mehtap Ak"}));
        // the filter stays through a refresh and a card read
        main.BOku->click();
        QCOMPARE(values(main.tDBG, QStringLiteral("ADISOYADI")), QStringList({"Mehmet Kaya", "Mehtap Ak"}));
        // header clicks order by the column (the second descending) instead of the list's order
        const int column = main.visitorView()->columnOfField(QStringLiteral("ADISOYADI"));
        // The first sort on a column is ascending and a second sort on the same column is
        // descending, which puts Mehtap Ak before Mehmet Kaya.
        main.visitorView()->sortByColumn(column, false);
        main.visitorView()->sortByColumn(column, false);
        QCOMPARE(values(main.tDBG, QStringLiteral("ADISOYADI")), QStringList({"Mehtap Ak", "Mehmet Kaya"}));
        QVERIFY(fx.ui.messages.isEmpty());
    }

    void importantDays_data()
    {
        // With the clock at 2026-12-15 10:30, the ended list holds ends before now, oldest first.
        // The ending list holds ends from now up to, but not including, seven days later, latest
        // first.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("0 ended, oldest first") << 0 << QStringList({"Dün Bitti", "Sabah Bitti"});
        QTest::newRow("1 ending within seven days, latest first")
            << 1 << QStringList({"Yedi Günden Az", "Akşam Bitiyor"});
        QTest::newRow("2 birthday today") << 2 << QStringList({"Yaş Günü"});
        QTest::newRow("3 anniversary today") << 3 << QStringList({"Evlilik Yıldönümü"});
    }
    void importantDays()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, names);
        TestFixture fx;
        addMember(fx, 1, QStringLiteral("Dün Bitti"), QStringLiteral("1"), QStringLiteral("2026-12-14 00:00:00"));
        addMember(fx, 2, QStringLiteral("Akşam Bitiyor"), QStringLiteral("2"), QStringLiteral("2026-12-15 18:00:00"));
        addMember(fx, 3, QStringLiteral("Sabah Bitti"), QStringLiteral("3"), QStringLiteral("2026-12-15 08:00:00"));
        // 2026-12-22 10:30:00 is exactly seven days ahead and falls outside the ending list, while
        // 10:29:59 falls inside it.
        addMember(fx, 4, QStringLiteral("Yedi Gün Sonra"), QStringLiteral("4"), QStringLiteral("2026-12-22 10:30:00"));
        addMember(fx, 5, QStringLiteral("Yedi Günden Az"), QStringLiteral("5"), QStringLiteral("2026-12-22 10:29:59"));
        // Members 6 and 7 have no end, so they appear only in the day lists. Member 6 has a
        // birthday and member 7 a wedding anniversary on 12-15, each with its other date one day
        // off.
        addMember(fx, 6, QStringLiteral("Yaş Günü"), QStringLiteral("6"), {}, QStringLiteral("1990-12-15 00:00:00"),
                  QStringLiteral("2015-12-16 00:00:00"));
        addMember(fx, 7, QStringLiteral("Evlilik Yıldönümü"), QStringLiteral("7"), {},
                  QStringLiteral("1990-12-14 00:00:00"), QStringLiteral("2015-12-15 00:00:00"));
        TFMain main(fx.sdm());
        // The choice box offers four entries and starts with none selected.
        QCOMPARE(main.CBq2->count(), 4);
        QCOMPARE(main.CBq2->currentIndex(), -1);
        main.CBq2->setCurrentIndex(choice);
        QVERIFY(!main.tDBG2->isActive()); // only while its tab shows
        main.PCM->setCurrentIndex(TFMain::ImportantDaysPage);
        QCOMPARE(values(main.tDBG2, QStringLiteral("ADI")), names);
        // LCount2 reports the number of rows read in the 'Toplam : n Kayıt' form.
        QCOMPARE(main.LCount2->text(), QStringLiteral("Toplam : %1 Kayıt").arg(names.size()));
        // a changed choice reopens the list
        main.CBq2->setCurrentIndex(choice == 2 ? 3 : 2);
        QCOMPARE(values(main.tDBG2, QStringLiteral("ADI")),
                 QStringList({choice == 2 ? QStringLiteral("Evlilik Yıldönümü") : QStringLiteral("Yaş Günü")}));
    }

    // Before a choice the tab reads no member: the grid has the member columns and no rows.
    void importantDaysReadNothingBeforeAChoice()
    {
        TestFixture fx;
        addMember(fx, 1, QStringLiteral("Dün Bitti"), QStringLiteral("1"), QStringLiteral("2026-12-14 00:00:00"));
        TFMain main(fx.sdm());
        // The recorder is built after the window, so only the statements sent from here on are
        // looked at.
        StatementRecorder recorder(fx.db());
        main.PCM->setCurrentIndex(TFMain::ImportantDaysPage);
        QCOMPARE(recorder.naming(QStringLiteral("UYEKART")), QStringList());
        // The list is still active, with its member columns such as UYEBITIS and no rows.
        QVERIFY(main.tDBG2->isActive());
        QCOMPARE(main.tDBG2->recordCount(), 0);
        QVERIFY(main.tDBG2->findField(QStringLiteral("UYEBITIS")));
        // the tab shown again, or the filter row used, still reads nothing
        main.PCM->setCurrentIndex(TFMain::HomePage);
        main.PCM->setCurrentIndex(TFMain::ImportantDaysPage);
        StdFilterCell *cell = main.importantDaysView()->filterCell(QStringLiteral("ADI"));
        QVERIFY(cell);
        cell->lineEdit()->setText(QStringLiteral("Dün"));
        cell->lineEdit()->setModified(true);
        emit cell->lineEdit()->editingFinished();
        QCOMPARE(recorder.naming(QStringLiteral("UYEKART")), QStringList());
        QCOMPARE(main.tDBG2->recordCount(), 0);

        // The first choice reads the member table exactly once.
        main.CBq2->setCurrentIndex(0);
        QCOMPARE(recorder.naming(QStringLiteral("UYEKART")).size(), 1);
        QCOMPARE(values(main.tDBG2, QStringLiteral("ADI")), QStringList({"Dün Bitti"}));
        QVERIFY(fx.ui.messages.isEmpty());
    }

    // A choice reads at most the lists' row limit, as every list does, and says when the limit
    // cut the list; the filter row lifts the limit (as in the standard lists).
    void importantDaysReadAtMostTheRowLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("count");
        const QStringList ended {"Bitti 1", "Bitti 2", "Bitti 3", "Bitti 4", "Bitti 5"};
        const QString cut = QStringLiteral("İlk %1 Kayıt ... Hepsi İçin % İle Filitreleyiniz... ");
        QTest::newRow("cut by the limit") << 3 << QString() << ended.mid(0, 3) << cut.arg(3);
        QTest::newRow("under the limit") << 10 << QString() << ended << QStringLiteral("Toplam : 5 Kayıt");
        // A read that returns exactly `limit` rows is reported as cut, even though no row was left
        // out.
        QTest::newRow("limit of exactly the rows") << 5 << QString() << ended << cut.arg(5);
        // A limit of 0 adds no LIMIT clause, and the plain total is shown.
        QTest::newRow("no limit") << 0 << QString() << ended << QStringLiteral("Toplam : 5 Kayıt");
        QTest::newRow("filter row lifts it") << 2 << QStringLiteral("Bitti") << ended
                                             << QStringLiteral("Toplam : 5 Kayıt");
    }
    void importantDaysReadAtMostTheRowLimit()
    {
        QFETCH(int, limit);
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        QFETCH(QString, count);
        TestFixture fx;
        // Five members ended between 2026-12-01 and 12-05. The sixth ends in 2027 and is never in
        // the ended list.
        for (int i = 1; i <= 5; ++i)
            addMember(fx, i, QStringLiteral("Bitti %1").arg(i), QString::number(i),
                      QStringLiteral("2026-12-0%1 00:00:00").arg(i));
        addMember(fx, 6, QStringLiteral("Devam"), QStringLiteral("6"), QStringLiteral("2027-06-01 00:00:00"));
        fx.context.listRecordLimit = limit;
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::ImportantDaysPage);
        if (!filter.isEmpty()) {
            StdFilterCell *cell = main.importantDaysView()->filterCell(QStringLiteral("ADI"));
            QVERIFY(cell);
            cell->lineEdit()->setText(filter);
            cell->lineEdit()->setModified(true);
            emit cell->lineEdit()->editingFinished();
        }
        // The recorder starts after the filter has been applied, so only the read caused by the
        // choice is counted.
        StatementRecorder recorder(fx.db());
        main.CBq2->setCurrentIndex(0);
        const QStringList read = recorder.naming(QStringLiteral("UYEKART"));
        QCOMPARE(read.size(), 1);
        // The statement ends in " LIMIT n" only when the limit is positive and no filter is set.
        QCOMPARE(read.first().endsWith(QStringLiteral(" LIMIT %1").arg(limit)), limit > 0 && filter.isEmpty());
        QCOMPARE(values(main.tDBG2, QStringLiteral("ADI")), names);
        QCOMPARE(main.LCount2->text(), count);
        QVERIFY(fx.ui.messages.isEmpty());
    }

    // The ended and the ending memberships are found through the index on their end, so that
    // a large club's list costs the rows it shows, not the whole member table.
    void endingMembershipsUseTheirIndex_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("0 ended") << 0;
        QTest::newRow("1 ending within seven days") << 1;
    }
    void endingMembershipsUseTheirIndex()
    {
        QFETCH(int, choice);
        TestFixture fx;
        // Fifty members end on the 10th of a month given by i % 12 + 1, written with two digits;
        // for example, i = 11 gives month 12.
        for (int i = 1; i <= 50; ++i)
            addMember(fx, i, QStringLiteral("Üye %1").arg(i), QString::number(i),
                      QStringLiteral("2026-%1-10 00:00:00").arg(i % 12 + 1, 2, 10, QLatin1Char('0')));
        // The important-days statement for the choice, with the fixture's clock and a LIMIT of
        // 1000, is explained instead of run.
        const QString sql = FrontDeskSql::importantDays(fx.db().dialect(), choice, fx.context.now())
                            + SqlDialect::limit(1000);
        QSqlQuery q = fx.db().query();
        QString explain = QStringLiteral("EXPLAIN QUERY PLAN ");
        if (fx.kind() == DbKind::PostgreSQL) { // a table this small is read whole unless told not to
            QVERIFY(fx.db().exec(q, QStringLiteral("SET enable_seqscan = off")));
            explain = QStringLiteral("EXPLAIN ");
        }
        QVERIFY2(fx.db().exec(q, explain + sql), qPrintable(fx.db().lastError().text()));
        QStringList plan;
        // Each plan line is taken from the row's last column, which works for both engines'
        // EXPLAIN output.
        while (q.next())
            plan << q.value(q.record().count() - 1).toString();
        // The plan must name IX_UYEKART_UYEBITIS, in any letter case. The failure message shows
        // the whole plan.
        QVERIFY2(plan.join(QLatin1Char('\n')).contains(QLatin1String("IX_UYEKART_UYEBITIS"), Qt::CaseInsensitive),
                 qPrintable(plan.join(QLatin1Char('\n'))));
    }

    // ------------------------------------------------------------ commands

    void commandsFollowTheRegistry()
    {
        TestFixture fx;
        TFMain main(fx.sdm());
        QAction *cards = main.command(QStringLiteral("AUyeKimlikKartlari"));
        QAction *toolbar = main.command(QStringLiteral("TBUyeler"));
        QAction *sales = main.command(QStringLiteral("AUyeHarcamaOdeme"));
        QVERIFY(cards && toolbar && sales);
        // UyeKart is not registered yet, so the cards action is disabled but still visible.
        QVERIFY(!cards->isEnabled());
        QVERIFY(cards->isVisible());
        QCOMPARE(cards->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(sales->shortcut(), QKeySequence(Qt::Key_F5));
        {
            Registered memberCard(QStringLiteral("UyeKart"));
            // re-checked whenever a menu is about to show
            emit main.findChild<QMenu *>(QStringLiteral("mnuUyeler"))->aboutToShow();
            QVERIFY(cards->isEnabled());
            QVERIFY(toolbar->isEnabled());
            // Only registered forms enable their actions, so without ISLEMGIR the sales action
            // stays disabled.
            QVERIFY(!sales->isEnabled());
            cards->trigger();
            QCOMPARE(memberCard.requests.size(), 1);
            // Started from the menu, UyeKart opens non-modally.
            QCOMPARE(memberCard.requests.first().modal, false);
        }
        // Once memberCard has left its scope its form is gone, and the next menu check disables
        // the action again.
        emit main.findChild<QMenu *>(QStringLiteral("mnuUyeler"))->aboutToShow();
        QVERIFY(!cards->isEnabled());
    }

    void reportItemsRunTheirFile()
    {
        TestFixture fx;
        TFMain main(fx.sdm());
        Registered reports(QStringLiteral("RunReport"));
        // After RunReport is registered, the commands are checked again. ARaporGI102 exists but
        // stays hidden, while ARaporF104 opens RunReport with its report file name as the
        // argument.
        main.refreshCommands();
        QAction *weekly = main.command(QStringLiteral("ARaporGI102"));
        QVERIFY(weekly);
        QVERIFY(!weekly->isVisible());
        main.command(QStringLiteral("ARaporF104"))->trigger();
        QCOMPARE(reports.requests.size(), 1);
        QCOMPARE(reports.requests.first().argument, QStringLiteral("F104.rpr"));
    }

    void paymentButtonHiddenBySetting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("buttonVisible");
        // An empty value writes no setting, so the default applies.
        QTest::newRow("default") << "" << true;
        QTest::newRow("0 hides the button") << "0" << false;
    }
    void paymentButtonHiddenBySetting()
    {
        QFETCH(QString, value);
        QFETCH(bool, buttonVisible);
        TestFixture fx;
        if (!value.isEmpty())
            fx.sdm().ConfigWrite(QStringLiteral("Gorunum"), QStringLiteral("Odeme Resmi Gorunsun"), value);
        TFMain main(fx.sdm());
        Registered sales(QStringLiteral("ISLEMGIR"));
        // The settings are applied before the registry check. The setting hides only the toolbar
        // button; the menu item stays visible and enabled and opens ISLEMGIR modally.
        main.applyViewSettings();
        main.refreshCommands();
        QCOMPARE(main.command(QStringLiteral("TBIslemOdeme"))->isVisible(), buttonVisible);
        QAction *menuItem = main.command(QStringLiteral("AUyeHarcamaOdeme"));
        QVERIFY(menuItem->isVisible());
        QVERIFY(menuItem->isEnabled());
        menuItem->trigger();
        QCOMPARE(sales.requests.size(), 1);
        QCOMPARE(sales.requests.first().modal, true);
    }

    void viewSettings()
    {
        TestFixture fx;
        fx.sdm().ConfigWrite(QStringLiteral("Gorunum"), QStringLiteral("ToolBar Resimleri Gorunsun"), QStringLiteral("0"));
        fx.sdm().ConfigWrite(QStringLiteral("Gorunum"), QStringLiteral("ToolBar Solda"), QStringLiteral("1"));
        fx.sdm().ConfigWrite(QStringLiteral("Gorunum"), QStringLiteral("Gelir Resmi Gorunsun"), QStringLiteral("0"));
        // "12a" is not a number, and the photo width then comes out as 100.
        fx.sdm().ConfigWrite(QStringLiteral("Gorunum"), QStringLiteral("Ekrandaki UyeFoto Genisligi"), QStringLiteral("12a"));
        TFMain main(fx.sdm());
        main.applyViewSettings();
        // Toolbar pictures off gives a text-only toolbar, and "ToolBar Solda" at 1 docks it on the
        // left.
        QCOMPARE(main.TBMain->toolButtonStyle(), Qt::ToolButtonTextOnly);
        QCOMPARE(main.toolBarArea(main.TBMain), Qt::LeftToolBarArea);
        QVERIFY(!main.command(QStringLiteral("TBGelirler"))->isVisible());
        QVERIFY(main.command(QStringLiteral("TBIslemOdeme"))->isVisible());
        QCOMPARE(main.photoCardWidth(), 100);
    }

    void popupOpensTheCurrentMembersCard()
    {
        TestFixture fx;
        addVisit(fx, 42, QStringLiteral("Ayşe Yılmaz"), QStringLiteral("2026-12-15"), QStringLiteral("09:00:00"));
        TFMain main(fx.sdm());
        Registered memberCard(QStringLiteral("UyeKart"));
        emit main.PopupMenu->aboutToShow();
        // The action is enabled while the popup shows, even with the visitor list closed.
        QVERIFY(main.command(QStringLiteral("AUyeninKarti"))->isEnabled());
        main.command(QStringLiteral("AUyeninKarti"))->trigger(); // list closed: nothing
        QCOMPARE(memberCard.requests.size(), 0);
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        // With member 42's visit row selected, the action opens UyeKart to edit that member.
        main.visitorView()->selectSourceRow(0);
        main.command(QStringLiteral("AUyeninKarti"))->trigger();
        QCOMPARE(memberCard.requests.size(), 1);
        QCOMPARE(memberCard.requests.first().mode, int(FormRegistry::EditRecord));
        QCOMPARE(memberCard.requests.first().filter, QStringLiteral("UYEID=042"));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes closes") << true;
        QTest::newRow("no keeps the program") << false;
    }
    void closeQuestion()
    {
        QFETCH(bool, answer);
        TestFixture fx;
        TFMain main(fx.sdm());
        // The queued answer goes to the close question, and close() returns it.
        fx.ui.confirmAnswers.enqueue(answer);
        QCOMPARE(main.close(), answer);
        QCOMPARE(fx.ui.questions, QStringList{QStringLiteral("Program Kapanacaktır; Emin misiniz ?")});
    }

    // ------------------------------------------------------------ start-up

    void startUpRunsChoresBeforeLogin_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("login accepted") << true;
        QTest::newRow("login refused") << false;
    }
    void startUpRunsChoresBeforeLogin()
    {
        QFETCH(bool, loggedIn);
        TestFixture fx;
        addMember(fx, 1, QStringLiteral("Dün Bitti"), QStringLiteral("1"), QStringLiteral("2026-12-14 00:00:00"));
        // Set to 1 so the start-up chores can be seen to write 0.
        fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"), QStringLiteral("1"));
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        QStringList atLogin;
        // The login step runs after the chores and sees their results. It clears the config cache
        // so it reads the stored value, and closes tDBG so that afterwards the list's state shows
        // only whether startUp opened it.
        main.setLoginStep([&] {
            fx.sdm().ConfigCacheClear();
            atLogin << fx.scalar(QStringLiteral("SELECT COUNT(*) FROM KRGUN")).toString()
                    << fx.scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP")).toString()
                    << fx.scalar(QStringLiteral("SELECT AKTIF FROM UYEKART WHERE UYEID=1")).toString()
                    << fx.sdm().ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"), {});
            main.tDBG->close();
            return loggedIn;
        });
        QCOMPARE(main.startUp(), loggedIn);
        // Expected at login: 8 KRGUN rows, 16 ISLEMTIP rows, AKTIF of the member who ended
        // yesterday turned from 'A' into 'P', and the translation setting at "0".
        QCOMPARE(atLogin, QStringList({"8", "16", "P", "0"}));
        // AnaResim.JPG is written to the fixture's folder whether the login is accepted or
        // refused.
        QVERIFY(QFile::exists(fx.folder() + QStringLiteral("/AnaResim.JPG")));
        // the visitor list opens only after a login
        QCOMPARE(main.tDBG->isActive(), loggedIn);
        // once per window
        atLogin.clear();
        // A second startUp on the same window skips the chores and the login step, and returns
        // true.
        QVERIFY(main.startUp());
        QVERIFY(atLogin.isEmpty());
    }

    // After the login the desk is ready for a card: its tab shows, with the focus in the card
    // box, whichever tab was showing before.
    void loginLeavesTheFocusInTheCardBox_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("from the start picture") << int(TFMain::HomePage);
        QTest::newRow("from the important days") << int(TFMain::ImportantDaysPage);
        QTest::newRow("on the desk already") << int(TFMain::VisitorsPage);
    }
    void loginLeavesTheFocusInTheCardBox()
    {
        QFETCH(int, before);
        TestFixture fx;
        addVisit(fx, 1, QStringLiteral("Ayşe Yılmaz"), QStringLiteral("2026-12-15"), QStringLiteral("09:00:00"));
        TFMain main(fx.sdm());
        main.setLoginStep([] { return true; });
        main.PCM->setCurrentIndex(before);
        main.BYenile->setFocus(); // whatever had the focus before
        QVERIFY(main.startUp());
        // After the login the desk tab shows with the card box focused, and the visitor list holds
        // its one open visit.
        QCOMPARE(main.PCM->currentIndex(), int(TFMain::VisitorsPage));
        QCOMPARE(main.focusWidget(), main.EKartNo);
        QCOMPARE(main.tDBG->recordCount(), 1);
        main.hide();
    }

    // Whenever the desk tab shows again, the card box has the focus.
    void deskTabFocusesTheCardBox()
    {
        TestFixture fx;
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::ImportantDaysPage);
        main.CBq2->setFocus();
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        QCOMPARE(main.focusWidget(), main.EKartNo);
        // the last child window closed: the desk is in front again
        main.BYenile->setFocus();
        // A null activation is what the MDI area signals when no child window is active.
        emit main.mdiArea()->subWindowActivated(nullptr);
        QCOMPARE(main.focusWidget(), main.EKartNo);
    }

    // ------------------------------------------------------------ check-in and check-out

    void manualCheckOut_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("openAfter");
        QTest::newRow("yes records the exit") << true << 0;
        QTest::newRow("no leaves the visit open") << false << 1;
    }
    void manualCheckOut()
    {
        QFETCH(bool, answer);
        QFETCH(int, openAfter);
        TestFixture fx;
        addVisit(fx, 1, QStringLiteral("Ayşe Yılmaz"), QStringLiteral("2026-12-14"), QStringLiteral("09:00:00"));
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        // The queued answer feeds the check-out question asked when a visitor row is activated.
        fx.ui.confirmAnswers.enqueue(answer);
        emit main.visitorView()->rowActivated(0);
        QCOMPARE(fx.ui.questions, QStringList{QStringLiteral("Üye Çıkışı Yapılsın mı ?")});
        QCOMPARE(main.tDBG->recordCount(), openAfter);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT TIP FROM UYEGELIS WHERE UYEID=1")).toString(),
                 answer ? QStringLiteral("CIKTI") : QStringLiteral("GELDI"));
        if (answer)
            QCOMPARE(SqlDialect::parseDateTime(fx.scalar(QStringLiteral("SELECT CIKISSAAT FROM UYEGELIS WHERE UYEID=1")))
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                     QStringLiteral("1899-12-30 10:30"));
        // The status line names the member only when the exit was recorded.
        QCOMPARE(fx.ui.statuses.contains(QStringLiteral("Ayşe Yılmaz Çıkış Yaptı")), answer);
    }

    void cardReadInTheCardBox()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("Ayşe"), QStringLiteral("1001"), QStringLiteral("2027-01-01 00:00:00"));
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        QCOMPARE(main.tDBG->recordCount(), 0);

        // first read: in
        QTest::keyClicks(main.EKartNo, QStringLiteral("1001"));
        // Return after typing the card checks the member in, refreshes the list and empties the
        // box.
        QTest::keyClick(main.EKartNo, Qt::Key_Return);
        QCOMPARE(values(main.tDBG, QStringLiteral("ADISOYADI")), QStringList{QStringLiteral("Ayşe Test")});
        QCOMPARE(main.EKartNo->text(), QString());
        QVERIFY(fx.ui.messages.isEmpty());

        // second read: out, and the status bar says who left
        fx.exec(QStringLiteral("UPDATE UYEGELIS SET ANAHTARNO='44' WHERE UYEID=7"));
        QTest::keyClicks(main.EKartNo, QStringLiteral("1001"));
        // Key_Enter is handled like Return. This read closes the open visit, and because the visit
        // holds key 44, the status line asks for that key back.
        QTest::keyClick(main.EKartNo, Qt::Key_Enter);
        QCOMPARE(main.tDBG->recordCount(), 0);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT TIP FROM UYEGELIS WHERE UYEID=7")).toString(), QStringLiteral("CIKTI"));
        QCOMPARE(fx.ui.statuses.last(), QStringLiteral("Ayşe Test Çıkış Yaptı ; Geri Alınacak Anahtar No : 44"));
        QVERIFY(fx.ui.messages.isEmpty());

        // a new read clears it
        QTest::keyClicks(main.EKartNo, QStringLiteral("1001"));
        QTest::keyClick(main.EKartNo, Qt::Key_Return);
        // The third read starts by clearing the status line and leaves the focus in the card box.
        QCOMPARE(fx.ui.statuses.last(), QString());
        QCOMPARE(main.focusWidget(), main.EKartNo);
    }

    void unknownCard()
    {
        TestFixture fx;
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        // The apostrophe in the card number reaches the message unchanged and causes no database
        // error.
        QTest::keyClicks(main.EKartNo, QStringLiteral("99'9"));
        QTest::keyClick(main.EKartNo, Qt::Key_Return);
        // The message text is compared as it stands, including its double space, and it is shown
        // as a warning.
        QCOMPARE(fx.ui.texts(), QStringList{QStringLiteral("99'9 Nolu  Kart Bulunamadı")});
        QCOMPARE(fx.ui.messages.first().kind, UiSeam::Kind::Warning);
        // An unknown card is cleared from the box, and no visit is written.
        QCOMPARE(main.EKartNo->text(), QString());
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS")).toInt(), 0);
    }

    void emptyCardBoxDoesNothing()
    {
        TestFixture fx;
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        // Return in an empty card box shows no message.
        QTest::keyClick(main.EKartNo, Qt::Key_Return);
        QVERIFY(fx.ui.messages.isEmpty());
    }

    void usedUpQuotaKeepsTheCard()
    {
        TestFixture fx;
        fx.sdm().ConfigWrite(QStringLiteral("Giris"), QStringLiteral("Giriste Anahtar Nosu Sor"), QStringLiteral("1"));
        // Type 1 allows one entry. The closed visit on 2026-12-10, with KARTNO set to the card,
        // uses it up.
        fx.exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI,GIRISSAYISI) VALUES (1,'Aylık 1',1)"));
        addMember(fx, 7, QStringLiteral("Ayşe"), QStringLiteral("1001"), QStringLiteral("2027-01-01 00:00:00"));
        fx.exec(QStringLiteral("UPDATE UYEKART SET UTIPID=1 WHERE UYEID=7"));
        addVisit(fx, 7, QStringLiteral("Ayşe Test"), QStringLiteral("2026-12-10"), QStringLiteral("09:00:00"),
                 QStringLiteral("10:00:00"));
        fx.exec(QStringLiteral("UPDATE UYEGELIS SET KARTNO='1001'"));
        TFGiris::install(fx.sdm());
        // The destructor removes the "Giris" registration however the test function is left,
        // including an early return from a failed comparison.
        struct Unregister {
            ~Unregister() { FormRegistry::remove(QStringLiteral("Giris")); }
        } unregister;
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        QTest::keyClicks(main.EKartNo, QStringLiteral("1001"));
        QTest::keyClick(main.EKartNo, Qt::Key_Return);
        QCOMPARE(fx.ui.texts(), QStringList{CheckInService::QuotaUsedUp});
        QCOMPARE(fx.ui.messages.first().kind, UiSeam::Kind::Error);
        // After the refusal, the card text stays in the box, unlike with an unknown card, and no
        // visit is added.
        QCOMPARE(main.EKartNo->text(), QStringLiteral("1001"));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS")).toInt(), 1);
    }
};

// QTEST_MAIN creates the application object and runs the private slots, with init before each
// test.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
