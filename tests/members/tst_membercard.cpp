/*
 * Checks the member card service against a fresh database set up by the test fixture. Each test
 * builds its rows with the helpers, calls one service method, and then reads back the tables
 * (UYEKART, UYEISLEM, UYEGELIS), the data set's state and the UI texts the fixture records.
 * Data-driven tests pair a `_data` table with a test slot that fetches its columns. Dates are
 * compared against the fixed `Today`, so derived values such as the end of membership, ages and
 * birth dates computed from an age are exact.
 */
#include "TestFixture.h"
#include "sales/Balances.h"
#include "forms/DataSetTotals.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "members/MemberCardService.h"

#include <QSqlQuery>

#include <memory>

// The member card's rules: new-member defaults, card numbers (default, check, and the database
// refusing a second member with a number), the membership fee into the account, the visit
// frequency, the age, and new cards for a member's family.
class tst_MemberCard : public QObject
{
    Q_OBJECT

    static const QDate Today; // the fixture's clock

    // The member card's data set: the members table, opened on one member (or none).
    static std::unique_ptr<TDDSet> memberSet(TestFixture &fx, const QString &filter = QStringLiteral("1=0"))
    {
        // Every call returns its own data set bound to the fixture's connection. Reading saved
        // rows through a second set sees what the database holds, not the editing set's buffer.
        auto ds = std::make_unique<TDDSet>(nullptr, QStringLiteral("tUye"));
        ds->setConnection(&fx.db());
        ds->eTableName = QStringLiteral("UYEKART");
        // The default filter `1=0` opens the table with no rows, so a test can append a new member
        // without loading any existing one.
        ds->eFilter = filter;
        ds->open();
        return ds;
    }
    static void addMember(TestFixture &fx, int id, const QString &card, const QString &personType = QStringLiteral("Asil"),
                          const QString &extra = {}, const QString &extraValues = {})
    {
        // QString::arg fills the lowest remaining placeholder. `%1` receives the optional extra
        // column list with its leading comma, `%2` the id, and the three-argument call fills `%3`
        // to `%5`. A null card or person type becomes SQL NULL, while an empty but non-null string
        // is passed through SqlDialect::quote. Some tests depend on that difference.
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,UYEKISITIPI%1) VALUES (%2,'Ayşe','Yılmaz',%3,%4%5)")
                    .arg(extra.isEmpty() ? QString() : QLatin1Char(',') + extra)
                    .arg(id)
                    .arg(card.isNull() ? QStringLiteral("NULL") : SqlDialect::quote(card),
                         personType.isNull() ? QStringLiteral("NULL") : SqlDialect::quote(personType),
                         extraValues.isEmpty() ? QString() : QLatin1Char(',') + extraValues));
    }
    // A member with a membership of type 3 ("AYLIK") from 1 to 31 December.
    static void addMemberWithType(TestFixture &fx, int id)
    {
        // The fee-posting tests look up type id 3 in this row. Its name AYLIK appears in the
        // posted description and in the ISLEM column.
        fx.exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI) VALUES (3,'AYLIK')"));
        addMember(fx, id, QString::number(id), QStringLiteral("Asil"));
    }
    static MemberCardService::Fee fee(qint64 id, const QVariant &amount, const QVariant &paid,
                                      const QDate &start = QDate(2026, 12, 1), const QDate &end = QDate(2026, 12, 31),
                                      const QVariant &type = 3)
    {
        MemberCardService::Fee f;
        f.memberId = id;
        // An invalid date gives a null QVariant rather than a midnight timestamp. This is how the
        // refusal tests send a fee with no start or no end. Valid dates are set to 00:00.
        f.start = start.isValid() ? QVariant(QDateTime(start, QTime(0, 0))) : QVariant();
        f.end = end.isValid() ? QVariant(QDateTime(end, QTime(0, 0))) : QVariant();
        f.typeId = type;
        f.personType = QStringLiteral("Asil");
        f.fee = amount;
        f.paid = paid;
        return f;
    }
    static int accountRows(TestFixture &fx, const QString &where = QStringLiteral("1=1"))
    {
        // Counts rows in the member account table. With the default `1=1` it counts every row.
        return fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE ") + where).toInt();
    }
    static void addVisit(TestFixture &fx, int member, const QDate &day, const QString &type = QStringLiteral("GIRIS"))
    {
        const SqlDialect &d = fx.db().dialect();
        // Every visit is stored at 09:00. The type defaults to GIRIS; the frequency test adds one
        // CIKIS row to show that other types are not counted.
        fx.exec(QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH,SAAT,TIP) VALUES (%1,%2,%3,%4)")
                    .arg(member)
                    .arg(d.dateLiteral(day), d.timeLiteral(QTime(9, 0)), SqlDialect::quote(type)));
    }

private slots:
    // Qt Test runs init before each test function, so every test first goes through the engine
    // requirement macro.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // ------------------------------------------------------------------ new member

    void newMemberDefaults_data()
    {
        // A null string means the test never writes the setting, so the service's own defaults
        // apply.
        QTest::addColumn<QString>("startSetting"); // "" leaves the setting unset
        QTest::addColumn<QString>("endSetting");
        QTest::addColumn<QTime>("dayStart");
        QTest::addColumn<QTime>("dayEnd");
        QTest::newRow("settings unset") << QString() << QString() << QTime(8, 0) << QTime(22, 0);
        QTest::newRow("settings set") << QStringLiteral("07:30") << QStringLiteral("23:15") << QTime(7, 30) << QTime(23, 15);
        QTest::newRow("without leading zero") << QStringLiteral("6:45") << QStringLiteral("21:00:30") << QTime(6, 45)
                                              << QTime(21, 0, 30);
        // An unreadable start setting leaves BASSAAT null, while the valid end setting in the same
        // row is still applied.
        QTest::newRow("not a time: left empty") << QStringLiteral("sabah") << QStringLiteral("22:00") << QTime() << QTime(22, 0);
    }
    void newMemberDefaults()
    {
        QFETCH(QString, startSetting);
        QFETCH(QString, endSetting);
        QFETCH(QTime, dayStart);
        QFETCH(QTime, dayEnd);
        TestFixture fx;
        // Settings are written before the service is built, so the service sees them when it
        // applies new-member defaults.
        if (!startSetting.isEmpty())
            fx.sdm().settings().ConfigWrite(QStringLiteral("Uye Kart"), QStringLiteral("Standart Başlama Saati"), startSetting);
        if (!endSetting.isEmpty())
            fx.sdm().settings().ConfigWrite(QStringLiteral("Uye Kart"), QStringLiteral("Standart Bitiş Saati"), endSetting);
        MemberCardService service(fx.sdm());
        auto ds = memberSet(fx);
        ds->append();
        // Defaults are applied to the freshly appended record. Save then gives it an id and,
        // because no card number was typed, a generated one.
        service.applyNewMemberDefaults(*ds);
        ds->setValue(QStringLiteral("ADI"), QStringLiteral("Ali"));
        service.save(*ds);

        const qint64 id = ds->value(QStringLiteral("UYEID")).toLongLong();
        QVERIFY(id > 0);
        auto saved = memberSet(fx, QStringLiteral("UYEID=") + QString::number(id));
        QCOMPARE(saved->recordCount(), 1);
        QCOMPARE(saved->value(QStringLiteral("AKTIF")).toString(), QStringLiteral("A"));
        QCOMPARE(SqlDialect::parseDateTime(saved->value(QStringLiteral("UYEBAS"))), QDateTime(Today, QTime(0, 0)));
        // The expected end of membership is 30 days after `Today`: 15 December 2026 plus 30 days
        // gives 14 January 2027.
        QCOMPARE(SqlDialect::parseDateTime(saved->value(QStringLiteral("UYEBITIS"))), QDateTime(QDate(2027, 1, 14), QTime(0, 0)));
        const QVariant start = saved->value(QStringLiteral("BASSAAT"));
        // Times of day are stored as date-times on 30 December 1899, so only the time part of the
        // setting varies between rows.
        if (dayStart.isValid())
            QCOMPARE(SqlDialect::parseDateTime(start), QDateTime(QDate(1899, 12, 30), dayStart));
        else
            QVERIFY(start.isNull());
        // Unlike the start time, the end time is expected in every row. Its settings never fail to
        // parse.
        QCOMPARE(SqlDialect::parseDateTime(saved->value(QStringLiteral("BITISSAAT"))), QDateTime(QDate(1899, 12, 30), dayEnd));
        QCOMPARE(saved->value(QStringLiteral("UYEKISITIPI")).toString(), MemberCardService::MainMember);
        // saved without a card number: 100000 plus the id
        QCOMPARE(saved->value(QStringLiteral("KARTNO")).toString(), QString::number(100000 + id));
    }

    // ------------------------------------------------------------------ card numbers

    void savingAgainKeepsOwnCardNumber()
    {
        TestFixture fx;
        addMember(fx, 5, QStringLiteral("7777"));
        MemberCardService service(fx.sdm());
        auto ds = memberSet(fx, QStringLiteral("UYEID=5"));
        ds->edit();
        ds->setValue(QStringLiteral("ADI"), QStringLiteral("Fatma"));
        service.save(*ds);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT ADI FROM UYEKART WHERE UYEID=5")).toString(), QStringLiteral("Fatma"));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT KARTNO FROM UYEKART WHERE UYEID=5")).toString(), QStringLiteral("7777"));
    }

    void cardNumberCheck_data()
    {
        QTest::addColumn<QString>("holderCard");  // card of member 1
        QTest::addColumn<QString>("holderType");  // its person type (null: a spa guest)
        QTest::addColumn<qint64>("memberId");     // the member being edited
        QTest::addColumn<QString>("card");        // the number entered
        QTest::addColumn<bool>("refused");
        // Member 1 holds the number in every row. Each row varies who is editing and what is
        // typed, and `refused` must agree for both the query and the throwing check.
        QTest::newRow("another member's number") << QStringLiteral("5001") << QStringLiteral("Asil") << qint64(2)
                                                 << QStringLiteral("5001") << true;
        QTest::newRow("own number") << QStringLiteral("5001") << QStringLiteral("Asil") << qint64(1) << QStringLiteral("5001")
                                    << false;
        QTest::newRow("free number") << QStringLiteral("5001") << QStringLiteral("Asil") << qint64(2) << QStringLiteral("5002")
                                     << false;
        // A null number is never refused, even though member 1 also has none.
        QTest::newRow("empty number") << QString() << QStringLiteral("Asil") << qint64(2) << QString() << false;
        // The holder has a null person type, as a spa guest has. The service check still refuses
        // the number, although the database index leaves such rows out.
        QTest::newRow("a spa guest's room number") << QStringLiteral("101") << QString() << qint64(2) << QStringLiteral("101")
                                                   << true;
        // A number containing a quote still matches the stored one, so the value reaches the
        // lookup as data rather than breaking the query.
        QTest::newRow("quote in the number") << QStringLiteral("O'1") << QStringLiteral("Asil") << qint64(2)
                                             << QStringLiteral("O'1") << true;
        // The typed text is taken as a literal number that nobody holds, so it is not refused.
        QTest::newRow("sql text") << QStringLiteral("5001") << QStringLiteral("Asil") << qint64(2)
                                  << QStringLiteral("x' OR '1'='1") << false;
    }
    void cardNumberCheck()
    {
        QFETCH(QString, holderCard);
        QFETCH(QString, holderType);
        QFETCH(qint64, memberId);
        QFETCH(QString, card);
        QFETCH(bool, refused);
        TestFixture fx;
        addMember(fx, 1, holderCard, holderType);
        MemberCardService service(fx.sdm());
        // The non-throwing query and the throwing check must agree. When the check throws, its
        // message must be exactly CardInUse.
        QCOMPARE(service.cardNumberInUse(memberId, card), refused);
        try {
            service.checkCardNumber(memberId, card);
            QVERIFY(!refused);
        } catch (const EException &e) {
            QVERIFY(refused);
            QCOMPARE(e.message(), MemberCardService::CardInUse);
        }
    }

    void savingATakenNumberIsRefused()
    {
        TestFixture fx;
        addMember(fx, 1, QStringLiteral("5001"));
        MemberCardService service(fx.sdm());
        auto ds = memberSet(fx);
        ds->append();
        service.applyNewMemberDefaults(*ds);
        ds->setValue(QStringLiteral("KARTNO"), QStringLiteral("5001"));
        try {
            service.save(*ds);
            QFAIL("saved a taken card number");
        } catch (const EException &e) {
            QCOMPARE(e.message(), MemberCardService::CardInUse);
        }
        // After the refusal the record stays in Insert state, so the user can correct the number
        // without retyping the card. The table still holds only member 1.
        QCOMPARE(ds->state(), TDDSet::State::Insert);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEKART")).toInt(), 1);
    }

    // The check passes, then another desk saves a member with the same number before this save
    // reaches the database: the database refuses it and the card shows the card-number message.
    void databaseRefusesASecondMemberWithTheNumber()
    {
        TestFixture fx;
        MemberCardService service(fx.sdm());
        auto ds = memberSet(fx);
        ds->append();
        service.applyNewMemberDefaults(*ds);
        ds->setValue(QStringLiteral("KARTNO"), QStringLiteral("5001"));
        // BeforePost runs after the service's check has passed but before the insert. Adding
        // member 900 here takes the number first, so the refusal must come from the database's
        // unique index. Save turns that error into the CardInUse message.
        ds->BeforePost = [&fx](TDDSet &) { addMember(fx, 900, QStringLiteral("5001"), QStringLiteral("Eş")); };
        try {
            service.save(*ds);
            QFAIL("the database took a second member with the number");
        } catch (const EException &e) {
            QCOMPARE(e.message(), MemberCardService::CardInUse);
        }
        // The refused insert leaves the record editable, and member 900 stays the only holder of
        // 5001.
        QCOMPARE(ds->state(), TDDSet::State::Insert);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEKART WHERE KARTNO='5001'")).toInt(), 1);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT UYEID FROM UYEKART WHERE KARTNO='5001'")).toInt(), 900);
    }

    void secondMemberInsertIsRefused()
    {
        TestFixture fx;
        addMember(fx, 1, QStringLiteral("5001"));
        try {
            // A direct insert bypasses the service. The database itself reports a unique
            // violation, classified as UniqueViolation.
            fx.db().execOrThrow(QStringLiteral("INSERT INTO UYEKART (UYEID,KARTNO,UYEKISITIPI) VALUES (2,'5001','Çocuk')"));
            QFAIL("the database took a second member with the number");
        } catch (const EDatabaseError &e) {
            QCOMPARE(e.errorClass(), SqlErrorClass::UniqueViolation);
        }
        // a row's own update keeps its number
        fx.db().execOrThrow(QStringLiteral("UPDATE UYEKART SET ADI='Can' WHERE UYEID=1"));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEKART")).toInt(), 1);
    }

    // Spa guests keep the room number as card number and share it; members without a number
    // never collide.
    void rowsTheIndexLeavesOut_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("firstType");
        QTest::addColumn<QString>("secondType");
        // Each row inserts two members with the same card. All must succeed, because the unique
        // rule skips rows whose person type is null or empty and rows whose number is null or
        // empty.
        QTest::newRow("two guests of one room") << QStringLiteral("101") << QString() << QString();
        QTest::newRow("cash folio guests") << QStringLiteral("T9999") << QString() << QString();
        QTest::newRow("guest with empty person type") << QStringLiteral("102") << QString() << QStringLiteral("");
        QTest::newRow("member and guest") << QStringLiteral("103") << QStringLiteral("Asil") << QString();
        QTest::newRow("members without number") << QString() << QStringLiteral("Asil") << QStringLiteral("Eş");
        QTest::newRow("members with empty number") << QStringLiteral("") << QStringLiteral("Asil") << QStringLiteral("Asil");
    }
    // Both rows use the same card and may differ only in person type. A count of 2 shows that
    // neither insert was refused.
    void rowsTheIndexLeavesOut()
    {
        QFETCH(QString, card);
        QFETCH(QString, firstType);
        QFETCH(QString, secondType);
        TestFixture fx;
        addMember(fx, 1, card, firstType);
        addMember(fx, 2, card, secondType);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEKART")).toInt(), 2);
    }

    // ------------------------------------------------------------------ "Hesaba Aktar"

    void postsFeeAndPayment_data()
    {
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QVariant>("paid");
        QTest::addColumn<double>("feeValue");
        QTest::addColumn<double>("paidValue"); // 0: no payment row
        QTest::addColumn<QString>("feeText");  // the fee as the card shows it
        // With nothing paid, or an empty paid value, only the fee row is written. `paidValue` 0
        // makes the test expect one account row and no payment document.
        QTest::newRow("fee only") << QVariant(500.0) << QVariant(0.0) << 500.0 << 0.0 << QStringLiteral("500");
        QTest::newRow("nothing paid (empty)") << QVariant(500.0) << QVariant() << 500.0 << 0.0 << QStringLiteral("500");
        QTest::newRow("fee and payment") << QVariant(500.0) << QVariant(200.0) << 500.0 << 200.0 << QStringLiteral("500");
        // Turkish-formatted input: `1.250,50` is read as 1250.5 and `250,5` as 250.5. The
        // description then shows the fee as `1250,5`, with a decimal comma and no grouping.
        QTest::newRow("typed with decimal comma") << QVariant(QStringLiteral("1.250,50")) << QVariant(QStringLiteral("250,5"))
                                                  << 1250.5 << 250.5 << QStringLiteral("1250,5");
        // A zero fee still writes a fee row with GELIR 0, followed by the payment row, so the
        // balance comes out at 0 − 100 = −100.
        QTest::newRow("paid in advance only") << QVariant(0.0) << QVariant(100.0) << 0.0 << 100.0 << QStringLiteral("0");
    }
    void postsFeeAndPayment()
    {
        QFETCH(QVariant, amount);
        QFETCH(QVariant, paid);
        QFETCH(double, feeValue);
        QFETCH(double, paidValue);
        QFETCH(QString, feeText);
        TestFixture fx;
        addMemberWithType(fx, 7);
        MemberCardService service(fx.sdm());
        const auto posted = service.postMembershipFee(fee(7, amount, paid));

        // For a 500 fee the full description is `AYLIK 01.12.2026-31.12.2026 Arası Asil 500YTL
        // Üyelik Ücreti`. It is built from the type name, the period as dd.MM.yyyy, the person
        // type and the fee text.
        const QString description = QStringLiteral("AYLIK 01.12.2026-31.12.2026 Arası Asil ") + feeText
                                    + QStringLiteral("YTL Üyelik Ücreti");
        QCOMPARE(posted.description, description);
        // Two rows when something was paid (fee and payment), otherwise one.
        QCOMPARE(accountRows(fx), paidValue != 0 ? 2 : 1);

        QSqlQuery q = fx.db().query();
        // Ordering by row id puts the fee row first and the payment row second. The column indexes
        // below follow this select list.
        QVERIFY(fx.db().exec(q, QStringLiteral("SELECT UYEID,TARIH,ACIKLAMA,EVRAKNO,GELIR,TAHSILAT,ISLEM,GERCEK,OK,ISLEMTIPI "
                                               "FROM UYEISLEM ORDER BY UYEISLEMID")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 7);
        QCOMPARE(SqlDialect::parseDateTime(q.value(1)), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        QCOMPARE(q.value(2).toString(), description);
        QCOMPARE(q.value(3).toString(), QStringLiteral("1"));
        QCOMPARE(q.value(4).toDouble(), feeValue);
        QCOMPARE(q.value(5).toDouble(), 0.0);
        QCOMPARE(q.value(6).toString(), QStringLiteral("AYLIK"));
        QCOMPARE(q.value(7).toInt(), 0);
        QCOMPARE(q.value(8).toInt(), 0);
        QCOMPARE(q.value(9).toInt(), 1);
        // Each written row adds one notice to the UI. The list is compared in order after both
        // rows have been checked.
        QStringList shown {description + QStringLiteral(" Gelir Eklendi.")};
        if (paidValue != 0) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 7);
            QCOMPARE(SqlDialect::parseDateTime(q.value(1)), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
            QCOMPARE(q.value(3).toString(), QStringLiteral("2"));
            QCOMPARE(q.value(4).toDouble(), 0.0);
            QCOMPARE(q.value(5).toDouble(), paidValue);
            QCOMPARE(q.value(6).toString(), QStringLiteral("NAKIT"));
            QCOMPARE(q.value(9).toInt(), 1);
            shown << description + QStringLiteral(" Ödemesi Eklendi.");
            // Document numbers count up from 1 in a fresh database, so the fee gets 1 and the
            // payment 2.
            QCOMPARE(posted.paymentDocument, QStringLiteral("2"));
        } else {
            QCOMPARE(posted.paymentDocument, QString());
        }
        QVERIFY(!q.next());
        q.finish();
        QCOMPARE(posted.feeDocument, QStringLiteral("1"));
        QCOMPARE(fx.ui.texts(), shown);
        // membership rows: the membership balance carries them, the extra balance none
        const auto balances = Balances::memberBalances(fx.db(), 7);
        QVERIFY(balances.membership.has_value());
        // The membership balance is fee minus payment. For example, 500 − 200 = 300 within half a
        // cent. The extra balance must have no value at all, not a zero.
        QVERIFY(qAbs(*balances.membership - (feeValue - paidValue)) < 0.005);
        QCOMPARE(balances.extra.has_value(), false);
        // The card's balance text uses two decimals. For the 500 and 200 row it shows `300,00`,
        // formatted the same way as DataSetTotals.
        QCOMPARE(service.balanceText(7), DataSetTotals::numberText(feeValue - paidValue, 2));
    }

    void secondFeeForThePeriodIsRefused_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("refused");
        // A fee for 1–31 December with type 3 is already posted before each row. Each row tries a
        // second fee with the given period and type.
        QTest::newRow("same period and type") << QDate(2026, 12, 1) << QDate(2026, 12, 31) << 3 << true;
        // A period from 15 November to 1 December contains the posted fee's date (1 December) and
        // has the same type, so it is refused.
        QTest::newRow("period containing the fee's date") << QDate(2026, 11, 15) << QDate(2026, 12, 1) << 3 << true;
        // Type 4 is inserted as YILLIK just before posting. The same period under another type is
        // accepted.
        QTest::newRow("another type") << QDate(2026, 12, 1) << QDate(2026, 12, 31) << 4 << false;
        QTest::newRow("next period") << QDate(2027, 1, 1) << QDate(2027, 1, 31) << 3 << false;
    }
    void secondFeeForThePeriodIsRefused()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, type);
        QFETCH(bool, refused);
        TestFixture fx;
        addMemberWithType(fx, 7);
        fx.exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI) VALUES (4,'YILLIK')"));
        MemberCardService service(fx.sdm());
        service.postMembershipFee(fee(7, 500.0, 100.0));
        QCOMPARE(accountRows(fx), 2);
        fx.ui.clear();
        try {
            const auto posted = service.postMembershipFee(fee(7, 500.0, 100.0, start, end, type));
            QVERIFY(!refused);
            // The first post used documents 1 and 2, so an accepted second post gets 3 and 4.
            QCOMPARE(posted.feeDocument, QStringLiteral("3"));
            QCOMPARE(posted.paymentDocument, QStringLiteral("4"));
            QCOMPARE(accountRows(fx), 4);
        } catch (const EException &e) {
            QVERIFY(refused);
            QCOMPARE(e.message(), MemberCardService::FeeAlreadyPosted);
            QCOMPARE(accountRows(fx), 2);
            // The UI was cleared after the first post. A refused post must neither show any
            // message nor leave a transaction open.
            QVERIFY(fx.ui.messages.isEmpty());
        }
        // Whether the post succeeded or was refused, no transaction may stay open on the
        // connection.
        QVERIFY(!fx.db().inTransaction());
    }

    void feeRefusals_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<qint64>("member");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QString>("message");
        const QDate s(2026, 12, 1), e(2026, 12, 31);
        // A missing start or end is reported as StartUnknown in both cases.
        QTest::newRow("no start") << QDate() << e << QVariant(3) << qint64(7) << QVariant(500.0) << MemberCardService::StartUnknown;
        QTest::newRow("no end") << s << QDate() << QVariant(3) << qint64(7) << QVariant(500.0) << MemberCardService::StartUnknown;
        // With the dates and the type both missing, the date message wins, so the dates are
        // checked before the type.
        QTest::newRow("no dates and no type") << QDate() << QDate() << QVariant() << qint64(7) << QVariant(500.0)
                                              << MemberCardService::StartUnknown;
        QTest::newRow("no type") << s << e << QVariant() << qint64(7) << QVariant(500.0) << MemberCardService::TypeUnknown;
        QTest::newRow("type 0") << s << e << QVariant(0) << qint64(7) << QVariant(500.0) << MemberCardService::TypeUnknown;
        QTest::newRow("unknown type") << s << e << QVariant(99) << qint64(7) << QVariant(500.0) << MemberCardService::TypeUnknown;
        // Member 8 was never inserted. Posting for an id with no saved card is refused before
        // anything is written.
        QTest::newRow("member not saved") << s << e << QVariant(3) << qint64(8) << QVariant(500.0)
                                          << MemberCardService::MemberNotSaved;
        // The refusal message is AmountInvalid followed by the text that was typed.
        QTest::newRow("fee not a number") << s << e << QVariant(3) << qint64(7) << QVariant(QStringLiteral("beş yüz"))
                                          << MemberCardService::AmountInvalid + QStringLiteral("beş yüz");
    }
    void feeRefusals()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QVariant, type);
        QFETCH(qint64, member);
        QFETCH(QVariant, amount);
        QFETCH(QString, message);
        TestFixture fx;
        addMemberWithType(fx, 7);
        MemberCardService service(fx.sdm());
        try {
            service.postMembershipFee(fee(member, amount, 100.0, start, end, type));
            QFAIL("the fee was posted");
        } catch (const EException &e) {
            QCOMPARE(e.message(), message);
        }
        // Every refusal leaves the account table empty and shows no UI message.
        QCOMPARE(accountRows(fx), 0);
        QVERIFY(fx.ui.messages.isEmpty());
    }

    // The payment row fails after the fee row was written: neither stays, and the next post works.
    void failingPaymentLeavesNoFee()
    {
        TestFixture fx;
        addMemberWithType(fx, 7);
        // one membership row per member: the payment row breaks it
        fx.exec(QStringLiteral("CREATE UNIQUE INDEX UX_TEST_ONEROW ON UYEISLEM (UYEID, ISLEMTIPI)"));
        // The index created above allows one row per member and ISLEMTIPI. The fee and payment
        // rows both carry ISLEMTIPI 1, so the payment insert violates it after the fee row went
        // in.
        MemberCardService service(fx.sdm());
        try {
            service.postMembershipFee(fee(7, 500.0, 200.0));
            QFAIL("the payment was written");
        } catch (const EDatabaseError &e) {
            // The database error reaches the caller unchanged, not as a message of the service.
            QCOMPARE(e.errorClass(), SqlErrorClass::UniqueViolation);
        }
        // No rows remain, which means the fee row was rolled back together with the failed
        // payment. No transaction stays open and no notice was shown.
        QCOMPARE(accountRows(fx), 0);
        QVERIFY(!fx.db().inTransaction());
        QVERIFY(fx.ui.messages.isEmpty());

        // the connection is usable, and the numbers of the failed post were handed back
        const auto posted = service.postMembershipFee(fee(7, 500.0, 0.0));
        // The new fee gets document 1 again. The document number used by the failed post was not
        // consumed.
        QCOMPARE(posted.feeDocument, QStringLiteral("1"));
        QCOMPARE(accountRows(fx), 1);
    }

    void feeOfTheCard()
    {
        TestFixture fx;
        // The extra columns set the period, type 3, a fee of 450 and 50 paid on the saved row, so
        // feeOf can be checked against known values.
        addMember(fx, 7, QStringLiteral("7"), QStringLiteral("Çocuk"), QStringLiteral("UYEBAS,UYEBITIS,UTIPID,UYETUTAR,ODENEN"),
                  QStringLiteral("'2026-12-01 00:00:00','2026-12-31 00:00:00',3,450,50"));
        auto ds = memberSet(fx, QStringLiteral("UYEID=7"));
        const auto f = MemberCardService::feeOf(*ds);
        QCOMPARE(f.memberId, qint64(7));
        QCOMPARE(SqlDialect::parseDateTime(f.start).date(), QDate(2026, 12, 1));
        QCOMPARE(SqlDialect::parseDateTime(f.end).date(), QDate(2026, 12, 31));
        QCOMPARE(f.typeId.toInt(), 3);
        QCOMPARE(f.personType, QStringLiteral("Çocuk"));
        QCOMPARE(f.fee.toDouble(), 450.0);
        QCOMPARE(f.paid.toDouble(), 50.0);
    }

    // ------------------------------------------------------------------ "Hesapla"

    void visitFrequency_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("interval");
        // Member 7 entered on 15 and 20 December within 11–20 December: 2 entries over 10 days, so
        // 10 / 2 = 5,00 days per entry.
        QTest::newRow("10 days, 2 entries") << QDate(2026, 12, 11) << QDate(2026, 12, 20) << 2 << 10
                                            << QStringLiteral("5,00 Günde Bir");
        // On 10 December alone member 7 entered twice. More entries than days switches the text to
        // entries per day: 2 / 1 = 2,00.
        QTest::newRow("one day, 2 entries") << QDate(2026, 12, 10) << QDate(2026, 12, 10) << 2 << 1
                                            << QStringLiteral("Günde 2,00 Defa");
        // The entries on 1 December and twice on 10 December make 3 in 10 days, and 10 / 3 gives
        // `3,33`.
        QTest::newRow("3 entries in 10 days") << QDate(2026, 12, 1) << QDate(2026, 12, 10) << 3 << 10
                                              << QStringLiteral("3,33 Günde Bir");
        // No entries in November gives the `Geçersiz` text, while the count of days (30) is still
        // reported.
        QTest::newRow("no entries") << QDate(2026, 11, 1) << QDate(2026, 11, 30) << 0 << 30 << QStringLiteral("Geçersiz");
        // When `from` is after `to`, the expected result is 0 entries, 1 day and `Geçersiz`.
        QTest::newRow("from after to") << QDate(2026, 12, 11) << QDate(2026, 12, 10) << 0 << 1 << QStringLiteral("Geçersiz");
    }
    void visitFrequency()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, count);
        QFETCH(int, days);
        QFETCH(QString, interval);
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("7"));
        addMember(fx, 8, QStringLiteral("8"));
        // entries of member 7: 1, 10 (twice), 15 and 20 December; and what is not counted
        addVisit(fx, 7, QDate(2026, 12, 1));
        // The two visits on one day count separately, which is what gives 2 entries in the one-day
        // row.
        addVisit(fx, 7, QDate(2026, 12, 10));
        addVisit(fx, 7, QDate(2026, 12, 10));
        addVisit(fx, 7, QDate(2026, 12, 15));
        addVisit(fx, 7, QDate(2026, 12, 20));
        // A CIKIS row on member 7's dates and member 8's GIRIS row fall inside several ranges. The
        // expected counts show that neither is counted.
        addVisit(fx, 7, QDate(2026, 12, 12), QStringLiteral("CIKIS"));
        addVisit(fx, 8, QDate(2026, 12, 12));
        MemberCardService service(fx.sdm());
        const auto f = service.visitFrequency(7, from, to);
        QCOMPARE(f.count, count);
        QCOMPARE(f.days, days);
        QCOMPARE(f.countText, QString::number(count));
        QCOMPARE(f.intervalText, interval);
    }

    void intervalText_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // When days and count are equal, the text keeps the days-per-entry form (7 / 7 = `1,00`).
        QTest::newRow("one a day") << 7 << 7 << QStringLiteral("1,00 Günde Bir");
        // Days per entry is written with a dot as thousands separator and two decimals: 3650 / 1
        // gives `3.650,00`.
        QTest::newRow("thousands separated") << 3650 << 1 << QStringLiteral("3.650,00 Günde Bir");
        // More entries than days gives entries per day: 3 / 1 = `3,00`.
        QTest::newRow("three a day") << 1 << 3 << QStringLiteral("Günde 3,00 Defa");
        QTest::newRow("none") << 5 << 0 << QStringLiteral("Geçersiz");
    }
    void intervalText()
    {
        QFETCH(int, days);
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(MemberCardService::intervalText(days, count), text);
    }

    // ------------------------------------------------------------------ age

    void age_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("age"); // -1: no age
        QTest::newRow("birthday today") << QDate(1990, 12, 15) << QDate(2026, 12, 15) << 36;
        QTest::newRow("birthday tomorrow") << QDate(1990, 12, 16) << QDate(2026, 12, 15) << 35;
        QTest::newRow("birthday yesterday") << QDate(1990, 12, 14) << QDate(2026, 12, 15) << 36;
        QTest::newRow("birth month later") << QDate(1990, 1, 15) << QDate(2026, 12, 15) << 36;
        QTest::newRow("birth month to come") << QDate(1990, 12, 31) << QDate(2026, 1, 1) << 35;
        // A 29 February birthday is not yet reached on 28 February of a common year.
        QTest::newRow("29 Feb, on 28 Feb of a common year") << QDate(2000, 2, 29) << QDate(2025, 2, 28) << 24;
        // On 1 March of a common year the 29 February birthday counts as reached.
        QTest::newRow("29 Feb, on 1 Mar of a common year") << QDate(2000, 2, 29) << QDate(2025, 3, 1) << 25;
        QTest::newRow("29 Feb, on 28 Feb of a leap year") << QDate(2000, 2, 29) << QDate(2028, 2, 28) << 27;
        QTest::newRow("29 Feb, on 29 Feb of a leap year") << QDate(2000, 2, 29) << QDate(2028, 2, 29) << 28;
        QTest::newRow("born today") << QDate(2026, 12, 15) << QDate(2026, 12, 15) << 0;
        QTest::newRow("no birth date") << QDate() << QDate(2026, 12, 15) << -1;
    }
    void age()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, today);
        QFETCH(int, age);
        const auto got = MemberCardService::ageOn(birth, today);
        QCOMPARE(got.has_value(), age >= 0);
        if (got)
            QCOMPARE(*got, age);
    }

    void birthDateForAge_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("birth");
        // With `Today` of 15 December 2026, an age of 30 gives 1 January of 2026 − 30 = 1996.
        QTest::newRow("30") << QStringLiteral("30") << QDate(1996, 1, 1);
        QTest::newRow("blanks around") << QStringLiteral(" 5 ") << QDate(2021, 1, 1);
        // Text that is not a number is taken as age 0, giving 1 January of the current year, the
        // same as empty text.
        QTest::newRow("not a number") << QStringLiteral("otuz") << QDate(2026, 1, 1);
        QTest::newRow("empty") << QString() << QDate(2026, 1, 1);
    }
    void birthDateForAge()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, birth);
        QCOMPARE(MemberCardService::birthDateForAge(typed, Today), birth);
    }

    void askAge_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QDate>("birth");
        // The answer 40 sets the birth date to 1 January 1986. A cancelled dialog leaves the
        // stored 20 June 1990.
        QTest::newRow("40") << true << QDate(1986, 1, 1);
        QTest::newRow("cancelled: unchanged") << false << QDate(1990, 6, 20);
    }
    void askAge()
    {
        QFETCH(bool, answered);
        QFETCH(QDate, birth);
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("7"), QStringLiteral("Asil"), QStringLiteral("DTARIHI"),
                  QStringLiteral("'1990-06-20 00:00:00'"));
        if (answered)
            fx.ui.inputAnswers.enqueue(QStringLiteral("40"));
        MemberCardService service(fx.sdm());
        auto ds = memberSet(fx, QStringLiteral("UYEID=7"));
        QCOMPARE(service.askAge(*ds), answered);
        // Exactly one question is asked, whether or not it is answered.
        QCOMPARE(fx.ui.questions, QStringList {QStringLiteral("Morvani Rovidud|Üyenin Yaşını Giriniz")});
        // The record is in Edit state after both answer and cancel.
        QCOMPARE(ds->state(), TDDSet::State::Edit);
        QCOMPARE(SqlDialect::parseDateTime(ds->value(QStringLiteral("DTARIHI"))).date(), birth);
    }

    void computedColumns()
    {
        TestFixture fx;
        addMember(fx, 7, QStringLiteral("7"), QStringLiteral("Asil"), QStringLiteral("DTARIHI"),
                  QStringLiteral("'2000-12-16 00:00:00'"));
        addMember(fx, 8, QStringLiteral("8"));
        MemberCardService service(fx.sdm());
        TDDSet ds(nullptr, QStringLiteral("tUye"));
        ds.setConnection(&fx.db());
        ds.eTableName = QStringLiteral("UYEKART");
        // Ordering by id makes member 7, who has a birth date, the first record and member 8 the
        // second.
        ds.eOrder = QStringLiteral("UYEID");
        ds.addField(QStringLiteral("UYEID"), FieldKind::Integer);
        ds.addField(QStringLiteral("ADI"), FieldKind::String, 25);
        ds.addField(QStringLiteral("SOYADI"), FieldKind::String, 25);
        ds.addField(QStringLiteral("DTARIHI"), FieldKind::DateTime);
        ds.addCalculatedField(QStringLiteral("UYEYASI"), FieldKind::Integer);
        ds.addCalculatedField(QStringLiteral("ADISOYADI"), FieldKind::String, 51);
        ds.addCalculatedField(QStringLiteral("CDOGUMAY"), FieldKind::Integer);
        // Calculated fields are filled by the service each time a record is computed, so the hook
        // must be set before open.
        ds.OnCalcFields = [&service](TDDSet &d) { service.calcFields(d); };
        ds.open();
        QCOMPARE(ds.recordCount(), 2);
        // Born 16 December 2000 and checked on 15 December 2026, the member is 25, because the
        // birthday falls one day after `Today`.
        QCOMPARE(ds.value(QStringLiteral("UYEYASI")).toInt(), 25); // 26 tomorrow
        QCOMPARE(ds.value(QStringLiteral("ADISOYADI")).toString(), QStringLiteral("Ayşe Yılmaz"));
        QCOMPARE(ds.value(QStringLiteral("CDOGUMAY")).toInt(), 12);
        ds.next();
        // Member 8 has no birth date, so both the age and the birth month stay null rather than 0.
        QVERIFY(ds.fieldByName(QStringLiteral("UYEYASI"))->isNull());
        QVERIFY(ds.fieldByName(QStringLiteral("CDOGUMAY"))->isNull());
    }

    // ------------------------------------------------------------------ "Yeni Kart Aç"

    void newCardForFamily_data()
    {
        QTest::addColumn<int>("relative");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("personType");
        // The relative is stored as an int because a QTest data column needs a registered meta
        // type, and the enum is not registered here. It is cast back when used.
        QTest::newRow("spouse") << int(MemberCardService::Relative::Spouse) << QStringLiteral("Zeynep")
                                << MemberCardService::Spouse;
        QTest::newRow("first child") << int(MemberCardService::Relative::FirstChild) << QStringLiteral("Ece")
                                     << MemberCardService::Child;
        QTest::newRow("second child") << int(MemberCardService::Relative::SecondChild) << QStringLiteral("Mert")
                                      << MemberCardService::Child;
    }
    void newCardForFamily()
    {
        QFETCH(int, relative);
        QFETCH(QString, name);
        QFETCH(QString, personType);
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,UYEKISITIPI,ESININADI,CCKADI1,CCKADI2) "
                               "VALUES (7,'Ahmet','Kaya','7','Asil','Zeynep','Ece','Mert')"));
        MemberCardService service(fx.sdm());
        auto ds = memberSet(fx, QStringLiteral("UYEID=7"));
        // Starting a relative card appends a new record. The surname is copied and the name is
        // taken from the spouse or child column chosen. The new card is linked to member 7 through
        // ASILUYEID.
        QVERIFY(service.startRelativeCard(*ds, MemberCardService::Relative(relative)));
        QCOMPARE(ds->state(), TDDSet::State::Insert);
        QCOMPARE(ds->value(QStringLiteral("ASILUYEID")).toInt(), 7);
        QCOMPARE(ds->value(QStringLiteral("ADI")).toString(), name);
        QCOMPARE(ds->value(QStringLiteral("SOYADI")).toString(), QStringLiteral("Kaya"));
        QCOMPARE(ds->value(QStringLiteral("UYEKISITIPI")).toString(), personType);
        QCOMPARE(ds->value(QStringLiteral("AKTIF")).toString(), QStringLiteral("A"));
        const qint64 id = ds->value(QStringLiteral("UYEID")).toLongLong();
        // The new record already has its own id before save, so it never takes the main member's
        // id.
        QVERIFY(id != 7);
        service.save(*ds);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT KARTNO FROM UYEKART WHERE UYEID=") + QString::number(id)).toString(),
                 QString::number(100000 + id));
    }

    void noNewCardWithoutName()
    {
        TestFixture fx;
        // The spouse name is only blanks and the child columns are null, so there is no relative
        // to open a card for.
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,UYEKISITIPI,ESININADI) "
                               "VALUES (7,'Ahmet','Kaya','7','Asil','  ')"));
        MemberCardService service(fx.sdm());
        auto ds = memberSet(fx, QStringLiteral("UYEID=7"));
        // A blank-only name counts as no name, and both calls return false.
        QVERIFY(!service.startRelativeCard(*ds, MemberCardService::Relative::Spouse));
        QVERIFY(!service.startRelativeCard(*ds, MemberCardService::Relative::FirstChild));
        // After the refusals nothing was appended: the record stays in Browse state and the set
        // still holds only member 7.
        QCOMPARE(ds->state(), TDDSet::State::Browse);
        QCOMPARE(ds->recordCount(), 1);
    }
};

// All date expectations are derived from 15 December 2026, including the end of membership, ages
// and birth dates computed from an age.
const QDate tst_MemberCard::Today(2026, 12, 15);

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because this
// class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(tst_MemberCard)
#include "tst_membercard.moc"
