#pragma once

#include "MailExportInfo.h"
#include "ReportDesign.h"
#include "ReportPageModel.h"

#include <QHash>
#include <QStringList>

class TDDSet;

// Fills a design from its data set slots and cuts it into pages: the title on the first page,
// page header and footer on every page, one master band per row with its detail bands (rows
// of "frDB2"/"frDB3" whose "DFIELD" values equal the master row's "MFIELD" values), group
// headers and footers on a change of the group condition, sums per group, per page and over
// the report, and the summary at the end.
class ReportLayout
{
public:
    explicit ReportLayout(const ReportDesign &design);

    // A slot's data ("frDB" … "frDB6"); rows are read as the data set holds them, its current
    // record is not moved. Outside the data bands the slot shows its current record.
    void setSlot(const QString &slot, const TDDSet *data);
    // A value for "[NAME]" besides the design's variables.
    void setValue(const QString &name, const QString &value);

    PageModel run();
    // Expressions the run could not read (shown empty).
    QStringList problems() const { return m_problems; }
    // What the design's "SetMailExportInfo" calls set during the last run ("." when none).
    MailExportInfo mailExportInfo() const { return m_mail; }

    // The link of the detail bands: the master and detail field names ("A;B").
    static QStringList masterFields(const ReportDesign &design);
    static QStringList detailFields(const ReportDesign &design);
    // The message for a design with a detail query but no link fields; empty when complete.
    static QString detailLinkProblem(const ReportDesign &design);

private:
    struct Segment;
    struct CompiledObject;
    struct CompiledBand;
    struct Aggregate;
    class Run;

    const ReportDesign &m_design;
    QHash<QString, const TDDSet *> m_slots; // slot name in lower case
    QHash<QString, QString> m_values; // upper case name
    QStringList m_problems;
    MailExportInfo m_mail;
};
