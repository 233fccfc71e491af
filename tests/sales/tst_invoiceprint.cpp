/*
 * Qt Test case for printing an invoice through a designed report. The test writes a report design
 * with fields for frDB and frDB2 and installs the designed printer. It then enters a sale and a
 * cash payment for member 1 and clicks BtnFatura with a yes queued. Finally it checks that the
 * recorder saw one run with both rows of the document and the member's card. cleanup clears
 * SalesInvoice::printer so the installed printer does not reach other tests.
 */
#include "ReportRecorder.h"
#include "TestFixture.h"

#include "core/SqlDialect.h"
#include "sales/SalesInvoice.h"
#include "sales/ui/TFISLEMGIR.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// "Fatura Ya&z" through the designed report "UYEFAT.FR3": the document's rows in "frDB", the
// member in "frDB2".
class tst_InvoicePrint : public QObject
{
    Q_OBJECT

    static void choose(QComboBox *combo, const QString &text)
    {
        // findText gives -1 for a missing text, which clears the selection; activated is emitted
        // by hand since setCurrentIndex does not emit it.
        combo->setCurrentIndex(combo->findText(text));
        emit combo->activated(combo->currentIndex());
    }

private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }
    void cleanup() { SalesInvoice::printer() = nullptr; }

    void saleAndPaymentOnTheInvoice()
    {
        TestFixture fx;
        fx.exec(QStringLiteral(
            "INSERT INTO ISLEMTIP (ISLEMADI,TIPI,FIYAT) VALUES ('MASAJ','GELIR',100)"));
        fx.exec(QStringLiteral("INSERT INTO ISLEMTIP (ISLEMADI,TIPI) VALUES ('NAKIT','TAHSILAT')"));
        fx.exec(QStringLiteral(
            "INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (1,'Ayşe','Yılmaz','C1')"));
        fx.exec(QStringLiteral(
            "INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO) VALUES (2,'Mehmet','Kaya','C2')"));
        // an earlier row of the member: not on this invoice
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,EVRAKNO,ISLEM,GELIR,TAHSILAT) "
                               "VALUES (1,'X1','SAUNA',40,0)"));
        fx.sdm().User = QStringLiteral("ADMIN");
        ReportRecorder rec;
        // The design names the field each dataset prints: ISLEM for frDB and KARTNO for frDB2.
        ReportRecorder::writeDesign(fx.sdm(), SalesInvoice::TemplateName,
                                    {{QStringLiteral("frDB"), {QStringLiteral("ISLEM")}},
                                     {QStringLiteral("frDB2"), {QStringLiteral("KARTNO")}}});
        SalesInvoice::installDesignedPrinter(fx.sdm());

        TFISLEMGIR w(fx.sdm());
        w.prepare(QStringLiteral("1"));
        w.show();
        QVERIFY(w.BtnFatura->isEnabled());
        choose(w.DBLIslem, QStringLiteral("MASAJ"));
        choose(w.CBOdeme, QStringLiteral("NAKIT"));
        // The yes for the question the invoice button asks.
        fx.ui.confirmAnswers.enqueue(true);
        w.BtnFatura->click();

        QCOMPARE(rec.runs.size(), 1);
        QCOMPARE(rec.runs[0].title, QStringLiteral("UYEFAT.FR3"));
        QStringList rows = rec.rows(0, QStringLiteral("frDB"));
        // Sorted because only the rows are checked, not their order; the older SAUNA row X1 must
        // not appear.
        rows.sort();
        QCOMPARE(rows, QStringList({"frDB|MASAJ", "frDB|NAKIT"}));
        QCOMPARE(rec.rows(0, QStringLiteral("frDB2")), QStringList({"frDB2|C1"}));
    }
};

QTEST_MAIN(tst_InvoicePrint)
#include "tst_invoiceprint.moc"
