/*
 * Finds keyword phrases and separators in SQL text only where they stand at top level, outside
 * quotes and brackets. walkTopLevel tracks quote and bracket state and hands each top-level
 * position to a visitor. search tries phraseEnd at each of these positions, and find, findLast and
 * split are thin wrappers over that walk. Nothing is kept between calls.
 */
#include "core/SqlScan.h"

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The end of the phrase when it stands at `at` as whole words, else -1.
int phraseEnd(const QString &sql, int at, const QStringList &words)
{
    // A match must start a word, so "xorder" never yields "order".
    if (at > 0 && isNameChar(sql.at(at - 1)))
        return -1;
    int i = at;
    for (int w = 0; w < words.size(); ++w) {
        // Between two words at least one white-space character is needed. For "order  by" at 0
        // with ["ORDER","BY"], i moves from 5 to 7, "by" ends at 9, and 9 is returned when no
        // letter, digit or underscore follows.
        if (w > 0) {
            const int blanks = i;
            while (i < sql.size() && sql.at(i).isSpace())
                ++i;
            if (i == blanks)
                return -1;
        }
        const QString &word = words.at(w);
        if (QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return -1;
        i += int(word.size());
    }
    return i < sql.size() && isNameChar(sql.at(i)) ? -1 : i;
}

// Calls visit(position) for every character outside quotes whose bracket depth is zero,
// until it returns false.
template<typename Visit>
void walkTopLevel(const QString &sql, Visit visit)
{
    int depth = 0;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside a quote every character is skipped until the same quote sign comes back. A
        // doubled '' closes and reopens the quote at once, so it stays inside the string.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        // Brackets change the depth but are never visited themselves.
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && !visit(i))
            return;
    }
}

int search(const QString &sql, const QString &phrase, int from, bool last, int *end)
{
    const QStringList words = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int found = -1, foundEnd = -1;
    if (!words.isEmpty()) {
        walkTopLevel(sql, [&](int i) {
            if (i < from)
                return true;
            const int e = phraseEnd(sql, i, words);
            if (e < 0)
                return true;
            found = i;
            foundEnd = e;
            // Returning false stops at the first match; with `last` the walk goes on, so each
            // later match overwrites found and the last one wins.
            return last;
        });
    }
    // On no match, *end gets -1 like the result.
    if (end)
        *end = foundEnd;
    return found;
}

} // namespace

namespace SqlScan {

int find(const QString &sql, const QString &phrase, int from, int *end)
{
    // A negative start is treated as 0.
    return search(sql, phrase, qMax(0, from), false, end);
}

int findLast(const QString &sql, const QString &phrase, int *end)
{
    return search(sql, phrase, 0, true, end);
}

QStringList split(const QString &text, QChar separator)
{
    QStringList parts;
    int start = 0;
    walkTopLevel(text, [&](int i) {
        if (text.at(i) == separator) {
            parts << text.mid(start, i - start);
            start = i + 1;
        }
        return true;
    });
    // The text after the last top-level separator is always added, so "a,(b,c)" gives "a" and
    // "(b,c)", and "" gives one empty part.
    parts << text.mid(start);
    return parts;
}

} // namespace SqlScan
