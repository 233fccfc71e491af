#pragma once

#include <QString>
#include <QVector>

// Turkish-aware text rules shared by the whole program (keys, comparisons, number texts).
namespace TurkishText {

// ç Ç ş Ş ı İ ğ Ğ ü Ü ö Ö become c C s S i I g G u U o O (keys of rights and messages).
QString fold(const QString &text);

// Upper/lower case with the Turkish dotted and dotless i.
QString upper(const QString &text);
QString lower(const QString &text);

// SQL LIKE with % and _, comparing Turkish-upper-cased texts. With an escape character, the
// character after it is literal (an escape at the very end stands for itself).
bool like(const QString &pattern, const QString &text, QChar escape = QChar());

// A LIKE pattern compiled once and matched against many texts with the results of like(): the
// database's LIKE runs it for every row. Texts of plain ASCII are matched byte by byte without
// conversion.
class LikePattern
{
public:
    explicit LikePattern(const QString &pattern, QChar escape = QChar());
    QChar escape() const { return m_escape; }
    bool matches(const QString &text) const;
    bool matchesUtf8(const char *text, int size) const;

private:
    template<typename Units>
    bool match(const Units &text, int size) const;

    QChar m_escape;
    QVector<int> m_tokens; // Turkish-upper-cased UTF-16 units; the wildcards negative
    int m_fixedEnd = 0;    // the closing run of "%" begins here (past the end: none)
};

// Plain ASCII text (bytes below 0x80) in Turkish upper or lower case as UTF-8, written to out,
// which has room for 2 × size bytes ("i" becomes "İ", "I" becomes "ı"); returns the bytes
// written. The database's UPPER and LOWER take this way for ASCII values.
bool isAscii(const char *text, int size);
int upperAscii(const char *text, int size, char *out);
int lowerAscii(const char *text, int size, char *out);

// Number texts in the Turkish format whatever the machine's locale: "1.234,50".
QString formatNumber(double value, int decimals);

// Reads "12,5", "12.5" and "1.234,50"; returns false when the text is not a number.
bool parseNumber(const QString &text, double *value);

} // namespace TurkishText
