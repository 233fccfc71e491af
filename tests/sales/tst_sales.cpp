/*
 * Tests SalesService, the logic behind a sales entry. It covers new-entry defaults, the type lists
 * and prices, reading typed amounts, the bonus percent, the order of refusals, the confirmation
 * text, saving a sale together with its automatic payment row, and finding members by card or key.
 * seed loads a fixed set of types and two members and sets the user to ADMIN, while storedRows and
 * total read back what save wrote. The fixture's ui records every question and message, and each
 * save that should reach the question needs an answer queued in confirmAnswers first.
 */
#include "TestFixture.h"

#include "sales/Balances.h"
#include "core/SqlDialect.h"
#include "sales/SalesService.h"

#include <QSqlQuery>
#include <QTest>

// The fixture's clock stands at 2026-12-15 10:30:00.
namespace {

using Entry = SalesService::Entry;
using Outcome = SalesService::Outcome;

// Same as the window tests: the price is raw SQL text, so "NULL" leaves FIYAT empty.
void addType(TestFixture &fx, const QString &name, const QString &kind, const QString &price = QStringLiteral("NULL"))
{
    fx.exec(QStringLiteral("INSERT INTO ISLEMTIP (ISLEMADI,TIPI,FIYAT) VALUES (%1,%2,%3)")
                .arg(SqlDialect::quote(name), SqlDialect::quote(kind), price));
}

// An empty key is written as SQL NULL, so only members given a key have an ANAHTARNO.
void addMember(TestFixture &fx, int id, const QString &name, const QString &surname, const QString &card,
               const QString &key = {})
{
    fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,ANAHTARNO) VALUES (%1,%2,%3,%4,%5)")
                .arg(QString::number(id), SqlDialect::quote(name), SqlDialect::quote(surname), SqlDialect::quote(card),
                     key.isEmpty() ? QStringLiteral("NULL") : SqlDialect::quote(key)));
}

// The types of a new company, two with prices, and two members.
void seed(TestFixture &fx)
{
    // The types cover all four kinds. HAVUZ has no price, and PARAIADE is the only refund.
    addType(fx, QStringLiteral("MASAJ"), QStringLiteral("GELIR"), QStringLiteral("100"));
    addType(fx, QStringLiteral("SAUNA"), QStringLiteral("GELIR"), QStringLiteral("12.5"));
    addType(fx, QStringLiteral("HAVUZ"), QStringLiteral("GELIR"));
    addType(fx, QStringLiteral("KIRA"), QStringLiteral("GIDER"));
    addType(fx, QStringLiteral("NAKIT"), QStringLiteral("TAHSILAT"));
    addType(fx, QStringLiteral("KK"), QStringLiteral("TAHSILAT"));
    addType(fx, QStringLiteral("CEK"), QStringLiteral("TAHSILAT"));
    addType(fx, QStringLiteral("PARAIADE"), QStringLiteral("PARA IADE"));
    // Only member 1 has a key (K7). Member 2 can be found by card, or by the key of an open visit.
    addMember(fx, 1, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("C1"), QStringLiteral("K7"));
    addMember(fx, 2, QStringLiteral("Mehmet"), QStringLiteral("Kaya"), QStringLiteral("C2"));
    // newEntry copies this user, and save stores it in YETKILI.
    fx.sdm().User = QStringLiteral("ADMIN");
}

// One account row as "ISLEM GELIR TAHSILAT".
struct Row
{
    QString islem;
    double gelir = 0;
    double tahsilat = 0;
};
using Rows = QList<Row>;

struct StoredRow
{
    Row row;
    QString evrakNo;
    QString aciklama;
    QString yetkili;
    // Starts at -1, so a column that was never read cannot pass as 0 or 1.
    int gercek = -1;
    int islemTipi = -1;
    // Kept as a QVariant, so a NULL bonus stays apart from 0.
    QVariant bonus;
};

QList<StoredRow> storedRows(TestFixture &fx, int member)
{
    QList<StoredRow> out;
    QSqlQuery q = fx.db().query();
    // Ordered by UYEISLEMID, so a sale row comes before the payment row written after it. A failed
    // query gives an empty list.
    if (!fx.db().exec(q, QStringLiteral("SELECT ISLEM,GELIR,TAHSILAT,EVRAKNO,ACIKLAMA,YETKILI,GERCEK,ISLEMTIPI,BONUS "
                                        "FROM UYEISLEM WHERE UYEID=")
                             + QString::number(member) + QStringLiteral(" ORDER BY UYEISLEMID")))
        return out;
    // The value positions follow the column order of the SELECT.
    while (q.next())
        out.append({{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()},
                    q.value(3).toString(),
                    q.value(4).toString(),
                    q.value(5).toString(),
                    q.value(6).toInt(),
                    q.value(7).toInt(),
                    q.value(8)});
    return out;
}

double total(TestFixture &fx, int member)
{
    // A member with no rows has no total, and that counts as 0 here.
    return Balances::memberBalances(fx.db(), member).total.value_or(0.0);
}

// A sale of 100 "MASAJ" for member 1 without payment, as the window starts it.
Entry sale(SalesService &s)
{
    // Starts from newEntry, so the date, user and document number are already filled in.
    Entry e = s.newEntry();
    e.memberId = 1;
    e.type = QStringLiteral("MASAJ");
    e.amount = 100;
    return e;
}

} // namespace

// Needed so Rows can be a QTest data column.
Q_DECLARE_METATYPE(Rows)

class tst_Sales : public QObject
{
    Q_OBJECT
private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void newEntryDefaults()
    {
        TestFixture fx;
        seed(fx);
        SalesService s(fx.sdm());
        const Entry first = s.newEntry();
        // The date comes from the fixture clock, with the time dropped.
        QCOMPARE(first.date, QDate(2026, 12, 15));
        QCOMPARE(first.user, QStringLiteral("ADMIN"));
        QCOMPARE(first.realised, true);
        QCOMPARE(first.kind, int(SalesService::Extra));
        QCOMPARE(first.payment, QStringLiteral("YAPILMADI"));
        QCOMPARE(first.paymentOnly, false);
        QVERIFY(!first.document.isEmpty());
        // every new row takes the next number, even when the one before was dropped
        const Entry second = s.newEntry();
        // The first entry was never saved, yet the second still takes the next number.
        QCOMPARE(second.document.toLongLong(), first.document.toLongLong() + 1);
    }

    void listsOfTypes()
    {
        TestFixture fx;
        seed(fx);
        SalesService s(fx.sdm());
        // refunds are neither sold nor taken as payment here
        QCOMPARE(s.saleTypes(), QStringList({"HAVUZ", "KIRA", "MASAJ", "SAUNA"}));
        QCOMPARE(s.paymentChoices(), QStringList({"YAPILMADI", "CEK", "KK", "NAKIT"}));
    }

    void typePrice_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("price");
        QTest::newRow("priced") << QStringLiteral("MASAJ") << 100.0;
        QTest::newRow("fraction") << QStringLiteral("SAUNA") << 12.5;
        QTest::newRow("no price") << QStringLiteral("HAVUZ") << 0.0;
        // An unknown type gives 0, and so does a name with a quote that is not seeded, rather than
        // breaking the lookup.
        QTest::newRow("unknown type") << QStringLiteral("YOK") << 0.0;
        QTest::newRow("quote in name") << QStringLiteral("O'NEIL") << 0.0;
    }
    void typePrice()
    {
        QFETCH(QString, type);
        QFETCH(double, price);
        TestFixture fx;
        seed(fx);
        SalesService s(fx.sdm());
        QCOMPARE(s.typePrice(type), price);
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount");
        // A comma or a lone point is the decimal mark. In "1.234,50" the point groups thousands
        // and the comma is the decimal mark, giving 1234.5. Blank or non-numeric text gives 0, and
        // a minus sign is kept.
        QTest::newRow("decimal comma") << QStringLiteral("12,5") << 12.5;
        QTest::newRow("decimal point") << QStringLiteral("12.5") << 12.5;
        QTest::newRow("grouped") << QStringLiteral("1.234,50") << 1234.5;
        QTest::newRow("blank") << QStringLiteral("  ") << 0.0;
        QTest::newRow("not a number") << QStringLiteral("abc") << 0.0;
        QTest::newRow("negative") << QStringLiteral("-30") << -30.0;
    }
    void amounts()
    {
        QFETCH(QString, typed);
        QFETCH(double, amount);
        QCOMPARE(SalesService::amountOf(typed), amount);
    }

    void bonus_data()
    {
        QTest::addColumn<QString>("setting"); // "" leaves the default
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("bonus");
        // With no setting the rate is 1 percent: 200 gives 2.
        QTest::newRow("default 1 percent") << QString() << 200.0 << 2.0;
        // 2,5 percent of 200 gives 5.
        QTest::newRow("decimal comma") << QStringLiteral("2,5") << 200.0 << 5.0;
        // An unreadable setting gives no bonus at all; it does not fall back to the default rate.
        QTest::newRow("not a number") << QStringLiteral("yüzde") << 200.0 << 0.0;
    }
    void bonus()
    {
        QFETCH(QString, setting);
        QFETCH(double, amount);
        QFETCH(double, bonus);
        TestFixture fx;
        seed(fx);
        if (!setting.isEmpty())
            fx.sdm().ConfigWrite(QStringLiteral("Bonus"), QStringLiteral("Bonus Kazanma Yuzdesi"), setting);
        SalesService s(fx.sdm());
        QCOMPARE(s.bonusFor(amount), bonus);
    }

    void saleEarnsBonus()
    {
        TestFixture fx;
        seed(fx);
        SalesService s(fx.sdm());
        Entry e = sale(s);
        // At the default 1 percent, 200 earns 2, which is stored in BONUS on the single row and
        // summed by bonusTotal.
        e.amount = 200;
        fx.ui.confirmAnswers.enqueue(true);
        QCOMPARE(s.save(e), Outcome::Saved);
        const QList<StoredRow> rows = storedRows(fx, 1);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().bonus.toDouble(), 2.0);
        QCOMPARE(s.bonusTotal(1), 2.0);
    }

    void save_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("paymentOnly");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<double>("balance");
        // The balance is GELIR minus TAHSILAT. A paid sale nets 100-100=0, an unpaid sale leaves
        // 100, a payment alone gives -50, and the KIRA expense is stored as GELIR -30.
        QTest::newRow("sale with cash") << "MASAJ" << "100" << "NAKIT" << false
                                        << Rows {{"MASAJ", 100, 0}, {"NAKIT", 0, 100}} << 0.0;
        QTest::newRow("sale without payment") << "MASAJ" << "100" << "YAPILMADI" << false
                                              << Rows {{"MASAJ", 100, 0}} << 100.0;
        QTest::newRow("payment only by card") << "" << "50" << "KK" << true << Rows {{"KK", 0, 50}} << -50.0;
        QTest::newRow("expense stored negative") << "KIRA" << "30" << "YAPILMADI" << false
                                                 << Rows {{"KIRA", -30, 0}} << -30.0;
        QTest::newRow("decimal comma") << "SAUNA" << "12,5" << "CEK" << false
                                       << Rows {{"SAUNA", 12.5, 0}, {"CEK", 0, 12.5}} << 0.0;
        // the sale type drop-down is hidden for a payment alone: a type left in it changes nothing
        QTest::newRow("payment only with an expense left chosen") << "KIRA" << "50" << "NAKIT" << true
                                                                  << Rows {{"NAKIT", 0, 50}} << -50.0;
    }
    void save()
    {
        QFETCH(QString, type);
        QFETCH(QString, typed);
        QFETCH(QString, payment);
        QFETCH(bool, paymentOnly);
        QFETCH(Rows, rows);
        QFETCH(double, balance);
        TestFixture fx;
        seed(fx);
        SalesService s(fx.sdm());
        Entry e = s.newEntry();
        e.memberId = 1;
        e.type = type;
        e.amount = SalesService::amountOf(typed);
        e.payment = payment;
        e.paymentOnly = paymentOnly;
        // Every stored row must carry this kind in ISLEMTIPI.
        e.kind = SalesService::Membership;
        fx.ui.confirmAnswers.enqueue(true);
        QCOMPARE(s.save(e), Outcome::Saved);
        // Exactly one question, the confirmation, and no message on success.
        QCOMPARE(fx.ui.questions.size(), 1);
        QVERIFY(fx.ui.messages.isEmpty());

        const QList<StoredRow> stored = storedRows(fx, 1);
        QCOMPARE(stored.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(stored[i].row.islem, rows[i].islem);
            QCOMPARE(stored[i].row.gelir, rows[i].gelir);
            QCOMPARE(stored[i].row.tahsilat, rows[i].tahsilat);
            // the sale and its payment share the document number
            QCOMPARE(stored[i].evrakNo, e.document);
            QCOMPARE(stored[i].yetkili, QStringLiteral("ADMIN"));
            QCOMPARE(stored[i].gercek, 1);
            QCOMPARE(stored[i].islemTipi, int(SalesService::Membership));
        }
        // Only a paid entry has a payment row. It is last, and its text is the document number, "
        // NOLU ", the sale type (left out for a payment alone) and " OTOMATIK ODEMESİ".
        if (payment != QLatin1String("YAPILMADI"))
            QCOMPARE(stored.last().aciklama,
                     e.document + QStringLiteral(" NOLU ") + (paymentOnly ? QString() : type)
                         + QStringLiteral(" OTOMATIK ODEMESİ"));
        QCOMPARE(total(fx, 1), balance);
        // Member 2 is left untouched.
        QCOMPARE(total(fx, 2), 0.0);
    }

    void paymentStatementWritesDecimalPoint()
    {
        TestFixture fx;
        seed(fx);
        SalesService s(fx.sdm());
        Entry e = sale(s);
        e.amount = SalesService::amountOf(QStringLiteral("12,5"));
        e.payment = QStringLiteral("NAKIT");
        const QString sql = SalesService::paymentStatement(e, fx.db().dialect());
        // The amount was typed as "12,5", yet the statement must carry 12.5 with a point.
        QVERIFY2(sql.contains(QStringLiteral("'NAKIT',0,12.5,'ADMIN',1,0)")), qPrintable(sql));
    }

    void valuesAreQuoted()
    {
        TestFixture fx;
        seed(fx);
        addType(fx, QStringLiteral("O'NEIL MASAJ"), QStringLiteral("GELIR"), QStringLiteral("40"));
        SalesService s(fx.sdm());
        Entry e = sale(s);
        // A type with an apostrophe and a description holding SQL text must both be stored exactly
        // as given.
        e.type = QStringLiteral("O'NEIL MASAJ");
        e.amount = s.typePrice(e.type);
        e.description = QStringLiteral("x'); DELETE FROM UYEKART; --");
        e.payment = QStringLiteral("NAKIT");
        fx.ui.confirmAnswers.enqueue(true);
        QCOMPARE(s.save(e), Outcome::Saved);
        const QList<StoredRow> stored = storedRows(fx, 1);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.first().row.islem, QStringLiteral("O'NEIL MASAJ"));
        QCOMPARE(stored.first().aciklama, e.description);
        // The member count is still 2, so the description was stored as text and did not run.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEKART")).toInt(), 2);
    }

    void refusals_data()
    {
        QTest::addColumn<qint64>("member");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("paymentOnly");
        QTest::addColumn<bool>("realised");
        QTest::addColumn<QString>("message");
        // every row breaks its own rule and every later one: the first rule wins
        QTest::newRow("no member") << qint64(0) << "0" << "" << "KK" << false << false << "Lütfen Üyeyi Seçiniz";
        QTest::newRow("amount 0") << qint64(1) << "0" << "" << "KK" << false << false << "Lütfen Tutarı Yazınız";
        QTest::newRow("amount not a number") << qint64(1) << "on" << "MASAJ" << "NAKIT" << false << true
                                             << "Lütfen Tutarı Yazınız";
        QTest::newRow("payment only without payment") << qint64(1) << "50" << "" << "YAPILMADI" << true << false
                                                      << "Lütfen Ödemeyi Seçiniz";
        QTest::newRow("no sale type") << qint64(1) << "50" << "" << "KK" << false << false
                                      << "Sadece Ödeme Değilse Lütfen İşlemi Seçiniz";
        QTest::newRow("card not realised") << qint64(1) << "50" << "MASAJ" << "KK" << false << false
                                           << "KK İşlemini bu şekilde kaydedemezsiniz !";
        QTest::newRow("card payment only not realised") << qint64(1) << "50" << "" << "KK" << true << false
                                                        << "KK İşlemini bu şekilde kaydedemezsiniz !";
    }
    void refusals()
    {
        QFETCH(qint64, member);
        QFETCH(QString, typed);
        QFETCH(QString, type);
        QFETCH(QString, payment);
        QFETCH(bool, paymentOnly);
        QFETCH(bool, realised);
        QFETCH(QString, message);
        TestFixture fx;
        seed(fx);
        SalesService s(fx.sdm());
        Entry e = s.newEntry();
        e.memberId = member;
        e.amount = SalesService::amountOf(typed);
        e.type = type;
        e.payment = payment;
        e.paymentOnly = paymentOnly;
        e.realised = realised;
        const Entry before = e;
        // An answer is queued anyway, so nothing written can only be due to the refusal, not to a
        // missing yes.
        fx.ui.confirmAnswers.enqueue(true);
        // The same text comes from refusal() alone and from save(), which shows it once as an
        // error and asks nothing.
        QCOMPARE(SalesService::refusal(e), message);
        QCOMPARE(s.save(e), Outcome::Refused);
        QCOMPARE(fx.ui.texts(), QStringList({message}));
        QCOMPARE(fx.ui.messages.first().kind, UiSeam::Kind::Error);
        QVERIFY(fx.ui.questions.isEmpty());
        // A refusal leaves the entry's amount as it was.
        QCOMPARE(e.amount, before.amount);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")).toInt(), 0);
    }

    void declinedWritesNothing()
    {
        TestFixture fx;
        seed(fx);
        SalesService s(fx.sdm());
        Entry e = sale(s);
        e.payment = QStringLiteral("NAKIT");
        // A no answer leads to Declined after the single question, and nothing is written.
        fx.ui.confirmAnswers.enqueue(false);
        QCOMPARE(s.save(e), Outcome::Declined);
        QCOMPARE(fx.ui.questions.size(), 1);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")).toInt(), 0);
    }

    void confirmation_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("paymentOnly");
        QTest::addColumn<QString>("text");
        QTest::newRow("sale with payment")
            << "MASAJ" << 12.5 << "NAKIT" << false
            << "Ayşe Yılmaz İçin 12,5 Tutarındaki MASAJ İşlemi Hesabına Yazılacaktır. \n"
               "Ödeme NAKIT Olarak Alınacaktır\nLütfen Onaylayınız";
        QTest::newRow("sale without payment")
            << "MASAJ" << 100.0 << "YAPILMADI" << false
            << "Ayşe Yılmaz İçin 100 Tutarındaki MASAJ İşlemi Hesabına Yazılacaktır. \n"
               "Ödemesi Yapılmamıştır\nLütfen Onaylayınız";
        QTest::newRow("payment only") << "" << 50.0 << "KK" << true
                                      << "\nÖdeme KK Olarak Alınacaktır\nLütfen Onaylayınız";
    }
    void confirmation()
    {
        QFETCH(QString, type);
        QFETCH(double, amount);
        QFETCH(QString, payment);
        QFETCH(bool, paymentOnly);
        QFETCH(QString, text);
        TestFixture fx;
        seed(fx);
        SalesService s(fx.sdm());
        Entry e = s.newEntry();
        e.memberId = 1;
        e.type = type;
        e.amount = amount;
        e.payment = payment;
        e.paymentOnly = paymentOnly;
        QCOMPARE(SalesService::confirmation(e, s.memberName(1)), text);
        // No answer is queued, so save ends as Declined, having asked exactly the text that
        // confirmation() builds.
        QCOMPARE(s.save(e), Outcome::Declined);
        QCOMPARE(fx.ui.questions, QStringList({text}));
    }

    // The payment is refused by the database after the sale row went in: neither row stays.
    void failedPaymentLeavesNoSale()
    {
        TestFixture fx;
        seed(fx);
        // PostgreSQL gets a CHECK constraint, other engines a trigger. Either way only TAHSILAT
        // above 1000 is rejected, so the sale row of 1500 goes in and its payment row fails.
        if (fx.kind() == DbKind::PostgreSQL)
            fx.exec(QStringLiteral("ALTER TABLE UYEISLEM ADD CONSTRAINT CK_TEST_TAHSILAT CHECK (COALESCE(TAHSILAT,0) <= 1000)"));
        else
            fx.exec(QStringLiteral("CREATE TRIGGER TR_TEST_TAHSILAT BEFORE INSERT ON UYEISLEM "
                                   "WHEN COALESCE(NEW.TAHSILAT,0) > 1000 BEGIN SELECT RAISE(ABORT,'tahsilat'); END"));
        SalesService s(fx.sdm());
        Entry e = sale(s);
        e.amount = 1500;
        e.payment = QStringLiteral("NAKIT");
        fx.ui.confirmAnswers.enqueue(true);
        QCOMPARE(s.save(e), Outcome::Failed);
        QCOMPARE(fx.ui.messages.size(), 1);
        QCOMPARE(fx.ui.messages.first().kind, UiSeam::Kind::Error);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")).toInt(), 0);
        // No transaction may be left open after the failure.
        QVERIFY(!fx.db().inTransaction());
        // the connection is usable afterwards: a smaller entry goes through
        Entry next = sale(s);
        next.payment = QStringLiteral("NAKIT");
        fx.ui.confirmAnswers.enqueue(true);
        QCOMPARE(s.save(next), Outcome::Saved);
        // The count is 2, the sale and payment of the second entry, so the first attempt's sale
        // row was rolled back.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM")).toInt(), 2);
    }

    void members_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("member"); // 0: none
        QTest::newRow("by card") << "C2" << "" << qint64(2);
        QTest::newRow("unknown card") << "C9" << "" << qint64(0);
        QTest::newRow("empty card") << "" << "" << qint64(0);
        QTest::newRow("by the member's key") << "" << "K7" << qint64(1);
        // D12 belongs to member 2's visit today with no exit time. D13 belongs to member 1's visit
        // yesterday, which has an exit time and gives no member.
        QTest::newRow("by the key of an open visit") << "" << "D12" << qint64(2);
        QTest::newRow("key of a closed visit") << "" << "D13" << qint64(0);
    }
    void members()
    {
        QFETCH(QString, card);
        QFETCH(QString, key);
        QFETCH(qint64, member);
        TestFixture fx;
        seed(fx);
        // SAAT and CIKISSAAT carry only a time, on the fixed day used for time-only values.
        fx.exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,TIP,ANAHTARNO) "
                               "VALUES (2,'2026-12-15 00:00:00','1899-12-30 09:00:00','GELDI','D12')"));
        fx.exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,CIKISSAAT,TIP,ANAHTARNO) "
                               "VALUES (1,'2026-12-14 00:00:00','1899-12-30 09:00:00','1899-12-30 10:00:00','CIKTI','D13')"));
        SalesService s(fx.sdm());
        const std::optional<qint64> found = key.isEmpty() ? s.memberByCard(card) : s.memberByKey(key);
        QCOMPARE(found.value_or(0), member);
    }

    void balanceLabel()
    {
        TestFixture fx;
        seed(fx);
        SalesService s(fx.sdm());
        // Before any member is chosen the label reads "Bakiye : 0 ". For a member with no rows the
        // amount after "Borç : " is empty.
        QCOMPARE(SalesService::initialBalanceLabel(), QStringLiteral("Bakiye : 0 "));
        QCOMPARE(s.balanceLabel(1), QStringLiteral("Bakiye Borç : "));
        QCOMPARE(s.bonusTotal(1), 0.0);
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,TAHSILAT,ISLEMTIPI,BONUS) VALUES (1,1500,NULL,1,3)"));
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,TAHSILAT,ISLEMTIPI) VALUES (1,NULL,250.5,0)"));
        // 1500 minus 250.5 gives 1249.5, shown with a point for thousands and a comma with two
        // decimals.
        QCOMPARE(s.balanceLabel(1), QStringLiteral("Bakiye Borç : 1.249,50"));
        // Only the first row has a BONUS, so the total is 3.
        QCOMPARE(s.bonusTotal(1), 3.0);
    }
};

QTEST_MAIN(tst_Sales)
#include "tst_sales.moc"
