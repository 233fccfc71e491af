/*
 * Drives the member card window TFUyeKart against a new TestFixture for each test. Each test seeds
 * rows with SQL, builds the form on the fixture's sdm() and works it through actions, typed keys
 * and mouse clicks. It then checks both the database, through count() and scalar(), and the
 * widgets. Prompts and messages go through fx().ui: tests queue confirm or input answers before a
 * command runs, and read texts() or messages afterwards. init() must run before any helper,
 * because fx() dereferences m_fx. cleanup() resets the static form hooks and registry names, so
 * nothing a test installs carries over into the next one.
 */
#include "TestFixture.h"
#include "session/TFDM.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/StdGrid.h"
#include "members/MemberCardService.h"
#include "members/ui/TFUyeKart.h"
#include "members/ui/UyeKartPages/GelisPage.h"
#include "members/ui/UyeKartPages/GenelPage.h"
#include "members/ui/UyeKartPages/HesapPage.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

// The member card window: members made through the record page, the card number on saving,
// the attached tables of the tabs, and the commands wired to the card's rules.
class tst_UyeKart : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Only valid between init() and cleanup(); outside them m_fx is null.
    TestFixture &fx() { return *m_fx; }

    // Renders a date as a literal of the fixture database's own SQL dialect, so seeded dates fit
    // whichever engine runs the tests.
    QString day(const QDate &d) { return fx().db().dialect().dateLiteral(d); }
    // Expected dates such as "30 days on" are derived from the fixture's date, not from the system
    // clock.
    QDate today() { return fx().context.today(); }

    // Seeds a member with surname 'Kaya', type 'Asil' and AKTIF 'A'. more and moreValues append
    // extra columns and their values, each with a leading comma only when non-empty, so they must
    // match in count and order, and moreValues must already be quoted SQL. For example, more
    // "GIRISMESAJ" with moreValues "'Havlu unutmayın'" gives "...,AKTIF,GIRISMESAJ) VALUES
    // (5,'Ece','Kaya','5005','Asil','A','Havlu unutmayın')".
    void addMember(int id, const QString &name, const QString &card, const QString &more = {},
                   const QString &moreValues = {})
    {
        fx().exec(
            QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,UYEKISITIPI,AKTIF%1) "
                           "VALUES (%2,%3,'Kaya',%4,'Asil','A'%5)")
                .arg(more.isEmpty() ? QString() : QLatin1Char(',') + more)
                .arg(id)
                .arg(SqlDialect::quote(name), SqlDialect::quote(card),
                     moreValues.isEmpty() ? QString() : QLatin1Char(',') + moreValues));
    }
    // The where text is spliced in unquoted. The default "1=1" counts every row of the table.
    int count(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        return fx()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ")
                    + where)
            .toInt();
    }
    // Finds the line edit by object name "E" plus the field, e.g. "EADI"; returns null when no
    // such child exists.
    static QLineEdit *edit(TFUyeKart &form, const QString &field)
    {
        return form.findChild<QLineEdit *>(QStringLiteral("E") + field);
    }
    // If the field is missing, QVERIFY2 records the failure and returns from this helper only. The
    // failure message names the field.
    static void type(TFUyeKart &form, const QString &field, const QString &text)
    {
        QLineEdit *e = edit(form, field);
        QVERIFY2(e, qPrintable(field));
        // Focus and select-all first, so the typed text replaces what the field holds; retyping
        // "5002" over "5001" leaves "5002", not "50015002".
        e->setFocus();
        e->selectAll();
        // key by key, as typed (Turkish letters too)
        for (const QChar c : text) {
            // Each character is sent as a key event carrying its text, not through setText.
            // Letters such as ı and ş then arrive as user input, and the field's editing signals
            // fire as they do for real typing.
            QTest::sendKeyEvent(QTest::Press, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // The window on member `id`'s record page.
    static void showMember(TFUyeKart &form, int id)
    {
        form.show();
        // Moves the list cursor to the seeded member; it fails if the id was never inserted.
        // editRecord() then opens that row on the record page.
        QVERIFY(form.tDBG->locate(QStringLiteral("UYEID"), id));
        form.editRecord();
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
    }
    // True when the exact text is among the texts the UI seam recorded since it was last cleared.
    bool shown(const QString &text) { return fx().ui.texts().contains(text); }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        // Rights checking is switched off in the context, so the supervisor's commands are not
        // filtered by rights in these tests.
        fx().context.rightsChecking = false;
        fx().loginSupervisor();
        // Membership type 3 is used as UTIPID by the fee-posting test.
        fx().exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI) VALUES (3,'AYLIK')"));
        // Drops setup messages, so checks such as messages.isEmpty() see only what the test itself
        // caused.
        fx().ui.clear();
    }

    void cleanup()
    {
        // Forms are closed while the fixture still exists, so no window outlives the database it
        // reads.
        FormOpener::closeAll();
        // The creation hook and the registry names are static, so they would otherwise leak into
        // the next test.
        FormOpener::onCreated() = nullptr;
        for (const char *name : {"UyeKart", "UYEBONUS", "UyeRez"})
            FormRegistry::remove(QString::fromLatin1(name));
        // Set by install() with a data module in the second-module test.
        TFUyeKart::memberList() = nullptr;
        m_fx.reset();
    }

    // ---------------------------------------------------------------- a new member

    void memberTypedIntoTheRecordPageIsSavedAndListed()
    {
        TFUyeKart form(fx().sdm());
        form.show();
        // The add command opens an empty record on the record page, on the Genel tab.
        form.AEkle->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        QCOMPARE(form.PCUYE->currentIndex(), int(TFUyeKart::Genel));
        type(form, QStringLiteral("ADI"), QStringLiteral("Deniz"));
        type(form, QStringLiteral("SOYADI"), QStringLiteral("Aydın"));
        type(form, QStringLiteral("TEL"), QStringLiteral("0212 555 10 10"));
        // The title label follows ADI and SOYADI as they are typed, before anything is saved.
        QCOMPARE(form.LUyeBaslik->text(), QStringLiteral("Deniz Aydın"));
        // The inserted row already holds its UYEID in insert state. Reading it now lets the stored
        // defaults be looked up after the save.
        const int id = form.tDBG->value(QStringLiteral("UYEID")).toInt();

        // Saving returns the window to the list page.
        form.AKaydet->trigger();

        QCOMPARE(form.currentPage(), int(TFStdDev::ListPage));
        QCOMPARE(count(QStringLiteral("UYEKART"),
                       QStringLiteral("ADI='Deniz' AND SOYADI='Aydın' AND TEL='0212 555 10 10'")),
                 1);
        // the new member's defaults were stored with it
        QCOMPARE(fx().scalar(QStringLiteral("SELECT AKTIF FROM UYEKART WHERE UYEID=%1").arg(id))
                     .toString(),
                 QStringLiteral("A"));
        // A member created through the window is stored as a main member by default.
        QCOMPARE(
            fx().scalar(QStringLiteral("SELECT UYEKISITIPI FROM UYEKART WHERE UYEID=%1").arg(id))
                .toString(),
            MemberCardService::MainMember);
        // The default end of membership is 30 days after the fixture's today.
        QCOMPARE(
            SqlDialect::parseDateTime(
                fx().scalar(QStringLiteral("SELECT UYEBITIS FROM UYEKART WHERE UYEID=%1").arg(id)))
                .date(),
            today().addDays(30));
        // The list is reread after the save and shows the new row, with ADISOYADI joined by a
        // space.
        QVERIFY(form.tDBG->locate(QStringLiteral("UYEID"), id));
        QCOMPARE(form.tDBG->value(QStringLiteral("ADISOYADI")).toString(),
                 QStringLiteral("Deniz Aydın"));
        QVERIFY(fx().ui.messages.isEmpty());
    }

    // Three save cases. "stored" is the expected KARTNO, with "*" standing for the default number
    // built from the new id.
    void cardNumberOnSave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("stored"); // "*" for the default number of the new member
        QTest::newRow("empty gets the default") << QString() << true << QStringLiteral("*");
        QTest::newRow("a free number") << QStringLiteral("77") << true << QStringLiteral("77");
        // 5001 is held by the member the test seeds first, so this save must be refused.
        QTest::newRow("a number another member holds")
            << QStringLiteral("5001") << false << QString();
    }

    void cardNumberOnSave()
    {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        QFETCH(QString, stored);
        addMember(1, QStringLiteral("Ali"), QStringLiteral("5001"));
        TFUyeKart form(fx().sdm());
        form.show();
        form.newRecord();
        type(form, QStringLiteral("ADI"), QStringLiteral("Can"));
        // In the empty case the card field is left as the new record has it.
        if (!typed.isEmpty())
            type(form, QStringLiteral("KARTNO"), typed);
        const int id = form.tDBG->value(QStringLiteral("UYEID")).toInt();

        // saveMember() returns whether the save went through, so a refusal can be checked
        // directly.
        const bool result = form.saveMember();

        QCOMPARE(result, saved);
        if (saved) {
            // The default card number is 100000 plus the member's id; for id 12 that is "100012".
            const QString expected
                = stored == QLatin1String("*") ? QString::number(100000 + id) : stored;
            QCOMPARE(
                fx().scalar(QStringLiteral("SELECT KARTNO FROM UYEKART WHERE UYEID=%1").arg(id))
                    .toString(),
                expected);
            QVERIFY(!shown(MemberCardService::CardInUse));
        } else {
            // A refusal shows CardInUse, writes no row (only the seeded member is counted), and
            // keeps the new record in insert state on the record page.
            QVERIFY(shown(MemberCardService::CardInUse));
            QCOMPARE(count(QStringLiteral("UYEKART")), 1);
            QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
            QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        }
    }

    void cardNumberTakenIsToldOnLeavingTheField()
    {
        addMember(1, QStringLiteral("Ali"), QStringLiteral("5001"));
        addMember(2, QStringLiteral("Veli"), QStringLiteral("5002"));
        TFUyeKart form(fx().sdm());
        showMember(form, 2);
        type(form, QStringLiteral("KARTNO"), QStringLiteral("5001"));
        // The card number is checked when the field emits editingFinished. The signal is emitted
        // by hand, so the check runs without saving or a real focus change.
        emit edit(form, QStringLiteral("KARTNO"))->editingFinished();
        QVERIFY(shown(MemberCardService::CardInUse));

        // the member's own number passes
        fx().ui.clear();
        // Typing the member's own number back raises no warning: the uniqueness check does not
        // count the member against itself.
        type(form, QStringLiteral("KARTNO"), QStringLiteral("5002"));
        emit edit(form, QStringLiteral("KARTNO"))->editingFinished();
        QVERIFY(fx().ui.messages.isEmpty());
        QVERIFY(form.saveMember());
    }

    // ---------------------------------------------------------------- attached tables

    void attachedTablesRefuseRowsWhileTheMemberIsNew_data()
    {
        // Each row names a tab, the grid whose add command is tried, and the table that must stay
        // empty.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("table");
        QTest::newRow("measurements") << int(TFUyeKart::Olcumler) << "DBGOlcum"
                                      << "UYEOLCUM";
        QTest::newRow("account") << int(TFUyeKart::Hesap) << "DBGIslem"
                                 << "UYEISLEM";
        QTest::newRow("visits") << int(TFUyeKart::Gelis) << "DBGGelis"
                                << "UYEGELIS";
        QTest::newRow("exercise program") << int(TFUyeKart::Program) << "DBGProgram"
                                          << "UYEEGZERSIZ";
        QTest::newRow("membership history") << int(TFUyeKart::Gecmis) << "DBGGecmis"
                                            << "KRUYEUYELIK";
        QTest::newRow("notes") << int(TFUyeKart::Ozel) << "DBGNotlar"
                               << "UYENOTLAR";
    }

    void attachedTablesRefuseRowsWhileTheMemberIsNew()
    {
        QFETCH(int, tab);
        QFETCH(QString, grid);
        QFETCH(QString, table);
        TFUyeKart form(fx().sdm());
        form.show();
        form.newRecord();
        // Switching to the tab opens its attached dataset even though the member is still being
        // inserted.
        form.PCUYE->setCurrentIndex(tab);
        TDDSet *ds = form.attachedOf(tab);
        QVERIFY(ds->isActive());

        // Every grid has its own add command, named "AEkle" plus the grid name, e.g.
        // "AEkleDBGOlcum".
        auto *add = form.findChild<QAction *>(QStringLiteral("AEkle") + grid);
        QVERIFY(add);
        add->trigger();

        // The add is refused with MemberNotSaved. The attached set stays in browse state and
        // empty, and nothing reaches the table.
        QVERIFY(shown(MemberCardService::MemberNotSaved));
        QCOMPARE(ds->state(), TDDSet::State::Browse);
        QVERIFY(ds->isEmpty());
        QCOMPARE(count(table), 0);
        // the member's own row is untouched by the refusal
        QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
    }

    void attachedRowsOfASavedMemberGetItsIdAndDefaults()
    {
        addMember(7, QStringLiteral("Ece"), QStringLiteral("7007"));
        TFUyeKart form(fx().sdm());
        showMember(form, 7);
        form.PCUYE->setCurrentIndex(TFUyeKart::Program);
        // Add and save go through the program grid's own commands, not the window's.
        form.findChild<QAction *>(QStringLiteral("AEkleDBGProgram"))->trigger();
        form.findChild<QAction *>(QStringLiteral("AKaydetDBGProgram"))->trigger();

        // The new row received the member's UYEID 7 without it being typed.
        QCOMPARE(count(QStringLiteral("UYEEGZERSIZ"), QStringLiteral("UYEID=7")), 1);
        // The default program end (BITIR) is 15 days after today.
        QCOMPARE(SqlDialect::parseDateTime(
                     fx().scalar(QStringLiteral("SELECT BITIR FROM UYEEGZERSIZ WHERE UYEID=7")))
                     .date(),
                 today().addDays(15));
    }

    void anAttachedTableIsOpenOnlyWhileItsTabShows()
    {
        addMember(1, QStringLiteral("Ali"), QStringLiteral("5001"));
        // One account row of 100 income for member 1, dated today.
        fx().exec(
            QStringLiteral(
                "INSERT INTO UYEISLEM (UYEID,TARIH,GELIR,TAHSILAT,ISLEMTIPI) VALUES (1,%1,100,0,0)")
                .arg(day(today())));
        TFUyeKart form(fx().sdm());
        showMember(form, 1);
        // For every tab shown, only that tab's attached set is open. attachedOf() gives null for a
        // tab without a table, and such tabs are skipped.
        for (int tab = 0; tab < form.PCUYE->count(); ++tab) {
            form.PCUYE->setCurrentIndex(tab);
            for (int other = 0; other < form.PCUYE->count(); ++other) {
                if (TDDSet *ds = form.attachedOf(other))
                    QCOMPARE(ds->isActive(), other == tab);
            }
        }
        form.PCUYE->setCurrentIndex(TFUyeKart::Hesap);
        QCOMPARE(form.tIslem->recordCount(), 1);
        // The balance label shows the 100 of income in a comma-decimal format.
        QCOMPARE(form.TSHesap->LBakiye->text(), QStringLiteral("100,00"));

        // leaving the record page closes them all
        QVERIFY(form.cancelRecord());
        QCOMPARE(form.currentPage(), int(TFStdDev::ListPage));
        QVERIFY(!form.tIslem->isActive());
    }

    void attachedTableFollowsTheMemberOnTheRecordPage()
    {
        addMember(1, QStringLiteral("Ali"), QStringLiteral("5001"));
        addMember(2, QStringLiteral("Veli"), QStringLiteral("5002"));
        // The note belongs to member 2 only, so member 1's notes tab starts empty.
        fx().exec(QStringLiteral(
                      "INSERT INTO UYENOTLAR (UYEID,TARIH,KONU) VALUES (2,%1,'Dolap değişimi')")
                      .arg(day(today())));
        TFUyeKart form(fx().sdm());
        showMember(form, 1);
        form.PCUYE->setCurrentIndex(TFUyeKart::Ozel);
        QVERIFY(form.tNotlar->isEmpty());
        // Moving to the next member on the record page rereads the open attached set for member 2.
        form.ASonraki->trigger();
        QCOMPARE(form.tDBG->value(QStringLiteral("UYEID")).toInt(), 2);
        QCOMPARE(form.tNotlar->recordCount(), 1);
        QCOMPARE(form.tNotlar->value(QStringLiteral("KONU")).toString(),
                 QStringLiteral("Dolap değişimi"));
    }

    // ---------------------------------------------------------------- commands

    void hesabaAktarPostsTheFeeAndThePayment()
    {
        // Seeds type 3, a membership period, a fee of 500 and 200 already paid.
        addMember(4, QStringLiteral("Ece"), QStringLiteral("4004"),
                  QStringLiteral("UTIPID,UYEBAS,UYEBITIS,UYETUTAR,ODENEN"),
                  QStringLiteral("3,%1,%2,500,200")
                      .arg(day(QDate(2026, 12, 1)), day(QDate(2026, 12, 31))));
        TFUyeKart form(fx().sdm());
        showMember(form, 4);
        form.PCUYE->setCurrentIndex(TFUyeKart::Hesap);
        QVERIFY(form.TSGenel->BHesabaAktar->isEnabled());

        QTest::mouseClick(form.TSGenel->BHesabaAktar, Qt::LeftButton);

        // One click posts two account rows with ISLEMTIPI 1, the fee and the payment.
        QCOMPARE(count(QStringLiteral("UYEISLEM"), QStringLiteral("UYEID=4 AND ISLEMTIPI=1")), 2);
        QCOMPARE(form.tIslem->recordCount(), 2);
        // Balance 500 - 200 = 300, shown as "300,00".
        QCOMPARE(form.TSHesap->LBakiye->text(), QStringLiteral("300,00"));
        // One message is shown for each posted row; the first reports the income.
        QCOMPARE(fx().ui.messages.size(), 2);
        QVERIFY(fx().ui.messages.first().text.endsWith(QStringLiteral(" Gelir Eklendi.")));

        // a refusal of the rules is shown and writes nothing
        fx().ui.clear();
        // A second posting is refused with FeeAlreadyPosted, and the account still holds just the
        // two rows.
        QTest::mouseClick(form.TSGenel->BHesabaAktar, Qt::LeftButton);
        QVERIFY(shown(MemberCardService::FeeAlreadyPosted));
        QCOMPARE(count(QStringLiteral("UYEISLEM")), 2);
    }

    void visitButtonsAddASavedVisit_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("count");
        QTest::newRow("entry") << "BGirisEkle"
                               << "GIRIS"
                               << "1";
        QTest::newRow("exit") << "BCikisEkle"
                              << "CIKIS"
                              << "0";
    }

    void visitButtonsAddASavedVisit()
    {
        QFETCH(QString, button);
        QFETCH(QString, type);
        QFETCH(QString, count);
        // The member's GIRISMESAJ must be copied into the new visit's MESAJ.
        addMember(5, QStringLiteral("Ece"), QStringLiteral("5005"), QStringLiteral("GIRISMESAJ"),
                  QStringLiteral("'Havlu unutmayın'"));
        TFUyeKart form(fx().sdm());
        showMember(form, 5);
        form.PCUYE->setCurrentIndex(TFUyeKart::Gelis);

        QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton);

        // this-> is needed because the fetched QString named count hides the helper.
        QCOMPARE(this->count(QStringLiteral("UYEGELIS"), QStringLiteral("UYEID=5")), 1);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT TIP FROM UYEGELIS WHERE UYEID=5")).toString(),
                 type);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT MESAJ FROM UYEGELIS WHERE UYEID=5")).toString(),
                 QStringLiteral("Havlu unutmayın"));
        QCOMPARE(SqlDialect::parseDateTime(
                     fx().scalar(QStringLiteral("SELECT TARIH FROM UYEGELIS WHERE UYEID=5")))
                     .date(),
                 today());
        QCOMPARE(form.tGelis->recordCount(), 1);
        // The visit is already posted: one row, browse state, nothing left pending.
        QCOMPARE(form.tGelis->state(), TDDSet::State::Browse);
        // An entry shows 1 on the visit-count label, while an exit leaves it at 0.
        QCOMPARE(form.TSGelis->LGelisSayisi->text(), count);
    }

    void oldVisitsAreNeitherChangedNorDeleted_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("yesterday changed")
            << 1 << false << "Eski Tarihli Kayıtları Değiştiremezsiniz";
        QTest::newRow("yesterday deleted") << 1 << true << "Eski tarihli Kayıtları Silemezsiniz";
        QTest::newRow("today changed") << 0 << false << "";
        QTest::newRow("today deleted") << 0 << true << "";
    }

    void oldVisitsAreNeitherChangedNorDeleted()
    {
        QFETCH(int, daysAgo);
        QFETCH(bool, deleting);
        QFETCH(QString, refusal);
        addMember(5, QStringLiteral("Ece"), QStringLiteral("5005"));
        // One entry visit, dated daysAgo days before today.
        fx().exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,TIP) VALUES (5,%1,'GIRIS')")
                      .arg(day(today().addDays(-daysAgo))));
        TFUyeKart form(fx().sdm());
        showMember(form, 5);
        form.PCUYE->setCurrentIndex(TFUyeKart::Gelis);
        QCOMPARE(form.tGelis->recordCount(), 1);
        // Queued so a confirmation prompt on the delete is answered yes.
        fx().ui.confirmAnswers.enqueue(true);

        if (deleting) {
            form.findChild<QAction *>(QStringLiteral("ASilDBGGelis"))->trigger();
        } else {
            // A refused edit arrives as an EException. Its message is routed into the UI seam, so
            // both paths are checked the same way below.
            try {
                form.tGelis->edit();
                form.tGelis->setValue(QStringLiteral("TIP"), QStringLiteral("CIKIS"));
                form.tGelis->post();
            } catch (const EException &e) {
                fx().ui.message(UiSeam::Kind::Error, e.message());
            }
        }

        // When allowed, no text was shown and no GIRIS row is left, because it was deleted or
        // changed to CIKIS.
        if (refusal.isEmpty()) {
            QVERIFY(fx().ui.texts().isEmpty());
            QCOMPARE(count(QStringLiteral("UYEGELIS"), QStringLiteral("TIP='GIRIS'")), 0);
        } else {
            QVERIFY(shown(refusal));
            QCOMPARE(count(QStringLiteral("UYEGELIS"), QStringLiteral("TIP='GIRIS'")), 1);
        }
    }

    void ageButtonSetsTheBirthDate()
    {
        addMember(6, QStringLiteral("Ece"), QStringLiteral("6006"));
        TFUyeKart form(fx().sdm());
        showMember(form, 6);
        // The answer to the age prompt the button asks for.
        fx().ui.inputAnswers.enqueue(QStringLiteral("30"));
        QTest::mouseClick(form.TSGenel->BYas, Qt::LeftButton);
        // An age of 30 becomes January 1 of the year 30 years before today's year.
        QCOMPARE(SqlDialect::parseDateTime(form.tDBG->value(QStringLiteral("DTARIHI"))).date(),
                 QDate(today().year() - 30, 1, 1));
        // The title adds the age in brackets after the name.
        QCOMPARE(form.LUyeBaslik->text(), QStringLiteral("Ece Kaya (30)"));
    }

    void newCardForTheSpouse()
    {
        addMember(8, QStringLiteral("Ali"), QStringLiteral("8008"), QStringLiteral("ESININADI"),
                  QStringLiteral("'Ayşe'"));
        TFUyeKart form(fx().sdm());
        showMember(form, 8);
        form.PCUYE->setCurrentIndex(TFUyeKart::Kimlik);
        // The spouse button starts a new card and switches back to the Genel tab, with ADI filled
        // from ESININADI.
        QTest::mouseClick(form.TSGenel->BYeniKartEs, Qt::LeftButton);

        QCOMPARE(form.tDBG->state(), TDDSet::State::Insert);
        QCOMPARE(form.PCUYE->currentIndex(), int(TFUyeKart::Genel));
        QCOMPARE(edit(form, QStringLiteral("ADI"))->text(), QStringLiteral("Ayşe"));
        QVERIFY(form.saveMember());
        // The saved spouse gets ASILUYEID 8 and the main member's surname Kaya.
        QCOMPARE(count(QStringLiteral("UYEKART"),
                       QStringLiteral("ASILUYEID=8 AND ADI='Ayşe' AND SOYADI='Kaya'")),
                 1);
    }

    void membershipTypeIsPickedFromItsList()
    {
        fx().exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI) VALUES (4,'YILLIK')"));
        addMember(9, QStringLiteral("Ece"), QStringLiteral("9009"));
        TFUyeKart form(fx().sdm());
        showMember(form, 9);
        // Runs when the type picker is created. The zero-delay timer defers the steps until the
        // picker's window is running, then locates type 4 and picks it.
        FormOpener::onCreated() = [](TFStdDev &picker) {
            QTimer::singleShot(0, &picker, [&picker] {
                picker.tDBG->locate(QStringLiteral("UTIPID"), 4);
                picker.pickRecord();
            });
        };
        QTest::mouseClick(form.TSGenel->BUyelikTipSec, Qt::LeftButton);
        QCOMPARE(form.tDBG->value(QStringLiteral("UTIPID")).toInt(), 4);
        // The combo shows the name of the picked type, not its id.
        QCOMPARE(form.TSGenel->CBUTIPID->currentText(), QStringLiteral("YILLIK"));
    }

    void wordListsComeFromTheirFiles()
    {
        const QString professions = fx().context.resolvePath(TFUyeKart::professionFile());
        const QString occupations = fx().context.resolvePath(TFUyeKart::occupationFile());
        QFile file(professions);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The word list includes an empty line, which the combo does not list.
        file.write(QStringLiteral("Mimar\nÖğretmen\n\nDiş Hekimi\n").toUtf8());
        file.close();
        // The occupation file is removed so the window finds nothing to read there.
        QFile::remove(occupations);

        TFUyeKart form(fx().sdm());
        form.show();

        QStringList items;
        for (int i = 0; i < form.TSGenel->CBMESLEK->count(); ++i)
            items << form.TSGenel->CBMESLEK->itemText(i);
        QCOMPARE(items,
                 (QStringList {QStringLiteral("Mimar"), QStringLiteral("Öğretmen"),
                               QStringLiteral("Diş Hekimi")}));
        // a list that could not be read is written for the next time
        QVERIFY(QFile::exists(occupations));
        // The rewritten list starts empty, so its combo has no items.
        QCOMPARE(form.TSGenel->CBAKTIFIS->count(), 0);
    }

    // ---------------------------------------------------------------- other windows

    void memberListOfTheSecondModuleIsReread_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("after saving") << false;
        QTest::newRow("after deleting") << true;
    }

    void memberListOfTheSecondModuleIsReread()
    {
        QFETCH(bool, deleting);
        addMember(1, QStringLiteral("Ali"), QStringLiteral("5001"));
        // A data module with its member table open stands for the second module. install() with it
        // makes the card reread that table after changes.
        TFDM dm(fx().sdm());
        dm.TUYE.open();
        TFUyeKart::install(fx().sdm(), &dm);
        TFUyeKart form(fx().sdm());
        form.show();
        if (deleting) {
            fx().ui.confirmAnswers.enqueue(true);
            // With one member seeded and the answer yes queued, the delete leaves the second
            // module's list empty.
            form.deleteRecords();
            QCOMPARE(dm.TUYE.recordCount(), 0);
            return;
        }
        form.newRecord();
        type(form, QStringLiteral("ADI"), QStringLiteral("Zeynep"));
        QVERIFY(form.saveMember());
        // After the save the second module lists both members, the new one included.
        QCOMPARE(dm.TUYE.recordCount(), 2);
        QVERIFY(dm.TUYE.locate(QStringLiteral("ADI"), QStringLiteral("Zeynep")));
    }

    void registeredNameOpensTheCardOnAMember()
    {
        addMember(3, QStringLiteral("Ece"), QStringLiteral("3003"));
        // install() registers the card under the name "UyeKart".
        TFUyeKart::install(fx().sdm());
        QVERIFY(FormRegistry::has(QStringLiteral("UyeKart")));
        // Opens on the record page through the registry, filtered to member 3. The leading zero in
        // "UYEID=03" still matches id 3.
        QCOMPARE(
            FormRegistry::open(QStringLiteral("UyeKart"),
                               {FormRegistry::EditRecord, false, QStringLiteral("UYEID=03"), {}})
                .code,
            FormOpener::Shown);
        // The opened window is found by its object name "FUyeKart".
        auto *form = qobject_cast<TFUyeKart *>(FormOpener::find(QStringLiteral("FUyeKart")));
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Uyeler"));
        QCOMPARE(form->currentPage(), int(TFStdDev::RecordPage));
        QCOMPARE(form->tDBG->value(QStringLiteral("UYEID")).toInt(), 3);
    }

    void windowsOfOtherAreasAreOfferedWhenRegistered_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("registered") << true;
        QTest::newRow("not registered") << false;
    }

    void windowsOfOtherAreasAreOfferedWhenRegistered()
    {
        QFETCH(bool, registered);
        addMember(3, QStringLiteral("Ece"), QStringLiteral("3003"));
        QStringList opened;
        if (registered) {
            for (const char *name : {"UYEBONUS", "UyeRez"}) {
                const QString n = QString::fromLatin1(name);
                FormRegistry::add(n, [n, &opened](const FormRegistry::Request &r) {
                    opened << n + QLatin1Char('|') + r.filter
                            + (r.modal ? QStringLiteral("|modal") : QString());
                    return 1;
                });
            }
        }
        TFUyeKart form(fx().sdm());
        showMember(form, 3);
        // Both commands are enabled only when their target windows are registered.
        QCOMPARE(form.AUyeIslemSepeti->isEnabled(), registered);
        QCOMPARE(form.ADetay->isEnabled(), registered);
        form.AUyeIslemSepeti->trigger();
        form.ADetay->trigger();
        // Both windows get the member filter and are opened modally.
        if (registered)
            QCOMPARE(opened,
                     (QStringList {QStringLiteral("UYEBONUS|UYEID=03|modal"),
                                   QStringLiteral("UyeRez|UYEID=03|modal")}));
        else
            QVERIFY(opened.isEmpty());
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(tst_UyeKart)
#include "tst_uyekart.moc"
