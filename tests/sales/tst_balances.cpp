/*
 * Qt Test cases for the member balance functions over UYEISLEM rows. Each data row inserts account
 * rows for member 7 and one row for member 8 that must never count. It then compares the total,
 * membership, extra and bonus texts, the signed total and the SQL balance text. A second test runs
 * the balance column expression inside a query over members 7, 8 and 9. init builds a new fixture
 * for each test and cleanup drops it.
 */
#include "TestFixture.h"

#include "sales/Balances.h"
#include "forms/DataSetTotals.h"
#include "core/SqlDialect.h"

#include <QSqlQuery>
#include <QTest>
#include <memory>

namespace {

// One account row of a member; an invalid QVariant is an empty column.
struct AccountRow
{
    // gelir is charged and tahsilat is paid; islemTipi 1 counts toward membership and 0 toward
    // extra, as the data rows show.
    QVariant gelir, tahsilat, islemTipi, bonus;
};

QString sqlValue(const QVariant &v)
{
    return v.isValid() ? SqlDialect::numberLiteral(v.toDouble()) : QStringLiteral("NULL");
}

} // namespace

// Lets QList<AccountRow> serve as a QTest data column.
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

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
    }

    void cleanup() { m_fx.reset(); }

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
        // With no rows every balance is blank; the signed total falls back to 0 through value_or,
        // and the SQL text for zero ends in a space where the others carry a letter.
        QTest::newRow("no account rows") << QList<AccountRow>{} << ""
                                         << ""
                                         << ""
                                         << ""
                                         << "0,00 (-)"
                                         << "0,00 ";
        // A payment of 100 with nothing charged makes the total -100, shown as 100,00 (A); a
        // positive total gets (B) and zero gets (-).
        QTest::newRow("advance 100") << QList<AccountRow>{{{}, 100, 0, {}}} << "-100,00"
                                     << ""
                                     << "-100,00"
                                     << "0,00"
                                     << "100,00 (A)"
                                     << "100,00 (A)";
        // Kind 1: 1200 charged less 200 and 1000 paid leaves 0 membership; kind 0: 75.50 extra;
        // the total 75.50 is owed (B); bonus is 3 plus 2, that is 5.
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
        // Member 8's row uses large values, so any leak into member 7's balances would show.
        addAccountRow(8, {999, {}, 1, 9}); // another member's row counts nowhere
        const Balances::MemberBalances b = Balances::memberBalances(fx().db(), 7);
        QCOMPARE(Balances::balanceText(b.total), total);
        QCOMPARE(Balances::balanceText(b.membership), membership);
        QCOMPARE(Balances::balanceText(b.extra), extra);
        QCOMPARE(Balances::balanceText(b.bonus), bonus);
        QCOMPARE(DataSetTotals::signedAmountText(b.total.value_or(0), 2), signedTotal);
        QCOMPARE(DataSetTotals::SQLBakiyeHesaplaBA(fx().db(), QStringLiteral("UYEISLEM"),
                                              QStringLiteral("GELIR"), QStringLiteral("TAHSILAT"),
                                              QStringLiteral("WHERE UYEID=7")),
                 sqlBA);
    }

    void memberBalanceColumnsInAMemberStatement()
    {
        // Member 7 owes 500, member 8 has no rows and member 9 has paid 20.
        addAccountRow(7, {500, {}, 1, {}});
        addAccountRow(9, {{}, 20, 0, {}});
        QSqlQuery q = fx().db().query();
        QVERIFY(fx().db().exec(
            q, QStringLiteral("SELECT M.ID, ") + Balances::memberBalanceColumns(QStringLiteral("M.ID"))
                   + QStringLiteral(" FROM (SELECT 7 AS ID UNION ALL SELECT 8 UNION ALL SELECT 9) M "
                                    "ORDER BY M.ID")));
        QStringList got;
        // A NULL is printed as "-", so member 8's column must be NULL, not 0.
        while (q.next())
            got << q.value(0).toString() + QLatin1Char(':')
                    + (q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString());
        QCOMPARE(got, (QStringList{"7:500", "8:-", "9:-20"}));
    }
};

QTEST_MAIN(TestBalances)
#include "tst_balances.moc"
