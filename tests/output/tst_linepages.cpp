/*
 * Checks the page planner of the line report printout: how header and bold rules are recognised,
 * when a change of orientation is offered, how width and lines per page are derived, and how
 * plan() cuts a report into pages. The report() helper builds a four-line heading of title, "="
 * rule, column titles and "-" rule, then numbered rows. The texts() helper reduces a planned page
 * to its strings so that pages can be compared as lists. For a report with a heading, later pages
 * repeat the column titles after three blank lines, and pages close with a blank, a rule and a
 * page number.
 */
#include "output/LinePages.h"

#include <QTest>

// The page plan of the viewer's graphic printout: orientation, weights, page header, footers.
class tst_LinePages : public QObject
{
    Q_OBJECT

    static QStringList report(int rows)
    {
        // The first four lines are the heading, so report(n) returns n + 4 lines and report(200)
        // gives 204.
        QStringList lines{QStringLiteral("ÜYE LİSTESİ"), QStringLiteral("==========="),
                          QStringLiteral("Adı        Soyadı"), QStringLiteral("---------- ------")};
        for (int i = 1; i <= rows; ++i)
            lines << QStringLiteral("satır %1").arg(i);
        return lines;
    }
    static QStringList texts(const LinePages::Page &page)
    {
        QStringList out;
        for (const LinePages::Line &l : page.lines)
            out << l.text;
        return out;
    }

private slots:
    // A header rule is groups of dashes separated by at least one blank, and a bold rule is "="
    // characters with blanks allowed; dashes alone, dashes with text, blanks alone or an empty
    // line match neither.
    void rules_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("bold");
        QTest::newRow("header rule") << "---------- ------" << true << false;
        QTest::newRow("dashes without a blank") << "----------" << false << false;
        QTest::newRow("only blanks") << "     " << false << false;
        QTest::newRow("dashes and text") << "--- toplam" << false << false;
        QTest::newRow("bold rule") << "=======" << false << true;
        QTest::newRow("bold rule with blanks") << " ===  ===" << false << true;
        QTest::newRow("empty") << "" << false << false;
    }
    void rules()
    {
        QFETCH(QString, line);
        QFETCH(bool, header);
        QFETCH(bool, bold);
        QCOMPARE(LinePages::isHeaderRule(line), header);
        QCOMPARE(LinePages::isBoldRule(line), bold);
    }

    // Every row passes 105 as the limit. Portrait asks only when the width is above it, so 105
    // itself does not ask. Landscape offers portrait only for a narrow report at font size 9, not
    // at 10 and not for a wide report. yesGives is the orientation that a yes answer selects.
    void orientation_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("yesGives");
        QTest::newRow("wide in portrait") << 120 << false << 9
                                          << "120 : Rapor genişliği çok fazla, yatay baskı yapılsın mı ?" << true;
        QTest::newRow("at the limit in portrait") << 105 << false << 9 << "" << false;
        QTest::newRow("narrow in landscape")
            << 80 << true << 9 << "80 : Rapor genişliği dikey baskı için uygun , dikey baskı yapılsın mı ? " << false;
        QTest::newRow("narrow in landscape, large font") << 80 << true << 10 << "" << false;
        QTest::newRow("wide in landscape") << 130 << true << 9 << "" << false;
    }
    void orientation()
    {
        QFETCH(int, width);
        QFETCH(bool, landscape);
        QFETCH(int, fontSize);
        QFETCH(QString, question);
        QFETCH(bool, yesGives);
        const auto asked = LinePages::orientationQuestion(width, landscape, 105, fontSize);
        QCOMPARE(asked.has_value(), !question.isEmpty());
        if (asked) {
            QCOMPARE(asked->text, question);
            QCOMPARE(asked->landscape, yesGives);
        }
    }

    // reportWidth looks at the first 16 lines only, so the 40-character eighth line wins over the
    // 200-character 17th.
    void widthIsTheLongestOfTheFirstSixteenLines()
    {
        QStringList lines(16, QStringLiteral("12345"));
        lines[7] = QString(40, QLatin1Char('x'));
        lines << QString(200, QLatin1Char('y')); // the 17th line does not count
        QCOMPARE(LinePages::reportWidth(lines), 40);
        // linesPerPage keeps 75 in portrait, gives 53 in landscape, and falls back to 75 when
        // given 0.
        QCOMPARE(LinePages::linesPerPage(75, false), 75);
        QCOMPARE(LinePages::linesPerPage(75, true), 53);
        QCOMPARE(LinePages::linesPerPage(0, false), 75);
    }

    // With no header rule, the lines simply fill pages: rowsPerPage(10, 10) is 15, so 30 lines
    // make exactly two pages of 15, and the second has no page rule.
    void withoutHeaderPagesSimplyFill()
    {
        QStringList lines;
        for (int i = 0; i < 30; ++i)
            lines << QString::number(i);
        const int rows = LinePages::rowsPerPage(10, 10); // 12 lines and the footer's 3
        QCOMPARE(rows, 15);
        const auto pages = LinePages::plan(lines, 10, 10);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages.at(0).lines.size(), 15);
        QCOMPARE(pages.at(1).lines.size(), 15);
        QVERIFY(!texts(pages.at(1)).contains(QStringLiteral(" ___________")));
        QVERIFY(pages.at(0).lines.at(0).bold); // printing starts bold
    }

    void headerRepeatsWithFooters()
    {
        // Page 1 takes 10 lines and then a blank, a rule and the number, 13 in all. Each later
        // page spends three blanks and the two heading lines, which leaves 7 rows, so the 194
        // remaining lines make 27 full pages and one of 5, 29 pages in all.
        const QStringList lines = report(200); // 204 lines
        const auto pages = LinePages::plan(lines, 10, 10);
        // page 1: 10 lines; later pages 7; 194 lines left = 27 full pages and 5 lines
        QCOMPARE(pages.size(), 29);
        const QStringList first = texts(pages.at(0));
        QCOMPARE(first.size(), 13);
        // The page number is padded to two characters, so page 1 reads " Sayfa : 1 " and page 29
        // reads " Sayfa : 29".
        QCOMPARE(first.mid(10), (QStringList{QString(), QStringLiteral(" ___________"), QStringLiteral(" Sayfa : 1 ")}));
        const QStringList second = texts(pages.at(1));
        QCOMPARE(second.size(), 15);
        QCOMPARE(second.mid(0, 5), (QStringList{QString(), QString(), QString(), QStringLiteral("Adı        Soyadı"),
                                                QStringLiteral("---------- ------")}));
        // The second page resumes at "satır 7" because page 1 held the heading and rows 1 to 6.
        QCOMPARE(second.at(5), QStringLiteral("satır 7"));
        QCOMPARE(second.at(11), QStringLiteral("satır 13"));
        QCOMPARE(second.at(14), QStringLiteral(" Sayfa : 2 "));
        // the last page is filled to the size of a full one
        const QStringList last = texts(pages.last());
        // On the last page the five rows sit at positions 5 to 9, and the blanks at 10 to 12 pad
        // the page before the rule and the number.
        QCOMPARE(last.size(), 15);
        QCOMPARE(last.at(9), QStringLiteral("satır 200"));
        QCOMPARE(last.at(12), QString());
        QCOMPARE(last.at(13), QStringLiteral(" ___________"));
        QCOMPARE(last.at(14), QStringLiteral(" Sayfa : 29"));
    }

    void weights()
    {
        // Weight changes at rules: lines are bold from the start through the "=" rule and the
        // column titles, and from the "-" header rule on they are normal.
        const auto pages = LinePages::plan(report(3), 75, 75);
        const auto &l = pages.at(0).lines;
        QVERIFY(l.at(0).bold);  // the title before any rule
        QVERIFY(l.at(1).bold);  // "=" rule
        QVERIFY(l.at(2).bold);  // the column titles
        QVERIFY(!l.at(3).bold); // the header rule returns to normal weight
        QVERIFY(!l.at(4).bold);
    }

    void lastLineOnAPageBreakEndsThePlan()
    {
        // report(6) is exactly 10 lines, one full first page, and the plan ends there without
        // starting an empty second page.
        const auto pages = LinePages::plan(report(6), 10, 10); // exactly 10 lines
        QCOMPARE(pages.size(), 1);
        QCOMPARE(texts(pages.at(0)).last(), QStringLiteral(" Sayfa : 1 "));
        QCOMPARE(pages.at(0).lines.size(), 13);
    }
};

QTEST_GUILESS_MAIN(tst_LinePages)
#include "tst_linepages.moc"
