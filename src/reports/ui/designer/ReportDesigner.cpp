/*
 * Runs a modal report designer over a DesignerModel, which holds the design, the selection and the
 * undo stack. The constructor builds named actions first and then the menus, toolbar, field
 * picker, canvas and properties panel, which look those actions up by name; every command ends in
 * a model call. load, writeTo, save and saveAs keep m_path, m_folder and m_foreignOnDisk
 * consistent, and a file another program wrote is copied aside before it is overwritten. mayLeave
 * guards opening, closing and rejecting, and updateActions runs whenever the selection, the design
 * or the undo stack's clean state changes. The static hooks return references to shared
 * std::function objects, so callers can replace how dialogs and the designer are shown.
 */
#include "ReportDesigner.h"

#include "DesignerCanvas.h"
#include "DesignerDialogs.h"
#include "DesignerFieldPicker.h"
#include "DesignerProperties.h"
#include "core/DDSet.h"
#include "core/Messages.h"
#include "reports/DesignedReportSinks.h"
#include "reports/design/ReportLayout.h"
#include "session/TFSDM.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// Paste prefers system clipboard data in this format and otherwise falls back to m_clipboard, the
// last copy made in this designer.
const QString ClipboardMime = QStringLiteral("application/x-rovidud-report-objects");
// Three spellings of the extension are listed so that files match the filter on case-sensitive
// file systems.
const QString FileFilter = QStringLiteral("Rapor Dizaynı (*.FR3 *.fr3 *.Fr3);;Tüm Dosyalar (*)");

// Band actions are created and listed in the Band menu in this order.
const ReportBand::Kind AllBandKinds[] = {
    ReportBand::Kind::ReportTitle, ReportBand::Kind::PageHeader, ReportBand::Kind::GroupHeader,
    ReportBand::Kind::MasterData,  ReportBand::Kind::DetailData, ReportBand::Kind::SubDetailData,
    ReportBand::Kind::GroupFooter, ReportBand::Kind::Summary,    ReportBand::Kind::PageFooter,
};

// The next free "<name> Eski <n>" beside a file.
QString asideName(const QString &path)
{
    // Counts up from 1 and returns the first name that does not exist; if "<path> Eski 1" exists
    // but "<path> Eski 2" does not, the second is returned.
    for (int n = 1;; ++n) {
        const QString candidate = path + QStringLiteral(" Eski ") + QString::number(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace

// Returns a function-local static, so one hook is shared program-wide and assigning to it changes
// how every designer is shown; the default maximizes the window and runs its modal loop.
std::function<int(ReportDesigner &)> &ReportDesigner::showModal()
{
    static std::function<int(ReportDesigner &)> show = [](ReportDesigner &w) {
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
        return w.exec();
    };
    return show;
}

// Replaceable hook for picking a file to open; an empty result means cancel, which openFile treats
// as doing nothing.
std::function<QString(QWidget *, const QString &)> &ReportDesigner::openFileName()
{
    static std::function<QString(QWidget *, const QString &)> choose = [](QWidget *parent,
                                                                          const QString &folder) {
        return QFileDialog::getOpenFileName(parent, tr("Rapor Dizaynı Aç"), folder, FileFilter);
    };
    return choose;
}

// The filter lists one pattern per format QImageReader reports, so a format "png" becomes "*.png".
std::function<QString(QWidget *)> &ReportDesigner::pictureFileName()
{
    static std::function<QString(QWidget *)> choose = [](QWidget *parent) {
        QStringList patterns;
        for (const QByteArray &f : QImageReader::supportedImageFormats())
            patterns << QStringLiteral("*.") + QString::fromLatin1(f);
        return QFileDialog::getOpenFileName(
            parent, tr("Resim Seç"), QString(),
            tr("Resimler (%1)").arg(patterns.join(QLatin1Char(' '))));
    };
    return choose;
}

// pageSetup and editVariables run their dialogs through this hook, so the dialog result can be
// supplied without a real modal loop.
std::function<int(QDialog &)> &ReportDesigner::runDialog()
{
    static std::function<int(QDialog &)> run = [](QDialog &d) { return d.exec(); };
    return run;
}

// Only the file name is shown; an empty path, as for a new report in a folder, gives the
// new-report caption.
QString ReportDesigner::captionFor(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return QStringLiteral("Rapor Tasarım - ") + (name.isEmpty() ? tr("Yeni Rapor") : name);
}

QString ReportDesigner::bandKindText(ReportBand::Kind kind)
{
    switch (kind) {
    case ReportBand::Kind::ReportTitle:
        return tr("Rapor Başlığı");
    case ReportBand::Kind::PageHeader:
        return tr("Sayfa Başlığı");
    case ReportBand::Kind::GroupHeader:
        return tr("Grup Başlığı");
    case ReportBand::Kind::MasterData:
        return tr("Ana Veri");
    case ReportBand::Kind::DetailData:
        return tr("Detay Veri");
    case ReportBand::Kind::SubDetailData:
        return tr("Alt Detay Veri");
    case ReportBand::Kind::GroupFooter:
        return tr("Grup Sonu");
    case ReportBand::Kind::Summary:
        return tr("Rapor Özeti");
    case ReportBand::Kind::PageFooter:
        return tr("Sayfa Sonu");
    }
    // Reached only for a value outside the enum, since every Kind has its case above.
    return {};
}

ReportDesigner::ReportDesigner(TFSDM &sdm, const QString &path,
                               const QMap<QString, const TDDSet *> &dataSlots, QWidget *parent)
    : QDialog(parent)
    , m_sdm(sdm)
    , m_dataSlots(dataSlots)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    // Both flags are set so the dialog offers maximize and minimize buttons.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    // buildActions must run before buildLayout, because the layout fetches actions through
    // action() and would get null for any not yet made.
    buildActions();
    buildLayout();
    // These three connections keep the enabled states and the window-modified marker current.
    connect(&m_model, &DesignerModel::selectionChanged, this, &ReportDesigner::updateActions);
    connect(&m_model, &DesignerModel::designChanged, this, &ReportDesigner::updateActions);
    connect(m_model.undoStack(), &QUndoStack::cleanChanged, this, &ReportDesigner::updateActions);
    if (QFileInfo(path).isDir()) {
        // a new report for a folder: an empty page, named on the first save
        m_folder = path;
        // m_path stays empty, so the caption shows a new report and save() goes through saveAs.
        m_model.reset(ReportDesign());
        m_ready = true;
    } else {
        // m_ready records whether load produced a design; it is false on a load error or when the
        // user declines a foreign file.
        m_ready = load(path);
    }
    // Set after load so the title reflects the m_path that load chose.
    setWindowTitle(captionFor(m_path));
    resize(1280, 720);
    updateActions();
}

ReportDesigner::~ReportDesigner()
{
    // the undo stack tells of its end; nobody here listens any more
    m_model.undoStack()->disconnect();
    // Disconnecting both objects stops their signals from reaching updateActions while this
    // dialog's members are being destroyed.
    m_model.disconnect();
}

QAction *ReportDesigner::action(const QString &name) const
{
    // Gives a null pointer for a name that was never added.
    return m_actions.value(name);
}

// Four outcomes: a missing file starts a starter design under that name; a readable design is
// loaded; any other error is shown and returns false; a design another program wrote is, after
// confirmation, replaced by a starter and flagged foreign.
bool ReportDesigner::load(const QString &path)
{
    // Cleared first so that every successful path except the foreign one leaves the flag false.
    m_foreignOnDisk = false;
    if (!QFileInfo::exists(path)) {
        // a new report under its name: written on the first save
        m_path = path;
        m_folder = QFileInfo(path).absolutePath();
        m_model.reset(ReportDesign::starter());
        return true;
    }
    ReportDesign design;
    QString error;
    if (design.load(path, &error)) {
        m_path = path;
        m_folder = QFileInfo(path).absolutePath();
        m_model.reset(design);
        return true;
    }
    // Only the exact not-ours message leads to the question; every other error ends the load.
    if (error != ReportDesign::notOursMessage(path)) {
        Messages::Error(error);
        return false;
    }
    // Declining returns false with m_path and the model untouched.
    if (!m_sdm.ui().confirm(error, UiSeam::Default::Yes))
        return false;
    m_path = path;
    m_folder = QFileInfo(path).absolutePath();
    m_foreignOnDisk = true;
    m_model.reset(ReportDesign::starter());
    return true;
}

bool ReportDesigner::openFile(const QString &path)
{
    // An empty path, meaning a cancelled dialog, fails without asking; mayLeave runs before load
    // so unsaved changes are saved or dropped before the model is replaced.
    if (path.isEmpty() || !mayLeave())
        return false;
    // load clears m_foreignOnDisk even when it fails, so both fields are restored to keep the
    // current design's state intact.
    const QString oldPath = m_path;
    const bool oldForeign = m_foreignOnDisk;
    if (!load(path)) {
        m_path = oldPath;
        m_foreignOnDisk = oldForeign;
        return false;
    }
    setWindowTitle(captionFor(m_path));
    updateActions();
    return true;
}

bool ReportDesigner::writeTo(const QString &path)
{
    // The copy is made only when saving back over the foreign file itself; a failed copy aborts
    // the whole save so that file is never lost.
    if (m_foreignOnDisk && path == m_path && QFileInfo::exists(path)) {
        // another program's design is set aside, never overwritten
        const QString aside = asideName(path);
        if (!QFile::copy(path, aside)) {
            Messages::Error(path + tr(" saklanamadı; dizayn kaydedilmedi."));
            return false;
        }
        m_sdm.ui().status(path + tr(" dosyası ") + aside + tr(" olarak saklandı."), 0);
    }
    QString error;
    // Creates missing folders so a new report named under a folder that does not exist yet can be
    // written; a failure here shows up as a save error.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!m_model.design().save(path, &error)) {
        Messages::Error(path + QStringLiteral(" Tasarımı Kaydedilemedi\n") + error);
        return false;
    }
    // The foreign file at m_path has now been replaced by this design, so later saves overwrite it
    // directly.
    if (path == m_path)
        m_foreignOnDisk = false;
    m_path = path;
    m_folder = QFileInfo(path).absolutePath();
    // Marks the current state as saved, so the modified marker and mayLeave treat the design as
    // unchanged from here on.
    m_model.markSaved();
    setWindowTitle(captionFor(m_path));
    return true;
}

bool ReportDesigner::save()
{
    // A design started for a folder has no path yet, so its first save asks for a name.
    if (m_path.isEmpty())
        return saveAs();
    return writeTo(m_path);
}

bool ReportDesigner::saveAs()
{
    // Starts in the current folder, or the working directory when there is none, and uses FR3 as
    // the default suffix.
    const std::optional<QString> chosen = m_sdm.ui().saveFileName(
        tr("Farklı Kaydet"), m_folder.isEmpty() ? QDir::currentPath() : m_folder,
        QStringLiteral("FR3"), FileFilter);
    // Cancel and an empty name both return false, which keeps mayLeave from closing.
    if (!chosen || chosen->isEmpty())
        return false;
    // Confirmation is asked only for a different existing file; saving over the current file needs
    // none.
    if (*chosen != m_path && QFileInfo::exists(*chosen)
        && !Messages::ConfirmDestructive(*chosen + tr(" dosyası var; üzerine yazılsın mı?")))
        return false;
    // A new target detaches from the foreign file, so writeTo does not copy aside a file that is
    // not being overwritten.
    if (*chosen != m_path)
        m_foreignOnDisk = false;
    return writeTo(*chosen);
}

bool ReportDesigner::mayLeave()
{
    // An unmodified design lets the caller continue without a question.
    if (!m_model.isModified())
        return true;
    if (m_sdm.ui().confirm(tr("Dizayndaki değişiklikler kaydedilsin mi?"), UiSeam::Default::Yes))
        return save();
    // Declining to save still needs a second yes to discard; no keeps the designer open.
    return Messages::ConfirmDestructive(tr("Değişiklikler kaydedilmeden çıkılsın mı?"));
}

void ReportDesigner::closeEvent(QCloseEvent *event)
{
    // The window's close button goes through the same save-or-discard check as the close command.
    if (mayLeave())
        event->accept();
    else
        event->ignore();
}

void ReportDesigner::keyPressEvent(QKeyEvent *event)
{
    // Escape drops the selection; the designer closes only through its own commands
    if (event->key() == Qt::Key_Escape) {
        m_model.select({});
        return;
    }
    // Without the early return, QDialog would handle Escape by calling reject(), which would start
    // the leave check.
    QDialog::keyPressEvent(event);
}

// Double-click handler: selects the object, then a picture gets a new image chosen from a file and
// a memo or barcode puts focus in the properties text editor; other kinds are only selected.
void ReportDesigner::editObject(const DesignerModel::ObjectRef &ref)
{
    const ReportObject *o = m_model.object(ref);
    // A stale reference leaves the selection unchanged.
    if (!o)
        return;
    m_model.select({ref});
    if (o->kind == ReportObject::Kind::Picture) {
        const QImage image = choosePicture();
        // A cancelled or unreadable image leaves the object as it was.
        if (image.isNull())
            return;
        // The edit is made on a copy and handed to setObject so it goes through the model and its
        // undo stack.
        ReportObject changed = *o;
        changed.picture = image;
        m_model.setObject(ref, changed);
    } else if (o->kind == ReportObject::Kind::Memo || o->kind == ReportObject::Kind::Barcode) {
        m_properties->ObjText->setFocus();
    }
}

void ReportDesigner::reject()
{
    // The dialog closes only if mayLeave agrees; otherwise it stays open.
    if (mayLeave())
        QDialog::reject();
}

void ReportDesigner::chooseField(const QString &slot, const QString &field)
{
    // An empty format leaves the target's format as it is when the expression is appended.
    insertExpression(slot, DesignerModel::fieldExpression(slot, field), {});
}

// Example: slot frDB, field TUTAR and a band MasterData1 bound to frDB give
// [SUM(<frDB."TUTAR">,MasterData1)] with format %2.2n.
void ReportDesigner::chooseSum(const QString &slot, const QString &field)
{
    // summed over the data band of the slot, else the first master band
    QString band;
    // The slot match ignores case, and the isEmpty test keeps the first matching band.
    for (const ReportBand &b : m_model.design().bands)
        if (band.isEmpty() && b.dataSlot.compare(slot, Qt::CaseInsensitive) == 0)
            band = b.name;
    if (const ReportBand *m = m_model.design().firstBand(ReportBand::Kind::MasterData);
        band.isEmpty() && m)
        band = m->name;
    if (band.isEmpty()) {
        Messages::Warning(tr("Toplam için önce bir veri bandı ekleyiniz."));
        return;
    }
    insertExpression(slot, QStringLiteral("[SUM(<%1.\"%2\">,%3)]").arg(slot, field, band),
                     QStringLiteral("%2.2n"));
}

// Three targets: a single selected memo or barcode gets the expression appended; a selected
// picture gets it as its source; otherwise a new memo is placed in a band.
void ReportDesigner::insertExpression(const QString &slot, const QString &expression,
                                      const QString &format)
{
    const DesignerModel::ObjectRef ref = m_model.singleSelection();
    const ReportObject *o = m_model.object(ref);
    if (o && (o->kind == ReportObject::Kind::Memo || o->kind == ReportObject::Kind::Barcode)) {
        ReportObject changed = *o;
        changed.text += expression;
        // An existing format on the object is kept; the offered one fills only an empty format.
        if (changed.format.isEmpty())
            changed.format = format;
        m_model.setObject(ref, changed);
        return;
    }
    // a picture shows one field: the field picked becomes its source
    if (o && o->kind == ReportObject::Kind::Picture
        && !expression.startsWith(QLatin1String("[SUM"))) {
        ReportObject changed = *o;
        changed.text = expression;
        m_model.setObject(ref, changed);
        return;
    }
    // Without a current band, the first band bound to the slot is used (matched case-sensitively,
    // unlike chooseSum), else the first master band.
    int band = m_model.currentBand();
    if (band < 0) {
        // the data band of that slot, else the first data band
        const QVector<ReportBand> &bands = m_model.design().bands;
        for (int i = 0; i < bands.size() && band < 0; ++i)
            if (bands.at(i).dataSlot == slot)
                band = i;
        if (const ReportBand *b = m_model.design().firstBand(ReportBand::Kind::MasterData);
            band < 0 && b)
            band = int(b - bands.data());
    }
    if (band < 0) {
        Messages::Warning(tr("Önce bir bant ekleyiniz."));
        return;
    }
    // right of the band's last object, on the grid
    double x = 0;
    for (const ReportObject &other : m_model.design().bands.at(band).objects)
        x = qMax(x, other.rect.right());
    if (x > 0)
        x = DesignerGeometry::snap(x + m_model.gridStep(), m_model.gridStep());
    // When a 100-wide memo would pass the printable width, it goes back to the left edge, where it
    // may overlap earlier objects.
    if (x + 100 > m_model.design().printableWidth())
        x = 0;
    ReportObject memo;
    memo.text = expression;
    memo.format = format;
    // Formatted values, such as sums, are right-aligned and vertically centred.
    if (!format.isEmpty())
        memo.align = Qt::AlignRight | Qt::AlignVCenter;
    // Every new memo is 100 by 18 at the top of the band.
    memo.rect = QRectF(x, 0, 100, 18);
    m_model.addObject(band, memo);
}

void ReportDesigner::addBand(ReportBand::Kind kind)
{
    // A negative result from addBand is reported as that band already being in the report.
    if (m_model.addBand(kind) < 0)
        Messages::Warning(bandKindText(kind) + tr(" bandı raporda zaten var."));
}

void ReportDesigner::pageSetup()
{
    DesignerPageDialog dialog(m_model.design(), this);
    // Only an accepted dialog changes the page.
    if (runDialog()(dialog) == QDialog::Accepted)
        m_model.setPage(dialog.page());
}

void ReportDesigner::editVariables()
{
    DesignerVariablesDialog dialog(m_model.design(), this);
    if (runDialog()(dialog) != QDialog::Accepted)
        return;
    const auto variables = dialog.variables();
    // An accepted dialog without edits is not written, so it adds no model change.
    if (variables != m_model.design().variables)
        m_model.setVariables(variables);
}

void ReportDesigner::preview()
{
    ReportLayout layout(m_model.design());
    // Slots without a data set are skipped.
    for (auto it = m_dataSlots.cbegin(); it != m_dataSlots.cend(); ++it)
        if (it.value())
            layout.setSlot(it.key(), it.value());
    const PageModel pages = layout.run();
    const QStringList problems = layout.problems();
    // The status shows the page count, or the expressions that could not be read; it is set even
    // when no preview sink exists.
    m_status->setText(problems.isEmpty()
                          ? tr("%1 sayfa").arg(pages.pages.size())
                          : tr("Okunamayan ifadeler: ") + problems.join(QStringLiteral(", ")));
    const auto &sink = DesignedReportSinks::installed().preview;
    // A missing sink gives a warning, while the layout has still run and the status is updated.
    if (!sink) {
        Messages::Warning(tr("Önizleme penceresi bu kurulumda yok."));
        return;
    }
    sink(m_sdm, pages, QFileInfo(m_path).fileName());
}

QImage ReportDesigner::choosePicture()
{
    const QString file = pictureFileName()(this);
    // Cancel returns a null image silently, while an unreadable file also shows an error; callers
    // test isNull either way.
    if (file.isEmpty())
        return {};
    QImage image(file);
    if (image.isNull())
        Messages::Error(file + tr(" resim olarak okunamadı."));
    return image;
}

void ReportDesigner::buildActions()
{
    // Each action is owned by the dialog, added to it so its shortcut works anywhere in the window
    // even outside menus, and stored by name for action().
    auto add
        = [this](const QString &name, const QString &text, const QKeySequence &keys, auto slot) {
              auto *a = new QAction(text, this);
              a->setObjectName(name);
              if (!keys.isEmpty())
                  a->setShortcut(keys);
              a->setShortcutContext(Qt::WindowShortcut);
              connect(a, &QAction::triggered, this, slot);
              addAction(a);
              m_actions.insert(name, a);
              return a;
          };
    add(QStringLiteral("open"), tr("&Aç..."), QKeySequence::Open,
        [this] { openFile(openFileName()(this, m_folder)); });
    add(QStringLiteral("save"), tr("&Kaydet"), QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { save(); });
    add(QStringLiteral("saveAs"), tr("&Farklı Kaydet..."),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { saveAs(); });
    add(QStringLiteral("preview"), tr("Ö&nizleme"), QKeySequence(Qt::Key_F9),
        [this] { preview(); });
    add(QStringLiteral("close"), tr("&Kapat"), QKeySequence(), [this] { reject(); });

    // The undo stack builds these actions, so their text and enabled state follow the stack; they
    // are registered by hand because add() cannot create them.
    QAction *undo = m_model.undoStack()->createUndoAction(this, tr("&Geri Al"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    addAction(undo);
    m_actions.insert(QStringLiteral("undo"), undo);
    QAction *redo = m_model.undoStack()->createRedoAction(this, tr("&Yinele"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addAction(redo);
    m_actions.insert(QStringLiteral("redo"), redo);

    // An empty serialisation, meaning nothing selected, changes neither clipboard.
    auto copy = [this] {
        const QString xml = m_model.copySelection();
        if (xml.isEmpty())
            return;
        m_clipboard = xml.toUtf8();
        auto *data = new QMimeData;
        data->setData(ClipboardMime, m_clipboard);
        // QClipboard takes ownership of the QMimeData allocated above.
        QGuiApplication::clipboard()->setMimeData(data);
    };
    add(QStringLiteral("copy"), tr("&Kopyala"), QKeySequence(Qt::CTRL | Qt::Key_C), copy);
    // Cut copies before removing, since the serialisation needs the selection to still exist.
    add(QStringLiteral("cut"), tr("K&es"), QKeySequence(Qt::CTRL | Qt::Key_X), [this, copy] {
        copy();
        m_model.removeSelected();
    });
    add(QStringLiteral("paste"), tr("&Yapıştır"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        const QByteArray xml
            = data && data->hasFormat(ClipboardMime) ? data->data(ClipboardMime) : m_clipboard;
        // Without a current band, pasting goes into the first band; with no bands at all, -1 is
        // passed to paste.
        int band = m_model.currentBand();
        if (band < 0 && !m_model.design().bands.isEmpty())
            band = 0;
        m_model.paste(QString::fromUtf8(xml), band);
    });
    add(QStringLiteral("delete"), tr("&Sil"), QKeySequence(), [this] { m_model.removeSelected(); });
    // Needs a current band; with none, the shortcut does nothing.
    add(QStringLiteral("selectAll"), tr("&Tümünü Seç"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] {
        // the objects of the current band
        const int band = m_model.currentBand();
        if (band < 0)
            return;
        QVector<DesignerModel::ObjectRef> all;
        for (int i = 0; i < m_model.design().bands.at(band).objects.size(); ++i)
            all.append({band, i});
        m_model.select(all);
    });
    add(QStringLiteral("deleteBand"), tr("&Bandı Sil"), QKeySequence(), [this] {
        const int band = m_model.currentBand();
        if (band < 0)
            return;
        const ReportBand &b = m_model.design().bands.at(band);
        // Only a band that holds objects asks for confirmation; an empty band is deleted at once.
        if (!b.objects.isEmpty()
            && !Messages::ConfirmDestructive(b.name
                                             + tr(" bandı nesneleriyle silinecek; emin misiniz?")))
            return;
        m_model.removeBand(band);
    });
    for (ReportBand::Kind kind : AllBandKinds)
        add(QStringLiteral("band:") + DesignerGeometry::bandStem(kind), bandKindText(kind),
            QKeySequence(), [this, kind] { addBand(kind); });

    // Insert actions are checkable; triggered does nothing and the work happens on toggled.
    const std::pair<ReportObject::Kind, QString> inserts[] = {
        {ReportObject::Kind::Memo, tr("Metin")},     {ReportObject::Kind::Picture, tr("Resim")},
        {ReportObject::Kind::Line, tr("Çizgi")},     {ReportObject::Kind::Frame, tr("Çerçeve")},
        {ReportObject::Kind::Barcode, tr("Barkod")},
    };
    for (const auto &[kind, text] : inserts) {
        QAction *a = add(QStringLiteral("insert:") + DesignerGeometry::objectStem(kind), text,
                         QKeySequence(), [] {});
        a->setCheckable(true);
        // kind is copied into the capture because a structured binding cannot be captured
        // directly; checking one insert action unchecks the others before setting the canvas mode.
        connect(a, &QAction::toggled, this, [this, kind = kind](bool on) {
            if (on) {
                for (QAction *other : std::as_const(m_actions))
                    if (other->objectName().startsWith(QLatin1String("insert:"))
                        && other->objectName()
                            != QStringLiteral("insert:") + DesignerGeometry::objectStem(kind))
                        other->setChecked(false);
                m_canvas->setInsertKind(kind);
                m_canvas->setFocus();
            } else if (m_canvas->insertKind() == kind) {
                m_canvas->setInsertKind(std::nullopt);
            }
        });
    }
    // These actions are named align:<int value>; buildLayout and updateActions loop from 0 to
    // Heights, so the values must run contiguously from 0.
    const std::pair<DesignerModel::Align, QString> aligns[] = {
        {DesignerModel::Align::Lefts, tr("Sol Kenarlar")},
        {DesignerModel::Align::Rights, tr("Sağ Kenarlar")},
        {DesignerModel::Align::Tops, tr("Üst Kenarlar")},
        {DesignerModel::Align::Bottoms, tr("Alt Kenarlar")},
        {DesignerModel::Align::Widths, tr("Aynı Genişlik")},
        {DesignerModel::Align::Heights, tr("Aynı Yükseklik")},
    };
    add(QStringLiteral("front"), tr("Öne Getir"), QKeySequence(),
        [this] { m_model.bringSelected(true); });
    add(QStringLiteral("back"), tr("Arkaya Gönder"), QKeySequence(),
        [this] { m_model.bringSelected(false); });
    for (const auto &[how, text] : aligns)
        add(QStringLiteral("align:%1").arg(int(how)), text, QKeySequence(),
            [this, how = how] { m_model.alignSelected(how); });
    add(QStringLiteral("page"), tr("Sa&yfa Düzeni..."), QKeySequence(), [this] { pageSetup(); });
    add(QStringLiteral("variables"), tr("&Değişkenler..."), QKeySequence(),
        [this] { editVariables(); });
    // Zooming in and then out multiplies and divides by 1.25, returning to the same zoom.
    add(QStringLiteral("zoomIn"), tr("Yakınlaştır"), QKeySequence::ZoomIn,
        [this] { m_canvas->setZoom(m_canvas->zoom() * 1.25); });
    add(QStringLiteral("zoomOut"), tr("Uzaklaştır"), QKeySequence::ZoomOut,
        [this] { m_canvas->setZoom(m_canvas->zoom() / 1.25); });
}

void ReportDesigner::buildLayout()
{
    // Zero margins and spacing let the menu bar, toolbar, splitter and status line sit edge to
    // edge.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(tr("&Dosya"));
    for (const char *name : {"open", "save", "saveAs", "preview", "close"})
        file->addAction(action(QLatin1String(name)));
    QMenu *edit = menus->addMenu(tr("Dü&zen"));
    for (const char *name : {"undo", "redo", "cut", "copy", "paste", "delete", "selectAll"})
        edit->addAction(action(QLatin1String(name)));
    QMenu *align = menus->addMenu(tr("&Hizala"));
    for (int how = 0; how <= int(DesignerModel::Align::Heights); ++how)
        align->addAction(action(QStringLiteral("align:%1").arg(how)));
    align->addSeparator();
    align->addAction(action(QStringLiteral("front")));
    align->addAction(action(QStringLiteral("back")));
    QMenu *bands = menus->addMenu(tr("&Bant"));
    for (ReportBand::Kind kind : AllBandKinds)
        bands->addAction(action(QStringLiteral("band:") + DesignerGeometry::bandStem(kind)));
    bands->addSeparator();
    bands->addAction(action(QStringLiteral("deleteBand")));
    QMenu *insert = menus->addMenu(tr("&Ekle"));
    // These stems must equal DesignerGeometry::objectStem for the kinds, or action() returns null
    // here.
    for (const char *stem : {"Memo", "Picture", "Line", "Frame", "Barcode"})
        insert->addAction(action(QStringLiteral("insert:") + QLatin1String(stem)));
    QMenu *report = menus->addMenu(tr("&Rapor"));
    report->addAction(action(QStringLiteral("page")));
    report->addAction(action(QStringLiteral("variables")));
    report->addAction(action(QStringLiteral("zoomIn")));
    report->addAction(action(QStringLiteral("zoomOut")));
    layout->setMenuBar(menus);

    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char *name : {"save", "preview", "undo", "redo", "copy", "paste", "delete"})
        tools->addAction(action(QLatin1String(name)));
    tools->addSeparator();
    // The button opens the same Band menu, so both list the same actions.
    auto *bandButton = new QToolButton(tools);
    bandButton->setText(tr("Bant Ekle"));
    bandButton->setMenu(bands);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(bandButton);
    for (const char *stem : {"Memo", "Picture", "Line", "Frame", "Barcode"})
        tools->addAction(action(QStringLiteral("insert:") + QLatin1String(stem)));
    tools->addSeparator();
    // The checkbox and spin box start from the model's values; each change writes back and
    // repaints the canvas with the new grid.
    m_snap = new QCheckBox(tr("Izgaraya yasla"), tools);
    m_snap->setChecked(m_model.snapToGrid());
    tools->addWidget(m_snap);
    m_gridStep = new QSpinBox(tools);
    // Steps from 1 to 50 are accepted.
    m_gridStep->setRange(1, 50);
    m_gridStep->setValue(int(m_model.gridStep()));
    tools->addWidget(m_gridStep);
    connect(m_snap, &QCheckBox::toggled, this, [this](bool on) {
        m_model.setSnapToGrid(on);
        m_canvas->update();
    });
    connect(m_gridStep, &QSpinBox::valueChanged, this, [this](int step) {
        m_model.setGridStep(step);
        m_canvas->update();
    });
    layout->addWidget(tools);

    auto *split = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(split);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    m_fields = new DesignerFieldPicker(m_dataSlots, left);
    leftLayout->addWidget(m_fields, 1);
    auto *variables = new QPushButton(tr("Değişkenler..."), left);
    leftLayout->addWidget(variables);
    connect(variables, &QPushButton::clicked, this, &ReportDesigner::editVariables);
    connect(m_fields, &DesignerFieldPicker::fieldChosen, this, &ReportDesigner::chooseField);
    connect(m_fields, &DesignerFieldPicker::sumChosen, this, &ReportDesigner::chooseSum);

    m_scroll = new QScrollArea(split);
    // Created without a parent; setWidget below gives the scroll area ownership.
    m_canvas = new DesignerCanvas(m_model);
    // The canvas asks for pictures through the same chooser and error handling as double-click
    // editing.
    m_canvas->choosePicture = [this] { return choosePicture(); };
    connect(m_canvas, &DesignerCanvas::objectDoubleClicked, this, &ReportDesigner::editObject);
    // Right-clicking the canvas shows exactly the actions added to it here.
    m_canvas->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const char *name : {"cut", "copy", "paste", "delete", "front", "back", "deleteBand"})
        m_canvas->addAction(action(QLatin1String(name)));
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Unchecking every insert action after a placement fires their toggled handlers, which clear
    // the canvas insert mode.
    connect(m_canvas, &DesignerCanvas::insertDone, this, [this] {
        for (QAction *a : std::as_const(m_actions))
            if (a->objectName().startsWith(QLatin1String("insert:")))
                a->setChecked(false);
    });

    m_properties = new DesignerProperties(m_model, split);
    QStringList conditions;
    // Each field of each non-null slot is offered as slot."FIELD", the form the properties panel
    // uses for group conditions.
    for (auto it = m_dataSlots.cbegin(); it != m_dataSlots.cend(); ++it)
        for (int i = 0; it.value() && i < it.value()->fieldCount(); ++i)
            conditions
                << QStringLiteral("%1.\"%2\"").arg(it.key(), it.value()->field(i)->fieldName);
    m_properties->setConditionChoices(conditions);
    split->addWidget(left);
    split->addWidget(m_scroll);
    split->addWidget(m_properties);
    // Only the canvas pane, index 1, grows when the dialog is resized.
    split->setStretchFactor(1, 1);
    split->setSizes({200, 820, 300});
    layout->addWidget(split, 1);

    m_status = new QLabel(this);
    m_status->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_status);
    connect(m_canvas, &DesignerCanvas::cursorMoved, this, [this](const QPointF &at) {
        // Coordinates are rounded to whole units; preview reuses this label, and the next cursor
        // move replaces its text.
        m_status->setText(QStringLiteral("%1 ; %2").arg(qRound(at.x())).arg(qRound(at.y())));
    });
}

void ReportDesigner::updateActions()
{
    // Copy, cut, delete and ordering need at least one selected object, alignment needs two or
    // more, and band deletion needs a current band.
    const bool objects = !m_model.selection().isEmpty();
    for (const char *name : {"copy", "cut", "delete", "front", "back"})
        action(QLatin1String(name))->setEnabled(objects);
    for (int how = 0; how <= int(DesignerModel::Align::Heights); ++how)
        action(QStringLiteral("align:%1").arg(how))->setEnabled(m_model.selection().size() > 1);
    action(QStringLiteral("deleteBand"))->setEnabled(m_model.currentBand() >= 0);
    setWindowModified(m_model.isModified());
}
