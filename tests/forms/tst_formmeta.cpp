/*
 * Tests FormMeta, which keeps one FORMLAR row per window. readOrCreate inserts a row from Defaults
 * when the window has none and otherwise returns the stored row, upgradeTable widens an older
 * table once, and the design writers change single columns. A RowReads object hooks the database's
 * statement callback to count SELECT * FROM FORMLAR reads. Those counts show that rows once read
 * are kept per connection and dropped after each write. The static helpers that build and parse
 * the required-field text are tested without a database.
 */
#include "TestFixture.h"
#include "core/SqlDialect.h"
#include "forms/FormMeta.h"
#include "forms/TranslationStore.h"

#include <QSqlQuery>

class tst_FormMeta : public QObject
{
    Q_OBJECT

    FormMeta::Defaults defaults() const
    {
        // The caption also stands in for the list, record and detail titles when these are left
        // unset, as the first two tests check.
        FormMeta::Defaults d;
        d.caption = QStringLiteral("Üye Listesi");
        d.maxRecords = 500;
        d.tableName = QStringLiteral("UYEKART");
        d.filter = QStringLiteral("AKTIF='E'");
        d.columns = QStringLiteral("UYEID,ADI");
        d.order = QStringLiteral("ADI");
        d.width = 640;
        d.height = 480;
        d.dateField = QStringLiteral("UYEBAS");
        return d;
    }

    // A FORMLAR as older versions made it: no sizes, no design switches, a short filter column
    // and no detail link.
    void makeOldTable(TestFixture &fx)
    {
        // The fixture's table is replaced by the older shape, with EFILTER at 50 characters, and
        // one row FESKI whose filter must survive the upgrade.
        fx.exec(QStringLiteral("DROP TABLE FORMLAR"));
        fx.exec(QStringLiteral("CREATE TABLE FORMLAR (FORMADI VARCHAR(50) NOT NULL PRIMARY KEY, CAPTION VARCHAR(50), "
                               "WSTATE SMALLINT, MAXKAYIT INTEGER, LBASLIK VARCHAR(50), KBASLIK VARCHAR(50), "
                               "DBASLIK VARCHAR(50), LGIRIS SMALLINT, DGIRIS SMALLINT, TARIHALANI VARCHAR(15), "
                               "TABALAN VARCHAR(15), TABGENISLIK INTEGER, TABSQL VARCHAR(100), ETIKETLER VARCHAR(255), "
                               "TABS VARCHAR(150), ETABLENAME VARCHAR(50), ECOLUMNS VARCHAR(100), EORDER VARCHAR(15), "
                               "ZORUNLUALAN VARCHAR(100), EFILTER VARCHAR(50))"));
        fx.exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI,CAPTION,EFILTER) VALUES ('FESKI','Eski','X=1')"));
        // Invalidated after the schema change so that later column lookups see the rebuilt table.
        fx.db().invalidateCatalog();
        // The flag is reset to 0 so that upgradeTable treats the table as not yet upgraded; the
        // upgrade test expects it at 1 afterwards.
        fx.sdm().ConfigWrite(QStringLiteral("Guncelleme"), QStringLiteral("Formlar Tablosu Yenilendi"), QStringLiteral("0"));
    }

    // The statements that read FORMLAR rows while it lives.
    struct RowReads
    {
        // Keeps the hook that was installed before it and calls it from the new one, so the
        // fixture's own statement handling still runs while reads are counted.
        explicit RowReads(TMorvaniDB &db)
            : m_db(db)
            , m_before(db.onStatementBegin)
        {
            // The lambda captures this, so the object must stay where it was built for as long as
            // the hook is in place.
            db.onStatementBegin = [this](TMorvaniDB &d, const QString &sql) {
                if (sql.startsWith(QLatin1String("SELECT * FROM FORMLAR")))
                    ++count;
                if (m_before)
                    m_before(d, sql);
            };
        }
        // Puts the earlier hook back; several RowReads objects must end in reverse order of
        // creation, or an outdated hook is restored.
        ~RowReads() { m_db.onStatementBegin = m_before; }
        int count = 0;

    private:
        TMorvaniDB &m_db;
        std::function<void(TMorvaniDB &, const QString &)> m_before;
    };

    QStringList columnNames(TestFixture &fx)
    {
        // Cleared first so that the names come from the table as it is now, after any ALTER.
        fx.db().invalidateCatalog();
        QStringList out;
        for (const ColumnInfo &c : fx.db().columns(QStringLiteral("FORMLAR")))
            out << c.name;
        return out;
    }

private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void aMissingRowIsCreatedOnceFromTheDefaults()
    {
        TestFixture fx;
        FormMeta meta(fx.db(), fx.sdm().settings());
        bool created = false;
        // created reports the insert. The second call below passes another caption and must get
        // the stored row back, leaving still one row in the table.
        const FormMeta::Row row = meta.readOrCreate(QStringLiteral("FUyeListe"), defaults(), &created);
        QVERIFY(created);
        QCOMPARE(row.caption, QStringLiteral("Üye Listesi"));
        QCOMPARE(row.listTitle, QStringLiteral("Üye Listesi"));
        QCOMPARE(row.recordTitle, QStringLiteral("Üye Listesi"));
        QCOMPARE(row.maxRecords, 500);
        // A window that is not maximized gets wstate 0; with maximized set, the next test gets 2.
        QCOMPARE(row.wstate, 0);
        QCOMPARE(row.width, 640);
        QCOMPARE(row.dateField, QStringLiteral("UYEBAS"));
        QCOMPARE(row.tableName, QStringLiteral("UYEKART"));
        QCOMPARE(row.filter, QStringLiteral("AKTIF='E'"));
        // A new row has design switched on and the record page switched off.
        QVERIFY(row.designActive);
        QVERIFY(!row.recordPageActive);

        FormMeta::Defaults other = defaults();
        other.caption = QStringLiteral("Başka");
        const FormMeta::Row again = meta.readOrCreate(QStringLiteral("FUyeListe"), other, &created);
        QVERIFY(!created);
        QCOMPARE(again.caption, QStringLiteral("Üye Listesi"));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM FORMLAR")).toInt(), 1);
    }

    void presetTitlesAndMaximizedWindowsAreWritten()
    {
        TestFixture fx;
        FormMeta meta(fx.db(), fx.sdm().settings());
        FormMeta::Defaults d = defaults();
        // Only the record title is preset, so the detail title still falls back to the caption.
        d.recordTitle = QStringLiteral("Üye Kaydı");
        d.maximized = true;
        d.listEditing = true;
        const FormMeta::Row row = meta.readOrCreate(QStringLiteral("FUye"), d);
        QCOMPARE(row.recordTitle, QStringLiteral("Üye Kaydı"));
        QCOMPARE(row.detailTitle, QStringLiteral("Üye Listesi"));
        QCOMPARE(row.wstate, 2);
        QVERIFY(row.listEditing);
        QVERIFY(!row.detailEditing);
    }

    void longTextsAreCutToTheirColumns()
    {
        TestFixture fx;
        FormMeta meta(fx.db(), fx.sdm().settings());
        FormMeta::Defaults d = defaults();
        d.caption = QString(70, QLatin1Char('C'));
        // The filter is 206 characters long: five for ADI=', 200 x and the closing quote. It must
        // come back exactly FilterSize long.
        d.filter = QStringLiteral("ADI='") + QString(200, QLatin1Char('x')) + QLatin1Char('\'');
        d.columns = QString(150, QLatin1Char('K'));
        d.order = QStringLiteral("SOYADI,ADI,UYEID DESC");
        const FormMeta::Row row = meta.readOrCreate(QStringLiteral("FUzun"), d);
        QCOMPARE(row.caption.size(), FormMeta::NameSize);
        QCOMPARE(row.filter.size(), FormMeta::FilterSize);
        QCOMPARE(row.columns.size(), FormMeta::ColumnsSize);
        // The order is compared through left(), so the check holds whether or not the text is
        // longer than OrderSize.
        QCOMPARE(row.order, d.order.left(FormMeta::OrderSize));
    }

    void olderTablesAreUpgradedOnce()
    {
        TestFixture fx;
        makeOldTable(fx);
        FormMeta meta(fx.db(), fx.sdm().settings());
        // Returns true when it altered the table; the end of this test expects false from a second
        // call.
        QVERIFY(meta.upgradeTable());
        const QStringList columns = columnNames(fx);
        for (const char *c : {"WIDTH", "HEIGHT", "TASARIMAKTIF", "KAYITSAYFASIAKTIF", "DETAYTABLO", "DETAYKEY", "MASTERKEY"})
            QVERIFY2(columns.contains(QString::fromLatin1(c)), c);
        // The existing row gets design switched on and keeps its filter.
        QCOMPARE(fx.scalar(QStringLiteral("SELECT TASARIMAKTIF FROM FORMLAR WHERE FORMADI='FESKI'")).toInt(), 1);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT EFILTER FROM FORMLAR WHERE FORMADI='FESKI'")).toString(),
                 QStringLiteral("X=1"));
        QCOMPARE(fx.sdm().ConfigRead(QStringLiteral("Guncelleme"), QStringLiteral("Formlar Tablosu Yenilendi"),
                                     QStringLiteral("0")),
                 QStringLiteral("1"));
        // the filter column takes 150 characters now
        FormMeta::Defaults d = defaults();
        // 150 characters would not fit the old 50-character EFILTER, so a full-length result shows
        // the column was widened.
        d.filter = QString(150, QLatin1Char('f'));
        QCOMPARE(meta.readOrCreate(QStringLiteral("FYeni"), d).filter.size(), 150);
        // done once: a later call does nothing
        QVERIFY(!meta.upgradeTable());
    }

    void designStatements()
    {
        TestFixture fx;
        FormMeta meta(fx.db(), fx.sdm().settings());
        FormMeta::Defaults d = defaults();
        // With no date field in the row, the first storeDateField below writes its value.
        d.dateField.clear();
        meta.readOrCreate(QStringLiteral("FUye"), d);
        fx.exec(QStringLiteral("INSERT INTO FORMDETAY (FORMDETAYID,FORMADI) VALUES (1,'FUye')"));
        fx.exec(QStringLiteral("INSERT INTO FORMDETAY (FORMDETAYID,FORMADI) VALUES (2,'FBaska')"));

        QVERIFY(meta.storeDateField(QStringLiteral("FUye"), QStringLiteral("TARIH")));
        // A true return does not mean the value was written: BASKA is reported as stored, yet
        // TARIH remains.
        QVERIFY(meta.storeDateField(QStringLiteral("FUye"), QStringLiteral("BASKA")));
        QCOMPARE(meta.read(QStringLiteral("FUye"))->dateField, QStringLiteral("TARIH")); // only when it has none

        // Names are upper-cased and each gets a trailing comma, so ADI and soyadi become
        // ADI,SOYADI,.
        QVERIFY(meta.saveRequiredFields(QStringLiteral("FUye"), {QStringLiteral("ADI"), QStringLiteral("soyadi")}));
        QCOMPARE(meta.read(QStringLiteral("FUye"))->requiredText, QStringLiteral("ADI,SOYADI,"));

        QVERIFY(meta.saveSize(QStringLiteral("FUye"), 800, 600));
        QCOMPARE(meta.read(QStringLiteral("FUye"))->width, 800);
        QCOMPARE(meta.read(QStringLiteral("FUye"))->height, 600);

        // Removes the FORMLAR row and only this window's FORMDETAY rows, so FBaska's row 2 is
        // left.
        QVERIFY(meta.deleteDesign(QStringLiteral("FUye")));
        QVERIFY(!meta.read(QStringLiteral("FUye")));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM FORMDETAY")).toInt(), 1);
    }

    // A row read once is given again without a statement, within the connection.
    void aRowIsReadOncePerConnection()
    {
        TestFixture fx;
        FormMeta meta(fx.db(), fx.sdm().settings());
        RowReads reads(fx.db());
        bool created = false;
        meta.readOrCreate(QStringLiteral("FUye"), defaults(), &created);
        QVERIFY(created);
        const int first = reads.count;
        // A fresh FormMeta on the same database gets the row with no SELECT, so the kept rows
        // belong to the connection rather than to a FormMeta object.
        const FormMeta::Row again = FormMeta(fx.db(), fx.sdm().settings()).readOrCreate(QStringLiteral("FUye"), defaults(), &created);
        QVERIFY(!created);
        QCOMPARE(again.caption, QStringLiteral("Üye Listesi"));
        QCOMPARE(reads.count, first);
        // another window's row is its own
        meta.readOrCreate(QStringLiteral("FBaska"), defaults());
        // A different window's row is not kept yet, so reading it costs a statement.
        QVERIFY(reads.count > first);
    }

    // Every write of the program to a row drops the kept row: the next reading sees the change.
    void writesDropTheKeptRow_data()
    {
        // Each number picks one case of the switch in writesDropTheKeptRow.
        QTest::addColumn<int>("write");
        QTest::newRow("date field") << 0;
        QTest::newRow("required fields") << 1;
        QTest::newRow("size") << 2;
        QTest::newRow("design deleted") << 3;
        QTest::newRow("label text") << 4;
    }

    void writesDropTheKeptRow()
    {
        QFETCH(int, write);
        TestFixture fx;
        FormMeta meta(fx.db(), fx.sdm().settings());
        FormMeta::Defaults d = defaults();
        d.dateField.clear();
        // Both rows are read before counting starts, so both are kept and only later reads are
        // counted.
        meta.readOrCreate(QStringLiteral("FUye"), d);
        meta.readOrCreate(QStringLiteral("FBaska"), d);
        RowReads reads(fx.db());
        bool created = false;
        switch (write) {
        case 0:
            QVERIFY(meta.storeDateField(QStringLiteral("FUye"), QStringLiteral("TARIH")));
            // Reading back through readOrCreate gives the new value, so the row was fetched again
            // rather than served from what was kept.
            QCOMPARE(meta.readOrCreate(QStringLiteral("FUye"), d).dateField, QStringLiteral("TARIH"));
            break;
        case 1:
            QVERIFY(meta.saveRequiredFields(QStringLiteral("FUye"), {QStringLiteral("ADI")}));
            QCOMPARE(meta.readOrCreate(QStringLiteral("FUye"), d).requiredText, QStringLiteral("ADI,"));
            break;
        case 2:
            QVERIFY(meta.saveSize(QStringLiteral("FUye"), 800, 600));
            QCOMPARE(meta.readOrCreate(QStringLiteral("FUye"), d).width, 800);
            break;
        case 3:
            QVERIFY(meta.deleteDesign(QStringLiteral("FUye")));
            meta.readOrCreate(QStringLiteral("FUye"), d, &created);
            QVERIFY(created);
            break;
        case 4: {
            // The label text is written by TranslationStore, not FormMeta, yet FormMeta's next
            // read shows it, so the kept row is dropped by writes from outside FormMeta too.
            TranslationStore store(fx.sdm().services());
            QCOMPARE(store.saveLabelText(QStringLiteral("FUye"), QStringLiteral("LADI"), QStringLiteral("İsim")),
                     TranslationStore::LabelSave::Saved);
            // Labels are stored as name=text pairs, each ended by a semicolon.
            QCOMPARE(meta.readOrCreate(QStringLiteral("FUye"), d).labels, QStringLiteral("LADI=İsim;"));
            break;
        }
        }
        // the other window's row is still kept
        const int before = reads.count;
        // No statement runs here, which shows the write dropped only the changed window's row.
        meta.readOrCreate(QStringLiteral("FBaska"), d);
        QCOMPARE(reads.count, before);
    }

    void requiredFieldNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("required");
        // A name counts only as a whole entry between commas, trimmed and compared without regard
        // to case; the last entry needs no comma.
        QTest::newRow("listed") << "ADI,SOYADI," << "SOYADI" << true;
        QTest::newRow("part of another name") << "SOYADI," << "ADI" << false;
        QTest::newRow("blanks and case") << " adi , tel," << "ADI" << true;
        QTest::newRow("last without comma") << "ADI,TEL" << "TEL" << true;
        QTest::newRow("empty list") << "" << "ADI" << false;
    }

    void requiredFieldNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(bool, required);
        // A static check on the text alone, with no database involved.
        QCOMPARE(FormMeta::isRequired(text, field), required);
    }

    void requiredTextKeepsWholeNamesWithinTheColumn()
    {
        QStringList many;
        // ALAN0 to ALAN29 take 200 characters with their commas (10 × 6 + 20 × 7), so the text may
        // be cut to RequiredSize.
        for (int i = 0; i < 30; ++i)
            many << QStringLiteral("ALAN%1").arg(i);
        const QString text = FormMeta::requiredText(many);
        QVERIFY(text.size() <= FormMeta::RequiredSize);
        QVERIFY(text.endsWith(QLatin1Char(',')));
        const QStringList back = FormMeta::requiredFields(text);
        // The names read back must be a leading run of the input: names are dropped from the end
        // and never cut in the middle.
        QCOMPARE(back, many.mid(0, back.size()));
    }
};

QTEST_MAIN(tst_FormMeta)
#include "tst_formmeta.moc"
