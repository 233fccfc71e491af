/*
 * Checks the balance helpers of DataSetTotals against a small account table. It covers the text
 * form of a signed amount, totals summed over a TDDSet whether it is open or closed, and totals
 * computed by SQL with optional column names and a WHERE condition. Each test gets a fresh
 * TestFixture from init, and createAccount builds and fills TESTCARI through it before any totals
 * are read.
 */
#include "TestFixture.h"

#include "forms/DataSetTotals.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/SqlDialect.h"

#include <QTest>
#include <memory>

class TestDataSetTotals : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    // Debit and credit rows with a side column: 100 B, 50 A (debit), 30 credit.
    void createAccount(const QString &debitType = QStringLiteral("@MONEY@"))
    {
        // %1 is filled before applyTokens runs, so a token passed as debitType, such as the
        // default @MONEY@, is replaced as well; one test passes a text type here instead.
        fx().exec(fx().db().dialect().applyTokens(
            QStringLiteral("CREATE TABLE TESTCARI (ID @IDENTITY@, BORC %1, ALACAK @MONEY@, "
                           "DEPTTUR VARCHAR(1))")
                .arg(debitType)));
        // The sums are: debit 1000 + 250.5 = 1250.5, credit 0 + 300 = 300, balance 950.5. NULL
        // cells add nothing in these expectations, and the DEPTTUR values 'B' and 'A' let a
        // condition pick a single row.
        fx().exec(QStringLiteral("INSERT INTO TESTCARI (BORC,ALACAK,DEPTTUR) VALUES "
                                 "('1000',NULL,'B'),('250.5',0,'A'),(NULL,300,NULL)"));
    }

private slots:
    void init()
    {
        // Skips the test when no engine is available, before any fixture is built.
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
    }

    void cleanup() { m_fx.reset(); }

    void signedAmountText_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // Positive amounts are marked (B) and negative ones (A) with the sign dropped; the text
        // uses '.' for thousands and ',' for decimals.
        QTest::newRow("debit") << 1234.5 << 2 << "1.234,50 (B)";
        QTest::newRow("credit") << -100.0 << 2 << "100,00 (A)";
        QTest::newRow("zero") << 0.0 << 2 << "0,00 (-)";
        // The roughly 1e-9 left by the subtraction must round to zero and be shown as zero, not as
        // a tiny debit.
        QTest::newRow("float rest of a settled account") << 40.0 - 39.999999999 << 2 << "0,00 (-)";
        // With no decimals, -7.4 rounds to 7.
        QTest::newRow("no decimals") << -7.4 << 0 << "7 (A)";
    }

    void signedAmountText()
    {
        QFETCH(double, amount);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(DataSetTotals::signedAmountText(amount, decimals), text);
    }

    void dataSetTotals_data()
    {
        QTest::addColumn<bool>("openFirst");
        QTest::newRow("open data set") << true;
        QTest::newRow("closed data set") << false;
    }

    void dataSetTotals()
    {
        QFETCH(bool, openFirst);
        createAccount();
        TDDSet ds(nullptr, QStringLiteral("tCari"));
        ds.eTableName = QStringLiteral("TESTCARI");
        ds.eOrder = QStringLiteral("ID");
        // Opened and moved to record 1, the set must come back on that same record; left closed,
        // it must still be closed after every total has been read.
        if (openFirst) {
            ds.open();
            ds.moveTo(1);
        }
        QCOMPARE(DataSetTotals::BakiyeHesapla(ds, QStringLiteral("BORC"), QStringLiteral("ALACAK")),
                 950.5);
        // Without a credit column the balance is the debit sum alone, 1250.5.
        QCOMPARE(DataSetTotals::BakiyeHesapla(ds, QStringLiteral("BORC")), 1250.5);
        QCOMPARE(DataSetTotals::BorcHesapla(ds, QStringLiteral("BORC"), QStringLiteral("ALACAK")), 700.0);
        // Debit sum, credit sum and balance appear in one line, each with two decimals and TL.
        QCOMPARE(DataSetTotals::BABHesapla(ds, QStringLiteral("BORC"), QStringLiteral("ALACAK")),
                 QStringLiteral("Borç :1.250,50 TL  Alacak :300,00 TL  Bakiye :950,50 TL"));
        QCOMPARE(DataSetTotals::BorcHesapla2(ds, QStringLiteral("BORC"), QStringLiteral("ALACAK")),
                 QStringLiteral("Bakiye : 700,00 TL"));
        QCOMPARE(ds.isActive(), openFirst);
        if (openFirst)
            QCOMPARE(ds.recNo(), 1);
    }

    void aValueThatIsNoNumberFails()
    {
        // The debit column is text here so a non-numeric value can be stored; summing it must
        // throw EException, and the data set, never opened by the test, must stay closed.
        createAccount(QStringLiteral("VARCHAR(10)"));
        fx().exec(QStringLiteral("INSERT INTO TESTCARI (BORC) VALUES ('abc')"));
        TDDSet ds(nullptr, QStringLiteral("tCari"));
        ds.eTableName = QStringLiteral("TESTCARI");
        QVERIFY_THROWS_EXCEPTION(EException,
                                 DataSetTotals::BakiyeHesapla(ds, QStringLiteral("BORC"),
                                                         QStringLiteral("ALACAK")));
        QVERIFY(!ds.isActive());
    }

    void tableTotals_data()
    {
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("text");
        QTest::newRow("both columns") << "BORC" << "ALACAK" << "" << 950.5 << "950,50 (B)";
        QTest::newRow("no credit column") << "BORC" << "" << "" << 1250.5 << "1.250,50 (B)";
        // With only a credit column the balance is negative, -300, and it is shown as 300,00 (A).
        QTest::newRow("no debit column") << "" << "ALACAK" << "" << -300.0 << "300,00 (A)";
        // Only the second row matches the condition: 250.5 debit and 0 credit.
        QTest::newRow("condition") << "BORC" << "ALACAK" << "WHERE DEPTTUR='A'" << 250.5
                                   << "250,50 (B)";
        // With no matching rows the text is '0,00 ' with a trailing space and no side mark, unlike
        // signedAmountText's '0,00 (-)'.
        QTest::newRow("no rows") << "BORC" << "ALACAK" << "WHERE 1=0" << 0.0 << "0,00 ";
    }

    void tableTotals()
    {
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(QString, condition);
        QFETCH(double, balance);
        QFETCH(QString, text);
        createAccount();
        const QString table = QStringLiteral("TESTCARI");
        QCOMPARE(DataSetTotals::SQLBakiyeHesapla(fx().db(), table, debit, credit, condition), balance);
        QCOMPARE(DataSetTotals::SQLBakiyeHesaplaBA(fx().db(), table, debit, credit, condition), text);
    }

    void aFailingStatementThrows()
    {
        // A statement on a table that does not exist surfaces as EException, not as a zero total.
        QVERIFY_THROWS_EXCEPTION(EException,
                                 DataSetTotals::SQLBakiyeHesapla(fx().db(), QStringLiteral("NOSUCHTABLE"),
                                                            QStringLiteral("BORC"), {}, {}));
    }
};

QTEST_MAIN(TestDataSetTotals)
#include "tst_datasettotals.moc"
