/*
 * Tests the daily rate entry window TFKurGir2 with its F2 and F4 copy commands, the central bank
 * reader TFTCMBKur working against a LocalHttpServer page, and the TFTLYTL converter. Each test
 * gets a fresh TestFixture from init, logged in as supervisor, with three rates seeded on the two
 * days before Today and the rate forms installed. Questions are answered from
 * fx().ui.confirmAnswers, taken in order, and fx().ui records every question and message so the
 * tests can check them. The static hooks and registry entries are reset in cleanup so that no test
 * sees another's callback, window or converter.
 */
#include "LocalHttpServer.h"
#include "RatePage.h"
#include "TestFixture.h"

#include "rates/ui/RateForms.h"
#include "rates/ui/TFKurGir2.h"
#include "rates/ui/TFTCMBKur.h"
#include "rates/ui/TFTLYTL.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/TFStdAdo.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

// The daily rate entry window with its copies, and the central bank reader against a local
// rate page. The fixture's clock stands at 2026-12-15 10:30:00.
namespace {

const QDate Today(2026, 12, 15);

// Returns one day's codes in sorted order. The list is empty both when the day has no rows and
// when the query fails, so a caller cannot tell those two cases apart.
QStringList dayCodes(TestFixture &fx, const QDate &day)
{
    QStringList out;
    QSqlQuery q = fx.db().query();
    if (fx.db().exec(q, QStringLiteral("SELECT KODU FROM DOVIZISL WHERE TARIH=") + fx.db().dialect().dateLiteral(day)
                            + QStringLiteral(" ORDER BY KODU"))) {
        while (q.next())
            out << q.value(0).toString();
    }
    return out;
}

} // namespace

class tst_KurGir : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Only valid between init and cleanup; m_fx is null outside that span.
    TestFixture &fx() { return *m_fx; }

    // Writes the same rate into all four KUR columns, so a look-up of any rate type gives back
    // this value.
    void addRate(const QDate &day, const QString &code, double rate)
    {
        fx().exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1,KUR2,KUR3,KUR4) VALUES (%1,%2,%3,%3,%3,%3)")
                      .arg(fx().db().dialect().dateLiteral(day), SqlDialect::quote(code), SqlDialect::numberLiteral(rate)));
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        // A new fixture for each test keeps rows written by one test out of the next.
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        // Seed: 13.12 has USD and EURO, 14.12 has only USD, and Today has nothing. This gives the
        // list its 3 rows, gives copyToToday two codes to copy, and leaves EURO missing on the
        // 14th for copyToNextDay.
        addRate(Today.addDays(-2), QStringLiteral("USD"), 34.5);
        addRate(Today.addDays(-2), QStringLiteral("EURO"), 36.25);
        addRate(Today.addDays(-1), QStringLiteral("USD"), 34.75);
        RateForms::install(fx().sdm());
        // Cleared so that messages from the set-up don't count toward the message sizes checked
        // later.
        fx().ui.clear();
    }

    void cleanup()
    {
        // The forms, hooks and registry entries below are static and outlive the fixture.
        // Resetting them stops a callback that captured this test's server or this pointer from
        // running in a later test.
        FormOpener::closeAll();
        TFKurGir2::onReaderCreated() = nullptr;
        FormRegistry::remove(QStringLiteral("KurGir2"));
        FormRegistry::remove(QStringLiteral("TCMBKur"));
        TFStdAdo::oldLiraConverter() = nullptr;
        // The fixture is destroyed last, after every form built on its sdm() has been closed.
        m_fx.reset();
    }

    void listNewestFirstWithItsCommands()
    {
        TFKurGir2 form(fx().sdm());
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Gunluk Kur Girisi"));
        QCOMPARE(form.tDBG->recordCount(), 3);
        // The list is newest first, so the first row is 14.12 and not the 13.12 pair.
        form.tDBG->first();
        QCOMPARE(form.tDBG->fieldByName(QStringLiteral("TARIH"))->asDateTime().date(), Today.addDays(-1));
        QStringList captions;
        // Hidden columns are skipped, so only the six visible captions are compared.
        for (int c = 0; c < form.DBG->model()->columnCount(); ++c) {
            if (!form.DBG->isColumnHidden(c))
                captions << form.DBG->model()->headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(captions, (QStringList{"Tarih", "Döviz Kodu", "Kur 1", "Kur 2", "Kur 3", "Kur 4"}));
        QCOMPARE(form.ABugune->text(), QStringLiteral("F2 : Kurları Bugüne Kopyala"));
        QCOMPARE(form.AMerkezBankasi->text(), QStringLiteral("F3 : Kurları Merkez Bankasından Al"));
        QCOMPARE(form.AYarina->text(), QStringLiteral("F4 : Yarına Kopyala"));
        QCOMPARE(form.ABugune->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(form.AMerkezBankasi->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(form.AYarina->shortcut(), QKeySequence(Qt::Key_F4));
        // AEkle has no F2 shortcut here because F2 belongs to ABugune.
        QVERIFY(form.AEkle->shortcut().isEmpty()); // F2 is the copy's here
        // The date box starts on Today, taken from the fixture clock.
        QCOMPARE(form.DTTarih->date(), Today);
        // rates as "#,###.#####"
        QVERIFY(form.DBG->itemDelegateForColumn(form.DBG->columnOfField(QStringLiteral("KUR1"))));
    }

    void newRowIsToday()
    {
        TFKurGir2 form(fx().sdm());
        form.show();
        form.AEkle->trigger();
        QCOMPARE(form.tDBG->fieldByName(QStringLiteral("TARIH"))->asDateTime().date(), Today);
    }

    // F2 on today is refused; on an earlier day it copies the codes today lacks.
    void copyToToday()
    {
        TFKurGir2 form(fx().sdm());
        form.show();
        // With the box still on Today, the copy is refused with a single warning and writes
        // nothing.
        form.ABugune->trigger();
        QCOMPARE(fx().ui.messages.size(), 1);
        QCOMPARE(fx().ui.messages.first().kind, UiSeam::Kind::Warning);
        QCOMPARE(fx().ui.messages.first().text, QStringLiteral("Kurları almak istediğiniz güne gidiniz!"));
        QVERIFY(dayCodes(fx(), Today).isEmpty());

        // Today gets USD 35 before the copy, to show that a code already present keeps its own
        // rate.
        addRate(Today, QStringLiteral("USD"), 35);
        form.DTTarih->setDate(Today.addDays(-2));
        form.ABugune->trigger();
        QCOMPARE(dayCodes(fx(), Today), (QStringList{"EURO", "USD"}));
        QCOMPARE(fx().scalar(QStringLiteral("SELECT KUR1 FROM DOVIZISL WHERE KODU='USD' AND TARIH=")
                             + fx().db().dialect().dateLiteral(Today)).toDouble(), 35.0); // kept
        // 3 seeded rows plus USD on Today plus the copied EURO gives 5, which shows the list was
        // reloaded.
        QCOMPARE(form.tDBG->recordCount(), 5); // reloaded
    }

    // F4 asks, then copies the chosen day to the next one.
    void copyToNextDay()
    {
        TFKurGir2 form(fx().sdm());
        form.show();
        form.DTTarih->setDate(Today.addDays(-2));
        // Answers are used in order: the first F4 is declined and the second is accepted.
        fx().ui.confirmAnswers.append(false);
        fx().ui.confirmAnswers.append(true);
        form.AYarina->trigger();
        // Only one question has been asked at this point. The dates are the box's day, 13.12, and
        // the day after it.
        QCOMPARE(fx().ui.questions, QStringList{"Kurlar Kopyalanacak. 13.12.2026 >> 14.12.2026 Emin misiniz?"});
        // After the declined question, 14.12 still holds only its seeded USD.
        QCOMPARE(dayCodes(fx(), Today.addDays(-1)), QStringList{"USD"});
        form.AYarina->trigger();
        QCOMPARE(dayCodes(fx(), Today.addDays(-1)), (QStringList{"EURO", "USD"}));
        // USD on 14.12 keeps its 34.75 and is not overwritten by the 34.5 from 13.12; only EURO
        // was added.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT KUR1 FROM DOVIZISL WHERE KODU='USD' AND TARIH=")
                             + fx().db().dialect().dateLiteral(Today.addDays(-1))).toDouble(), 34.75);
        // 3 seeded rows plus the copied EURO gives 4.
        QCOMPARE(form.tDBG->recordCount(), 4);
    }

    void openedByName()
    {
        // Opening by the name "KurGir2" shows a window that can then be found as FKurGir2.
        QCOMPARE(FormRegistry::open(QStringLiteral("KurGir2")).code, FormOpener::Shown);
        QVERIFY(qobject_cast<TFKurGir2 *>(FormOpener::find(QStringLiteral("FKurGir2"))));
    }

    // The reader: the current page shown as text, a day's page read into the grid, the
    // transfer after the question; F3 of the list reloads after it.
    void readerReadsAndTransfers()
    {
        LocalHttpServer server;
        QVERIFY(server.isListening());
        // Every request gets the same page, with 2.0000 as each rate.
        server.setDefaultReply({200, RatePage::page(QStringLiteral("2.0000")).toUtf8(), {{"Content-Type", "text/html"}}, 0, 0});
        // These two settings point the reader at the local server instead of a remote one.
        fx().sdm().ConfigWrite(QStringLiteral("Kur Oku"), QStringLiteral("TCMB Web Sunucusu"), server.baseUrl());
        fx().sdm().ConfigWrite(QStringLiteral("Kur Oku"), QStringLiteral("TCMB Gunluk Kur Web Sayfasi"),
                               server.url(QStringLiteral("/kurlar/today.html")));
        TFKurGir2 form(fx().sdm());
        form.show();
        const int before = form.tDBG->recordCount();
        // This callback runs on the reader that F3 creates, so every reader check happens while F3
        // is still in progress.
        TFKurGir2::onReaderCreated() = [this, &server](TFTCMBKur &reader) {
            QCOMPARE(reader.windowTitle(), QStringLiteral("TC Merkez Bankası Kur Oku"));
            QCOMPARE(reader.DTTarih->date(), Today);
            QCOMPARE(reader.BtnOku->text(), QStringLiteral("Tarihli Kurları &Oku"));
            QCOMPARE(reader.BtnAktar->text(), QStringLiteral("Kurları Programa Aktar"));
            QCOMPARE(reader.Grid->horizontalHeaderItem(2)->text(), QStringLiteral("Efektif Alış"));
            QCOMPARE(reader.Grid->verticalHeaderItem(6)->text(), QStringLiteral("NOK Norveç Kronu"));
            // openingSteps shows today's page as plain text with no markup. It also leaves EUR as
            // the TCMBKODU of EURO.
            reader.openingSteps();
            QVERIFY2(reader.WB->toPlainText().contains(QLatin1String("USD/TRY")), qPrintable(reader.WB->toPlainText()));
            QVERIFY(!reader.WB->toPlainText().contains(QLatin1String("<pre>")));
            QCOMPARE(fx().scalar(QStringLiteral("SELECT TCMBKODU FROM DOVIZ WHERE KODU='EURO'")).toString(), QStringLiteral("EUR"));
            // a past Monday: the Friday before
            reader.DTTarih->setDate(QDate(2026, 12, 7));
            reader.readDay();
            // 07.12.2026 is a Monday, so the page read is Friday's: the folder is year and month
            // (202612), and the file name is day, month and year (04122026).
            QCOMPARE(server.requests().constLast().path, QByteArray("/kurlar/202612/04122026.html"));
            // The default reply puts 2.0000 in every cell, from the first row to NOK's row 6.
            QCOMPARE(reader.Grid->item(0, 0)->text(), QStringLiteral("2.0000"));
            QCOMPARE(reader.Grid->item(6, 3)->text(), QStringLiteral("2.0000"));
            QVERIFY(reader.LMesaj->text().isEmpty());
            fx().ui.confirmAnswers.append(false);
        fx().ui.confirmAnswers.append(true);
            // The first answer is false, so this transfer stops at the question.
            reader.transfer(); // refused at the question
            QVERIFY(dayCodes(fx(), QDate(2026, 12, 7)).isEmpty());
            reader.transfer();
            QCOMPARE(fx().ui.questions,
                     (QStringList{"07.12.2026 Tarihli Kurlar Aktarılacaktır; Onaylayınız.",
                                  "07.12.2026 Tarihli Kurlar Aktarılacaktır; Onaylayınız."}));
            QCOMPARE(reader.LMesaj->text(), QStringLiteral("07.12.2026 Tarihli Kurlar Aktarıldı."));
            // The seven codes are written under the box's date 07.12, not under Friday's 04.12
            // whose page was read.
            QCOMPARE(dayCodes(fx(), QDate(2026, 12, 7)), (QStringList{"CHF", "DKK", "EURO", "GBP", "NOK", "SEK", "USD"}));
            // another day in the box than the one read: read it first
            reader.DTTarih->setDate(QDate(2026, 12, 8));
            fx().ui.clear();
            // The box now shows 08.12 but the grid still holds the 07.12 read, so the transfer
            // only warns.
            reader.transfer();
            QCOMPARE(fx().ui.messages.size(), 1);
            QCOMPARE(fx().ui.messages.first().kind, UiSeam::Kind::Warning);
            QVERIFY(dayCodes(fx(), QDate(2026, 12, 8)).isEmpty());
            // Queues reject so the reader closes after this callback returns, which lets F3
            // finish.
            QTimer::singleShot(0, &reader, &QDialog::reject);
        };
        form.AMerkezBankasi->trigger();
        // F3 reloads the list, which now has the 7 transferred rows added.
        QCOMPARE(form.tDBG->recordCount(), before + 7);
    }

    // A page that cannot be fetched leaves the grid empty and says why.
    void readerFetchFails()
    {
        // The server address is a port with nothing listening, so the fetch fails.
        fx().sdm().ConfigWrite(QStringLiteral("Kur Oku"), QStringLiteral("TCMB Web Sunucusu"),
                               QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::unusedPort()));
        TFTCMBKur reader(fx().sdm());
        reader.readDay();
        QVERIFY(reader.LMesaj->text().startsWith(QStringLiteral("Sayfa okunamadı: ")));
        QVERIFY(reader.Grid->item(0, 0)->text().isEmpty());
        fx().ui.confirmAnswers.append(true);
        // The confirmed transfer writes nothing and lists every code it could not read.
        reader.transfer();
        QVERIFY(dayCodes(fx(), Today).isEmpty());
        QCOMPARE(reader.LMesaj->text(), QStringLiteral("15.12.2026 Tarihli Kurlardan Okunamayanlar Aktarılmadı: "
                                                       "USD, EURO, GBP, CHF, DKK, NOK, SEK"));
    }

    // The old-lira converter: Enter in either box fills the other.
    void oldLiraConverter()
    {
        // After init, with RateForms installed, the converter hook is set.
        QVERIFY(TFStdAdo::oldLiraConverter());
        TFTLYTL window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("TL-YTL Dönüsüm"));
        window.ETL->setText(QStringLiteral("1235000"));
        QTest::keyClick(window.ETL, Qt::Key_Return);
        // 1235000 divided by 1,000,000 is 1.235, shown rounded to two decimals with a comma as
        // "1,24". The typed text is left selected.
        QCOMPARE(window.EYTL->text(), QStringLiteral("1,24"));
        QCOMPARE(window.ETL->selectedText(), QStringLiteral("1235000"));
        window.EYTL->setText(QStringLiteral("2,5"));
        QTest::keyClick(window.EYTL, Qt::Key_Return);
        // 2,5 times 1,000,000 is 2500000, shown with dot grouping.
        QCOMPARE(window.ETL->text(), QStringLiteral("2.500.000"));
    }
};

QTEST_MAIN(tst_KurGir)
#include "tst_kurgir.moc"
