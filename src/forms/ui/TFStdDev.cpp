/*
 * The standard list, record and detail window that subclasses fill with columns, record editors
 * and data-set hooks. The constructor builds the actions, the bars and a page widget whose tab
 * strip is hidden, so the list, record and detail pages change only through showPage; it also
 * wires tDBG's callbacks to the virtual hooks. On the first show after creation or closing,
 * ensureCreated reads the form's stored row and layout files once, and formShow opens the list,
 * drops pages without content, picks the starting page and applies rights. Grid filter row, date
 * bar, tab strip and branch box each give an SQL condition; load copies them into tDBG's filter
 * properties and reopens only when they changed. Closing always passes through done, prepareClose
 * and afterClose, and commands served by later services stay disabled until their static hook is
 * set.
 */
#include "TFStdDev.h"

#include "FieldBinder.h"
#include "FormOpener.h"
#include "FormTranslation.h"
#include "StdDateBar.h"
#include "TFormML.h"
#include "session/TFSDM.h"
#include "core/CoreServices.h"
#include "core/Counters.h"
#include "core/DDSet.h"
#include "core/DDSetModel.h"
#include "core/MorvaniDB.h"
#include "core/ProgramContext.h"
#include "core/SchemaService.h"
#include "core/SettingsStore.h"
#include "core/SqlDialect.h"
#include "core/SqlHelpers.h"
#include "core/UiSeam.h"
#include "forms/GridFilterSql.h"
#include "core/Messages.h"
#include "forms/StdDevRules.h"
#include "forms/TranslationStore.h"
#include "security/LoginService.h"
#include "security/PasswordPrompts.h"

#include <optional>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString translated(TFSDM &sdm, const QString &text)
{
    return sdm.services().tr(text);
}

QString setting(TFSDM &sdm, const QString &section, const QString &key, const QString &fallback)
{
    return sdm.settings().ConfigRead(section, key, fallback);
}

// Falls back to the SQLite dialect when effectiveConnection throws, so filter text can still be
// built for a data set that has no usable connection yet.
const SqlDialect &dialectOf(TDDSet *ds)
{
    try {
        return ds->effectiveConnection()->dialect();
    } catch (const EException &) {
        return SqlDialect::sqlite();
    }
}

bool askSystemPassword(TFSDM &sdm)
{
    return PasswordPrompts(sdm).askSystemPassword();
}


} // namespace

// ====================================================================== construction

TFStdDev::TFStdDev(TFSDM &sdm, QWidget *parent)
    : QDialog(parent)
    , m_sdm(sdm)
{
    // The binder and both data sets must exist before the bars and pages are built, because
    // buildWindow binds DBG to tDBG and connects to TDBD. wireDataSet runs last since it connects
    // to the grid, tab strip, date bar and branch box that buildWindow makes.
    m_binder = new FieldBinder(this);
    tDBG = new TDDSet(this, QStringLiteral("tDBG"));
    TDBD = new TDDSet(this, QStringLiteral("TDBD"));
    buildActions();
    buildWindow();
    buildMenus();
    wireDataSet();
    resize(900, 600);
}

TFStdDev::~TFStdDev() = default;

// Each command is a named action added to the window itself, so its shortcut works even when it
// sits on no visible bar. The WidgetWithChildrenShortcut context keeps the key to this window, so
// two open windows both using F2 do not clash.
QAction *TFStdDev::action(const char *name, const QString &caption, const QKeySequence &key)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
}

void TFStdDev::buildActions()
{
    AEkle = action("AEkle", QStringLiteral("&Ekle "), Qt::Key_F2);
    AYenile = action("AYenile", QStringLiteral("&Yenile"));
    AGor = action("AGor", QStringLiteral("&Göster"));
    ASil = action("ASil", QStringLiteral("&Sil"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ASec = action("ASec", QStringLiteral("Se&ç"));
    ACogalt = action("ACogalt", QStringLiteral("K&opyala"));
    // The icon text is the shorter caption shown on the bar; the "barCaption" property keeps it
    // for applyShortcuts, which builds the setting key from it, ampersand included.
    ACogalt->setIconText(QStringLiteral("Ç&oğalt"));
    ACogalt->setProperty("barCaption", ACogalt->iconText());
    ADetay = action("ADetay", QStringLiteral("&Detaylar"));
    ADetay->setIconText(QStringLiteral("&Detay"));
    ADetay->setProperty("barCaption", ADetay->iconText());
    AYazdir = action("AYazdir", QStringLiteral("Ya&zdır"));
    AListele = action("AListele", QStringLiteral("&Gönder"));
    AKaydet = action("AKaydet", QStringLiteral("&Kaydet"));
    Kapat = action("Kapat", QStringLiteral("Kapa&t"));
    AFilitre = action("AFilitre", QStringLiteral("&Filitrele"));
    AIlkKayit = action("AIlkKayit", QStringLiteral("Ilk Kayit"));
    AOnceki = action("AOnceki", QStringLiteral("Önceki"));
    ASonraki = action("ASonraki", QStringLiteral("Sonraki"));
    ASonKayit = action("ASonKayit", QStringLiteral("Son Kayit"));
    AExceleGonder = action("AExceleGonder", QStringLiteral("Listeyi Excel e Gonder"));
    AHTMLGonder = action("AHTMLGonder", QStringLiteral("Listeyi HTML Gönder"));
    AXMLGonder = action("AXMLGonder", QStringLiteral("Listeyi XML e Gönder"));
    ATextGonder = action("ATextGonder", QStringLiteral("Listeyi Text Olarak Gönder"));
    AElExcel = action("AElExcel", QStringLiteral("Morvani Excele Gönder"));
    AKayitGecmisi = action("AKayitGecmisi", QStringLiteral("Kayıt Geçmişi"));
    AYetkiler = action("AYetkiler", QStringLiteral("Form Yetki Tanımları"),
                       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y));
    ARaporlama = action("ARaporlama", QStringLiteral("Rapor Tasarım"));
    AFormTasAc = action("AFormTasAc", QStringLiteral("Form Tasarımı"));
    AFormTasKaydet = action("AFormTasKaydet", QStringLiteral("Kolon Tasarımını Kaydet"));
    AKolonTasSifirla = action("AKolonTasSifirla", QStringLiteral("Kolon Tasarımını Sil"));
    AFormSil = action("AFormSil", QStringLiteral("Form Tasarımını Sil"));
    AZorunlu = action("AZorunlu", QStringLiteral("Zorunlu Alanları Seç"));
    AOtoKolonGenis = action("AOtoKolonGenis", QStringLiteral("Otomatik Kolon Genişliği Ver"));
    AEkranaSig = action("AEkranaSig", QStringLiteral("Tüm Kolonları Ekrana Sığdır"));
    ATumunuSec = action("ATumunuSec", QStringLiteral("Listedeki Tüm Kayıtları Seç"), QKeySequence(Qt::CTRL | Qt::Key_A));
    ATumBirak = action("ATumBirak", QStringLiteral("Tüm Seçimleri Kaldır"));
    ACopyClip = action("ACopyClip", QStringLiteral("Seçili Olanları Clipboarda Kopyala"));
    AExceldenOku = action("AExceldenOku", QStringLiteral("Excelden Kopyala ve Yapıştır"));
    AGruplama = action("AGruplama", QStringLiteral("Gruplama"));
    AAltBilgi = action("AAltBilgi", QStringLiteral("Liste Alt Bilgi"));
    AGrupAltBilgi = action("AGrupAltBilgi", QStringLiteral("Grup AltBilgi"));
    AGFilitre = action("AGFilitre", QStringLiteral("Ek Filitre"));
    ABelgeler = action("ABelgeler", QStringLiteral("&Belgeler"));
    AOtoEdit = action("AOtoEdit", QStringLiteral("Listeden Oto Edit"));
    ADilTablo = action("ADilTablo", QStringLiteral("Language Conversion Table"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L));
    AEnglish = action("AEnglish", QStringLiteral("English"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    ATurkish = action("ATurkish", QStringLiteral("Turkish"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
    AGerman = action("AGerman", QStringLiteral("German"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
    ARussian = action("ARussian", QStringLiteral("Russian"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    AFormBoyutKaydet = action("AFormBoyutKaydet", QStringLiteral("Form Boyutlarını Kaydet"));
    AFormParametre = action("AFormParametre", QStringLiteral("Form Çalışma Parametreleri"));

    // Checking AGFilitre here fires no handler yet, because its toggled connection is made further
    // down; restoreLayouts later sets these checks again from the stored layout.
    for (QAction *a : {AGruplama, AAltBilgi, AGrupAltBilgi, AGFilitre, AOtoEdit})
        a->setCheckable(true);
    AGFilitre->setChecked(true);

    // A text-only action on BarCaption that shows the current page's title (refreshCaption), in a
    // bold font two points larger than the default.
    mnuFormCaption = new QAction(this);
    mnuFormCaption->setObjectName(QStringLiteral("mnuFormCaption"));
    QFont bold = mnuFormCaption->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    mnuFormCaption->setFont(bold);
    // Sits between the navigation buttons and shows the row position text set by refreshPosition.
    mnuRecInfo = new QAction(this);
    mnuRecInfo->setObjectName(QStringLiteral("mnuRecInfo"));

    connect(AEkle, &QAction::triggered, this, &TFStdDev::newRecord);
    // "Yenile" opens the current row for editing, "Göster" opens the same page view-only.
    connect(AYenile, &QAction::triggered, this, [this] { editRecord(false); });
    connect(AGor, &QAction::triggered, this, [this] { editRecord(true); });
    connect(ASil, &QAction::triggered, this, &TFStdDev::deleteRecords);
    connect(ASec, &QAction::triggered, this, &TFStdDev::pickRecord);
    connect(ACogalt, &QAction::triggered, this, &TFStdDev::copyRecord);
    connect(ADetay, &QAction::triggered, this, &TFStdDev::showDetails);
    // The hook is checked again when triggered, although applyRights already disables the action
    // while no report chooser is installed.
    connect(AYazdir, &QAction::triggered, this, [this] {
        if (reportChooser())
            reportChooser()(*this);
    });
    // The main "Gönder" button passes an empty file type; each format item passes its extension,
    // and the Excel entries both pass "xls".
    connect(AListele, &QAction::triggered, this, [this] { runListOutput(QString()); });
    connect(AExceleGonder, &QAction::triggered, this, [this] { runListOutput(QStringLiteral("xls")); });
    connect(AElExcel, &QAction::triggered, this, [this] { runListOutput(QStringLiteral("xls")); });
    connect(AHTMLGonder, &QAction::triggered, this, [this] { runListOutput(QStringLiteral("html")); });
    connect(AXMLGonder, &QAction::triggered, this, [this] { runListOutput(QStringLiteral("xml")); });
    connect(ATextGonder, &QAction::triggered, this, [this] { runListOutput(QStringLiteral("txt")); });
    connect(AKaydet, &QAction::triggered, this, &TFStdDev::saveRecord);
    connect(Kapat, &QAction::triggered, this, &TFStdDev::closeCommand);
    connect(AFilitre, &QAction::triggered, this, &TFStdDev::load);
    // moveRecord takes 0 first, 1 prior, 2 next; any other value moves to the last row.
    connect(AIlkKayit, &QAction::triggered, this, [this] { moveRecord(0); });
    connect(AOnceki, &QAction::triggered, this, [this] { moveRecord(1); });
    connect(ASonraki, &QAction::triggered, this, [this] { moveRecord(2); });
    connect(ASonKayit, &QAction::triggered, this, [this] { moveRecord(3); });
    connect(AKayitGecmisi, &QAction::triggered, this, &TFStdDev::openRecordHistory);
    connect(AYetkiler, &QAction::triggered, this, [this] {
        // The hook is tested before the password, so no password is asked while no rights editor
        // is installed.
        if (TFormML::rightsEditor() && askSystemPassword(m_sdm))
            TFormML::rightsEditor()(this);
    });
    connect(ARaporlama, &QAction::triggered, this, [this] {
        if (reportDesigner() && PasswordPrompts(m_sdm).askOperationPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi")))
            reportDesigner()(*this);
    });
    // Opens the FORMLAR rows of this form only, filtered on FORMADI equal to formName() passed
    // through SqlDialect::quote.
    connect(AFormTasAc, &QAction::triggered, this, [this] {
        if (askSystemPassword(m_sdm) && tableList())
            tableList()(m_sdm, QStringLiteral("FORMLAR"), QStringLiteral("FORMADI=") + SqlDialect::quote(formName()),
                        QStringLiteral("Form Tasarımı"));
    });
    // Opens the CONFIG rows of this program whose section begins with the window title; a title
    // "Cari" gives a condition of the form PROGNAME=<quoted name> AND SECTIONSTR LIKE <quoted
    // "Cari%">.
    connect(AFormParametre, &QAction::triggered, this, [this] {
        if (!askSystemPassword(m_sdm) || !tableList())
            return;
        tableList()(m_sdm, QStringLiteral("CONFIG"),
                    QStringLiteral("PROGNAME=") + SqlDialect::quote(m_sdm.context().settingsProgramName)
                        + QStringLiteral(" AND SECTIONSTR LIKE ") + SqlDialect::quote(windowTitle() + QLatin1Char('%')),
                    QStringLiteral("Form Çalışma Parametreleri"));
    });
    connect(AFormTasKaydet, &QAction::triggered, this, [this] {
        // The system password is asked only when the "Genel" setting "Form Tasarımını Kaydet
        // Şifreli" reads "1"; its default "0" saves the layouts without asking.
        if (setting(m_sdm, QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"), QStringLiteral("0"))
                == QLatin1String("1")
            && !askSystemPassword(m_sdm))
            return;
        saveLayouts();
    });
    connect(AKolonTasSifirla, &QAction::triggered, this, &TFStdDev::resetLayouts);
    connect(AFormSil, &QAction::triggered, this, &TFStdDev::deleteFormDesign);
    connect(AFormBoyutKaydet, &QAction::triggered, this, &TFStdDev::saveFormSize);
    connect(AZorunlu, &QAction::triggered, this, &TFStdDev::chooseRequiredFields);
    // The grid tools act on activeGrid(), the grid of the page on show, so the same menu item
    // serves the list, record and detail grids.
    connect(AOtoKolonGenis, &QAction::triggered, this, [this] { activeGrid()->autoWidth(); });
    connect(AEkranaSig, &QAction::triggered, this, [this] { activeGrid()->fitToScreen(); });
    connect(ATumunuSec, &QAction::triggered, this, [this] { activeGrid()->selectAll(); });
    connect(ATumBirak, &QAction::triggered, this, [this] { activeGrid()->clearSelection(); });
    connect(ACopyClip, &QAction::triggered, this, &TFStdDev::copyToClipboard);
    connect(AExceldenOku, &QAction::triggered, this, [this] {
        if (QClipboard *c = QGuiApplication::clipboard())
            pasteRows(c->text());
    });
    // Turning grouping off also clears the group field, so the rows are not left grouped while the
    // group box is hidden.
    connect(AGruplama, &QAction::toggled, this, [this](bool on) {
        cxStdGrid->setGroupBoxVisible(on);
        if (!on)
            DBG->setGroupField(QString());
    });
    connect(AAltBilgi, &QAction::toggled, this, [this](bool on) { cxStdGrid->setFooterVisible(on); });
    connect(AGrupAltBilgi, &QAction::toggled, this, [this](bool on) { DBG->setGroupFooters(on); });
    connect(AGFilitre, &QAction::toggled, this, [this](bool on) { DBG->setFilterRowVisible(on); });
    // The auto-edit check only matters through the list grid's edit triggers, which applyRights
    // rebuilds with AnyKeyPressed while it is checked.
    connect(AOtoEdit, &QAction::toggled, this, [this] { applyRights(); });
    connect(ABelgeler, &QAction::triggered, this, [this] {
        if (documents())
            documents()(*this);
    });
    connect(ADilTablo, &QAction::triggered, this, [this] {
        if (TFormML::translationEditor())
            TFormML::translationEditor()(this);
    });
    connect(AEnglish, &QAction::triggered, this, [this] { setLanguage(QStringLiteral("EN")); });
    connect(ATurkish, &QAction::triggered, this, [this] { setLanguage(QStringLiteral("TR")); });
    connect(AGerman, &QAction::triggered, this, [this] { setLanguage(QStringLiteral("DE")); });
    connect(ARussian, &QAction::triggered, this, [this] { setLanguage(QStringLiteral("RU")); });
}

void TFStdDev::buildWindow()
{
    // The root layout has no margins or spacing, so the bars, pages and status bar sit edge to
    // edge.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // the window's own menu is made when a window puts an item in it
    StdMenu.setMaker([this, root] {
        auto *menu = new QMenuBar(this);
        menu->setObjectName(QStringLiteral("StdMenu"));
        root->setMenuBar(menu);
        return menu;
    });

    BarCaption = new QToolBar(this);
    BarCaption->setObjectName(QStringLiteral("BarCaption"));
    BarCaption->addAction(mnuFormCaption);
    root->addWidget(BarCaption);

    StdBar = new QToolBar(this);
    StdBar->setObjectName(QStringLiteral("StdBar"));
    StdBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction *a : {AEkle, AYenile, ASil, ASec, ACogalt, ADetay, AYazdir})
        StdBar->addAction(a);
    // The formats menu hangs on AListele; MenuButtonPopup makes the button's face run the plain
    // list output and its arrow open the formats.
    MnuGonder = new QMenu(this);
    MnuGonder->setObjectName(QStringLiteral("MnuGonder"));
    for (QAction *a : {AExceleGonder, AHTMLGonder, AXMLGonder, ATextGonder, AElExcel})
        MnuGonder->addAction(a);
    AListele->setMenu(MnuGonder);
    StdBar->addAction(AListele);
    if (auto *b = qobject_cast<QToolButton *>(StdBar->widgetForAction(AListele)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    StdBar->addSeparator();
    StdBar->addAction(AKaydet);
    StdBar->addAction(Kapat);
    root->addWidget(StdBar);

    NavBar = new QToolBar(this);
    NavBar->setObjectName(QStringLiteral("NavBar"));
    NavBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    NavBar->addAction(AIlkKayit);
    NavBar->addAction(AOnceki);
    NavBar->addAction(mnuRecInfo);
    NavBar->addAction(ASonraki);
    NavBar->addAction(ASonKayit);
    NavBar->addSeparator();
    NavBar->addAction(AFilitre);
    // The "Araçlar" button opens its menu on a single click (InstantPopup) instead of running a
    // default action.
    MnuAraclar = new QMenu(QStringLiteral("Araçlar"), this);
    MnuAraclar->setObjectName(QStringLiteral("MnuAraclar"));
    auto *tools = new QToolButton(NavBar);
    tools->setObjectName(QStringLiteral("BAraclar"));
    tools->setText(QStringLiteral("Araçlar"));
    tools->setMenu(MnuAraclar);
    tools->setPopupMode(QToolButton::InstantPopup);
    NavBar->addWidget(tools);
    root->addWidget(NavBar);

    // The date bar's two editors are handed out lazily as SDTP1 and SDTP2; its filter button
    // triggers AFilitre. It stays hidden until readMeta finds a date field or the detail page is
    // shown.
    PStdT = new TStdDateBar(this);
    SDTP1.setMaker([this] { return PStdT->first(); });
    SDTP2.setMaker([this] { return PStdT->second(); });
    PStdT->setFilterAction(AFilitre);
    PStdT->hide();
    root->addWidget(PStdT);

    // The branch panel is hidden here; while hidden, branchFilterText ignores the typed branches
    // and formShow does not fill the box with the session's allowed branches.
    PSubeler = new QWidget(this);
    PSubeler->setObjectName(QStringLiteral("PSubeler"));
    auto *branches = new QHBoxLayout(PSubeler);
    branches->setContentsMargins(4, 2, 4, 2);
    auto *branchLabel = new QLabel(QStringLiteral("Şubeler"), PSubeler);
    branchLabel->setObjectName(QStringLiteral("LSubeler"));
    BESubeler = new QLineEdit(PSubeler);
    BESubeler->setObjectName(QStringLiteral("BESubeler"));
    branches->addWidget(branchLabel);
    branches->addWidget(BESubeler, 1);
    PSubeler->hide();
    root->addWidget(PSubeler);

    // The tab strip is hidden, so the user cannot switch pages by clicking; showPage is the only
    // way between list, record and detail.
    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    PC->tabBar()->hide();
    PC->setDocumentMode(true);

    TSG = new QWidget;
    TSG->setObjectName(QStringLiteral("TSG"));
    auto *list = new QVBoxLayout(TSG);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    // The list panel owns the view that becomes DBG; the tab strip and the count box sit below it,
    // with the row count pushed to the right by the stretch.
    cxStdGrid = new TStdGrid(TSG, QStringLiteral("cxStdGrid"), QStringLiteral("DBG"));
    DBG = cxStdGrid->view();
    TabG = new TStdTabBar(TSG);
    GBAlt = new QGroupBox(TSG);
    GBAlt->setObjectName(QStringLiteral("GBAlt"));
    GBAlt->setFlat(true);
    auto *bottom = new QHBoxLayout(GBAlt);
    bottom->setContentsMargins(4, 0, 4, 0);
    LCount = new QLabel(GBAlt);
    LCount->setObjectName(QStringLiteral("LCount"));
    bottom->addStretch(1);
    bottom->addWidget(LCount);
    list->addWidget(cxStdGrid, 1);
    list->addWidget(TabG);
    list->addWidget(GBAlt);

    // The record page holds PKayit, whose form layout is fed by addRecordField; the record
    // sub-grid is made on first use and inserted right after PKayit, and the totals box stays
    // hidden unless a subclass fills it.
    TSR = new QWidget;
    TSR->setObjectName(QStringLiteral("TSR"));
    auto *record = new QVBoxLayout(TSR);
    PKayit = new QWidget(TSR);
    PKayit->setObjectName(QStringLiteral("PKayit"));
    m_recordForm = new QFormLayout(PKayit);
    cxStdRGrid.setMaker([this] { return makeRecordGrid(); });
    // RDBD's maker goes through cxStdRGrid, so the first use of RDBD also makes and inserts the
    // record grid.
    RDBD.setMaker([this] { return cxStdRGrid->view(); });
    PAltToplam = new QGroupBox(TSR);
    PAltToplam->setObjectName(QStringLiteral("PAltToplam"));
    PAltToplam->hide();
    record->addWidget(PKayit);
    record->addWidget(PAltToplam);
    record->addStretch(0);

    TSD = new QWidget;
    TSD->setObjectName(QStringLiteral("TSD"));
    auto *detail = new QVBoxLayout(TSD);
    detail->setContentsMargins(0, 0, 0, 0);
    // The detail grid is made on first use; its maker also binds it to TDBD and its context menu.
    cxStdDGrid.setMaker([this] { return makeDetailGrid(); });
    DBD.setMaker([this] { return cxStdDGrid->view(); });

    // currentPage and showPage compare page widgets, not indexes, so formShow may remove the
    // record or detail tab without breaking page lookups.
    PC->addTab(TSG, QStringLiteral("Liste"));
    PC->addTab(TSR, QStringLiteral("Kayit"));
    PC->addTab(TSD, QStringLiteral("Detay"));
    root->addWidget(PC, 1);

    SBar = new QStatusBar(this);
    SBar->setObjectName(QStringLiteral("SBar"));
    SBar->hide();
    root->addWidget(SBar);

    // Binding the list view to tDBG creates dsDBG, the source model read by formShow for its
    // column count.
    DBG->setDataSet(tDBG, QStringLiteral("dsDBG"));
    dsDBG = DBG->sourceModel();
    // the detail grid is made when the detail list first opens (or a window uses it)
    connect(TDBD, &TDDSet::aboutToReset, this, [this] { cxStdDGrid.get(); }, Qt::SingleShotConnection);
}

// The grid starts hidden and only bindRecordGrid shows it; it is inserted directly below PKayit
// with stretch 1 so it takes the free height. The static_cast relies on TSR's layout being the
// QVBoxLayout made in buildWindow.
TStdGrid *TFStdDev::makeRecordGrid()
{
    auto *grid = new TStdGrid(TSR, QStringLiteral("cxStdRGrid"), QStringLiteral("RDBD"));
    grid->hide();
    // The grid texts are Turkish unless the session uses a foreign language, the same rule
    // applyGridTexts follows for grids already made.
    grid->setTexts(!m_sdm.context().foreignLanguage);
    auto *record = static_cast<QVBoxLayout *>(TSR->layout());
    record->insertWidget(record->indexOf(PKayit) + 1, grid, 1);
    return grid;
}

// Makes the detail grid, binds it to TDBD, gives it PopupDBD as context menu and keeps TDBD's
// current row in step with the view's selection.
TStdGrid *TFStdDev::makeDetailGrid()
{
    auto *grid = new TStdGrid(TSD, QStringLiteral("cxStdDGrid"), QStringLiteral("DBD"));
    grid->setTexts(!m_sdm.context().foreignLanguage);
    TSD->layout()->addWidget(grid);
    TStdGridView *view = grid->view();
    view->setDataSet(TDBD, QStringLiteral("dsDBD"));
    dsDBD = view->sourceModel();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &p) { PopupDBD->popup(view->viewport()->mapToGlobal(p)); });
    connect(view, &TStdGridView::currentSourceRowChanged, this, [this](int row) {
        // A failed move is reported instead of leaving the slot as an exception.
        try {
            TDBD->moveTo(row);
        } catch (const std::exception &e) {
            Messages::Error(QString::fromUtf8(e.what()));
        }
    });
    // The edit triggers are set once here; later changes come from applyRights, which reapplies
    // detailEditTriggers only when DBD has been made.
    view->setEditTriggers(detailEditTriggers());
    return grid;
}

QAbstractItemView::EditTriggers TFStdDev::detailEditTriggers() const
{
    // Detail rows are editable in place only when the form row allows detail entry (DetayGiris)
    // and the user has the edit right; otherwise no edit trigger starts an editor.
    return DetayGiris && may(FormRights.edit) ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                                              : QAbstractItemView::NoEditTriggers;
}

void TFStdDev::buildMenus()
{
    // Actions are shared between bars and menus, so enabling or hiding one in applyRights or
    // showPage changes it everywhere it appears.
    PopupDBG = new QMenu(this);
    PopupDBG->setObjectName(QStringLiteral("PopupDBG"));
    for (QAction *a : {AYenile, AGor, AEkle, ASil, ACogalt, ASec})
        PopupDBG->addAction(a);
    PopupDBG->addSeparator();
    for (QAction *a : {ACopyClip, AExceldenOku, ATumunuSec, ATumBirak})
        PopupDBG->addAction(a);
    PopupDBG->addSeparator();
    for (QAction *a : {AGruplama, AAltBilgi, AGrupAltBilgi, AGFilitre, AOtoKolonGenis, AEkranaSig, AOtoEdit})
        PopupDBG->addAction(a);
    PopupDBG->addSeparator();
    PopupDBG->addAction(AKayitGecmisi);
    PopupDBG->addAction(ABelgeler);
    DBG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupDBG->popup(DBG->viewport()->mapToGlobal(p)); });

    // The detail grid's menu offers only the selection, clipboard and width tools, none of the
    // record commands.
    PopupDBD = new QMenu(this);
    PopupDBD->setObjectName(QStringLiteral("PopupDBD"));
    for (QAction *a : {ACopyClip, ATumunuSec, ATumBirak, AOtoKolonGenis, AEkranaSig})
        PopupDBD->addAction(a);

    // The tools menu carries the design commands and a "Dil" submenu with the translation table
    // and the four language switches.
    for (QAction *a : {AFormTasKaydet, AKolonTasSifirla, AZorunlu, AFormTasAc, AFormBoyutKaydet,
                       AFormParametre, AFormSil, AYetkiler, ARaporlama})
        MnuAraclar->addAction(a);
    MnuAraclar->addSeparator();
    QMenu *languages = MnuAraclar->addMenu(QStringLiteral("Dil"));
    languages->setObjectName(QStringLiteral("MnuDil"));
    for (QAction *a : {ADilTablo, AEnglish, ATurkish, AGerman, ARussian})
        languages->addAction(a);
}

void TFStdDev::wireDataSet()
{
    // Each data-set callback runs the window's own step first and then the virtual hook of the
    // same name, so a subclass hook sees lookups loaded before opening and required marks set
    // after opening.
    tDBG->OnNewRecord = [this](TDDSet &ds) { onNewRecord(ds); };
    tDBG->BeforeOpen = [this](TDDSet &ds) {
        loadLookups();
        beforeOpen(ds);
    };
    tDBG->AfterOpen = [this](TDDSet &ds) {
        markRequired();
        afterOpen(ds);
    };
    tDBG->BeforePost = [this](TDDSet &ds) { beforePost(ds); };
    tDBG->BeforeDelete = [this](TDDSet &ds) { beforeDelete(ds); };
    // the FORMLAR design list writes the rows the lists keep for the session
    auto formRowsWritten = [this](TDDSet &ds) {
        // The name is compared without double quotes and case-insensitively, so a table named
        // "formlar" in quotes also clears the rows kept for the session.
        if (ds.TableNameFind().remove(QLatin1Char('"')).trimmed().compare(QLatin1String("FORMLAR"), Qt::CaseInsensitive) == 0)
            FormMeta::forget(m_sdm.DB);
    };
    tDBG->AfterPost = [this, formRowsWritten](TDDSet &ds) {
        formRowsWritten(ds);
        afterPost(ds);
    };
    tDBG->AfterDelete = [this, formRowsWritten](TDDSet &ds) {
        formRowsWritten(ds);
        afterDelete(ds);
    };
    tDBG->AfterScroll = [this](TDDSet &ds) { afterScroll(ds); };
    // Each lookup field takes the value cached for the row's key; a key missing from the cache
    // gives a default-constructed value. The subclass's onCalcFields runs after all lookups are
    // filled.
    tDBG->OnCalcFields = [this](TDDSet &ds) {
        for (const LookupField &l : std::as_const(m_lookups)) {
            if (TField *target = ds.findField(l.name))
                target->setValue(l.values.value(lookupKey(ds, l.lookup)));
        }
        onCalcFields(ds);
    };

    connect(DBG, &TStdGridView::currentSourceRowChanged, this, [this](int row) {
        // When the data set refuses or fails the move, the grid selects the data set's current row
        // again, so the highlighted row and the record in tDBG never differ.
        try {
            tDBG->moveTo(row);
        } catch (const EAbort &) {
            DBG->selectSourceRow(tDBG->recNo());
        } catch (const std::exception &e) {
            Messages::Error(QString::fromUtf8(e.what()));
            DBG->selectSourceRow(tDBG->recNo());
        }
    });
    connect(DBG, &TStdGridView::rowActivated, this, [this] {
        // Double-click or Enter picks the row in select mode; otherwise it opens the record page,
        // view-only when the user lacks the edit right, and does nothing without a record page.
        if (SecModu)
            pickRecord();
        else if (hasRecordPage())
            editRecord(!may(FormRights.edit));
    });
    connect(DBG, &TStdGridView::filterChanged, this, [this] {
        // The filter row's conditions are turned into SQL once here and kept in FGridFilter, which
        // load combines with the other filters.
        FGridFilter = gridFilterText();
        cxStdGrid->refreshFilterState(FGridFilter);
        load();
    });
    connect(DBG, &TStdGridView::sortChanged, this, [this] {
        // A cleared sort falls back to the order the subclass gave, stored as "designOrder" by
        // ensureCreated. Closing first makes load open again, since it reopens an inactive set.
        const QString order = GridFilterSql::order(DBG->sortFields());
        tDBG->close();
        tDBG->eOrder = order.isEmpty() ? property("designOrder").toString() : order;
        load();
    });
    connect(TabG, &TStdTabBar::chosen, this, &TFStdDev::selectTab);
    connect(PStdT, &TStdDateBar::filterRequested, this, &TFStdDev::load);
    // editingFinished also fires when focus merely leaves the box, so the list reloads only when
    // the text was actually changed.
    connect(BESubeler, &QLineEdit::editingFinished, this, [this] {
        if (BESubeler->isModified()) {
            BESubeler->setModified(false);
            load();
        }
    });
    // The position label follows row moves, inserts and removals.
    for (auto signal : {&TDDSet::currentChanged, &TDDSet::rowInserted, &TDDSet::rowRemoved})
        connect(tDBG, signal, this, &TFStdDev::refreshPosition);
    connect(tDBG, &TDDSet::stateChanged, this, [this] {
        // a reload's close: the opening (or the reset's end) shows the new position
        if (!(tDBG->state() == TDDSet::State::Inactive && tDBG->reopening()))
            refreshPosition();
    });
    connect(tDBG, &TDDSet::dataReset, this, [this] {
        refreshPosition();
        cxStdGrid->refreshGroupChoice();
    });
    // Record editors accept input only when the page is not view-only, the window is not read-only
    // and the user holds the edit right.
    m_binder->mayEdit = [this](TDDSet &) { return !m_viewOnly && !ReadOnly && may(FormRights.edit); };
    connect(m_binder, &FieldBinder::failed, this, [](const QString &m) { Messages::Error(m); });
}

// ====================================================================== subclass API

StdGridColumn &TFStdDev::addColumn(const QString &field, const QString &caption, int width, bool visible)
{
    // Field names are kept upper-case, and the grid gets the whole column list after every call;
    // ensureCreated applies the list again, so changes made to a returned column reach the grid at
    // creation.
    StdGridColumn c;
    c.field = field.toUpper();
    c.caption = caption;
    c.width = width;
    c.visible = visible;
    m_columns << c;
    DBG->setDesignColumns(m_columns);
    return m_columns.last();
}

void TFStdDev::addLookupField(const QString &name, const StdLookup &lookup, int size)
{
    // The lookup is a calculated string field; its values are read by loadLookups before each
    // opening and set in OnCalcFields, which finds it by the upper-cased name.
    TField *f = tDBG->addCalculatedField(name, FieldKind::String, size);
    Q_UNUSED(f)
    m_lookups.append({name.toUpper(), lookup, {}});
    DBG->setLookup(name, lookup);
}

// The label is named "L" plus the upper-cased field and an unnamed editor "E" plus it, so field
// "adi" gives LADI and EADI; applyLabels finds stored texts through these object names.
QWidget *TFStdDev::addRecordField(const QString &caption, QWidget *editor, const QString &field)
{
    auto *label = new QLabel(caption, PKayit);
    label->setObjectName(QStringLiteral("L") + field.toUpper());
    label->setBuddy(editor);
    // The editor is moved onto PKayit, so a widget a subclass made elsewhere ends up on the record
    // page.
    editor->setParent(PKayit);
    if (editor->objectName().isEmpty())
        editor->setObjectName(QStringLiteral("E") + field.toUpper());
    m_recordForm->addRow(label, editor);
    bindField(editor, field);
    return editor;
}

void TFStdDev::bindField(QWidget *editor, const QString &field, TDDSet *dataSet)
{
    // Without a data set the editor is bound to the list data set tDBG.
    m_binder->bind(editor, dataSet ? dataSet : tDBG, field);
}

void TFStdDev::bindRecordGrid(TDDSet *dataSet)
{
    // Setting tRec switches the record-page commands (new, copy, delete, save, close) and the
    // record page's grid tools to this data set once the sub-grid is visible.
    tRec = dataSet;
    RDBD->setDataSet(dataSet, QStringLiteral("dsRDBD"));
    // Touching cxStdRGrid makes the record grid if needed and shows it; formShow later keeps it
    // visible only while tRec is set.
    cxStdRGrid->show();
}

// ====================================================================== hooks of later services

std::function<void(TFStdDev &, QAbstractItemView &, const QString &, const QString &)> &TFStdDev::listOutput()
{
    // Each hook is one function-local static shared by every window; it stays empty until a
    // service assigns it, and applyRights disables the matching commands meanwhile.
    static std::function<void(TFStdDev &, QAbstractItemView &, const QString &, const QString &)> hook;
    return hook;
}

std::function<void(TFStdDev &)> &TFStdDev::reportChooser()
{
    static std::function<void(TFStdDev &)> hook;
    return hook;
}

std::function<void(TFStdDev &)> &TFStdDev::reportDesigner()
{
    static std::function<void(TFStdDev &)> hook;
    return hook;
}

std::function<void(TFStdDev &)> &TFStdDev::documents()
{
    static std::function<void(TFStdDev &)> hook;
    return hook;
}

std::function<void(TFSDM &, const QString &, const QString &)> &TFStdDev::recordHistory()
{
    // Unlike the other hooks, this one and tableList start with a default that opens a table list;
    // the record history lists LOGLISTESI rows whose KAYITNO and TABLOADI match, each value passed
    // through SqlDialect::quote.
    static std::function<void(TFSDM &, const QString &, const QString &)> hook
        = [](TFSDM &sdm, const QString &table, const QString &recordNo) {
              FormOpener::openTableList(sdm, QStringLiteral("LOGLISTESI"),
                                        QStringLiteral("KAYITNO=") + SqlDialect::quote(recordNo)
                                            + QStringLiteral(" AND TABLOADI=") + SqlDialect::quote(table),
                                        QStringLiteral("Kayıt Geçmişi"));
          };
    return hook;
}

std::function<void(TFSDM &, const QString &, const QString &, const QString &)> &TFStdDev::tableList()
{
    static std::function<void(TFSDM &, const QString &, const QString &, const QString &)> hook
        = [](TFSDM &sdm, const QString &table, const QString &filter, const QString &title) {
              FormOpener::openTableList(sdm, table, filter, title);
          };
    return hook;
}

// ====================================================================== creation

GridLayoutStore TFStdDev::layoutStore() const
{
    // Column layouts are kept per user unless the "Formlar" setting is set to something other than
    // its default "1".
    const bool perUser = setting(m_sdm, QStringLiteral("Formlar"), QStringLiteral("Kolon Dizaynlari Kullaniciya Gore Degissin"),
                                 QStringLiteral("1"))
                         == QLatin1String("1");
    return GridLayoutStore(m_sdm.context(), formName(), perUser, m_sdm.context().userCode);
}

void TFStdDev::ensureCreated()
{
    // Runs once per window; later shows go straight to formShow.
    if (m_created)
        return;
    m_created = true;
    // Without a set object name the form is named after its class without the first letter, so
    // class TFCARI becomes form FCARI, and the title falls back to that name.
    if (objectName().isEmpty())
        setObjectName(QString::fromLatin1(metaObject()->className()).mid(1));
    if (!m_columns.isEmpty())
        DBG->setDesignColumns(m_columns); // the columns as the subclass left them
    if (windowTitle().isEmpty())
        setWindowTitle(objectName());
    PC->setCurrentWidget(TSG);
    // The detail data set shares tDBG's connection, or the central database when tDBG has none.
    TMorvaniDB *db = tDBG->connection() ? tDBG->connection() : &m_sdm.DB;
    FormMeta meta(m_sdm.DB, m_sdm.settings());
    // A failed upgrade of the form table is reported and creation goes on, so the window still
    // opens with defaults.
    try {
        meta.upgradeTable();
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
    PStdT->applyDefaultPeriod();
    tGrid = tDBG;
    tDetay = TDBD;
    if (!TDBD->connection())
        TDBD->setConnection(db);
    const GridLayoutStore store = layoutStore();
    TnmFile = store.tnmFile();
    TnmFile2 = store.tnmFile2();
    FTarihFilter.clear();
    FTabFilter.clear();
    // The subclass's order is remembered before the stored layout can change it; sortChanged and
    // resetLayouts go back to it.
    setProperty("designOrder", tDBG->eOrder);
    readMeta();
    buildTabs();
    // A stored detail table links TDBD to tDBG as master through the condition
    // DETAYKEY=:MASTERKEY, e.g. key FATID and master key ID give "FATID=:ID".
    if (!DETAYTABLO.isEmpty()) {
        TDBD->eTableName = DETAYTABLO;
        TDBD->setMaster(tDBG);
        TDBD->eFilter = DETAYKEY + QStringLiteral("=:") + MASTERKEY;
    }
    // Runs after readMeta so the stored shortcut settings are applied once, and each tooltip gets
    // its key suffix only once.
    applyShortcuts();
}

bool TFStdDev::hasDataField(const QString &name) const
{
    // An open data set answers from its fields, counting only data fields. A closed one asks the
    // connection for the table's columns; with no table name it answers true, and a failing lookup
    // answers false.
    if (name.isEmpty())
        return false;
    if (tDBG->isActive()) {
        const TField *f = tDBG->findField(name);
        return f && f->isData();
    }
    QString table = tDBG->eTableName;
    table.remove(QLatin1Char('"'));
    if (table.isEmpty())
        return true;
    try {
        for (const ColumnInfo &c : tDBG->effectiveConnection()->columns(table)) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    } catch (const std::exception &) {
    }
    return false;
}

void TFStdDev::readMeta()
{
    // The defaults describe the window as the subclass built it; readOrCreate uses them for a form
    // without a stored row, and m_metaCreated tells whether that happened.
    FormMeta meta(m_sdm.DB, m_sdm.settings());
    FormMeta::Defaults d;
    d.caption = windowTitle();
    d.maximized = windowState().testFlag(Qt::WindowMaximized);
    // The row limit default comes from the "DataSet" setting, 1000 when it is not set.
    d.maxRecords = setting(m_sdm, QStringLiteral("DataSet"), QStringLiteral("Listelerde Std Kayit Sayisi"), QStringLiteral("1000")).toInt();
    d.recordTitle = StdKayitFormCaption;
    d.detailTitle = StdDetayFormCaption;
    d.listEditing = ListeGiris;
    d.detailEditing = DetayGiris;
    d.tableName = tDBG->eTableName;
    d.filter = tDBG->eFilter;
    d.columns = tDBG->eColumns;
    d.order = tDBG->eOrder;
    d.width = width();
    d.height = height();
    d.dateField = PStdT->caption();
    try {
        m_meta = meta.readOrCreate(formName(), d, &m_metaCreated);
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
        // When the stored row cannot be read, an in-memory row is built from the defaults so the
        // window still works, though nothing is stored.
        m_meta = FormMeta::Row();
        m_meta.formName = formName();
        m_meta.caption = d.caption;
        m_meta.maxRecords = d.maxRecords;
        m_meta.listTitle = d.caption;
        m_meta.dateField = d.dateField;
        m_meta.listEditing = d.listEditing;
        m_meta.detailEditing = d.detailEditing;
    }
    // A stored window state of 2 means maximized; formShow then maximizes the window on its first
    // show.
    m_maximized = m_meta.wstate == 2;
    FormMaxKayitSayisi = m_meta.maxRecords;
    const QString list = m_meta.listTitle.isEmpty() ? windowTitle() : m_meta.listTitle;
    FormBaslik = translated(m_sdm, list);
    // A record or detail title that is empty or equal to the list title reuses the translated list
    // title instead of translating again.
    StdKayitFormCaption = m_meta.recordTitle.isEmpty() || m_meta.recordTitle == list ? FormBaslik : translated(m_sdm, m_meta.recordTitle);
    StdDetayFormCaption = m_meta.detailTitle.isEmpty() || m_meta.detailTitle == list ? FormBaslik : translated(m_sdm, m_meta.detailTitle);
    // The stored size is applied only when both sides exceed 100 pixels and the window is not
    // maximized, so a damaged row cannot shrink the window to nothing.
    if (!m_maximized && m_meta.width > 100 && m_meta.height > 100)
        resize(m_meta.width, m_meta.height);
    ListeGiris = m_meta.listEditing;
    DetayGiris = m_meta.detailEditing;
    const QString preset = PStdT->caption();
    // A date field preset by the subclass on the date bar is stored for the form the first time,
    // but only when the row has none and the field exists in the data.
    if (m_meta.dateField.isEmpty() && !preset.isEmpty() && hasDataField(preset)) {
        meta.storeDateField(formName(), preset);
        m_meta.dateField = preset;
    }
    TarihAlani = m_meta.dateField;
    // Any stored date field turns the date filter on and shows the date bar.
    TarihFiltresiAktif = !TarihAlani.isEmpty();
    PStdT->setVisible(TarihFiltresiAktif);
    ZorunluAlanlar = m_meta.requiredText;
    TabAlani = m_meta.tabField;
    TabGenislik = m_meta.tabWidth;
    TabSQL = m_meta.tabSql;
    // Tabs are stored one per line; CR and LF runs both split, and empty lines are dropped.
    TabList = m_meta.tabs.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    TasarimAktif = m_meta.designActive;
    KayitSayfasiAktif = m_meta.recordPageActive;
    DETAYTABLO = m_meta.detailTable;
    DETAYKEY = m_meta.detailKey;
    MASTERKEY = m_meta.masterKey;
    // Required marks are set here as well as after each opening, so fields already declared show
    // them before the list opens.
    markRequired();
    applyLabels(m_meta.labels);
    watchLabels();
}

void TFStdDev::applyLabels(const QString &pairs)
{
    // Each pair names a child object and its text; empty names are skipped and names matching no
    // child are ignored.
    for (const auto &pair : TranslationStore::labelPairs(pairs)) {
        if (pair.first.isEmpty())
            continue;
        if (QObject *o = findChild<QObject *>(pair.first))
            FormTranslation::setComponentText(o, pair.second);
    }
}

void TFStdDev::watchLabels()
{
    // The property marks labels already filtered, so repeated calls (after creation and after each
    // show) install the filter once per label, including labels added later.
    const auto labels = findChildren<QLabel *>();
    for (QLabel *l : labels) {
        if (!l->property("stdDevWatched").toBool()) {
            l->setProperty("stdDevWatched", true);
            l->installEventFilter(this);
        }
    }
}

void TFStdDev::buildTabs()
{
    // A tab strip that cannot be built is reported, and the list stays usable without tabs.
    const QString error = TabG->build(*tDBG, TabAlani, TabSQL, TabList, TabGenislik);
    if (!error.isEmpty())
        Messages::Error(error);
}

void TFStdDev::applyShortcuts()
{
    const QList<QAction *> buttons = {AEkle, AYenile, AYazdir, ASil, ASec, ACogalt, ADetay, AKaydet, Kapat, AExceleGonder};
    for (QAction *a : buttons) {
        // the caption the button shows on the bar, as designed
        const QString caption = a->property("barCaption").isValid() ? a->property("barCaption").toString() : a->text();
        const QString key = setting(m_sdm, QStringLiteral("Sistem"), QStringLiteral("Standart Form ") + caption + QStringLiteral(" Kısayolu"),
                                    QString())
                                .trimmed();
        // An empty setting keeps the built-in key; a set one replaces it and is added to the
        // tooltip, e.g. " (F5)".
        if (key.isEmpty())
            continue;
        a->setShortcut(QKeySequence(key));
        a->setToolTip(a->toolTip() + QStringLiteral(" (") + key + QLatin1Char(')'));
    }
}

// ====================================================================== show

void TFStdDev::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, such as a restored minimized MDI frame,
    // and do not rerun the show steps; afterClose sets m_showStepsDue again so a window kept in
    // memory runs them on its next show.
    QDialog::showEvent(event);
    // the show steps run when the window comes (back) after being closed, not when a hidden
    // parent (a minimized MDI window) shows it again
    if (event->spontaneous() || m_inShow || !m_showStepsDue)
        return;
    m_inShow = true;
    m_showStepsDue = false;
    // Clearing m_closing lets the next done() run prepareClose again.
    m_closing = false;
    ensureCreated();
    formShow();
    m_inShow = false;
}

StdFormRights TFStdDev::rights() const
{
    // A fresh rights helper is made from the services on each call, so rights and checking follow
    // the session as it is now.
    return StdFormRights(&m_sdm.services());
}

RecordCommands TFStdDev::commands() const
{
    return RecordCommands(&m_sdm.services());
}

bool TFStdDev::may(bool granted) const
{
    return rights().may(granted);
}

void TFStdDev::formShow()
{
    // Report files are looked up under "RPRTSR/" plus the form name, e.g. "RPRTSR/FCARI/".
    ReportFolder = QStringLiteral("RPRTSR/") + formName() + QLatin1Char('/');
    applyGridTexts(!m_sdm.context().foreignLanguage);
    if (!PSubeler->isHidden())
        BESubeler->setText(LoginService::session().allowedBranches);
    const bool firstShow = !m_shownOnce;
    m_shownOnce = true;
    // The list opens only when the data set has a table name or a command text; otherwise the
    // window shows an empty grid.
    if (!tDBG->eTableName.isEmpty() || !tDBG->commandText().isEmpty())
        openListDataSet(true);
    if (firstShow) {
        restoreLayouts();
        // With the "autoWidthBelow10" property set, lists of fewer than 10 columns get automatic
        // widths after the stored layout is applied.
        if (property("autoWidthBelow10").toBool() && dsDBG->columnCount() < 10)
            DBG->autoWidth();
        // pages without content are dropped
        m_hasDetailPage = !DETAYTABLO.isEmpty() || !TDBD->eTableName.isEmpty() || !TDBD->commandText().isEmpty();
        if (!m_hasDetailPage && PC->indexOf(TSD) >= 0)
            PC->removeTab(PC->indexOf(TSD));
        // The record page is kept when the form row turns it on or it has content: a record data
        // set, widgets in PKayit or the totals box, or any other widget placed on TSR apart from
        // those and a made record grid.
        bool recordContent = tRec != nullptr || !PAltToplam->findChildren<QWidget *>().isEmpty()
                             || !PKayit->findChildren<QWidget *>().isEmpty();
        for (QObject *o : TSR->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && w != PKayit && w != cxStdRGrid.ifMade() && w != PAltToplam)
                recordContent = true;
        }
        m_hasRecordPage = KayitSayfasiAktif || recordContent;
        if (!m_hasRecordPage && PC->indexOf(TSR) >= 0)
            PC->removeTab(PC->indexOf(TSR));
        if (cxStdRGrid.made())
            cxStdRGrid->setVisible(tRec != nullptr);
        if (m_maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    int page = ListPage;
    // IslemMode 1 opens on the record page and 2 on the detail page, each only when that page
    // exists; anything else opens on the list.
    if (IslemMode == 1 && m_hasRecordPage)
        page = RecordPage;
    else if (IslemMode == 2 && m_hasDetailPage)
        page = DetailPage;
    showPage(page);
    if (page == ListPage) {
        if (tDBG->recNo() >= 0)
            DBG->selectSourceRow(tDBG->recNo());
        DBG->setFocus();
    } else if (page == RecordPage) {
        const auto editors = m_binder->editors();
        if (!editors.isEmpty())
            editors.first()->setFocus();
    }
    // The window's own menu bar is shown only while it has items.
    if (StdMenu.made())
        StdMenu->setVisible(!StdMenu->actions().isEmpty());
    // Rights are applied after the page is chosen and before translation, and the caption is
    // captured after translation so the rights check sees the title as shown.
    applyRights();
    FormTranslation::translateWindow(this, true);
    rights().captureCaption(windowTitle());
    watchLabels();
    refreshPosition();
}

void TFStdDev::applyRights()
{
    // Write commands need both the right and a writable window; commands served by a hook also
    // need that hook, and edit, select and detail need only their right (detail also a detail
    // page).
    const Rights::FormRights r = rights().resolve(windowTitle());
    const bool checking = rights().checking();
    FormRights = r;
    const bool writable = !ReadOnly;
    AEkle->setEnabled(may(r.add) && writable);
    AYenile->setEnabled(may(r.edit));
    ASil->setEnabled(may(r.del) && writable);
    ASec->setEnabled(may(r.select));
    ACogalt->setEnabled(may(r.copy) && writable);
    AYazdir->setEnabled(may(r.print) && bool(reportChooser()));
    const bool output = may(r.send) && bool(listOutput());
    for (QAction *a : {AListele, AExceleGonder, AHTMLGonder, AXMLGonder, ATextGonder, AElExcel})
        a->setEnabled(output);
    ADetay->setEnabled(may(r.details) && m_hasDetailPage);
    AExceldenOku->setEnabled(may(r.add) && writable);
    ARaporlama->setEnabled(bool(reportDesigner()));
    ABelgeler->setEnabled(bool(documents()));
    AYetkiler->setEnabled(bool(TFormML::rightsEditor()));
    ADilTablo->setEnabled(bool(TFormML::translationEditor()));
    AKayitGecmisi->setEnabled(bool(recordHistory()));
    AFormTasAc->setEnabled(bool(tableList()));
    AFormParametre->setEnabled(bool(tableList()));
    // the window's own menu, item by item
    int index = 0;
    const auto top = StdMenu.made() ? StdMenu->actions() : QList<QAction *>();
    for (QAction *a : top) {
        if (QMenu *m = a->menu()) {
            for (QAction *item : m->actions()) {
                if (!item->isSeparator())
                    item->setEnabled(!checking || r.menuItem(index++));
            }
        } else if (!a->isSeparator()) {
            a->setEnabled(!checking || r.menuItem(index++));
        }
    }
    // editing in the list grid: without a record page, or when the form row allows it
    if (!m_hasRecordPage || ListeGiris) {
        QAbstractItemView::EditTriggers t = QAbstractItemView::NoEditTriggers;
        if (may(r.edit) && writable)
            t = QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                | (AOtoEdit->isChecked() ? QAbstractItemView::AnyKeyPressed : QAbstractItemView::NoEditTriggers);
        DBG->setEditTriggers(t);
    } else {
        DBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    if (DBD.made())
        DBD->setEditTriggers(detailEditTriggers());
}

// ====================================================================== pages

int TFStdDev::currentPage() const
{
    QWidget *w = PC->currentWidget();
    if (w == TSR)
        return RecordPage;
    if (w == TSD)
        return DetailPage;
    return ListPage;
}

void TFStdDev::showPage(int page)
{
    // A page that was removed falls back to the list, so callers may ask for any page.
    if (page == RecordPage && !m_hasRecordPage)
        page = ListPage;
    if (page == DetailPage && !m_hasDetailPage)
        page = ListPage;
    QWidget *w = page == RecordPage ? TSR : page == DetailPage ? TSD : TSG;
    PC->setCurrentWidget(w);
    try {
        // A separate record data set is open only while the record page shows; it is skipped when
        // tRec is tDBG itself, which must stay open.
        if (tRec && tRec != tDBG) {
            if (page == RecordPage)
                tRec->open();
            else
                tRec->close();
        }
        // The detail data set is open only on the detail page, opened on its last row; leaving the
        // page closes it.
        if (page == DetailPage) {
            TDBD->open();
            TDBD->last();
        } else {
            TDBD->close();
        }
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
    // The date bar shows on the list only with the date filter on, and always on the detail page.
    PStdT->setVisible((page == ListPage && TarihFiltresiAktif) || page == DetailPage);
    for (QAction *a : {AGruplama, AAltBilgi, AGrupAltBilgi, AGFilitre})
        a->setVisible(page == ListPage);
    // The select command appears only on the list and only in select mode; save appears only on
    // the record page.
    ASec->setVisible(SecModu && page == ListPage);
    AKaydet->setVisible(page == RecordPage);
    refreshCaption();
    refreshPosition();
    // The virtual pageChanged runs before pageShown is emitted, so subclass changes are done when
    // outside listeners react.
    pageChanged(page);
    emit pageShown(page);
}

void TFStdDev::refreshCaption()
{
    const int page = currentPage();
    // The record and detail pages show their own titles; an empty title falls back to the window
    // title.
    const QString title = page == RecordPage ? StdKayitFormCaption : page == DetailPage ? StdDetayFormCaption : FormBaslik;
    mnuFormCaption->setText(title.isEmpty() ? windowTitle() : title);
}

void TFStdDev::refreshPosition()
{
    // A row being inserted is counted by the data set but not as saved: 10 rows with one inserting
    // give 9 in the count label, and the position text is told of the insert.
    const bool inserting = tDBG->state() == TDDSet::State::Insert;
    const int saved = tDBG->recordCount() - (inserting ? 1 : 0);
    mnuRecInfo->setText(StdDevRules::positionText(tDBG->recNo(), saved, inserting));
    LCount->setText(QString::number(saved));
}

// ====================================================================== filter and open

QString TFStdDev::gridFilterText() const
{
    // The grid's filter row is turned into SQL in the list connection's dialect.
    return GridFilterSql::build(DBG->filter(), dialectOf(tDBG));
}

QString TFStdDev::dateFilterText() const
{
    // No date condition while the date filter is off or no date field is set.
    if (!TarihFiltresiAktif || TarihAlani.isEmpty())
        return {};
    return GridFilterSql::dateFilter(TarihAlani, PStdT->firstDate(), PStdT->secondDate(), dialectOf(tDBG));
}

QString TFStdDev::branchFilterText() const
{
    // The conditions depend on whether the data has SKODU and KSKODU columns, and on eSubeZorunlu.
    const bool hasSkodu = hasDataField(QStringLiteral("SKODU"));
    const bool hasKskodu = hasDataField(QStringLiteral("KSKODU"));
    QStringList parts;
    // Branches typed in the box count only while the branch panel shows; the session's allowed
    // branches always apply when set, and both parts are combined.
    if (!PSubeler->isHidden() && !BESubeler->text().trimmed().isEmpty())
        parts << GridFilterSql::branchFilter(BESubeler->text(), hasSkodu, hasKskodu, tDBG->eSubeZorunlu);
    const QString allowed = LoginService::session().allowedBranches;
    if (!allowed.trimmed().isEmpty())
        parts << GridFilterSql::branchFilter(allowed, hasSkodu, hasKskodu, tDBG->eSubeZorunlu);
    return GridFilterSql::combine(parts);
}

void TFStdDev::selectTab(int index)
{
    // A tab the strip refuses to select leaves the tab filter and the list unchanged.
    if (!TabG->setCurrentQuietly(index))
        return;
    FTabFilter = TabG->filterOf(index, TabAlani, *tDBG, dialectOf(tDBG));
    load();
}

bool TFStdDev::load()
{
    // On the list page a row still being edited is posted first; a failed post stops the reload
    // and returns false.
    if (currentPage() == ListPage && !commands().post(*tDBG, QStringLiteral("Kayıt yapılamadı : ")))
        return false;
    FTarihFilter = dateFilterText();
    const auto filter = StdDevRules::listFilter(FGridFilter, FTarihFilter, FTabFilter, FormMaxKayitSayisi);
    const QString branch = branchFilterText();
    // A data set with neither a table nor a command text has nothing to load, which counts as
    // success.
    if (tDBG->eTableName.isEmpty() && tDBG->commandText().isEmpty())
        return true;
    // a record being edited on its page is not thrown away by a reopening
    if (RecordCommands::editing(*tDBG)) {
        refreshPosition();
        return true;
    }
    // The list is reopened only when the user filter, branch filter or row limit differ from what
    // tDBG holds, or when it is closed, so repeated presses of the filter button with the same
    // conditions cost no query.
    const bool changed = filter.user != tDBG->eFilterUser || branch != tDBG->eFilterSube || filter.top != tDBG->eTop;
    if (changed) {
        tDBG->eFilterUser = filter.user;
        tDBG->eFilterSube = branch;
        tDBG->eTop = filter.top;
    }
    if (changed || !tDBG->isActive())
        openListDataSet(false, changed);
    refreshPosition();
    // Returns whether the list ended up open, which newRecord uses before adding a row.
    return tDBG->isActive();
}

void TFStdDev::openListDataSet(bool fromShow, bool closeFirst)
{
    // From show, the filters are copied into a closed data set before its first opening; a set
    // already open keeps its conditions until load sees a change.
    if (fromShow) {
        // the filters of the bars apply from the first opening
        FTarihFilter = dateFilterText();
        const auto filter = StdDevRules::listFilter(FGridFilter, FTarihFilter, FTabFilter, FormMaxKayitSayisi);
        if (!tDBG->isActive()) {
            tDBG->eFilterUser = filter.user;
            tDBG->eFilterSube = branchFilterText();
            tDBG->eTop = filter.top;
        }
    }
    if (tDBG->isActive() && !closeFirst)
        return;
    try {
        {
            // closed and opened again as one reset: the grid lays out its columns once
            std::optional<TDDSet::OneReset> once;
            if (closeFirst) {
                once.emplace(*tDBG);
                tDBG->close();
            }
            tDBG->open();
        }
        return;
    } catch (const EAbort &) {
        return;
    } catch (const EDatabaseError &e) {
        // A lost connection is retried once by closing the connection and opening the list again;
        // a second failure is only reported.
        if (e.errorClass() == SqlErrorClass::LostConnection) {
            // the connection is made again once
            try {
                TMorvaniDB *db = tDBG->effectiveConnection();
                db->close();
                tDBG->open();
                return;
            } catch (const std::exception &again) {
                Messages::Error(QString::fromUtf8(again.what()));
                return;
            }
        }
        // Other database errors go to the table repair, which asks first only when opening from
        // show.
        repairTable(e.message(), fromShow);
    } catch (const EException &e) {
        repairTable(e.message(), fromShow);
    }
}

bool TFStdDev::repairTable(const QString &error, bool ask)
{
    // When asked, declining the question leaves the table unchanged; when not asked, the error is
    // shown and the repair runs straight away.
    const QString table = tDBG->TableNameFind();
    if (ask) {
        if (!Messages::Confirm(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?")
                               + QStringLiteral("\n\nHata Mesajı : ") + error + QStringLiteral("\n") + table))
            return false;
    } else {
        Messages::Error(error);
    }
    if (tDBG->eTableName.isEmpty())
        return false;
    try {
        // Missing columns are added to the table; the result is whether tDBG is active afterwards,
        // and any failure is reported and gives false.
        m_sdm.schema().AddMissingFields(*tDBG);
        return tDBG->isActive();
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
        return false;
    }
}

void TFStdDev::loadLookups()
{
    // Lookup values are read again before every opening, so a reopened list sees changes in the
    // lookup tables.
    for (LookupField &l : m_lookups)
        l.values = readLookupValues(*tDBG->effectiveConnection(), l.lookup);
}

void TFStdDev::markRequired()
{
    // the list is read once, not once per field
    const QStringList required = FormMeta::requiredFields(ZorunluAlanlar);
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        TField *f = tDBG->field(i);
        f->required = !required.isEmpty() && required.contains(f->fieldName.trimmed().toUpper());
    }
    m_binder->markRequired();
}

// ====================================================================== record commands

bool TFStdDev::hasUnsavedRecord() const
{
    // An inserted row always counts as unsaved; an edited row counts only when its post log
    // records a change, so opening a row and changing nothing asks no question on leaving.
    auto unsaved = [](const TDDSet *ds) {
        if (!ds)
            return false;
        if (ds->state() == TDDSet::State::Insert)
            return true;
        return ds->state() == TDDSet::State::Edit && !ds->buildPostLog().islem.isEmpty();
    };
    // The record data set is checked separately only when it is not tDBG itself.
    return unsaved(tDBG) || (tRec != tDBG && unsaved(tRec));
}

void TFStdDev::newRecord()
{
    if (!may(FormRights.add))
        return;
    const bool onRecord = currentPage() == RecordPage;
    const RecordCommands cmd = commands();
    // On the record page with the sub-grid visible, "new" adds a sub-row rather than a new main
    // record.
    if (onRecord && tRec && !cxStdRGrid->isHidden()) {
        cmd.newRow(*tRec, true);
        return;
    }
    // Leaving an unsaved record for a new one asks first, then stops when a required field is
    // empty or the post fails.
    if (onRecord && hasUnsavedRecord()) {
        if (!cmd.confirm(QStringLiteral("Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?")))
            return;
        if (!StdDevRules::missingRequired(*tDBG, ZorunluAlanlar).isEmpty() || !postList(true))
            return;
    }
    if (ReadOnly || !(tDBG->eAllowedUpdateKinds & TDDSet::ukInsert)) {
        Messages::ShowMessage(QStringLiteral("Sadece Okuma Modu Aktif"));
        return;
    }
    // A closed list is loaded first, since the new row is added to tDBG.
    if ((!tDBG->isActive() && !load()) || !cmd.newRow(*tDBG, false))
        return;
    m_viewOnly = false;
    m_binder->setReadOnly(false);
    // With a record page the new row is filled there; without one it is entered in place on the
    // list grid.
    if (m_hasRecordPage) {
        showPage(RecordPage);
        const auto editors = m_binder->editors();
        if (!editors.isEmpty())
            editors.first()->setFocus();
    } else {
        DBG->selectSourceRow(tDBG->recNo());
        DBG->setFocus();
    }
}

void TFStdDev::editRecord(bool viewOnly)
{
    // Viewing needs no edit right; editing does.
    if (!viewOnly && !may(FormRights.edit))
        return;
    if (!tDBG->isActive() || tDBG->isEmpty()) {
        Messages::ShowMessage(QStringLiteral("Kayıt Yok!"));
        return;
    }
    const bool readOnly = ReadOnly || !(tDBG->eAllowedUpdateKinds & TDDSet::ukModify);
    // A read-only window or a set that forbids modification forces view-only, and then the row is
    // not put into edit state.
    m_viewOnly = viewOnly || readOnly;
    m_binder->setReadOnly(m_viewOnly);
    if (!m_viewOnly && !commands().editRow(*tDBG))
        return;
    if (m_hasRecordPage)
        showPage(RecordPage);
}

void TFStdDev::copyRecord()
{
    if (!may(FormRights.copy) || ReadOnly)
        return;
    // On the record page with the sub-grid visible the sub-row is copied; otherwise the list row.
    TDDSet *ds = (currentPage() == RecordPage && tRec && !cxStdRGrid->isHidden()) ? tRec : tDBG;
    if (!ds->isActive() || ds->isEmpty()) {
        Messages::ShowMessage(QStringLiteral("Kayıt Yok!"));
        return;
    }
    // A pending edit of the list row is posted first, so the copy starts from saved values; from
    // the record page required fields are part of that post.
    if (ds == tDBG && !postList(currentPage() == RecordPage))
        return;
    if (!commands().copyRow(*ds, StdDevRules::CopyRule::ListForm))
        return;
    m_viewOnly = false;
    m_binder->setReadOnly(false);
    if (ds == tDBG && m_hasRecordPage)
        showPage(RecordPage);
}

void TFStdDev::deleteRecords()
{
    if (!may(FormRights.del))
        return;
    const int page = currentPage();
    TDDSet *ds = tDBG;
    TStdGridView *grid = DBG;
    // The sub-grid's rows are deleted on the record page regardless of the list's read-only and
    // delete settings; elsewhere those settings and the detail page stop the command.
    if (page == RecordPage && tRec && !cxStdRGrid->isHidden()) {
        ds = tRec;
        grid = RDBD;
    } else if (ReadOnly || page == DetailPage || !(tDBG->eAllowedUpdateKinds & TDDSet::ukDelete)) {
        return;
    }
    if (!ds->isActive() || ds->isEmpty())
        return;
    // With several rows selected all of them are deleted; with one or none only the current row,
    // e.g. three selected rows go together while a single selection deletes recNo().
    QVector<int> rows = grid->selectedSourceRows();
    if (rows.size() <= 1)
        rows = {ds->recNo()};
    if (commands().deleteRows(*ds, rows))
        refreshPosition();
}

void TFStdDev::pickRecord()
{
    if (!may(FormRights.select))
        return;
    // The picked value is the current row's first field, and Secildi records that a row was
    // picked.
    PickedValue = RecordCommands::firstValue(*tDBG);
    Secildi = true;
    // Modal and select-mode windows end with PickedResult; others simply close.
    if (Modal || SecModu)
        done(PickedResult);
    else
        close();
}

void TFStdDev::showDetails()
{
    if (m_hasDetailPage && may(FormRights.details))
        showPage(DetailPage);
}

bool TFStdDev::postList(bool onRecordPage)
{
    // The flag tells the post whether it runs from the record page, the case where required fields
    // and record-page messages apply.
    return commands().postRecord(*tDBG, onRecordPage);
}

bool TFStdDev::saveRecord()
{
    const RecordCommands cmd = commands();
    // Required fields are checked only while tDBG is being edited; an unchanged row goes straight
    // to the post, and any failure keeps the record page open.
    if ((RecordCommands::editing(*tDBG) && !cmd.requiredFilled(*tDBG, ZorunluAlanlar))
        || !postList(true))
        return false;
    // An open record data set is posted after the main row and then closed; a failed post saves
    // the failed rows and keeps the page open.
    if (tRec && tRec != tDBG && tRec->isActive()) {
        if (RecordCommands::editing(*tRec)) {
            try {
                tRec->post();
            } catch (const EAbort &) {
                return false;
            } catch (const std::exception &e) {
                StdDevRules::saveFailedRecords(*tRec, m_sdm.context(), false);
                Messages::Error(QString::fromUtf8(e.what()));
                return false;
            }
        }
        tRec->close();
    }
    try {
        // saveDetails runs last, after both data sets are posted; its failure is reported and the
        // save counts as failed.
        saveDetails();
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
        return false;
    }
    // A window opened for one record or as a browser closes after saving unless
    // KaydettenSonraKapatma is set; it first takes the saved row's first field as PickedValue.
    if ((OpenedForRecord || Browser) && !KaydettenSonraKapatma) {
        PickedValue = RecordCommands::firstValue(*tDBG);
        if (Modal)
            done(QDialog::Accepted);
        else
            close();
    } else {
        showPage(ListPage);
        DBG->selectSourceRow(tDBG->recNo());
    }
    return true;
}

bool TFStdDev::cancelRecord()
{
    // The question is asked only when something is unsaved; declining keeps the page and returns
    // false.
    if (hasUnsavedRecord()
        && !commands().confirmDestructive(QStringLiteral("Kaydetmeden Çıkıyorsunuz !") + QLatin1Char('\n')
                               + QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?")))
        return false;
    // Both data sets are cancelled, the record set first.
    if (tRec && tRec != tDBG)
        tRec->cancel();
    tDBG->cancel();
    // A window opened for one record closes on cancel, modal ones with Rejected; otherwise the
    // list shows again.
    if (OpenedForRecord) {
        if (Modal)
            done(QDialog::Rejected);
        else
            close();
    } else {
        showPage(ListPage);
    }
    return true;
}

void TFStdDev::closeCommand()
{
    switch (currentPage()) {
    case RecordPage:
        // On the record page, a sub-row being inserted is dropped alone and the page stays;
        // otherwise the whole record is cancelled.
        if (tRec && tRec != tDBG && tRec->state() == TDDSet::State::Insert)
            tRec->cancel();
        else
            cancelRecord();
        break;
    case DetailPage:
        showPage(ListPage);
        break;
    default:
        if (Modal)
            done(QDialog::Rejected);
        else
            close();
        break;
    }
}

void TFStdDev::moveRecord(int how)
{
    // Nothing moves while the list is closed.
    if (!tDBG->isActive())
        return;
    // On the record page an unsaved record must pass the required check and post before the move,
    // so moving never silently drops changes.
    if (currentPage() == RecordPage && hasUnsavedRecord()
        && (!commands().requiredFilled(*tDBG, ZorunluAlanlar) || !postList(true)))
        return;
    try {
        switch (how) {
        case 0: tDBG->first(); break;
        case 1: tDBG->prior(); break;
        case 2: tDBG->next(); break;
        default: tDBG->last(); break;
        }
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
}

// ====================================================================== closing

bool TFStdDev::prepareClose()
{
    // Closing from an unsaved record page asks first; agreeing cancels both data sets.
    if (currentPage() == RecordPage && hasUnsavedRecord()) {
        if (!Messages::ConfirmDestructive(QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?")))
            return false;
        if (tRec && tRec != tDBG)
            tRec->cancel();
        tDBG->cancel();
    }
    // A row still in edit, e.g. edited in place on the list grid, is posted on close; if that
    // fails the rows are saved aside, the error says the form will close, and the edit is
    // cancelled so closing goes on.
    if (RecordCommands::editing(*tDBG)) {
        try {
            tDBG->post();
        } catch (const std::exception &e) {
            StdDevRules::saveFailedRecords(*tDBG, m_sdm.context(), true);
            Messages::Error(QString::fromUtf8(e.what()) + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
            tDBG->cancel();
        }
    }
    // All data sets are closed, so a window kept in memory reopens its list on the next show.
    if (tRec && tRec != tDBG)
        tRec->close();
    TDBD->close();
    tDBG->close();
    m_sdm.ui().status(QString(), 0);
    return true;
}

void TFStdDev::done(int result)
{
    // prepareClose runs once per closing; m_closing blocks a second run until the next show clears
    // it. A refused prepareClose keeps the window open.
    if (!m_closing) {
        if (!prepareClose())
            return;
        m_closing = true;
    }
    QDialog::done(result);
    afterClose();
}

void TFStdDev::afterClose()
{
    // The next show runs the show steps again, even for a window that was only hidden.
    m_showStepsDue = true;
    emit formClosed(this);
    // A modal window is left to its opener; the kept or deleted decision applies only to non-modal
    // windows.
    if (Modal)
        return;
    // Closed windows stay in memory unless the "Sistem" setting is changed from its default "1"; a
    // kept MDI frame is hidden, otherwise the frame, or the window itself, is deleted later.
    const bool keep = setting(m_sdm, QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"),
                              QStringLiteral("1"))
                      == QLatin1String("1");
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (keep) {
        if (sub)
            sub->hide();
        return;
    }
    if (sub)
        sub->deleteLater();
    else
        deleteLater();
}

void TFStdDev::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through closeCommand, so on the record or detail page it leaves the page instead
    // of closing the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeCommand();
        return;
    }
    // Enter moves to the next editor on the record page, except in multi-line text editors; it is
    // always consumed, so it never presses a default button of the dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        QWidget *focus = focusWidget();
        const bool multiLine = qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus);
        if (currentPage() == RecordPage && !multiLine)
            focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFStdDev::eventFilter(QObject *watched, QEvent *event)
{
    // Double-clicking a watched label hands it to the translation editor, and the click goes no
    // further.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto *label = qobject_cast<QLabel *>(watched)) {
            FormTranslation::labelDoubleClicked(this, label);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ====================================================================== layouts and tools

TStdGridView *TFStdDev::activeGrid() const
{
    // The record page's grid is the record sub-grid only when a record data set is bound;
    // otherwise the list grid serves.
    switch (currentPage()) {
    case DetailPage: return DBD;
    case RecordPage: return tRec ? RDBD.get() : DBG;
    default: return DBG;
    }
}

bool TFStdDev::saveLayouts()
{
    // The list layout is always saved; the detail layout only when that grid was made, so an
    // unused detail grid keeps the layout stored for it, and the record layout only with a record
    // data set.
    GridViewLayout list = DBG->currentLayout();
    list.footer = cxStdGrid->footerVisible();
    QList<QPair<QString, GridViewLayout>> views{{QStringLiteral("DBG"), list}};
    // a detail grid never made keeps the layout stored for it
    if (m_hasDetailPage && DBD.made()) {
        GridViewLayout detail = DBD->currentLayout();
        detail.footer = cxStdDGrid->footerVisible();
        views.append({QStringLiteral("DBD"), detail});
    }
    if (tRec) {
        GridViewLayout rec = RDBD->currentLayout();
        rec.footer = cxStdRGrid->footerVisible();
        views.append({QStringLiteral("RDBD"), rec});
    }
    GridLayoutStore store = layoutStore();
    // A failed save names the layout file path in the message and returns false.
    if (!store.save(views)) {
        Messages::Error(QStringLiteral("Kolon Tasarımı Kaydedilemedi : ") + store.layoutPath());
        return false;
    }
    return true;
}

void TFStdDev::restoreLayouts()
{
    const GridLayoutStore store = layoutStore();
    // Without a stored layout file the grids keep their designed layout.
    if (!store.exists())
        return;
    auto apply = [](TStdGrid *panel, TStdGridView *view, const GridViewLayout &l) {
        view->applyLayout(l);
        view->setFilterRowVisible(l.filterRow);
        panel->setFooterVisible(l.footer);
        view->setGroupFooters(l.groupFooter);
        view->setGroupField(l.groupField);
        view->setSortFields(l.sort);
    };
    // The list layout also sets the menu checks; their toggled handlers now run, so the group box,
    // footer and filter row follow the stored state.
    if (const auto l = store.load(QStringLiteral("DBG"))) {
        apply(cxStdGrid, DBG, *l);
        AGFilitre->setChecked(l->filterRow);
        AAltBilgi->setChecked(l->footer);
        AGrupAltBilgi->setChecked(l->groupFooter);
        if (!l->groupField.isEmpty()) {
            AGruplama->setChecked(true);
            cxStdGrid->refreshGroupChoice();
        }
        // The filter row's stored conditions become FGridFilter, and a stored order different from
        // the current one closes the list so load reopens it sorted.
        FGridFilter = gridFilterText();
        const QString order = GridFilterSql::order(l->sort);
        if (!order.isEmpty() && order != tDBG->eOrder) {
            tDBG->close();
            tDBG->eOrder = order;
            load();
        }
    }
    // The detail layout is applied only when a detail grid exists or a detail source is set.
    const bool detail = DBD.made() || !DETAYTABLO.isEmpty() || !TDBD->eTableName.isEmpty()
                        || !TDBD->commandText().isEmpty();
    if (const auto l = detail ? store.load(QStringLiteral("DBD")) : std::nullopt)
        apply(cxStdDGrid, DBD, *l);
    if (tRec) {
        if (const auto l = store.load(QStringLiteral("RDBD")))
            apply(cxStdRGrid, RDBD, *l);
    }
}

void TFStdDev::resetLayouts()
{
    // The stored layouts are removed, and each grid made with a model loses its grouping and sort
    // and returns to its designed columns.
    GridLayoutStore store = layoutStore();
    store.remove();
    for (TStdGridView *v : {DBG, DBD.ifMade(), RDBD.ifMade()}) {
        if (!v || !v->model())
            continue;
        v->setGroupField(QString());
        v->setSortFields({});
        v->resetLayout();
    }
    AGruplama->setChecked(false);
    // The list reopens with the order the subclass gave.
    tDBG->close();
    tDBG->eOrder = property("designOrder").toString();
    load();
}

std::optional<QStringList> TFStdDev::askRequiredFields(const QStringList &fields, const QStringList &current)
{
    return chooseFields(this, QStringLiteral("FZorunluAlanlar"), QStringLiteral("Zorunlu Alanları Seç"), *tDBG, fields,
                        current);
}

void TFStdDev::chooseRequiredFields()
{
    // Required fields can be chosen only from session level 5 upward.
    if (m_sdm.context().sessionLevel < 5) {
        Messages::ShowMessage(QStringLiteral("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz."));
        return;
    }
    // Only data fields are offered; calculated and lookup fields cannot be required.
    QStringList fields;
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        if (tDBG->field(i)->isData())
            fields << tDBG->field(i)->fieldName;
    }
    const auto chosen = askRequiredFields(fields, FormMeta::requiredFields(ZorunluAlanlar));
    if (!chosen)
        return;
    FormMeta meta(m_sdm.DB, m_sdm.settings());
    // The stored text may hold fewer fields than were chosen; when parsing it back gives fewer
    // names a warning says so, and only the names that fit are saved and marked.
    const QString text = FormMeta::requiredText(*chosen);
    if (FormMeta::requiredFields(text).size() < chosen->size())
        Messages::Warning(QStringLiteral("Zorunlu alan listesi sığmadığı için bazı alanlar kaydedilemedi."));
    // A failed save shows the database's last error and keeps the previous required fields.
    if (!meta.saveRequiredFields(formName(), FormMeta::requiredFields(text))) {
        Messages::Error(m_sdm.DB.lastError().text());
        return;
    }
    ZorunluAlanlar = text;
    markRequired();
}

void TFStdDev::deleteFormDesign()
{
    if (!Messages::ConfirmDestructive(QStringLiteral("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?")))
        return;
    // The form row is deleted after the first question; the column layouts go only when the second
    // question is also answered yes. Changes show after the window is reopened.
    FormMeta(m_sdm.DB, m_sdm.settings()).deleteDesign(formName());
    if (Messages::ConfirmDestructive(QStringLiteral("Kolon Tasarımları da Silinsin mi ?")))
        layoutStore().remove();
    Messages::ShowMessage(QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız"));
}

void TFStdDev::saveFormSize()
{
    if (!Messages::ConfirmDestructive(QStringLiteral("Form Boyutları Değiştirilecektir; Emin misiniz ?")))
        return;
    // Inside an MDI frame the frame's size is stored, since that is what the user resized.
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    FormMeta(m_sdm.DB, m_sdm.settings()).saveSize(formName(), frame->width(), frame->height());
}

void TFStdDev::copyToClipboard()
{
    // The active grid's selected rows go to the clipboard as text.
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setText(activeGrid()->clipboardText(true));
}

int TFStdDev::pasteRows(const QString &text)
{
    // Returns the number of rows added; nothing is pasted without the add right, on a read-only
    // window or with a closed list.
    if (!may(FormRights.add) || ReadOnly || !tDBG->isActive())
        return 0;
    const StdDevRules::PastedTable table = StdDevRules::pastedTable(*tDBG, text);
    if (table.rows.isEmpty())
        return 0;
    const QVector<QString> &fields = table.fields;
    const QStringList &missing = table.missing;
    // Columns of the pasted header that are not in the list are named, and pasting goes on without
    // them only if the user agrees.
    if (!missing.isEmpty()
        && !Messages::Confirm(QStringLiteral("Listede bulunmayan kolonlar : ") + missing.join(QStringLiteral(", "))
                              + QStringLiteral(". Bu kolonlar olmadan devam edilsin mi?")))
        return 0;
    int added = 0;
    for (const QStringList &cells : table.rows) {
        try {
            tDBG->append();
            for (int c = 0; c < cells.size() && c < fields.size(); ++c) {
                // A column with an empty field name is skipped, and a value that cannot be
                // converted to the field's kind leaves the field as the new row had it.
                if (fields[c].isEmpty())
                    continue;
                TField *f = tDBG->fieldByName(fields[c]);
                const QVariant v = StdDevRules::pastedValue(cells[c], f->kind);
                if (v.isValid())
                    f->setValue(v);
            }
        } catch (const std::exception &e) {
            // An error while filling a row or a failed post cancels that row and stops; rows
            // before it stay posted, so a failure on the third of five rows returns 2.
            Messages::Error(QString::fromUtf8(e.what()));
            tDBG->cancel();
            break;
        }
        if (!postList(false)) {
            tDBG->cancel();
            break;
        }
        ++added;
    }
    return added;
}

void TFStdDev::openRecordHistory()
{
    // Needs the hook and an open list with rows; the record number is the current row's first
    // field and the table name is passed without double quotes.
    if (!recordHistory() || !tDBG->isActive() || tDBG->isEmpty())
        return;
    QString table = tDBG->TableNameFind();
    table.remove(QLatin1Char('"'));
    recordHistory()(m_sdm, table, tDBG->field(0)->asString());
}

void TFStdDev::runListOutput(const QString &fileType)
{
    // The output works on the active page's grid, titled with the window title.
    if (listOutput())
        listOutput()(*this, *activeGrid(), windowTitle(), fileType);
}

void TFStdDev::setLanguage(const QString &code)
{
    ProgramContext &context = m_sdm.context();
    // The code is stored in lower case, "EN" as "en"; a foreign language translates the window
    // again, while Turkish puts back the design texts.
    context.setSessionLanguage(code.toLower());
    if (context.foreignLanguage)
        FormTranslation::translateWindow(this, true);
    else
        restoreDesignTexts();
    // The grids' own texts follow the same language; grids not made yet take them when made.
    applyGridTexts(!context.foreignLanguage);
}

// The grids' own texts (filter row, footer) in the session's language; grids not made yet take
// them when they are made.
void TFStdDev::applyGridTexts(bool turkish)
{
    // Only the list grid always exists; the record and detail grids are updated when made.
    for (TStdGrid *g : {cxStdGrid, cxStdRGrid.ifMade(), cxStdDGrid.ifMade()}) {
        if (g)
            g->setTexts(turkish);
    }
}

void TFStdDev::restoreDesignTexts()
{
    // Texts saved as "designText" on the window and its children are put back, and each data set
    // gets back its display labels from "designLabels".
    const QVariant title = property("designText");
    if (title.isValid())
        setWindowTitle(title.toString());
    const auto all = findChildren<QObject *>();
    for (QObject *o : all) {
        const QVariant text = o->property("designText");
        if (text.isValid())
            FormTranslation::setComponentText(o, text.toString());
    }
    for (TDDSet *ds : findChildren<TDDSet *>()) {
        const QVariantMap labels = ds->property("designLabels").toMap();
        for (auto it = labels.cbegin(); it != labels.cend(); ++it)
            ds->setDisplayLabel(it.key(), it.value().toString());
    }
    // The page caption is rebuilt so the title bar shows the restored text.
    refreshCaption();
}
