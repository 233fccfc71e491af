/*
 * Reads the central bank's rates for a day in a modal window and hands them to CentralBankReader
 * for writing into the daily rates. On the first show it queues openingSteps, which asks for the
 * euro's code and shows the current page. Each fetch goes through fetchWaiting, which runs
 * CentralBankReader::fetch on a worker thread while a local event loop keeps the window painting.
 * readDay parses the fetched page into m_lines and remembers the day in m_linesDay. transfer
 * refuses to write unless those lines belong to the day now in the date box.
 */
#include "rates/ui/TFTCMBKur.h"

#include "session/TFSDM.h"
#include "core/Messages.h"

#include <QDateEdit>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

TFTCMBKur::TFTCMBKur(TFSDM &sdm, QWidget *parent)
    : TFormML(parent)
    , m_sdm(sdm)
    , m_reader(sdm)
{
    setObjectName(QStringLiteral("FTCMBKur"));
    setWindowTitle(QStringLiteral("TC Merkez Bankası Kur Oku"));
    setModal(true);
    resize(900, 600);

    // The box starts on the session's today, which is also the day readDay and transfer use until
    // it is changed.
    DTTarih = new QDateEdit(sdm.context().today(), this);
    DTTarih->setObjectName(QStringLiteral("DTTarih"));
    DTTarih->setCalendarPopup(true);
    DTTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    BtnOku = new QPushButton(QStringLiteral("Tarihli Kurları &Oku"), this);
    BtnOku->setObjectName(QStringLiteral("BtnOku"));
    BtnAktar = new QPushButton(QStringLiteral("Kurları Programa Aktar"), this);
    BtnAktar->setObjectName(QStringLiteral("BtnAktar"));
    LMesaj = new QLabel(this);
    LMesaj->setObjectName(QStringLiteral("LMesaj"));
    // Tag 7 marks the label as a runtime message and not a designed text, going by the inline
    // note.
    LMesaj->setProperty("Tag", 7); // says what happened; not a designed text
    WB = new QPlainTextEdit(this);
    WB->setObjectName(QStringLiteral("WB"));
    WB->setReadOnly(true);
    WB->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    WB->setFont(mono);

    // One grid row per line title and one column per column title, so the grid's shape follows the
    // reader's lists.
    const QStringList &rows = CentralBankReader::lineTitles();
    const QStringList &columns = CentralBankReader::columnTitles();
    Grid = new QTableWidget(rows.size(), columns.size(), this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setVerticalHeaderLabels(rows);
    Grid->setHorizontalHeaderLabels(columns);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every cell gets an item up front, so fillGrid can call setText on Grid->item(r, c) without a
    // null item.
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(r, c, item);
        }
    }

    auto *bar = new QHBoxLayout;
    bar->addWidget(DTTarih);
    bar->addWidget(BtnOku);
    bar->addWidget(BtnAktar);
    bar->addWidget(LMesaj, 1);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(Grid);
    split->addWidget(WB);
    // Index 1 is WB, so extra height goes to the page text and the grid keeps its own height.
    split->setStretchFactor(1, 1);
    // the seven currencies without scrolling
    Grid->setMinimumHeight(Grid->horizontalHeader()->sizeHint().height()
                           + Grid->verticalHeader()->defaultSectionSize() * rows.size() + 2 * Grid->frameWidth());
    auto *root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addWidget(split, 1);

    connect(BtnOku, &QPushButton::clicked, this, &TFTCMBKur::readDay);
    connect(BtnAktar, &QPushButton::clicked, this, &TFTCMBKur::transfer);
}

void TFTCMBKur::showEvent(QShowEvent *event)
{
    TFormML::showEvent(event);
    // The guard runs the opening steps once per window, not on every later show.
    if (!m_opened) {
        m_opened = true;
        // after the window is on screen, so that the wait is seen
        QTimer::singleShot(0, this, &TFTCMBKur::openingSteps);
    }
}

void TFTCMBKur::openingSteps()
{
    m_opened = true;
    try {
        // A failure here is only reported; the current page is still fetched and shown.
        m_reader.euroCode();
    } catch (const EException &e) {
        m_sdm.ui().message(UiSeam::Kind::Error, e.message());
    }
    showPage(fetchWaiting(m_reader.currentPageUrl()));
}

CentralBankReader::Page TFTCMBKur::fetchWaiting(const QString &url)
{
    BusyCursor busy(&m_sdm.ui());
    LMesaj->setText(m_sdm.services().tr(QStringLiteral("Kurlar okunuyor, bekleyiniz...")) + QLatin1Char(' ') + url);
    BtnOku->setEnabled(false);
    BtnAktar->setEnabled(false);
    CentralBankReader::Page page;
    QEventLoop loop;
    // The worker writes into page and posts quit to the loop by reference, so both must outlive
    // it; join below guarantees that. The quit is queued, so it is not lost if the fetch ends
    // before exec starts: the loop handles the posted event once it runs.
    std::thread worker([&page, &loop, url] {
        page = CentralBankReader::fetch(url);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // the window keeps painting; clicks wait until the page is there
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop has already ended on the worker's quit, so this join only waits for the thread to
    // finish.
    worker.join();
    BtnOku->setEnabled(true);
    BtnAktar->setEnabled(true);
    LMesaj->clear();
    return page;
}

void TFTCMBKur::showPage(const CentralBankReader::Page &page)
{
    // On failure the old page text is cleared, and the label shows the URL and the error text.
    if (!page.ok) {
        WB->clear();
        LMesaj->setText(m_sdm.services().tr(QStringLiteral("Sayfa okunamadı: ")) + page.url + QStringLiteral(" : ")
                        + page.error);
        return;
    }
    // plain text: markup dropped, the lines of the page kept
    if (page.text.contains(QLatin1Char('<'))) {
        QTextDocument doc;
        doc.setHtml(page.text);
        WB->setPlainText(doc.toPlainText());
    } else {
        WB->setPlainText(page.text);
    }
}

void TFTCMBKur::readDay()
{
    const QDate day = DTTarih->date();
    const CentralBankReader::Page page = fetchWaiting(m_reader.pageUrl(day));
    showPage(page);
    // A failed page is parsed as an empty text rather than its error body, so m_lines reflects
    // that nothing was read.
    m_lines = CentralBankReader::parse(page.ok ? page.text : QString(), m_reader.positions());
    // The day is stored with the lines so that transfer can reject a grid read for another day.
    m_linesDay = day;
    fillGrid();
}

void TFTCMBKur::fillGrid()
{
    // Rows are capped by both the parsed lines and the grid's rows; the inner loop fills the first
    // four columns from Line::rates.
    for (int r = 0; r < m_lines.size() && r < Grid->rowCount(); ++r) {
        for (int c = 0; c < 4; ++c)
            Grid->item(r, c)->setText(m_lines.at(r).rates[c]);
    }
}

void TFTCMBKur::transfer()
{
    const QDate day = DTTarih->date();
    const QString dayText = day.toString(QStringLiteral("dd.MM.yyyy"));
    // Nothing read yet, or the date box changed after reading, stops here with a warning and no
    // question is asked.
    if (m_lines.isEmpty() || m_linesDay != day) {
        Messages::Warning(QStringLiteral("Önce bu günün kurlarını okuyunuz."));
        return;
    }
    if (!m_sdm.ui().confirm(dayText + m_sdm.services().tr(QStringLiteral(" Tarihli Kurlar Aktarılacaktır; Onaylayınız."))))
        return;
    try {
        BusyCursor busy(&m_sdm.ui());
        // The reader's result message replaces the label text; a thrown EException is shown as an
        // error and the label keeps its old text.
        LMesaj->setText(m_reader.transfer(day, m_lines).message);
    } catch (const EException &e) {
        m_sdm.ui().message(UiSeam::Kind::Error, e.message());
    }
}
