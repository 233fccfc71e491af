/*
 * Shows a member's measurement rows in a grid on one side tab and a line chart of one chosen
 * measurement on the other. The constructor attaches the UYEOLCUM table ordered by date and builds
 * the grid, a note editor and a report button. It also wires the field box, the page spin box, the
 * tab switch and the table's reset to refreshChart. refreshChart reads every record again, splits
 * the points into pages of ChartPage and swaps in a freshly built chart.
 */
#include "OlcumlerPage.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "members/ui/TFUyeKart.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

const int ChartPage = 12; // measurements per page of the chart

} // namespace

OlcumlerPage::OlcumlerPage(TFUyeKart &card)
    : UyeKartPage(card, "TSOlcumler", false)
{
    TDDSet *measures = attachTable(QStringLiteral("tOlcum"), QStringLiteral("UYEOLCUM"),
                                   QStringLiteral("TARIH"));
    auto *layout = new QVBoxLayout(this);
    auto *side = new QTabWidget(this);
    side->setObjectName(QStringLiteral("PCOlcum"));
    side->setTabPosition(QTabWidget::East);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("TSOlcumListe"));
    auto *ll = new QVBoxLayout(list);
    ll->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("TARIH"), QStringLiteral("Tarih")},
        {QStringLiteral("AGIRLIK"), QStringLiteral("Ağırlık")},
        {QStringLiteral("OMUZ"), QStringLiteral("Omuz")},
        {QStringLiteral("GOGUS"), QStringLiteral("Göğüs")},
        {QStringLiteral("BEL"), QStringLiteral("Bel")},
        {QStringLiteral("KALCA"), QStringLiteral("Kalça")},
        {QStringLiteral("UYLUK"), QStringLiteral("Uyluk")},
        {QStringLiteral("BICEPS"), QStringLiteral("BiCeps")},
        {QStringLiteral("BODYFATY"), QStringLiteral("BodyFat")},
        {QStringLiteral("SIVIORANIY"), QStringLiteral("Sıvı%")},
        {QStringLiteral("ICORGYAGY"), QStringLiteral("İçOrgYag%")},
        {QStringLiteral("KASKUTLESI"), QStringLiteral("KasKütlesi")},
        {QStringLiteral("KEMIKKUTLESI"), QStringLiteral("KemikKütlesi")},
        {QStringLiteral("KALORIIHT"), QStringLiteral("KaloriHT")},
        {QStringLiteral("FIZAKTIDERECESI"), QStringLiteral("FizikselAkt")},
    };
    QVector<StdGridColumn> columns;
    for (const auto &f : fields)
        columns.append({f.first, f.second, f.first == QLatin1String("TARIH") ? 90 : 70});
    ll->addWidget(gridPanel(&DBGOlcum, QStringLiteral("DBGOlcum"), columns), 1);
    auto *notes = new QHBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("Genel Notlar"), list));
    auto *note = new QLineEdit(list);
    note->setObjectName(QStringLiteral("ENOTLAR2"));
    note->setMaxLength(255);
    card.bindField(note, QStringLiteral("NOTLAR"));
    notes->addWidget(note, 1);
    BOlcumYazdir = button("BOlcumYazdir", QStringLiteral("Fiziksel Gelişim Grafikleri"), list);
    connect(BOlcumYazdir, &QPushButton::clicked, &card,
            [&card] { card.printMemberReport(&MemberReports::printMeasures); });
    notes->addWidget(BOlcumYazdir);
    ll->addLayout(notes);
    side->addTab(list, QStringLiteral("Liste"));

    auto *chart = new QWidget;
    chart->setObjectName(QStringLiteral("TSGrafik"));
    auto *cl = new QVBoxLayout(chart);
    auto *bar = new QHBoxLayout;
    CBGrafikAlan = new QComboBox(chart);
    CBGrafikAlan->setObjectName(QStringLiteral("CBGrafikAlan"));
    // The items are field names, and refreshChart looks the current text up as a field of the
    // measurement table.
    CBGrafikAlan->addItems({QStringLiteral("AGIRLIK"), QStringLiteral("OMUZ"),
                            QStringLiteral("GOGUS"), QStringLiteral("BEL"), QStringLiteral("KALCA"),
                            QStringLiteral("UYLUK"), QStringLiteral("BICEPS")});
    SEGrafikSayfa = new QSpinBox(chart);
    SEGrafikSayfa->setObjectName(QStringLiteral("SEGrafikSayfa"));
    // Pages count from 1, and refreshChart sets the maximum to the current page count.
    SEGrafikSayfa->setMinimum(1);
    bar->addWidget(CBGrafikAlan);
    bar->addWidget(new QLabel(QStringLiteral("Sayfa"), chart));
    bar->addWidget(SEGrafikSayfa);
    bar->addStretch(1);
    cl->addLayout(bar);
    GrafikView = new QChartView(chart);
    GrafikView->setObjectName(QStringLiteral("GrafikView"));
    GrafikView->setRenderHint(QPainter::Antialiasing);
    cl->addWidget(GrafikView, 1);
    side->addTab(chart, QStringLiteral("Grafik"));
    layout->addWidget(side);

    // Each of these changes redraws the whole chart, and the tab switch does too, so the chart is
    // current when it becomes visible.
    connect(CBGrafikAlan, &QComboBox::currentIndexChanged, this, &OlcumlerPage::refreshChart);
    connect(SEGrafikSayfa, &QSpinBox::valueChanged, this, &OlcumlerPage::refreshChart);
    connect(side, &QTabWidget::currentChanged, this, &OlcumlerPage::refreshChart);
    connect(measures, &TDDSet::dataReset, this, &OlcumlerPage::refreshChart);
}

void OlcumlerPage::newRow(TDDSet &row)
{
    // A new measurement defaults to today's date at midnight.
    row.setValue(QStringLiteral("TARIH"), QDateTime(sdm().context().today(), QTime(0, 0)));
}

void OlcumlerPage::refreshChart()
{
    TDDSet *measures = table();
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Fiziksel Ölçüm Değişim Grafikleri"));
    chart->legend()->hide();
    const QString field = CBGrafikAlan->currentText();
    QVector<QPair<QString, double>> points;
    // A closed table, or a missing date or value field, leaves the point list empty, which still
    // draws a chart with one blank category.
    if (measures->isActive()) {
        const TField *date = measures->findField(QStringLiteral("TARIH"));
        const TField *value = measures->findField(field);
        for (int r = 0; date && value && r < measures->recordCount(); ++r) {
            const QVariant d = measures->rowValue(r, date->index());
            // A null date gives an empty category label instead of a parsed date.
            points.append({d.isNull() ? QString()
                                      : SqlDialect::parseDateTime(d).date().toString(
                                          QStringLiteral("dd.MM.yyyy")),
                           measures->rowValue(r, value->index()).toDouble()});
        }
    }
    // Ceiling division with at least one page: 25 points give (25 + 11) / 12 = 3 pages, and no
    // points give 1.
    const int pages = qMax(1, int((points.size() + ChartPage - 1) / ChartPage));
    {
        // Lowering the maximum can clamp the spin box value and emit valueChanged, which would
        // call this method again while it runs, and the blocker stops that.
        const QSignalBlocker block(SEGrafikSayfa);
        SEGrafikSayfa->setMaximum(pages);
    }
    // Page 3 starts at point 24, so with 25 points only the last point is drawn.
    const int first = (SEGrafikSayfa->value() - 1) * ChartPage;
    auto *series = new QLineSeries;
    series->setName(field);
    series->setPointsVisible(true);
    QStringList categories;
    double low = 0, high = 0;
    for (int i = first; i < points.size() && i < first + ChartPage; ++i) {
        series->append(i - first, points[i].second);
        categories << points[i].first;
        // The first point on the page seeds low and high, and later points widen them.
        low = categories.size() == 1 ? points[i].second : qMin(low, points[i].second);
        high = categories.size() == 1 ? points[i].second : qMax(high, points[i].second);
    }
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    // An axis with no categories gets one empty category.
    x->append(categories.isEmpty() ? QStringList {QString()} : categories);
    auto *y = new QValueAxis;
    // The margin is a tenth of the spread but at least 1, so values 70 to 80 give the range 69 to
    // 81 and a single value of 75 gives 74 to 76.
    const double margin = qMax(1.0, (high - low) * 0.1);
    y->setRange(low - margin, high + margin);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    QChart *old = GrafikView->chart();
    GrafikView->setChart(chart);
    // setChart releases the old chart rather than deleting it, so it is deleted here once the new
    // one is in place.
    delete old;
}
