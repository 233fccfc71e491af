/*
 * Plans how a text report is laid out on printed pages. linesPerPage and rowsPerPage work out page
 * sizes, and reportWidth with orientationQuestion decides whether to suggest the other
 * orientation. plan splits the lines into pages and marks each line bold or normal by the rule
 * lines it has passed. Once it has seen a header rule, it repeats the two header lines and adds a
 * numbered footer on every page.
 */
#include "output/LinePages.h"

#include <algorithm>

namespace {

const int FooterRows = 3;  // "", " ___________", " Sayfa : n "
const int HeadingRows = 5; // three empty lines and the two header lines

bool onlyBlanksAnd(const QString &line, QChar mark, bool needBlank)
{
    bool hasMark = false;
    bool hasBlank = false;
    for (const QChar c : line) {
        if (c == mark)
            hasMark = true;
        else if (c == QLatin1Char(' '))
            hasBlank = true;
        else
            return false;
    }
    // An empty line has no mark and never matches: "-- --" is a header rule, "-----" is not, and
    // "=====" is a bold rule.
    return hasMark && (hasBlank || !needBlank);
}

} // namespace

int LinePages::linesPerPage(int boxLines, bool landscape)
{
    const int lines = boxLines > 0 ? boxLines : 75;
    // Landscape scales by the A4 side ratio 210/297, so 75 lines become 53.
    return landscape ? std::max(1, lines * 210 / 297) : lines;
}

int LinePages::reportWidth(const QStringList &lines)
{
    int width = 0;
    for (int i = 0; i < lines.size() && i < 16; ++i)
        width = std::max(width, int(lines.at(i).size()));
    return width;
}

std::optional<LinePages::Question> LinePages::orientationQuestion(int width, bool landscape, int limit,
                                                                  int fontSize)
{
    if (!landscape && width > limit)
        return Question{QString::number(width) + QStringLiteral(" : ")
                            + QStringLiteral("Rapor genişliği çok fazla, yatay baskı yapılsın mı ?"),
                        true};
    if (landscape && width < limit && fontSize < 10)
        return Question{QString::number(width) + QStringLiteral(" : ")
                            + QStringLiteral("Rapor genişliği dikey baskı için uygun , dikey baskı yapılsın mı ? "),
                        false};
    return std::nullopt;
}

bool LinePages::isHeaderRule(const QString &line)
{
    return onlyBlanksAnd(line, QLatin1Char('-'), true);
}

bool LinePages::isBoldRule(const QString &line)
{
    return onlyBlanksAnd(line, QLatin1Char('='), false);
}

int LinePages::rowsPerPage(int linesPerPage, int boxLines)
{
    // Sized for a later page: with 55 lines per page and 75 box lines, this gives max(55, 5 + 72)
    // + 3 = 80 rows.
    const int later = HeadingRows + std::max(1, boxLines - 3);
    return std::max(linesPerPage, later) + FooterRows;
}

QVector<LinePages::Page> LinePages::plan(const QStringList &lines, int linesPerPage, int boxLines)
{
    QVector<Page> pages(1);
    QStringList header;
    bool bold = true; // printing starts bold; a header rule returns to normal weight
    int limit = std::max(1, linesPerPage);
    int onPage = 0; // report lines on the current page
    const int plainRows = rowsPerPage(linesPerPage, boxLines);

    auto footer = [&](Page &page) {
        const int number = pages.size();
        page.lines.append({QString(), bold});
        page.lines.append({QStringLiteral(" ___________"), bold});
        page.lines.append({QStringLiteral(" Sayfa : ") + QString::number(number) + QLatin1Char(' '), bold});
    };

    for (int i = 0; i < lines.size(); ++i) {
        const QString &text = lines.at(i);
        if (isHeaderRule(text)) {
            header = {i > 0 ? lines.at(i - 1) : QString(), text};
            bold = false;
        } else if (isBoldRule(text)) {
            bold = true;
        }
        // without a header the page simply fills up, as a printer would feed it
        if (header.isEmpty() && pages.last().lines.size() >= plainRows) {
            pages.append(Page());
            onPage = 0;
        }
        pages.last().lines.append({text, bold});
        // onPage counts every line since the page began, including lines before the header rule,
        // so they count against the first limit.
        ++onPage;
        if (header.isEmpty() || onPage < limit)
            continue;
        // With a header, reaching limit closes the page. The first limit is linesPerPage; later
        // pages allow boxLines - 3 lines, each after three blank lines and the two header lines.
        footer(pages.last());
        // When the report ends exactly at a page end, no empty page follows, and onPage 0 skips
        // the padding below.
        if (i == lines.size() - 1) {
            onPage = 0;
            break;
        }
        pages.append(Page());
        for (int k = 0; k < 3; ++k)
            pages.last().lines.append({QString(), bold});
        for (const QString &h : header)
            pages.last().lines.append({h, bold});
        limit = std::max(1, boxLines - 3);
        onPage = 0;
    }
    // the last page is filled to its end and closed with its footer
    if (!header.isEmpty() && onPage > 0) {
        Page &last = pages.last();
        const int heading = pages.size() > 1 ? HeadingRows : 0;
        // The page is padded to its heading rows (none when it is the only page), then limit
        // report lines, then one blank line that takes the place of the footer's empty first row.
        while (last.lines.size() < heading + limit + 1)
            last.lines.append({QString(), bold});
        last.lines.append({QStringLiteral(" ___________"), bold});
        last.lines.append({QStringLiteral(" Sayfa : ") + QString::number(pages.size()), bold});
    }
    return pages;
}
