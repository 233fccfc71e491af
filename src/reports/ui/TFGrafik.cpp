/*
 * Builds and prints a chart window over report rows that have already been run. The constructor
 * lays out the X and Y field choices, the DETAY/ÖZET tab bar and the chart view, fills the choices
 * from ChartSummary, and connects every choice change and the prepare button to draw(). draw()
 * replaces the view's chart each time, runs the summary into qOzet when ÖZET is chosen, and passes
 * to drawBars or drawPie according to the X field's kind; both read their points through source().
 * print() asks first and sets up the printer, then printOn paints the current chart scaled onto
 * the page.
 */
#include "reports/ui/TFGrafik.h"

#include "core/EException.h"
#include "core/Messages.h"
#include "core/SqlHelpers.h"
#include "output/ui/PrintingWindows.h"
#include "reports/ChartSummary.h"
#include "session/TFSDM.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// the bars' colour 0xff8000, read as blue-green-red
const QColor BarColour(0x00, 0x80, 0xff);
// Each side of the printed page loses this share: on a page 10000 device pixels wide, printOn
// moves the left and right edges in by 500.
const double PrintMarginPercent = 5;
// Thirteen or more points make drawBars split each label over two lines.
const int ManyBars = 12;

} // namespace

// A static callable handed out by reference so callers can replace it; by default it runs the
// window with exec and returns that result.
std::function<int(TFGrafik &)> &TFGrafik::showModal()
{
    static std::function<int(TFGrafik &)> show = [](TFGrafik &w) { return w.exec(); };
    return show;
}

TFGrafik::TFGrafik(TFSDM &sdm, TDDSet &q, const QString &title, QWidget *parent)
    : TFSimple(parent)
    , qOzet(this, QStringLiteral("qOzet"))
    , m_sdm(sdm)
    , m_q(q)
    , m_title(title)
{
    setObjectName(QStringLiteral("FGrafik"));
    setWindowTitle(QStringLiteral("Grafik"));
    BtnPost->hide();
    BtnVazgec->hide();

    auto *xLabel = new QLabel(QStringLiteral("X Ekseni"), Panel3);
    xLabel->setObjectName(QStringLiteral("Label1"));
    cbXFields = new QComboBox(Panel3);
    cbXFields->setObjectName(QStringLiteral("cbXFields"));
    auto *yLabel = new QLabel(QStringLiteral("Y Ekseni"), Panel3);
    yLabel->setObjectName(QStringLiteral("Label2"));
    cbYFields = new QComboBox(Panel3);
    cbYFields->setObjectName(QStringLiteral("cbYFields"));
    tcDetayOzet = new QTabBar(Panel3);
    tcDetayOzet->setObjectName(QStringLiteral("tcDetayOzet"));
    tcDetayOzet->setDocumentMode(true); // flat
    tcDetayOzet->addTab(QStringLiteral("DETAY"));
    tcDetayOzet->addTab(QStringLiteral("ÖZET"));
    DBChart1 = new QChartView(Panel3);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);

    BGrafikHazirla = new QPushButton(QStringLiteral("&Grafiği Hazırla"), Panel44);
    BGrafikHazirla->setObjectName(QStringLiteral("BGrafikHazirla"));
    BYazdir = new QPushButton(QStringLiteral("&Yazdır"), Panel44);
    BYazdir->setObjectName(QStringLiteral("BYazdir"));
    BKapat = new QPushButton(QStringLiteral("&Kapat"), Panel44);
    BKapat->setObjectName(QStringLiteral("BKapat"));
    // The three buttons go in front of what the base dialog's button panel already holds, at
    // positions 0 to 2.
    if (auto *buttons = qobject_cast<QHBoxLayout *>(Panel44->layout())) {
        buttons->insertWidget(0, BGrafikHazirla);
        buttons->insertWidget(1, BYazdir);
        buttons->insertWidget(2, BKapat);
    }

    auto *choices = new QHBoxLayout;
    choices->addWidget(xLabel);
    choices->addWidget(cbXFields, 1);
    choices->addSpacing(12);
    choices->addWidget(yLabel);
    choices->addWidget(cbYFields, 1);
    choices->addSpacing(12);
    choices->addWidget(tcDetayOzet);
    auto *layout = new QVBoxLayout(Panel3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(choices);
    layout->addWidget(DBChart1, 1);

    cbXFields->addItems(ChartSummary::xFields(m_q));
    cbYFields->addItems(ChartSummary::yFields(m_q));
    // Selects the first field when there is one, else no item, so draw sees an empty text; these
    // calls come before the connects below, so they start no drawing.
    cbXFields->setCurrentIndex(cbXFields->count() > 0 ? 0 : -1);
    cbYFields->setCurrentIndex(cbYFields->count() > 0 ? 0 : -1);

    // Every change of field or tab redraws at once; the button redraws with the same choices.
    connect(cbXFields, &QComboBox::currentIndexChanged, this, &TFGrafik::draw);
    connect(cbYFields, &QComboBox::currentIndexChanged, this, &TFGrafik::draw);
    connect(tcDetayOzet, &QTabBar::currentChanged, this, &TFGrafik::draw);
    connect(BGrafikHazirla, &QPushButton::clicked, this, &TFGrafik::draw);
    connect(BYazdir, &QPushButton::clicked, this, &TFGrafik::print);
    connect(BKapat, &QPushButton::clicked, this, &QDialog::reject);

    setWindowState(windowState() | Qt::WindowMaximized);
    // Draws the first chart while building, so the window opens with one.
    draw();
}

TFGrafik::~TFGrafik() = default;

void TFGrafik::applyRights(bool)
{
    // nothing here is saved: the rights of the simple dialogs leave the chart alone
}

TDDSet &TFGrafik::source()
{
    // Ozet is index 1 of tcDetayOzet, so the second tab switches every reader to the summary rows.
    return tcDetayOzet->currentIndex() == Ozet ? qOzet : m_q;
}

bool TFGrafik::runSummary()
{
    // The summary runs on the report's own connection; without one nothing is summed and draw
    // shows an empty chart.
    TMorvaniDB *db = m_q.effectiveConnection();
    if (!db)
        return false;
    // 300 seconds stays in force unless the report time-out setting can be read.
    int seconds = 300;
    try {
        seconds = m_sdm.sql().reportTimeout();
    } catch (const EException &) {
        // the summary runs with the usual limit when the setting cannot be read
    }
    QString error;
    // ChartSummary fills qOzet from the report's statement and the chosen X and Y fields; on
    // failure its message is shown after the translated error text.
    if (ChartSummary::run(*db, qOzet, m_q.commandText(), cbXFields->currentText(),
                          cbYFields->currentText(), seconds, &error))
        return true;
    m_sdm.ErrorReport(m_sdm.services().tr(QStringLiteral("Query Calismadi")) + QStringLiteral(" : ")
                      + error);
    return false;
}

void TFGrafik::draw()
{
    auto *chart = new QChart;
    chart->setTitle(m_title);
    // Cleared first so that after an empty draw neither pointer refers to a series of the
    // discarded chart.
    Series1 = nullptr;
    Series2 = nullptr;
    const QString x = cbXFields->currentText();
    const QString y = cbYFields->currentText();
    const TField *xField = m_q.findField(x);
    // A chart needs an X field found among the report's fields, a Y choice and open rows, and with
    // ÖZET a successful summary; on DETAY, or when any of these is missing, the summary rows are
    // closed instead.
    bool ready = xField && !y.isEmpty() && m_q.isActive();
    if (ready && tcDetayOzet->currentIndex() == Ozet)
        ready = runSummary();
    else
        qOzet.close();
    // The new chart goes in before the old one is deleted, since the view only gives up its
    // previous chart and does not free it.
    QChart *old = DBChart1->chart();
    DBChart1->setChart(chart);
    delete old;
    // Failure leaves a titled, empty chart without a legend.
    if (!ready) {
        chart->legend()->hide();
        return;
    }
    // the X field's kind is the report's own: the summary may hand dates back as text
    if (ChartSummary::shapeFor(xField->kind) == ChartSummary::Shape::Bars)
        drawBars(x, y, xField->kind);
    else
        drawPie(x, y, xField->kind);
}

void TFGrafik::drawBars(const QString &x, const QString &y, FieldKind xKind)
{
    QChart *chart = DBChart1->chart();
    // Points come from the detail or the summary rows, whichever tab is current.
    const QVector<ChartSummary::Point> points = ChartSummary::points(source(), x, y, xKind);
    auto *set = new QBarSet(y);
    set->setColor(BarColour);
    set->setLabelColor(Qt::black); // the value marks stand above the bars, on the chart's white
    QStringList categories;
    double top = 0;
    // many days leave a bar too narrow for "05 Ara" on one line: day over month
    const bool twoLines = points.size() > ManyBars;
    for (const ChartSummary::Point &p : points) {
        *set << p.value;
        top = qMax(top, p.value);
        // the axis wants distinct names; two rows of one day keep their own bars
        QString label = twoLines ? QString(p.label).replace(QLatin1Char(' '), QLatin1String("<br>"))
                                 : p.label;
        // Each repeat gets one more 0x200B character, so a third "05 Ara" ends with two of them
        // and stays its own category.
        while (categories.contains(label))
            label += QChar(0x200B);
        categories << label;
    }
    Series1 = new QBarSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->append(set);
    Series1->setLabelsVisible(true);
    Series1->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(Series1);
    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    axisX->setTruncateLabels(false);
    auto *axisY = new QValueAxis;
    // With a largest value of 200 the axis starts as 0 to 220 before nice numbers round it; all
    // zeros, or no points, give 0 to 1 so the axis keeps a span.
    axisY->setRange(0, top > 0 ? top * 1.1 : 1); // room for the value marks above the bars
    axisY->applyNiceNumbers();
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    Series1->attachAxis(axisX);
    Series1->attachAxis(axisY);
    chart->legend()->hide();
}

void TFGrafik::drawPie(const QString &x, const QString &y, FieldKind xKind)
{
    QChart *chart = DBChart1->chart();
    const QVector<ChartSummary::Point> points = ChartSummary::points(source(), x, y, xKind);
    // The total feeds each slice's share text, which pieMark builds for every slice.
    double total = 0;
    for (const ChartSummary::Point &p : points)
        total += p.value;
    Series2 = new QPieSeries;
    Series2->setObjectName(QStringLiteral("Series2"));
    for (const ChartSummary::Point &p : points) {
        QPieSlice *slice = Series2->append(ChartSummary::pieMark(p.label, p.value, total), p.value);
        slice->setLabelVisible(true);
    }
    chart->addSeries(Series2);
    chart->legend()->show();
    chart->legend()->setAlignment(Qt::AlignRight);
    // the legend names each slice with its value; the slice itself shows its share
    const QList<QLegendMarker *> markers = chart->legend()->markers(Series2);
    // Markers and points are paired by position, bounded by the shorter list.
    for (int i = 0; i < markers.size() && i < points.size(); ++i)
        markers.at(i)->setLabel(ChartSummary::legendText(points.at(i).label, points.at(i).value));
}

bool TFGrafik::print()
{
    // Nothing is printed, and false is returned, when the question is declined or the printer
    // setup is cancelled.
    if (!Messages::Confirm(QStringLiteral("Grafik Yazdırılacaktır. Emin misiniz ?")))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!PrintingDialogs::askPrinterSetup(this, printer))
        return false;
    // Landscape is set again after the setup dialog, so the page is landscape whatever was chosen
    // there.
    printer.setPageOrientation(QPageLayout::Landscape);
    printOn(printer);
    return true;
}

void TFGrafik::printOn(QPrinter &printer)
{
    // Zero printer margins make the viewport the whole page; the 5% margins are then cut from it
    // below.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    const int mx = qRound(page.width() * PrintMarginPercent / 100);
    const int my = qRound(page.height() * PrintMarginPercent / 100);
    const QRect target = page.adjusted(mx, my, -mx, -my);
    QChart *chart = DBChart1->chart();
    // drawn at the page's own size, so that texts keep their size against the chart
    const QSizeF saved = chart->size();
    // At 1200 dpi the scale is 12.5: the chart is laid out at a twelfth-and-a-half of the target
    // and painted 12.5 times larger, so its texts print in their screen proportion; below 96 dpi
    // the scale stays 1.
    const double scale = qMax(1.0, double(printer.resolution()) / 96.0);
    chart->resize(target.width() / scale, target.height() / scale);
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    chart->scene()->render(&painter, QRectF(0, 0, target.width() / scale, target.height() / scale),
                           QRectF(chart->pos(), chart->size()));
    painter.end();
    // The window's chart gets its on-screen size back after painting.
    chart->resize(saved);
}
