/*
 * Writes two agenda rows through AgendaExport::write and reads each file back as text, HTML, XML
 * or an xlsx zip. The test's file extension decides the format. An empty returned string means the
 * write succeeded, and unwritableFolder checks that a failure returns a message. The two rows
 * carry a caption with <, > and & and a caption with a tab and a line break, so each format's
 * escaping is checked, along with the start-time text each one uses.
 */
#include "TestFixture.h"
#include "reservations/AgendaExport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// The agenda's export files, written and read back: the rows, with text that needs escaping.
class tst_AgendaExport : public QObject
{
    Q_OBJECT

    static QVector<AgendaExport::Row> rows()
    {
        // A fixed day, so the date text in each format can be compared exactly.
        const QDate day(2026, 3, 2);
        // Row 11's caption holds markup characters, and row 12's caption holds a tab and a line
        // break.
        return {{11, QDateTime(day, QTime(10, 0)), QDateTime(day, QTime(11, 0)),
                 QStringLiteral("Elif"), QStringLiteral("Ayşe <Kaya> & masaj"), 1},
                {12, QDateTime(day, QTime(14, 0)), QDateTime(day, QTime(14, 30)),
                 QStringLiteral("Can"), QStringLiteral("satır\tiki\nparça"), 0}};
    }
private slots:
    void text()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.txt"));
        QCOMPARE(AgendaExport::write(file, rows()), QString());
        // SkipEmptyParts drops the empty piece after the final line break, leaving one heading
        // line and two row lines.
        const QStringList lines = QString::fromUtf8(TestFixture::readFile(file)).split(QLatin1Char('\n'),
                                                                      Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).split(QLatin1Char('\t')), AgendaExport::headings());
        // Columns are tab-separated, with times as dd.MM.yyyy HH:mm. The text format keeps the
        // markup characters as they are.
        QCOMPARE(lines.at(1), QStringLiteral("11\t02.03.2026 10:00\t02.03.2026 11:00\tElif\t"
                                             "Ayşe <Kaya> & masaj\t1"));
        // a tab or line break inside a caption does not break the columns
        QCOMPARE(lines.at(2).split(QLatin1Char('\t')).at(4), QStringLiteral("satır iki parça"));
    }

    void html()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.html"));
        QCOMPARE(AgendaExport::write(file, rows()), QString());
        const QString html = QString::fromUtf8(TestFixture::readFile(file));
        QVERIFY(html.contains(QStringLiteral("<td>Ayşe &lt;Kaya&gt; &amp; masaj</td>")));
        // One heading row plus one row for each reservation.
        QCOMPARE(html.count(QStringLiteral("<tr>")), 3);
        QVERIFY(!html.contains(QStringLiteral("<Kaya>")));
    }

    void xml()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.xml"));
        QCOMPARE(AgendaExport::write(file, rows()), QString());
        // Read back with a real XML parser, the escaped caption comes out as the original text,
        // and START uses ISO form with seconds.
        QXmlStreamReader r(TestFixture::readFile(file));
        QStringList ids, captions, starts;
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == QLatin1String("Rezervasyon"))
                ids << r.attributes().value(QStringLiteral("ID")).toString();
            else if (r.name() == QLatin1String("CAPTION"))
                captions << r.readElementText();
            else if (r.name() == QLatin1String("START"))
                starts << r.readElementText();
        }
        QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
        QCOMPARE(ids, (QStringList{QStringLiteral("11"), QStringLiteral("12")}));
        QCOMPARE(captions.at(0), QStringLiteral("Ayşe <Kaya> & masaj"));
        QCOMPARE(starts.at(1), QStringLiteral("2026-03-02T14:00:00"));
    }

    // A zip holding the workbook's sheet with the captions in its shared strings.
    void xlsx()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.xlsx"));
        QCOMPARE(AgendaExport::write(file, rows()), QString());
        // The first four bytes must be the zip local-file header signature.
        QCOMPARE(TestFixture::readFile(file).left(4), QByteArray("PK\x03\x04", 4));
        QProcess unzip;
        // python3 lists the zip entries and prints the shared strings. If it cannot start, the
        // test is skipped rather than failed.
        unzip.start(QStringLiteral("python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                                    "print('\\n'.join(z.namelist())); "
                                    "sys.stdout.buffer.write(z.read('xl/sharedStrings.xml'))"),
                     file});
        if (!unzip.waitForStarted())
            QSKIP("python3 is not there to open the zip");
        QVERIFY(unzip.waitForFinished());
        const QString out = QString::fromUtf8(unzip.readAllStandardOutput());
        QCOMPARE(unzip.exitCode(), 0);
        QVERIFY(out.contains(QStringLiteral("xl/worksheets/sheet1.xml")));
        // In the shared strings the captions are XML-escaped, and the start time appears as text
        // in the same form as in the text export.
        QVERIFY(out.contains(QStringLiteral("Ayşe &lt;Kaya&gt; &amp; masaj")));
        QVERIFY(out.contains(QStringLiteral("02.03.2026 14:00")));
    }

    void unwritableFolder()
    {
        // A folder that does not exist must return a message, both for the text path and for the
        // zip path.
        QVERIFY(!AgendaExport::write(QStringLiteral("/nonexistent-dir/a.txt"), rows()).isEmpty());
        QVERIFY(!AgendaExport::write(QStringLiteral("/nonexistent-dir/a.xlsx"), rows()).isEmpty());
    }
};

QTEST_MAIN(tst_AgendaExport)
#include "tst_agendaexport.moc"
