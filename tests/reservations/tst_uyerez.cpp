/*
 * Qt Test cases for the member reservation window, driven without a user. init fixes the clock at
 * Now, turns rights checking off, logs in and seeds staff 1, place 5, services 7 and 8 and member
 * 3, then clears recorded messages; cleanup drops the choice dialog hook, closes opened forms and
 * resets the fixture. The helpers choose and setTime emit the signals a user's action would, which
 * setCurrentIndex and setTime do not emit themselves. The choice dialog is answered from its
 * static onCreated hook through a zero-delay timer, inside its modal loop.
 */
#include "ReservationTestData.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "reservations/ReservationSave.h"
#include "reservations/ui/TFItemSec.h"
#include "reservations/ui/TFUyeRez.h"

#include <QComboBox>
#include <QPushButton>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace ReservationTestData;

// The member reservation window, headless: a reservation entered (service picked in the choice
// dialog, times, member), saved and listed; the period bar and the open debt; refusals.
class tst_UyeRez : public QObject
{
    Q_OBJECT

    static const QDateTime Now;
    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    // Selects by item data, not text; a value the box lacks fails with the box's object name.
    static void choose(QComboBox *box, const QVariant &value)
    {
        const int at = box->findData(value);
        QVERIFY2(at >= 0, qPrintable(box->objectName()));
        box->setCurrentIndex(at);
        emit box->activated(at);
    }
    static void setTime(QTimeEdit *edit, const QTime &time)
    {
        edit->setTime(time);
        emit edit->editingFinished();
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        // Rights are not checked and the clock always returns Now, so defaults and the period bar
        // follow fixed dates.
        fx().context.rightsChecking = false;
        fx().context.clock = [] { return Now; };
        fx().loginSupervisor();
        addStaff(fx(), 1, QStringLiteral("Elif"));
        addPlace(fx(), 5, QStringLiteral("Hamam"));
        addService(fx(), 7, QStringLiteral("Masaj"), 100, {}, 45);
        addService(fx(), 8, QStringLiteral("Peeling"), 50, {}, 20);
        addMember(fx(), 3, QStringLiteral("Ayşe"), QStringLiteral("Kaya"));
        fx().ui.clear();
    }
    void cleanup()
    {
        // enteredSavedAndListed sets this hook without a guard, so it is reset here.
        TFItemSec::onCreated() = nullptr;
        FormOpener::closeAll();
        m_fx.reset();
    }

    void enteredSavedAndListed()
    {
        TFUyeRez form(fx().sdm());
        form.show();
        // The window opens on its list; AEkle moves it to the record page with the member tab and
        // the payment way set to ODA KREDI.
        QCOMPARE(form.currentPage(), int(TFStdDev::ListPage));
        form.AEkle->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        QCOMPARE(form.PCRez->currentWidget(), form.TSUye);
        QCOMPARE(form.tDBG->value("ODEMES").toString(), QStringLiteral("ODA KREDI"));

        form.DTTarih->setDate(Now.date());
        setTime(form.TEBaslama, QTime(14, 0));
        // the service through the picker and the choice dialog: "Masaj" (working hours not
        // looked at: the services have none)
        fx().sdm().settings().ConfigWrite("Rezervasyon", "Aktif Çalışma Günü ve Saat Aralığına Bak", "0");
        QStringList offered;
        // Collects every non-empty cell of the dialog's grid, then searches "Mas"; a hit confirms
        // and a miss cancels, so pickResource fails instead of waiting.
        TFItemSec::onCreated() = [&offered](TFItemSec &d) {
            QTimer::singleShot(0, &d, [&d, &offered] {
                for (int r = 0; r < d.grdItems->rowCount(); ++r)
                    for (int c = 0; c < d.grdItems->columnCount(); ++c)
                        if (d.grdItems->item(r, c) && !d.grdItems->item(r, c)->text().isEmpty())
                            offered << d.grdItems->item(r, c)->text();
                if (d.search(QStringLiteral("Mas")))
                    d.BtnPost->click();
                else
                    d.BtnVazgec->click();
            });
        };
        QVERIFY(form.pickResource(ResourceKind::Service));
        QCOMPARE(offered, (QStringList{"Masaj", "Peeling"}));
        // Picking Masaj fills its id, currency and price, and sets the end from the start of
        // 14:00.
        QCOMPARE(form.tDBG->value("HIZMETID").toInt(), 7);
        QCOMPARE(form.TEBitis->time(), QTime(14, 55)); // 45 minutes and 10 of preparation
        QCOMPARE(form.tDBG->value("DOVIZKODU").toString(), QStringLiteral("TL"));
        QCOMPARE(form.tDBG->value("UCRET").toDouble(), 100.0);
        QCOMPARE(form.LKdv->text(), QStringLiteral("15,25"));
        // Staff 1 and member 3; choosing the member also fills the name in both the record and the
        // form.
        choose(form.DBLGorevli, 1);
        choose(form.DBLUye, 3);
        QCOMPARE(form.tDBG->value("ADSOYAD").toString(), QStringLiteral("Ayşe Kaya"));
        QCOMPARE(form.DBAdSoyad->text(), QStringLiteral("Ayşe Kaya"));

        // Saving returns to the list with one AJANDA row ending at 14:55; its caption joins
        // member, note, service and staff with " / ".
        QVERIFY(form.save());
        QCOMPARE(form.currentPage(), int(TFStdDev::ListPage));
        QCOMPARE(fx().scalar("SELECT COUNT(*) FROM AJANDA").toInt(), 1);
        QCOMPARE(SqlDialect::parseDateTime(fx().scalar("SELECT FINISH FROM AJANDA")), QDateTime(Now.date(), QTime(14, 55)));
        // the member's notes came in as the note
        QCOMPARE(fx().scalar("SELECT CAPTION FROM AJANDA").toString(),
                 QStringLiteral("Ayşe Kaya / Sırt ağrısı / Masaj / Elif"));
        QCOMPARE(form.tDBG->recordCount(), 1);
        // Nothing is paid yet, so the listed debt is the full price of 100.
        QCOMPARE(form.LKalanBorc->text(), QStringLiteral("Kalan Borç : 100,00  "));
    }

    void doubleBookingAskedAndRefused()
    {
        // Staff 1 is already booked from 14:30 to 15:00 today.
        addReservation(fx(), QDateTime(Now.date(), QTime(14, 30)), QDateTime(Now.date(), QTime(15, 0)), 1);
        TFUyeRez form(fx().sdm());
        form.show();
        form.AEkle->trigger();
        form.DTTarih->setDate(Now.date());
        // 14:00 to 14:45 overlaps that booking by 15 minutes, so saving asks one question;
        // declining stops the save with the Stopped message, keeps the edit and adds no row.
        setTime(form.TEBaslama, QTime(14, 0));
        setTime(form.TEBitis, QTime(14, 45));
        choose(form.DBLGorevli, 1);
        QVERIFY(!form.save()); // "Hayır"
        QCOMPARE(fx().ui.questions.size(), 1);
        QVERIFY(fx().ui.texts().contains(ReservationSave::Stopped));
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage)); // kept in edit
        QCOMPARE(fx().scalar("SELECT COUNT(*) FROM AJANDA").toInt(), 1);
        // Ending at 14:30 only touches the other booking, so the save goes through without a
        // second question.
        setTime(form.TEBitis, QTime(14, 30)); // touching: no question
        QVERIFY(form.save());
        QCOMPARE(fx().ui.questions.size(), 1);
        QCOMPARE(fx().scalar("SELECT COUNT(*) FROM AJANDA").toInt(), 2);
    }

    void periodAndDebt()
    {
        // One reservation today and one on 30 November, before the period.
        const qint64 inside = addReservation(fx(), QDateTime(Now.date(), QTime(9, 0)), QDateTime(Now.date(), QTime(10, 0)), 1);
        const qint64 earlier = addReservation(fx(), QDateTime(QDate(2026, 11, 30), QTime(9, 0)),
                                              QDateTime(QDate(2026, 11, 30), QTime(10, 0)), 1);
        // Open debts: 1500.5 less 250 is 1250.50 today; 99 less 0 is 99 on 30 November.
        fx().exec(QStringLiteral("UPDATE AJANDA SET UCRET=1500.5,ODEME=250 WHERE ID=%1").arg(inside));
        fx().exec(QStringLiteral("UPDATE AJANDA SET UCRET=99,ODEME=0 WHERE ID=%1").arg(earlier));
        TFUyeRez form(fx().sdm());
        form.show();
        // The period starts on the first of Now's month and ends on Now's date.
        QCOMPARE(form.DTDonemBasi->date(), QDate(2026, 12, 1));
        QCOMPARE(form.DTDonemSonu->date(), Now.date());
        // On opening both rows are listed and the debt is 1250.50 plus 99, that is 1349.50; after
        // BFilitrele only the row inside the period stays, with 1250.50.
        QCOMPARE(form.tDBG->recordCount(), 2);
        QCOMPARE(form.LKalanBorc->text(), QStringLiteral("Kalan Borç : 1.349,50  "));
        form.BFilitrele->click();
        QCOMPARE(form.tDBG->recordCount(), 1);
        QCOMPARE(form.LKalanBorc->text(), QStringLiteral("Kalan Borç : 1.250,50  "));
    }

    void deleteRefusedByDefault()
    {
        addReservation(fx(), QDateTime(Now.date(), QTime(9, 0)), QDateTime(Now.date(), QTime(10, 0)), 1);
        TFUyeRez form(fx().sdm());
        form.show();
        // The delete question is answered yes; the reservation must still stay, with the message
        // that asks to cancel it instead.
        fx().ui.confirmAnswers << true; // the delete question
        form.deleteRecords();
        QCOMPARE(fx().scalar("SELECT COUNT(*) FROM AJANDA").toInt(), 1);
        QVERIFY2(fx().ui.texts().contains(ReservationSave::CancelInsteadOfDelete), qPrintable(fx().ui.texts().join('|')));
    }

    void roomButtonsCheckFirst()
    {
        TFUyeRez form(fx().sdm());
        form.show();
        form.AEkle->trigger();
        // The checks fail first on the missing hotel database setting and, once that is set, on a
        // payment way other than ODA KREDI; they pass only when both are met.
        QVERIFY(!form.roomChecks());
        QVERIFY(fx().ui.texts().contains(QStringLiteral("Lütfen Önce Otel Ayarlarını Yapınız, Database Tanımsız")));
        fx().sdm().settings().ConfigWrite("HOTEL", "HOTEL Database Adı", "otel");
        choose(form.DBOdemeSekli, QStringLiteral("CASH"));
        QVERIFY(!form.roomChecks());
        QVERIFY(fx().ui.texts().contains(QStringLiteral("Lütfen Önce Ödeme Şeklini ODA KREDI olarak düzeltiniz!")));
        choose(form.DBOdemeSekli, QStringLiteral("ODA KREDI"));
        QVERIFY(form.roomChecks());
    }

    void menuAndRegistry()
    {
        ReservationForms_install();
        QVERIFY(FormRegistry::has(QStringLiteral("UyeRez")));
        TFUyeRez form(fx().sdm());
        QCOMPARE(form.AOtelAyarlari->text(), QStringLiteral("Otel Ayarları"));
        QCOMPARE(form.ARezervasyonAyarlari->text(), QStringLiteral("Rezervasyon Ayarları"));
        // The link command is enabled only when a form named Esleme is registered.
        QCOMPARE(form.AEslemeler->isEnabled(), FormRegistry::has(QStringLiteral("Esleme")));
        // the settings ask the system password first: a cancelled prompt opens nothing
        form.ARezervasyonAyarlari->trigger();
        QVERIFY(FormOpener::find(QStringLiteral("FKonfig")) == nullptr);
    }

private:
    void ReservationForms_install() { TFUyeRez::install(fx().sdm()); }
};

// Every date in these tests derives from this moment; the period start of 1 December comes from
// it.
const QDateTime tst_UyeRez::Now(QDate(2026, 12, 15), QTime(8, 30));

QTEST_MAIN(tst_UyeRez)
#include "tst_uyerez.moc"
