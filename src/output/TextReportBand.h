#pragma once

#include "output/TextReportFormat.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class TDDSet;

// The band line of a text template and the rows it prints: parsed once, then filled for every
// row of the band data set with group and subgroup breaks, their totals, the grand totals and
// the closing lines.
class TextReportBand
{
public:
    struct Options {
        bool turkish = true;
        // Rows whose FONT column is 1 are wrapped in these (empty: no bold rows).
        QString boldOn, boldOff;
        // The closing " Listelenen" lines (lists and reports).
        bool countFooter = false;
        // An unknown field name: true goes on with blanks, false ends the run. Asked once.
        std::function<bool(const QString &name)> askUnknownField;
    };

    // `line` holds "{" and "}" (printer codes already expanded).
    explicit TextReportBand(const QString &line);

    int length() const { return m_band.size(); }

    // The fields the placeholders name, each with the type mark after its ":" ("[TUTAR:N]"
    // gives N; null when none), in placeholder order; row numbers and formulas name none.
    struct FieldRef {
        QString name;
        QChar type;
    };
    QVector<FieldRef> fieldRefs() const;
    int minimumRows() const { return m_minimumRows; }

    // Appends the rows, breaks and totals of every row of `set`; false when the run was ended at
    // the unknown-field question.
    bool write(const TDDSet &set, const Options &options, QStringList &out);
    int rowsWritten() const { return m_rows; }

private:
    enum class Source { Field, RowNumber, RowFormula, TotalFormula };
    struct Column {
        int width = 0;
        QChar first;              // first-position flag (null for none)
        Source source = Source::Field;
        int formulaA = -1, formulaB = -1; // columns (from 0) of a formula
        QChar formulaOp;
        bool balance = false;     // "BA": " (B)", " (-)", " (A)" after the value
        double scale = 1;
        QString name;
        QChar type;               // the mark after ":" in the placeholder
        TextReportFormat::Align align = TextReportFormat::Align::Left;
        bool totalled = false;
        int decimals = 0;         // decimals in force for the row (before the field's own rule)
        bool decimalsSet = false;
        bool digitAfterFlag = false;
        // resolved against the data set
        int field = -1;
        bool numeric = false;
        bool money = false;
        bool blank = false;       // unknown field answered with "go on"
        bool timeText = false;
        int rowDecimals = 0;
        int totalDecimals = 0;
    };

    void parse();
    bool resolve(const TDDSet &set, const Options &options);
    QString formatValue(const Column &c, double value, int decimals) const;
    QString balanceSuffix(double value) const;
    QString totalsLine(const QVector<double> &totals) const;
    void closeBreak(bool subgroup, const QString &nextValue, bool header, QStringList &out);
    void emitRow(QString &&line, QStringList &out) const;

    QString m_band;                 // the band line with "{" "}" blanked, cut after "}"
    int m_openBrace = 0;
    int m_minimumRows = 0;
    QStringList m_literals;         // text before each column, and after the last
    QVector<Column> m_columns;
    int m_groupColumn = -1;
    int m_subgroupColumn = -1;
    bool m_turkish = true;
    int m_rows = 0;
    int m_groupRows = 0, m_subgroupRows = 0;
    QVector<double> m_grand, m_group, m_subgroup;
};
