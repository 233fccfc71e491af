/*
 * Drives the TFGiris check-in dialog against a fresh TestFixture database in each test. Helpers
 * insert membership types, members, visits, account rows and "Giris" settings as SQL text built
 * through the fixture's SqlDialect. Each test then either calls the window's methods directly, or
 * queues a whenShown step that acts on it while CheckInService::readCard or the key prompt shows
 * it modally. Assertions read the window's labels, the shared sdm() fields GirisMode,
 * GirisAnahtarNo and GirisAnahtarText, the UYEGELIS rows, and the messages and questions collected
 * by the fixture's scripted UI. Forms a test registers in FormRegistry are removed again in
 * cleanup.
 */
#include "TestFixture.h"
#include "core/EException.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormRegistry.h"
#include "members/CheckInService.h"
#include "members/ui/TFGiris.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <functional>

// The check-in window: what it shows of a member, its checks, and the entry it completes for the
// main window's card read (through the service's key prompt contract).
class tst_Giris : public QObject
{
    Q_OBJECT

    // --- rows -----------------------------------------------------------------------------------

    static const SqlDialect &d(TestFixture &fx) { return fx.db().dialect(); }

    // Adds a UYELIKTIP row. Its GIRISSAYISI is shown in DBGIRISSAYISI and is checked against the
    // member's visits: in usedUpQuota a type with 2 entries and two visits in the period refuses
    // the next read.
    static void addType(TestFixture &fx, int id, const QString &name, int entries)
    {
        fx.exec(QStringLiteral(
                    "INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI,GIRISSAYISI) VALUES (%1,%2,%3)")
                    .arg(id)
                    .arg(SqlDialect::quote(name))
                    .arg(entries));
    }
    // Every member gets the same period, 2026-01-01 to 2027-01-01, the hours 08:00 to 22:00, the
    // kind YETISKIN, a fixed GIRISMESAJ and a phone number. showsTheMemberOfTheCard checks these
    // against the labels, and the period start is what keeps a 2025 visit out of the visit count.
    // A typeId of 0 points at no inserted UYELIKTIP row.
    static void addMember(TestFixture &fx, int id, const QString &card, const QString &name,
                          const QString &surname, int typeId = 0)
    {
        fx.exec(
            QStringLiteral(
                "INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,UYEBAS,UYEBITIS,BASSAAT,BITISSAAT,"
                "UTIPID,UYEKISITIPI,GIRISMESAJ,TEL) VALUES (%1,%2,%3,%4,%5,%6,%7,%8,%9,'YETISKIN',"
                "'Havuz bakımda','02120000000')")
                .arg(id)
                .arg(SqlDialect::quote(name), SqlDialect::quote(surname), SqlDialect::quote(card),
                     d(fx).dateLiteral(QDate(2026, 1, 1)), d(fx).dateLiteral(QDate(2027, 1, 1)),
                     d(fx).timeLiteral(QTime(8, 0), QStringLiteral("hh:nn")),
                     d(fx).timeLiteral(QTime(22, 0), QStringLiteral("hh:nn")))
                .arg(typeId));
    }
    // An open visit gets a NULL CIKISSAAT and TIP 'GELDI'. A closed one gets TIP 'CIKTI' and
    // leaves one hour after `in`, so in=17:45 gives an exit at 18:45. `key` and `card` are quoted
    // as given.
    static void addVisit(TestFixture &fx, int memberId, const QString &card, const QDate &day,
                         const QTime &in, const QString &key, bool open)
    {
        fx.exec(
            QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,CIKISSAAT,TIP,ANAHTARNO,KARTNO) "
                           "VALUES (%1,%2,%3,%4,%5,%6,%7)")
                .arg(memberId)
                .arg(d(fx).dateLiteral(day), d(fx).timeLiteral(in),
                     open ? QStringLiteral("NULL") : d(fx).timeLiteral(in.addSecs(3600)),
                     SqlDialect::quote(open ? QStringLiteral("GELDI") : QStringLiteral("CIKTI")),
                     SqlDialect::quote(key), SqlDialect::quote(card)));
    }
    // A sale (GELIR) or a payment (TAHSILAT); type 0 is an extra item, 1 a membership fee.
    static void addAccountRow(TestFixture &fx, int memberId, double sale, double payment, int type)
    {
        // Every row is dated 2026-12-01, inside every test member's period. Amounts go through
        // numberLiteral, so fractional values such as 40.5 are written as SQL numbers.
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,TARIH,GELIR,TAHSILAT,ISLEMTIPI) VALUES "
                               "(%1,%2,%3,%4,%5)")
                    .arg(memberId)
                    .arg(d(fx).dateLiteral(QDate(2026, 12, 1)), SqlDialect::numberLiteral(sale),
                         SqlDialect::numberLiteral(payment))
                    .arg(type));
    }
    // Writes the value under the "Giris" section of the fixture's configuration. Tests call it
    // before they build the window or the service.
    static void set(TestFixture &fx, const char *key, const char *value)
    {
        fx.sdm().ConfigWrite(QStringLiteral("Giris"), QString::fromUtf8(key),
                             QString::fromUtf8(value));
    }
    static int visitCount(TestFixture &fx, const QString &where = QStringLiteral("1=1"))
    {
        // `where` is pasted in as raw SQL text. The default 1=1 counts every visit.
        return fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE ") + where).toInt();
    }
    static int errorCount(TestFixture &fx, const QString &text)
    {
        int n = 0;
        // Only Error-kind messages whose text equals `text` exactly are counted, so a trailing
        // space in the expected text matters.
        for (const ScriptedUi::Shown &s : fx.ui.messages)
            n += s.kind == UiSeam::Kind::Error && s.text == text ? 1 : 0;
        return n;
    }

    // --- driving the modal window
    // -----------------------------------------------------------------

    // Runs `step` on the check-in window once it is shown modally. A window the step leaves open
    // is closed by a safety net so that a failing test cannot hang.
    static void whenShown(const std::function<void(TFGiris &)> &step)
    {
        // A zero-delay timer fires only once control is back in an event loop, such as the one the
        // modal exec() starts. By then the window is the active modal widget. The step therefore
        // has to be queued before the call that shows the window.
        QTimer::singleShot(0, [step] {
            auto *w = qobject_cast<TFGiris *>(QApplication::activeModalWidget());
            if (!w) {
                qWarning("the check-in window is not shown");
                return;
            }
            // The step may close or reject the window. The QPointer becomes null if the window is
            // destroyed, so the later check never touches a deleted object.
            step(*w);
            QPointer<TFGiris> p(w);
            // A window still visible three seconds later is rejected. This ends its modal loop, so
            // the blocked call returns and the test can fail instead of hanging.
            QTimer::singleShot(3000, [p] {
                if (p && p->isVisible()) {
                    qWarning("the check-in window was left open");
                    p->reject();
                }
            });
        });
    }

private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }
    void cleanup()
    {
        // Tests register these forms with lambdas that capture their own local variables. Removing
        // them after each test keeps a later test from calling into a finished test's stack.
        FormRegistry::remove(QStringLiteral("ISLEMGIR"));
        FormRegistry::remove(QStringLiteral("UyeKart"));
        FormRegistry::remove(QStringLiteral("Giris"));
    }

    void showsTheMemberOfTheCard()
    {
        TestFixture fx;
        addType(fx, 3, QStringLiteral("AYLIK 12"), 12);
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"),
                  3);
        addAccountRow(fx, 7, 1500, 0, 1);
        addAccountRow(fx, 7, 40.5, 0, 0);
        addAccountRow(fx, 7, 0, 20, 0);
        // two days visited in the period (one of them twice), one day before the period
        addVisit(fx, 7, QStringLiteral("1001"), QDate(2026, 12, 1), QTime(9, 0),
                 QStringLiteral("A1"), false);
        addVisit(fx, 7, QStringLiteral("1001"), QDate(2026, 12, 1), QTime(18, 0),
                 QStringLiteral("A2"), false);
        addVisit(fx, 7, QStringLiteral("1001"), QDate(2026, 12, 10), QTime(17, 45),
                 QStringLiteral("B4"), false);
        addVisit(fx, 7, QStringLiteral("1001"), QDate(2025, 12, 10), QTime(9, 0),
                 QStringLiteral("C1"), false);
        // A small PNG is stored in UYEFOTO so the photo label ends up with a non-null pixmap.
        // blobLiteral writes the bytes in the form the engine's SQL accepts.
        QImage picture(30, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        fx.exec(QStringLiteral("INSERT INTO UYEFOTO (UYEID,HFOTO) VALUES (7,%1)")
                    .arg(d(fx).blobLiteral(png)));

        // KartNoOku is called without show(), so reading a card does not need the window on
        // screen. It returns true when the card's member is found.
        TFGiris w(fx.sdm());
        w.EKartNo->setText(QStringLiteral("1001"));
        QVERIFY(w.KartNoOku());

        QCOMPARE(w.windowTitle(), QStringLiteral("Giriş Çıkış Formu"));
        QCOMPARE(w.DBADI->text(), QStringLiteral("Ayşe"));
        QCOMPARE(w.DBSOYADI->text(), QStringLiteral("Yılmaz"));
        QCOMPARE(w.DBGIRISMESAJ->text(), QStringLiteral("Havuz bakımda"));
        QCOMPARE(w.DBUYEBAS->text(), QStringLiteral("01.01.2026"));
        QCOMPARE(w.DBUYEBITIS->text(), QStringLiteral("01.01.2027"));
        QCOMPARE(w.DBBASSAAT->text(), QStringLiteral("08:00"));
        QCOMPARE(w.DBBITISSAAT->text(), QStringLiteral("22:00"));
        QCOMPARE(w.DBUYETIPI->text(), QStringLiteral("AYLIK 12"));
        QCOMPARE(w.DBUYEKISITIPI->text(), QStringLiteral("YETISKIN"));
        // DBBORCU sums every row: 1500 + 40.5 - 20 = 1520.50. DBEXTRABORCU counts only the type-0
        // rows: 40.5 - 20 = 20.50. Both use a comma as the decimal separator and a dot between
        // thousands.
        QCOMPARE(w.DBBORCU->text(), QStringLiteral("1.520,50"));
        QCOMPARE(w.DBEXTRABORCU->text(), QStringLiteral("20,50"));
        QCOMPARE(w.DBGIRISSAYISI->text(), QStringLiteral("12"));
        // Visits are counted by distinct day inside the period. 2026-12-01 (visited twice) and
        // 2026-12-10 make 2; the 2025-12-10 visit lies before UYEBAS.
        QCOMPARE(w.DBONCEKIGELIS->text(), QStringLiteral("2"));
        // The last-visit labels come from the latest visit, 2026-12-10 at 17:45 with key B4. It
        // was inserted closed, hence TIP CIKTI.
        QCOMPARE(w.DBGTARIH->text(), QStringLiteral("10.12.2026"));
        QCOMPARE(w.DBGSAAT->text(), QStringLiteral("17:45"));
        QCOMPARE(w.DBGANAHTARNO->text(), QStringLiteral("B4"));
        QCOMPARE(w.DBGTIP->text(), QStringLiteral("CIKTI"));
        QVERIFY(!w.DBFoto->pixmap().isNull());
        QCOMPARE(w.TCYon->currentIndex(), 0);
        QCOMPARE(w.TCYon->tabText(0), QStringLiteral("Giriş"));
        QCOMPARE(w.TCYon->tabText(1), QStringLiteral("Çıkış"));
        QCOMPARE(w.mode(), QStringLiteral("GIRIS"));
        // Opening in entry mode sets the shared GirisMode as well as the window's own mode().
        QCOMPARE(fx.sdm().GirisMode, QStringLiteral("GIRIS"));
        QVERIFY(w.EKartNo->isEnabled());
    }

    void unknownCardShowsNothing()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        TFGiris w(fx.sdm());
        w.EKartNo->setText(QStringLiteral("1001"));
        QVERIFY(w.KartNoOku());
        w.EKartNo->setText(QStringLiteral("9999"));
        // A failed read that follows a successful one clears the member and its labels, so nothing
        // of the earlier card remains on screen.
        QVERIFY(!w.KartNoOku());
        QVERIFY(!w.member().found);
        QCOMPARE(w.DBADI->text(), QString());
        QCOMPARE(w.DBBORCU->text(), QString());

        w.show();
        w.EAno->setText(QStringLiteral("K1"));
        // Completing without a member leaves the window open and not accepted, and stores no key
        // even though one was typed.
        w.BtnTamamla->click();
        QVERIFY(w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(fx.sdm().GirisAnahtarNo, QString());
    }

    void memberChosenFromTheList()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        addMember(fx, 8, QStringLiteral("1002"), QStringLiteral("Can"), QStringLiteral("Demir"));
        TFGiris w(fx.sdm());
        w.show(); // opens the list
        QCOMPARE(w.LCBUye->count(), 2);
        QCOMPARE(w.LCBUye->itemText(0), QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(w.LCBUye->itemText(1), QStringLiteral("Can Demir"));
        // The list is filled when the window shows, with "ADI SOYADI" texts, and no member is
        // preselected.
        QCOMPARE(w.LCBUye->currentIndex(), -1);

        w.LCBUye->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the test emits it as a user's pick would.
        // The pick copies the member's card into EKartNo and reads it.
        emit w.LCBUye->activated(1);
        QCOMPARE(w.EKartNo->text(), QStringLiteral("1002"));
        QCOMPARE(w.DBADI->text(), QStringLiteral("Can"));
        QCOMPARE(w.member().id(), qint64(8));
    }

    void keyInTheCardBoxClearsTheMember()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        TFGiris w(fx.sdm());
        w.show();
        w.EKartNo->setText(QStringLiteral("1001"));
        QVERIFY(w.KartNoOku());
        // Any key typed into the card box drops the member read so far. The box then holds
        // "10012", and no member is kept for a card that no longer matches the box.
        QTest::keyClick(w.EKartNo, Qt::Key_2);
        QCOMPARE(w.DBADI->text(), QString());
        QVERIFY(!w.member().found);
        QCOMPARE(w.EKartNo->text(), QStringLiteral("10012"));
    }

    void enterInTheCardBoxReadsAndReturnsToIt()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        TFGiris w(fx.sdm());
        w.show();
        w.EKartNo->setText(QStringLiteral("1001"));
        // No key setting is written in this test, so the default applies. Return reads the card
        // without closing the window and puts the focus back into EKartNo.
        QTest::keyClick(w.EKartNo, Qt::Key_Return);
        // the key is required: the member is shown and the window waits
        QCOMPARE(w.DBADI->text(), QStringLiteral("Ayşe"));
        QVERIFY(w.isVisible());
        QCOMPARE(w.focusWidget(), static_cast<QWidget *>(w.EKartNo));
    }

    void enterInTheKeyBoxCompletes()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        TFGiris w(fx.sdm());
        w.show();
        w.EKartNo->setText(QStringLiteral("1001"));
        w.EAno->setText(QStringLiteral("K12"));
        // GirisAnahtarText follows the key box as it is edited, before anything is completed.
        QCOMPARE(fx.sdm().GirisAnahtarText, QStringLiteral("K12"));
        QTest::keyClick(w.EAno, Qt::Key_Return);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        // Completing copies the typed key into GirisAnahtarNo and accepts the dialog.
        QCOMPARE(fx.sdm().GirisAnahtarNo, QStringLiteral("K12"));
        QCOMPARE(visitCount(fx), 0); // without a card read nothing is recorded
    }

    void enterInAnEmptyKeyBoxMovesToTamamla()
    {
        TestFixture fx;
        set(fx, "Giriste Anahtar Nosu Zorunlu", "0");
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        TFGiris w(fx.sdm());
        w.show();
        w.EKartNo->setText(QStringLiteral("1001"));
        // With the key not mandatory, Return in an empty key box only moves the focus to
        // BtnTamamla. The entry completes on the button's own Return, and the key stays empty.
        QTest::keyClick(w.EAno, Qt::Key_Return);
        QVERIFY(w.isVisible());
        QCOMPARE(w.focusWidget(), static_cast<QWidget *>(w.BtnTamamla));
        QTest::keyClick(w.BtnTamamla, Qt::Key_Return);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(fx.sdm().GirisAnahtarNo, QString());
    }

    void requiredKeyKeepsTheWindowOpen()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        int recorded = 0;
        bool stayedOpen = false;
        QWidget *focus = nullptr;
        whenShown([&](TFGiris &w) {
            w.BtnTamamla->click();
            stayedOpen = w.isVisible();
            focus = w.focusWidget();
            w.BtnCik->click();
        });
        // keyPrompt returns a callable that takes the card and a record callback, shows the shared
        // window modally, and returns whether an entry was completed. Here BtnTamamla without a
        // key keeps the window open and focuses EAno. BtnCik then cancels, so the callable returns
        // false and the callback never runs.
        const bool done = TFGiris::keyPrompt(fx.sdm())(QStringLiteral("1001"),
                                                       [&](const QString &) { ++recorded; });
        QVERIFY(!done);
        QVERIFY(stayedOpen);
        // instance() gives the window keyPrompt showed, so its EAno can be compared with the focus
        // captured inside the step.
        QCOMPARE(focus, static_cast<QWidget *>(TFGiris::instance(fx.sdm())->EAno));
        QCOMPARE(recorded, 0);
        QCOMPARE(fx.sdm().GirisAnahtarNo, QString());
    }

    void cardReadRecordsTheKey_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("short key") << QStringLiteral("42") << QStringLiteral("42");
        // A 20-character key is stored as its first 15 characters, both in ANAHTARNO and in
        // GirisAnahtarNo.
        QTest::newRow("cut to 15")
            << QStringLiteral("ABCDEFGHIJKLMNOPQRST") << QStringLiteral("ABCDEFGHIJKLMNO");
    }
    void cardReadRecordsTheKey()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestFixture fx;
        set(fx, "Giriste Anahtar Nosu Sor", "1");
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        whenShown([&](TFGiris &w) {
            w.EAno->setText(typed);
            w.BtnTamamla->click();
        });
        CheckInService service(fx.sdm());
        // With "Giriste Anahtar Nosu Sor" at 1, readCard asks the prompt for the key before the
        // visit is recorded. The queued step types the key and completes.
        const auto result = service.readCard(QStringLiteral("1001"), TFGiris::keyPrompt(fx.sdm()));
        QCOMPARE(result.outcome, CheckInService::Outcome::CheckedIn);
        QCOMPARE(
            fx.scalar(QStringLiteral("SELECT ANAHTARNO FROM UYEGELIS WHERE UYEID=7")).toString(),
            stored);
        QCOMPARE(fx.sdm().GirisAnahtarNo, stored);
    }

    void keyInUseIsRefusedAndTheWindowStaysOpen()
    {
        TestFixture fx;
        set(fx, "Giriste Anahtar Nosu Sor", "1");
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        addMember(fx, 8, QStringLiteral("1002"), QStringLiteral("Can"), QStringLiteral("Demir"));
        // Member 8's open visit holds K7, which makes K7 unavailable to member 7.
        addVisit(fx, 8, QStringLiteral("1002"), QDate(2026, 12, 15), QTime(9, 0),
                 QStringLiteral("K7"), true);
        bool stayedOpen = false;
        int errors = 0;
        whenShown([&](TFGiris &w) {
            w.EAno->setText(QStringLiteral("K7"));
            w.BtnTamamla->click();
            stayedOpen = w.isVisible();
            // Captured while the window is still open. The expected text keeps its trailing space
            // because errorCount compares exactly.
            errors = errorCount(fx, QStringLiteral("Bu Anahtar Kullanılmakta "));
            // A retry with a free key in the same window completes, leaving a single visit for
            // member 7 with key K8.
            w.EAno->setText(QStringLiteral("K8"));
            w.BtnTamamla->click();
        });
        CheckInService service(fx.sdm());
        const auto result = service.readCard(QStringLiteral("1001"), TFGiris::keyPrompt(fx.sdm()));
        QVERIFY(stayedOpen);
        QCOMPARE(errors, 1);
        QCOMPARE(result.outcome, CheckInService::Outcome::CheckedIn);
        QCOMPARE(visitCount(fx, QStringLiteral("UYEID=7")), 1);
        QCOMPARE(
            fx.scalar(QStringLiteral("SELECT ANAHTARNO FROM UYEGELIS WHERE UYEID=7")).toString(),
            QStringLiteral("K8"));
    }

    void keyTakenByAnotherDeskMeanwhile()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        QStringList tried;
        // The callback throws KeyInUse on its first call only. This acts like another desk storing
        // the same key between this desk's check and its insert.
        const CheckInService::RecordEntry record = [&](const QString &key) {
            tried << key;
            if (tried.size() == 1) // the other desk's insert came first
                throw EException(CheckInService::KeyInUse);
        };
        bool stayedOpen = false;
        whenShown([&](TFGiris &w) {
            w.EAno->setText(QStringLiteral("K7"));
            w.BtnTamamla->click();
            stayedOpen = w.isVisible();
            w.EAno->setText(QStringLiteral("K9"));
            w.BtnTamamla->click();
        });
        // The prompt catches the thrown KeyInUse, shows it as an error and keeps the window open.
        // The second key, K9, then records, and the prompt returns true.
        QVERIFY(TFGiris::keyPrompt(fx.sdm())(QStringLiteral("1001"), record));
        QVERIFY(stayedOpen);
        QCOMPARE(tried, (QStringList {QStringLiteral("K7"), QStringLiteral("K9")}));
        QCOMPARE(errorCount(fx, CheckInService::KeyInUse), 1);
        QCOMPARE(fx.sdm().GirisAnahtarNo, QStringLiteral("K9"));
    }

    void emptyKeyIsRecordedWhenNotMandatory()
    {
        TestFixture fx;
        set(fx, "Giriste Anahtar Nosu Sor", "1");
        set(fx, "Giriste Anahtar Nosu Zorunlu", "0");
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        whenShown([](TFGiris &w) { w.BtnTamamla->click(); });
        CheckInService service(fx.sdm());
        const auto result = service.readCard(QStringLiteral("1001"), TFGiris::keyPrompt(fx.sdm()));
        QCOMPARE(result.outcome, CheckInService::Outcome::CheckedIn);
        // COALESCE matches a key stored either as NULL or as an empty string.
        QCOMPARE(visitCount(fx, QStringLiteral("UYEID=7 AND COALESCE(ANAHTARNO,'')=''")), 1);
    }

    void cancelRecordsNothing()
    {
        TestFixture fx;
        set(fx, "Giriste Anahtar Nosu Sor", "1");
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        whenShown([](TFGiris &w) {
            w.EAno->setText(QStringLiteral("K1"));
            w.BtnCik->click();
        });
        CheckInService service(fx.sdm());
        const auto result = service.readCard(QStringLiteral("1001"), TFGiris::keyPrompt(fx.sdm()));
        // Cancelling the prompt makes readCard report NotFound, the same outcome as an unknown
        // card, and no visit is written.
        QCOMPARE(result.outcome, CheckInService::Outcome::NotFound);
        QCOMPARE(visitCount(fx), 0);
        QCOMPARE(fx.sdm().GirisAnahtarNo, QString());
    }

    void usedUpQuota()
    {
        TestFixture fx;
        set(fx, "Giriste Anahtar Nosu Sor", "1");
        addType(fx, 3, QStringLiteral("2 GIRIS"), 2);
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"),
                  3);
        addVisit(fx, 7, QStringLiteral("1001"), QDate(2026, 12, 1), QTime(9, 0), QString(), false);
        addVisit(fx, 7, QStringLiteral("1001"), QDate(2026, 12, 2), QTime(9, 0), QString(), false);

        // the card read: refused before the window shows, nothing recorded
        CheckInService service(fx.sdm());
        QString refused;
        try {
            // No whenShown step is queued here, so the refusal has to come before the prompt shows
            // the window. The two visits in the period use up the type's two entries.
            service.readCard(QStringLiteral("1001"), TFGiris::keyPrompt(fx.sdm()));
        } catch (const EException &e) {
            refused = e.message();
        }
        QCOMPARE(refused, CheckInService::QuotaUsedUp);
        QCOMPARE(visitCount(fx), 2);
        // The shared window is not visible after the refusal.
        QVERIFY(!TFGiris::instance(fx.sdm())->isVisible());

        // in the window: the error is shown and the window stays open
        TFGiris w(fx.sdm());
        w.show();
        w.EKartNo->setText(QStringLiteral("1001"));
        w.EAno->setText(QStringLiteral("K1"));
        // In a window of its own, completing with a key still runs the quota check. The error is
        // shown, the window stays open, and the member stays displayed, with DBGIRISSAYISI and
        // DBONCEKIGELIS both at 2.
        w.BtnTamamla->click();
        QCOMPARE(errorCount(fx, CheckInService::QuotaUsedUp), 1);
        QVERIFY(w.isVisible());
        QCOMPARE(w.DBADI->text(), QStringLiteral("Ayşe"));
        QCOMPARE(w.DBGIRISSAYISI->text(), QStringLiteral("2"));
        QCOMPARE(w.DBONCEKIGELIS->text(), QStringLiteral("2"));
        QVERIFY(w.EKartNo->isEnabled());
        QCOMPARE(fx.sdm().GirisAnahtarNo, QString());
    }

    void paymentQuestion_data()
    {
        QTest::addColumn<double>("extra");
        QTest::addColumn<bool>("entryRegistered");
        QTest::addColumn<bool>("asked");
        // The question comes for a debt of 0.02 but not for 0.005 or for a credit. It never comes
        // when no ISLEMGIR form is registered to take a payment.
        QTest::newRow("owes 0.02") << 0.02 << true << true;
        QTest::newRow("owes 0.005") << 0.005 << true << false;
        QTest::newRow("in credit") << -5.0 << true << false;
        QTest::newRow("no transaction entry") << 0.02 << false << false;
    }
    void paymentQuestion()
    {
        QFETCH(double, extra);
        QFETCH(bool, entryRegistered);
        QFETCH(bool, asked);
        TestFixture fx;
        set(fx, "Borcu Varsa Odeme Sor", "1");
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        // A positive `extra` becomes a type-0 sale and a negative one a payment of its size, so
        // -5.0 writes a payment of 5.
        addAccountRow(fx, 7, extra > 0 ? extra : 0, extra < 0 ? -extra : 0, 0);
        if (entryRegistered)
            FormRegistry::add(QStringLiteral("ISLEMGIR"),
                              [](const FormRegistry::Request &) { return 0; });
        TFGiris w(fx.sdm());
        w.EKartNo->setText(QStringLiteral("1001"));
        w.EAno->setText(QStringLiteral("K1"));
        // Tamamla is called without show(). Key K1 is set, so the entry completes whether or not
        // the question was asked.
        w.Tamamla();
        // The amount 0.02 appears in the question as "0,02".
        const QString question = QStringLiteral("Uyenin 0,02 Borcu Var Şimdi Ödeme Alınacak mı ?");
        QCOMPARE(fx.ui.questions.contains(question), asked);
        QCOMPARE(fx.ui.questions.size(), asked ? 1 : 0);
        QCOMPARE(w.result(), int(QDialog::Accepted)); // the question never stops the entry
    }

    void paymentTakenShowsTheCurrentBalance()
    {
        TestFixture fx;
        set(fx, "Borcu Varsa Odeme Sor", "1");
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        addAccountRow(fx, 7, 250, 0, 0);
        QStringList opened;
        // The form records the argument it is opened with, which is the member's id as text.
        FormRegistry::add(QStringLiteral("ISLEMGIR"), [&](const FormRegistry::Request &r) {
            opened << r.argument;
            addAccountRow(fx, 7, 0, 250, 0); // the payment taken in the transaction entry
            return 1;
        });
        // Answers yes to the payment question, which opens the ISLEMGIR form.
        fx.ui.confirmAnswers.enqueue(true);
        TFGiris w(fx.sdm());
        w.EKartNo->setText(QStringLiteral("1001"));
        w.Tamamla(); // the key is still missing: the window waits with the current balance
        QCOMPARE(opened, QStringList {QStringLiteral("7")});
        // After the form returns, DBEXTRABORCU shows 250 - 250 = 0,00, so the balances are read
        // again. The dialog is not accepted because no key was given.
        QCOMPARE(w.DBEXTRABORCU->text(), QStringLiteral("0,00"));
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    void transactionEntryCommand()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        {
            // This window is built before ISLEMGIR is registered and is destroyed at the end of
            // the block. Its button is disabled and carries the mnemonic "&".
            TFGiris w(fx.sdm());
            w.show();
            QVERIFY(!w.BtnIslemGir->isEnabled());
            QCOMPARE(w.BtnIslemGir->text(), QStringLiteral("&İşlem Gir"));
        }
        QList<FormRegistry::Request> requests;
        FormRegistry::add(QStringLiteral("ISLEMGIR"), [&](const FormRegistry::Request &r) {
            requests << r;
            return 1;
        });
        TFGiris w(fx.sdm());
        w.show();
        QVERIFY(w.BtnIslemGir->isEnabled());
        w.EKartNo->setText(QStringLiteral("1001"));
        QVERIFY(w.KartNoOku());
        // The button opens ISLEMGIR modally with the member's id as its argument, and the check-in
        // window stays open.
        w.BtnIslemGir->click();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().argument, QStringLiteral("7"));
        QVERIFY(requests.first().modal);
        QVERIFY(w.isVisible());
    }

    void nameOpensTheMemberCard()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        QList<FormRegistry::Request> requests;
        FormRegistry::add(QStringLiteral("UyeKart"), [&](const FormRegistry::Request &r) {
            requests << r;
            fx.exec(QStringLiteral("UPDATE UYEKART SET ADI='Ayşegül' WHERE UYEID=7"));
            return 1;
        });
        TFGiris w(fx.sdm());
        w.show();
        w.EKartNo->setText(QStringLiteral("1001"));
        QVERIFY(w.KartNoOku());
        // A click on the name label opens UyeKart modally to edit the member, with the filter text
        // the test expects. The registered form renames the member, so the new label text shows
        // that the window read the member again.
        QTest::mouseClick(w.DBADI, Qt::LeftButton);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().mode, int(FormRegistry::EditRecord));
        QVERIFY(requests.first().modal);
        QCOMPARE(requests.first().filter, QStringLiteral("UYEID=07"));
        QCOMPARE(w.DBADI->text(), QStringLiteral("Ayşegül")); // read again after the card closed
    }

    void menuWindowChecksButNeverRecords()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        // install registers the window as the "Giris" form, so FormRegistry::open reaches it with
        // the card passed as the request's argument.
        TFGiris::install(fx.sdm());
        QString shown;
        whenShown([&](TFGiris &w) {
            shown = w.DBADI->text();
            w.EAno->setText(QStringLiteral("K5"));
            w.BtnTamamla->click();
        });
        FormRegistry::Request request;
        request.modal = true;
        request.argument = QStringLiteral("1001");
        // Opened this way, the window reads the given card and returns Accepted with the key in
        // GirisAnahtarNo, but no UYEGELIS row is written.
        QCOMPARE(FormRegistry::open(QStringLiteral("Giris"), request).code, int(QDialog::Accepted));
        QCOMPARE(shown, QStringLiteral("Ayşe"));
        QCOMPARE(fx.sdm().GirisAnahtarNo, QStringLiteral("K5"));
        QCOMPARE(visitCount(fx), 0);
    }

    void laterReadsReuseTheWindow()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("1001"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        addMember(fx, 8, QStringLiteral("1002"), QStringLiteral("Can"), QStringLiteral("Demir"));
        // One prompt callable serves both reads, and both steps receive the same TFGiris object.
        const CheckInService::KeyPrompt prompt = TFGiris::keyPrompt(fx.sdm());
        QList<TFGiris *> windows;
        QStringList keysAtShow;
        const auto step = [&](TFGiris &w) {
            windows << &w;
            keysAtShow << w.EAno->text();
            w.EAno->setText(QStringLiteral("K1"));
            w.BtnTamamla->click();
        };
        whenShown(step);
        // The second step is queued only after the first prompt has returned, so each timer meets
        // its own modal show.
        QVERIFY(prompt(QStringLiteral("1001"), [](const QString &) {}));
        whenShown(step);
        QVERIFY(prompt(QStringLiteral("1002"), [](const QString &) {}));
        QCOMPARE(windows.size(), 2);
        QCOMPARE(windows.at(0), windows.at(1));
        QCOMPARE(keysAtShow, (QStringList {QString(), QString()})); // the key box starts empty
        QCOMPARE(windows.at(1)->DBADI->text(), QStringLiteral("Can"));
        QVERIFY(!windows.at(1)->EKartNo->isReadOnly()); // unlocked after the read
    }
};

// QTEST_MAIN creates the QApplication that the widgets and QApplication::activeModalWidget need,
// then runs the private slots.
QTEST_MAIN(tst_Giris)
#include "tst_giris.moc"
