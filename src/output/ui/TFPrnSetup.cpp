/*
 * Edits the workstation's screen and printer settings, kept in the "Printer" section of TFSDM's
 * terminal config. The constructor builds four group boxes and calls load, which fills them from
 * the stored values or built-in defaults and checks the run's output kind. saveSettings writes
 * them back, sets the run's kind, clears the config cache and closes the window. It then passes
 * the screen font and print boxes to the viewer, if the viewer still exists. The font buttons
 * start the font dialog from the viewer's current font.
 */
#include "output/ui/TFPrnSetup.h"

#include "output/ui/PrintingWindows.h"
#include "output/ui/TFCikti.h"
#include "session/TFSDM.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// These texts are the stored setting names, so changing one loses the value already saved under
// the old text.
const QString Section = QStringLiteral("Printer");
const QString WinLines = QStringLiteral("Windows Çıktısında Satır Sayısı");
const QString WinSize = QStringLiteral("Windows Çıktısındaki Font Büyüklüğü");
const QString WinFont = QStringLiteral("Windows Çıktısındaki Font Adı");
const QString ScreenFont = QStringLiteral("Ekran Çıktı Font Adı");
const QString ScreenSize = QStringLiteral("Ekran Çıktı Font Büyüklüğü");
const QString DosLines = QStringLiteral("DOS Çıktı Satır Sayısı");
const QString DosBold = QStringLiteral("DOS Çıktı Koyu Yazı Komutu");
const QString DosCondensed = QStringLiteral("DOS Çıktı Dar Yazı Modu");

// The box is editable, so a value outside the list can be typed; the items are only suggestions,
// and the text is what load and saveSettings use.
QComboBox *numberBox(QWidget *parent, const char *name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->addItems(items);
    return box;
}

QLineEdit *textBox(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TFPrnSetup::TFPrnSetup(TFSDM &sdm, TFCikti *viewer, QWidget *parent)
    : TFSimple(parent)
    , m_sdm(sdm)
    , m_viewer(viewer)
{
    setObjectName(QStringLiteral("FPrnSetup"));
    setWindowTitle(QStringLiteral("Ekran ve Yazici Ayarlari"));

    GBEkran = new QGroupBox(QStringLiteral("Ekran Ayarlari"), Panel3);
    GBEkran->setObjectName(QStringLiteral("GBEkran"));
    EEkranFontAdi = textBox(GBEkran, "EEkranFontAdi");
    CBEkranFontBuyuklugu = numberBox(GBEkran, "CBEkranFontBuyuklugu",
                                     {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                                      QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16")});
    BtnEkranFont = new QPushButton(QStringLiteral("Font..."), GBEkran);
    BtnEkranFont->setObjectName(QStringLiteral("BtnEkranFont"));
    auto *ekran = new QFormLayout(GBEkran);
    ekran->addRow(QStringLiteral("Font Adi"), EEkranFontAdi);
    ekran->addRow(QStringLiteral("Font Büyüklügü"), CBEkranFontBuyuklugu);
    ekran->addRow(QString(), BtnEkranFont);

    GBWindows = new QGroupBox(QStringLiteral("Windows Yazici Çiktisi"), Panel3);
    GBWindows->setObjectName(QStringLiteral("GBWindows"));
    CBWinSatir = numberBox(GBWindows, "CBWinSatir",
                           {QStringLiteral("45"), QStringLiteral("50"), QStringLiteral("55"), QStringLiteral("60"),
                            QStringLiteral("65"), QStringLiteral("70"), QStringLiteral("75"), QStringLiteral("80"),
                            QStringLiteral("85")});
    EWinFontAdi = textBox(GBWindows, "EWinFontAdi");
    CBWinFontBuyuklugu = numberBox(GBWindows, "CBWinFontBuyuklugu",
                                   {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                                    QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16")});
    BtnWinFont = new QPushButton(QStringLiteral("Font..."), GBWindows);
    BtnWinFont->setObjectName(QStringLiteral("BtnWinFont"));
    auto *windows = new QFormLayout(GBWindows);
    windows->addRow(QStringLiteral("Satir Sayisi"), CBWinSatir);
    windows->addRow(QStringLiteral("Font Adi"), EWinFontAdi);
    windows->addRow(QStringLiteral("Font Büyüklügü"), CBWinFontBuyuklugu);
    windows->addRow(QString(), BtnWinFont);

    GBDos = new QGroupBox(QStringLiteral("Dos Yazici Çiktisi"), Panel3);
    GBDos->setObjectName(QStringLiteral("GBDos"));
    CBDosSatir = numberBox(GBDos, "CBDosSatir",
                           {QStringLiteral("45"), QStringLiteral("47"), QStringLiteral("50"), QStringLiteral("52"),
                            QStringLiteral("55"), QStringLiteral("57"), QStringLiteral("60")});
    EDarYazi = textBox(GBDos, "EDarYazi");
    EKoyuYazi = textBox(GBDos, "EKoyuYazi");
    auto *dos = new QFormLayout(GBDos);
    dos->addRow(QStringLiteral("Satir Sayisi"), CBDosSatir);
    dos->addRow(QStringLiteral("Dar Yazi"), EDarYazi);
    dos->addRow(QStringLiteral("Koyu Yazi"), EKoyuYazi);

    RGCiktiTuru = new QGroupBox(QStringLiteral("Standart Çikti Türü"), Panel3);
    RGCiktiTuru->setObjectName(QStringLiteral("RGCiktiTuru"));
    CiktiTuru = new QButtonGroup(this);
    auto *kinds = new QGridLayout(RGCiktiTuru);
    const QStringList items{QStringLiteral("Ekran I"), QStringLiteral("Ekran II"), QStringLiteral("Excel"),
                            QStringLiteral("Dosya")};
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items.at(i), RGCiktiTuru);
        radio->setObjectName(QStringLiteral("RBCiktiTuru") + QString::number(i));
        CiktiTuru->addButton(radio, i);
        // Row i % 2, column i / 2: "Ekran I" and "Ekran II" form the first column, "Excel" and
        // "Dosya" the second.
        kinds->addWidget(radio, i % 2, i / 2); // two columns, filled top to bottom
    }

    auto *client = new QGridLayout(Panel3);
    client->addWidget(GBEkran, 0, 0);
    client->addWidget(GBWindows, 0, 1);
    client->addWidget(GBDos, 1, 0);
    client->addWidget(RGCiktiTuru, 1, 1);

    // the save button closes only after the settings are written
    disconnect(BtnPost, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnPost, &QPushButton::clicked, this, &TFPrnSetup::saveSettings);
    connect(BtnEkranFont, &QPushButton::clicked, this, [this] { chooseFont(EEkranFontAdi, CBEkranFontBuyuklugu); });
    connect(BtnWinFont, &QPushButton::clicked, this, [this] { chooseFont(EWinFontAdi, CBWinFontBuyuklugu); });
    // load needs every box created above, so it stays the last step.
    load();
}

void TFPrnSetup::showEvent(QShowEvent *event)
{
    TFSimple::showEvent(event);
    // Set on each show, after the base handler has run.
    Panel2->setText(QStringLiteral("Ayarlar"));
}

void TFPrnSetup::load()
{
    // Each read passes the default shown when the key has no stored value: 75 lines and size 8 for
    // the graphic printout, size 9 on screen, 55 lines for the character printer.
    CBWinSatir->setCurrentText(m_sdm.TerminalConfigRead(Section, WinLines, QStringLiteral("75")));
    CBWinFontBuyuklugu->setCurrentText(m_sdm.TerminalConfigRead(Section, WinSize, QStringLiteral("8")));
    EWinFontAdi->setText(m_sdm.TerminalConfigRead(Section, WinFont, QStringLiteral("Courier New")));
    EEkranFontAdi->setText(m_sdm.TerminalConfigRead(Section, ScreenFont, QStringLiteral("Courier New")));
    CBEkranFontBuyuklugu->setCurrentText(m_sdm.TerminalConfigRead(Section, ScreenSize, QStringLiteral("9")));
    CBDosSatir->setCurrentText(m_sdm.TerminalConfigRead(Section, DosLines, QStringLiteral("55")));
    EKoyuYazi->setText(m_sdm.TerminalConfigRead(Section, DosBold, QStringLiteral("027014")));
    EDarYazi->setText(m_sdm.TerminalConfigRead(Section, DosCondensed, QStringLiteral("027015")));
    // A run kind matching no radio id 0..3 leaves every radio unchecked, and saveSettings then
    // keeps the kind as it was.
    if (QAbstractButton *current = CiktiTuru->button(m_sdm.context().listOutputKind))
        current->setChecked(true);
}

void TFPrnSetup::chooseFont(QLineEdit *name, QComboBox *size)
{
    // the viewer's font dialog; without the viewer there is nothing to choose from
    if (!m_viewer)
        return;
    // The dialog opens on the viewer's current screen font, whichever box pair the button belongs
    // to; a cancelled dialog leaves both boxes unchanged.
    const std::optional<QFont> font = PrintingDialogs::askFont(this, m_viewer->RichEdit1->font());
    if (!font)
        return;
    size->setCurrentText(QString::number(font->pointSize()));
    name->setText(font->family());
}

void TFPrnSetup::saveSettings()
{
    // Blank or whitespace-only texts are skipped, so the stored value survives; other texts are
    // stored trimmed.
    auto keep = [this](const QString &key, const QString &value) {
        if (!value.trimmed().isEmpty())
            m_sdm.TerminalConfigWrite(Section, key, value.trimmed());
    };
    keep(WinLines, CBWinSatir->currentText());
    keep(WinSize, CBWinFontBuyuklugu->currentText());
    keep(WinFont, EWinFontAdi->text());
    keep(ScreenFont, EEkranFontAdi->text());
    keep(ScreenSize, CBEkranFontBuyuklugu->currentText());
    keep(DosLines, CBDosSatir->currentText());
    // The two code boxes are written even when empty, so clearing one stores an empty code.
    m_sdm.TerminalConfigWrite(Section, DosBold, EKoyuYazi->text().trimmed());
    m_sdm.TerminalConfigWrite(Section, DosCondensed, EDarYazi->text().trimmed());
    // for this run only: the stored kind is read again at the next start
    if (CiktiTuru->checkedId() >= 0)
        m_sdm.context().listOutputKind = CiktiTuru->checkedId();
    // Cleared after all the writes, so later reads get the new values instead of cached ones.
    m_sdm.ConfigCacheClear();
    // accept runs before the viewer refresh, so the window closes first and the refresh follows.
    accept();
    // m_viewer is a QPointer, so a viewer closed while this window was open reads as null and is
    // skipped.
    if (m_viewer) {
        m_viewer->applyScreenFont(CBEkranFontBuyuklugu->currentText(), EEkranFontAdi->text());
        m_viewer->reloadPrintBoxes();
    }
}
