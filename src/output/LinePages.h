#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The pages of the text viewer's graphic printing: which line goes on which page, in which
// weight, with the page header repeated and the page footers. A painter draws the plan; the
// plan itself needs no printer, so its rules are checked without one.
class LinePages
{
public:
    struct Line {
        QString text;
        bool bold = false;
    };
    struct Page {
        QVector<Line> lines;
    };

    // Lines per page as the viewer's box gives it; landscape pages hold L × 210 / 297.
    static int linesPerPage(int boxLines, bool landscape);
    // The report's width: the longest of its first 16 lines.
    static int reportWidth(const QStringList &lines);

    // The orientation question for a width: asked in portrait when the width exceeds the
    // landscape limit, in landscape when it is below the limit and the font box is below 10.
    struct Question {
        QString text;
        bool landscape = false; // the orientation a "yes" chooses
    };
    static std::optional<Question> orientationQuestion(int width, bool landscape, int limit, int fontSize);

    // A page header rule: only blanks and "-", with at least one of each.
    static bool isHeaderRule(const QString &line);
    // A bold rule: only blanks and "=", with at least one "=".
    static bool isBoldRule(const QString &line);

    // The plan for the lines with `linesPerPage` lines on the first page. Until a page header
    // is known pages simply fill up; once one is known every page ends with the footer
    // ("", " ___________", " Sayfa : n ") and the next begins with three empty lines and the
    // two header lines, holding `boxLines` − 3 lines of its own. The last page is filled to
    // its end and gets its footer.
    static QVector<Page> plan(const QStringList &lines, int linesPerPage, int boxLines);
    // Rows the painter must fit on one page for that plan.
    static int rowsPerPage(int linesPerPage, int boxLines);
};
