/*
 * Tests the naming helpers used by exports: spreadsheet column letters, sheet names cleaned from
 * titles, and CSV file names made from report names. freeName is tested too; it appends a number
 * in parentheses until the name is unused in the folder. freeName is the only one that looks at
 * the disk; the others work on their input alone.
 */
#include "output/ColumnLetters.h"
#include "output/CsvWriter.h"
#include "output/ExportFiles.h"
#include "output/SheetName.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The names an export is given: column letters, sheet names, CSV names, free file names.
class TestExportNames : public QObject
{
    Q_OBJECT

private slots:
    void columnLetters_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letters");
        // Column numbers count from 1, and results stay within A to ZZ: 0 and below give A,
        // anything past 702 (26 + 26 × 26) gives ZZ.
        QTest::newRow("first") << 1 << "A";
        QTest::newRow("last single") << 26 << "Z";
        QTest::newRow("first double") << 27 << "AA";
        QTest::newRow("second block end") << 52 << "AZ";
        QTest::newRow("third block") << 53 << "BA";
        // 78 is 2 × 26 + 26, so the last letter is Z and the first B, where a plain base-26 split
        // of 78 into 3 and 0 would go wrong.
        QTest::newRow("Z in the middle") << 78 << "BZ";
        QTest::newRow("last double") << 702 << "ZZ";
        QTest::newRow("past the end") << 703 << "ZZ";
        QTest::newRow("far past") << 5000 << "ZZ";
        QTest::newRow("zero") << 0 << "A";
        QTest::newRow("negative") << -4 << "A";
    }
    void columnLetters()
    {
        QFETCH(int, column);
        QFETCH(QString, letters);
        QCOMPARE(ColumnLetters::of(column), letters);
    }

    void sheetNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("plain") << "Üye Listesi" << "Üye Listesi";
        QTest::newRow("brackets") << "Bakiye [TL] (Aylık)" << "Bakiye TL Aylık";
        QTest::newRow("colon and slash") << "Giriş: 01/12/2026" << "Giriş 01122026";
        QTest::newRow("every banned one") << "a,b\\c/d*e[f]g?h(i)j:k\"l'm" << "abcdefghijklm";
        // After removal the name is cut to its first 30 characters, so the last word may be cut
        // short; blanks are not trimmed, as the next row shows.
        QTest::newRow("45 characters cut to 30")
            << "Üyelik Tipine Göre Aylık Giriş Çıkış Listesi." << "Üyelik Tipine Göre Aylık Giriş";
        QTest::newRow("blanks stay") << "  A  B  " << "  A  B  ";
        QTest::newRow("empty") << "" << "";
    }
    void sheetNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, sheet);
        QCOMPARE(SheetName::of(title), sheet);
        QVERIFY(SheetName::of(title).size() <= 30);
    }

    void csvNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // Upper casing uses the Turkish dotted İ for i, and a .xls or .Rpr extension is dropped
        // whatever its case. The folder part keeps its own case and only the file name is
        // upper-cased.
        QTest::newRow("upper case, Turkish i") << "Üye listesi" << "ÜYE LİSTESİ.csv";
        QTest::newRow("xls removed") << "rapor.xls" << "RAPOR.csv";
        QTest::newRow("rpr removed") << "F401.Rpr" << "F401.csv";
        QTest::newRow("folder kept") << "/tmp/Export/liste" << "/tmp/Export/LİSTE.csv";
    }
    void csvNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(CsvWriter::fileName(name), file);
    }

    void freeNamesNeverOverwrite()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        auto touch = [](const QString &path) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        QCOMPARE(ExportFiles::freeName(folder, QStringLiteral("Liste"), QStringLiteral("xlsx")),
                 folder + QStringLiteral("Liste.xlsx"));
        touch(folder + QStringLiteral("Liste.xlsx"));
        // The folder given without the trailing slash gives the same path, so a separator is added
        // when missing.
        QCOMPARE(ExportFiles::freeName(dir.path(), QStringLiteral("Liste"), QStringLiteral("xlsx")),
                 folder + QStringLiteral("Liste (2).xlsx"));
        touch(folder + QStringLiteral("Liste (2).xlsx"));
        touch(folder + QStringLiteral("Liste (3).xlsx"));
        // Numbering starts at 2 and takes the first number that is free; with (2) and (3) taken,
        // the result is (4).
        QCOMPARE(ExportFiles::freeName(folder, QStringLiteral("Liste"), QStringLiteral("xlsx")),
                 folder + QStringLiteral("Liste (4).xlsx"));
        // another extension is another name
        QCOMPARE(ExportFiles::freeName(folder, QStringLiteral("Liste"), QStringLiteral("csv")),
                 folder + QStringLiteral("Liste.csv"));
        // A name of only a blank is replaced by Morvani.
        QCOMPARE(ExportFiles::freeName(folder, QStringLiteral(" "), QStringLiteral("xml")),
                 folder + QStringLiteral("Morvani.xml"));
    }
};

QTEST_GUILESS_MAIN(TestExportNames)
#include "tst_exportnames.moc"
