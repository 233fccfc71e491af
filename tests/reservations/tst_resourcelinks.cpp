/*
 * Checks ResourceLinks: its fixed word lists, which ordered word pairs map to a link table, how
 * ids are parsed before they enter SQL text, and the available, links, create and remove round
 * trip against a TestFixture database. The words, pairs and ids cases call static members only.
 * initTestCase runs ROVIDUD_REQUIRE_ENGINE once before any test function. Each database case
 * builds its own TestFixture, seeds rows with exec, hands fx.sdm() to a ResourceLinks, and
 * compares names or counts.
 */
#include "TestFixture.h"

#include "core/EException.h"
#include "reservations/ResourceLinks.h"

#include <QTest>

// The link editor's lists and statements: only the six pairs, only whole-number ids.
namespace {

// Collects each item's name in list order, so a comparison that skips sorting also checks the
// order the query returns.
QStringList names(const QList<ResourceLinks::Item> &items)
{
    QStringList out;
    for (const auto &i : items)
        out << i.name;
    return out;
}

// Seeds two KRMEKAN rows and three KRHIZMET rows, and links MEKANID 1 to HIZMETID 10 and MEKANID 2
// to HIZMETID 11. For MEKANID 1 the available ids are then 11 and 12, and the linked id is 10.
void fill(TestFixture &fx)
{
    fx.exec(QStringLiteral("INSERT INTO KRMEKAN (MEKANID,MEKANADI) VALUES (1,'Hamam'),(2,'Salon')"));
    fx.exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HIZMETADI) VALUES (10,'Kese'),(11,'Masaj'),(12,'Sauna')"));
    fx.exec(QStringLiteral("INSERT INTO KRMEKANHIZMET (MEKANID,HIZMETID) VALUES (1,10),(2,11)"));
}

} // namespace

class tst_ResourceLinks : public QObject
{
    Q_OBJECT

private slots:
    void words()
    {
        // GOREVLI is absent from the first words. Each second-word list holds only the words after
        // the first word in this order, so no reversed or repeated pair is offered. An empty first
        // word gives an empty list.
        QCOMPARE(ResourceLinks::firstWords(), (QStringList{"MEKAN", "HIZMET", "ALET"}));
        QCOMPARE(ResourceLinks::secondWords(QStringLiteral("MEKAN")), (QStringList{"HIZMET", "ALET", "GOREVLI"}));
        QCOMPARE(ResourceLinks::secondWords(QStringLiteral("HIZMET")), (QStringList{"ALET", "GOREVLI"}));
        QCOMPARE(ResourceLinks::secondWords(QStringLiteral("ALET")), (QStringList{"GOREVLI"}));
        QCOMPARE(ResourceLinks::secondWords(QString()), QStringList());
    }

    void pairs_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("table");
        // An empty table column marks a pair that pairOf must refuse. Each accepted row names the
        // one table for that pair.
        QTest::newRow("place-service") << "MEKAN" << "HIZMET" << "KRMEKANHIZMET";
        QTest::newRow("place-device") << "MEKAN" << "ALET" << "KRMEKANALET";
        QTest::newRow("place-staff") << "MEKAN" << "GOREVLI" << "KRMEKANGOREVLI";
        QTest::newRow("service-device") << "HIZMET" << "ALET" << "KRHIZMETALET";
        QTest::newRow("service-staff") << "HIZMET" << "GOREVLI" << "KRHIZMETGOREVLI";
        QTest::newRow("device-staff") << "ALET" << "GOREVLI" << "KRALETGOREVLI";
        QTest::newRow("refused: reversed") << "ALET" << "HIZMET" << "";
        QTest::newRow("refused: same word") << "MEKAN" << "MEKAN" << "";
        QTest::newRow("refused: no resource") << "MEKAN" << "USER" << "";
        // Words are compared by case: the lower-case spelling of an accepted pair is refused.
        QTest::newRow("refused: small letters") << "mekan" << "hizmet" << "";
        QTest::newRow("refused: empty second") << "MEKAN" << "" << "";
    }
    void pairs()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, table);
        const auto pair = ResourceLinks::pairOf(first, second);
        // pairOf returns a value exactly for the rows that name a table.
        QCOMPARE(pair.has_value(), !table.isEmpty());
        if (pair) {
            QCOMPARE(ResourceLinks::linkTable(pair->first, pair->second), table);
            // linkTable gives the same table for either order of the pair's members, though pairOf
            // itself refuses the reversed order.
            QCOMPARE(ResourceLinks::linkTable(pair->second, pair->first), table);
            QVERIFY(ResourceLinks::insertSql(first, second, 1, 2).startsWith("INSERT INTO " + table + "("));
        } else {
            // Every statement builder throws EException on a refused pair instead of returning SQL
            // text.
            QVERIFY_THROWS_EXCEPTION(EException, ResourceLinks::insertSql(first, second, 1, 2));
            QVERIFY_THROWS_EXCEPTION(EException, ResourceLinks::availableSql(first, second, 1));
            QVERIFY_THROWS_EXCEPTION(EException, ResourceLinks::linksSql(first, second, 1));
            QVERIFY_THROWS_EXCEPTION(EException, ResourceLinks::deleteSql(first, second, 1, 2));
        }
    }

    void ids_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("id");
        // parseId accepts integer variants and digit text with surrounding blanks. It refuses any
        // other text, a fraction, an empty or null variant, and a value outside the int range.
        QTest::newRow("int") << QVariant(12) << true << 12;
        QTest::newRow("long long") << QVariant(qlonglong(12)) << true << 12;
        QTest::newRow("text") << QVariant(QStringLiteral("12")) << true << 12;
        QTest::newRow("text with blanks") << QVariant(QStringLiteral(" 12 ")) << true << 12;
        QTest::newRow("hostile text") << QVariant(QStringLiteral("1) OR 1=1 --")) << false << 0;
        QTest::newRow("second statement") << QVariant(QStringLiteral("1; DELETE FROM KRMEKAN")) << false << 0;
        QTest::newRow("fraction") << QVariant(QStringLiteral("1.5")) << false << 0;
        QTest::newRow("empty") << QVariant(QString()) << false << 0;
        QTest::newRow("null") << QVariant() << false << 0;
        // 1 << 40 is 1099511627776, above the int maximum of 2147483647, so it cannot be held as
        // an int id.
        QTest::newRow("too big") << QVariant(qlonglong(1) << 40) << false << 0;
    }
    void ids()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        QFETCH(int, id);
        const auto parsed = ResourceLinks::parseId(value);
        QCOMPARE(parsed.has_value(), accepted);
        // A refused id must also make insertSql throw, so the text never lands in a statement.
        if (accepted)
            QCOMPARE(*parsed, id);
        else
            QVERIFY_THROWS_EXCEPTION(EException, ResourceLinks::insertSql("MEKAN", "HIZMET", value, 1));
    }

    void initTestCase() { ROVIDUD_REQUIRE_ENGINE(); }

    // With no left row the id is 0: every row of the second table is available, none linked.
    void emptyLeftList()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HIZMETADI) VALUES (10,'Kese'),(11,'Masaj')"));
        // A row with MEKANID 0 links HIZMETID 99, which has no KRHIZMET row. So the 0 id still
        // leaves both services available, and links finds no named row to list.
        fx.exec(QStringLiteral("INSERT INTO KRMEKANHIZMET (MEKANID,HIZMETID) VALUES (0,99)"));
        ResourceLinks links(fx.sdm());
        QCOMPARE(links.left(QStringLiteral("MEKAN")).size(), 0);
        // A null left id is written as 0 in the subquery that excludes rows already linked.
        QVERIFY(ResourceLinks::availableSql("MEKAN", "HIZMET", QVariant()).endsWith("WHERE MEKANID =0)"));
        QStringList available = names(links.available("MEKAN", "HIZMET", QVariant()));
        available.sort();
        QCOMPARE(available, (QStringList{"Kese", "Masaj"}));
        QCOMPARE(links.links("MEKAN", "HIZMET", QVariant()).size(), 0);
    }

    void createAndRemove()
    {
        TestFixture fx;
        fill(fx);
        ResourceLinks links(fx.sdm());
        QCOMPARE(names(links.left("MEKAN")).size(), 2);
        QStringList available = names(links.available("MEKAN", "HIZMET", 1));
        available.sort();
        QCOMPARE(available, (QStringList{"Masaj", "Sauna"})); // Kese is linked already
        QCOMPARE(names(links.links("MEKAN", "HIZMET", 1)), QStringList{"Kese"});

        // The second id is passed as the text "12" and goes through the same id parsing as any
        // other value.
        QVERIFY(links.create("MEKAN", "HIZMET", 1, QStringLiteral("12")));
        QCOMPARE(names(links.available("MEKAN", "HIZMET", 1)), QStringList{"Masaj"});
        // The links list is compared without sorting, so Kese must come before Sauna. The next
        // line reads Sauna's id from that second place.
        QCOMPARE(names(links.links("MEKAN", "HIZMET", 1)), (QStringList{"Kese", "Sauna"}));
        QCOMPARE(links.links("MEKAN", "HIZMET", 1).at(1).id, 12);

        // remove deletes only the pair MEKANID 1, HIZMETID 10, which returns Kese to the available
        // list.
        QVERIFY(links.remove("MEKAN", "HIZMET", 1, 10));
        available = names(links.available("MEKAN", "HIZMET", 1));
        available.sort();
        QCOMPARE(available, (QStringList{"Kese", "Masaj"}));
        QCOMPARE(names(links.links("MEKAN", "HIZMET", 1)), QStringList{"Sauna"});
        // the other place kept its link
        QCOMPARE(names(links.links("MEKAN", "HIZMET", 2)), QStringList{"Masaj"});
    }

    // A refused pair or id never reaches the database.
    void refusedWritesNothing()
    {
        TestFixture fx;
        fill(fx);
        ResourceLinks links(fx.sdm());
        // Both the reversed pair and the text id carrying extra SQL throw. The row count stays at
        // the two rows fill inserted, and no message reaches the fixture's ui.
        QVERIFY_THROWS_EXCEPTION(EException, links.create("HIZMET", "MEKAN", 10, 1));
        QVERIFY_THROWS_EXCEPTION(EException, links.remove("MEKAN", "HIZMET", QStringLiteral("1 OR 1=1"), 10));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM KRMEKANHIZMET")).toInt(), 2);
        QVERIFY(fx.ui.messages.isEmpty());
    }
};

QTEST_MAIN(tst_ResourceLinks)
#include "tst_resourcelinks.moc"
