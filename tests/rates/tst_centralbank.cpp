/*
 * Tests CentralBankReader against pages built by RatePage and served by LocalHttpServer. Each test
 * builds its own TestFixture. The reader works out which announcement day and page a chosen date
 * needs, and fetches it. It then parses each currency line by fixed character positions and
 * transfers the rates into DOVIZISL, adding currencies to DOVIZ. The transfer applies the
 * commission, rounding and kind settings. It writes each day and currency at most once and keeps
 * rows already there, even when two worker processes run it at once.
 */
#include "LocalHttpServer.h"
#include "RatePage.h"
#include "TestFixture.h"

#include "rates/CentralBankReader.h"
#include "rates/ExchangeRates.h"
#include "core/SqlDialect.h"

#include "DeskRace.h"
#include <QSqlQuery>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

// The central bank's rate page: which page a day needs, the rates read from it by position
// and their transfer into the daily rates, also by two desks at once.
namespace {

// Dates the transfers, so the messages read "14.12.2026".
const QDate Day(2026, 12, 14); // a Monday

// The four rate columns KUR1 to KUR4 of one DOVIZISL row.
struct StoredRate
{
    double k1 = 0, k2 = 0, k3 = 0, k4 = 0;
};

// Maps KODU to the four stored rates of one day, using the dialect's date literal. If the query
// fails, the map comes back empty.
QHash<QString, StoredRate> stored(TestFixture &fx, const QDate &day)
{
    QHash<QString, StoredRate> out;
    QSqlQuery q = fx.db().query();
    if (fx.db().exec(q, QStringLiteral("SELECT KODU,KUR1,KUR2,KUR3,KUR4 FROM DOVIZISL WHERE TARIH=")
                            + fx.db().dialect().dateLiteral(day))) {
        while (q.next())
            out.insert(q.value(0).toString(),
                       {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble()});
    }
    return out;
}

// Points both the host and the current page at the local server, so archive paths built from the
// host are requested from it too.
void pointAt(TestFixture &fx, const LocalHttpServer &server)
{
    fx.sdm().ConfigWrite(QStringLiteral("Kur Oku"), QStringLiteral("TCMB Web Sunucusu"), server.baseUrl());
    fx.sdm().ConfigWrite(QStringLiteral("Kur Oku"), QStringLiteral("TCMB Gunluk Kur Web Sayfasi"),
                         server.url(QStringLiteral("/kurlar/today.html")));
}

LocalHttpServer::Reply pageReply(const QString &text)
{
    LocalHttpServer::Reply r;
    r.body = text.toUtf8();
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    return r;
}

} // namespace

class tst_CentralBank : public QObject
{
    Q_OBJECT

private slots:
    // Each test builds its own fixture, so init only checks that the engine is there.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // The bank announces at 15:30 the rates of the next day; weekends take Friday's. The page
    // asked of the server: the current one while today's announcement is not out, else the
    // archive page of the announcement day.
    void pageOfDay_data()
    {
        QTest::addColumn<QDate>("chosen");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("announcement");
        QTest::addColumn<QString>("path");
        const QString current = QStringLiteral("/kurlar/today.html");
        QTest::newRow("Monday 10:00, today") << Day << QDateTime(Day, QTime(10, 0)) << Day << current;
        // At exactly 15:30 the current page is still used; only a later time counts as announced.
        QTest::newRow("Monday 15:30, today") << Day << QDateTime(Day, QTime(15, 30)) << Day << current;
        // By 16:00 the current page carries Tuesday's rates, so Monday's rates come from Friday
        // the 11th. The archive path is /kurlar/yyyyMM/ddMMyyyy.html.
        QTest::newRow("Monday 16:00, today: Friday's archive")
            << Day << QDateTime(Day, QTime(16, 0)) << QDate(2026, 12, 11) << "/kurlar/202612/11122026.html";
        QTest::newRow("a past Monday: the Friday before")
            << QDate(2026, 12, 7) << QDateTime(QDate(2026, 12, 15), QTime(10, 30)) << QDate(2026, 12, 4)
            << "/kurlar/202612/04122026.html";
        QTest::newRow("a past Sunday: Friday")
            << QDate(2026, 12, 13) << QDateTime(QDate(2026, 12, 15), QTime(10, 30)) << QDate(2026, 12, 11)
            << "/kurlar/202612/11122026.html";
        QTest::newRow("Sunday, today: Friday")
            << QDate(2026, 12, 13) << QDateTime(QDate(2026, 12, 13), QTime(10, 0)) << QDate(2026, 12, 11)
            << "/kurlar/202612/11122026.html";
        QTest::newRow("a past Tuesday: Monday")
            << QDate(2026, 12, 8) << QDateTime(QDate(2026, 12, 15), QTime(10, 30)) << QDate(2026, 12, 7)
            << "/kurlar/202612/07122026.html";
        // 1 January 2027 takes 31 December 2026, and the path uses that day's month folder,
        // 202612.
        QTest::newRow("New Year's Day: the year before's page")
            << QDate(2027, 1, 1) << QDateTime(QDate(2027, 1, 5), QTime(9, 0)) << QDate(2026, 12, 31)
            << "/kurlar/202612/31122026.html";
    }
    void pageOfDay()
    {
        QFETCH(QDate, chosen);
        QFETCH(QDateTime, now);
        QFETCH(QDate, announcement);
        QFETCH(QString, path);
        // Checks the day rule directly, then checks that pageUrl with a clock fixed at now makes
        // exactly one request to the matching path.
        QCOMPARE(CentralBankReader::announcementDay(chosen, now), announcement);
        TestFixture fx;
        fx.context.clock = [now] { return now; };
        LocalHttpServer server;
        QVERIFY(server.isListening());
        server.setDefaultReply(pageReply(RatePage::page(QStringLiteral("2.0000"))));
        pointAt(fx, server);
        CentralBankReader reader(fx.sdm());
        const CentralBankReader::Page page = CentralBankReader::fetch(reader.pageUrl(chosen));
        QVERIFY2(page.ok, qPrintable(page.error));
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(QString::fromLatin1(server.requests().constFirst().path), path);
    }

    // The host of a new database is the bank's; the current page follows it.
    void defaultAddresses()
    {
        TestFixture fx;
        CentralBankReader reader(fx.sdm());
        QCOMPARE(reader.host(), QStringLiteral("https://www.tcmb.gov.tr"));
        QCOMPARE(reader.currentPageUrl(), QStringLiteral("https://www.tcmb.gov.tr/kurlar/today.html"));
    }

    // A failed fetch says why and gives no page.
    void fetchFailure()
    {
        // Nothing listens on the unused port, so the fetch fails with a non-empty error.
        const CentralBankReader::Page page = CentralBankReader::fetch(
            QStringLiteral("http://127.0.0.1:%1/kurlar/today.html").arg(LocalHttpServer::unusedPort()));
        QVERIFY(!page.ok);
        QVERIFY(!page.error.isEmpty());
        LocalHttpServer server;
        LocalHttpServer::Reply missing;
        missing.status = 404;
        server.setDefaultReply(missing);
        // A 404 reply also counts as a failed fetch.
        QVERIFY(!CentralBankReader::fetch(server.url(QStringLiteral("/kurlar/x.html"))).ok);
    }

    // The rates are the texts at the configured positions of the currency's line.
    void parse()
    {
        // The page has no GBP line, and USD carries four distinct rates, so a swap of columns
        // would show.
        QString page = RatePage::page(QStringLiteral("1.0000"), {QStringLiteral("GBP")});
        page.replace(RatePage::line(QStringLiteral("USD"), {"1.0000", "1.0000", "1.0000", "1.0000"}),
                     RatePage::line(QStringLiteral("USD"), {"34.1234", "34.2345", "34.0000", "34.3456"}));
        const QVector<CentralBankReader::Line> lines = CentralBankReader::parse(page, CentralBankReader::Positions());
        // parse returns a line for each of seven currencies in the reader's own order (GBP at 1,
        // NOK at 6), not the page's order, even for a currency missing from the page. The title
        // comes from the reader, since the page names USD only by its code.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.at(0).pageCode, QStringLiteral("USD"));
        QCOMPARE(lines.at(0).title, QStringLiteral("USD 1 Amerikan Doları"));
        QCOMPARE(QStringList({lines.at(0).rates[0], lines.at(0).rates[1], lines.at(0).rates[2], lines.at(0).rates[3]}),
                 (QStringList{"34.1234", "34.2345", "34.0000", "34.3456"}));
        QCOMPARE(lines.at(1).pageCode, QStringLiteral("GBP"));
        QVERIFY(lines.at(1).rates[0].isEmpty()); // not on the page
        QCOMPARE(lines.at(6).pageCode, QStringLiteral("NOK"));
        QCOMPARE(lines.at(6).rates[3], QStringLiteral("1.0000"));
        // other positions from the settings
        CentralBankReader::Positions p;
        // With start 1 (1-based) and length 7, the first rate becomes the first seven characters
        // of the USD line, "USD/TRY".
        p.start[0] = 1;
        p.length = 7;
        QCOMPARE(CentralBankReader::parse(page, p).at(0).rates[0], QStringLiteral("USD/TRY"));
    }

    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value"); // 0: not readable
        QTest::newRow("point") << "2.0000" << 2.0;
        // Spaces are dropped, and a comma reads as the decimal point.
        QTest::newRow("spaces") << " 34. 1234 " << 34.1234;
        QTest::newRow("comma") << "34,1234" << 34.1234;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("text") << "abc" << 0.0;
        QTest::newRow("SQL") << "1);DROP TABLE DOVIZ;--" << 0.0;
        // value_or(0.0) makes a read zero and an unreadable text look the same in this test.
        QTest::newRow("zero") << "0.0000" << 0.0;
        QTest::newRow("not a number") << "nan" << 0.0;
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        const std::optional<double> read = CentralBankReader::readNumber(text);
        QCOMPARE(read.value_or(0.0), value);
    }

    // Commission 3 and 4 decimals: a read 2.0000 stores 1.9417, 2.06, 2, 2; the kind setting
    // chooses the column read.
    void transfer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("commission");
        QTest::addColumn<QString>("decimals");
        QTest::addColumn<QStringList>("columns"); // the four texts of every line
        QTest::addColumn<QList<double>>("expected");
        // Only the first column holds 2.0000, so reading any other column would store rates built
        // from 9.
        const QStringList two = {"2.0000", "9.0000", "9.0000", "9.0000"};
        QTest::newRow("defaults") << "" << "" << "" << two << QList<double>{1.9417, 2.06, 2, 2};
        // A kind that is not a number, or is out of range as 5 is, falls back to reading the first
        // column.
        QTest::newRow("kind not a number: 1") << "x" << "" << "" << two << QList<double>{1.9417, 2.06, 2, 2};
        QTest::newRow("kind 5: 1") << "5" << "" << "" << two << QList<double>{1.9417, 2.06, 2, 2};
        // Kind 3 reads the third column, the only one holding 2.0000 here.
        QTest::newRow("kind 3: Efektif Alış") << "3" << "" << "" << QStringList{"9", "9", "2.0000", "9"}
                                              << QList<double>{1.9417, 2.06, 2, 2};
        // A commission that is not a number falls back to 3 percent.
        QTest::newRow("commission not a number: 3") << "" << "%3" << "" << two << QList<double>{1.9417, 2.06, 2, 2};
        // 2 / 1.10 = 1.818… rounds to 1.82 and 2 × 1.10 = 2.2; the third and fourth rates stay at
        // the read value.
        QTest::newRow("commission 10, 2 decimals") << "" << "10" << "2" << two << QList<double>{1.82, 2.2, 2, 2};
        QTest::newRow("comma as decimal point") << "" << "" << "" << QStringList{"2,0000", "", "", ""}
                                                << QList<double>{1.9417, 2.06, 2, 2};
    }
    void transfer()
    {
        QFETCH(QString, kind);
        QFETCH(QString, commission);
        QFETCH(QString, decimals);
        QFETCH(QStringList, columns);
        QFETCH(QList<double>, expected);
        TestFixture fx;
        if (!kind.isEmpty())
            fx.sdm().ConfigWrite(QStringLiteral("Kur"),
                                 QStringLiteral("TCMB den Alinacak Kur Turu (1:Doviz Alis 2:Doviz Satis 3:Ef.Alis 4:Ef.Satis)"), kind);
        if (!commission.isEmpty())
            fx.sdm().ConfigWrite(QStringLiteral("Kur"), QStringLiteral("Doviz Kurları Alıs ve Satis Komisyon Oranı Yuzdesi"),
                                 commission);
        if (!decimals.isEmpty())
            fx.sdm().ConfigWrite(QStringLiteral("Kur"), QStringLiteral("Yuvarlama Virgulden Sonraki Basamak Sayisi"), decimals);
        // Parsing an empty page still yields the reader's seven lines, whose rates are then filled
        // from columns.
        QVector<CentralBankReader::Line> lines = CentralBankReader::parse(QString(), CentralBankReader::Positions());
        for (CentralBankReader::Line &l : lines) {
            for (int i = 0; i < 4; ++i)
                l.rates[i] = columns.value(i);
        }
        CentralBankReader reader(fx.sdm());
        const CentralBankReader::Transfer t = reader.transfer(Day, lines);
        QCOMPARE(t.written, 7);
        QVERIFY(t.unreadable.isEmpty());
        QCOMPARE(t.message, QStringLiteral("14.12.2026 Tarihli Kurlar Aktarıldı."));
        const QHash<QString, StoredRate> rows = stored(fx, Day);
        QCOMPARE(rows.size(), 7);
        // The euro is stored under EURO, the code the fixture's DOVIZ uses.
        for (const char *code : {"USD", "EURO", "GBP", "CHF", "DKK", "NOK", "SEK"}) {
            QVERIFY2(rows.contains(code), qPrintable(code));
            const StoredRate r = rows.value(code);
            QVERIFY2(std::fabs(r.k1 - expected.at(0)) < 1e-9, qPrintable(QString::number(r.k1, 'g', 17)));
            QVERIFY2(std::fabs(r.k2 - expected.at(1)) < 1e-9, qPrintable(QString::number(r.k2, 'g', 17)));
            QCOMPARE(r.k3, expected.at(2));
            QCOMPARE(r.k4, expected.at(3));
        }
        // the currencies are in DOVIZ (the euro under the code start-up's list had: EURO)
        QCOMPARE(fx.scalar(QStringLiteral("SELECT ADI FROM DOVIZ WHERE KODU='CHF'")).toString(), QStringLiteral("ISVICRE FRANGI"));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT TCMBKODU FROM DOVIZ WHERE KODU='NOK'")).toString(), QStringLiteral("NOK"));
        // ExchangeRates reads back the stored KUR2: 2 × 1.03 = 2.06 with the defaults.
        QCOMPARE(ExchangeRates(fx.sdm()).rate(QStringLiteral("USD"), QStringLiteral("KUR2"), Day), expected.at(1));
    }

    // A second transfer of the day adds nothing and changes nothing; rows entered by hand stay.
    void secondTransferAddsNothing()
    {
        TestFixture fx;
        // A GBP row for Day, entered by hand, makes the first transfer write only the other 6
        // currencies.
        fx.exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1,KUR2,KUR3,KUR4) VALUES (")
                + fx.db().dialect().dateLiteral(Day) + QStringLiteral(",'GBP',40,41,42,43)"));
        const auto lines = CentralBankReader::parse(RatePage::page(QStringLiteral("2.0000")), CentralBankReader::Positions());
        CentralBankReader reader(fx.sdm());
        QCOMPARE(reader.transfer(Day, lines).written, 6);
        // Every currency now has a row for Day, so nothing more is written.
        QCOMPARE(reader.transfer(Day, lines).written, 0);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZISL")).toInt(), 7);
        // The hand-entered 40 is kept, not replaced by the read rate.
        QCOMPARE(stored(fx, Day).value(QStringLiteral("GBP")).k1, 40.0);
    }

    // A currency whose text cannot be read is named and not written; the others are.
    void unreadableCurrency_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("unreadable");
        QTest::newRow("missing line") << RatePage::page(QStringLiteral("2.0000"), {QStringLiteral("CHF")})
                                      << QStringList{"CHF"};
        QString garbled = RatePage::page(QStringLiteral("2.0000"));
        // Only SEK's first column, the one read by default, holds text, so SEK as a whole is left
        // out.
        garbled.replace(RatePage::line(QStringLiteral("SEK"), {"2.0000", "2.0000", "2.0000", "2.0000"}),
                        RatePage::line(QStringLiteral("SEK"), {"x'); DROP", "2.0000", "2.0000", "2.0000"}));
        QTest::newRow("text in place of the rate") << garbled << QStringList{"SEK"};
        // An empty page leaves all seven unreadable, and the euro is named by its DOVIZ code,
        // EURO.
        QTest::newRow("empty page") << QString() << QStringList{"USD", "EURO", "GBP", "CHF", "DKK", "NOK", "SEK"};
    }
    void unreadableCurrency()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, unreadable);
        TestFixture fx;
        CentralBankReader reader(fx.sdm());
        const CentralBankReader::Transfer t = reader.transfer(Day, CentralBankReader::parse(page, CentralBankReader::Positions()));
        QCOMPARE(t.unreadable, unreadable);
        QCOMPARE(t.written, 7 - unreadable.size());
        QCOMPARE(t.message, QStringLiteral("14.12.2026 Tarihli Kurlardan Okunamayanlar Aktarılmadı: ") + unreadable.join(QStringLiteral(", ")));
        const QHash<QString, StoredRate> rows = stored(fx, Day);
        QCOMPARE(rows.size(), 7 - unreadable.size());
        for (const QString &code : unreadable)
            QVERIFY(!rows.contains(code));
        // DOVIZ still holds at least seven currencies, even when some rates were not written.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZ")).toInt() >= 7, true);
    }

    // The euro's code: the one DOVIZ has, else "EURO" added.
    void euroCode()
    {
        TestFixture fx;
        // With DOVIZ empty, euroCode adds EURO with TCMBKODU EUR.
        fx.exec(QStringLiteral("DELETE FROM DOVIZ"));
        CentralBankReader reader(fx.sdm());
        QCOMPARE(reader.euroCode(), QStringLiteral("EURO"));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT TCMBKODU FROM DOVIZ WHERE KODU='EURO'")).toString(), QStringLiteral("EUR"));
        fx.exec(QStringLiteral("DELETE FROM DOVIZ"));
        // An existing EUR row is used as the euro, and no EURO is added beside it, as the LIKE
        // count checks.
        fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('EUR','Avro')"));
        QCOMPARE(reader.euroCode(), QStringLiteral("EUR"));
        const auto lines = CentralBankReader::parse(RatePage::page(QStringLiteral("2.0000")), CentralBankReader::Positions());
        reader.transfer(Day, lines);
        QVERIFY(stored(fx, Day).contains(QStringLiteral("EUR")));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE KODU LIKE 'EUR%'")).toInt(), 1);
    }

    // Two desks transferring the same days at once: one row per day and currency.
    void twoDesksTransferOneDay()
    {
        TestFixture fx;
        CentralBankReader reader(fx.sdm());
        // settings made before the desks read them
        reader.commissionFactor();
        reader.roundingDecimals();
        reader.storedKind();
        const int rounds = 8;
        const QStringList args{fx.folder(), Day.toString(Qt::ISODate), QString::number(rounds)};
        // Starts two worker processes with the same folder, first day and number of rounds.
        DeskRace race(QStringLiteral(RATETRANSFER_WORKER), {args, args});
        QVERIFY2(race.ready(), qPrintable(race.error()));
        for (int round = 0; round < rounds; ++round) {
            // Each worker transfers Day + round. Their written counts must add to 7, so each
            // currency of the day is written by exactly one desk.
            const QList<QByteArray> answers = race.round(QByteArray::number(round));
            int written = 0;
            for (const QByteArray &answer : answers) {
                QVERIFY2(answer.startsWith("ok "), answer.constData());
                written += answer.mid(3).toInt();
            }
            QCOMPARE(written, 7);
            const QDate day = Day.addDays(round);
            QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZISL WHERE TARIH=") + fx.db().dialect().dateLiteral(day)).toInt(), 7);
            QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(DISTINCT KODU) FROM DOVIZISL WHERE TARIH=")
                               + fx.db().dialect().dateLiteral(day)).toInt(), 7);
        }
        QVERIFY(race.finished());
        // The six non-euro codes appear once each in DOVIZ, even though both desks may have tried
        // to add them.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE KODU IN ('USD','GBP','CHF','DKK','NOK','SEK')")).toInt(), 6);
    }
};

QTEST_MAIN(tst_CentralBank)
#include "tst_centralbank.moc"
