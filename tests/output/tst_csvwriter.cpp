/*
 * Tests CsvWriter. bytes() turns an OutputTable into lines in a named code page, each value in
 * double quotes followed by a semicolon, each line ending in CR LF. exportDataSet writes a data
 * set from its current row into the EXPORT folder under a free name. It opens the written file
 * through ExportFiles::opener only when the setting asks for it. cleanup clears the opener hook
 * and the fixture after each test.
 */
#include "MemoryTable.h"
#include "TestFixture.h"

#include "core/EException.h"
#include "output/CsvWriter.h"
#include "output/ExportFiles.h"
#include "output/OutputTable.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

// CSV files: the bytes of a list in the workstation's code page, and the export into "EXPORT".
class TestCsvWriter : public QObject
{
    Q_OBJECT

    static MemoryTable members()
    {
        // The third column is hidden, so it is written only when all columns are asked for.
        MemoryTable t;
        t.addColumn(QStringLiteral("UYEID"), QStringLiteral("No"), FieldKind::Integer);
        t.addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), FieldKind::String);
        t.addColumn(QStringLiteral("GIZLI"), QStringLiteral("Gizli"), FieldKind::String, false);
        t.rows << QVector<QVariant>{1, QStringLiteral("ŞÜKRÜ ĞİÇÖ ışçöü"), QStringLiteral("x")};
        return t;
    }

    std::unique_ptr<TestFixture> m_fx;

private slots:
    void cleanup()
    {
        // The hook set in dataSetFromItsCurrentRow captures a local list that no longer exists
        // once that test returns, so it must not reach the next test.
        ExportFiles::opener() = nullptr;
        m_fx.reset();
    }

    void valuesAsWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("Turkish letters in windows-1254")
            << QStringLiteral("ŞÜKRÜ ĞİÇÖ ışçöü") << QByteArray("\"1\";\"\xDE\xDCKR\xDC \xD0\xDD\xC7\xD6 \xFD\xFE\xE7\xF6\xFC\";");
        QTest::newRow("semicolon stays inside the quotes") << QStringLiteral("A;B") << QByteArray("\"1\";\"A;B\";");
        // Double quotes inside a value are not doubled, and a semicolon inside quotes stays part
        // of the value.
        QTest::newRow("double quote written unchanged")
            << QStringLiteral("15\" ekran") << QByteArray("\"1\";\"15\" ekran\";");
        // The euro sign exists in windows-1254 as 0x80, while the check mark doesn't and becomes
        // "?".
        QTest::newRow("letter the page lacks") << QStringLiteral("€ ok ✓") << QByteArray("\"1\";\"\x80 ok ?\";");
        QTest::newRow("empty") << QString() << QByteArray("\"1\";\"\";");
    }
    void valuesAsWritten()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, line);
        MemoryTable t = members();
        t.rows[0][1] = value;
        // false leaves hidden columns out, so GIZLI appears in neither the title line nor the row.
        const QByteArray bytes = CsvWriter::bytes(t, QStringLiteral("windows-1254"), false);
        QCOMPARE(bytes, QByteArray("\"UYEID\";\"ADI\";\r\n") + line + "\r\n");
    }

    void allColumnsOrVisibleOnes()
    {
        const MemoryTable t = members();
        // true writes hidden columns too; splitting on LF leaves the CR at the end of each piece.
        const QList<QByteArray> all = CsvWriter::bytes(t, QStringLiteral("windows-1254"), true).split('\n');
        QCOMPARE(all.first(), QByteArray("\"UYEID\";\"ADI\";\"GIZLI\";\r"));
        QVERIFY(all.at(1).endsWith("\"x\";\r"));
    }

    void repeatedAndChangingDates()
    {
        MemoryTable t;
        t.addColumn(QStringLiteral("TARIH"), QStringLiteral("Tarih"), FieldKind::DateTime);
        const QDateTime first(QDate(2026, 12, 1), QTime(0, 0)), second(QDate(2026, 12, 2), QTime(9, 30));
        // A midnight date-time is written as the date alone and others with the time. A null gives
        // an empty field, and a string in a DateTime column comes out in the same form as the
        // equal date-time.
        for (const QVariant &v : {QVariant(first), QVariant(first), QVariant(second), QVariant(), QVariant(second),
                                  QVariant(QStringLiteral("2026-12-02 09:30:00"))})
            t.rows << QVector<QVariant>{v};
        QCOMPARE(CsvWriter::bytes(t, QStringLiteral("windows-1254")),
                 QByteArray("\"TARIH\";\r\n\"01.12.2026\";\r\n\"01.12.2026\";\r\n\"02.12.2026 09:30:00\";\r\n"
                            "\"\";\r\n\"02.12.2026 09:30:00\";\r\n\"02.12.2026 09:30:00\";\r\n"));
    }

    void unknownCodePageIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(EException, CsvWriter::bytes(members(), QStringLiteral("no-such-page")));
    }

    void manyRowsComeInOrder()
    {
        // more than one chunk of text
        MemoryTable t;
        t.addColumn(QStringLiteral("N"), QStringLiteral("N"), FieldKind::Integer);
        t.addColumn(QStringLiteral("T"), QStringLiteral("T"), FieldKind::String);
        // 20000 rows make the output span several chunks; the first and last rows are checked to
        // show the order is kept.
        for (int i = 0; i < 20000; ++i)
            t.rows << QVector<QVariant>{i, QStringLiteral("satır %1 ğ").arg(i)};
        const QList<QByteArray> lines = CsvWriter::bytes(t, QStringLiteral("windows-1254")).split('\n');
        QCOMPARE(lines.size(), 20002); // the titles, the rows and the empty piece after the last break
        QCOMPARE(lines.at(1), QByteArray("\"0\";\"sat\xFDr 0 \xF0\";\r"));
        QCOMPARE(lines.at(20000), QByteArray("\"19999\";\"sat\xFDr 19999 \xF0\";\r"));
    }

    // A data set from its current row to its end, into EXPORT in the code page of the setting,
    // opened only when "CSV formatini Open Office ile ac" is "1".
    void dataSetFromItsCurrentRow_data()
    {
        QTest::addColumn<QString>("openSetting");
        QTest::addColumn<bool>("opened");
        QTest::newRow("kept closed") << "0" << false;
        QTest::newRow("opened") << "1" << true;
    }
    void dataSetFromItsCurrentRow()
    {
        QFETCH(QString, openSetting);
        QFETCH(bool, opened);
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        TestFixture &fx = *m_fx;
        // The third row holds a semicolon and double quotes, which the export writes unchanged.
        fx.exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI) VALUES (1,'ALTIN')"));
        fx.exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI) VALUES (2,'GÜMÜŞ')"));
        fx.exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI) VALUES (3,'BRONZ;\"X\"')"));
        fx.sdm().TerminalConfigWrite(QStringLiteral("Excel"), QStringLiteral("CSV formatini Open Office ile ac"),
                                     openSetting);
        fx.sdm().TerminalConfigWrite(QStringLiteral("Excel"), QStringLiteral("CSV Kod Sayfasi"),
                                     QStringLiteral("IBM857"));
        QStringList shown;
        ExportFiles::opener() = [&shown](const QString &path) { shown << path; };
        TDDSet set(nullptr, QStringLiteral("tTip"));
        set.setConnection(&fx.db());
        set.setCommandText(QStringLiteral("SELECT UTIPID,UYELIKTIPI FROM UYELIKTIP ORDER BY UTIPID"));
        set.open();
        // The export begins at this row, GÜMÜŞ, not at the first one, and recNo() is 1 again
        // afterwards, so exporting leaves the position where it was.
        set.moveTo(1);
        // The .XLS extension is dropped and the name upper-cased with the Turkish dotted İ, as
        // CsvWriter::fileName does; the code page comes from the CSV setting, not from the call.
        const QString path = CsvWriter::exportDataSet(fx.sdm(), QStringLiteral("Üyelik Tipleri.XLS"), set);
        QCOMPARE(path, fx.context.subFolder(QStringLiteral("EXPORT")) + QStringLiteral("ÜYELİK TİPLERİ.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // IBM857: Ü 9A, M, Ş 9E
        QCOMPARE(f.readAll(), QByteArray("\"UTIPID\";\"UYELIKTIPI\";\r\n\"2\";\"G\x9AM\x9A\x9E\";\r\n"
                                         "\"3\";\"BRONZ;\"X\"\";\r\n"));
        QCOMPARE(set.recNo(), 1);
        QCOMPARE(shown, opened ? QStringList{path} : QStringList());
        // a second export keeps the first file
        const QString second = CsvWriter::exportDataSet(fx.sdm(), QStringLiteral("Üyelik Tipleri.XLS"), set);
        // The file from the first export already exists, so the free name gets " (2)".
        QCOMPARE(second, fx.context.subFolder(QStringLiteral("EXPORT")) + QStringLiteral("ÜYELİK TİPLERİ (2).csv"));
    }
};

QTEST_MAIN(TestCsvWriter)
#include "tst_csvwriter.moc"
