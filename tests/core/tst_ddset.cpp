/*
 * Exercises TDDSet, a data set over one database table, and DDSetModel, the item model over it,
 * each test on a fresh TestFixture database seeded by the helpers here. A data set is set up
 * through its e-properties (table, columns, filters, order, limit, flags) before open(), which
 * builds the SELECT. Rows are then changed with append, insert, edit, setValue, post, cancel and
 * deleteRecord. Each insert, edit or delete made while the connection has a user code also writes
 * a row to LOG, which changeLog reads back in writing order. Results are checked in the database
 * through count and scalar, and against the messages the fixture's ui collects.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/DDSetModel.h"
#include "core/SqlDialect.h"

#include <QAbstractItemModelTester>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace {

// One row of the change log as the database holds it.
struct LogEntry
{
    // The log's day, parsed the same way whichever engine stored it; the time of day arrives
    // separately as text in saat.
    QDateTime tarih;
    // These fields follow the column order of the SELECT in changeLog, which fills them by
    // position.
    QString saat, user, islem, table, kayitno, degisiklik, icerik1;
};

// The change-log rows (inserts, edits, deletes) in the order they were written.
QList<LogEntry> changeLog(TestFixture &fx)
{
    QList<LogEntry> out;
    QSqlQuery q = fx.db().query();
    // Only EKLE, YENILE and SIL rows are read, so a LOG row with another ISLEM, as the identity
    // test writes, is not counted. USER and TABLE are quoted because they are SQL keywords.
    const bool ok = fx.db().exec(q, QStringLiteral(
        "SELECT TARIH,SAAT,\"USER\",ISLEM,\"TABLE\",KAYITNO,DEGISIKLIK,ICERIK1 FROM LOG "
        "WHERE ISLEM IN ('EKLE','YENILE','SIL') ORDER BY LOGID"));
    // A failing query is only warned about; the list is then empty, which the caller sees as no
    // log rows.
    if (!ok)
        qWarning() << fx.db().lastError().text();
    while (q.next()) {
        // Values are taken by position, so this order must match the SELECT above.
        out.append({SqlDialect::parseDateTime(q.value(0)), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                    q.value(6).toString(), q.value(7).toString()});
    }
    return out;
}

int count(TestFixture &fx, const QString &tableAndWhere)
{
    // tableAndWhere goes straight after FROM, so it may be a bare table or a table with a
    // condition, e.g. DOVIZ WHERE KODU='USD'.
    return fx.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tableAndWhere).toInt();
}

// The first column of every row of a data set, as text.
QStringList firstColumn(TDDSet &ds)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << TField::textOf(ds.rowValue(r, 0), ds.field(0)->kind);
    return out;
}

// Start-up puts the local currency into DOVIZ; these tests want the table to themselves.
void emptyDoviz(TestFixture &fx)
{
    fx.exec(QStringLiteral("DELETE FROM DOVIZ"));
}

void seedDoviz(TestFixture &fx)
{
    emptyDoviz(fx);
    // Leaves DOVIZ with a single row keyed USD, so opening the whole table makes that row the
    // current record for edit and delete.
    fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI,TCMBKODU) VALUES ('USD','Dolar','X')"));
}

void seedServices(TestFixture &fx)
{
    // The seeded rows are H1 (HGRUBU SPA, AKTIF 1, TGUNU 1, FIYAT 100), H2 (SPA, 0, 2, 50), H3
    // (SPOR, 1, 1, 75) and H4 (SPOR, 1, 2, 80). The filter tests below pick from these.
    fx.exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HKODU,HIZMETADI,FIYAT,HGRUBU,AKTIF,TGUNU) "
                           "VALUES (1,'H1','Masaj',100,'SPA',1,1)"));
    fx.exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HKODU,HIZMETADI,FIYAT,HGRUBU,AKTIF,TGUNU) "
                           "VALUES (2,'H2','Sauna',50,'SPA',0,2)"));
    fx.exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HKODU,HIZMETADI,FIYAT,HGRUBU,AKTIF,TGUNU) "
                           "VALUES (3,'H3','Fitness',75,'SPOR',1,1)"));
    fx.exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HKODU,HIZMETADI,FIYAT,HGRUBU,AKTIF,TGUNU) "
                           "VALUES (4,'H4','Yoga',80,'SPOR',1,2)"));
}

// The properties of a data set that make its SELECT.
struct SelectCase
{
    // Each member mirrors one TDDSet property and is copied across by applyCase; options takes the
    // TDDSet::foNotUse flags.
    QString table, columns, filter, filterUser, filterSube;
    int options = 0;
    QString order, top;
    bool distinct = false;
};

// The arguments come in property order with empty defaults, so a data row names only the
// properties up to the last one it needs.
SelectCase sel(const QString &table, const QString &columns = {}, const QString &filter = {},
               const QString &filterUser = {}, const QString &filterSube = {}, int options = 0,
               const QString &order = {}, const QString &top = {}, bool distinct = false)
{
    SelectCase c;
    c.table = table;
    c.columns = columns;
    c.filter = filter;
    c.filterUser = filterUser;
    c.filterSube = filterSube;
    c.options = options;
    c.order = order;
    c.top = top;
    c.distinct = distinct;
    return c;
}

void applyCase(TDDSet &ds, const SelectCase &c)
{
    // Only sets properties; nothing is built until buildSelect or open.
    ds.eTableName = c.table;
    ds.eColumns = c.columns;
    ds.eFilter = c.filter;
    ds.eFilterUser = c.filterUser;
    ds.eFilterSube = c.filterSube;
    ds.eFilterOptions = c.options;
    ds.eOrder = c.order;
    ds.eTop = c.top;
    ds.eDistinct = c.distinct;
}

} // namespace

// Registers SelectCase with the meta-type system so QTest can hold it in a data column.
Q_DECLARE_METATYPE(SelectCase)

class tst_DDSet : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function, so every test passes ROVIDUD_REQUIRE_ENGINE first, even one
    // that only builds statements without opening.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // ------------------------------------------------------------ the statement

    void buildSelect_data()
    {
        // The expected texts fix the exact spacing. Empty columns become " *" after SELECT, giving
        // two spaces. Each condition is wrapped as "(x)", the conditions are joined by "  AND  ",
        // and the whole set is wrapped once more in "( ... )". ORDER BY leaves a trailing space.
        QTest::addColumn<SelectCase>("props");
        QTest::addColumn<QString>("expected");
        const QString longTable = QStringLiteral("(SELECT UYEID, ADI FROM UYEKART) U");
        // Guards that the expression really is longer than thirty characters, so the row checks
        // that such a table text is used as written.
        QVERIFY(longTable.size() > 30);
        QTest::newRow("plain table") << sel(QStringLiteral("UYEKART")) << "SELECT  * FROM UYEKART";
        QTest::newRow("columns") << sel(QStringLiteral("UYEKART"), QStringLiteral("UYEID,ADI"))
                                 << "SELECT UYEID,ADI FROM UYEKART";
        QTest::newRow("own filter")
            << sel(QStringLiteral("UYEKART"), {}, QStringLiteral("ADI='A'"))
            << "SELECT  * FROM UYEKART WHERE ( (ADI='A') )";
        QTest::newRow("three conditions")
            << sel(QStringLiteral("UYEKART"), {}, QStringLiteral("A=1"), QStringLiteral("B=2"),
                          QStringLiteral("C=3"))
            << "SELECT  * FROM UYEKART WHERE ( (A=1)  AND  (B=2)  AND  (C=3) )";
        // A filter made only of blanks counts as no filter.
        QTest::newRow("blank filter adds no where")
            << sel(QStringLiteral("UYEKART"), {}, QStringLiteral(" ")) << "SELECT  * FROM UYEKART";
        // foNotUseFilter drops only eFilter: with A=1 and B=2, the user filter B=2 is left as the
        // only condition.
        QTest::newRow("own filter switched off, user filter stays")
            << sel(QStringLiteral("UYEKART"), {}, QStringLiteral("A=1"), QStringLiteral("B=2"), {},
                          TDDSet::foNotUseFilter)
            << "SELECT  * FROM UYEKART WHERE ( (B=2) )";
        // The conditions keep their order (own, user, branch) whichever one is switched off.
        QTest::newRow("user filter switched off")
            << sel(QStringLiteral("UYEKART"), {}, QStringLiteral("A=1"), QStringLiteral("B=2"),
                          QStringLiteral("C=3"), TDDSet::foNotUseUserFilter)
            << "SELECT  * FROM UYEKART WHERE ( (A=1)  AND  (C=3) )";
        QTest::newRow("branch filter alone")
            << sel(QStringLiteral("UYEKART"), {}, {}, {}, QStringLiteral("SUBEID=2"))
            << "SELECT  * FROM UYEKART WHERE ( (SUBEID=2) )";
        QTest::newRow("branch filter switched off")
            << sel(QStringLiteral("UYEKART"), {}, {}, {}, QStringLiteral("SUBEID=2"),
                          TDDSet::foNotUseSubeFilter)
            << "SELECT  * FROM UYEKART";
        QTest::newRow("order") << sel(QStringLiteral("UYEKART"), {}, {}, {}, {}, 0, QStringLiteral("ADI"))
                               << "SELECT  * FROM UYEKART ORDER BY ADI ";
        QTest::newRow("distinct")
            << sel(QStringLiteral("UYEKART"), QStringLiteral("ADI"), {}, {}, {}, 0, {}, {}, true)
            << "SELECT DISTINCT ADI FROM UYEKART";
        QTest::newRow("distinct without columns")
            << sel(QStringLiteral("UYEKART"), {}, {}, {}, {}, 0, {}, {}, true)
            << "SELECT DISTINCT  * FROM UYEKART";
        // eTop becomes a LIMIT after everything else, so it follows the ORDER BY's trailing space:
        // "ORDER BY ADI  LIMIT 5".
        QTest::newRow("top is a limit at the end")
            << sel(QStringLiteral("UYEKART"), {}, QStringLiteral("A=1"), {}, {}, 0, QStringLiteral("ADI"),
                          QStringLiteral("5"))
            << "SELECT  * FROM UYEKART WHERE ( (A=1) ) ORDER BY ADI  LIMIT 5";
        QTest::newRow("long table expression as written")
            << sel(longTable) << QStringLiteral("SELECT  * FROM ") + longTable;
        // USER is quoted as a table name, and a lower-case user is upper-cased before quoting.
        QTest::newRow("user table quoted") << sel(QStringLiteral("USER")) << "SELECT  * FROM \"USER\"";
        QTest::newRow("user table in lower case quoted")
            << sel(QStringLiteral("user"), QStringLiteral("KODU")) << "SELECT KODU FROM \"USER\"";
    }
    void buildSelect()
    {
        QFETCH(SelectCase, props);
        QFETCH(QString, expected);
        // There is no fixture: buildSelect only assembles text from the properties.
        TDDSet ds;
        applyCase(ds, props);
        QCOMPARE(ds.buildSelect(), expected);
    }

    // Traced on the seeded rows: SPA gives H1 and H2, and adding AKTIF=1 drops H2. SPOR with
    // AKTIF=1 and TGUNU=2 leaves H4. Switching off the own filter leaves AKTIF=1, so H1, H3 and
    // H4. FIYAT DESC limited to 2 gives 100 then 80, so H1 then H4. DISTINCT HGRUBU gives the two
    // groups in order.
    void openReturnsFilteredRows_data()
    {
        QTest::addColumn<SelectCase>("props");
        QTest::addColumn<QStringList>("expected");
        const QString t = QStringLiteral("KRHIZMET");
        const QString k = QStringLiteral("HKODU");
        const QString byKey = QStringLiteral("HKODU");
        QTest::newRow("all") << sel(t, k, {}, {}, {}, 0, byKey)
                             << QStringList{"H1", "H2", "H3", "H4"};
        QTest::newRow("own filter") << sel(t, k, QStringLiteral("HGRUBU='SPA'"), {}, {}, 0, byKey)
                                    << QStringList{"H1", "H2"};
        QTest::newRow("own and user filter")
            << sel(t, k, QStringLiteral("HGRUBU='SPA'"), QStringLiteral("AKTIF=1"), {}, 0, byKey)
            << QStringList{"H1"};
        QTest::newRow("all three")
            << sel(t, k, QStringLiteral("HGRUBU='SPOR'"), QStringLiteral("AKTIF=1"),
                          QStringLiteral("TGUNU=2"), 0, byKey)
            << QStringList{"H4"};
        QTest::newRow("own filter switched off")
            << sel(t, k, QStringLiteral("HGRUBU='SPA'"), QStringLiteral("AKTIF=1"), {},
                          TDDSet::foNotUseFilter, byKey)
            << QStringList{"H1", "H3", "H4"};
        QTest::newRow("blank filter")
            << sel(t, k, QStringLiteral("  "), {}, {}, 0, byKey) << QStringList{"H1", "H2", "H3", "H4"};
        QTest::newRow("top with order")
            << sel(t, k, {}, {}, {}, 0, QStringLiteral("FIYAT DESC"), QStringLiteral("2"))
            << QStringList{"H1", "H4"};
        QTest::newRow("distinct")
            << sel(t, QStringLiteral("HGRUBU"), {}, {}, {}, 0, QStringLiteral("HGRUBU"), {}, true)
            << QStringList{"SPA", "SPOR"};
    }
    void openReturnsFilteredRows()
    {
        QFETCH(SelectCase, props);
        QFETCH(QStringList, expected);
        TestFixture fx;
        seedServices(fx);
        TDDSet ds;
        applyCase(ds, props);
        ds.open();
        QCOMPARE(firstColumn(ds), expected);
        // open keeps the statement it built as commandText, so the two must be the same text.
        QCOMPARE(ds.commandText(), ds.buildSelect());
    }

    void emptyTableNameDoesNotOpen()
    {
        TestFixture fx;
        TDDSet ds;
        // With no table name the opening throws before any statement is kept, so the data set
        // stays inactive with empty command text.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.open());
        QVERIFY(!ds.isActive());
        QVERIFY(ds.commandText().isEmpty());
    }

    // eTableName wins when it is set. Otherwise the name after FROM is taken from the command
    // text: the keyword matches in any case, the name is kept as written and ends at a blank, a
    // line break or the end of the text. Quotes around the name stay, and a text without FROM
    // gives an empty name.
    void tableNameFind_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("commandText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("table name wins") << "UYEKART" << "SELECT * FROM DOVIZ" << "UYEKART";
        QTest::newRow("from the command") << "" << "select * FROM UYEKART WHERE UYEID=1" << "UYEKART";
        QTest::newRow("lower-case from, name as written")
            << "" << "select * from uyeKart where UYEID=1" << "uyeKart";
        QTest::newRow("to the end of the text") << "" << "SELECT * FROM DOVIZ" << "DOVIZ";
        QTest::newRow("line break ends the name") << "" << "SELECT *\nFROM UYEKART\nWHERE UYEID=1" << "UYEKART";
        QTest::newRow("quoted user table") << "" << "SELECT * FROM \"USER\" WHERE KODU='A'" << "\"USER\"";
        QTest::newRow("no from") << "" << "UPDATE UYEKART SET ADI='A'" << "";
        QTest::newRow("nothing") << "" << "" << "";
    }
    void tableNameFind()
    {
        QFETCH(QString, tableName);
        QFETCH(QString, commandText);
        QFETCH(QString, expected);
        TDDSet ds;
        ds.eTableName = tableName;
        // setCommandText alone, without opening, is enough for TableNameFind.
        ds.setCommandText(commandText);
        QCOMPARE(ds.TableNameFind(), expected);
    }

    // CloseOpen rebuilds the statement from the current properties, so a changed eFilter takes
    // effect; close then clears the command text.
    void closeOpenRebuildsAfterFilterChange()
    {
        TestFixture fx;
        seedServices(fx);
        TDDSet ds;
        ds.eTableName = QStringLiteral("KRHIZMET");
        ds.eColumns = QStringLiteral("HKODU");
        ds.eOrder = QStringLiteral("HKODU");
        ds.eFilter = QStringLiteral("HGRUBU='SPA'");
        ds.open();
        QCOMPARE(firstColumn(ds), (QStringList{"H1", "H2"}));
        ds.eFilter = QStringLiteral("HGRUBU='SPOR'");
        // CloseOpen returns whether the reopening worked.
        QVERIFY(ds.CloseOpen());
        QCOMPARE(firstColumn(ds), (QStringList{"H3", "H4"}));
        QCOMPARE(ds.commandText(), ds.buildSelect());
        ds.close();
        QVERIFY(ds.commandText().isEmpty());
    }

    // With eNotClrCT set, the statement is kept across CloseOpen, so the new SPOR filter is
    // ignored and the SPA rows H1 and H2 come back.
    void closeOpenKeepsCommandTextWhenAsked()
    {
        TestFixture fx;
        seedServices(fx);
        TDDSet ds;
        ds.eNotClrCT = true;
        ds.eTableName = QStringLiteral("KRHIZMET");
        ds.eColumns = QStringLiteral("HKODU");
        ds.eOrder = QStringLiteral("HKODU");
        ds.eFilter = QStringLiteral("HGRUBU='SPA'");
        ds.open();
        const QString first = ds.commandText();
        ds.eFilter = QStringLiteral("HGRUBU='SPOR'");
        QVERIFY(ds.CloseOpen());
        QCOMPARE(ds.commandText(), first);
        QCOMPARE(firstColumn(ds), (QStringList{"H1", "H2"}));
    }

    // One data set reopened with other column lists: each opening has the statement's columns
    // as its fields (upper case, whatever case the engine gives), in their order, with their values.
    void reopenedWithOtherColumnsHasTheirFields()
    {
        // HIZMETID=3 leaves the single H3 row, whose values are listed below by upper-case field
        // name.
        TestFixture fx;
        seedServices(fx);
        TDDSet ds;
        ds.eTableName = QStringLiteral("KRHIZMET");
        ds.eFilter = QStringLiteral("HIZMETID=3");
        // The list repeats once unchanged, then swaps a column, then adds a lower-case name and a
        // third column, then drops to one column. So the fields must be rebuilt at each opening.
        const QList<QStringList> lists = {
            {"HKODU", "HGRUBU"}, {"HKODU", "HGRUBU"}, {"HKODU", "HIZMETADI"}, {"hizmetadi", "HKODU", "FIYAT"}, {"HKODU"},
        };
        const QHash<QString, QString> values = {
            {"HKODU", "H3"}, {"HGRUBU", "SPOR"}, {"HIZMETADI", "Fitness"}, {"FIYAT", "75"}};
        for (const QStringList &columns : lists) {
            ds.close();
            ds.eColumns = columns.join(QLatin1Char(','));
            ds.open();
            // fieldCount equals the list size, so no field of an earlier opening remains.
            QCOMPARE(ds.fieldCount(), columns.size());
            for (int i = 0; i < columns.size(); ++i) {
                const QString name = columns.at(i).toUpper();
                QCOMPARE(ds.field(i)->fieldName, name);
                QCOMPARE(ds.field(i)->asString(), values.value(name));
                // The name lookup must be rebuilt with the fields; an index kept from before would
                // point at the earlier opening's column.
                QCOMPARE(ds.fieldByName(name)->index(), i);
            }
        }
    }

    // Closing and opening again inside a OneReset reach a model as one change: with the same
    // columns its rows are replaced (removed when the close begins, inserted by the opening) and
    // the model is not reset, so that a view keeps its header; other columns, or a failing
    // opening, are one reset. The model stays consistent throughout.
    void reopeningInOneResetIsOneModelChange_data()
    {
        // resets counts modelReset, inserts counts rowsInserted signals, and rows is the model's
        // row count at the end. Apart, the close is one reset and the opening another (2 and 0),
        // leaving the two SPOR rows. Joined with the same columns there is no reset and one insert
        // of both rows. Joined with no matching rows neither signal is sent. Joined with other
        // columns there is one reset, and a failing filter gives one reset and no rows.
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("resets");
        QTest::addColumn<int>("inserts");
        QTest::addColumn<int>("rows");
        QTest::newRow("close and open") << false << "" << "HGRUBU='SPOR'" << 2 << 0 << 2;
        QTest::newRow("in one reset, same columns") << true << "" << "HGRUBU='SPOR'" << 0 << 1 << 2;
        QTest::newRow("in one reset, no rows") << true << "" << "HGRUBU='YOK'" << 0 << 0 << 0;
        QTest::newRow("in one reset, other columns") << true << "HKODU,HGRUBU" << "HGRUBU='SPOR'" << 1 << 0 << 2;
        QTest::newRow("failing opening in one reset") << true << "" << "NO_SUCH_COLUMN=1" << 1 << 0 << 0;
    }

    void reopeningInOneResetIsOneModelChange()
    {
        QFETCH(bool, joined);
        QFETCH(QString, columns);
        QFETCH(QString, filter);
        QFETCH(int, resets);
        QFETCH(int, inserts);
        QFETCH(int, rows);
        TestFixture fx;
        seedServices(fx);
        TDDSet ds;
        ds.eTableName = QStringLiteral("KRHIZMET");
        ds.eOrder = QStringLiteral("HKODU");
        ds.eFilter = QStringLiteral("HGRUBU='SPA'");
        ds.open();
        // eColumns is empty, so this is every column of KRHIZMET; the same-column rows expect this
        // count back.
        const int columnsBefore = ds.fieldCount();
        DDSetModel model(&ds);
        // The tester checks the model's consistency on every signal it sends and fails the test
        // through QtTest.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 2);
        QSignalSpy about(&model, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // dataReset is the data set's own signal: once per OneReset when joined, otherwise once
        // for the close and once for the opening.
        QSignalSpy dataReset(&ds, &TDDSet::dataReset);
        ds.eFilter = filter;
        ds.eColumns = columns;
        bool failed = false;
        {
            // std::optional makes the OneReset exist only in joined rows. Its scope ends at the
            // closing brace, where any change still open is finished.
            std::optional<TDDSet::OneReset> once;
            if (joined)
                once.emplace(ds);
            ds.close();
            // Rows go at the close even inside a OneReset, so rowsRemoved fires once for the two
            // SPA rows in every data row.
            QCOMPARE(model.rowCount(), 0); // the old rows left with the close
            // A failing opening throws EDatabaseError, which is caught so the signals it left can
            // still be counted.
            try {
                ds.open();
            } catch (const EDatabaseError &) {
                failed = true;
            }
            // Checked before the OneReset ends: a successful opening has already sent its insert
            // or its reset.
            if (joined && !failed)
                QCOMPARE(reset.count() + inserted.count(), resets + inserts); // ended by the opening
        }
        QCOMPARE(failed, filter.startsWith(QStringLiteral("NO_SUCH")));
        QCOMPARE(about.count(), resets);
        QCOMPARE(reset.count(), resets);
        QCOMPARE(inserted.count(), inserts);
        QCOMPARE(removed.count(), 1); // the two rows of the first opening
        QCOMPARE(dataReset.count(), joined ? 1 : 2);
        QCOMPARE(model.rowCount(), rows);
        // A failed opening leaves no columns, empty eColumns gives back the first opening's
        // columns, and HKODU,HGRUBU gives two.
        QCOMPARE(model.columnCount(), failed ? 0 : (columns.isEmpty() ? columnsBefore : 2));
        QCOMPARE(ds.isActive(), !failed);
        if (inserts > 0) {
            // One rowsInserted signal carries the whole range, first 0 and last rows - 1.
            QCOMPARE(inserted.first().at(1).toInt(), 0);
            QCOMPARE(inserted.first().at(2).toInt(), rows - 1);
            // Looked up by name, since the model's column for HKODU depends on the opening's field
            // order.
            const int hkodu = model.columnOfField(QStringLiteral("HKODU"));
            QCOMPARE(model.fieldName(hkodu), QStringLiteral("HKODU"));
            QCOMPARE(model.index(0, hkodu).data().toString(), ds.rowValue(0, ds.fieldByName(QStringLiteral("HKODU"))->index()).toString());
        }
        // later openings are as before
        ds.eFilter.clear();
        // With filter and columns cleared, a plain close and open follow. They add 2 resets when
        // the data set was open (close and opening), 1 after a failed opening, and bring back all
        // four services.
        ds.eColumns.clear();
        ds.close();
        ds.open();
        QCOMPARE(reset.count(), resets + (failed ? 1 : 2)); // a closed data set has nothing to close
        QCOMPARE(model.rowCount(), 4);
    }

    // ------------------------------------------------------------ change log

    // A NULL of any column kind leaves the data set as an empty variant, whichever way it is
    // read: the current value, a row's value, the value when editing began.
    // BeforeWrite runs inside the write's transaction, before the row's statement, with or
    // without a change log; throwing there undoes what it wrote and keeps the row in edit.
    void beforeWriteSharesTheWritesTransaction_data()
    {
        // Logging follows the connection's user code: a non-empty code writes LOG rows, an empty
        // one writes none.
        QTest::addColumn<bool>("logged");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("no log, written") << false << false;
        QTest::newRow("no log, refused") << false << true;
        QTest::newRow("logged, refused") << true << true;
    }
    void beforeWriteSharesTheWritesTransaction()
    {
        QFETCH(bool, logged);
        QFETCH(bool, refuse);
        TestFixture fx;
        fx.db().eUserCode = logged ? QStringLiteral("U1") : QString();
        TDDSet ds;
        ds.eTableName = QStringLiteral("KRHIZMET");
        // No service has id 9, so the data set opens empty and the appended row is its only one.
        ds.eFilter = QStringLiteral("HIZMETID=9");
        ds.open();
        bool inTransaction = false;
        // Records whether a transaction is open when BeforeWrite runs, makes a write of its own,
        // then refuses by throwing EAbort when asked.
        ds.BeforeWrite = [&](TDDSet &) {
            inTransaction = fx.db().inTransaction();
            // a write of its own, undone with the row when refused
            fx.exec(QStringLiteral("INSERT INTO KRGOREVLI (GOREVLIID,GOREVLIADI) VALUES (4,'Kilit')"));
            if (refuse)
                throw EAbort();
        };
        ds.append();
        ds.setValue(QStringLiteral("HIZMETID"), 9);
        ds.setValue(QStringLiteral("HKODU"), QStringLiteral("H9"));
        if (refuse)
            QVERIFY_THROWS_EXCEPTION(EAbort, ds.post());
        else
            ds.post();
        QVERIFY(inTransaction);
        // When refused, the handler's KRGOREVLI row is undone with the service row, so both counts
        // are 0; when written, both rows stay.
        QCOMPARE(count(fx, QStringLiteral("KRHIZMET")), refuse ? 0 : 1);
        QCOMPARE(count(fx, QStringLiteral("KRGOREVLI")), refuse ? 0 : 1);
        // A refused post leaves the row in Insert, so it can be changed and posted again.
        QCOMPARE(ds.state(), refuse ? TDDSet::State::Insert : TDDSet::State::Browse);
    }

    void nullsLeaveAsEmptyVariants()
    {
        TestFixture fx;
        // Only HIZMETID and HKODU are given, so HIZMETADI (text), FIYAT and TGUNU (numeric) are
        // NULL in the row.
        fx.exec(QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HKODU) VALUES (9,'H9')"));
        TDDSet ds;
        ds.eTableName = QStringLiteral("KRHIZMET");
        ds.eFilter = QStringLiteral("HIZMETID=9");
        ds.open();
        QCOMPARE(ds.recordCount(), 1);
        for (const QString &name : {QStringLiteral("HIZMETADI"), QStringLiteral("FIYAT"), QStringLiteral("TGUNU")}) {
            const TField *f = ds.fieldByName(name);
            // Every way of reading gives an invalid QVariant rather than 0 or empty text, and
            // asString gives empty text.
            QVERIFY2(!f->value().isValid(), qPrintable(name));
            QVERIFY(!ds.rowValue(0, f->index()).isValid());
            QVERIFY(f->isNull());
            QVERIFY(f->asString().isEmpty());
        }
        ds.edit();
        ds.setValue(QStringLiteral("HKODU"), QStringLiteral("H10"));
        // oldValue holds the value when edit began: invalid for the NULL column, H9 for the key
        // text being changed.
        QVERIFY(!ds.fieldByName(QStringLiteral("HIZMETADI"))->oldValue().isValid());
        QCOMPARE(ds.fieldByName(QStringLiteral("HKODU"))->oldValue().toString(), QStringLiteral("H9"));
        ds.post();
        // a NULL kept as NULL: the update names only the changed column
        QVERIFY(fx.scalar(QStringLiteral("SELECT HIZMETADI FROM KRHIZMET WHERE HIZMETID=9")).isNull());
    }

    // Dates read as text are made into dates once per distinct text; every row still gets the
    // value its own text gives (the same day twice, another day, no date, an empty text).
    void datesOfRepeatedTextsAreTheirOwn()
    {
        // Only SQLite stores these dates as text and can hold an empty text in DTARIHI. Elsewhere
        // the fifth row gets NULL, so both engines expect no date there.
        TestFixture fx;
        const bool textDates = fx.kind() == DbKind::SQLite;
        const QStringList values = {QStringLiteral("'1980-06-15 00:00:00'"), QStringLiteral("'1981-01-02 10:30:00'"),
                                    QStringLiteral("'1980-06-15 00:00:00'"), QStringLiteral("NULL"),
                                    textDates ? QStringLiteral("''") : QStringLiteral("NULL"),
                                    QStringLiteral("'1981-01-02 10:30:00'")};
        for (int i = 0; i < values.size(); ++i)
            fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,DTARIHI) VALUES (%1,'A',%2)").arg(i + 1).arg(values.at(i)));
        TDDSet ds;
        ds.eTableName = QStringLiteral("UYEKART");
        ds.eOrder = QStringLiteral("UYEID");
        ds.open();
        const int f = ds.fieldByName(QStringLiteral("DTARIHI"))->index();
        const QDateTime first(QDate(1980, 6, 15), QTime(0, 0));
        const QDateTime second(QDate(1981, 1, 2), QTime(10, 30));
        // Rows one and three share a text, as do two and six; rows four and five give no date.
        const QList<QVariant> expected = {first, second, first, QVariant(), QVariant(), second};
        QCOMPARE(ds.recordCount(), expected.size());
        for (int r = 0; r < expected.size(); ++r) {
            const QVariant v = ds.rowValue(r, f);
            QCOMPARE(v.isValid(), expected.at(r).isValid());
            if (v.isValid()) {
                // Each date arrives as a QDateTime, not as the text it was read from.
                QCOMPARE(v.typeId(), int(QMetaType::QDateTime));
                QCOMPARE(v.toDateTime(), expected.at(r).toDateTime());
            }
        }
        // a value set later is its own, not the remembered one
        ds.moveTo(2);
        ds.edit();
        ds.setValue(QStringLiteral("DTARIHI"), QDateTime(QDate(1990, 3, 4), QTime(0, 0)));
        QCOMPARE(ds.rowValue(0, f).toDateTime(), first);
        QCOMPARE(ds.rowValue(2, f).toDateTime(), QDateTime(QDate(1990, 3, 4), QTime(0, 0)));
        // cancel discards the edit, so nothing is written.
        ds.cancel();
    }

    void insertWritesLogRow()
    {
        TestFixture fx;
        // DOVIZ is emptied so the appended currency is the table's only row.
        emptyDoviz(fx);
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.open();
        ds.append();
        ds.setValue(QStringLiteral("KODU"), QStringLiteral("USD"));
        ds.setValue(QStringLiteral("ADI"), QStringLiteral("Dolar"));
        ds.post();
        const QList<LogEntry> log = changeLog(fx);
        QCOMPARE(log.size(), 1);
        const LogEntry &e = log.first();
        QCOMPARE(e.islem, QStringLiteral("EKLE"));
        // An insert's change text is only the prefix "BP : ", with no field changes after it.
        QCOMPARE(e.degisiklik, QStringLiteral("BP : "));
        // Each field is one line: the name padded to twelve characters, ": ", the value, then a
        // carriage return. The NULL TCMBKODU shows as nothing after the colon.
        QCOMPARE(e.icerik1, QStringLiteral("KODU        : USD\rADI         : Dolar\rTCMBKODU    : \r"));
        // Day and time are compared with constants, so the log's clock must stand still for the
        // test. The day is kept at midnight and the time goes in saat.
        QCOMPARE(e.tarih, QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
        QCOMPARE(e.saat, QStringLiteral("10:30:00"));
        QCOMPARE(e.user, QStringLiteral("KASA1"));
        QCOMPARE(e.table, QStringLiteral("DOVIZ"));
        // kayitno holds the row's key value, here the KODU of the new row.
        QCOMPARE(e.kayitno, QStringLiteral("USD"));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT ADI FROM DOVIZ WHERE KODU='USD'")).toString(),
                 QStringLiteral("Dolar"));
    }

    void editWritesOneLogRow_data()
    {
        // seed makes the table's one row, and field is changed to value. degisiklik is the whole
        // expected change text, and line is the changed field's line within icerik1.
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("degisiklik");
        QTest::addColumn<QString>("line");
        // The change text is "BP : " followed by field:old->new / for each change. The field's
        // line in icerik1 is the old value, a tab, "--> " and the new value.
        QTest::newRow("text")
            << "INSERT INTO DOVIZ (KODU,ADI,TCMBKODU) VALUES ('USD','Dolar','X')" << "DOVIZ" << "ADI"
            << QVariant(QStringLiteral("ABD Doları")) << "BP : ADI:Dolar->ABD Doları / "
            << "ADI         : Dolar\t--> ABD Doları\r";
        // An empty old value leaves nothing between the colon and "->".
        QTest::newRow("empty to value")
            << "INSERT INTO DOVIZ (KODU,ADI) VALUES ('USD','Dolar')" << "DOVIZ" << "TCMBKODU"
            << QVariant(QStringLiteral("T1")) << "BP : TCMBKODU:->T1 / " << "TCMBKODU    : \t--> T1\r";
        // Amounts are written with a decimal comma and no trailing zeros: 12.5 becomes 12,5 and
        // 15.0 becomes 15.
        QTest::newRow("money")
            << "INSERT INTO KRHIZMET (HIZMETID,HKODU,FIYAT,MALIYET,SURE,TGUNU,PRIMORAN,PRIMMIKTAR,AKTIF,"
               "PAKETMI,ADET,FAVORI) VALUES (1,'H1',12.5,0,0,0,0,0,0,0,0,0)"
            << "KRHIZMET" << "FIYAT"
            << QVariant(15.0) << "BP : FIYAT:12,5->15 / " << "FIYAT       : 12,5\t--> 15\r";
        // Dates are written day.month.year in both texts.
        QTest::newRow("date")
            << "INSERT INTO UYENOTLAR (UYEID,TARIH) VALUES (1,'1980-05-06 00:00:00')" << "UYENOTLAR"
            << "TARIH" << QVariant(QDate(1981, 1, 2)) << "BP : TARIH:06.05.1980->02.01.1981 / "
            << "TARIH       : 06.05.1980\t--> 02.01.1981\r";
    }
    void editWritesOneLogRow()
    {
        QFETCH(QString, seed);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, degisiklik);
        QFETCH(QString, line);
        TestFixture fx;
        // DOVIZ is emptied in every row, so a DOVIZ seed is the table's only row and the edit,
        // made on the current record after open, hits it.
        emptyDoviz(fx);
        fx.exec(seed);
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = table;
        ds.open();
        ds.edit();
        ds.setValue(field, value);
        ds.post();
        const QList<LogEntry> log = changeLog(fx);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().islem, QStringLiteral("YENILE"));
        QCOMPARE(log.first().degisiklik, degisiklik);
        // Only the changed line is checked here; the whole text is checked in the next test.
        QVERIFY2(log.first().icerik1.contains(line), qPrintable(log.first().icerik1));
        QCOMPARE(log.first().table, table);
    }

    void editLogRowWholeText()
    {
        TestFixture fx;
        seedDoviz(fx);
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.open();
        ds.edit();
        ds.setValue(QStringLiteral("ADI"), QStringLiteral("ABD Doları"));
        ds.post();
        const QList<LogEntry> log = changeLog(fx);
        QCOMPARE(log.size(), 1);
        // Unchanged fields keep the plain name-and-value line; only ADI carries the tab and the
        // arrow.
        QCOMPARE(log.first().icerik1,
                 QStringLiteral("KODU        : USD\rADI         : Dolar\t--> ABD Doları\rTCMBKODU    : X\r"));
        QCOMPARE(log.first().kayitno, QStringLiteral("USD"));
    }

    void editWithoutChangeWritesNoRow_data()
    {
        QTest::addColumn<bool>("setSameValue");
        QTest::newRow("nothing touched") << false;
        QTest::newRow("same value set again") << true;
    }
    void editWithoutChangeWritesNoRow()
    {
        QFETCH(bool, setSameValue);
        TestFixture fx;
        seedDoviz(fx);
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.open();
        // Entering edit with nothing changed, or with ADI set to the value it already holds, must
        // post without a log row and return to Browse.
        ds.edit();
        if (setSameValue)
            ds.setValue(QStringLiteral("ADI"), QStringLiteral("Dolar"));
        ds.post();
        QCOMPARE(ds.state(), TDDSet::State::Browse);
        QCOMPARE(changeLog(fx).size(), 0);
    }

    void deleteWritesLogRow()
    {
        TestFixture fx;
        seedDoviz(fx);
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.open();
        // Deleting the current (and only) row removes it from both the data set and the table.
        ds.deleteRecord();
        QCOMPARE(ds.recordCount(), 0);
        QCOMPARE(count(fx, QStringLiteral("DOVIZ")), 0);
        const QList<LogEntry> log = changeLog(fx);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().islem, QStringLiteral("SIL"));
        // A delete's change text is just BD, and icerik1 lists every field with its value at
        // deletion.
        QCOMPARE(log.first().degisiklik, QStringLiteral("BD"));
        QCOMPARE(log.first().icerik1, QStringLiteral("KODU        : USD\rADI         : Dolar\rTCMBKODU    : X\r"));
        QCOMPARE(log.first().kayitno, QStringLiteral("USD"));
        QCOMPARE(log.first().saat, QStringLiteral("10:30:00"));
    }

    void quotesBecomeBlanksInLogOnly()
    {
        TestFixture fx;
        emptyDoviz(fx);
        fx.db().eUserCode = QStringLiteral("KASA1");
        // Holds both single and double quotes; the key and TCMBKODU below carry single quotes too.
        const QString name = QStringLiteral("O'N \"K\"");
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.open();
        ds.append();
        ds.setValue(QStringLiteral("KODU"), QStringLiteral("Q'1"));
        ds.setValue(QStringLiteral("ADI"), name);
        ds.post();
        ds.edit();
        ds.setValue(QStringLiteral("TCMBKODU"), QStringLiteral("a'b"));
        ds.post();
        // The database keeps the quotes; only the log text changes them.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT ADI FROM DOVIZ")).toString(), name);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT TCMBKODU FROM DOVIZ")).toString(), QStringLiteral("a'b"));
        ds.deleteRecord();
        const QList<LogEntry> log = changeLog(fx);
        QCOMPARE(log.size(), 3);
        // In the insert lines both single and double quotes turn into blanks.
        QCOMPARE(log[0].icerik1, QStringLiteral("KODU        : Q 1\rADI         : O N  K \rTCMBKODU    : \r"));
        QCOMPARE(log[0].kayitno, QStringLiteral("Q'1")); // the key is a quoted literal, not log text
        // The edit's change text blanks the single quote too.
        QCOMPARE(log[1].degisiklik, QStringLiteral("BP : TCMBKODU:->a b / "));
        // the delete lines keep double quotes
        QCOMPARE(log[2].icerik1, QStringLiteral("KODU        : Q 1\rADI         : O N \"K\"\rTCMBKODU    : a b\r"));
    }

    void passwordNeverLogged()
    {
        TestFixture fx;
        fx.db().eUserCode = QStringLiteral("ADMIN");
        // The checks below require that no log text contains the start of this password, old or
        // new.
        const QString secret = QStringLiteral("gizliParola1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("USER");
        ds.open();
        ds.append();
        ds.setValue(QStringLiteral("KODU"), QStringLiteral("AYSE"));
        ds.setValue(QStringLiteral("ADI"), QStringLiteral("Ayşe"));
        ds.setValue(QStringLiteral("SIFRESI"), secret);
        ds.post();
        // USERID was empty on append and is filled from the database at post.
        const QString userId = ds.value(QStringLiteral("USERID")).toString();
        QVERIFY(!userId.isEmpty());
        ds.edit();
        ds.setValue(QStringLiteral("SIFRESI"), secret + QStringLiteral("X"));
        ds.setValue(QStringLiteral("ADI"), QStringLiteral("Ayşe Nur"));
        ds.post();
        ds.deleteRecord();
        const QList<LogEntry> log = changeLog(fx);
        QCOMPARE(log.size(), 3);
        QCOMPARE(log[0].table, QStringLiteral("USER"));
        QCOMPARE(log[0].kayitno, userId); // the number the database gave
        // The key is the first line of the logged text.
        QVERIFY(log[0].icerik1.startsWith(QStringLiteral("USERID      : ") + userId + QLatin1Char('\r')));
        QCOMPARE(log[1].degisiklik, QStringLiteral("BP : ADI:Ayşe->Ayşe Nur / "));
        for (const LogEntry &e : log) {
            QVERIFY2(!e.icerik1.contains(QLatin1String("gizli")), qPrintable(e.icerik1));
            // The padded label "SIFRESI " must not appear either, so the password line is left out
            // whole rather than emptied.
            QVERIFY(!e.icerik1.contains(QLatin1String("SIFRESI ")));
            QVERIFY(!e.degisiklik.contains(QLatin1String("gizli")));
            // Every entry, the delete included, still lists the other fields.
            QVERIFY(e.icerik1.contains(QLatin1String("KODU        : AYSE\r")));
        }
    }

    void passwordChangeAloneIsStillAnEdit()
    {
        TestFixture fx;
        // The row is written directly with every column the test needs, so the data set's only
        // edit is the password.
        fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,SIFRESI,SIFRESIFRELI,YETKISI,YGRUBU,MUHONAY) "
                               "VALUES ('AYSE','Ayşe','eski',0,0,0,0)"));
        fx.db().eUserCode = QStringLiteral("ADMIN");
        TDDSet ds;
        ds.eTableName = QStringLiteral("USER");
        ds.open();
        ds.edit();
        ds.setValue(QStringLiteral("SIFRESI"), QStringLiteral("yeni"));
        ds.post();
        const QList<LogEntry> log = changeLog(fx);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().islem, QStringLiteral("YENILE"));
        // With only the password changed, the change text has no entries, yet the edit is still
        // logged as YENILE.
        QCOMPARE(log.first().degisiklik, QStringLiteral("BP : "));
        QVERIFY(!log.first().icerik1.contains(QLatin1String("yeni")));
        QVERIFY(!log.first().icerik1.contains(QLatin1String("eski")));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT SIFRESI FROM \"USER\"")).toString(), QStringLiteral("yeni"));
    }

    void noUserCodeNoLog_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("insert") << "insert";
        QTest::newRow("edit") << "edit";
        QTest::newRow("delete") << "delete";
    }
    void noUserCodeNoLog()
    {
        QFETCH(QString, operation);
        TestFixture fx;
        seedDoviz(fx);
        // The fixture starts without a user code, and nothing sets one here.
        QVERIFY(fx.db().eUserCode.isEmpty());
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.open();
        if (operation == QLatin1String("insert")) {
            ds.append();
            ds.setValue(QStringLiteral("KODU"), QStringLiteral("EUR"));
            ds.post();
            // The seeded USD plus the new EUR make two rows.
            QCOMPARE(count(fx, QStringLiteral("DOVIZ")), 2);
        } else if (operation == QLatin1String("edit")) {
            ds.edit();
            ds.setValue(QStringLiteral("ADI"), QStringLiteral("Amerikan Doları"));
            ds.post();
            QCOMPARE(fx.scalar(QStringLiteral("SELECT ADI FROM DOVIZ")).toString(),
                     QStringLiteral("Amerikan Doları"));
        } else {
            ds.deleteRecord();
            QCOMPARE(count(fx, QStringLiteral("DOVIZ")), 0);
        }
        QCOMPARE(changeLog(fx).size(), 0);
    }

    void logUserIsCutTo15()
    {
        TestFixture fx;
        seedDoviz(fx);
        // Eighteen characters, of which the log keeps the first fifteen.
        fx.db().eUserCode = QStringLiteral("KULLANICIKODU12345");
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.open();
        ds.deleteRecord();
        const QList<LogEntry> log = changeLog(fx);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().user, QStringLiteral("KULLANICIKODU12"));
    }

    void changeTextIsCutTo100()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO UYENOTLAR (UYEID,KONU) VALUES (1,'x')"));
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("UYENOTLAR");
        ds.open();
        ds.edit();
        ds.setValue(QStringLiteral("KONU"), QString(200, QLatin1Char('b')));
        ds.post();
        const QList<LogEntry> log = changeLog(fx);
        QCOMPARE(log.size(), 1);
        // Worked length: "BP : KONU:x->" is 13 characters, so 87 b fill the text to 100, and the "
        // / " ending is cut off with the rest.
        QCOMPARE(log.first().degisiklik, QStringLiteral("BP : KONU:x->") + QString(87, QLatin1Char('b')));
        // The column gets all 200 characters; only the log text is cut.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT KONU FROM UYENOTLAR")).toString(), QString(200, QLatin1Char('b')));
    }

    void longLinesLeftOut_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("kept");
        // Line length is counted without the carriage return. "UZUN        : " is 14 characters,
        // so 985 gives a 999-character line that is kept, and 986 gives a 1000-character line that
        // is left out.
        QTest::newRow("999 characters kept") << 985 << true;
        QTest::newRow("1000 characters left out") << 986 << false;
    }
    void longLinesLeftOut()
    {
        QFETCH(int, length);
        QFETCH(bool, kept);
        TestFixture fx;
        // A table keyed UZUNID with a column longer than the log line limit; its empty table
        // numbers the new row 1.
        fx.exec(QStringLiteral("CREATE TABLE DDUZUN (UZUNID INTEGER NOT NULL PRIMARY KEY, UZUN VARCHAR(2000))"));
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("DDUZUN");
        ds.open();
        ds.append();
        ds.setValue(QStringLiteral("UZUN"), QString(length, QLatin1Char('a')));
        ds.post();
        const QList<LogEntry> log = changeLog(fx);
        QCOMPARE(log.size(), 1);
        const QString first = QStringLiteral("UZUNID      : 1\r");
        QCOMPARE(log.first().icerik1,
                 kept ? first + QStringLiteral("UZUN        : ") + QString(length, QLatin1Char('a')) + QLatin1Char('\r')
                      : first);
        // The value itself is stored in full either way.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT UZUN FROM DDUZUN")).toString().size(), length);
    }

    // The log row has a savepoint of its own: its failure is undone alone, the row is saved
    // (inside a caller's transaction too, which stays usable on PostgreSQL).
    void failingLogLetsPostGoOn_data()
    {
        // With outer set, the test opens its own transaction around the post.
        QTest::addColumn<bool>("outer");
        QTest::newRow("own transaction") << false;
        QTest::newRow("inside the caller's transaction") << true;
    }
    void failingLogLetsPostGoOn()
    {
        QFETCH(bool, outer);
        TestFixture fx;
        emptyDoviz(fx);
        // Renaming LOG away makes the log write fail while DOVIZ writes still work.
        fx.exec(QStringLiteral("ALTER TABLE LOG RENAME TO LOGESKI"));
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.open();
        if (outer)
            QVERIFY(fx.db().transaction());
        ds.append();
        ds.setValue(QStringLiteral("KODU"), QStringLiteral("USD"));
        ds.post();
        // The post returned without throwing and left the row posted.
        QCOMPARE(ds.state(), TDDSet::State::Browse);
        if (outer) {
            QVERIFY(fx.db().inTransaction());
            // A further statement and a commit work, so the log failure left the outer transaction
            // usable.
            fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('EUR','Avro')"));
            QVERIFY(fx.db().commit());
        }
        QCOMPARE(count(fx, QStringLiteral("DOVIZ WHERE KODU='USD'")), 1);
        QCOMPARE(count(fx, QStringLiteral("DOVIZ")), outer ? 2 : 1);
        // The failed log write is reported once through the fixture's ui, starting "Log
        // Kaydedilemedi; ".
        QCOMPARE(fx.ui.messages.size(), 1);
        QVERIFY2(fx.ui.messages.first().text.startsWith(QStringLiteral("Log Kaydedilemedi; ")),
                 qPrintable(fx.ui.messages.first().text));
    }

    // A desk that dies between a row and its change-log row (kill -9 of a worker stopped
    // there) leaves neither; one that goes on leaves both. Inside a transaction of the
    // desk's own the same holds, and the data set never commits that transaction itself.
    void deskKilledBetweenRowAndLog_data()
    {
        // Every combination of operation, outer transaction, and kill or go gives twelve rows.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("outer");
        QTest::addColumn<bool>("killed");
        for (const char *mode : {"insert", "edit", "delete"}) {
            for (bool outer : {false, true}) {
                for (bool killed : {true, false}) {
                    QTest::addRow("%s%s, %s", mode, outer ? " in an outer transaction" : "",
                                  killed ? "killed" : "goes on")
                        << QString::fromLatin1(mode) << outer << killed;
                }
            }
        }
    }
    void deskKilledBetweenRowAndLog()
    {
        QFETCH(QString, mode);
        QFETCH(bool, outer);
        QFETCH(bool, killed);
        TestFixture fx;
        emptyDoviz(fx);
        // Edit and delete need a USD row to work on; insert starts from an empty table.
        if (mode != QLatin1String("insert"))
            fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('USD','Dolar')"));
        // The count and the largest ADI as one text, e.g. "0:" for an empty table or "1:Dolar" for
        // the seeded row. COALESCE keeps the empty case from becoming NULL.
        const QString before = fx.scalar(QStringLiteral("SELECT COUNT(*) || ':' || COALESCE(MAX(ADI),'') FROM DOVIZ")).toString();

        QProcess desk;
        // DDSET_WORKER is the worker program's path. It gets the fixture's connection and folder,
        // the operation, and whether to open an outer transaction.
        desk.start(QStringLiteral(DDSET_WORKER),
                   {fx.connectionString(), fx.folder(), mode, outer ? QStringLiteral("1") : QStringLiteral("0")});
        QVERIFY2(desk.waitForStarted(10000), qPrintable(desk.errorString()));
        // Waits until the worker has written a line or has stopped; if it stops first, the
        // comparison with "between" fails.
        while (!desk.canReadLine() && desk.state() == QProcess::Running)
            desk.waitForReadyRead(30000);
        // The worker reports "between" once it has stopped between the row and its log row.
        QCOMPARE(desk.readLine().trimmed(), QByteArray("between"));
        if (killed) {
            desk.kill(); // SIGKILL: nothing of the process runs any more
            QVERIFY(desk.waitForFinished(30000));
            QCOMPARE(desk.exitStatus(), QProcess::CrashExit);
        } else {
            // "go" lets the worker finish, after which it must exit with 0 and report "done".
            desk.write("go\n");
            QVERIFY(desk.waitForBytesWritten(10000));
            QVERIFY(desk.waitForFinished(30000));
            QVERIFY2(desk.exitStatus() == QProcess::NormalExit && desk.exitCode() == 0,
                     desk.readAllStandardError().constData());
            QCOMPARE(desk.readAll().trimmed(), QByteArray("done"));
        }
        const QString after = fx.scalar(QStringLiteral("SELECT COUNT(*) || ':' || COALESCE(MAX(ADI),'') FROM DOVIZ")).toString();
        const QList<LogEntry> log = changeLog(fx);
        if (killed) {
            // A killed worker leaves the count and name text as before, and no log row.
            QCOMPARE(after, before);
            QCOMPARE(log.size(), 0);
        } else {
            // Insert adds USD as Dolar, edit renames it, and delete empties the table.
            const QString expected = mode == QLatin1String("insert") ? QStringLiteral("1:Dolar")
                                     : mode == QLatin1String("edit") ? QStringLiteral("1:Amerikan Doları")
                                                                     : QStringLiteral("0:");
            QCOMPARE(after, expected);
            QCOMPARE(log.size(), 1);
            QCOMPARE(log.first().islem, mode == QLatin1String("insert") ? QStringLiteral("EKLE")
                                        : mode == QLatin1String("edit") ? QStringLiteral("YENILE")
                                                                        : QStringLiteral("SIL"));
            // Every operation keys its log row on USD.
            QCOMPARE(log.first().kayitno, QStringLiteral("USD"));
        }
    }

    // Posting inside a transaction the caller opened: the row and its log row join that
    // transaction (as a savepoint) and stand or fall with it; the post never commits it.
    void postInsideCallersTransaction_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("caller commits") << true;
        QTest::newRow("caller rolls back") << false;
    }
    void postInsideCallersTransaction()
    {
        QFETCH(bool, commit);
        TestFixture fx;
        emptyDoviz(fx);
        fx.db().eUserCode = QStringLiteral("KASA1");
        // A second connection to the same database, which sees only committed rows.
        TMorvaniDB other(QStringLiteral("other"));
        other.setConnectionString(fx.connectionString());
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.open();
        QVERIFY(fx.db().transaction());
        ds.append();
        ds.setValue(QStringLiteral("KODU"), QStringLiteral("USD"));
        // Two posts run inside the one transaction, and neither commits it.
        ds.post();
        ds.append();
        ds.setValue(QStringLiteral("KODU"), QStringLiteral("EUR"));
        ds.post();
        QVERIFY(fx.db().inTransaction());
        // not committed: another desk sees nothing yet
        QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM DOVIZ")).toInt(), 0);
        QCOMPARE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(), 0);
        other.close();
        // The caller decides: commit keeps both rows and both log rows, rollback removes all four.
        QVERIFY(commit ? fx.db().commit() : fx.db().rollback());
        QCOMPARE(count(fx, QStringLiteral("DOVIZ")), commit ? 2 : 0);
        QCOMPARE(changeLog(fx).size(), commit ? 2 : 0);
    }

    // A post that fails inside the caller's transaction undoes only itself: the caller's
    // transaction goes on and can still be committed (PostgreSQL would refuse every further
    // statement of a transaction with a failed one in it).
    void failedPostLeavesCallersTransactionUsable()
    {
        TestFixture fx;
        seedDoviz(fx);
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.open();
        QVERIFY(fx.db().transaction());
        // A statement of the caller's own, which must survive the failed post.
        fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('EUR','Avro')"));
        ds.append();
        // USD is already in the seeded table, so this insert breaks the key.
        ds.setValue(QStringLiteral("KODU"), QStringLiteral("USD")); // taken
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.post());
        QCOMPARE(ds.state(), TDDSet::State::Insert);
        // cancel drops the refused row before the caller goes on.
        ds.cancel();
        QVERIFY(fx.db().inTransaction());
        fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('GBP','Sterlin')"));
        QVERIFY(fx.db().commit());
        // USD seeded, plus EUR and GBP from the caller, make three rows. There is no log row,
        // since only the failed post went through the data set.
        QCOMPARE(count(fx, QStringLiteral("DOVIZ")), 3);
        QCOMPARE(changeLog(fx).size(), 0);
    }

    // ------------------------------------------------------------ declared lengths

    // Both engines refuse alike what a text column cannot hold, naming the field; the exact
    // length is taken, and a Turkish letter counts as one character.
    void declaredLengthsEnforced_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("editing");
        // 0 means accepted; otherwise it is the declared length the refusal message must name.
        QTest::addColumn<int>("refusedSize"); // 0: accepted
        const QString ascii20(20, QLatin1Char('7'));
        QTest::newRow("card number of 20 in 20") << "KARTNO" << ascii20 << false << 0;
        QTest::newRow("card number of 21 in 20") << "KARTNO" << ascii20 + QLatin1Char('8') << false << 20;
        // Non-ASCII letters count one each, so twenty of them fit a column of twenty, however many
        // bytes they take.
        QTest::newRow("20 Turkish letters in 20") << "KARTNO" << QString(20, QChar(0x011F)) << false << 0;
        QTest::newRow("21 Turkish letters in 20") << "KARTNO" << QString(21, QChar(0x015F)) << false << 20;
        // Twenty-five characters: the six letters four times, plus one more.
        QTest::newRow("name of 25 Turkish capitals")
            << "ADI" << QStringLiteral("ÇĞİÖŞÜ").repeated(4) + QStringLiteral("Ç") << false << 0;
        QTest::newRow("1000 characters in 255") << "NOTLAR" << QString(1000, QLatin1Char('n')) << false << 255;
        // Exactly 255 non-ASCII letters fit a 255 column.
        QTest::newRow("255 characters in 255") << "NOTLAR" << QString(255, QChar(0x0131)) << false << 0;
        QTest::newRow("edit to 21 in 20") << "KARTNO" << ascii20 + QLatin1Char('8') << true << 20;
        QTest::newRow("edit to 20 in 20") << "KARTNO" << ascii20 << true << 0;
    }
    void declaredLengthsEnforced()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, editing);
        QFETCH(int, refusedSize);
        TestFixture fx;
        fx.db().eUserCode = QStringLiteral("KASA1");
        // The editing rows start from a stored card number 1, which a refusal must leave
        // unchanged.
        if (editing)
            fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,KARTNO) VALUES (5,'Ali','1')"));
        TDDSet ds;
        ds.eTableName = QStringLiteral("UYEKART");
        ds.open();
        if (editing) {
            ds.edit();
        } else {
            ds.append();
            ds.setValue(QStringLiteral("ADI"), QStringLiteral("Ali"));
        }
        ds.setValue(field, value);
        // Counted after the values are set, so only the post can add a log row.
        const int logBefore = changeLog(fx).size();
        if (refusedSize > 0) {
            try {
                ds.post();
                QFAIL("an over-long value was saved");
            } catch (const EDatabaseError &e) {
                // A refusal by the server counts as a failure here: the data set must refuse
                // before sending the statement, so both engines give the same message.
                QFAIL(qPrintable(QStringLiteral("the server refused it, not the data set: ") + e.message()));
            } catch (const EException &e) {
                // The message starts with the field, " alanı en fazla ", the length, then "
                // karakter".
                QVERIFY2(e.message().startsWith(field + QStringLiteral(" alanı en fazla ")
                                                + QString::number(refusedSize) + QStringLiteral(" karakter")),
                         qPrintable(e.message()));
            }
            QCOMPARE(ds.state(), editing ? TDDSet::State::Edit : TDDSet::State::Insert);
            // Nothing is written: no row for an insert, the old row for an edit.
            QCOMPARE(count(fx, QStringLiteral("UYEKART")), editing ? 1 : 0);
            if (editing)
                QCOMPARE(fx.scalar(QStringLiteral("SELECT KARTNO FROM UYEKART")).toString(), QStringLiteral("1"));
            QCOMPARE(changeLog(fx).size(), logBefore);
        } else {
            ds.post();
            QCOMPARE(fx.scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM UYEKART")).toString(), value);
            // An accepted post logs one row as usual.
            QCOMPARE(changeLog(fx).size(), logBefore + 1);
        }
    }

    // The message names the field by its label when the form gave it one.
    void lengthMessageUsesTheLabel()
    {
        TestFixture fx;
        TDDSet ds;
        ds.eTableName = QStringLiteral("UYEKART");
        // The label is given before open and still applies to the field the opening makes.
        ds.setDisplayLabel(QStringLiteral("KARTNO"), QStringLiteral("Kart No"));
        ds.open();
        ds.append();
        ds.setValue(QStringLiteral("KARTNO"), QString(30, QLatin1Char('1')));
        try {
            ds.post();
            QFAIL("an over-long card number was saved");
        } catch (const EException &e) {
            // The message gives the label, the field name in brackets, the declared length and the
            // length entered.
            QCOMPARE(e.message(), QStringLiteral("Kart No (KARTNO) alanı en fazla 20 karakter alabilir; "
                                                 "girilen değer 30 karakter."));
        }
    }

    void failedPostLeavesNoLogRow()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI) VALUES (57,'Ali')"));
        // a counter that fell behind its table hands out a key in use
        fx.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('UYEKART',57)"));
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("UYEKART");
        ds.open();
        ds.append();
        QCOMPARE(ds.value(QStringLiteral("UYEID")).toLongLong(), 57);
        try {
            ds.post();
            QFAIL("a duplicate key was posted");
        } catch (const EDatabaseError &e) {
            // The duplicate is classed as SqlErrorClass::UniqueViolation whichever engine runs.
            QCOMPARE(e.errorClass(), SqlErrorClass::UniqueViolation);
        }
        QCOMPARE(ds.state(), TDDSet::State::Insert);
        // No log row is left for the failed write, and the data set stays in Insert.
        QCOMPARE(changeLog(fx).size(), 0);
        QCOMPARE(count(fx, QStringLiteral("UYEKART")), 1);
    }

    void editOfVanishedRecordFails()
    {
        TestFixture fx;
        seedDoviz(fx);
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.open();
        // The row is deleted behind the data set's back, while the data set still holds it.
        fx.exec(QStringLiteral("DELETE FROM DOVIZ")); // another desk
        ds.edit();
        ds.setValue(QStringLiteral("ADI"), QStringLiteral("Yeni"));
        // An edit whose row is gone throws, stays in Edit and logs nothing.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.post());
        QCOMPARE(ds.state(), TDDSet::State::Edit);
        QCOMPARE(changeLog(fx).size(), 0);
    }

    void writeWithoutKeyRefused_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("edit") << false;
        QTest::newRow("delete") << true;
    }
    void writeWithoutKeyRefused()
    {
        QFETCH(bool, deleting);
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI) VALUES (1,'Ali','Can')"));
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI) VALUES (2,'Ali','Er')"));
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("UYEKART");
        ds.eColumns = QStringLiteral("ADI,SOYADI"); // no UYEID: the rows cannot be told apart
        ds.eFilter = QStringLiteral("SOYADI='Can'");
        ds.open();
        if (deleting) {
            // Without a key column a delete is refused outright, and the row stays in the data
            // set.
            QVERIFY_THROWS_EXCEPTION(EException, ds.deleteRecord());
            QCOMPARE(ds.recordCount(), 1);
        } else {
            ds.edit();
            ds.setValue(QStringLiteral("ADI"), QStringLiteral("Veli"));
            // Entering edit is accepted, but the post is refused.
            QVERIFY_THROWS_EXCEPTION(EException, ds.post());
            QCOMPARE(ds.state(), TDDSet::State::Edit);
        }
        // Both rows keep their ADI, so nothing reached the table.
        QCOMPARE(count(fx, QStringLiteral("UYEKART WHERE ADI='Ali'")), 2);
        QCOMPARE(changeLog(fx).size(), 0);
    }

    // ------------------------------------------------------------ new records

    void numberingFromCounters_data()
    {
        // Traced: with no counter and a largest key of 57 (the other row has 47), append hands out
        // 58 and stores 59 as the next. An empty table hands out 1 and stores 2. A counter of 100
        // hands out 100 and stores 101, whatever the largest key.
        QTest::addColumn<int>("largestKey"); // 0: empty table
        QTest::addColumn<int>("counter");    // 0: no counter row
        QTest::addColumn<int>("expectedId");
        QTest::addColumn<int>("expectedNext");
        QTest::newRow("largest key 57, no counter") << 57 << 0 << 58 << 59;
        QTest::newRow("empty table, no counter") << 0 << 0 << 1 << 2;
        QTest::newRow("counter row") << 57 << 100 << 100 << 101;
    }
    void numberingFromCounters()
    {
        QFETCH(int, largestKey);
        QFETCH(int, counter);
        QFETCH(int, expectedId);
        QFETCH(int, expectedNext);
        TestFixture fx;
        if (largestKey > 0) {
            fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI) VALUES (%1,'A')").arg(largestKey));
            // A second, smaller key shows the number comes from the largest key, not from the row
            // count, which would give 3.
            fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI) VALUES (%1,'B')").arg(largestKey - 10));
        }
        if (counter > 0)
            fx.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('UYEKART',%1)").arg(counter));
        TDDSet ds;
        ds.eTableName = QStringLiteral("UYEKART");
        ds.open();
        ds.append();
        QCOMPARE(ds.value(QStringLiteral("UYEID")).toInt(), expectedId);
        // The counter row is written at append, before any post.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='UYEKART'")).toInt(),
                 expectedNext);
        ds.setValue(QStringLiteral("ADI"), QStringLiteral("Yeni"));
        ds.post();
        QCOMPARE(fx.scalar(QStringLiteral("SELECT ADI FROM UYEKART WHERE UYEID=%1").arg(expectedId)).toString(),
                 QStringLiteral("Yeni"));
    }

    void keyNotEndingInIdIsNotNumbered()
    {
        TestFixture fx;
        // IDNO starts with ID instead of ending in it, so append gives it no number and no counter
        // row is made.
        fx.exec(QStringLiteral("CREATE TABLE DDIDNO (IDNO INTEGER, ADI VARCHAR(10))"));
        fx.exec(QStringLiteral("INSERT INTO DDIDNO (IDNO,ADI) VALUES (57,'A')"));
        TDDSet ds;
        ds.eTableName = QStringLiteral("DDIDNO");
        ds.open();
        ds.append();
        QVERIFY(ds.field(0)->isNull());
        QCOMPARE(count(fx, QStringLiteral("SAYACLAR WHERE TABLENAME='DDIDNO'")), 0);
        ds.setValue(QStringLiteral("ADI"), QStringLiteral("B"));
        ds.post();
        QCOMPARE(count(fx, QStringLiteral("DDIDNO WHERE IDNO IS NULL")), 1); // "ID" in the name: not zeroed
    }

    void identityFilledOnPost_data()
    {
        // Tables whose key the database assigns, each with a field that makes the new row
        // findable.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // The LOG row is written with ISLEM DENEME, which changeLog leaves out, so the one entry
        // read is the EKLE written for it.
        QTest::newRow("LOG") << "LOG" << "ISLEM" << "DENEME";
        QTest::newRow("CONFIG") << "CONFIG" << "KEYNAME" << "Deneme Anahtarı";
        QTest::newRow("USER") << "USER" << "KODU" << "DENEME";
    }
    void identityFilledOnPost()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, value);
        TestFixture fx;
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = table;
        ds.open();
        const qlonglong before = count(fx, QStringLiteral("SAYACLAR"));
        ds.append();
        QVERIFY(ds.field(0)->isNull());
        ds.setValue(field, value);
        ds.post();
        // After post the key field holds the number the database gave, read back into the data
        // set.
        QVERIFY(!ds.field(0)->isNull());
        const QString key = ds.field(0)->fieldName;
        const QVariant inDb = fx.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=%4")
                                            .arg(key, SqlDialect::tableRef(table), field, SqlDialect::quote(value)));
        QCOMPARE(ds.field(0)->asInteger(), inDb.toLongLong());
        // SAYACLAR has as many rows as before, so identity keys use no counter.
        QCOMPARE(count(fx, QStringLiteral("SAYACLAR")), before); // no counter used
        const QList<LogEntry> log = changeLog(fx);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().kayitno, inDb.toString());
    }

    void newRecordEventOrder()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI) VALUES (57,'Ali')"));
        // The session branch that the data set stamps when eSubeZorunlu is set.
        fx.db().eSUBEID = QStringLiteral("3");
        TDDSet ds;
        ds.eTableName = QStringLiteral("UYEKART");
        ds.eSubeZorunlu = true;
        QVariant seenId = QStringLiteral("not run");
        QVariant seenSube = QStringLiteral("not run");
        // OnNewRecord records what it sees, then sets SUBEID to 9 and sets ADI.
        ds.OnNewRecord = [&](TDDSet &d) {
            seenId = d.value(QStringLiteral("UYEID"));
            seenSube = d.value(QStringLiteral("SUBEID"));
            d.setValue(QStringLiteral("SUBEID"), 9);
            d.setValue(QStringLiteral("ADI"), QStringLiteral("Yeni"));
        };
        ds.open();
        ds.append();
        QVERIFY(seenId.isNull()); // the form's handler runs before numbering
        QVERIFY(seenSube.isNull());
        // Numbering and stamping come after the handler: UYEID 58 from the largest key 57, and
        // SUBEID 3 over the handler's 9, while ADI keeps the handler's value.
        QCOMPARE(ds.value(QStringLiteral("UYEID")).toInt(), 58);
        QCOMPARE(ds.value(QStringLiteral("SUBEID")).toInt(), 3);
        QCOMPARE(ds.value(QStringLiteral("ADI")).toString(), QStringLiteral("Yeni"));
    }

    void branchStamping_data()
    {
        // Traced: with stamping asked and branch 3, a new record gets 3, and one set to 0 or
        // cleared before post is stamped 3 again. Another branch such as 5 is kept. Without
        // stamping, or with no session branch, SUBEID stays NULL.
        QTest::addColumn<bool>("subeZorunlu");
        QTest::addColumn<QString>("sessionBranch");
        QTest::addColumn<QString>("setBeforePost"); // "": left as the new record made it
        QTest::addColumn<QString>("expected");      // "NULL" for no value
        QTest::newRow("stamped on new record") << true << "3" << "" << "3";
        QTest::newRow("zero stamped before post") << true << "3" << "0" << "3";
        QTest::newRow("empty stamped before post") << true << "3" << "NULL" << "3";
        QTest::newRow("other branch kept") << true << "3" << "5" << "5";
        QTest::newRow("not asked") << false << "3" << "" << "NULL";
        QTest::newRow("no session branch") << true << "" << "" << "NULL";
    }
    void branchStamping()
    {
        QFETCH(bool, subeZorunlu);
        QFETCH(QString, sessionBranch);
        QFETCH(QString, setBeforePost);
        QFETCH(QString, expected);
        TestFixture fx;
        fx.db().eSUBEID = sessionBranch;
        TDDSet ds;
        ds.eTableName = QStringLiteral("UYEKART");
        ds.eSubeZorunlu = subeZorunlu;
        ds.open();
        ds.append();
        // clear makes SUBEID NULL; setValue with a number puts that branch in.
        if (setBeforePost == QLatin1String("NULL"))
            ds.fieldByName(QStringLiteral("SUBEID"))->clear();
        else if (!setBeforePost.isEmpty())
            ds.setValue(QStringLiteral("SUBEID"), setBeforePost.toInt());
        ds.post();
        const QVariant stored = fx.scalar(QStringLiteral("SELECT SUBEID FROM UYEKART"));
        QCOMPARE(stored.isNull() ? QStringLiteral("NULL") : stored.toString(), expected);
    }

    void nullToZeroBeforePost_data()
    {
        QTest::addColumn<bool>("notSetNumFZero");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected"); // "NULL" for no value
        // At post, NULL integer, money and bit columns become 0. A column whose name holds ID and
        // a text column stay NULL, and eNotSetNumFZero leaves every NULL as it is.
        QTest::newRow("integer zeroed") << false << "UYEVADE" << "0";
        QTest::newRow("money zeroed") << false << "UYETUTAR" << "0";
        QTest::newRow("bit zeroed") << false << "BLACKLIST" << "0";
        QTest::newRow("id field left empty") << false << "ASILUYEID" << "NULL";
        QTest::newRow("text left empty") << false << "KARTNO" << "NULL";
        QTest::newRow("switched off: integer") << true << "UYEVADE" << "NULL";
        QTest::newRow("switched off: money") << true << "UYETUTAR" << "NULL";
    }
    void nullToZeroBeforePost()
    {
        QFETCH(bool, notSetNumFZero);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        TestFixture fx;
        TDDSet ds;
        ds.eTableName = QStringLiteral("UYEKART");
        ds.eNotSetNumFZero = notSetNumFZero;
        ds.open();
        ds.append();
        ds.setValue(QStringLiteral("ADI"), QStringLiteral("Ali"));
        ds.post();
        const QVariant stored = fx.scalar(QStringLiteral("SELECT %1 FROM UYEKART").arg(field));
        QCOMPARE(stored.isNull() ? QStringLiteral("NULL") : stored.toString(), expected);
        // The zero is set in the data set's record too, not only in the stored row.
        QCOMPARE(ds.fieldByName(field)->isNull(), expected == QLatin1String("NULL"));
    }

    void updateGuardsAbortSilently_data()
    {
        QTest::addColumn<int>("missing");
        // Each row removes one kind from eAllowedUpdateKinds.
        QTest::newRow("insert") << int(TDDSet::ukInsert);
        QTest::newRow("edit") << int(TDDSet::ukModify);
        QTest::newRow("delete") << int(TDDSet::ukDelete);
    }
    void updateGuardsAbortSilently()
    {
        QFETCH(int, missing);
        TestFixture fx;
        seedDoviz(fx);
        fx.db().eUserCode = QStringLiteral("KASA1");
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        // All three kinds are allowed by default.
        QCOMPARE(ds.eAllowedUpdateKinds, TDDSet::ukModify | TDDSet::ukInsert | TDDSet::ukDelete);
        ds.eAllowedUpdateKinds &= ~missing;
        bool handlerRan = false;
        // One lambda serves all three Before handlers, so any of them running shows up.
        ds.BeforeInsert = ds.BeforeEdit = ds.BeforeDelete = [&](TDDSet &) { handlerRan = true; };
        ds.open();
        if (missing == TDDSet::ukInsert)
            QVERIFY_THROWS_EXCEPTION(EAbort, ds.append());
        else if (missing == TDDSet::ukModify)
            QVERIFY_THROWS_EXCEPTION(EAbort, ds.edit());
        else
            QVERIFY_THROWS_EXCEPTION(EAbort, ds.deleteRecord());
        // The guard throws EAbort before the Before handler runs and shows no message. The data
        // set stays in Browse with its one row, the table is unchanged, and no log row is written.
        QVERIFY(!handlerRan);
        QCOMPARE(ds.state(), TDDSet::State::Browse);
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(count(fx, QStringLiteral("DOVIZ")), 1);
        QCOMPARE(changeLog(fx).size(), 0);
        QVERIFY(fx.ui.messages.isEmpty());
    }

    // ------------------------------------------------------------ copy, columns, master/detail

    void cloneTakesNewNumber()
    {
        TestFixture fx;
        // One member keyed 57 with a text, another member id, an amount and a branch, all of which
        // the copy must carry over.
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,ASILUYEID,UYETUTAR,SUBEID) "
                               "VALUES (57,'Ali','Can',12,12.5,2)"));
        TDDSet ds;
        ds.eTableName = QStringLiteral("UYEKART");
        ds.open();
        // Clone returns true and leaves the copy in Insert.
        QVERIFY(ds.Clone());
        QCOMPARE(ds.state(), TDDSet::State::Insert);
        // the new record took 58, the copy step 59
        QCOMPARE(ds.value(QStringLiteral("UYEID")).toInt(), 59);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='UYEKART'")).toInt(), 60);
        QCOMPARE(ds.value(QStringLiteral("ADI")).toString(), QStringLiteral("Ali"));
        QCOMPARE(ds.value(QStringLiteral("SOYADI")).toString(), QStringLiteral("Can"));
        QCOMPARE(ds.value(QStringLiteral("ASILUYEID")).toInt(), 12);
        QCOMPARE(ds.value(QStringLiteral("SUBEID")).toInt(), 2);
        QCOMPARE(ds.fieldByName(QStringLiteral("UYETUTAR"))->asFloat(), 12.5);
        // A NULL in the source stays NULL in the copy.
        QVERIFY(ds.fieldByName(QStringLiteral("KARTNO"))->isNull());
        ds.post();
        QCOMPARE(fx.scalar(QStringLiteral("SELECT SOYADI FROM UYEKART WHERE UYEID=59")).toString(),
                 QStringLiteral("Can"));
        // The original and the copy.
        QCOMPARE(count(fx, QStringLiteral("UYEKART")), 2);
    }

    void cloneLeavesIdentityToDatabase()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO \"USER\" (KODU,ADI,GOREVI) VALUES ('AYSE','Ayşe','Kasa')"));
        const qlonglong first = fx.scalar(QStringLiteral("SELECT USERID FROM \"USER\"")).toLongLong();
        TDDSet ds;
        ds.eTableName = QStringLiteral("USER");
        ds.open();
        QVERIFY(ds.Clone());
        // With a database-assigned key, the copy's key is left NULL for the database to fill at
        // post.
        QVERIFY(ds.field(0)->isNull());
        QCOMPARE(ds.value(QStringLiteral("GOREVI")).toString(), QStringLiteral("Kasa"));
        ds.post();
        // The database gives the copy a number above the original's.
        QVERIFY(ds.field(0)->asInteger() > first);
        QCOMPARE(count(fx, QStringLiteral("\"USER\" WHERE KODU='AYSE'")), 2);
    }

    void alterTableAddsColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("expectedKind");
        QTest::addColumn<int>("expectedSize");
        // These are the kinds the catalog shows after adding: Currency comes back as Float and
        // Boolean as SmallInt, the rest as asked. Only the string keeps a size.
        QTest::newRow("small integer") << int(FieldKind::SmallInt) << 0 << int(FieldKind::SmallInt) << 0;
        QTest::newRow("string") << int(FieldKind::String) << 40 << int(FieldKind::String) << 40;
        QTest::newRow("integer") << int(FieldKind::Integer) << 0 << int(FieldKind::Integer) << 0;
        QTest::newRow("float") << int(FieldKind::Float) << 0 << int(FieldKind::Float) << 0;
        QTest::newRow("currency") << int(FieldKind::Currency) << 0 << int(FieldKind::Float) << 0;
        QTest::newRow("date-time") << int(FieldKind::DateTime) << 0 << int(FieldKind::DateTime) << 0;
        QTest::newRow("memo") << int(FieldKind::Memo) << 0 << int(FieldKind::Memo) << 0;
        QTest::newRow("boolean as bit") << int(FieldKind::Boolean) << 0 << int(FieldKind::SmallInt) << 0;
    }
    void alterTableAddsColumns()
    {
        QFETCH(int, kind);
        QFETCH(int, size);
        QFETCH(int, expectedKind);
        QFETCH(int, expectedSize);
        TestFixture fx;
        fx.exec(QStringLiteral("CREATE TABLE DDALTER (ALTERID INTEGER NOT NULL PRIMARY KEY, ADI VARCHAR(10))"));
        fx.exec(QStringLiteral("INSERT INTO DDALTER (ALTERID,ADI) VALUES (1,'A')"));
        TDDSet ds;
        ds.eTableName = QStringLiteral("DDALTER");
        // The declared fields include YENI, which the table lacks, so the first open throws.
        ds.addField(QStringLiteral("ALTERID"), FieldKind::Integer);
        ds.addField(QStringLiteral("ADI"), FieldKind::String, 10);
        ds.addField(QStringLiteral("YENI"), FieldKind(kind), size);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.open());
        // AlterTable adds the missing column and opens: the data set is active, its one row read,
        // YENI present, and no message shown.
        ds.AlterTable();
        QVERIFY(fx.ui.messages.isEmpty());
        QVERIFY(ds.isActive());
        QCOMPARE(ds.recordCount(), 1);
        QVERIFY(ds.findField(QStringLiteral("YENI")));
        // Clears the cached catalog so that columns reads the table again after the change.
        fx.db().invalidateCatalog();
        const QVector<ColumnInfo> cols = fx.db().columns(QStringLiteral("DDALTER"));
        const auto it = std::find_if(cols.begin(), cols.end(), [](const ColumnInfo &c) {
            return c.name == QLatin1String("YENI");
        });
        QVERIFY(it != cols.end());
        QCOMPARE(int(it->kind), expectedKind);
        QCOMPARE(it->size, expectedSize);
    }

    void alterTableReportsUnmappedKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("large integer") << int(FieldKind::LargeInt);
        QTest::newRow("BCD") << int(FieldKind::BCD);
    }
    void alterTableReportsUnmappedKinds()
    {
        QFETCH(int, kind);
        TestFixture fx;
        fx.exec(QStringLiteral("CREATE TABLE DDALTER (ALTERID INTEGER NOT NULL PRIMARY KEY, ADI VARCHAR(10))"));
        TDDSet ds;
        ds.eTableName = QStringLiteral("DDALTER");
        ds.addField(QStringLiteral("ALTERID"), FieldKind::Integer);
        // BUYUK has a kind with no column type, while ADET after it can be added.
        ds.addField(QStringLiteral("BUYUK"), FieldKind(kind));
        ds.addField(QStringLiteral("ADET"), FieldKind::SmallInt);
        // the other columns are added; the data set still lacks its unmapped field, so opening
        // reports that field as the platform always does
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.AlterTable());
        // The one message names the field whose kind has no column type.
        QCOMPARE(fx.ui.texts(), QStringList{QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :BUYUK")});
        fx.db().invalidateCatalog();
        QStringList names;
        for (const ColumnInfo &c : fx.db().columns(QStringLiteral("DDALTER")))
            names << c.name;
        // ADET was added after the two original columns; BUYUK was not.
        QCOMPARE(names, (QStringList{"ALTERID", "ADI", "ADET"}));
    }

    void masterMovesDetail()
    {
        TestFixture fx;
        emptyDoviz(fx);
        fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('EUR','Avro')"));
        // A code with a quote in it, which the detail's parameter must carry as it is.
        fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('O''X','Tırnaklı')"));
        fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('USD','Dolar')"));
        fx.exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1) VALUES ('2026-12-14 00:00:00','EUR',36.5)"));
        fx.exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1) VALUES ('2026-12-15 00:00:00','EUR',36.75)"));
        fx.exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1) VALUES ('2026-12-15 00:00:00','O''X',1)"));
        fx.exec(QStringLiteral("INSERT INTO DOVIZISL (TARIH,KODU,KUR1) VALUES ('2026-12-15 00:00:00','USD',34.25)"));
        TDDSet master;
        master.eTableName = QStringLiteral("DOVIZ");
        master.eOrder = QStringLiteral("KODU");
        TDDSet detail;
        detail.eTableName = QStringLiteral("DOVIZISL");
        // The :KODU parameter is filled from the master's current KODU field.
        detail.eFilter = QStringLiteral("KODU = :KODU");
        detail.eOrder = QStringLiteral("TARIH");
        // Linked before opening; each move of the master then reopens the detail for the new KODU.
        detail.setMaster(&master);
        master.open();
        detail.open();
        // Walks every detail row and collects KODU=KUR1, with the amount as the data set shows it,
        // decimal comma included.
        auto kurlar = [&] {
            QStringList out;
            for (int r = 0; r < detail.recordCount(); ++r) {
                detail.moveTo(r);
                out << detail.value(QStringLiteral("KODU")).toString() + QLatin1Char('=')
                           + detail.fieldByName(QStringLiteral("KUR1"))->asString();
            }
            return out;
        };
        // EUR has two rates ordered by TARIH; the other codes have one each.
        QCOMPARE(kurlar(), (QStringList{"EUR=36,5", "EUR=36,75"}));
        master.next();
        QCOMPARE(kurlar(), (QStringList{"O'X=1"}));
        master.next();
        QCOMPARE(kurlar(), (QStringList{"USD=34,25"}));
        master.first();
        QCOMPARE(kurlar(), (QStringList{"EUR=36,5", "EUR=36,75"}));
        // the statement keeps its parameter for the next move
        QVERIFY(detail.commandText().contains(QLatin1String(":KODU")));
    }

    // ------------------------------------------------------------ values

    void hostileTextRoundTrips_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Each text is written by an insert, carried through an edit of another field, then found
        // again by parameter.
        QTest::newRow("quotes") << "KONU" << QStringLiteral("O'Neil ''çift'' \"tırnak\"");
        QTest::newRow("backslashes") << "KONU" << QStringLiteral("C:\\yol\\'\\\\n \\x27");
        QTest::newRow("statement text") << "KONU" << QStringLiteral("x'); DROP TABLE UYEKART; --");
        QTest::newRow("parameter-like text") << "KONU" << QStringLiteral(":KODU %_ ::text ?");
        QTest::newRow("turkish letters") << "KONU" << QStringLiteral("ĞÜŞİÖÇ ğüşıöç Iİıi");
        QTest::newRow("line breaks and tabs") << "NOTLAR" << QStringLiteral("a\r\nb\tc\n'd'");
        QString longText;
        // Two thousand pieces, each with ş, both quote kinds, a backslash and its number.
        for (int i = 0; i < 2000; ++i)
            longText += QStringLiteral("ş'\"\\%1 ").arg(i);
        QTest::newRow("very long text") << "NOTLAR" << longText;
    }
    void hostileTextRoundTrips()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        TestFixture fx;
        fx.db().eUserCode = QStringLiteral("KASA1");
        {
            TDDSet ds;
            ds.eTableName = QStringLiteral("UYENOTLAR");
            ds.open();
            ds.append();
            ds.setValue(QStringLiteral("UYEID"), 7);
            // field gets the text at insert, and the edit then writes YETKILI, so the text also
            // passes through an update of its row.
            ds.setValue(field, text);
            ds.post();
            ds.edit();
            ds.setValue(QStringLiteral("YETKILI"), QStringLiteral("Nur"));
            ds.post();
        }
        // No message was shown, such as one for a failed log write.
        QVERIFY2(fx.ui.messages.isEmpty(), qPrintable(fx.ui.texts().join(QLatin1Char('\n'))));
        QCOMPARE(changeLog(fx).size(), 2);
        // UYEKART still exists and is empty, so the statement-like text was stored and not run.
        QCOMPARE(count(fx, QStringLiteral("UYEKART")), 0);
        TDDSet back;
        back.eTableName = QStringLiteral("UYENOTLAR");
        // The row is found through a bound parameter, so equality with the exact text is tested
        // rather than a literal.
        back.eFilter = field + QStringLiteral(" = :T");
        // setParam supplies :T before open.
        back.setParam(QStringLiteral("T"), text);
        back.open();
        QCOMPARE(back.recordCount(), 1);
        QCOMPARE(back.value(field).toString(), text);
        QCOMPARE(back.value(QStringLiteral("YETKILI")).toString(), QStringLiteral("Nur"));
    }

    void datesTimesAndMoneyRoundTrip()
    {
        TestFixture fx;
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
        {
            TDDSet ds;
            ds.eTableName = QStringLiteral("KRHIZMET");
            ds.open();
            ds.append();
            ds.setValue(QStringLiteral("HKODU"), QStringLiteral("M1"));
            ds.setValue(QStringLiteral("FIYAT"), 12.5);
            // Typed text with a decimal comma is taken as 7.25.
            ds.setValue(QStringLiteral("MALIYET"), QStringLiteral("7,25")); // typed with a comma
            // A time of day alone, which comes back as a date-time on the same day as the
            // time-only row of the date-text tests.
            ds.setValue(QStringLiteral("ASAAT"), QTime(14, 45));
            ds.post();
            TDDSet notes;
            notes.eTableName = QStringLiteral("UYENOTLAR");
            notes.open();
            notes.append();
            notes.setValue(QStringLiteral("TARIH"), when);
            notes.post();
        }
        TDDSet ds;
        ds.eTableName = QStringLiteral("KRHIZMET");
        ds.open();
        QCOMPARE(ds.fieldByName(QStringLiteral("FIYAT"))->asFloat(), 12.5);
        // asString uses the decimal comma.
        QCOMPARE(ds.fieldByName(QStringLiteral("FIYAT"))->asString(), QStringLiteral("12,5"));
        QCOMPARE(ds.fieldByName(QStringLiteral("MALIYET"))->asFloat(), 7.25);
        QCOMPARE(ds.fieldByName(QStringLiteral("ASAAT"))->asDateTime(), QDateTime(QDate(1899, 12, 30), QTime(14, 45)));
        QCOMPARE(ds.fieldByName(QStringLiteral("ASAAT"))->asString(), QStringLiteral("14:45:00"));
        TDDSet notes;
        notes.eTableName = QStringLiteral("UYENOTLAR");
        notes.open();
        QCOMPARE(notes.fieldByName(QStringLiteral("TARIH"))->asDateTime(), when);
        // The date and time are shown as day.month.year hour:minute:second.
        QCOMPARE(notes.fieldByName(QStringLiteral("TARIH"))->asString(), QStringLiteral("04.03.2026 05:06:07"));
        // The raw stored value, parsed the way changeLog parses dates, gives the same moment.
        QCOMPARE(SqlDialect::parseDateTime(fx.scalar(QStringLiteral("SELECT TARIH FROM UYENOTLAR"))), when);
    }

    void calculatedFieldsSeeTheirRow()
    {
        TestFixture fx;
        seedServices(fx);
        TDDSet ds;
        ds.eTableName = QStringLiteral("KRHIZMET");
        ds.eOrder = QStringLiteral("HIZMETID");
        // The fields are declared up front, and KDVLI is added as a calculated field with no
        // column in the table.
        ds.addField(QStringLiteral("HIZMETID"), FieldKind::Integer);
        ds.addField(QStringLiteral("HKODU"), FieldKind::String, 15);
        ds.addField(QStringLiteral("FIYAT"), FieldKind::Float);
        TField *kdvli = ds.addCalculatedField(QStringLiteral("KDVLI"), FieldKind::Float);
        // OnCalcFields sets KDVLI from the row's own FIYAT.
        ds.OnCalcFields = [](TDDSet &d) {
            d.setValue(QStringLiteral("KDVLI"), d.fieldByName(QStringLiteral("FIYAT"))->asFloat() * 2);
        };
        Q_UNUSED(kdvli)
        ds.open();
        const int calc = ds.fieldByName(QStringLiteral("KDVLI"))->index();
        QList<double> values;
        for (int r = 0; r < ds.recordCount(); ++r)
            values << ds.rowValue(r, calc).toDouble();
        // Ordered by HIZMETID, the prices 100, 50, 75 and 80 doubled.
        QCOMPARE(values, (QList<double>{200, 100, 150, 160}));
        ds.edit();
        ds.setValue(QStringLiteral("FIYAT"), 10.0);
        // Changing FIYAT during edit recalculates KDVLI at once.
        QCOMPARE(ds.value(QStringLiteral("KDVLI")).toDouble(), 20.0);
        ds.post();
        // The post succeeds, so KDVLI is not part of the written row.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT FIYAT FROM KRHIZMET WHERE HIZMETID=1")).toDouble(), 10.0);
    }

    // ------------------------------------------------------------ grid model

    // Amounts are shown grouped with two decimals once asked, across reopenings; others as stored.
    void modelShowsAmountsWithDecimals()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO UYEISLEM (UYEID,GELIR,TAHSILAT,ISLEMTIPI) VALUES (1,1234.5,NULL,7)"));
        TDDSet ds;
        ds.eTableName = QStringLiteral("UYEISLEM");
        ds.eColumns = QStringLiteral("UYEISLEMID,GELIR,TAHSILAT,ISLEMTIPI");
        // The decimals are set before opening and before the model is made, and must hold across
        // both reopenings.
        ds.setDisplayDecimals(QStringLiteral("GELIR"), 2);
        ds.setDisplayDecimals(QStringLiteral("TAHSILAT"), 2);
        DDSetModel model(&ds);
        for (int round = 0; round < 2; ++round) { // the setting stays when the data set reopens
            ds.close();
            ds.open();
            QCOMPARE(model.data(model.index(0, model.columnOfField(QStringLiteral("GELIR")))).toString(),
                     QStringLiteral("1.234,50"));
            // A NULL amount shows as empty text, not as zero.
            QCOMPARE(model.data(model.index(0, model.columnOfField(QStringLiteral("TAHSILAT")))).toString(), QString());
            QCOMPARE(model.data(model.index(0, model.columnOfField(QStringLiteral("ISLEMTIPI")))).toString(),
                     QStringLiteral("7"));
        }
    }

    // Times of day and days are shown with the field's pattern once asked, across reopenings.
    void modelShowsDatesWithTheirPattern()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("INSERT INTO KRMEKANOFF (MEKANOFFID,MEKANID,BTARIH,BSAAT,STARIH,SSAAT) VALUES "
                               "(1,1,'2026-03-10 00:00:00','1899-12-30 09:30:00','2026-03-11 00:00:00',NULL)"));
        TDDSet ds;
        ds.eTableName = QStringLiteral("KRMEKANOFF");
        ds.addField(QStringLiteral("MEKANOFFID"), FieldKind::Integer);
        ds.addField(QStringLiteral("BTARIH"), FieldKind::Date);
        ds.addField(QStringLiteral("BSAAT"), FieldKind::Time);
        ds.addField(QStringLiteral("STARIH"), FieldKind::Date);
        ds.addField(QStringLiteral("SSAAT"), FieldKind::Time);
        ds.setDisplayFormat(QStringLiteral("BTARIH"), QStringLiteral("dd/MM/yyyy"));
        // The pattern is given in lower case and still reaches BSAAT, so field names are matched
        // in any case.
        ds.setDisplayFormat(QStringLiteral("bsaat"), QStringLiteral("HH:mm"));
        ds.setDisplayFormat(QStringLiteral("SSAAT"), QStringLiteral("HH:mm"));
        DDSetModel model(&ds);
        for (int round = 0; round < 2; ++round) {
            ds.close();
            ds.open();
            auto shown = [&](const char *field) {
                return model.data(model.index(0, model.columnOfField(QString::fromLatin1(field)))).toString();
            };
            QCOMPARE(shown("BTARIH"), QStringLiteral("10/03/2026"));
            QCOMPARE(shown("BSAAT"), QStringLiteral("09:30"));
            // SSAAT has a pattern but holds NULL.
            QCOMPARE(shown("SSAAT"), QString()); // empty stays empty
            // STARIH has no pattern and shows in the default day.month.year form.
            QCOMPARE(shown("STARIH"), QStringLiteral("11.03.2026")); // no pattern: as stored
        }
    }

    void modelFollowsDataSet()
    {
        TestFixture fx;
        emptyDoviz(fx);
        fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('EUR','Avro')"));
        fx.exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('USD','Dolar')"));
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        ds.eOrder = QStringLiteral("KODU");
        DDSetModel model(&ds);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Before opening, the model has no rows and no columns.
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);

        ds.open();
        QCOMPARE(model.rowCount(), 2);
        // All three DOVIZ columns.
        QCOMPARE(model.columnCount(), 3);
        const int adi = model.columnOfField(QStringLiteral("ADI"));
        QCOMPARE(model.headerData(adi, Qt::Horizontal).toString(), QStringLiteral("ADI"));
        QCOMPARE(model.data(model.index(1, adi)).toString(), QStringLiteral("Dolar"));

        ds.append();
        // The appended row is at the end, row 2, and its values show before post.
        QCOMPARE(model.rowCount(), 3);
        ds.setValue(QStringLiteral("KODU"), QStringLiteral("GBP"));
        ds.setValue(QStringLiteral("ADI"), QStringLiteral("Sterlin"));
        QCOMPARE(model.data(model.index(2, adi)).toString(), QStringLiteral("Sterlin"));
        ds.post();
        QCOMPARE(count(fx, QStringLiteral("DOVIZ")), 3);

        ds.insert();
        // insert adds a row too; cancel removes it and leaves the others as they were.
        QCOMPARE(model.rowCount(), 4);
        ds.cancel();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.data(model.index(2, adi)).toString(), QStringLiteral("Sterlin"));

        ds.moveTo(0);
        ds.deleteRecord();
        // Row 0, EUR, is removed and USD moves up.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0, adi)).toString(), QStringLiteral("Dolar"));

        // setData puts the data set into Edit and sets the value; post then writes it.
        QVERIFY(model.setData(model.index(0, adi), QStringLiteral("ABD Doları")));
        QCOMPARE(ds.state(), TDDSet::State::Edit);
        ds.post();

        // The reopening reads in KODU order, GBP then USD.
        ds.CloseOpen();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0, adi)).toString(), QStringLiteral("Sterlin"));
        QCOMPARE(model.data(model.index(1, adi)).toString(), QStringLiteral("ABD Doları"));
        ds.close();
        // close empties the model.
        QCOMPARE(model.rowCount(), 0);
    }

    void modelRefusesEditsTheDataSetRefuses()
    {
        TestFixture fx;
        seedDoviz(fx);
        TDDSet ds;
        ds.eTableName = QStringLiteral("DOVIZ");
        // ukModify is left out.
        ds.eAllowedUpdateKinds = TDDSet::ukInsert | TDDSet::ukDelete;
        DDSetModel model(&ds);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ds.open();
        const int adi = model.columnOfField(QStringLiteral("ADI"));
        // The data set refuses edit, so setData returns false instead of throwing, the data set
        // stays in Browse, and the cell keeps its value.
        QVERIFY(!model.setData(model.index(0, adi), QStringLiteral("Yeni")));
        QCOMPARE(ds.state(), TDDSet::State::Browse);
        QCOMPARE(model.data(model.index(0, adi)).toString(), QStringLiteral("Dolar"));
    }
};

QTEST_GUILESS_MAIN(tst_DDSet)
#include "tst_ddset.moc"
