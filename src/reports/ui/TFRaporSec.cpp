/*
 * The report chooser window of a list form. It lists the designed report files that a
 * ReportChooser gives and runs the selected one through DesignedReports over the form's data sets.
 * From session level 5 it also offers the file upkeep buttons: rename, delete, copy, design,
 * create, update and upload. install() hooks open() in as the form's print command; open() saves
 * an edited record, holds the form still with HeldForm and shows the window through the
 * replaceable showModal(). The printer box starts from the replaceable printers() list and follows
 * the printer the chooser remembers for the selected file.
 */
#include "reports/ui/TFRaporSec.h"

#include "core/DDSet.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdDev.h"
#include "reports/design/ReportDesign.h"
#include "session/TFSDM.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// While the chooser is open the form's list stays still: its after-scroll handler does not
// run for the rows a report visits and its views are disabled; both come back however the
// chooser ends.
class HeldForm
{
public:
    // The handler and each view's enabled state are saved before they are cleared, so the
    // destructor brings back exactly what was there rather than enabling every view.
    explicit HeldForm(TFStdDev &form)
        : m_form(&form)
        , m_afterScroll(form.tDBG->AfterScroll)
    {
        form.tDBG->AfterScroll = nullptr;
        for (QWidget *w : {static_cast<QWidget *>(form.DBG), form.PKayit}) {
            m_views.append({w, w->isEnabled()});
            w->setEnabled(false);
        }
    }
    ~HeldForm()
    {
        // m_form is a QPointer and goes null if the form is destroyed while the chooser is open;
        // then nothing is restored.
        if (!m_form)
            return;
        m_form->tDBG->AfterScroll = m_afterScroll;
        for (const auto &v : m_views) {
            if (v.first)
                v.first->setEnabled(v.second);
        }
    }
    // A copy would restore the handler and the views a second time.
    HeldForm(const HeldForm &) = delete;
    HeldForm &operator=(const HeldForm &) = delete;

private:
    QPointer<TFStdDev> m_form;
    std::function<void(TDDSet &)> m_afterScroll;
    QVector<std::pair<QPointer<QWidget>, bool>> m_views;
};

// autoDefault is off so that Enter reaches only the explicit default, BEkran (set below), and not
// whichever button has focus.
QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFRaporSec::TFRaporSec(TFStdDev &form, QWidget *parent)
    : TFormML(parent)
    , m_form(form)
    , m_sdm(form.sdm())
    , m_chooser(form.sdm(), form.objectName())
{
    setObjectName(QStringLiteral("FRaporSec"));
    setWindowTitle(QStringLiteral("Rapor Seç"));

    FileList = new QListWidget(this);
    FileList->setObjectName(QStringLiteral("FileList"));
    CBYazici = new QComboBox(this);
    CBYazici->setObjectName(QStringLiteral("CBYazici"));
    CBYazici->setMinimumWidth(260);

    BEkran = button(this, "BEkran", QStringLiteral("&Ekran"));
    BYazici = button(this, "BYazici", QStringLiteral("&Yazıcı"));
    BMail = button(this, "BMail", QStringLiteral("E-&Mail"));
    BSabitle = button(this, "BSabitle", QStringLiteral("Seçilen Yazıcıyı Sabitle"));
    BAdDegistir = button(this, "BAdDegistir", QStringLiteral("&Ad Değiştir"));
    BSil = button(this, "BSil", QStringLiteral("Rapor Sil"));
    BKopyala = button(this, "BKopyala", QStringLiteral("K&opyala"));
    BTasarla = button(this, "BTasarla", QStringLiteral("&Tasarla"));
    BYeniRapor = button(this, "BYeniRapor", QStringLiteral("Yeni Rapor"));
    BGuncelle = button(this, "BGuncelle", QStringLiteral("Güncelle"));
    BGuncelle->setToolTip(m_chooser.folderName()
                          + QStringLiteral(" Dizinindeki dosyalar gunceller."));
    BUpload = button(this, "BUpload", QStringLiteral("&Upload"));
    BEkran->setDefault(true);

    auto *runs = new QVBoxLayout;
    for (QPushButton *b : {BEkran, BYazici, BMail})
        runs->addWidget(b);
    runs->addSpacing(12);
    for (QPushButton *b : {BAdDegistir, BSil, BKopyala, BTasarla, BYeniRapor, BGuncelle, BUpload})
        runs->addWidget(b);
    runs->addStretch();

    auto *printerRow = new QHBoxLayout;
    auto *printerLabel = new QLabel(QStringLiteral("Yazıcı"), this);
    printerLabel->setObjectName(QStringLiteral("LYazici"));
    printerLabel->setBuddy(CBYazici);
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(CBYazici, 1);
    printerRow->addWidget(BSabitle);

    auto *grid = new QGridLayout(this);
    grid->addWidget(FileList, 0, 0);
    grid->addLayout(runs, 0, 1);
    grid->addLayout(printerRow, 1, 0, 1, 2);
    resize(640, 440);

    // Below level 5 the upkeep buttons are hidden, not just disabled.
    const bool maintenance = m_sdm.context().sessionLevel >= 5;
    for (QPushButton *b : {BAdDegistir, BSil, BKopyala, BTasarla, BYeniRapor, BGuncelle, BUpload})
        b->setVisible(maintenance);

    m_printers = printers()();
    CBYazici->addItems(m_printers.names);
    // indexOf gives -1 when the system's selected printer is not in the list; std::max turns that
    // into the first entry.
    CBYazici->setCurrentIndex(std::max(0, int(m_printers.names.indexOf(m_printers.selected))));

    // the switch is read at showing, before the first key is made
    m_chooser.printerPerFile();
    // The files come first because showRememberedPrinter reads the selected file.
    refreshFiles();
    showRememberedPrinter();

    connect(FileList, &QListWidget::currentRowChanged, this, [this] { showRememberedPrinter(); });
    connect(FileList, &QListWidget::itemActivated, this,
            [this] { produce(DesignedReports::Run::Output::Preview); });
    connect(BEkran, &QPushButton::clicked, this,
            [this] { produce(DesignedReports::Run::Output::Preview); });
    connect(BYazici, &QPushButton::clicked, this,
            [this] { produce(DesignedReports::Run::Output::Print); });
    connect(BMail, &QPushButton::clicked, this,
            [this] { produce(DesignedReports::Run::Output::Mail); });
    connect(BSabitle, &QPushButton::clicked, this, [this] { keepPrinter(); });
    connect(BAdDegistir, &QPushButton::clicked, this, [this] { rename(); });
    connect(BSil, &QPushButton::clicked, this, [this] { remove(); });
    connect(BKopyala, &QPushButton::clicked, this, [this] { copy(); });
    connect(BTasarla, &QPushButton::clicked, this, [this] { design(); });
    connect(BYeniRapor, &QPushButton::clicked, this, [this] { newReport(); });
    connect(BGuncelle, &QPushButton::clicked, this, [this] { update(); });
    connect(BUpload, &QPushButton::clicked, this, [this] { upload(); });
}

TFRaporSec::~TFRaporSec() = default;

void TFRaporSec::install()
{
    TFStdDev::reportChooser() = [](TFStdDev &form) { open(form); };
}

std::function<int(TFRaporSec &)> &TFRaporSec::showModal()
{
    static std::function<int(TFRaporSec &)> show = [](TFRaporSec &w) { return w.exec(); };
    return show;
}

std::function<PrinterList()> &TFRaporSec::printers()
{
    static std::function<PrinterList()> list = [] { return PrinterList::fromSystem(); };
    return list;
}

// The edit flag is restored after the save. A failed save ends the print command before any
// chooser is shown.
void TFRaporSec::open(TFStdDev &form)
{
    if (form.currentPage() == TFStdDev::RecordPage) {
        // saved in place: the form stays open whatever it does after a save
        const bool keep = form.KaydettenSonraKapatma;
        form.KaydettenSonraKapatma = true;
        const bool saved = form.saveRecord();
        form.KaydettenSonraKapatma = keep;
        if (!saved)
            return;
    }
    // held is declared before the window, so it is destroyed after it. The form's handler and
    // views come back only once the window is gone, and also when showModal throws.
    HeldForm held(form);
    TFRaporSec w(form, &form);
    showModal()(w);
}

// The detail prefers tDetay over TDBD. frDB3 is skipped when tRec is the list itself, so the same
// set never fills two slots. frDB4 is looked up among the form's children by object name.
QMap<QString, const TDDSet *> TFRaporSec::formSlots(TFStdDev &form)
{
    QMap<QString, const TDDSet *> out;
    out.insert(QStringLiteral("frDB"), form.tDBG);
    if (const TDDSet *detail = form.tDetay ? form.tDetay : form.TDBD)
        out.insert(QStringLiteral("frDB2"), detail);
    if (form.tRec && form.tRec != form.tDBG)
        out.insert(QStringLiteral("frDB3"), form.tRec);
    if (const TDDSet *balance = form.findChild<TDDSet *>(QStringLiteral("QBAKIYE")))
        out.insert(QStringLiteral("frDB4"), balance);
    return out;
}

void TFRaporSec::showEvent(QShowEvent *event)
{
    TFormML::showEvent(event);
    FileList->setFocus();
}

QString TFRaporSec::selectedFile() const
{
    const QListWidgetItem *item = FileList->currentItem();
    return item ? item->text() : QString();
}

// keep selects the row again: with files [A, B, C] and keep "B" it is row 1. With a name that is
// not found it is row 0, and with no files no row is selected. The signal blocker means no
// currentRowChanged is emitted, so a refresh does not re-sync the printer box.
void TFRaporSec::refreshFiles(const QString &select)
{
    const QString keep = select.isEmpty() ? selectedFile() : select;
    const QSignalBlocker block(FileList);
    FileList->clear();
    const QStringList files = m_chooser.files();
    FileList->addItems(files);
    const int at = int(files.indexOf(keep));
    FileList->setCurrentRow(files.isEmpty() ? -1 : std::max(0, at));
}

// In per-file mode with no file, nothing is looked up. If the remembered name is not in the box,
// the system's selected printer is used. If neither is found, the box is left as it is.
void TFRaporSec::showRememberedPrinter()
{
    const QString file = selectedFile();
    const QString remembered
        = file.isEmpty() && m_chooser.perFile() ? QString() : m_chooser.rememberedPrinter(file);
    int at = remembered.isEmpty() ? -1 : CBYazici->findText(remembered);
    if (at < 0)
        at = CBYazici->findText(m_printers.selected);
    if (at >= 0)
        CBYazici->setCurrentIndex(at);
}

// Outside per-file mode the file name is passed as is, an empty one included.
void TFRaporSec::keepPrinter()
{
    const QString file = selectedFile();
    // with a printer per file, nothing to keep it for without a file
    if (file.isEmpty() && m_chooser.perFile())
        return;
    m_chooser.rememberPrinter(file, CBYazici->currentText());
}

bool TFRaporSec::produceOnce(const DesignedReports::Run &run)
{
    return DesignedReports::produce(m_sdm, run);
}

// When the row does not change the record number, a linked detail has no move to follow, so it is
// reopened here too. Example: the list is at row 3 and moveTo(3) leaves recNo at 3, so CloseOpen
// runs even for a linked detail.
void TFRaporSec::focusRow(int row)
{
    TDDSet *list = m_form.tDBG;
    TDDSet *detail = m_form.tDetay ? m_form.tDetay : m_form.TDBD;
    const bool linked = detail && detail->master() == list;
    const int before = list->recNo();
    list->moveTo(row);
    // a linked detail follows a move by itself; any other is reopened here
    if (detail && detail->isActive() && (!linked || list->recNo() == before))
        detail->CloseOpen();
}

// With one or no grid row selected, the report runs once over the current row. With several, the
// rows are sorted so they are visited in grid order. The list's record number is saved first and
// restored afterward, also when an exception passes through. The result is true once at least one
// row was produced. The title drops only the last suffix: "Fatura.v2.FR3" gives "Fatura.v2".
bool TFRaporSec::produce(DesignedReports::Run::Output output)
{
    const QString file = selectedFile();
    if (file.isEmpty())
        return false;
    DesignedReports::Run run;
    run.path = m_chooser.filePath(file);
    run.dataSlots = formSlots(m_form);
    run.objects = DesignedReports::sessionObjects(m_sdm);
    run.output = output;
    // Only printing carries a printer name; preview and mail leave it unset.
    if (output == DesignedReports::Run::Output::Print)
        run.printer = CBYazici->currentText();
    run.title = QFileInfo(file).completeBaseName();

    QVector<int> rows = m_form.DBG->selectedSourceRows();
    if (rows.size() <= 1)
        return produceOnce(run);
    std::sort(rows.begin(), rows.end());
    const int back = m_form.tDBG->recNo();
    bool delivered = false;
    try {
        for (int row : std::as_const(rows)) {
            focusRow(row);
            if (!produceOnce(run))
                break; // refused or failed: the next rows would fail alike
            delivered = true;
        }
    } catch (...) {
        focusRow(back);
        throw;
    }
    focusRow(back);
    return delivered;
}

// An empty result means the rename was refused or cancelled, and the list stays as it is.
void TFRaporSec::rename()
{
    const QString name = m_chooser.rename(selectedFile());
    if (!name.isEmpty())
        refreshFiles(name);
}

// The row is taken before the removal, because selectedFile() and the list change after it.
void TFRaporSec::remove()
{
    const int row = FileList->currentRow();
    if (m_chooser.remove(selectedFile()).isEmpty())
        return;
    refreshFiles(QStringLiteral("\n")); // no name: the row below
    // This clamps the old row to the new count: removing the last of three files at row 2 leaves
    // count 2 and selects row 1. When the list empties, min(row, -1) clears the selection. No
    // blocker is active here, so the printer box follows the new row.
    FileList->setCurrentRow(std::min(row, int(FileList->count()) - 1));
}

void TFRaporSec::copy()
{
    const QString name = m_chooser.copy(selectedFile());
    if (!name.isEmpty())
        refreshFiles(name);
}

// The designer may change the file list, so the list is refreshed, keeping the same file selected.
void TFRaporSec::design()
{
    const QString file = selectedFile();
    if (file.isEmpty())
        return;
    DesignedReports::showDesigner(m_sdm, m_chooser.filePath(file), formSlots(m_form));
    refreshFiles(file);
}

// A name without a suffix gets ".FR3": "Aylık" becomes "Aylık.FR3", while "x.txt" keeps its
// suffix. nameRefusal is asked with an empty old name because this is a new file.
void TFRaporSec::newReport()
{
    if (!DesignedReports::designerAvailable(m_sdm))
        return;
    const auto answer = m_sdm.ui().input(QStringLiteral("Zomar"),
                                         m_sdm.services().tr(QStringLiteral("Yeni rapor adı")),
                                         QStringLiteral("Yeni Rapor.FR3"));
    if (!answer)
        return;
    QString name = answer->trimmed();
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".FR3");
    const QString refusal = m_chooser.nameRefusal(QString(), name);
    if (!refusal.isEmpty()) {
        m_sdm.ui().message(UiSeam::Kind::Warning, refusal);
        return;
    }
    const QString path = m_chooser.filePath(name);
    QString error;
    // An empty design is written first, so the designer opens a file that already exists.
    if (!ReportDesign().save(path, &error)) {
        m_sdm.ui().message(UiSeam::Kind::Error, error);
        return;
    }
    DesignedReports::showDesigner(m_sdm, path, formSlots(m_form));
    refreshFiles(name);
}

void TFRaporSec::update()
{
    // Refreshing without a name keeps the current selection when that file still exists after the
    // update.
    m_chooser.update();
    refreshFiles();
}

void TFRaporSec::upload()
{
    // The selected name is passed even when it is empty; the chooser decides what that means.
    m_chooser.uploadFile(selectedFile());
}
