#include "TestFixture.h"
#include "../members/StatementRecorder.h"

#include "rates/ExchangeRates.h"
#include "rates/RateSeed.h"
#include "rates/RateStartup.h"
#include "core/SqlDialect.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

// The fixture's clock stands at 2026-12-15 10:30:00.
namespace {

const QDate Today(2026, 12, 15);

void addRate(TestFixture &fx, const QDate &day, const QString &code, double k1, double k2 = 0, double k3 = 0,
             double k4 = 0)
{
    fx.exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1,KUR2,KUR3,KUR4) VALUES (%1,%2,%3,%4,%5,%6)")
                .arg(fx.db().dialect().dateLiteral(day), SqlDialect::quote(code), SqlDialect::numberLiteral(k1),
                     SqlDialect::numberLiteral(k2), SqlDialect::numberLiteral(k3), SqlDialect::numberLiteral(k4)));
}

// "KODU=KUR1" of a day, sorted by code.
QStringList dayRows(TestFixture &fx, const QDate &day)
{
    QStringList out;
    QSqlQuery q = fx.db().query();
    if (!fx.db().exec(q, QStringLiteral("SELECT KODU,KUR1 FROM DOVIZISL WHERE TARIH=") + fx.db().dialect().dateLiteral(day)
                             + QStringLiteral(" ORDER BY KODU")))
        return {QStringLiteral("query failed")};
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + QString::number(q.value(1).toDouble());
    return out;
}

bool hasErrorMessage(const ScriptedUi &ui)
{
    for (const ScriptedUi::Shown &s : ui.messages) {
        if (s.kind == UiSeam::Kind::Error)
            return true;
    }
    return false;
}

} // namespace

class tst_ExchangeRates : public QObject
{
    Q_OBJECT

private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // The look-up by code, type and exact day; the type names a column only when it is one of
    // the four, so hostile text never reaches the statement.
    void rate_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("standard"); // "Standart Kur Tipi" ("" leaves the default)
        QTest::addColumn<double>("expected");
        // USD on Today: 30, 31, 32, 33; EURO on Today: KUR1 0 (not set)
        QTest::newRow("empty code") << "" << "KUR1" << Today << "" << 1.0;
        QTest::newRow("KUR2") << "USD" << "KUR2" << Today << "" << 31.0;
        QTest::newRow("lower case type") << "USD" << "kur4" << Today << "" << 33.0;
        QTest::newRow("empty type is KUR3") << "USD" << "" << Today << "KUR1" << 32.0;
        QTest::newRow("KUR2 on a day without a row") << "USD" << "KUR2" << Today.addDays(-1) << "" << 1.0;
        QTest::newRow("no fall-back to an earlier day") << "USD" << "KUR2" << Today.addDays(1) << "" << 1.0;
        QTest::newRow("XYZ takes the standard type") << "USD" << "XYZ" << Today << "KUR4" << 33.0;
        QTest::newRow("KURX takes the standard type") << "USD" << "KURX" << Today << "KUR2" << 31.0;
        QTest::newRow("hostile type takes the standard type")
            << "USD" << "KUR1 FROM CONFIG --" << Today << "" << 32.0;
        QTest::newRow("a bad standard type gives KUR3") << "USD" << "XYZ" << Today << "KUR9" << 32.0;
        QTest::newRow("hostile standard type gives KUR3")
            << "USD" << "XYZ" << Today << "KUR1 FROM CONFIG --" << 32.0;
        QTest::newRow("zero rate") << "EURO" << "KUR1" << Today << "" << 1.0;
        QTest::newRow("quote in the code") << "US'D" << "KUR1" << Today << "" << 1.0;
        QTest::newRow("unknown code") << "GBP" << "KUR1" << Today << "" << 1.0;
    }
    void rate()
    {
        QFETCH(QString, code);
        QFETCH(QString, type);
        QFETCH(QDate, day);
        QFETCH(QString, standard);
        QFETCH(double, expected);
        TestFixture fx;
        addRate(fx, Today, QStringLiteral("USD"), 30, 31, 32, 33);
        addRate(fx, Today, QStringLiteral("EURO"), 0, 36, 37, 38);
        if (!standard.isEmpty())
            fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Standart Kur Tipi"), standard);
        fx.ui.clear();
        StatementRecorder recorder(fx.db());
        ExchangeRates rates(fx.sdm());
        QCOMPARE(rates.rate(code, type, day), expected);
        for (const QString &sql : recorder.naming(QStringLiteral("DOVIZISL"))) {
            QVERIFY2(!sql.contains(QLatin1String("CONFIG")), qPrintable(sql));
            QVERIFY2(QRegularExpression(QStringLiteral("^SELECT KUR[1-4] AS SONUC FROM DOVIZISL WHERE ")).match(sql).hasMatch(),
                     qPrintable(sql));
        }
        QVERIFY2(!hasErrorMessage(fx.ui), qPrintable(fx.ui.texts().join(QLatin1Char('\n'))));
        QVERIFY(!QFile::exists(fx.folder() + QStringLiteral("/Errors/ErrorLog.Txt")));
    }

    // A query that fails (the table is gone) gives 1 and is reported.
    void failingQueryGivesOne()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("DROP TABLE DOVIZISL"));
        fx.ui.clear();
        QCOMPARE(ExchangeRates(fx.sdm()).rate(QStringLiteral("USD"), QStringLiteral("KUR1"), Today), 1.0);
        QVERIFY(hasErrorMessage(fx.ui) || QFile::exists(fx.folder() + QStringLiteral("/Errors/ErrorLog.Txt")));
    }

    // F2 and F4: the codes the target day lacks are copied, the ones it has keep their rate.
    void copyDay_data()
    {
        QTest::addColumn<int>("shift"); // target = source + shift days
        QTest::newRow("to today") << 3;
        QTest::newRow("to the next day") << 1;
    }
    void copyDay()
    {
        QFETCH(int, shift);
        TestFixture fx;
        const QDate from = Today.addDays(-3);
        const QDate to = from.addDays(shift);
        addRate(fx, from, QStringLiteral("USD"), 30);
        addRate(fx, from, QStringLiteral("EURO"), 36);
        addRate(fx, from, QStringLiteral("GBP"), 43);
        addRate(fx, to, QStringLiteral("EURO"), 40); // already there: stays
        ExchangeRates rates(fx.sdm());
        QCOMPARE(rates.copyDay(from, to), 2);
        QCOMPARE(dayRows(fx, to), (QStringList{"EURO=40", "GBP=43", "USD=30"}));
        QCOMPARE(dayRows(fx, from), (QStringList{"EURO=36", "GBP=43", "USD=30"}));
        QCOMPARE(rates.copyDay(from, to), 0); // again: nothing missing
    }

    // The currency list opened without a condition on an empty table gets its seed rows.
    void currencySeed()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("DELETE FROM DOVIZ"));
        RateStartup::installCurrencySeed(fx.sdm());
        TDDSet &list = fx.sdm().tDoviz;
        list.eFilter = QStringLiteral("KODU='XXX'");
        list.open();
        QVERIFY(list.isEmpty()); // a condition: no seed
        list.close();
        list.eFilter.clear();
        list.open();
        QCOMPARE(list.recordCount(), 4);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE KODU IN ('TL','USD','EURO','GBP') AND ADI IS NULL")).toInt(), 4);
        list.close();
        fx.exec(QStringLiteral("DELETE FROM DOVIZ WHERE KODU<>'TL'"));
        list.open();
        QCOMPARE(list.recordCount(), 1); // not empty: left alone
    }

    // The main currency's rate of today is looked up once and held.
    void mainCurrencyRateHeld()
    {
        TestFixture fx;
        fx.sdm().ConfigWrite(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("USD"));
        fx.sdm().context().mainCurrency = QStringLiteral("USD");
        addRate(fx, Today, QStringLiteral("USD"), 30, 31, 32, 33);
        RateStartup::run(fx.sdm());
        QCOMPARE(fx.sdm().context().mainCurrencyRate, 32.0);
        fx.exec(QStringLiteral("UPDATE DOVIZISL SET KUR3=50"));
        QCOMPARE(fx.sdm().context().mainCurrencyRate, 32.0); // held, not read again
    }

    // One row per day and code: the unique index refuses a second row; a database made before
    // it gets it once, and one holding duplicates keeps them, names them and tries again later.
    void uniqueDayIndex()
    {
        TestFixture fx;
        addRate(fx, Today, QStringLiteral("USD"), 30);
        QSqlQuery q = fx.db().query();
        QVERIFY(!fx.db().exec(q, QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1) VALUES (")
                                     + fx.db().dialect().dateLiteral(Today) + QStringLiteral(",'USD',31)")));
        QCOMPARE(fx.db().lastErrorClass(), SqlErrorClass::UniqueViolation);

        // an older database: the plain index and duplicate rows
        fx.exec(QStringLiteral("DROP INDEX UX_DOVIZISL_TARIH_KODU"));
        fx.exec(QStringLiteral("CREATE INDEX IX_DOVIZISL_TARIH ON DOVIZISL (TARIH, KODU)"));
        addRate(fx, Today, QStringLiteral("USD"), 31);
        addRate(fx, Today.addDays(-1), QStringLiteral("EURO"), 36);
        addRate(fx, Today.addDays(-1), QStringLiteral("EURO"), 37);
        addRate(fx, Today.addDays(-1), QStringLiteral("EURO"), 38);
        fx.ui.clear();
        QVERIFY(!RateStartup::ensureUniqueDayIndex(fx.sdm()));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZISL")).toInt(), 5); // nothing deleted
        const QString report = fx.ui.texts().join(QLatin1Char('\n'))
                               + QString::fromUtf8([&] {
                                     QFile log(fx.folder() + QStringLiteral("/Errors/ErrorLog.Txt"));
                                     return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
                                 }());
        QVERIFY2(report.contains(QStringLiteral("15.12.2026 USD (2 kayıt)")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("14.12.2026 EURO (3 kayıt)")), qPrintable(report));
        QCOMPARE(fx.db().scalar(fx.db().dialect().indexExistsSql(QStringLiteral("UX_DOVIZISL_TARIH_KODU"))).isValid(), false);

        // mended: the next start makes the index and drops the plain one
        fx.exec(QStringLiteral("DELETE FROM DOVIZISL WHERE KUR1 IN (31,37,38)"));
        QVERIFY(RateStartup::ensureUniqueDayIndex(fx.sdm()));
        QVERIFY(fx.db().scalar(fx.db().dialect().indexExistsSql(QStringLiteral("UX_DOVIZISL_TARIH_KODU"))).isValid());
        QVERIFY(!fx.db().scalar(fx.db().dialect().indexExistsSql(QStringLiteral("IX_DOVIZISL_TARIH"))).isValid());
        QVERIFY(!fx.db().exec(q, QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1) VALUES (")
                                     + fx.db().dialect().dateLiteral(Today) + QStringLiteral(",'USD',31)")));
        // done once: remembered
        QCOMPARE(fx.sdm().ConfigRead(QStringLiteral("Guncelleme"), QStringLiteral("DOVIZISLTEKIL 1.Kez Yapildi"), QStringLiteral("0")),
                 QStringLiteral("1"));
    }

    // The rate insert does nothing for a day and code already present.
    void insertIgnoresPresentRow()
    {
        TestFixture fx;
        ExchangeRates rates(fx.sdm());
        QCOMPARE(fx.db().execOrThrow(rates.insertRateSql(Today, QStringLiteral("USD"), 1, 2, 3, 4)), 1);
        QCOMPARE(fx.db().execOrThrow(rates.insertRateSql(Today, QStringLiteral("USD"), 5, 6, 7, 8)), 0);
        QCOMPARE(dayRows(fx, Today), QStringList{"USD=1"});
    }

    // Demonstration rates: every day of the period, three currencies, again adds nothing.
    void rateSeed()
    {
        TestFixture fx;
        QCOMPARE(RateSeed::write(fx.sdm(), Today, 10), 30);
        QCOMPARE(RateSeed::write(fx.sdm(), Today, 10), 0);
        ExchangeRates rates(fx.sdm());
        for (const QDate &d : {Today, Today.addDays(-9)}) {
            const double usd = rates.rate(QStringLiteral("USD"), QStringLiteral("KUR3"), d);
            QVERIFY2(usd > 30 && usd < 40, qPrintable(QString::number(usd)));
        }
        QCOMPARE(rates.rate(QStringLiteral("USD"), QStringLiteral("KUR3"), Today.addDays(-10)), 1.0);
    }

    void rateText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("four decimals") << 1.9417 << "1,9417";
        QTest::newRow("grouped") << 1234.5 << "1.234,5";
        QTest::newRow("five decimals at most") << 0.123456 << "0,12346";
    }
    void rateText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ExchangeRates::rateText(value), text);
    }
};

QTEST_MAIN(tst_ExchangeRates)
#include "tst_exchangerates.moc"
