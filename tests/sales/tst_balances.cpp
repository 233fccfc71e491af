#include "TestFixture.h"

#include "sales/Balances.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/SqlDialect.h"

#include <QSqlQuery>
#include <QTest>
#include <memory>

namespace {

// One account row of a member; an invalid QVariant is an empty column.
struct AccountRow
{
    QVariant gelir, tahsilat, islemTipi, bonus;
};

QString sqlValue(const QVariant &v)
{
    return v.isValid() ? SqlDialect::numberLiteral(v.toDouble()) : QStringLiteral("NULL");
}

} // namespace

Q_DECLARE_METATYPE(QList<AccountRow>)

class TestBalances : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    void addAccountRow(int member, const AccountRow &r)
    {
        fx().exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,TAHSILAT,ISLEMTIPI,BONUS) "
                                 "VALUES (%1,%2,%3,%4,%5)")
                      .arg(member)
                      .arg(sqlValue(r.gelir), sqlValue(r.tahsilat), sqlValue(r.islemTipi),
                           sqlValue(r.bonus)));
    }

    // Debit and credit rows with a side column: 100 B, 50 A (debit), 30 credit.
    void createAccount(const QString &debitType = QStringLiteral("@MONEY@"))
    {
        fx().exec(fx().db().dialect().applyTokens(
            QStringLiteral("CREATE TABLE TESTCARI (ID @IDENTITY@, BORC %1, ALACAK @MONEY@, "
                           "DEPTTUR VARCHAR(1))")
                .arg(debitType)));
        fx().exec(QStringLiteral("INSERT INTO TESTCARI (BORC,ALACAK,DEPTTUR) VALUES "
                                 "('1000',NULL,'B'),('250.5',0,'A'),(NULL,300,NULL)"));
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
    }

    void cleanup()
    {
        if (m_fx)
            m_fx->sdm().DeletingItems = false;
        m_fx.reset();
    }

    void memberBalances_data()
    {
        QTest::addColumn<QList<AccountRow>>("rows");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("membership");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<QString>("signedTotal"); // signed amount text of the total
        QTest::addColumn<QString>("sqlBA");       // SQLBakiyeHesaplaBA over the member's rows
        // a kind of rows the member has none of has no balance either (blank, counted as 0)
        QTest::newRow("fee 500 unpaid") << QList<AccountRow>{{500, {}, 1, {}}} << "500,00"
                                        << "500,00"
                                        << ""
                                        << "0,00"
                                        << "500,00 (B)"
                                        << "500,00 (B)";
        QTest::newRow("bulk sale 40 and payment 40 of kind 0")
            << QList<AccountRow>{{40, {}, {}, {}}, {{}, 40, 0, {}}} << "0,00"
            << ""
            << "0,00"
            << "0,00"
            << "0,00 (-)"
            << "0,00 ";
        QTest::newRow("no account rows") << QList<AccountRow>{} << ""
                                         << ""
                                         << ""
                                         << ""
                                         << "0,00 (-)"
                                         << "0,00 ";
        QTest::newRow("advance 100") << QList<AccountRow>{{{}, 100, 0, {}}} << "-100,00"
                                     << ""
                                     << "-100,00"
                                     << "0,00"
                                     << "100,00 (A)"
                                     << "100,00 (A)";
        QTest::newRow("membership, extra and bonus")
            << QList<AccountRow>{{1200, 200, 1, 3}, {75.5, {}, 0, {}}, {{}, 1000, 1, 2}}
            << "75,50"
            << "0,00"
            << "75,50"
            << "5,00"
            << "75,50 (B)"
            << "75,50 (B)";
    }

    void memberBalances()
    {
        QFETCH(QList<AccountRow>, rows);
        QFETCH(QString, total);
        QFETCH(QString, membership);
        QFETCH(QString, extra);
        QFETCH(QString, bonus);
        QFETCH(QString, signedTotal);
        QFETCH(QString, sqlBA);
        for (const AccountRow &r : rows)
            addAccountRow(7, r);
        addAccountRow(8, {999, {}, 1, 9}); // another member's row counts nowhere
        const Balances::MemberBalances b = Balances::memberBalances(fx().db(), 7);
        QCOMPARE(Balances::balanceText(b.total), total);
        QCOMPARE(Balances::balanceText(b.membership), membership);
        QCOMPARE(Balances::balanceText(b.extra), extra);
        QCOMPARE(Balances::balanceText(b.bonus), bonus);
        QCOMPARE(Balances::signedAmountText(b.total.value_or(0), 2), signedTotal);
        QCOMPARE(Balances::SQLBakiyeHesaplaBA(fx().db(), QStringLiteral("UYEISLEM"),
                                              QStringLiteral("GELIR"), QStringLiteral("TAHSILAT"),
                                              QStringLiteral("WHERE UYEID=7")),
                 sqlBA);
    }

    void memberBalanceColumnsInAMemberStatement()
    {
        addAccountRow(7, {500, {}, 1, {}});
        addAccountRow(9, {{}, 20, 0, {}});
        QSqlQuery q = fx().db().query();
        QVERIFY(fx().db().exec(
            q, QStringLiteral("SELECT M.ID, ") + Balances::memberBalanceColumns(QStringLiteral("M.ID"))
                   + QStringLiteral(" FROM (SELECT 7 AS ID UNION ALL SELECT 8 UNION ALL SELECT 9) M "
                                    "ORDER BY M.ID")));
        QStringList got;
        while (q.next())
            got << q.value(0).toString() + QLatin1Char(':')
                    + (q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString());
        QCOMPARE(got, (QStringList{"7:500", "8:-", "9:-20"}));
    }

    void signedAmountText_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("debit") << 1234.5 << 2 << "1.234,50 (B)";
        QTest::newRow("credit") << -100.0 << 2 << "100,00 (A)";
        QTest::newRow("zero") << 0.0 << 2 << "0,00 (-)";
        QTest::newRow("float rest of a settled account") << 40.0 - 39.999999999 << 2 << "0,00 (-)";
        QTest::newRow("no decimals") << -7.4 << 0 << "7 (A)";
    }

    void signedAmountText()
    {
        QFETCH(double, amount);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(Balances::signedAmountText(amount, decimals), text);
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
        if (openFirst) {
            ds.open();
            ds.moveTo(1);
        }
        QCOMPARE(Balances::BakiyeHesapla(ds, QStringLiteral("BORC"), QStringLiteral("ALACAK")),
                 950.5);
        QCOMPARE(Balances::BakiyeHesapla(ds, QStringLiteral("BORC")), 1250.5);
        QCOMPARE(Balances::BorcHesapla(ds, QStringLiteral("BORC"), QStringLiteral("ALACAK")), 700.0);
        QCOMPARE(Balances::BABHesapla(ds, QStringLiteral("BORC"), QStringLiteral("ALACAK")),
                 QStringLiteral("Borç :1.250,50 TL  Alacak :300,00 TL  Bakiye :950,50 TL"));
        QCOMPARE(Balances::BorcHesapla2(ds, QStringLiteral("BORC"), QStringLiteral("ALACAK")),
                 QStringLiteral("Bakiye : 700,00 TL"));
        QCOMPARE(ds.isActive(), openFirst);
        if (openFirst)
            QCOMPARE(ds.recNo(), 1);
    }

    void deletingItemsStopsTheWalk()
    {
        createAccount();
        TDDSet ds(nullptr, QStringLiteral("tCari"));
        ds.eTableName = QStringLiteral("TESTCARI");
        fx().sdm().DeletingItems = true;
        QCOMPARE(Balances::BakiyeHesapla(ds, QStringLiteral("BORC"), QStringLiteral("ALACAK")), 0.0);
        QCOMPARE(Balances::BorcHesapla(ds, QStringLiteral("BORC"), QStringLiteral("ALACAK")), 0.0);
        QVERIFY(Balances::BABHesapla(ds, QStringLiteral("BORC"), QStringLiteral("ALACAK")).isEmpty());
        QVERIFY(Balances::BorcHesapla2(ds, QStringLiteral("BORC")).isEmpty());
        QVERIFY(!ds.isActive());
    }

    void aValueThatIsNoNumberFails()
    {
        createAccount(QStringLiteral("VARCHAR(10)"));
        fx().exec(QStringLiteral("INSERT INTO TESTCARI (BORC) VALUES ('abc')"));
        TDDSet ds(nullptr, QStringLiteral("tCari"));
        ds.eTableName = QStringLiteral("TESTCARI");
        QVERIFY_THROWS_EXCEPTION(EException,
                                 Balances::BakiyeHesapla(ds, QStringLiteral("BORC"),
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
        QTest::newRow("no debit column") << "" << "ALACAK" << "" << -300.0 << "300,00 (A)";
        QTest::newRow("condition") << "BORC" << "ALACAK" << "WHERE DEPTTUR='A'" << 250.5
                                   << "250,50 (B)";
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
        QCOMPARE(Balances::SQLBakiyeHesapla(fx().db(), table, debit, credit, condition), balance);
        QCOMPARE(Balances::SQLBakiyeHesaplaBA(fx().db(), table, debit, credit, condition), text);
    }

    void aFailingStatementThrows()
    {
        QVERIFY_THROWS_EXCEPTION(EException,
                                 Balances::SQLBakiyeHesapla(fx().db(), QStringLiteral("NOSUCHTABLE"),
                                                            QStringLiteral("BORC"), {}, {}));
    }
};

QTEST_MAIN(TestBalances)
#include "tst_balances.moc"
