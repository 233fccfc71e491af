/*
 * Fills a fresh database with DemoClub::fill and checks the demo data with SQL counts. Members,
 * visits, account rows, agenda bookings, currency rates, exercise programs and counters are
 * covered, as are the check-in desk and the demo hotel. init() builds a new TestFixture before
 * each test and cleanup() drops it, so each test fills an empty database. DemoClub::fill refuses a
 * database that already holds data, as refusesUsedDatabase shows. The helpers column() and count()
 * run statements on the fixture's connection.
 */
#include "TestFixture.h"

#include "sales/Balances.h"
#include "app/DemoClub.h"
#include "core/ConnectionSettings.h"
#include "core/Counters.h"
#include "core/MorvaniDB.h"
#include "members/CheckInService.h"
#include "core/EException.h"
#include "core/SqlDialect.h"

#include <QHash>
#include <QSqlQuery>
#include <QImage>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// Smaller than a full demo so each test stays fast. The counts asserted below follow from these
// numbers, for example 900 closed visits plus 12 open ones give 912.
DemoClub::Options small()
{
    DemoClub::Options o;
    o.members = 120;
    o.visits = 900;
    o.openVisits = 12;
    o.reservations = 80;
    o.historyDays = 60;
    return o;
}

// Stops the whole test run if the statement fails, so a broken query never looks like an empty
// result. It returns the first column of every row as text.
QStringList column(TMorvaniDB &db, const QString &sql)
{
    QSqlQuery q = db.query();
    if (!db.exec(q, sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(db.lastError().text()));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Reads the single value of an aggregate query as a 64-bit integer, matching the qint64 fields of
// DemoClub::Summary.
qint64 count(TestFixture &fx, const QString &sql)
{
    return fx.scalar(sql).toLongLong();
}

} // namespace

class TestDemoClub : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        // Each test needs its own empty database because fill refuses one that already holds data.
        m_fx = std::make_unique<TestFixture>();
    }

    void cleanup() { m_fx.reset(); }

    void fillsConsistentRows()
    {
        const DemoClub::Summary s = DemoClub::fill(fx().sdm(), small());
        QCOMPARE(s.members, qint64(120));
        QCOMPARE(s.openVisits, qint64(12));
        // The visit total counts open visits too: 900 closed plus 12 open make 912.
        QCOMPARE(s.visits, qint64(912));
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEKART")), s.members);
        QVERIFY(s.accountRows > s.members); // every member has at least the fee row
        QVERIFY(s.reservations > 0);

        // every visit, account row and reservation names an existing member
        // (blocked times of the agenda are no member's)
        for (const char *table : {"UYEGELIS", "UYEISLEM", "AJANDA"})
            QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM %1 T WHERE NOT EXISTS "
                                                "(SELECT 1 FROM UYEKART K WHERE K.UYEID=T.UYEID)")
                                         .arg(QString::fromLatin1(table))
                                     + (qstrcmp(table, "AJANDA") == 0 ? QStringLiteral(" AND DURUM<>2") : QString())),
                     qint64(0));
        // visits carry the member's card and name as the desk copies them
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEGELIS G JOIN UYEKART K ON K.UYEID=G.UYEID "
                                            "WHERE G.KARTNO<>K.KARTNO OR G.ADISOYADI<>K.ADI||' '||K.SOYADI")),
                 qint64(0));
        // open visits are today's, each with a key no other open visit holds
        const QString today = fx().db().dialect().dateLiteral(fx().sdm().context().today());
        // An open visit is one with no exit time; none may be dated on a day other than today.
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE CIKISSAAT IS NULL AND TARIH<>")
                                 + today),
                 qint64(0));
        // There are as many distinct non-empty keys among open visits as there are open visits, so
        // each open visit has its own key.
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(DISTINCT ANAHTARNO) FROM UYEGELIS WHERE CIKISSAAT IS NULL "
                                            "AND ANAHTARNO<>''")),
                 s.openVisits);
        // A closed visit must be of type CIKTI and dated before today, because the only visits
        // made today are the open ones.
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE CIKISSAAT IS NOT NULL AND "
                                            "(TIP<>'CIKTI' OR TARIH>=") + today + QLatin1Char(')')),
                 qint64(0));
        // members: unique card numbers, all main members, a membership type each
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(DISTINCT KARTNO) FROM UYEKART")), s.members);
        // Every demo member is of kind Asil.
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEKART WHERE UYEKISITIPI<>'Asil'")), qint64(0));
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEKART K WHERE NOT EXISTS "
                                            "(SELECT 1 FROM UYELIKTIP T WHERE T.UTIPID=K.UTIPID)")),
                 qint64(0));
        // the state follows the end date, as the expiry update leaves it
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEKART WHERE (AKTIF='A' AND UYEBITIS<") + today
                                 + QStringLiteral(") OR (AKTIF='P' AND UYEBITIS>=") + today + QLatin1Char(')')),
                 qint64(0));
        // one membership fee (kind 1) per member, named after the member's type
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEISLEM I JOIN UYEKART K ON K.UYEID=I.UYEID "
                                            "JOIN UYELIKTIP T ON T.UTIPID=K.UTIPID WHERE I.ISLEMTIPI=1 AND I.GELIR>0 "
                                            "AND I.ISLEM=T.UYELIKTIPI")),
                 s.members);
        // Besides the fees there must be at least one income row of kind 0.
        QVERIFY(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEISLEM WHERE ISLEMTIPI=0 AND GELIR>0")) > 0);
        // the sale types offered for sale come with prices
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP WHERE ISLEMADI='MASAJ' AND FIYAT>0")),
                 qint64(1));
    }

    void balancesHaveDebtorsAndCreditors()
    {
        DemoClub::fill(fx().sdm(), small());
        int debtors = 0, creditors = 0;
        const QStringList ids = column(fx().db(), QStringLiteral("SELECT UYEID FROM UYEKART ORDER BY UYEID"));
        for (const QString &id : ids) {
            const Balances::MemberBalances b = Balances::memberBalances(fx().db(), id.toLongLong());
            QVERIFY(b.total.has_value()); // every member has account rows
            // A band of half a cent on either side keeps rounding residue from turning a settled
            // member into a debtor or creditor.
            if (*b.total > 0.005)
                ++debtors;
            else if (*b.total < -0.005)
                ++creditors;
        }
        QVERIFY(debtors > 0);
        QVERIFY(creditors > 0);
        // The strict inequality requires at least one member whose total falls inside the settled
        // band.
        QVERIFY(debtors + creditors < ids.size()); // most have settled
        // the visitor list shows both kinds among those inside
        const QStringList inside = column(fx().db(), QStringLiteral("SELECT DISTINCT UYEID FROM UYEGELIS WHERE "
                                                                    "CIKISSAAT IS NULL"));
        bool owes = false, credit = false;
        for (const QString &id : inside) {
            // value_or(0) counts a member inside with no account rows as settled.
            const double total = Balances::memberBalances(fx().db(), id.toLongLong()).total.value_or(0);
            owes = owes || total > 0.005;
            credit = credit || total < -0.005;
        }
        QVERIFY(owes);
        QVERIFY(credit);
    }

    void reservationsDoNotCollide()
    {
        DemoClub::fill(fx().sdm(), small());
        // no staff member or place is booked twice at one time (cancelled bookings aside); a
        // blocked time (DURUM 2) holds its staff member too, and a second staff member
        // (GOREVLIID2) is held like the first
        for (const char *resource : {"GOREVLIID", "MEKANID"})
            QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM AJANDA A JOIN AJANDA B ON A.ID<B.ID AND "
                                                "A.%1=B.%1 AND A.START<B.FINISH AND B.START<A.FINISH WHERE "
                                                "A.DURUM<>9 AND B.DURUM<>9")
                                     .arg(QString::fromLatin1(resource))),
                     qint64(0));
        // The first condition is not ordered by ID because it is asymmetric: it pairs one
        // booking's second staff member with any booking's first. The second is symmetric, so
        // A.ID<B.ID counts each pair once. The third catches a single booking that names the same
        // staff member twice.
        for (const char *pair : {"A.GOREVLIID2=B.GOREVLIID", "A.GOREVLIID2=B.GOREVLIID2 AND A.ID<B.ID",
                                 "A.GOREVLIID2=A.GOREVLIID AND A.ID=B.ID"})
            QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM AJANDA A JOIN AJANDA B ON %1 AND "
                                                "A.START<B.FINISH AND B.START<A.FINISH WHERE A.DURUM<>9 AND "
                                                "B.DURUM<>9")
                                     .arg(QString::fromLatin1(pair))),
                     qint64(0));
        // every reservation names resources that exist and are linked to its service (a blocked
        // time names only its staff member); so does a second staff member
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM AJANDA A WHERE A.DURUM<>2 AND (NOT EXISTS (SELECT 1 "
                                            "FROM KRHIZMETGOREVLI L WHERE L.HIZMETID=A.HIZMETID AND "
                                            "L.GOREVLIID=A.GOREVLIID) OR NOT EXISTS (SELECT 1 FROM KRMEKANHIZMET L "
                                            "WHERE L.MEKANID=A.MEKANID AND L.HIZMETID=A.HIZMETID) OR (A.GOREVLIID2 IS "
                                            "NOT NULL AND NOT EXISTS (SELECT 1 FROM KRHIZMETGOREVLI L WHERE "
                                            "L.HIZMETID=A.HIZMETID AND L.GOREVLIID=A.GOREVLIID2)))")),
                 qint64(0));
        // A blocked time (DURUM 2) names a staff member, no place and no member, and carries a
        // fixed caption.
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM AJANDA A WHERE A.DURUM=2 AND (A.GOREVLIID IS NULL "
                                            "OR A.MEKANID IS NOT NULL OR A.UYEID IS NOT NULL OR "
                                            "A.CAPTION<>'O F F   Z A M A N')")),
                 qint64(0));
        // Every booking has a positive length; the overlap tests above rely on START<FINISH to be
        // meaningful.
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE FINISH<=START")), qint64(0));
    }

    // The week around today holds what the agenda shows: bookings side by side by different staff,
    // blocked times, bookings of two staff members and one posted to a folio.
    void agendaWeekAroundToday()
    {
        DemoClub::fill(fx().sdm(), small());
        const SqlDialect &d = fx().db().dialect();
        const QDate today = fx().sdm().context().today();
        // The window runs from three days before today up to but not including four days after, so
        // it covers seven days. The %1 prefix is empty here and is "A." in weekOfA for the
        // self-join.
        const QString week = QStringLiteral("%1START>=%2 AND %1START<%3")
                                 .arg(QString(), d.dateLiteral(today.addDays(-3)), d.dateLiteral(today.addDays(4)));
        const QString weekOfA = QStringLiteral("%1START>=%2 AND %1START<%3")
                                    .arg(QStringLiteral("A."), d.dateLiteral(today.addDays(-3)),
                                         d.dateLiteral(today.addDays(4)));
        // Two plain bookings (DURUM 0) by different staff overlap in time within the week.
        QVERIFY(count(fx(), QStringLiteral("SELECT COUNT(*) FROM AJANDA A JOIN AJANDA B ON A.ID<B.ID AND "
                                           "A.GOREVLIID<>B.GOREVLIID AND A.START<B.FINISH AND B.START<A.FINISH "
                                           "WHERE A.DURUM=0 AND B.DURUM=0 AND ")
                                + weekOfA)
                > 0);
        // A blocked time in the week carries the label colour that the filler gives blocked times.
        QVERIFY(count(fx(), QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE DURUM=2 AND LABELCOLOR=8421504 AND ")
                                + week)
                > 0);
        // The week holds a booking shared by two different staff members that is not cancelled.
        QVERIFY(count(fx(), QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE GOREVLIID2<>GOREVLIID AND DURUM<9 AND ")
                                + week)
                > 0);
        // The week holds a booking that is posted to a folio.
        QVERIFY(count(fx(), QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE FOLYOCOUNTER<>0 AND KNO<>0 AND ")
                                + week)
                > 0);
    }

    // Sixty days of rates for each foreign currency; a price in euro is in lira at its day's rate.
    void ratesAndEuroPrices()
    {
        DemoClub::fill(fx().sdm(), small());
        // Sixty distinct rate days per currency, matching historyDays in small().
        for (const char *code : {"USD", "EURO", "GBP"})
            QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(DISTINCT TARIH) FROM DOVIZISL WHERE KODU='%1'")
                                     .arg(QString::fromLatin1(code))),
                     qint64(60));
        TMorvaniDB &db = fx().sdm().DB;
        QHash<QDate, double> rates;
        QSqlQuery q = db.query();
        QVERIFY(db.exec(q, QStringLiteral("SELECT TARIH,KUR3 FROM DOVIZISL WHERE KODU='EURO'")));
        // Maps each rate day to its KUR3 value for EURO; only the date part is kept, so bookings
        // are matched by day.
        while (q.next())
            rates.insert(SqlDialect::parseDateTime(q.value(0)).date(), q.value(1).toDouble());
        QVERIFY(db.exec(q, QStringLiteral("SELECT START,UCRET,DOVIZTUTAR FROM AJANDA WHERE DOVIZKODU='EURO'")));
        int checked = 0;
        while (q.next()) {
            const QDate day = SqlDialect::parseDateTime(q.value(0)).date();
            if (!rates.contains(day))
                continue; // booked beyond the last rate day: at the last known rate
            // The lira price is the euro amount times that day's rate, rounded to cents. For
            // example, 20 euro at 35.1234 gives 702.468, then 70246.8, rounded to 70247, which is
            // 702.47.
            QCOMPARE(q.value(1).toDouble(), std::round(q.value(2).toDouble() * rates.value(day) * 100) / 100);
            ++checked;
        }
        // Without this check, a fill whose euro bookings all fall outside the rate days would pass
        // without checking anything.
        QVERIFY2(checked > 0, "no reservation priced in euro on a day with a rate");
    }

    // A newcomer's first card read opens the check-in window with its key question.
    void cardReadAtTheDeskAsksForTheKey()
    {
        DemoClub::fill(fx().sdm(), small());
        CheckInService service(fx().sdm());
        // The key question is on by default after the fill; otherwise the window callback below
        // would not be used.
        QVERIFY(service.readSettings().askKey);
        // Takes the first active member who is not already inside, so the read opens a new visit
        // instead of closing one. SqlDialect::limit keeps the query portable across engines.
        const QString card = fx().scalar(QStringLiteral("SELECT KARTNO FROM UYEKART WHERE AKTIF='A' AND UYEID NOT IN "
                                                        "(SELECT UYEID FROM UYEGELIS WHERE CIKISSAAT IS NULL) "
                                                        "ORDER BY UYEID")
                                         + SqlDialect::limit(1))
                                 .toString();
        QVERIFY(!card.isEmpty());
        QStringList windows;
        // The callback records the card it was opened for, answers the key question with D-1
        // through the record entry, and confirms by returning true.
        const auto window = [&](const QString &read, const CheckInService::RecordEntry &record) {
            windows << read;
            record(QStringLiteral("D-1"));
            return true;
        };
        QCOMPARE(service.readCard(card, window).outcome, CheckInService::Outcome::CheckedIn);
        // The window opened exactly once, for the card that was read.
        QCOMPARE(windows, QStringList{card});
        // The new open visit carries the key given in the window and the card that was read.
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE CIKISSAAT IS NULL AND ANAHTARNO='D-1' "
                                            "AND KARTNO=")
                                 + SqlDialect::quote(card)),
                 qint64(1));
    }

    // One row per table that makes a database count as used.
    void refusesUsedDatabase_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("a member") << QStringLiteral("INSERT INTO UYEKART (UYEID,ADI) VALUES (7,'Ali')");
        QTest::newRow("a visit") << QStringLiteral("INSERT INTO UYEGELIS (UYEID,TIP) VALUES (7,'GELDI')");
        QTest::newRow("an account row") << QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR) VALUES (7,100)");
    }
    void refusesUsedDatabase()
    {
        QFETCH(QString, statement);
        // One row goes in before the fill, so the database is no longer empty.
        fx().exec(statement);
        try {
            DemoClub::fill(fx().sdm(), small());
            QFAIL("a used database was filled");
        } catch (const EException &e) {
            // The refusal is identified by its message, compared with DemoClub::NotEmpty.
            QCOMPARE(e.message(), DemoClub::NotEmpty);
        }
        // nothing was added
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEKART")) + count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEGELIS"))
                     + count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEISLEM"))
                     + count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYELIKTIP"))
                     + count(fx(), QStringLiteral("SELECT COUNT(*) FROM AJANDA")),
                 qint64(1));
        // The desk setting the fill would write is absent, so no settings were touched either.
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME='Giriste Anahtar Nosu Sor'")),
                 qint64(0));
    }

    // The same options, with the default seed, must give the same members, open-visit keys and
    // balances on a second fixture. Changing only the seed must change the members.
    void sameSeedSameClub()
    {
        DemoClub::fill(fx().sdm(), small());
        const QString names = QStringLiteral("SELECT ADI||' '||SOYADI||' '||KARTNO FROM UYEKART ORDER BY UYEID");
        const QString visits = QStringLiteral("SELECT UYEID||' '||ANAHTARNO FROM UYEGELIS WHERE CIKISSAAT IS NULL "
                                              "ORDER BY UYEID");
        // The subquery is correlated on UYEKART.UYEID, so each row carries that member's total
        // balance.
        const QString balances = QStringLiteral("SELECT UYEID||':'||") + Balances::memberBalanceSubquery(
            QStringLiteral("UYEKART.UYEID"), Balances::MemberBalance::Total) + QStringLiteral(" FROM UYEKART ORDER BY UYEID");
        const QStringList firstNames = column(fx().db(), names);
        const QStringList firstVisits = column(fx().db(), visits);
        const QStringList firstBalances = column(fx().db(), balances);

        // A second independent fixture, so the two fills cannot share state through one database.
        TestFixture other;
        DemoClub::fill(other.sdm(), small());
        QCOMPARE(column(other.db(), names), firstNames);
        QCOMPARE(column(other.db(), visits), firstVisits);
        QCOMPARE(column(other.db(), balances), firstBalances);

        // another seed: another club
        TestFixture third;
        DemoClub::Options o = small();
        o.seed = 77;
        DemoClub::fill(third.sdm(), o);
        QVERIFY(column(third.db(), names) != firstNames);
    }

    // The exercise catalogue with a picture each, programs running today, and measurements of
    // the members with a program, the same on both engines.
    void exercisesProgramsAndMeasurements()
    {
        DemoClub::fill(fx().sdm(), small());
        // Twelve exercises spread over four groups.
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM EGZERSIZ")), qint64(12));
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(DISTINCT GRUBU) FROM EGZERSIZ")), qint64(4));
        QImage picture;
        // The picture of exercise 1 must decode as a PNG of 240 by 200 pixels.
        QVERIFY(picture.loadFromData(fx().scalar(QStringLiteral("SELECT FOTO FROM EGZERSIZ WHERE EGZERSIZID=1"))
                                         .toByteArray(), "PNG"));
        QCOMPARE(picture.size(), QSize(240, 200));
        const QString today = fx().db().dialect().dateLiteral(fx().context.today());
        // At least five members have a program that runs through today.
        QVERIFY(count(fx(), QStringLiteral("SELECT COUNT(DISTINCT UYEID) FROM UYEEGZERSIZ WHERE BASLA<=") + today
                                + QStringLiteral(" AND BITIR>=") + today) >= 5);
        // every row names a member and an exercise that exist
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEEGZERSIZ WHERE UYEID NOT IN (SELECT UYEID FROM "
                                            "UYEKART) OR EGZERSIZID NOT IN (SELECT EGZERSIZID FROM EGZERSIZ)")),
                 qint64(0));
        // Each member with a program has exactly three measurements.
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEOLCUM")),
                 3 * count(fx(), QStringLiteral("SELECT COUNT(DISTINCT UYEID) FROM UYEEGZERSIZ")));
        QCOMPARE(count(fx(), QStringLiteral("SELECT COUNT(*) FROM UYEOLCUM WHERE AGIRLIK IS NULL OR AGIRLIK<=0")),
                 qint64(0));
        // the next exercise typed into the catalogue gets a fresh number
        QCOMPARE(fx().sdm().counters().SayacBul(QStringLiteral("EGZERSIZ"), QStringLiteral("EGZERSIZID"), &fx().db()),
                 qint64(13));
    }

    void documentNumbersGoOnAfterTheDemo()
    {
        DemoClub::fill(fx().sdm(), small());
        // EVRAKNO is cast to an integer so that the maximum is numeric rather than textual.
        const qint64 highest = count(fx(), QStringLiteral("SELECT MAX(CAST(EVRAKNO AS INTEGER)) FROM UYEISLEM"));
        // The document counter continues from the highest number the demo wrote.
        QCOMPARE(fx().sdm().NextNumber(QStringLiteral("UYEISLEMENO")), highest + 1);
        // a new member card gets the next free id
        QCOMPARE(fx().sdm().counters().SayacBul(QStringLiteral("UYEKART"), QStringLiteral("UYEID")), qint64(121));
    }

    // The demo hotel is reached through the "HOTEL" settings like any hotel: its guests' cards
    // open visits at the desk. A configured hotel is left alone.
    void demoHotelGuestsReadAtTheDesk()
    {
        // The first fill of the hotel reports twelve guests and stores the hotel's database name
        // in the HOTEL settings.
        QCOMPARE(DemoClub::fillHotel(fx().sdm()), 12);
        QCOMPARE(fx().sdm().settings().ConfigRead(QStringLiteral("HOTEL"), QStringLiteral("HOTEL Database Adı"), QString()),
                 QStringLiteral("DemoOtel.db"));
        TMorvaniDB hotel(QStringLiteral("MorvaniDB1"));
        // The connection string is built from those settings, just as it would be for a hotel
        // configured by hand.
        hotel.setConnectionString(ConnectionSettings::hotelConnectionString(fx().sdm().settings(), fx().context));
        CheckInService service(fx().sdm(), &hotel);
        // A guest's card read at the desk opens a visit as a hotel guest, and the visit takes the
        // guest's name.
        QCOMPARE(service.readCard(QStringLiteral("H103B")).outcome, CheckInService::Outcome::GuestCheckedIn);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT ADISOYADI FROM UYEGELIS WHERE KARTNO='H103B'")).toString(),
                 QStringLiteral("Mary O'Brien"));
        // The second call finds the hotel already configured and adds no guests.
        QCOMPARE(DemoClub::fillHotel(fx().sdm()), 0);
    }
};

QTEST_GUILESS_MAIN(TestDemoClub)
#include "tst_democlub.moc"
