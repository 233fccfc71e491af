/*
 * Checks the FrontDeskStartup steps, each against its own new TestFixture. The lookup tables KRGUN
 * and ISLEMTIP get fixed rows only when they are empty. A stored translation setting is switched
 * off. Each member is marked A or P from the end date of the membership against the fixture clock.
 * The start picture file is written from the built-in copy when it is missing and read as is when
 * it exists.
 */
#include "TestFixture.h"
#include "core/SqlDialect.h"
#include "members/FrontDeskStartup.h"

#include <QFile>
#include <QTest>

namespace {

// Returns the first column of every row as text. If the query fails, it returns a single
// "<failed>" entry, so the comparison that follows fails in a way that can be seen.
QStringList column(TestFixture &fx, const QString &sql)
{
    QStringList out;
    QSqlQuery q = fx.db().query();
    if (!fx.db().exec(q, sql))
        return {QStringLiteral("<failed>")};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QByteArray builtInPicture()
{
    // Gives an empty array when the built-in picture cannot be opened, and the test checks for
    // that case.
    QFile f(FrontDeskStartup::BuiltInStartPicture);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY in a void helper only leaves the helper on failure; the calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class tst_FrontDeskStartup : public QObject
{
    Q_OBJECT
private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void seedsDaysOnce()
    {
        TestFixture fx;
        FrontDeskStartup startup(fx.sdm());
        // seedDays returns true only when it inserted rows.
        QVERIFY(startup.seedDays());
        // GUNID 0 is "Tatil Yok"; ids 1 to 7 run from Pazar to Cumartesi.
        const QStringList expected = {"Tatil Yok", "Pazar",    "Pazartesi", "Salı",
                                      "Çarşamba",  "Perşembe", "Cuma",      "Cumartesi"};
        QCOMPARE(column(fx, QStringLiteral("SELECT GUN FROM KRGUN ORDER BY GUNID")), expected);
        QCOMPARE(column(fx, QStringLiteral("SELECT GUNID FROM KRGUN ORDER BY GUNID")),
                 QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));

        // a second start adds nothing
        QVERIFY(!startup.seedDays());
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM KRGUN")).toInt(), 8);
    }

    void seedsTransactionTypesOnceInOrder()
    {
        TestFixture fx;
        FrontDeskStartup startup(fx.sdm());
        QVERIFY(startup.seedTransactionTypes());
        const QStringList names = {"EGITIM",  "HAVUZ",   "UYELIK",   "FITNESS", "AEROBIK", "MASAJ",
                                   "SAUNA",   "HAMAM",   "KIRA",     "ISLETME", "TEMIZLIK",
                                   "PERSONEL", "NAKIT",  "KK",       "CEK",     "PARAIADE"};
        QCOMPARE(column(fx, QStringLiteral("SELECT ISLEMADI FROM ISLEMTIP ORDER BY ID")), names);
        // Expected TIPI by id: 8 GELIR, 4 GIDER, 3 TAHSILAT and 1 PARA IADE, 16 rows in all.
        QStringList types;
        for (int i = 0; i < 8; ++i)
            types << "GELIR";
        for (int i = 0; i < 4; ++i)
            types << "GIDER";
        for (int i = 0; i < 3; ++i)
            types << "TAHSILAT";
        types << "PARA IADE";
        QCOMPARE(column(fx, QStringLiteral("SELECT TIPI FROM ISLEMTIP ORDER BY ID")), types);

        QVERIFY(!startup.seedTransactionTypes());
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM ISLEMTIP")).toInt(), 16);
    }

    void tableWithRowsIsNotSeeded_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("row");
        QTest::newRow("KRGUN") << "KRGUN" << "INSERT INTO KRGUN (GUNID,GUN) VALUES (9,'Özel')";
        QTest::newRow("ISLEMTIP") << "ISLEMTIP" << "INSERT INTO ISLEMTIP (ISLEMADI,TIPI) VALUES ('SPA','GELIR')";
    }
    void tableWithRowsIsNotSeeded()
    {
        QFETCH(QString, table);
        QFETCH(QString, row);
        TestFixture fx;
        fx.exec(row);
        FrontDeskStartup startup(fx.sdm());
        // Picks the seeding step that belongs to the table of the data row.
        const bool seeded = table == QLatin1String("KRGUN") ? startup.seedDays() : startup.seedTransactionTypes();
        QVERIFY(!seeded);
        // The single row inserted beforehand is all that the table holds, so one existing row is
        // enough to stop the seeding.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), 1);
    }

    void onlineTranslationIsSwitchedOff()
    {
        TestFixture fx;
        fx.sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"),
                             QStringLiteral("1"));
        FrontDeskStartup(fx.sdm()).disableOnlineTranslation();
        // The cache is cleared so that the read below gets the stored value and not one held from
        // before.
        fx.sdm().ConfigCacheClear();
        QCOMPARE(fx.sdm().ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"),
                                     QStringLiteral("x")),
                 QStringLiteral("0"));
    }

    // The fixture's clock stands at 2026-12-15 10:30:00.
    void expiryUpdate_data()
    {
        QTest::addColumn<QString>("end");   // UYEBITIS ("" for none)
        QTest::addColumn<QString>("before"); // AKTIF before
        QTest::addColumn<QString>("after");
        // End dates are compared by day: ending today or later gives A, ending on an earlier day
        // gives P.
        QTest::newRow("ends today, passive before") << "2026-12-15 00:00:00" << "P" << "A";
        QTest::newRow("ends later today") << "2026-12-15 18:00:00" << "P" << "A";
        QTest::newRow("ends next year") << "2027-01-10 00:00:00" << "P" << "A";
        QTest::newRow("ended yesterday") << "2026-12-14 00:00:00" << "A" << "P";
        // Yesterday at 23:59:59 is less than 11 hours before the clock, yet it still gives P,
        // because only the day counts.
        QTest::newRow("ended yesterday evening") << "2026-12-14 23:59:59" << "A" << "P";
        // A member with no state yet still gets A or P from the end date.
        QTest::newRow("ends next year, no state yet") << "2027-01-10 00:00:00" << "" << "A";
        QTest::newRow("ended yesterday, no state yet") << "2026-12-14 00:00:00" << "" << "P";
        // With no end date, AKTIF is left as it was, whether it was A or P.
        QTest::newRow("no end, active") << "" << "A" << "A";
        QTest::newRow("no end, passive") << "" << "P" << "P";
    }
    void expiryUpdate()
    {
        QFETCH(QString, end);
        QFETCH(QString, before);
        QFETCH(QString, after);
        TestFixture fx;
        // An empty end is written as NULL, not as an empty string.
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,UYEBITIS,AKTIF) VALUES (1,'Ada','Kaya','100',%1,%2)")
                    .arg(end.isEmpty() ? QStringLiteral("NULL") : SqlDialect::quote(end), SqlDialect::quote(before)));
        FrontDeskStartup(fx.sdm()).expireMemberships();
        QCOMPARE(fx.scalar(QStringLiteral("SELECT AKTIF FROM UYEKART WHERE UYEID=1")).toString(), after);
    }

    void startPictureWrittenWhenMissing()
    {
        TestFixture fx;
        const QString path = fx.folder() + QStringLiteral("/AnaResim.JPG");
        // Makes sure the file is absent before the start picture is asked for.
        QFile::remove(path);
        FrontDeskStartup startup(fx.sdm());
        const QByteArray builtIn = builtInPicture();
        QVERIFY(!builtIn.isEmpty());
        // Asking for the path writes the built-in picture when the file is missing, which is why
        // the file exists on the next line.
        QCOMPARE(startup.startPicturePath(), fx.context.resolvePath(QStringLiteral("AnaResim.JPG")));
        QVERIFY(QFile::exists(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), builtIn);
    }

    void startPictureReadWhenPresent_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("as the program spells it") << "AnaResim.JPG";
        // A file whose name differs only in letter case is still found, and its own path is the
        // one returned.
        QTest::newRow("other letter case") << "anaresim.jpg";
    }
    void startPictureReadWhenPresent()
    {
        QFETCH(QString, fileName);
        TestFixture fx;
        const QString path = fx.folder() + QLatin1Char('/') + fileName;
        const QByteArray own("our own picture");
        writeFile(path, own);
        FrontDeskStartup startup(fx.sdm());
        QCOMPARE(startup.startPicture(), own);
        QCOMPARE(startup.startPicturePath(), path);
        // the replaced picture is kept, not overwritten with the built-in one
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), own);
    }
};

QTEST_MAIN(tst_FrontDeskStartup)
#include "tst_frontdeskstartup.moc"
