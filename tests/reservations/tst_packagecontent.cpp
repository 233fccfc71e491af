/*
 * Tests PackageContent, the static helpers for a package's stored content: service ids, each
 * followed by a blank and a comma, as in "12 ,15 ,". prepare turns stored text into a blank-free,
 * comma-led form. isTicked looks up the id of a choice item ("id name") in that prepared form.
 * build writes the ticked items back, and ids parses stored text into numbers. choiceItems reads
 * the selectable services from KRHIZMET through the fixture database.
 */
#include "TestFixture.h"

#include "reservations/PackageContent.h"

#include <QTest>

// The content of a package: which items the editor ticks, what it writes back, which ids the
// spa window reads.
class tst_PackageContent : public QObject
{
    Q_OBJECT

private slots:
    void ticked_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("ticked");
        // After prepare, "12 ,15 ," becomes ",12,15,", and an item ticks when its leading id,
        // bracketed by commas, occurs in it.
        QTest::newRow("as written: first") << "12 ,15 ," << "12 Masaj" << true;
        QTest::newRow("as written: second") << "12 ,15 ," << "15 Kese" << true;
        QTest::newRow("without blanks") << "12,15," << "15 Kese" << true;
        QTest::newRow("leading comma") << ",12,15," << "12 Masaj" << true;
        // Blanks inside an id are dropped too, so " 1 2 , 15 , " still holds 12.
        QTest::newRow("blanks everywhere") << " 1 2 , 15 , " << "12 Masaj" << true;
        // Without a trailing comma the last id has no closing comma, so 15 is not found.
        QTest::newRow("last id without comma") << "12 ,15" << "15 Kese" << false;
        // The id must match whole: ",112,15," holds "12," but not ",12,".
        QTest::newRow("part of another id") << "112 ,15 ," << "12 Masaj" << false;
        QTest::newRow("not in it") << "12 ,15 ," << "20 Sauna" << false;
        QTest::newRow("empty content") << "" << "12 Masaj" << false;
        QTest::newRow("item without blank") << "12 ,15 ," << "15" << true;
    }
    void ticked()
    {
        QFETCH(QString, stored);
        QFETCH(QString, item);
        QFETCH(bool, ticked);
        QCOMPARE(PackageContent::isTicked(PackageContent::prepare(stored), item), ticked);
    }

    void prepare_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("prepared");
        // Empty or blank-only text stays empty rather than becoming a lone comma. A leading comma
        // is added only when missing, so ",12," does not become ",,12,".
        QTest::newRow("empty stays empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("comma in front") << "12 ,15 ," << ",12,15,";
        QTest::newRow("kept comma") << ",12," << ",12,";
    }
    void prepare()
    {
        QFETCH(QString, stored);
        QFETCH(QString, prepared);
        QCOMPARE(PackageContent::prepare(stored), prepared);
    }

    void build_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("content");
        // Each item is written as its text up to and including the first blank, then a comma: "12
        // Masaj" gives "12 ,", a bare "7" gives "7,". An empty list writes a single comma.
        QTest::newRow("12 and 15") << QStringList{"12 Masaj", "15 Kese"} << "12 ,15 ,";
        QTest::newRow("12, 15 and 20") << QStringList{"12 Masaj", "15 Kese", "20 Sauna Keyfi"} << "12 ,15 ,20 ,";
        QTest::newRow("nothing ticked") << QStringList() << ",";
        QTest::newRow("item without name") << QStringList{"7"} << "7,";
    }
    void build()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, content);
        QCOMPARE(PackageContent::build(items), content);
        // what is written is read back as the same services
        for (const QString &item : items)
            QVERIFY(PackageContent::isTicked(PackageContent::prepare(content), item));
    }

    void ids_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("ids");
        // ids tolerates blanks, a leading comma and a last id without a comma.
        QTest::newRow("as written") << "12 ,15 ," << QList<int>{12, 15};
        QTest::newRow("leading comma and blanks") << " , 1 2 ,15" << QList<int>{12, 15};
        // Entries that are not integers ("x", "1.5") are skipped, while "-1" is kept.
        QTest::newRow("not numbers skipped") << "12 ,x ,1.5 ,-1 ,15 ," << QList<int>{12, -1, 15};
        QTest::newRow("empty") << "" << QList<int>();
        QTest::newRow("just a comma") << "," << QList<int>();
        QString many;
        QList<int> first50;
        // Builds "1 ,2 , … 60 ," and expects only the first 50 ids back.
        for (int i = 1; i <= 60; ++i) {
            many += QString::number(i) + QStringLiteral(" ,");
            if (i <= 50)
                first50 << i;
        }
        QTest::newRow("at most 50") << many << first50;
    }
    void ids()
    {
        QFETCH(QString, stored);
        QFETCH(QList<int>, ids);
        QCOMPARE(PackageContent::ids(stored), ids);
    }

    // The choice list: the services that are no packages, "id name".
    void choiceItems()
    {
        ROVIDUD_REQUIRE_ENGINE();
        TestFixture fx;
        // PAKETMI 0 and NULL both count as not a package, and only row 30 with PAKETMI 1 is left
        // out.
        fx.exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HIZMETADI,PAKETMI) VALUES "
                               "(12,'Masaj',0),(15,'Kese',NULL),(30,'Paket',1)"));
        QStringList items = PackageContent::choiceItems(fx.sdm());
        // Sorted because the query's row order is not relied on.
        items.sort();
        QCOMPARE(items, (QStringList{"12 Masaj", "15 Kese"}));
    }
};

QTEST_MAIN(tst_PackageContent)
#include "tst_packagecontent.moc"
