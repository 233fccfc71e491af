/*
 * A report viewer window that shows report lines in a plain text editor, with a toolbar of F-key
 * actions: save, font, open, graphic and character printouts, mail, settings and close. Font and
 * page sizes are read from the terminal config's "Printer" section, and font changes are written
 * back. handleKey serves both the window's own keyPressEvent and an event filter on the editor.
 * The filter also turns a double click on the toolbar into a page estimate. Each newly built
 * viewer becomes the one current() returns.
 */
#include "output/ui/TFCikti.h"

#include "output/LinePages.h"
#include "output/ui/PrintingWindows.h"
#include "output/ui/TFPrnSetup.h"
#include "output/ui/WindowsPrinting.h"
#include "core/Messages.h"
#include "session/TFSDM.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QTextStream>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The terminal config section every key read or written here lives under.
const QString Section = QStringLiteral("Printer");
// A QPointer, so current() returns null once the last-built viewer has been deleted.
QPointer<TFCikti> g_current;

// The text is trimmed first: " 12 " gives 12, while "12a" or a blank gives fallback.
int wholeNumber(const QString &text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

TFCikti::TFCikti(TFSDM &sdm, QWidget *parent)
    : TFormML(parent)
    , m_sdm(sdm)
{
    setObjectName(QStringLiteral("FCikti"));
    setWindowTitle(QStringLiteral("Rapor Çiktisi"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // A newer viewer replaces an older one as current, even while the older one is still open.
    g_current = this;

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoRaise(true);
        // The buttons never take focus, so focus stays in the editor, where the event filter
        // catches the F keys.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    BtnKaydet = button("BtnKaydet", QStringLiteral("F1 : Kaydet"));
    BtnBuyut = button("BtnBuyut", QStringLiteral("F2 : Büyüt"));
    BtnAc = button("BtnAc", QStringLiteral("F3 : Aç"));
    BtnGrafik = button("BtnGrafik", QStringLiteral("F4 : Grafik"));
    BtnText = button("BtnText", QStringLiteral("F5 : Text"));
    BtnEMail = button("BtnEMail", QStringLiteral("F7 EMail..."));
    BtnAyarlar = button("BtnAyarlar", QStringLiteral("F8 : Ayarlar"));
    BtnKapat = button("BtnKapat", QStringLiteral("F9 : Kapat"));
    EFont = new QComboBox(ToolBar1);
    EFont->setObjectName(QStringLiteral("EFont"));
    EFont->setEditable(true);
    // Both combos are editable, so any text can appear. printPlan reads them through wholeNumber
    // with fallbacks.
    EFont->addItems({QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                     QStringLiteral("11"), QStringLiteral("12")});
    ESatir = new QComboBox(ToolBar1);
    ESatir->setObjectName(QStringLiteral("ESatir"));
    ESatir->setEditable(true);
    ESatir->addItems({QStringLiteral("45"), QStringLiteral("50"), QStringLiteral("55"), QStringLiteral("60"),
                      QStringLiteral("65"), QStringLiteral("70"), QStringLiteral("75"), QStringLiteral("80"),
                      QStringLiteral("85")});
    auto *bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    for (QToolButton *b : {BtnKaydet, BtnBuyut, BtnAc, BtnGrafik, BtnText, BtnEMail, BtnAyarlar, BtnKapat})
        bar->addWidget(b);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Font"), ToolBar1));
    bar->addWidget(EFont);
    bar->addWidget(new QLabel(QStringLiteral("Satir"), ToolBar1));
    bar->addWidget(ESatir);
    bar->addStretch();
    // The filter on the toolbar exists for the double-click page estimate in eventFilter.
    ToolBar1->installEventFilter(this);

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // When the editor is writable, lines() returns the edited text, so saving, printing and mail
    // all use the user's edits.
    RichEdit1->setReadOnly(sdm.context().screenOutputReadOnly);
    RichEdit1->installEventFilter(this);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = RichEdit1->createStandardContextMenu();
        menu->addSeparator();
        connect(menu->addAction(QStringLiteral("Fontu Degistir")), &QAction::triggered, this, &TFCikti::changeFont);
        menu->exec(RichEdit1->viewport()->mapToGlobal(at));
        // createStandardContextMenu hands ownership to the caller, so the menu is deleted once
        // exec returns.
        delete menu;
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(RichEdit1, 1);

    connect(BtnKaydet, &QToolButton::clicked, this, &TFCikti::save);
    connect(BtnBuyut, &QToolButton::clicked, this, &TFCikti::changeFont);
    connect(BtnAc, &QToolButton::clicked, this, &TFCikti::openFile);
    connect(BtnGrafik, &QToolButton::clicked, this, &TFCikti::printGraphic);
    connect(BtnText, &QToolButton::clicked, this, &TFCikti::printText);
    connect(BtnEMail, &QToolButton::clicked, this, &TFCikti::mail);
    connect(BtnAyarlar, &QToolButton::clicked, this, &TFCikti::settings);
    connect(BtnKapat, &QToolButton::clicked, this, &QWidget::close);

    // a size that is not a whole number counts as 9
    const int size = wholeNumber(
        sdm.TerminalConfigRead(Section, QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9")), 9);
    // A stored size of zero or less is replaced by 9, since applyScreenFont would otherwise ignore
    // it and keep the editor's default.
    applyScreenFont(QString::number(size > 0 ? size : 9),
                    sdm.TerminalConfigRead(Section, QStringLiteral("Ekran Çıktı Font Adı"), QStringLiteral("Courier")));
    reloadPrintBoxes();
}

TFCikti::~TFCikti() = default;

TFCikti *TFCikti::current()
{
    return g_current.data();
}

void TFCikti::setReport(const QStringList &lines, const QString &title, const QStringList &pageHeader)
{
    m_title = title;
    m_pageHeader = pageHeader;
    if (!title.isEmpty())
        setWindowTitle(QStringLiteral("Rapor Çiktisi - ") + title);
    // The lines are joined with '\n', which lines() splits on again.
    RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TFCikti::lines() const
{
    const QString text = RichEdit1->toPlainText();
    // An empty text gives an empty list rather than one empty line. A text ending in a newline
    // yields a trailing empty entry.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QString TFCikti::pageEstimate(int lineCount, int dosLinesPerPage)
{
    // Two lines per page are set aside and the result is rounded to nearest. With 55 lines per
    // page, 53 are usable: 106 lines give 2, 80 lines (1.51) give 2 and 70 lines (1.32) give 1. A
    // per-page count of zero or less gives 0.
    const int perPage = dosLinesPerPage - 2;
    const long pages = perPage > 0 ? std::lround(double(lineCount) / perPage) : 0;
    return QStringLiteral("Satir Sayisi:") + QString::number(lineCount) + QStringLiteral("  ")
           + QStringLiteral("Yaklaşık Sayfa Sayısı:") + QString::number(pages);
}

QString TFCikti::pageEstimate()
{
    const int dos = wholeNumber(m_sdm.TerminalConfigRead(Section, QStringLiteral("DOS Çıktı Satır Sayısı"),
                                                         QStringLiteral("55")),
                                55);
    return pageEstimate(int(lines().size()), dos);
}

void TFCikti::applyScreenFont(const QString &size, const QString &name)
{
    bool ok = false;
    const int points = size.trimmed().toInt(&ok);
    // A size that is not a positive whole number leaves the font unchanged, and the name is
    // ignored as well.
    if (!ok || points <= 0)
        return;
    // A blank name keeps the editor's current family and only changes the size.
    QFont font(name.trimmed().isEmpty() ? RichEdit1->font().family() : name.trimmed());
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(points);
    RichEdit1->setFont(font);
}

void TFCikti::reloadPrintBoxes()
{
    ESatir->setCurrentText(
        m_sdm.TerminalConfigRead(Section, QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")));
    EFont->setCurrentText(
        m_sdm.TerminalConfigRead(Section, QStringLiteral("Windows Çıktısındaki Font Büyüklüğü"), QStringLiteral("9")));
}

void TFCikti::save()
{
    const QString file = PrintingDialogs::askSaveFileName(this, m_sdm.ProgramSubFolder(QStringLiteral("Text")),
                                                          QStringLiteral("Text (*.txt)"), QStringLiteral("TXT"));
    if (file.isEmpty())
        return;
    // Confirmation is asked even when the chosen file does not exist yet.
    if (!Messages::Confirm(file + QLatin1Char(' ') + QStringLiteral("Kaydedilsin mi ?")))
        return;
    QFile out(file);
    // In Text mode, line breaks are written in the platform's form. The content itself is written
    // as UTF-8.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        Messages::Error(QStringLiteral("Dosya yazılamadı : ") + QDir::toNativeSeparators(file));
        return;
    }
    out.write(RichEdit1->toPlainText().toUtf8());
}

void TFCikti::changeFont()
{
    const std::optional<QFont> font = PrintingDialogs::askFont(this, RichEdit1->font());
    if (!font)
        return;
    // The editor's resulting font is stored rather than the dialog's. If the chosen font has no
    // point size (pointSize() gives -1), applyScreenFont ignores it and the old size is stored
    // again.
    applyScreenFont(QString::number(font->pointSize()), font->family());
    m_sdm.TerminalConfigWrite(Section, QStringLiteral("Ekran Çıktı Font Adı"), RichEdit1->font().family());
    m_sdm.TerminalConfigWrite(Section, QStringLiteral("Ekran Çıktı Font Büyüklüğü"),
                              QString::number(RichEdit1->font().pointSize()));
}

void TFCikti::openFile()
{
    const QString file = PrintingDialogs::askOpenFileName(this, m_sdm.ProgramSubFolder(QStringLiteral("Text")),
                                                          QStringLiteral("Text (*.txt);;* (*)"));
    if (file.isEmpty())
        return;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Messages::Error(QStringLiteral("Dosya açılamadı : ") + QDir::toNativeSeparators(file));
        return;
    }
    // The file replaces the shown text as UTF-8, while the title and page header from setReport
    // stay as they were.
    RichEdit1->setPlainText(QString::fromUtf8(in.readAll()));
}

void TFCikti::printGraphic()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_title.isEmpty() ? windowTitle() : m_title);
    // Cancelling the printer setup prints nothing.
    if (!PrintingDialogs::askPrinterSetup(this, printer))
        return;
    printPlan(printer);
}

void TFCikti::printPlan(QPrinter &printer)
{
    const QStringList text = lines();
    const int limit = wholeNumber(m_sdm.TerminalConfigRead(Section,
                                                           QStringLiteral("Windows Çıktısında Yatay Baskıya Geçiş Sınırı"),
                                                           QStringLiteral("105")),
                                  105);
    const int fontSize = wholeNumber(EFont->currentText(), 9);
    bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // LinePages may propose a different orientation based on the widest line. Its choice is taken
    // only if the user confirms; otherwise the printer's orientation stands.
    if (const auto question = LinePages::orientationQuestion(LinePages::reportWidth(text), landscape, limit, fontSize)) {
        if (Messages::Confirm(question->text))
            landscape = question->landscape;
    }
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    WindowsPrinting::Options options;
    options.fixedPitch = m_sdm.TerminalConfigRead(Section, QStringLiteral("Font Genişliğini Sabitle"), QStringLiteral("1"))
                         == QLatin1String("1");
    // In this mode the editor prints itself with its own font and layout, and the page plan below
    // is skipped.
    if (m_sdm.TerminalConfigRead(Section, QStringLiteral("Rich Editten Direk Yazdır"), QStringLiteral("0"))
        == QLatin1String("1")) {
        printer.setDocName(QStringLiteral("Ekrandan Yazıcıya"));
        RichEdit1->print(&printer);
        return;
    }
    options.fontName = m_sdm.TerminalConfigRead(Section, QStringLiteral("Windows Çıktısındaki Font Adı"),
                                                QStringLiteral("Courier New"));
    options.fontSize = fontSize > 0 ? fontSize : 9;
    // The box is ESatir's line count, 75 when the text is not a whole number. The lines per page
    // then depend on it and on the orientation.
    const int box = wholeNumber(ESatir->currentText(), 75);
    const int perPage = LinePages::linesPerPage(box, landscape);
    const QString error = WindowsPrinting::print(printer, LinePages::plan(text, perPage, box),
                                                 LinePages::rowsPerPage(perPage, box), options);
    if (!error.isEmpty())
        Messages::Error(error);
}

void TFCikti::printText()
{
    // The character printout gets the page header given to setReport. Failures are already shown
    // inside, so the result is not needed here.
    PrintingWindows::printOnCharacterPrinter(m_sdm, this, lines(), m_pageHeader);
}

void TFCikti::mail()
{
    QUrl address(QStringLiteral("mailto:"));
    QUrlQuery query;
    // QUrlQuery encodes the subject and the whole text as the body. The subject falls back to the
    // window title when the title is empty.
    query.addQueryItem(QStringLiteral("subject"), m_title.isEmpty() ? windowTitle() : m_title);
    query.addQueryItem(QStringLiteral("body"), RichEdit1->toPlainText());
    address.setQuery(query);
    PrintingDialogs::open(address);
}

void TFCikti::settings()
{
    TFPrnSetup dialog(m_sdm, this, this);
    dialog.exec();
}

bool TFCikti::handleKey(QKeyEvent *event)
{
    // Any Alt combination passes through untouched to the base class.
    if (event->modifiers() & Qt::AltModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_F1: save(); return true;
    case Qt::Key_F2: changeFont(); return true;
    case Qt::Key_F3: openFile(); return true;
    case Qt::Key_F4: printGraphic(); return true;
    case Qt::Key_F5: printText(); return true;
    case Qt::Key_F6:
        // F6 has no action here; it only shows a message.
        Messages::ShowMessage(QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz"));
        return true;
    case Qt::Key_F7: mail(); return true;
    case Qt::Key_F8: settings(); return true;
    case Qt::Key_F9: close(); return true;
    default: return false;
    }
}

void TFCikti::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event))
        return;
    // Keys handleKey does not claim go to TFormML as usual.
    TFormML::keyPressEvent(event);
}

bool TFCikti::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RichEdit1 && event->type() == QEvent::KeyPress) {
        // The editor's key presses come here before the editor handles them, so the F keys work
        // while the editor has focus.
        if (handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    if (watched == ToolBar1 && event->type() == QEvent::MouseButtonDblClick) {
        // A double click on the toolbar shows the line count and estimated page count.
        Messages::ShowMessage(pageEstimate());
        return true;
    }
    return TFormML::eventFilter(watched, event);
}
