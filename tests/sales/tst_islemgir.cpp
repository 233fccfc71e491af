/*
 * Qt Test cases for the transaction entry window. Each test builds its own TestFixture and seeds
 * two sale types (MASAJ priced 100, KIRA unpriced), two payment types, members 1 and 2, and a row
 * of 500 with bonus 5 for member 2. Tests call prepare with an optional check-in member, drive
 * combos, keys and buttons, and read labels, members and database rows. Pickers and the printer
 * come from FormRegistry entries, the static typePicker and the SalesInvoice printer hook, which
 * each test that sets one restores or removes.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/StdGrid.h"
#include "members/ui/TFMain.h"
#include "sales/SalesInvoice.h"
#include "sales/ui/TFISLEMGIR.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// The fixture's clock stands at 2026-12-15 10:30:00.
namespace {

// price goes into the SQL as written, so the default is the literal NULL and numbers are passed as
// text; name and kind are quoted.
void addType(TestFixture &fx, const QString &name, const QString &kind, const QString &price = QStringLiteral("NULL"))
{
    fx.exec(QStringLiteral("INSERT INTO ISLEMTIP (ISLEMADI,TIPI,FIYAT) VALUES (%1,%2,%3)")
                .arg(SqlDialect::quote(name), SqlDialect::quote(kind), price));
}

void seed(TestFixture &fx)
{
    addType(fx, QStringLiteral("MASAJ"), QStringLiteral("GELIR"), QStringLiteral("100"));
    addType(fx, QStringLiteral("KIRA"), QStringLiteral("GIDER"));
    addType(fx, QStringLiteral("NAKIT"), QStringLiteral("TAHSILAT"));
    addType(fx, QStringLiteral("KK"), QStringLiteral("TAHSILAT"));
    fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,ANAHTARNO) VALUES (1,'Ayşe','Yılmaz','C1','K1')"));
    fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (2,'Mehmet','Kaya','C2')"));
    // Member 2's row: 500 charged of kind 1 with bonus 5, giving the 500,00 debt and the 5,00
    // bonus shown later.
    fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,TAHSILAT,ISLEMTIPI,BONUS) VALUES (2,500,NULL,1,5)"));
    fx.sdm().User = QStringLiteral("ADMIN");
}

void choose(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text));
    emit combo->activated(combo->currentIndex());
}

// The transaction entry shown right now (a modal window started by a command).
TFISLEMGIR *shownEntry()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *entry = qobject_cast<TFISLEMGIR *>(w); entry && entry->isVisible())
            return entry;
    return nullptr;
}

// Registers a form under name whose opener records each request and returns result; the destructor
// removes the name. The lambda captures this, so the object must stay at its address while it is
// registered.
struct Registered
{
    QString name;
    QList<FormRegistry::Request> requests;
    FormRegistry::Result result;
    Registered(const QString &n, const FormRegistry::Result &r)
        : name(n)
        , result(r)
    {
        FormRegistry::add(name, [this](const FormRegistry::Request &req) {
            requests << req;
            return result;
        });
    }
    ~Registered() { FormRegistry::remove(name); }
};

} // namespace

class tst_IslemGir : public QObject
{
    Q_OBJECT
private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void opensWithDefaults()
    {
        TestFixture fx;
        seed(fx);
        SalesInvoice::printer() = nullptr;
        TFISLEMGIR w(fx.sdm());
        w.prepare();
        QCOMPARE(w.windowTitle(), QStringLiteral("İşlem Girişi"));
        QCOMPARE(w.LBakiye->text(), QStringLiteral("Bakiye : 0 "));
        // The payment box holds YAPILMADI and the two TAHSILAT types, 3 items; the sale box holds
        // the two other types, MASAJ and KIRA, with none chosen.
        QCOMPARE(w.CBOdeme->currentText(), QStringLiteral("YAPILMADI"));
        QCOMPARE(w.CBOdeme->count(), 3);
        QCOMPARE(w.DBLIslem->count(), 2);
        QCOMPARE(w.DBLIslem->currentIndex(), -1);
        QVERIFY(!w.DBEvrakNo->text().isEmpty());
        QCOMPARE(w.DBYetkili->currentText(), QStringLiteral("ADMIN"));
        // The date comes from the fixture's clock and the user from seed; no member is chosen.
        QCOMPARE(w.DBTarih->date(), QDate(2026, 12, 15));
        QVERIFY(w.DBGercek->isChecked());
        QCOMPARE(w.DBIslemTipi->currentText(), QStringLiteral("0 : Extra"));
        QCOMPARE(w.memberId(), qint64(0));
        // the member picker and the invoice printer are not installed: shown, disabled
        QVERIFY(!w.LAdiSoyadi->isEnabled());
        QVERIFY(!w.BtnFatura->isHidden());
        QVERIFY(!w.BtnFatura->isEnabled());
    }

    void memberOnOpening_data()
    {
        QTest::addColumn<QString>("checkIn");  // the check-in window's member
        QTest::addColumn<QString>("selected"); // the main window's SeciliUyeID
        QTest::addColumn<qint64>("member");
        QTest::addColumn<QString>("balance");
        QTest::newRow("none") << "" << "" << qint64(0) << "Bakiye : 0 ";
        QTest::newRow("from check-in") << "1" << "" << qint64(1) << "Bakiye Borç : ";
        // Member 1 has no rows, so its debt text is empty; member 2 owes 500, and SeciliUyeID
        // takes over from the check-in member when both are given.
        QTest::newRow("main window's choice wins") << "1" << "2" << qint64(2) << "Bakiye Borç : 500,00";
    }
    void memberOnOpening()
    {
        QFETCH(QString, checkIn);
        QFETCH(QString, selected);
        QFETCH(qint64, member);
        QFETCH(QString, balance);
        TestFixture fx;
        seed(fx);
        fx.sdm().SeciliUyeID = selected;
        TFISLEMGIR w(fx.sdm());
        w.prepare(checkIn);
        QCOMPARE(w.memberId(), member);
        QCOMPARE(w.LBakiye->text(), balance);
    }

    void typeGivesPriceAndBonus()
    {
        TestFixture fx;
        seed(fx);
        TFISLEMGIR w(fx.sdm());
        w.prepare(QStringLiteral("2"));
        // Member 2's bonus of 5 is shown; MASAJ brings its price 100 and a bonus of 1,00, and
        // typing a 0 after it makes 1000 with 10,00, a hundredth of the amount each time.
        QCOMPARE(w.DBBBonus->text(), QStringLiteral("5,00"));
        choose(w.DBLIslem, QStringLiteral("MASAJ"));
        QCOMPARE(w.DBTutar->text(), QStringLiteral("100"));
        QCOMPARE(w.DBBonus->text(), QStringLiteral("1,00"));
        QTest::keyClicks(w.DBTutar, QStringLiteral("0"));
        QCOMPARE(w.DBBonus->text(), QStringLiteral("10,00"));
        // a type without price empties the amount to 0
        choose(w.DBLIslem, QStringLiteral("KIRA"));
        QCOMPARE(w.DBTutar->text(), QStringLiteral("0"));
    }

    void paymentOnlyHidesSale()
    {
        TestFixture fx;
        seed(fx);
        TFISLEMGIR w(fx.sdm());
        w.prepare();
        // Payment only hides the sale box, its label and the type button; unticking shows them
        // again.
        w.CBSadeceOdeme->setChecked(true);
        QVERIFY(w.DBLIslem->isHidden());
        QVERIFY(w.LSatis->isHidden());
        QVERIFY(w.BtnIslemSec->isHidden());
        w.CBSadeceOdeme->setChecked(false);
        QVERIFY(!w.DBLIslem->isHidden());
    }

    void memberByCardKeyAndDelete()
    {
        TestFixture fx;
        seed(fx);
        TFISLEMGIR w(fx.sdm());
        w.prepare();
        // each key looks up the text as it stood before the key
        QTest::keyClicks(w.EKartNo, QStringLiteral("C2"));
        QCOMPARE(w.memberId(), qint64(0));
        // Return looks up the whole "C2" and finds member 2 with its 500,00 debt.
        QTest::keyClick(w.EKartNo, Qt::Key_Return);
        QCOMPARE(w.memberId(), qint64(2));
        QCOMPARE(w.LBakiye->text(), QStringLiteral("Bakiye Borç : 500,00"));
        // Typing K1 into the key box keeps member 2 until Return, which finds member 1 by its key.
        QTest::keyClicks(w.EAnahtar, QStringLiteral("K1"));
        QCOMPARE(w.memberId(), qint64(2));
        QTest::keyClick(w.EAnahtar, Qt::Key_Return);
        QCOMPARE(w.memberId(), qint64(1));
        // Delete on the member box clears the member and resets the balance to the no-member text.
        QTest::keyClick(w.DBLUye, Qt::Key_Delete);
        QCOMPARE(w.memberId(), qint64(0));
        QCOMPARE(w.LBakiye->text(), QStringLiteral("Bakiye : 0 "));
    }

    // The picker registered as "UyeSec" hands the member back in its result; a closed picker
    // or a pick from an empty list keeps the member the row had.
    void memberPicker_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("member");
        // A pick with a value sets that member; a code other than Picked, or Picked without a
        // value, keeps member 1.
        QTest::newRow("picked") << int(FormOpener::Picked) << QVariant(qint64(2)) << qint64(2);
        QTest::newRow("closed or refused") << int(FormOpener::NotShown) << QVariant() << qint64(1);
        QTest::newRow("empty list") << int(FormOpener::Picked) << QVariant() << qint64(1);
    }
    void memberPicker()
    {
        QFETCH(int, code);
        QFETCH(QVariant, value);
        QFETCH(qint64, member);
        TestFixture fx;
        seed(fx);
        Registered picker(QStringLiteral("UyeSec"), {code, value});
        TFISLEMGIR w(fx.sdm());
        w.prepare();
        // With a member set, the name label is enabled; one click on it sends exactly one modal
        // request.
        w.setMember(1);
        QVERIFY(w.LAdiSoyadi->isEnabled());
        QTest::mouseClick(w.LAdiSoyadi, Qt::LeftButton);
        QCOMPARE(picker.requests.size(), 1);
        QVERIFY(picker.requests.first().modal);
        QCOMPARE(w.memberId(), member);
    }

    void typePickerRereadsTypes()
    {
        TestFixture fx;
        seed(fx);
        // Saved here and put back at the end, since the static picker outlives the test.
        auto saved = TFISLEMGIR::typePicker();
        TFISLEMGIR::typePicker() = [&fx](TFSDM &) -> std::optional<QString> {
            // a type added in the picker
            fx.exec(QStringLiteral("INSERT INTO ISLEMTIP (ISLEMADI,TIPI,FIYAT) VALUES ('SAUNA','GELIR',35)"));
            return QStringLiteral("SAUNA");
        };
        TFISLEMGIR w(fx.sdm());
        w.prepare();
        w.BtnIslemSec->click();
        // The window rereads the types after the picker returns, so SAUNA, which the picker added,
        // is selectable with its price 35.
        QCOMPARE(w.DBLIslem->currentText(), QStringLiteral("SAUNA"));
        QCOMPARE(w.DBTutar->text(), QStringLiteral("35"));
        TFISLEMGIR::typePicker() = saved;
    }

    void refusedSaveKeepsWindowOpen()
    {
        TestFixture fx;
        seed(fx);
        TFISLEMGIR w(fx.sdm());
        w.prepare(QStringLiteral("1"));
        fx.sdm().SeciliUyeID = QStringLiteral("1");
        w.show();
        choose(w.DBLIslem, QStringLiteral("MASAJ"));
        choose(w.CBOdeme, QStringLiteral("KK"));
        // A KK payment with DBGercek unticked is refused: one message, the window and its amount
        // stay, SeciliUyeID is kept and nothing reaches UYEISLEM.
        w.DBGercek->setChecked(false);
        w.BtnPost->click();
        QCOMPARE(fx.ui.texts(), QStringList({"KK İşlemini bu şekilde kaydedemezsiniz !"}));
        QVERIFY(w.isVisible());
        QCOMPARE(w.DBTutar->text(), QStringLiteral("100"));
        QCOMPARE(fx.sdm().SeciliUyeID, QStringLiteral("1"));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE UYEID=1")).toInt(), 0);
        // cancel drops the row and the main window's choice
        w.BtnVazgec->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(fx.sdm().SeciliUyeID, QString());
    }

    void invoiceSavesAndStaysOpen()
    {
        TestFixture fx;
        seed(fx);
        QStringList printed;
        // Records the report name, the number of document rows and the member's card; it is reset
        // right after the click.
        SalesInvoice::printer() = [&printed](const QString &name, TDDSet &rows, TDDSet &member) {
            printed << name << QString::number(rows.recordCount()) << member.value(QStringLiteral("KARTNO")).toString();
        };
        TFISLEMGIR w(fx.sdm());
        w.prepare(QStringLiteral("1"));
        w.show();
        QVERIFY(w.BtnFatura->isEnabled());
        const QString document = w.DBEvrakNo->text();
        choose(w.DBLIslem, QStringLiteral("MASAJ"));
        choose(w.CBOdeme, QStringLiteral("NAKIT"));
        w.EKartNo->setText(QStringLiteral("C1"));
        // The yes for the invoice question.
        fx.ui.confirmAnswers.enqueue(true);
        w.BtnFatura->click();
        SalesInvoice::printer() = nullptr;
        // The document holds two rows, the sale and the payment, both saved under its number; the
        // window stays open.
        QCOMPARE(printed, QStringList({"UYEFAT.FR3", "2", "C1"}));
        QVERIFY(w.isVisible());
        // a new row with the next document number, the card box emptied
        QCOMPARE(w.DBEvrakNo->text().toLongLong(), document.toLongLong() + 1);
        QCOMPARE(w.EKartNo->text(), QString());
        QCOMPARE(w.DBTutar->text(), QString());
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE EVRAKNO=") + SqlDialect::quote(document))
                     .toInt(),
                 2);
    }

    // From the visitor list's popup to the balance shown in the list.
    void saleFromMainWindowShowsInVisitorList()
    {
        TestFixture fx;
        seed(fx);
        // Member 1 came in today, giving the visitor list one row to select.
        fx.exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,TIP,KARTNO,ADISOYADI) "
                               "VALUES (1,'2026-12-15 00:00:00','1899-12-30 09:00:00','GELDI','C1','Ayşe Yılmaz')"));
        // Registers the entry window so the main window's command can open it.
        TFISLEMGIR::install(fx.sdm());
        TFMain main(fx.sdm());
        main.PCM->setCurrentIndex(TFMain::VisitorsPage);
        main.visitorView()->selectSourceRow(0);
        // Emitting aboutToShow lets the popup update its commands for the selected row, which
        // enables AUyeyeSatis.
        emit main.PopupMenu->aboutToShow();
        QAction *sell = main.command(QStringLiteral("AUyeyeSatis"));
        QVERIFY(sell->isEnabled());

        // a sale of 100 paid in cash, then one of 100 left unpaid
        const QStringList payments {QStringLiteral("NAKIT"), QStringLiteral("YAPILMADI")};
        QStringList seen;
        for (const QString &payment : payments) {
            // Queued before trigger, since the command opens the entry modally and returns only
            // when it closes; the timer runs inside that window's loop, fills the entry and posts
            // it.
            QTimer::singleShot(0, [&fx, &seen, payment] {
                TFISLEMGIR *entry = shownEntry();
                if (!entry) {
                    seen << QStringLiteral("no window");
                    return;
                }
                seen << QString::number(entry->memberId()) + QLatin1Char(' ') + entry->LBakiye->text();
                choose(entry->DBLIslem, QStringLiteral("MASAJ"));
                choose(entry->CBOdeme, payment);
                fx.ui.confirmAnswers.enqueue(true);
                entry->BtnPost->click();
                if (entry->isVisible()) // a failed save would leave the window open
                    entry->reject();
            });
            sell->trigger();
            // Each closed entry leaves SeciliUyeID empty.
            QCOMPARE(fx.sdm().SeciliUyeID, QString());
        }
        // Member 1 first has no rows; after the cash sale of 100, paid in full, the balance is
        // 0,00.
        QCOMPARE(seen, QStringList({"1 Bakiye Borç : ", "1 Bakiye Borç : 0,00"}));
        QVERIFY(fx.ui.messages.isEmpty());
        main.BYenile->click();
        // After the refresh, the unpaid second sale leaves 100 owed, all of it as extra.
        QCOMPARE(main.tDBG->value(QStringLiteral("TOPLAMBORCU")).toDouble(), 100.0);
        QCOMPARE(main.tDBG->value(QStringLiteral("EXTRABORCU")).toDouble(), 100.0);
        // Removes the name install registered, so later tests start without it.
        FormRegistry::remove(QStringLiteral("ISLEMGIR"));
    }
};

QTEST_MAIN(tst_IslemGir)
#include "tst_islemgir.moc"
