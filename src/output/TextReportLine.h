#pragma once

#include <QString>

#include <functional>
#include <optional>

class TDDSet;

// Fills the placeholders of an ordinary template line (one without a band) from the current
// row of the header data set. The flag after "[" chooses the form: "%" amount in words, ">"
// right-aligned, "~d" d decimals, "$" "€" 2 decimals, ":" centred; "*M" and "/M" scale by a
// million. A decimal count set by a flag holds for the later placeholders of the same line.
class TextReportLine
{
public:
    // The value of a name the program knows (today, the user, the heading ...), or none when the
    // name is to be looked up among the fields.
    using SpecialValue = std::function<std::optional<QString>(const QString &name)>;

    TextReportLine(const TDDSet *header, SpecialValue special, bool turkish);

    QString fill(const QString &line) const;

private:
    QString valueOf(const QString &inner, int &decimals, bool &decimalsSet,
                    int *align) const;

    const TDDSet *m_header;
    SpecialValue m_special;
    bool m_turkish;
};
