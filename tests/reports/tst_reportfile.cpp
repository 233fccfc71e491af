/*
 * Tests how ReportFile reads stored text reports, using a temporary program folder that is built
 * fresh for every test. Each test writes report files with write(), loads them through
 * ReportFile::load or its static helpers, and checks the parsed statement, output type, title and
 * parameters. Which folder a report comes from (RPR, RprSS, a language folder, FR3) depends only
 * on which files the test has placed there. The copies and menu lines that ReportFile writes are
 * read back with read().
 */
#include "core/EException.h"
#include "core/ProgramContext.h"
#include "reports/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Reading a stored text report: where it is found, what the dialog takes from it, the copies.
class tst_ReportFile : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // Reassigned in init, because tests change its clock, sqlServerMode, reportFolderRpr and
    // userMenuFile, and those changes must not carry into the next test.
    ProgramContext m_context;

    // Creates missing parent folders first, so nested paths such as "RPR_de/F401.rpr" work. Lines
    // are joined with '\n', with no trailing newline, and written as UTF-8 so the Turkish letters
    // in the title survive. If the open fails, QVERIFY records the failure and leaves only this
    // helper.
    void write(const QString &relative, const QStringList &lines)
    {
        const QString path = m_dir->path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lines.join(QLatin1Char('\n')).toUtf8());
    }

    // SkipEmptyParts drops blank lines, so a trailing newline in a written copy still compares
    // equal to m_lines. An absent file gives a one-element "<missing>" list, so the QCOMPARE fails
    // visibly instead of matching an empty list.
    QStringList read(const QString &relative)
    {
        QFile f(m_dir->path() + QLatin1Char('/') + relative);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<missing>")};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    const QStringList m_lines = {
        QStringLiteral("SELECT ADI,SOYADI,TARIH,BORC FROM UYEKART"),
        QStringLiteral(" 2 "),
        QStringLiteral("          Borçlu üye listesi"),
        QStringLiteral("ADI        SOYADI     TARIH      BORC"),
        QStringLiteral("---------- ---------- ---------- ------"),
        QStringLiteral("{[ADI     ][_SOYADI  ][TARIH:D  ][+BORC:N][#  ]}"),
    };

private slots:
    // Every test gets its own temporary directory, and a default ProgramContext pointed at it, so
    // no file or setting from an earlier test is seen.
    void init()
    {
        m_dir = new QTemporaryDir;
        m_context = ProgramContext();
        m_context.setProgramFolder(m_dir->path());
        m_context.computerName = QStringLiteral("DESK1");
    }
    void cleanup()
    {
        // Deleting the QTemporaryDir removes the folder and everything the test wrote.
        delete m_dir;
    }

    void readsStatementTypeTitleAndParameters()
    {
        write(QStringLiteral("RPR/F104.rpr"), m_lines);
        // A bare file name is looked up under "RPR" in the program folder.
        const ReportFile r = ReportFile::load(m_context, QStringLiteral("F104.rpr"));
        QCOMPARE(r.sql, m_lines.at(0));
        QCOMPARE(r.outputType, 2);
        QCOMPARE(r.title, QStringLiteral("Borçlu üye listesi"));
        QCOMPARE(r.params.size(), 4);
        QCOMPARE(r.params.at(0).field, QStringLiteral("ADI"));
        QVERIFY(r.params.at(0).type.isNull());
        QCOMPARE(r.params.at(1).field, QStringLiteral("SOYADI"));
        QCOMPARE(r.params.at(2).field, QStringLiteral("TARIH"));
        QVERIFY(r.params.at(2).isDate());
        QCOMPARE(r.params.at(3).field, QStringLiteral("BORC"));
        QVERIFY(r.params.at(3).isNumber());
    }

    void todayInTheStatement()
    {
        // The fixed clock says 10:30, but the expected literal has 00:00:00, so only the date
        // replaces BUGUN.
        m_context.clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30)); };
        QStringList lines = m_lines;
        lines[0] = QStringLiteral("SELECT ADI FROM UYEKART WHERE BITIS < BUGUN");
        write(QStringLiteral("RPR/F202.rpr"), lines);
        QCOMPARE(ReportFile::load(m_context, QStringLiteral("F202.rpr")).sql,
                 QStringLiteral("SELECT ADI FROM UYEKART WHERE BITIS < '2026-12-15 00:00:00'"));
    }

    void titleVariants_data()
    {
        // Rows show that titleOf trims surrounding spaces ("  ÜYE LİSTESİ  " gives "ÜYE LİSTESİ"),
        // keeps inner spacing, matches lower-case and letter-spaced forms, and returns an empty
        // string when no title word appears.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("title");
        QTest::newRow("LİSTESİ") << "  ÜYE LİSTESİ  " << "ÜYE LİSTESİ";
        QTest::newRow("small letters fold the Turkish way") << "üye listesi" << "üye listesi";
        QTest::newRow("spaced R A P O R U") << "G E L İ R   R A P O R U" << "G E L İ R   R A P O R U";
        QTest::newRow("RAPORU") << "Gelir Raporu" << "Gelir Raporu";
        QTest::newRow("spaced L I S T") << "M E M B E R  L I S T" << "M E M B E R  L I S T";
        QTest::newRow("REPORT") << "Income report" << "Income report";
        QTest::newRow("no title word") << "ADI  SOYADI" << "";
    }
    void titleVariants()
    {
        QFETCH(QString, line);
        QTEST(ReportFile::titleOf(line), "title");
    }

    void parameterMarks_data()
    {
        // Each char of "types" belongs to one parameter, with '.' for no type. In the first row
        // every mark in front of the name (^ _ + > ~2 |1 $ :) is stripped, and only ":N" after
        // TUTAR sets a type. In the second row a lower-case ":d" still yields 'D'.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("types");
        QTest::newRow("marks in front of the name")
            << "{[^GRUP ][_ALT][+TUTAR:N][>ADET][~2ORAN][|1PAY][$BAKIYE][:ORTA]}"
            << QStringList{"GRUP", "ALT", "TUTAR", "ADET", "ORAN", "PAY", "BAKIYE", "ORTA"} << "..N.....";
        QTest::newRow("dates and small type letters") << "{[TARIH:d ][BAS:D   ]}" << QStringList{"TARIH", "BAS"} << "DD";
        QTest::newRow("row numbers, formulas and positions name no field")
            << "{[#  ][+&01-02][.03 ][ADI]}" << QStringList{"ADI"} << ".";
    }
    void parameterMarks()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QFETCH(QString, types);
        // The third row expects "#", the "&01-02" formula and the ".03" position to yield no
        // parameter, so only ADI remains.
        const QVector<ReportFile::Param> params = ReportFile::paramsOf(line);
        QStringList names;
        QString kinds;
        for (const ReportFile::Param &p : params) {
            names << p.field;
            // A null type is written as '.' so the position of every parameter shows in one
            // compared string.
            kinds += p.type.isNull() ? QLatin1Char('.') : p.type;
        }
        QCOMPARE(names, fields);
        QCOMPARE(kinds, types);
    }

    void sblTakesEveryLine()
    {
        // In an .SBL file, every line after the statement and type is taken as a parameter,
        // without brackets; "TARIH:D" still gives a date.
        write(QStringLiteral("RPR/SEC.SBL"), {QStringLiteral("SELECT * FROM UYEKART"), QStringLiteral("0"),
                                              QStringLiteral("ADI"), QStringLiteral("TARIH:D")});
        const ReportFile r = ReportFile::load(m_context, QStringLiteral("SEC.SBL"));
        QCOMPARE(r.params.size(), 2);
        QCOMPARE(r.params.at(1).field, QStringLiteral("TARIH"));
        QVERIFY(r.params.at(1).isDate());
    }

    void designedTypeFallsBackWithoutDesign()
    {
        QStringList lines = m_lines;
        lines[1] = QStringLiteral("7");
        write(QStringLiteral("RPR/F101.rpr"), lines);
        // Type 7 needs a design file; with none in FR3 the type falls back to 2.
        QCOMPARE(ReportFile::load(m_context, QStringLiteral("F101.rpr")).outputType, 2);
        write(QStringLiteral("FR3/f101.fr3"), {QStringLiteral("<design/>")}); // found without regard to case
        const ReportFile r = ReportFile::load(m_context, QStringLiteral("F101.rpr"));
        QCOMPARE(r.outputType, 7);
        QVERIFY(r.hasDesign);
        // The lower-case "f101.fr3" is found, but designName gives the report's base name with
        // ".FR3".
        QCOMPARE(r.designName(), QStringLiteral("F101.FR3"));
    }

    void serverCopyOnlyInServerMode()
    {
        write(QStringLiteral("RPR/F401.rpr"), m_lines);
        QStringList server = m_lines;
        server[0] = QStringLiteral("SELECT ADI FROM UYEKART WHERE AKTIF=1");
        write(QStringLiteral("RprSS/F401.rpr"), server);
        // Only in server mode is the RprSS copy preferred over RPR.
        m_context.sqlServerMode = false;
        QCOMPARE(ReportFile::load(m_context, QStringLiteral("F401.rpr")).sql, m_lines.at(0));
        m_context.sqlServerMode = true;
        QCOMPARE(ReportFile::load(m_context, QStringLiteral("F401.rpr")).sql, server.at(0));
        // a report the server folder lacks is read from the report folder
        write(QStringLiteral("RPR/F402.rpr"), m_lines);
        // F402 exists only in RPR, so server mode falls back to it.
        QCOMPARE(ReportFile::load(m_context, QStringLiteral("F402.rpr")).sql, m_lines.at(0));
    }

    void languageFolderAndFullPath()
    {
        // The report folder name replaces "RPR" for lookups, and the file in it wins over the base
        // RPR copy.
        m_context.reportFolderRpr = QStringLiteral("RPR_de");
        write(QStringLiteral("RPR_de/F401.rpr"), m_lines);
        QCOMPARE(ReportFile::load(m_context, QStringLiteral("F401.rpr")).title, QStringLiteral("Borçlu üye listesi"));
        // a report the language folder lacks comes from the base folder, where the program
        // writes its own
        QStringList base = m_lines;
        base[0] = QStringLiteral("SELECT ADI FROM UYEKART");
        write(QStringLiteral("RPR/F401.rpr"), base);
        write(QStringLiteral("RPR/F402.rpr"), base);
        QCOMPARE(ReportFile::load(m_context, QStringLiteral("F401.rpr")).sql, m_lines.at(0));
        // locate gives the base path when only the base folder has the file. For a file in neither
        // folder it gives the language-folder path.
        QCOMPARE(ReportFile::locate(m_context, QStringLiteral("F402.rpr")), m_dir->path() + QStringLiteral("/RPR/F402.rpr"));
        QCOMPARE(ReportFile::locate(m_context, QStringLiteral("YOK.rpr")), m_dir->path() + QStringLiteral("/RPR_de/YOK.rpr"));
        write(QStringLiteral("elsewhere/X.rpr"), m_lines);
        // An absolute path is read as given, ignoring both folders.
        QCOMPARE(ReportFile::load(m_context, m_dir->path() + QStringLiteral("/elsewhere/X.rpr")).sql, m_lines.at(0));
    }

    void missingFile()
    {
        try {
            ReportFile::load(m_context, QStringLiteral("YOK.rpr"));
            QFAIL("a missing report must stop");
        } catch (const EException &e) {
            // The message ends with the full path that was tried, here the base RPR folder because
            // no language folder is set.
            QCOMPARE(e.message(), QStringLiteral("Rapor Dosyasi Bulunamadi ") + m_dir->path() + QStringLiteral("/RPR/YOK.rpr"));
        }
    }

    void copiesBesideTheProgram()
    {
        write(QStringLiteral("RPR/F104.rpr"), m_lines);
        const ReportFile r = ReportFile::load(m_context, QStringLiteral("F104.rpr"));
        // "Rprs" gets the whole file, while "Tsr" starts at the title line, without the statement
        // and type lines.
        QVERIFY(r.writeCopies(m_context));
        QCOMPARE(read(QStringLiteral("Rprs/F104.rpr")), m_lines);
        QCOMPARE(read(QStringLiteral("Tsr/F104.rpr")), m_lines.mid(2));
        QCOMPARE(r.templateName(), QStringLiteral("F104.rpr"));
    }

    void userMenu()
    {
        // No MNU folder was created, so addToUserMenu must create it; each call appends one
        // "title=file" line in call order.
        m_context.userMenuFile = m_dir->path() + QStringLiteral("/MNU/DESK1.MNU");
        QVERIFY(ReportFile::addToUserMenu(m_context, QStringLiteral("Borçlu üye listesi"), QStringLiteral("F104.rpr")));
        QVERIFY(ReportFile::addToUserMenu(m_context, QStringLiteral("Üye Listesi"), QStringLiteral("F401.rpr")));
        QCOMPARE(read(QStringLiteral("MNU/DESK1.MNU")),
                 QStringList({QStringLiteral("Borçlu üye listesi=F104.rpr"), QStringLiteral("Üye Listesi=F401.rpr")}));
    }
};

// Runs without a GUI application, since nothing here paints.
QTEST_GUILESS_MAIN(tst_ReportFile)
#include "tst_reportfile.moc"
