// A grouped designed report to PDF: the rows of a list with a group column and two amounts,
// group headers and footers with sums, a summary and page numbers, on SQLite and (when
// ROVIDUD_TEST_PG names a server) PostgreSQL. Ours is the whole run: the report's data set
// opened, the design laid out into pages and the pages written as a PDF; raw is the same
// SELECT read value by value. The club size asked for is the number of rows.
#include "BenchDatabase.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "reports/design/LayoutConversion.h"
#include "reports/design/ReportLayout.h"
#include "reports/design/ReportRender.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Runs = 5;
constexpr int Groups = 50;

const char *const Select = "SELECT GRUP, AD, TUTAR, ALACAK, TARIH FROM DRB ORDER BY GRUP, ID";

void fill(BenchDatabase &bench, int rows)
{
    Bench::fillReportRows(bench, QStringLiteral("DRB"), rows, Groups);
}

// The design as the layout conversion makes it: title, column headers, grouped rows with
// group sums, the summary and page numbers.
ReportDesign design()
{
    const LayoutConversion::Reading reading = LayoutConversion::read(
        {QStringLiteral("            GELİR LİSTESİ"),
         QStringLiteral("  Grup    Ad                           Tarih      Borç       Alacak"),
         QStringLiteral(" ------ ---------------------------- ---------- ---------- ----------"),
         QStringLiteral(
             " {[^GRUP] [AD                        ] [TARIH   ] [~TUTAR  ] [~ALACAK ]}")});
    return LayoutConversion::convert(reading, LayoutConversion::templateDesign(), {});
}

void runEngine(bool server, int rows)
{
    BenchDatabase bench(server);
    QElapsedTimer fillTime;
    fillTime.start();
    fill(bench, rows);
    std::printf("\n%s: %d rows in %d groups, filled in %.1f s\n", server ? "PostgreSQL" : "SQLite",
                rows, Groups, fillTime.elapsed() / 1000.0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rapor.pdf"));
    const ReportDesign d = design();
    int pages = 0;
    auto ours = [&](int) {
        TDDSet data(nullptr, QStringLiteral("q"));
        data.setConnection(&bench.db());
        data.setCommandText(QString::fromLatin1(Select));
        data.open();
        ReportLayout layout(d);
        layout.setSlot(QStringLiteral("frDB"), &data);
        const PageModel model = layout.run();
        pages = model.pages.size();
        QString error;
        if (!ReportRender::writePdf(model, pdf, &error))
            std::printf("%s\n", qPrintable(error));
    };
    double sink = 0;
    auto raw = [&](int) {
        QSqlQuery q = bench.db().query();
        bench.db().exec(q, QString::fromLatin1(Select));
        while (q.next())
            sink += q.value(0).toString().size() + q.value(1).toString().size()
                + q.value(2).toDouble() + q.value(3).toDouble()
                + q.value(4).toDateTime().date().day();
    };
    ours(0);
    std::printf("  %d pages, PDF of %lld bytes\n", pages, QFileInfo(pdf).size());

    // where the time goes in one run
    QElapsedTimer t;
    t.start();
    TDDSet data(nullptr, QStringLiteral("q"));
    data.setConnection(&bench.db());
    data.setCommandText(QString::fromLatin1(Select));
    data.open();
    const qint64 opened = t.elapsed();
    ReportLayout layout(d);
    layout.setSlot(QStringLiteral("frDB"), &data);
    const PageModel model = layout.run();
    const qint64 laid = t.elapsed();
    ReportRender::writePdf(model, pdf, nullptr);
    std::printf("  one run: open %lld ms, layout %lld ms, PDF %lld ms\n", opened, laid - opened,
                t.elapsed() - laid);
    std::printf("  statements: ours %d, raw %d\n",
                Bench::statementsOf(bench.db(), [&] { ours(0); }),
                Bench::statementsOf(bench.db(), [&] { raw(0); }));

    Bench::header();
    char name[96];
    std::snprintf(name, sizeof name, "grouped designed report to PDF, %d rows", rows);
    Bench::compare(name, Runs, ours, raw);
    if (sink == -1)
        std::printf("%f\n", sink);
}

} // namespace

int main(int argc, char **argv)
{
    // the PDF writer needs fonts, hence a GUI application (offscreen on a server)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return Bench::runEngines("Rovidud designed report benchmark", argc, argv, runEngine, {10000});
}
