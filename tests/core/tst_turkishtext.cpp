/*
 * Tests TurkishText's letter folding, casing, LIKE matching and number reading and writing with Qt
 * Test tables. A LIKE written here, legacyLike over legacyMatch, is the reference: one test runs
 * the listed patterns against the listed texts, with and without an escape, and requires
 * TurkishText::like, a compiled LikePattern on QString input and that pattern on UTF-8 bytes all
 * to agree with it.
 */
#include "core/TurkishText.h"

#include <QTest>

namespace {

// The LIKE of earlier versions, kept here as the measure of the compiled one: both texts
// upper-cased, escaped wildcards swapped for characters outside the wildcard alphabet.
bool legacyMatch(const QString &p, const QString &t)
{
    // One pass that backtracks only to the latest '%': star holds that '%' in the pattern and mark
    // the text position it last absorbed up to.
    int pi = 0, ti = 0;
    int star = -1, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p.at(pi) == QLatin1Char('%')) {
            star = pi++;
            mark = ti;
        } else if (pi < p.size() && (p.at(pi) == QLatin1Char('_') || p.at(pi) == t.at(ti))) {
            ++pi;
            ++ti;
        } else if (star >= 0) {
            // Trace '%AAB' on 'AAAB': A and A match, B meets the third A, so the '%' takes one
            // more character and matching restarts at text 1, ending true.
            pi = star + 1;
            ti = ++mark;
        } else {
            // A mismatch before any '%' cannot be retried.
            return false;
        }
    }
    // Leftover '%' match the empty rest of the text; any other leftover pattern fails.
    while (pi < p.size() && p.at(pi) == QLatin1Char('%'))
        ++pi;
    return pi == p.size();
}

bool legacyLike(const QString &pattern, QString text, QChar escape)
{
    QString p = pattern;
    // An escaped % or _ becomes a non-wildcard character and the text's own % and _ become the
    // same ones, so they match only each other; the escape before any other character is dropped,
    // and one at the very end stays literal since nothing follows it.
    if (!escape.isNull()) {
        p.clear();
        for (int i = 0; i < pattern.size(); ++i) {
            if (pattern.at(i) == escape && i + 1 < pattern.size()) {
                const QChar c = pattern.at(++i);
                p += c == QLatin1Char('%') ? QChar(0xE000)
                                           : (c == QLatin1Char('_') ? QChar(0xE001) : c);
            } else {
                p += pattern.at(i);
            }
        }
        text.replace(QLatin1Char('%'), QChar(0xE000)).replace(QLatin1Char('_'), QChar(0xE001));
    }
    // Both sides are upper-cased by Turkish rules, so pattern 'ismail' becomes 'İSMAİL' and misses
    // text 'ISMAIL'.
    return legacyMatch(TurkishText::upper(p), TurkishText::upper(text));
}

} // namespace

class tst_TurkishText : public QObject
{
    Q_OBJECT
private slots:
    void fold()
    {
        // Case is kept while the letter loses its mark: dotless ı folds to i and dotted İ to I.
        QCOMPARE(TurkishText::fold(QStringLiteral("çÇşŞıİğĞüÜöÖ")), QStringLiteral("cCsSiIgGuUoO"));
    }

    void caseRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::newRow("dotted i") << QStringLiteral("istanbul") << QStringLiteral("İSTANBUL") << QStringLiteral("istanbul");
        QTest::newRow("dotless") << QStringLiteral("IŞIK") << QStringLiteral("IŞIK") << QStringLiteral("ışık");
        QTest::newRow("mixed") << QStringLiteral("Çiğdem") << QStringLiteral("ÇİĞDEM") << QStringLiteral("çiğdem");
    }
    void caseRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QCOMPARE(TurkishText::upper(text), upper);
        QCOMPARE(TurkishText::lower(text), lower);
    }

    void like_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("match");
        QTest::newRow("prefix") << "ayş%" << "AYŞE" << true;
        // The pattern's i upper-cases to İ, which is how it meets KİŞİ.
        QTest::newRow("dotted i") << "%iş%" << "KİŞİ" << true;
        QTest::newRow("underscore") << "a_c" << "abc" << true;
        QTest::newRow("no match") << "a%z" << "abc" << false;
        QTest::newRow("empty pattern") << "" << "" << true;
        QTest::newRow("star then underscore") << "%a_c%" << "xxabcxx" << true;
        QTest::newRow("retry after partial") << "%aab" << "aaab" << true;
        // Thirty '%a' and a final b against 2000 a's: no b exists, and a matcher trying every way
        // of sharing the a's among the stars would not finish in reasonable time.
        QTest::newRow("many stars, no match") << QString(QStringLiteral("%a")).repeated(30) + QStringLiteral("b")
                                               << QString(2000, QLatin1Char('a')) << false;
    }
    void like()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, match);
        QCOMPARE(TurkishText::like(pattern, text), match);
    }

    // The compiled pattern (and its byte-wise way for ASCII texts) gives what LIKE always gave,
    // for every pair of these patterns and texts, with and without an escape.
    void compiledLikeKeepsTheResults()
    {
        const QStringList patterns = {
            "", "%", "_", "__", "%_%", "a%", "A%", "i%", "I%", "İ%", "ı%", "%i", "%ş%", "Ş_",
            "ç%ö", "%Ğ%ü", "a\\%", "a\\%%", "a\\_b", "\\\\%", "ab\\", "%\\", "ISMAIL", "ismail",
            "IŞIK", "ışık%", "%a%a%b", "日%", "_a", "%ab\\"};
        const QStringList texts = {
            "", "a", "A", "ab", "a%", "a_b", "a%b", "axb", "i", "I", "İ", "ı", "ismail", "ISMAIL",
            "İSMAİL", "Işık", "IŞIK", "ışık", "şahin", "Şahin", "çiğdem öztürk", "ÇİĞDEM", "ünal",
            "ÜNAL", "ğ", "Ğ", "\\x", "ab\\", "日本語", "😀a", "aaab", "ab  ", "% indirim"};
        // The null QChar means no escape, as legacyLike's isNull check shows.
        for (const QChar escape : {QChar(), QChar(u'\\')}) {
            for (const QString &p : patterns) {
                // Compiled once per pattern and reused for every text and both input forms.
                const TurkishText::LikePattern compiled(p, escape);
                for (const QString &t : texts) {
                    const bool expected = legacyLike(p, t, escape);
                    const QByteArray utf8 = t.toUtf8();
                    const QString where = QStringLiteral("'%1' LIKE '%2' escape '%3'")
                                              .arg(t, p, escape.isNull() ? QString() : QString(escape));
                    QVERIFY2(TurkishText::like(p, t, escape) == expected, qPrintable(where));
                    QVERIFY2(compiled.matches(t) == expected, qPrintable(where));
                    // The same text as UTF-8 bytes with an explicit length, so multi-byte letters
                    // and the emoji must decode to the QString path's result.
                    QVERIFY2(compiled.matchesUtf8(utf8.constData(), int(utf8.size())) == expected,
                             qPrintable(where));
                }
            }
        }
    }

    // ASCII texts are cased byte by byte with the Turkish i rules.
    void asciiCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("small") << "istanbul izmir";
        QTest::newRow("capitals") << "ISPARTA";
        QTest::newRow("mixed with digits") << "Ab1-iI_%z";
        QTest::newRow("empty") << "";
    }
    void asciiCase()
    {
        QFETCH(QString, text);
        const QByteArray in = text.toLatin1();
        QVERIFY(TurkishText::isAscii(in.constData(), int(in.size())));
        QByteArray out(in.size() * 2, '\0');
        out.resize(TurkishText::upperAscii(in.constData(), int(in.size()), out.data()));
        QCOMPARE(QString::fromUtf8(out), TurkishText::upper(text));
        // Restore the room, since the previous resize cut the buffer to the upper-cased length.
        out.resize(in.size() * 2);
        out.resize(TurkishText::lowerAscii(in.constData(), int(in.size()), out.data()));
        QCOMPARE(QString::fromUtf8(out), TurkishText::lower(text));
        QVERIFY(!TurkishText::isAscii("\xc3\xa7", 2));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "12,5" << true << 12.5;
        QTest::newRow("dot") << "12.5" << true << 12.5;
        // Dot as thousands separator and comma as decimal point give 1234.5, while a lone 12.5
        // still reads its dot as decimal.
        QTest::newRow("grouped") << "1.234,50" << true << 1234.5;
        QTest::newRow("word") << "on iki" << false << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        double v = 0;
        QCOMPARE(TurkishText::parseNumber(text, &v), ok);
        if (ok)
            QCOMPARE(v, value);
    }

    void formatNumber()
    {
        // Two decimals after a comma, with a dot between thousand groups.
        QCOMPARE(TurkishText::formatNumber(1234.5, 2), QStringLiteral("1.234,50"));
    }
};

QTEST_GUILESS_MAIN(tst_TurkishText)
#include "tst_turkishtext.moc"
