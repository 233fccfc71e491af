#pragma once

#include "reports/DesignedReportSinks.h"
#include "reports/DesignedReports.h"
#include "reports/design/ReportDesign.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTest>
#include <QVector>

// Designed reports in tests: the preview and print sinks record what reaches them (restored
// when the recorder goes), and small designs written into the test's report folder print one
// line per row of each slot, "<slot>|<field>|<field>…", so a test reads back which rows went
// into which slot.
//
//   ReportRecorder rec;
//   ReportRecorder::writeDesign(fx.sdm(), "UYEKART.FR3", {{"frDB", {"ADI"}}, {"frDB2",
//   {"FOTONO"}}});
//   ... press the button ...
//   QCOMPARE(rec.runs.size(), 1);
//   QCOMPARE(rec.rows(0, "frDB"), QStringList({"frDB|Ayşe"}));
class ReportRecorder
{
public:
    struct Output
    {
        QString title; // the report's name
        PageModel pages;
        bool printed = false; // went to the print sink
        QString printer;
    };
    QVector<Output> runs;

    ReportRecorder()
        : m_saved(DesignedReportSinks::installed())
    {
        DesignedReportSinks &sinks = DesignedReportSinks::installed();
        sinks.preview = [this](TFSDM &, const PageModel &pages, const QString &title) {
            runs.append({title, pages, false, {}});
        };
        sinks.print = [this](TFSDM &, const PageModel &pages, const QString &printer, bool) {
            runs.append({{}, pages, true, printer});
            return true;
        };
    }
    ~ReportRecorder() { DesignedReportSinks::installed() = m_saved; }

    // Does some item of the pages hold the text?
    static bool anyItemContains(const PageModel &pages, const QString &text)
    {
        for (const QString &t : pages.texts()) {
            if (t.contains(text))
                return true;
        }
        return false;
    }
    ReportRecorder(const ReportRecorder &) = delete;
    ReportRecorder &operator=(const ReportRecorder &) = delete;

    // The lines of one slot in run `run`, in the order printed.
    QStringList rows(int run, const QString &slot) const
    {
        QStringList out;
        const QString prefix = slot + QLatin1Char('|');
        for (const QString &t : runs.at(run).pages.texts()) {
            if (t.startsWith(prefix))
                out << t;
        }
        return out;
    }

    // A design of that name in the report folder: a master band per slot, in the order given
    // (slot names sort "frDB" < "frDB2" < …), printing the fields of each row.
    static void writeDesign(TFSDM &sdm, const QString &name,
                            const QMap<QString, QStringList> &bands)
    {
        ReportDesign d;
        d.paperHeightMm = 2000; // one page: the lines are read, not looked at
        int n = 0;
        for (auto it = bands.cbegin(); it != bands.cend(); ++it) {
            ReportBand b;
            b.kind = ReportBand::Kind::MasterData;
            b.name = QStringLiteral("MasterData") + QString::number(++n);
            b.dataSlot = it.key();
            b.height = 18;
            ReportObject o;
            o.name = QStringLiteral("Row") + QString::number(n);
            o.rect = QRectF(0, 0, 700, 18);
            o.text = it.key();
            for (const QString &f : it.value())
                o.text += QStringLiteral("|[") + it.key() + QStringLiteral(".\"") + f
                    + QStringLiteral("\"]");
            b.objects = {o};
            d.bands << b;
        }
        const QString path = DesignedReports::designPath(sdm, name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QString error;
        QVERIFY2(d.save(path, &error), qPrintable(error));
    }

private:
    DesignedReportSinks m_saved;
};
