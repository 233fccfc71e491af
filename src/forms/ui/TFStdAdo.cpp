/*
 * Implements a table form with list, record and detail tab pages, built lazily by ensureCreated on
 * first show or first command. That call reads the form's settings and .tnm file, builds the
 * widgets, declares lookup fields, opens the list and builds the record editors, in that order.
 * tDBG is the list's data set, shared by the grid, the filter boxes, the tab bar and the record
 * page's bound editors. tRDBD is a sub-grid of the record linked through RecordDetailLink, and TSD
 * shows the detail table. Rights resolved by window title enable the commands, and optional
 * features are static function hooks whose emptiness disables their items.
 */
#include "forms/ui/TFStdAdo.h"

#include "forms/DataSetTotals.h"
#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/DDSetModel.h"
#include "core/IniFile.h"
#include "core/MorvaniDB.h"
#include "core/ProgramContext.h"
#include "core/SchemaService.h"
#include "core/SettingsStore.h"
#include "core/SqlDialect.h"
#include "core/UiSeam.h"
#include "forms/GridFilterSql.h"
#include "forms/ui/FieldBinder.h"
#include "forms/ui/TFStdDev.h"
#include "security/PasswordPrompts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSqlQuery>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Section names of the form's .tnm settings; readSettings and saveFormDesign use the same texts,
// so changing one makes stored values unreachable.
const QString kGenel = QStringLiteral("Genel");
const QString kAlanlar = QStringLiteral("Alanlar");
const QString kZorunlu = QStringLiteral("Zorunlu Alanlar");
const QString kTabs = QStringLiteral("Ilk Formdaki Tab Ayarlari");
const QString kDetayAlanlar = QStringLiteral("Detay Alanlar");
const QString kRecDetayAlanlar = QStringLiteral("Record Form Detay Alanlar");
const QString kRecDetayParam = QStringLiteral("Record Form Detay Parametreleri");
const QString kFormAlanlar = QStringLiteral("Formda Gözükecek Alanlar");
const QString kSaveFailed = QStringLiteral("Kayıt yapılamadı : ");

// Blob and Graphic fields get no line editor; buildRecordForm gives the first of them the picture
// panel.
bool isPictureKind(FieldKind k)
{
    return k == FieldKind::Blob || k == FieldKind::Graphic;
}

// The sub-grid's edit button column: its editor carries a "..." button.
class EditButtonDelegate : public QStyledItemDelegate
{
public:
    // The callback is kept and copied into every editor this delegate creates.
    EditButtonDelegate(std::function<void()> pressed, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_pressed(std::move(pressed))
    {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line-edit editor gets the trailing "..." action; any other editor is returned
        // unchanged.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            QAction *a = line->addAction(QIcon(), QLineEdit::TrailingPosition);
            a->setText(QStringLiteral("..."));
            a->setObjectName(QStringLiteral("EditButton"));
            const auto pressed = m_pressed;
            // The action and its connection belong to the line edit, so they go away with the
            // editor when editing ends.
            QObject::connect(a, &QAction::triggered, line, [pressed] { pressed(); });
        }
        return editor;
    }

private:
    std::function<void()> m_pressed;
};

// Creates a named push button, appends it to the given layout and returns it for the caller's
// member pointer.
QPushButton *button(QWidget *parent, QLayout *layout, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

} // namespace

TFStdAdo::TFStdAdo(TFSDM &sdm, QWidget *parent)
    : TFormML(parent)
    , m_sdm(sdm)
    , m_rights(&sdm.services())
    , m_commands(&sdm.services())
{
    // Both data sets are children of the form and exist before any widget, so ensureCreated can
    // configure them before building the pages.
    tDBG = new TDDSet(this, QStringLiteral("tDBG"));
    tRDBD = new TDDSet(this, QStringLiteral("tRDBD"));
    Binder = new FieldBinder(this);
    // The binder asks before each edit; FormRights is filled by applyRights, so the decision
    // follows the rights current at that moment.
    Binder->mayEdit = [this](TDDSet &) { return may(FormRights.edit); };
}

TFStdAdo::~TFStdAdo() = default;

bool TFStdAdo::may(bool granted) const
{
    return m_rights.may(granted);
}

QString TFStdAdo::setting(const QString &section, const QString &key, const QString &def) const
{
    return m_sdm.settings().ConfigRead(section, key, def);
}

QString TFStdAdo::tnm(const QString &section, const QString &key, const QString &def) const
{
    return m_sdm.settings().TnmRead(formName(), section, key, def);
}

QString TFStdAdo::formName() const
{
    // An unnamed form reads and writes the settings of "FGeneric".
    return objectName().isEmpty() ? QStringLiteral("FGeneric") : objectName();
}

void TFStdAdo::readSettings()
{
    // missing entries are written back with the form's current values
    QList<QPair<QString, QString>> cols;
    // Each listed column's caption is replaced by the stored one, with the code's caption as the
    // default.
    for (const auto &c : Columns)
        cols << qMakePair(c.first, tnm(kAlanlar, c.first, c.second));
    Columns = cols;
    m_dateFilterOn = tnm(kGenel, QStringLiteral("Tarih Filitresi Aktif"), QStringLiteral("0"))
        == QLatin1String("1");
    m_dateField
        = tnm(kGenel, QStringLiteral("Tablodaki Tarih Alaninin Adi"), QStringLiteral("TARIH"));
    // the date filter covers whole days, so a field holding a time too needs nothing more
    tnm(kGenel, QStringLiteral("Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor"),
        QStringLiteral("0"));
    m_listReadOnly = tnm(kGenel, QStringLiteral("Listeden Bilgi Girilemesin"), QStringLiteral("0"))
        == QLatin1String("1");
    m_detailReadOnly
        = tnm(kGenel, QStringLiteral("Detay Listeden Bilgi Girilemesin"), QStringLiteral("0"))
        == QLatin1String("1");
    TabAlani = tnm(kTabs, QStringLiteral("Tab de kullanilacak Alan"), TabAlani).trimmed();
    // The current width is the default; a non-numeric stored width becomes 0 through toInt.
    TabGenislik
        = tnm(kTabs, QStringLiteral("Tab Genisligi"), QString::number(TabGenislik)).toInt();
    TabSQL = tnm(kTabs, QStringLiteral("SQL"), TabSQL);
    EditButtonColumn
        = tnm(kRecDetayParam, QStringLiteral("Edit Buton Kolonu"), EditButtonColumn).trimmed();
    AutoOpenColumn
        = tnm(kRecDetayParam, QStringLiteral("Otomatik Acilacak Kolon"), AutoOpenColumn).trimmed();
    const QString titles = QStringLiteral("Başlık");
    // Defaults Liste, Kayit and Detay; the list, record and detail pages read these by index 0, 1
    // and 2.
    m_pageTitles = {tnm(titles, QStringLiteral("Liste Başlığı"), QStringLiteral("Liste")),
                    tnm(titles, QStringLiteral("Kart Başlığı"), QStringLiteral("Kayit")),
                    tnm(titles, QStringLiteral("Detay Başlığı"), QStringLiteral("Detay"))};
    // the file's own columns (written by "Form Tasarımını Kaydet") and required fields
    for (const auto &c : DetailColumns)
        tnm(kDetayAlanlar, c.first, c.second);
    for (const auto &c : RecordDetailColumns)
        tnm(kRecDetayAlanlar, c.first, c.second);
    m_required.clear();
    // The .tnm file is then read directly. A section present in the file replaces the whole column
    // list, with keys upper-cased; an absent or empty section leaves the code's list.
    IniFile ini(m_sdm.settings().tnmPath(formName()));
    ini.load();
    const auto fileColumns = [&ini](const QString &section,
                                    QList<QPair<QString, QString>> &columns) {
        QList<QPair<QString, QString>> fileCols;
        for (const QString &k : ini.keys(section))
            fileCols << qMakePair(k.toUpper(), ini.value(section, k));
        if (!fileCols.isEmpty())
            columns = fileCols;
    };
    fileColumns(kAlanlar, Columns);
    fileColumns(kDetayAlanlar, DetailColumns);
    fileColumns(kRecDetayAlanlar, RecordDetailColumns);
    // Required fields come from the file only and are reset on every read.
    for (const QString &k : ini.keys(kZorunlu))
        m_required << qMakePair(k.toUpper(), ini.value(kZorunlu, k));
    QStringList shown;
    for (const QString &k : ini.keys(kFormAlanlar))
        shown << k.toUpper();
    // FormFields is replaced only when the file lists fields, so an empty section keeps the
    // subclass's choice.
    if (!shown.isEmpty())
        FormFields = shown;
}

void TFStdAdo::buildTitleStrip(QVBoxLayout *main)
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *strip = new QHBoxLayout(Panel1);
    strip->setContentsMargins(6, 2, 6, 2);
    LblFormAdi = new QLabel(windowTitle(), Panel1);
    LblFormAdi->setObjectName(QStringLiteral("LblFormAdi"));
    QFont bold = LblFormAdi->font();
    bold.setBold(true);
    // The title font is 1.3 times the label's default point size, so a 9-point font becomes 11.7
    // points.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    LblFormAdi->setFont(bold);
    strip->addWidget(LblFormAdi, 1);
    // Builds an auto-raised tool button with a standard style icon and tooltip and appends it to
    // the strip.
    auto mark = [this, strip](const char *name, QStyle::StandardPixmap icon, const QString &hint) {
        auto *b = new QToolButton(Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(hint);
        strip->addWidget(b);
        return b;
    };
    LogImage = mark("LogImage", QStyle::SP_FileDialogDetailedView,
                    QStringLiteral("Log Tutma Aktif ; Kayıt Geçmişi İçin Tıklayınız"));
    GuvenlikImage = mark("GuvenlikImage", QStyle::SP_VistaShield,
                         QStringLiteral("Güvenlik Sistemi Devrede, Yetkiler İçin Tıklayınız"));
    RapImg = mark("RapImg", QStyle::SP_FileDialogContentsView,
                  QStringLiteral("Rapor Hazırlamak İçin Tıklayınız"));
    LOGO = new QLabel(Panel1);
    LOGO->setObjectName(QStringLiteral("LOGO"));
    // The logo is the window icon at 24 by 24, taken once when the strip is built.
    LOGO->setPixmap(windowIcon().pixmap(24, 24));
    strip->addWidget(LOGO);
    connect(LogImage, &QToolButton::clicked, this, &TFStdAdo::showHistory);
    // Both click handlers test their hook again, since refreshTitleStrip only disables the buttons
    // and the hooks are static.
    connect(GuvenlikImage, &QToolButton::clicked, this, [this] {
        if (rightsEditor())
            rightsEditor()(this);
    });
    connect(RapImg, &QToolButton::clicked, this, [this] {
        if (reportDesigner())
            reportDesigner()(*this);
    });
    main->addWidget(Panel1);
}

// The marks follow the session: logging while a user works, rights while they are checked.
void TFStdAdo::refreshTitleStrip()
{
    // Returns quietly when the strip has not been built yet.
    if (!Panel1)
        return;
    LblFormAdi->setText(windowTitle());
    // The log mark shows only while the connection has a user code, and the rights mark only while
    // rights are checked.
    LogImage->setVisible(!m_sdm.DB.eUserCode.isEmpty());
    GuvenlikImage->setVisible(m_rights.checking());
    GuvenlikImage->setEnabled(bool(rightsEditor()));
    RapImg->setEnabled(bool(reportDesigner()));
}

void TFStdAdo::buildUi()
{
    // The order matters: the strip and the tab widget come first, then the pages in tab order
    // (list 0, record 1, detail 2). The popup menu follows because it needs DBG, and
    // connectCommands comes last because it needs every button.
    auto *main = new QVBoxLayout(this);
    buildTitleStrip(main);
    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    main->addWidget(PC);
    buildListPage();
    buildRecordPage();
    buildDetailPage();
    buildPopupMenu();
    connectCommands();
}

void TFStdAdo::buildListPage()
{
    TSG = new QWidget;
    TSG->setObjectName(QStringLiteral("TSG"));
    PC->addTab(TSG, m_pageTitles.value(0));
    auto *list = new QVBoxLayout(TSG);
    auto *bar = new QHBoxLayout;
    list->addLayout(bar);
    // BtnPost on the list page reads Kapat and closes the form; connectCommands connects it to
    // reject.
    BtnPost = button(TSG, bar, "BtnPost", QStringLiteral("Kapa&t"));
    NewRec = button(TSG, bar, "NewRec", QStringLiteral("&Ekle"));
    EditRec = button(TSG, bar, "EditRec", QStringLiteral("&Yenile"));
    DeleteRec = button(TSG, bar, "DeleteRec", QStringLiteral(" &Sil"));
    SelectRec = button(TSG, bar, "SelectRec", QStringLiteral(" Se&ç"));
    CloneRec = button(TSG, bar, "CloneRec", QStringLiteral("Ç&oğalt"));
    PrintRec = button(TSG, bar, "PrintRec", QStringLiteral("Ya&z"));
    Report = button(TSG, bar, "Report", QStringLiteral("&Listele"));
    BtnDetay = button(TSG, bar, "BtnDetay", QStringLiteral("&Detay"));
    btnFilitrele = button(TSG, bar, "btnFilitrele", QStringLiteral("&Filtrele"));

    PFilter = new QWidget(TSG);
    PFilter->setObjectName(QStringLiteral("PFilter"));
    // The filter layout starts empty; buildFilterPanel fills it after readSettings has set
    // Columns.
    new QHBoxLayout(PFilter);
    list->addWidget(PFilter);

    DBG = new QTableView(TSG);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The grid shows tDBG through a DDSetModel, so cursor moves and edits go to the same data set
    // the record page binds.
    dsDBG = new DDSetModel(tDBG, this);
    DBG->setModel(dsDBG);
    list->addWidget(DBG);
    TabG = new TStdTabBar(TSG);
    list->addWidget(TabG);

    auto *bottom = new QHBoxLayout;
    list->addLayout(bottom);
    EAra = new QLineEdit(TSG);
    EAra->setObjectName(QStringLiteral("EAra"));
    bottom->addWidget(EAra);
    BBul = button(TSG, bottom, "BBul", QStringLiteral("&Bul"));
    LCount = new QLabel(TSG);
    LCount->setObjectName(QStringLiteral("LCount"));
    bottom->addWidget(LCount);
    EkFilitre = new QLabel(TSG);
    EkFilitre->setObjectName(QStringLiteral("EkFilitre"));
    EkFilitre->setStyleSheet(QStringLiteral("color: red"));
    bottom->addWidget(EkFilitre);
    SBEkFilitre = button(TSG, bottom, "SBEkFilitre", QStringLiteral("..."));
    SBEkFilitre->setToolTip(QStringLiteral("Ek Filitreler Girmenizi Sağlar"));
    cbTarihFiltreVar = new QCheckBox(QStringLiteral("Tari&h Filtresi Var"), TSG);
    cbTarihFiltreVar->setObjectName(QStringLiteral("cbTarihFiltreVar"));
    bottom->addWidget(cbTarihFiltreVar);
    const QDate today = m_sdm.context().today();
    // Both date boxes start at the session's today with the same format and calendar popup; the
    // loop takes the members' addresses to create each.
    for (QDateEdit **e : {&TarihBas, &TarihBit}) {
        *e = new QDateEdit(today, TSG);
        (*e)->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        (*e)->setCalendarPopup(true);
        bottom->addWidget(*e);
    }
    TarihBas->setObjectName(QStringLiteral("TarihBas"));
    TarihBit->setObjectName(QStringLiteral("TarihBit"));
    // Reflects the stored date-filter switch, so readSettings must run before this page is built;
    // no signal is connected yet.
    cbTarihFiltreVar->setChecked(m_dateFilterOn);
}

void TFStdAdo::buildRecordPage()
{
    TSR = new QWidget;
    TSR->setObjectName(QStringLiteral("TSR"));
    PC->addTab(TSR, m_pageTitles.value(1));
    auto *rec = new QVBoxLayout(TSR);
    SCB = new QScrollArea(TSR);
    SCB->setObjectName(QStringLiteral("SCB"));
    SCB->setWidgetResizable(true);
    rec->addWidget(SCB);
    RDBD = new QTableView(TSR);
    RDBD->setObjectName(QStringLiteral("RDBD"));
    RDBD->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The sub-grid's model wraps tRDBD, which stays closed until openRecordDetail opens it.
    dsRDBD = new DDSetModel(tRDBD, this);
    RDBD->setModel(dsRDBD);
    rec->addWidget(RDBD);
    PAltToplam = new QWidget(TSR);
    PAltToplam->setObjectName(QStringLiteral("PAltToplam"));
    auto *totals = new QHBoxLayout(PAltToplam);
    LAltToplam = new QLabel(PAltToplam);
    LAltToplam->setObjectName(QStringLiteral("LAltToplam"));
    totals->addWidget(LAltToplam);
    rec->addWidget(PAltToplam);
    auto *rbar = new QHBoxLayout;
    rec->addLayout(rbar);
    BtnKaydet = button(TSR, rbar, "BtnKaydet", QStringLiteral("&Kaydet"));
    BtnVazgec = button(TSR, rbar, "BtnVazgec", QStringLiteral("&Vazgeç"));
    BitBtn10 = button(TSR, rbar, "BitBtn10", QStringLiteral("Kaydet ve &Yeni"));
    BitBtn22 = button(TSR, rbar, "BitBtn22", QStringLiteral("Satır &Sil  "));
    KYaz = button(TSR, rbar, "KYaz", QStringLiteral("Kaydet ve Ya&zdır"));
    // The sub-grid, its totals and its delete button are hidden here and shown by openRecordDetail
    // only when a record detail table is configured.
    buildRecordDetail();
}

void TFStdAdo::connectCommands()
{
    connect(BtnPost, &QPushButton::clicked, this, &QDialog::reject);
    connect(NewRec, &QPushButton::clicked, this, &TFStdAdo::newRecord);
    connect(EditRec, &QPushButton::clicked, this, &TFStdAdo::editRecord);
    // Double-clicking a row opens it on the record page, the same as Yenile.
    connect(DBG, &QTableView::doubleClicked, this, &TFStdAdo::editRecord);
    connect(DeleteRec, &QPushButton::clicked, this, &TFStdAdo::deleteRecords);
    connect(CloneRec, &QPushButton::clicked, this, &TFStdAdo::copyRecord);
    connect(SelectRec, &QPushButton::clicked, this, &TFStdAdo::selectRecord);
    connect(btnFilitrele, &QPushButton::clicked, this, &TFStdAdo::applyFilter);
    connect(BBul, &QPushButton::clicked, this, [this] { search(EAra->text()); });
    connect(EAra, &QLineEdit::returnPressed, this, [this] { search(EAra->text()); });
    connect(EAra, &QLineEdit::textEdited, this, [this](const QString &t) {
        // typing searches at once while the list is small enough
        const QString key = SelectMode
            ? QStringLiteral("SECMODU nda otomatik arama yapilacak maximum kayit sayisi")
            : QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi");
        const int limit = setting(QStringLiteral("Genel Tanimlar"), key,
                                  SelectMode ? QStringLiteral("2000") : QStringLiteral("100"))
                              .toInt();
        // In normal mode with the default limit 100, a list of 150 rows searches only on Enter or
        // Bul; in select mode the default limit is 2000.
        if (tDBG->recordCount() <= limit)
            search(t);
    });
    connect(SBEkFilitre, &QPushButton::clicked, this, &TFStdAdo::enterExtraFilter);
    // Switching the date filter on or off refilters at once.
    connect(cbTarihFiltreVar, &QCheckBox::toggled, this, &TFStdAdo::applyFilter);
    // The result of saveRecord is dropped here, while BitBtn10 uses it to decide whether to start
    // a new record.
    connect(BtnKaydet, &QPushButton::clicked, this, [this] { saveRecord(); });
    connect(BtnVazgec, &QPushButton::clicked, this, &TFStdAdo::cancelRecord);
    connect(BitBtn10, &QPushButton::clicked, this, [this] {
        if (saveRecord())
            newRecord();
    });
    connect(BitBtn22, &QPushButton::clicked, this, &TFStdAdo::deleteRecordDetailRow);
    connect(KYaz, &QPushButton::clicked, this, &TFStdAdo::saveAndPrint);
    connect(PrintRec, &QPushButton::clicked, this, &TFStdAdo::printRecord);
    connect(Report, &QPushButton::clicked, this, &TFStdAdo::listCommand);
    connect(BtnDetay, &QPushButton::clicked, this, &TFStdAdo::showDetails);
    connect(TabG, &TStdTabBar::chosen, this, &TFStdAdo::selectTab);
}

void TFStdAdo::buildFilterPanel()
{
    // One box per listed column, named after its field so filterBox can find it, with the caption
    // as placeholder; Enter in any box refilters.
    auto *lay = PFilter->layout();
    for (const auto &c : Columns) {
        auto *e = new QLineEdit(PFilter);
        e->setObjectName(c.first);
        e->setPlaceholderText(c.second);
        lay->addWidget(e);
        connect(e, &QLineEdit::returnPressed, this, &TFStdAdo::applyFilter);
    }
    SBSil = new QPushButton(QStringLiteral("X"), PFilter);
    SBSil->setObjectName(QStringLiteral("SBSil"));
    SBSil->setToolTip(QStringLiteral("Filitreleri Kaldırıp Tüm Kayıtları Gösterir"));
    lay->addWidget(SBSil);
    connect(SBSil, &QPushButton::clicked, this, &TFStdAdo::clearFilters);
}

void TFStdAdo::buildRecordForm()
{
    // the editors of an earlier form go with their page
    if (QWidget *old = SCB->takeWidget()) {
        // Editors bound inside the old page are unbound before the page is scheduled for deletion,
        // so the binder holds no editor of a page that is going away.
        for (QWidget *e : Binder->editors())
            if (e && old->isAncestorOf(e))
                Binder->unbind(e);
        old->deleteLater();
    }
    // The picture members pointed into the old page, so they are reset before the new page may
    // create them again.
    PResim = nullptr;
    ResimLabel = nullptr;
    BtnResimYukle = BtnResimSil = nullptr;
    m_pictureField.clear();
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PKayit"));
    auto *form = new QFormLayout(page);
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        TField *f = tDBG->field(i);
        if (isPictureKind(f->kind)) {
            // the first picture field gets the picture panel; other binary fields no editor
            if (m_pictureField.isEmpty())
                m_pictureField = f->fieldName;
            continue;
        }
        // With a FormFields list only the fields it names get editors, compared
        // case-insensitively; with an empty list every field that is not a picture field gets one.
        if (!FormFields.isEmpty() && !FormFields.contains(f->fieldName, Qt::CaseInsensitive))
            continue;
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QStringLiteral("E") + f->fieldName);
        QString caption = f->fieldName;
        // The caption comes from the listed column whose name matches the field; without one it
        // stays the field name.
        for (const auto &c : Columns)
            if (c.first.compare(f->fieldName, Qt::CaseInsensitive) == 0)
                caption = c.second;
        auto *label = new QLabel(caption, page);
        label->setObjectName(QStringLiteral("L") + f->fieldName);
        form->addRow(label, edit);
        Binder->bind(edit, tDBG, f->fieldName);
        // Identity and read-only fields are shown but disabled.
        if (f->identity || f->readOnly)
            edit->setEnabled(false);
    }
    if (!m_pictureField.isEmpty()) {
        PResim = new QWidget(page);
        PResim->setObjectName(QStringLiteral("PResim"));
        auto *lay = new QVBoxLayout(PResim);
        ResimLabel = new QLabel(PResim);
        ResimLabel->setObjectName(QStringLiteral("ResimLabel"));
        ResimLabel->setFixedSize(160, 160);
        ResimLabel->setFrameShape(QFrame::Box);
        ResimLabel->setAlignment(Qt::AlignCenter);
        lay->addWidget(ResimLabel);
        auto *bar = new QHBoxLayout;
        lay->addLayout(bar);
        BtnResimYukle = button(PResim, bar, "BtnResimYukle", QStringLiteral("Resim Yükle"));
        BtnResimSil = button(PResim, bar, "BtnResimSil", QStringLiteral("Resmi Sil"));
        connect(BtnResimYukle, &QPushButton::clicked, this, [this] {
            if (const auto path = askPictureFile())
                loadPicture(*path);
        });
        connect(BtnResimSil, &QPushButton::clicked, this, &TFStdAdo::clearPicture);
        form->addRow(PResim);
    }
    SCB->setWidget(page);
    // The binder fills the new editors from the current row and refreshPicture fills the picture
    // panel.
    Binder->refresh();
    refreshPicture();
}

QLineEdit *TFStdAdo::filterBox(const QString &field) const
{
    // Null before the filter panel exists.
    return PFilter ? PFilter->findChild<QLineEdit *>(field) : nullptr;
}

QWidget *TFStdAdo::recordEditor(const QString &field) const
{
    return Binder->editorOf(tDBG, field);
}

void TFStdAdo::ensureCreated()
{
    // Builds only once. m_created is set before the work starts, so a command reached during the
    // build does not start it again.
    if (m_created)
        return;
    m_created = true;
    readSettings();
    buildUi();
    buildFilterPanel();
    // The table name and key fields must be set before declareFields and openList use the data
    // set.
    tDBG->eTableName = TableName;
    if (!KeyFields.isEmpty())
        tDBG->setKeyFields(KeyFields);
    for (const auto &c : Columns)
        tDBG->setDisplayLabel(c.first, c.second);
    declareFields();
    openList();
    buildTabs();
    buildRecordForm();
    // The picture follows cursor moves and reloads of the list.
    connect(tDBG, &TDDSet::currentChanged, this, [this] { refreshPicture(); });
    connect(tDBG, &TDDSet::dataReset, this, [this] { refreshPicture(); });
    // Rights are applied last, once every button they enable exists.
    applyRights();
}

void TFStdAdo::showEvent(QShowEvent *event)
{
    // ensureCreated comes first because refreshCommands and the base show need the built widgets.
    ensureCreated();
    refreshCommands();
    TFormML::showEvent(event);
}

QString TFStdAdo::columnTerm(const QString &field, const QString &typed) const
{
    // A field the data set lacks is treated as a string.
    const TField *f = tDBG->findField(field);
    FilterCriterion c;
    c.field = field;
    c.kind = f ? f->kind : FieldKind::String;
    for (const LookupColumn &l : m_lookups) {
        if (l.name.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        // the term is built on the lookup table's result field, of that column's kind
        c.lookupKeys = l.lookup.keyFields;
        c.lookupTable = l.lookup.table;
        c.lookupTableKeys = l.lookup.tableKeys;
        c.lookupResult = l.lookup.resultField;
        c.kind = FieldKind::String;
        for (const ColumnInfo &ci : m_sdm.DB.columns(l.lookup.table)) {
            if (ci.name.compare(l.lookup.resultField, Qt::CaseInsensitive) == 0)
                c.kind = ci.kind;
        }
    }
    return GridFilterSql::typedTerm(c, typed, m_sdm.DB.dialect());
}

// Joins the terms of the non-blank filter boxes, the date range (when switched on and the table
// has the date field), the tab's filter and the extra filter through GridFilterSql::combine.
QString TFStdAdo::filterCondition() const
{
    QStringList parts;
    for (const auto &c : Columns) {
        QLineEdit *e = filterBox(c.first);
        if (e && !e->text().trimmed().isEmpty())
            parts << columnTerm(c.first, e->text());
    }
    if (cbTarihFiltreVar && cbTarihFiltreVar->isChecked() && tDBG->findField(m_dateField)) {
        // whole days, so a field that holds a time too is covered up to the day's end
        parts << GridFilterSql::dateFilter(m_dateField, TarihBas->date(), TarihBit->date(),
                                           m_sdm.DB.dialect());
    }
    parts << m_tabFilter << EkFiltre;
    return GridFilterSql::combine(parts);
}

void TFStdAdo::openList()
{
    const QString cond = filterCondition();
    tDBG->eFilter = cond;
    // The row limit applies only without a condition: with MaxKayit 500 and no filter at most 500
    // rows are read, and any filter lifts the limit.
    tDBG->eTop = cond.isEmpty() && MaxKayit > 0 ? QString::number(MaxKayit) : QString();
    // Lookup values are reloaded before each open, so the calculated columns show current values.
    loadLookups();
    try {
        tDBG->close();
        tDBG->open();
    } catch (const std::exception &e) {
        // a table of an older version: add the columns the form expects, when the user agrees
        if (!m_sdm.ui().confirm(
                m_commands.tr(QStringLiteral(
                    "Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?"))
                + QStringLiteral("\n\nHata Mesajı : ") + QString::fromUtf8(e.what())
                + QLatin1Char('\n') + TableName))
            return;
        try {
            // A failure while adding columns is reported but not thrown further; the list is
            // finished only if the data set ended up active.
            m_sdm.schema().AddMissingFields(*tDBG);
        } catch (const std::exception &e2) {
            m_commands.failure({}, QString::fromUtf8(e2.what()));
        }
        if (!tDBG->isActive())
            return;
    }
    // only the listed columns show in the grid
    TStdAdoDetail::showListed(DBG, dsDBG, Columns);
    // The count text is flagged as cut when there was no condition, a limit was set and at least
    // that many rows came back.
    const int n = tDBG->recordCount();
    LCount->setText(StdDevRules::listCountText(n, m_sdm.context().foreignLanguage,
                                               cond.isEmpty() && MaxKayit > 0 && n >= MaxKayit));
}

bool TFStdAdo::postList()
{
    // kSaveFailed prefixes the message shown when posting fails; the result says whether tDBG was
    // posted.
    return m_commands.post(*tDBG, kSaveFailed);
}

void TFStdAdo::applyFilter()
{
    ensureCreated();
    // Pending edits are posted first; when posting fails the list is not reopened, so the edited
    // row stays as it is.
    if (postList())
        openList();
}

void TFStdAdo::clearFilters()
{
    // Clears every line edit under PFilter and refilters; the tab, date and extra filters are not
    // touched.
    for (QLineEdit *e : PFilter->findChildren<QLineEdit *>())
        e->clear();
    applyFilter();
}

bool TFStdAdo::search(const QString &text)
{
    ensureCreated();
    if (text.isEmpty())
        return false;
    // With no SearchField, the first listed column is searched.
    const QString field
        = SearchField.isEmpty() && !Columns.isEmpty() ? Columns.first().first : SearchField;
    const TField *f = tDBG->findField(field);
    if (!f)
        return false;
    QDate day;
    // Date fields need the full dd.MM.yyyy form; an entry with only day and month does not parse
    // and is refused with a warning.
    if (FieldKinds::isDateTime(f->kind)) {
        day = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        if (!day.isValid()) {
            m_commands.warning(QStringLiteral("Tarihi Lütfen Tam Giriniz !"));
            return false;
        }
    }
    const int row = StdDevRules::findRow(*tDBG, *f, text, day);
    if (row < 0)
        return false;
    tDBG->moveTo(row);
    // The grid's current cell moves to the found row, in the searched field's column.
    DBG->setCurrentIndex(dsDBG->index(row, dsDBG->columnOfField(f->fieldName)));
    return true;
}

void TFStdAdo::enterExtraFilter()
{
    ensureCreated();
    // The extra filter is only reachable after the operation password.
    if (!PasswordPrompts(m_sdm).askOperationPassword(QStringLiteral("Ek Filitre Şifresi")))
        return;
    const auto typed = m_sdm.ui().input(QStringLiteral("Ek Filitre"),
                                        QStringLiteral("Ek Filitreyi Giriniz"), EkFiltre);
    if (!typed)
        return;
    const QString cond = typed->trimmed();
    // a condition only: no second statement, no comment cutting off the rest of the query,
    // and it must run against the table
    bool ok = !cond.contains(QLatin1Char(';')) && !cond.contains(QStringLiteral("--"))
        && !cond.contains(QStringLiteral("/*"));
    // A non-empty condition is tried in a COUNT(*) query on the table; if the query fails, the
    // entry is rejected and the previous extra filter stays. An empty entry skips the test and
    // clears the extra filter.
    if (ok && !cond.isEmpty()) {
        QSqlQuery q = m_sdm.DB.query();
        ok = m_sdm.DB.exec(q, QStringLiteral("SELECT COUNT(*) FROM ")
                                  + SqlDialect::tableRef(TableName) + QStringLiteral(" WHERE (")
                                  + cond + QLatin1Char(')'));
    }
    if (!ok) {
        m_commands.failure(QStringLiteral("Ek Filitre"), QStringLiteral(" : ") + cond);
        return;
    }
    EkFiltre = cond;
    // The red label (styled in buildListPage) shows the active extra filter.
    EkFilitre->setText(cond);
    applyFilter();
}

void TFStdAdo::applyRights()
{
    // Rights are resolved by window title, so a form whose title changes gets the rights of the
    // new title.
    FormRights = m_rights.resolve(windowTitle());
    const Rights::FormRights &r = FormRights;
    refreshTitleStrip();
    // Before buildUi the buttons do not exist, so only FormRights and the strip are set.
    if (!NewRec)
        return;
    NewRec->setEnabled(may(r.add));
    EditRec->setEnabled(may(r.edit));
    DeleteRec->setEnabled(may(r.del));
    SelectRec->setEnabled(may(r.select));
    CloneRec->setEnabled(may(r.copy));
    // the grid is read-only without the edit right
    DBG->setEditTriggers(may(r.edit) && !m_listReadOnly
                             ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    // Editors are read-only only when both edit and add are denied; newRecord, editRecord and
    // copyRecord set this again for their own case.
    Binder->setReadOnly(!may(r.edit) && !may(r.add));
    refreshCommands();
}

// ====================================================================== record commands

void TFStdAdo::newRecord()
{
    ensureCreated();
    // Needs the add right; when newRow fails the list page stays in front.
    if (!may(FormRights.add) || !m_commands.newRow(*tDBG, true))
        return;
    // Resets the save button's text to Kaydet.
    BtnKaydet->setText(QStringLiteral("&Kaydet"));
    Binder->setReadOnly(false);
    Binder->refresh();
    PC->setCurrentWidget(TSR);
    // For a new row the master key may still be empty, which is why appendRecordDetailRow saves
    // the record before adding sub-rows.
    openRecordDetail();
}

void TFStdAdo::editRecord()
{
    ensureCreated();
    if (tDBG->isEmpty())
        return;
    // Without the edit right the record is shown read-only.
    Binder->setReadOnly(!may(FormRights.edit));
    Binder->refresh();
    PC->setCurrentWidget(TSR);
    openRecordDetail();
}

bool TFStdAdo::saveRecord()
{
    ensureCreated();
    // Required fields are checked and the row posted only while tDBG is being edited or inserted;
    // a browsing record goes straight to the sub-grid step.
    if (RecordCommands::editing(*tDBG)
        && (!m_commands.requiredFilled(*tDBG, m_required) || !postList()))
        return false;
    // then the sub-grid's row being edited, linked to the saved record
    if (!m_commands.postLinked(*tRDBD, *tDBG, RecordDetailLink))
        return false;
    // The sub-grid is closed on the way back to the list; the next record opens it again.
    tRDBD->close();
    PC->setCurrentWidget(TSG);
    return true;
}

void TFStdAdo::cancelRecord()
{
    ensureCreated();
    // The sub-grid's pending row is cancelled and closed first, then the record's own edit.
    RecordCommands::cancel(tRDBD);
    tRDBD->close();
    RecordCommands::cancel(tDBG);
    Binder->refresh();
    PC->setCurrentWidget(TSG);
}

void TFStdAdo::deleteRecords()
{
    ensureCreated();
    if (!may(FormRights.del) || tDBG->isEmpty())
        return;
    QVector<int> rows;
    // Every selected row is deleted; with no selection the current row is used.
    for (const QModelIndex &i : DBG->selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty())
        rows << tDBG->recNo();
    // The list is reopened only when the deletion went through.
    if (m_commands.deleteRows(*tDBG, rows))
        openList();
}

void TFStdAdo::copyRecord()
{
    ensureCreated();
    // Copying needs both the copy and the add right and a current row.
    if (!may(FormRights.copy) || !may(FormRights.add) || tDBG->isEmpty())
        return;
    if (!m_commands.copyRow(*tDBG, StdDevRules::CopyRule::KeysOnly))
        return;
    Binder->setReadOnly(false);
    Binder->refresh();
    PC->setCurrentWidget(TSR);
    openRecordDetail();
}

void TFStdAdo::selectRecord()
{
    ensureCreated();
    if (!may(FormRights.select) || tDBG->isEmpty() || tDBG->fieldCount() == 0)
        return;
    // The first field of the current row becomes SelectedValue, and the form closes with 99, the
    // same code the detail page's pick uses.
    SelectedValue = RecordCommands::firstValue(*tDBG);
    done(99);
}

void TFStdAdo::done(int result)
{
    // A record still being edited is posted before closing; if posting throws, the user is told
    // and the edit cancelled, and the form closes anyway.
    if (RecordCommands::editing(*tDBG)) {
        try {
            tDBG->post();
        } catch (const std::exception &) {
            m_sdm.ui().message(UiSeam::Kind::Error,
                               windowTitle()
                                   + m_commands.tr(
                                       QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı.")));
            tDBG->cancel();
        }
    }
    TFormML::done(result);
}

void TFStdAdo::showHistory()
{
    ensureCreated();
    // the same record history the standard list forms open (the log browser once installed)
    const auto &history = TFStdDev::recordHistory();
    if (tDBG->isEmpty() || tDBG->fieldCount() == 0 || !history)
        return;
    // The first field's text is the key the record history receives.
    history(m_sdm, TableName, tDBG->field(0)->asString());
}

void TFStdAdo::saveFormDesign()
{
    SettingsStore &settings = m_sdm.settings();
    for (const auto &c : Columns)
        settings.TnmWrite(formName(), kAlanlar, c.first, c.second);
    const QString titles = QStringLiteral("Başlık");
    // The current tab texts are stored under the three Başlık keys that readSettings reads back as
    // page titles.
    settings.TnmWrite(formName(), titles, QStringLiteral("Liste Başlığı"),
                      PC->tabText(PC->indexOf(TSG)));
    settings.TnmWrite(formName(), titles, QStringLiteral("Kart Başlığı"),
                      PC->tabText(PC->indexOf(TSR)));
    settings.TnmWrite(formName(), titles, QStringLiteral("Detay Başlığı"),
                      PC->tabText(PC->indexOf(TSD)));
    // the record form's fields: the section is written whole, in the table's order
    IniFile ini(settings.tnmPath(formName()));
    ini.load();
    // Old keys are removed before writing, so a field taken out of FormFields disappears from the
    // file.
    for (const QString &k : ini.keys(kFormAlanlar))
        ini.removeKey(kFormAlanlar, k);
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        const TField *f = tDBG->field(i);
        // Field names are the keys and display labels the values, written in the table's field
        // order.
        if (FormFields.contains(f->fieldName, Qt::CaseInsensitive))
            ini.setValue(kFormAlanlar, f->fieldName,
                         f->displayLabel.isEmpty() ? f->fieldName : f->displayLabel);
    }
    ini.save();
}

// ====================================================================== lookups and fields

void TFStdAdo::addLookupColumn(const QString &name, const StdLookup &lookup,
                               const QString &caption, int size)
{
    // The name is upper-cased, matching the upper-cased keys readSettings takes from the file.
    const QString upper = name.toUpper();
    // The value cache starts empty and is filled by loadLookups before each open.
    m_lookups.append({upper, lookup, size, {}});
    tDBG->addCalculatedField(upper, FieldKind::String, size);
    bool listed = false;
    for (const auto &c : Columns)
        listed = listed || c.first.compare(upper, Qt::CaseInsensitive) == 0;
    // Added to Columns only when not listed yet, so an earlier caption for the same name wins.
    if (!listed)
        Columns << qMakePair(upper, caption);
}

void TFStdAdo::declareFields()
{
    // Without lookups the data set keeps its own fields and no calculation hook is set.
    if (m_lookups.isEmpty())
        return;
    // a calculated field declares the data set's fields: the table's columns come first
    if (!FieldsDeclared) {
        // Runs only when the subclass has not declared fields itself.
        tDBG->clearDeclaredFields();
        try {
            for (const ColumnInfo &c : tDBG->effectiveConnection()->columns(TableName))
                tDBG->addField(c.name,
                               c.kind == FieldKind::Unknown ? FieldKind::String : c.kind, c.size);
        } catch (const std::exception &e) {
            // When the table's columns cannot be read, the failure is reported and the lookup
            // fields are still added.
            m_commands.failure({}, QString::fromUtf8(e.what()));
        }
        for (const LookupColumn &l : std::as_const(m_lookups))
            tDBG->addCalculatedField(l.name, FieldKind::String, l.size);
    }
    // On each calculation, every lookup field receives the cached value for the row's key, or the
    // cache's default value when the key was not loaded.
    tDBG->OnCalcFields = [this](TDDSet &ds) {
        for (const LookupColumn &l : std::as_const(m_lookups)) {
            if (TField *target = ds.findField(l.name))
                target->setValue(l.values.value(lookupKey(ds, l.lookup)));
        }
    };
}

void TFStdAdo::loadLookups()
{
    // Reads every lookup's values over the data set's effective connection.
    for (LookupColumn &l : m_lookups)
        l.values = readLookupValues(*tDBG->effectiveConnection(), l.lookup);
}

// ====================================================================== tabs

void TFStdAdo::buildTabs()
{
    // Errors come back as text rather than exceptions; a non-empty text is shown as a failure.
    const QString error = TabG->build(*tDBG, TabAlani, TabSQL, {}, TabGenislik);
    if (!error.isEmpty())
        m_commands.failure({}, error);
}

void TFStdAdo::selectTab(int index)
{
    ensureCreated();
    // When the tab bar does not change, no refilter happens.
    if (!TabG->setCurrentQuietly(index))
        return;
    // The tab's filter replaces m_tabFilter, which filterCondition adds to every query.
    m_tabFilter = TabG->filterOf(index, TabAlani, *tDBG, m_sdm.DB.dialect());
    applyFilter();
}

// ====================================================================== detail page

void TFStdAdo::buildDetailPage()
{
    // The detail page works on tDBG, so it always reads the list's current record.
    TSD = new TStdAdoDetail(m_sdm, *tDBG);
    PC->addTab(TSD, m_pageTitles.value(2));
    syncDetailSource();
    connect(TSD, &TStdAdoDetail::closeRequested, this, [this] { PC->setCurrentWidget(TSG); });
    // Picking a row on the detail page closes the form with 99, like selectRecord.
    connect(TSD, &TStdAdoDetail::picked, this, [this](const QVariant &value) {
        SelectedValue = value;
        done(99);
    });
    connect(TSD, &TStdAdoDetail::outputRequested, this, [this](const QString &fileType) {
        // The detail list goes to the output hook with the detail tab's title and the requested
        // file type.
        if (listOutput())
            listOutput()(*this, *TSD->DBD, PC->tabText(PC->indexOf(TSD)), fileType);
    });
}

// The subclass's detail list (and the ".tnm" file's columns) as the page shows them.
void TFStdAdo::syncDetailSource()
{
    // Copied on every reload, so a subclass can change the Detail members after the page is built.
    TSD->Table = DetailTable;
    TSD->Link = DetailLink;
    TSD->Columns = DetailColumns;
    TSD->Order = DetailOrder;
    TSD->ReadOnly = m_detailReadOnly;
}

void TFStdAdo::showDetails()
{
    ensureCreated();
    // Needs a detail table, the details right, a non-empty list and a successful post, so the
    // details belong to a saved record.
    if (DetailTable.isEmpty() || !may(FormRights.details) || tDBG->isEmpty() || !postList())
        return;
    PC->setCurrentWidget(TSD);
    reloadDetails();
}

void TFStdAdo::reloadDetails()
{
    ensureCreated();
    syncDetailSource();
    TSD->reload();
}

// ====================================================================== record sub-grid

void TFStdAdo::buildRecordDetail()
{
    RDBD->hide();
    PAltToplam->hide();
    BitBtn22->hide();
    // Insert within the sub-grid or its editor appends a row.
    auto *insert = new QShortcut(QKeySequence(Qt::Key_Insert), RDBD);
    insert->setContext(Qt::WidgetWithChildrenShortcut);
    connect(insert, &QShortcut::activated, this, &TFStdAdo::appendRecordDetailRow);
    // The data set's cursor follows the grid only when the edited sub-row posts.
    connect(RDBD->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != tRDBD->recNo()) {
                    if (m_commands.postLinked(*tRDBD, *tDBG, RecordDetailLink))
                        tRDBD->moveTo(current.row());
                }
            });
    // Reloads, state changes, edited rows and removed rows all recompute the totals.
    for (auto signal : {&TDDSet::dataReset, &TDDSet::stateChanged})
        connect(tRDBD, signal, this, &TFStdAdo::refreshTotals);
    connect(tRDBD, &TDDSet::rowChanged, this, &TFStdAdo::refreshTotals);
    connect(tRDBD, &TDDSet::rowRemoved, this, &TFStdAdo::refreshTotals);
}

void TFStdAdo::openRecordDetail()
{
    // RecordDetailLink is split into the sub-table field and the master field; without a table or
    // a sub field the sub-grid stays hidden.
    const auto [subField, masterField] = StdDevRules::splitLink(RecordDetailLink);
    if (RecordDetailTable.isEmpty() || subField.isEmpty())
        return;
    RDBD->show();
    PAltToplam->show();
    BitBtn22->show();
    tRDBD->close();
    tRDBD->eTableName = RecordDetailTable;
    tRDBD->eOrder = RecordDetailOrder;
    for (const auto &c : RecordDetailColumns)
        tRDBD->setDisplayLabel(c.first, c.second);
    tRDBD->clearParams();
    // The filter uses a parameter named after the master field and bound to the current record's
    // value: link fields FISID and ID give "FISID=:ID" with ID bound to the record's ID.
    tRDBD->eFilter = subField + QStringLiteral("=:") + masterField;
    const TField *master = tDBG->findField(masterField);
    // A master field missing from tDBG binds a null value.
    tRDBD->setParam(masterField, master ? master->value() : QVariant());
    try {
        tRDBD->open();
    } catch (const std::exception &e) {
        m_commands.failure({}, QString::fromUtf8(e.what()));
        return;
    }
    TStdAdoDetail::showListed(RDBD, dsRDBD, RecordDetailColumns);
    // Only the configured edit-button column gets an EditButtonDelegate. A delegate already on it
    // is kept, and delegates left on other columns by an earlier open are removed and deleted
    // later.
    const int editCol = EditButtonColumn.isEmpty() ? -1 : dsRDBD->columnOfField(EditButtonColumn);
    for (int col = 0; col < dsRDBD->columnCount(); ++col) {
        QAbstractItemDelegate *old = RDBD->itemDelegateForColumn(col);
        if (col == editCol && !old) {
            const QString field = EditButtonColumn.toUpper();
            RDBD->setItemDelegateForColumn(
                col, new EditButtonDelegate([this, field] { recordDetailButton(field); }, RDBD));
        } else if (col != editCol && old) {
            RDBD->setItemDelegateForColumn(col, nullptr);
            old->deleteLater();
        }
    }
    refreshTotals();
}

void TFStdAdo::appendRecordDetailRow()
{
    ensureCreated();
    // Rows can be added with either the edit or the add right.
    if (!tRDBD->isActive() || !(may(FormRights.edit) || may(FormRights.add)))
        return;
    const auto [subField, masterField] = StdDevRules::splitLink(RecordDetailLink);
    // a new record is saved first so that its rows have a record to belong to
    if (tDBG->state() == TDDSet::State::Insert || tDBG->value(masterField).isNull()) {
        // Posting must succeed and leave the master field with a value; that value then becomes
        // the sub-grid's parameter.
        if (!postList() || tDBG->value(masterField).isNull())
            return;
        tRDBD->setParam(masterField, tDBG->value(masterField));
    }
    // A sub-row still being edited is posted before the new row is appended.
    if (!m_commands.postLinked(*tRDBD, *tDBG, RecordDetailLink))
        return;
    try {
        tRDBD->append();
        // The new row's link field gets the master value so it belongs to the record.
        tRDBD->setValue(subField, tDBG->value(masterField));
    } catch (const std::exception &e) {
        m_commands.failure({}, QString::fromUtf8(e.what()));
        return;
    }
    const int row = tRDBD->recNo();
    // When AutoOpenColumn names a column of the sub-grid, the new row's cell there opens for
    // editing at once.
    const int col = AutoOpenColumn.isEmpty() ? -1 : dsRDBD->columnOfField(AutoOpenColumn);
    if (col >= 0) {
        const QModelIndex i = dsRDBD->index(row, col);
        RDBD->setCurrentIndex(i);
        RDBD->edit(i);
    }
}

void TFStdAdo::deleteRecordDetailRow()
{
    ensureCreated();
    if (!tRDBD->isActive() || tRDBD->isEmpty() || !may(FormRights.del))
        return;
    if (!m_commands.confirmDestructive(QStringLiteral("Seçili Satır Silinecektir ; Emin misiniz ?")))
        return;
    try {
        // A row not yet saved is only cancelled; a stored row is deleted after the confirmation.
        if (tRDBD->state() == TDDSet::State::Insert)
            tRDBD->cancel();
        else
            tRDBD->deleteRecord();
    } catch (const std::exception &e) {
        m_commands.failure({}, QString::fromUtf8(e.what()));
    }
    refreshTotals();
}

void TFStdAdo::refreshTotals()
{
    if (!LAltToplam)
        return;
    if (!tRDBD->isActive()) {
        LAltToplam->clear();
        return;
    }
    // the amounts of the listed columns (whole numbers are keys and counts, not amounts)
    QStringList parts;
    for (int i = 0; i < tRDBD->fieldCount(); ++i) {
        const TField *f = tRDBD->field(i);
        if (!FieldKinds::isNumeric(f->kind) || FieldKinds::isInteger(f->kind)
            || f->kind == FieldKind::Boolean)
            continue;
        QString caption = f->displayLabel.isEmpty() ? f->fieldName : f->displayLabel;
        // With no RecordDetailColumns every eligible field is summed; otherwise only the listed
        // ones.
        bool listed = RecordDetailColumns.isEmpty();
        for (const auto &c : RecordDetailColumns)
            listed = listed || c.first.compare(f->fieldName, Qt::CaseInsensitive) == 0;
        if (!listed)
            continue;
        double sum = 0;
        for (int row = 0; row < tRDBD->recordCount(); ++row)
            sum += tRDBD->rowValue(row, f->index()).toDouble();
        parts << caption + QStringLiteral(" : ") + DataSetTotals::numberText(sum, 2);
    }
    // Parts are joined with three spaces.
    LAltToplam->setText(parts.join(QStringLiteral("   ")));
}

// ====================================================================== output

QString TFStdAdo::templatePath(const QString &extension, bool detail) const
{
    // Takes the first eight characters of the form name, adds "D" for the detail and then the
    // extension, in the Tsr folder: form "FSTOKKARTLARI" gives FSTOKKAR.Lst and FSTOKKARD.Lst.
    const QString name = formName().left(8) + (detail ? QStringLiteral("D") : QString()) + extension;
    return m_sdm.context().subFolder(QStringLiteral("Tsr")) + name;
}

bool TFStdAdo::saveAndPrint()
{
    ensureCreated();
    // Without a text template hook nothing is saved either; the template runs only after a
    // successful save and when rows remain.
    if (!textTemplate() || !saveRecord())
        return false;
    if (!tDBG->isEmpty())
        textTemplate()(*this, *tDBG, templatePath(QStringLiteral(".Rpf")));
    return true;
}

void TFStdAdo::printRecord()
{
    ensureCreated();
    // Needs the hook and the print right, and warns when there is no row to print.
    if (!textTemplate() || !may(FormRights.print))
        return;
    if (tDBG->isEmpty()) {
        m_commands.warning(QStringLiteral("Yazdırılacak Kayıt Yok !"));
        return;
    }
    textTemplate()(*this, *tDBG, templatePath(QStringLiteral(".Rpf")));
}

void TFStdAdo::listCommand()
{
    ensureCreated();
    if (!may(FormRights.send))
        return;
    // Only outputs whose hooks are set are offered, and which maps the chosen index back to kind 0
    // or 1.
    QStringList kinds;
    QList<int> which; // 0 list output, 1 the list's text template
    if (listOutput()) {
        kinds << QStringLiteral("Liste Çıktısı");
        which << 0;
    }
    if (textTemplate()) {
        kinds << QStringLiteral("Text Liste Çıktısı (") + QFileInfo(templatePath(QStringLiteral(".Lst"))).fileName()
                + QLatin1Char(')');
        which << 1;
    }
    if (kinds.isEmpty())
        return;
    if (tDBG->isEmpty()) {
        m_commands.warning(QStringLiteral("Yazdırılacak Kayıt Yok !"));
        return;
    }
    const auto chosen = askOutputKind(kinds);
    // A cancelled dialog or an index outside the offered kinds does nothing.
    if (!chosen || *chosen < 0 || *chosen >= which.size())
        return;
    if (which.at(*chosen) == 0)
        listOutput()(*this, *DBG, PC->tabText(PC->indexOf(TSG)), QString());
    else
        textTemplate()(*this, *tDBG, templatePath(QStringLiteral(".Lst")));
}

std::optional<int> TFStdAdo::askOutputKind(const QStringList &kinds)
{
    bool ok = false;
    const QString item = QInputDialog::getItem(this, windowTitle(),
                                               m_commands.tr(QStringLiteral("Çıktı Türünü Seçiniz")),
                                               kinds, 0, false, &ok);
    if (!ok)
        return std::nullopt;
    // The two labels differ, so indexOf finds the index of the chosen item.
    return int(kinds.indexOf(item));
}

// ====================================================================== record form fields

void TFStdAdo::chooseFormFields()
{
    ensureCreated();
    QStringList fields;
    // Picture fields are never offered, since they get no line editor.
    for (int i = 0; i < tDBG->fieldCount(); ++i)
        if (!isPictureKind(tDBG->field(i)->kind))
            fields << tDBG->field(i)->fieldName;
    // With no FormFields yet, every offered field starts chosen.
    const QStringList current = FormFields.isEmpty() ? fields : FormFields;
    const auto chosen = askFormFields(fields, current);
    if (!chosen)
        return;
    // the form keeps the table's order whatever the order of the choice
    QStringList ordered;
    for (const QString &f : fields)
        if (chosen->contains(f, Qt::CaseInsensitive))
            ordered << f;
    // The choice is kept in the table's field order: choosing C and A from fields A, B, C keeps A
    // then C. The record page is then rebuilt with that list.
    FormFields = ordered;
    buildRecordForm();
}

std::optional<QStringList> TFStdAdo::askFormFields(const QStringList &fields,
                                                   const QStringList &current)
{
    return chooseFields(this, QStringLiteral("FFormAlanlari"), QStringLiteral("Formda Gözükecek Alanları Seç"), *tDBG,
                        fields, current, Qt::CaseInsensitive);
}

// ====================================================================== picture

std::optional<QString> TFStdAdo::askPictureFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Resim Yükle"), QString(),
        QStringLiteral("Resimler (*.jpg *.jpeg *.png *.bmp *.gif);;Tüm Dosyalar (*)"));
    // A cancelled dialog returns no path.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool TFStdAdo::loadPicture(const QString &path)
{
    ensureCreated();
    if (m_pictureField.isEmpty() || tDBG->isEmpty())
        return false;
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    QPixmap check;
    // The bytes must load as a pixmap; an empty or unreadable file is reported and the record is
    // not touched.
    if (bytes.isEmpty() || !check.loadFromData(bytes)) {
        m_commands.failure(QStringLiteral("Resim Dosyası Okunamadı : "), path);
        return false;
    }
    // While browsing, the edit right is required and the record is put into edit; in insert or
    // edit state the value is set directly.
    const bool browsing = tDBG->state() == TDDSet::State::Browse;
    if (browsing && !may(FormRights.edit))
        return false;
    try {
        if (browsing)
            tDBG->edit();
        // the file's own bytes: stored once as they are, never encoded again
        tDBG->setValue(m_pictureField, bytes);
    } catch (const std::exception &e) {
        m_commands.failure({}, QString::fromUtf8(e.what()));
        return false;
    }
    // The label shows the new picture at once, before the record is saved.
    refreshPicture();
    return true;
}

void TFStdAdo::clearPicture()
{
    ensureCreated();
    if (m_pictureField.isEmpty() || tDBG->isEmpty())
        return;
    const bool browsing = tDBG->state() == TDDSet::State::Browse;
    // The same rule as loading: browsing needs the edit right and switches to edit first.
    if (browsing && !may(FormRights.edit))
        return;
    try {
        if (browsing)
            tDBG->edit();
        // A null QVariant empties the picture field.
        tDBG->setValue(m_pictureField, QVariant());
    } catch (const std::exception &e) {
        m_commands.failure({}, QString::fromUtf8(e.what()));
        return;
    }
    refreshPicture();
}

void TFStdAdo::refreshPicture()
{
    if (!ResimLabel)
        return;
    QPixmap pm;
    const TField *f = tDBG->isActive() && !tDBG->isEmpty() ? tDBG->findField(m_pictureField)
                                                            : nullptr;
    // The stored bytes are scaled into the 160 by 160 label keeping proportions; a null or
    // undecodable value clears the label.
    if (f && !f->isNull() && pm.loadFromData(f->value().toByteArray()))
        ResimLabel->setPixmap(pm.scaled(ResimLabel->size(), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation));
    else
        ResimLabel->clear();
}

// ====================================================================== popup menu and commands

void TFStdAdo::buildPopupMenu()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // Adds a named action to the popup menu and returns it for the member pointer.
    const auto item = [this](const char *name, const QString &text) {
        QAction *a = PopupMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuKayitTarihcesi = item("mnuKayitTarihcesi", QStringLiteral("Kayıt Tarihçesi (Log)"));
    mnuListeDizayn = item("mnuListeDizayn", QStringLiteral("Liste Çıktısı Dizaynını Göster"));
    mnuListeOtoDizayn
        = item("mnuListeOtoDizayn", QStringLiteral("Liste Çıktısını Otomaik Dizayn Et"));
    mnuKayitYazDizayn = item("mnuKayitYazDizayn", QStringLiteral("Kayıt Yaz Formu Dizaynı"));
    mnuDetayRaporDizayn
        = item("mnuDetayRaporDizayn", QStringLiteral("Detay Listesi Rapor Dizaynı"));
    mnuDetayKayitYaz = item("mnuDetayKayitYaz", QStringLiteral("Detay Listesi Kayıt Yaz Formu "));
    mnuAlanSec = item("mnuAlanSec", QStringLiteral("Formda Gözükecek Alanları Seç"));
    mnuFormDosyasiAc = item("mnuFormDosyasiAc", QStringLiteral("Form Tasarım Dosyasını Aç"));
    mnuFormTasarimKaydet = item("mnuFormTasarimKaydet", QStringLiteral("Form Tasarımını Kaydet"));
    mnuLanguageDesign = item("mnuLanguageDesign", QStringLiteral("Language Design"));
    mnuTumunuSec = item("mnuTumunuSec", QStringLiteral("Tüm Kayıtları Seçili Yap"));
    mnuAktifParametreler = item("mnuAktifParametreler", QStringLiteral("Aktif Parametreler"));
    mnuTelefonRehberi = item("mnuTelefonRehberi", QStringLiteral("Telefon Rehberi"));
    mnuHesapMakinesi = item("mnuHesapMakinesi", QStringLiteral("Hesap Makinesi"));
    mnuTLYTL = item("mnuTLYTL", QStringLiteral("TL-YTL Dönüsüm"));
    mnuYetkiTanimlari = item("mnuYetkiTanimlari", QStringLiteral("Yetki Tanımları"));
    mnuRaporTasarimi = item("mnuRaporTasarimi", QStringLiteral("Rapor Tasarımı"));
    // The popup opens from right-clicks on the grid, at the clicked viewport position.
    DBG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(DBG->viewport()->mapToGlobal(p)); });
    // refreshCommands runs before every popup, so items follow hooks set after the form was built.
    connect(PopupMenu, &QMenu::aboutToShow, this, &TFStdAdo::refreshCommands);

    connect(mnuKayitTarihcesi, &QAction::triggered, this, &TFStdAdo::showHistory);
    connect(mnuTumunuSec, &QAction::triggered, DBG, &QTableView::selectAll);
    connect(mnuFormTasarimKaydet, &QAction::triggered, this, [this] {
        // Saving the design asks the system password only when the Genel setting "Form Tasarımını
        // Kaydet Şifreli" is "1".
        const bool guarded = setting(kGenel, QStringLiteral("Form Tasarımını Kaydet Şifreli"),
                                     QStringLiteral("0"))
            == QLatin1String("1");
        if (guarded && !askSystemPassword())
            return;
        saveFormDesign();
    });
    connect(mnuListeDizayn, &QAction::triggered, this,
            [this] { openTextFile(templatePath(QStringLiteral(".Lst"))); });
    connect(mnuKayitYazDizayn, &QAction::triggered, this,
            [this] { openTextFile(templatePath(QStringLiteral(".Rpf"))); });
    connect(mnuDetayRaporDizayn, &QAction::triggered, this,
            [this] { openTextFile(templatePath(QStringLiteral(".Lst"), true)); });
    connect(mnuDetayKayitYaz, &QAction::triggered, this,
            [this] { openTextFile(templatePath(QStringLiteral(".Rpf"), true)); });
    // The automatic design rewrites the list template, so it needs the hook and a confirmation.
    connect(mnuListeOtoDizayn, &QAction::triggered, this, [this] {
        if (!listTemplateDesigner()
            || !m_commands.confirmDestructive(
                QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yeniden Yapılacak")))
            return;
        listTemplateDesigner()(*this, templatePath(QStringLiteral(".Lst")));
        m_commands.information(QStringLiteral("Mevcut Forma Göre Liste Çıktı Dizaynı Yapıldı"));
    });
    connect(mnuAlanSec, &QAction::triggered, this, &TFStdAdo::chooseFormFields);
    connect(mnuFormDosyasiAc, &QAction::triggered, this, [this] {
        // the design file holds the tab query: only after the system password
        if (textFileEditor() && askSystemPassword())
            textFileEditor()(m_sdm.settings().tnmPath(formName()));
    });
    connect(mnuLanguageDesign, &QAction::triggered, this, [this] {
        if (TFormML::translationEditor())
            TFormML::translationEditor()(this);
    });
    connect(mnuAktifParametreler, &QAction::triggered, this, [this] {
        // Shows this program's CONFIG rows whose section starts with the window title: title "Cari
        // Kartlar" matches sections beginning with that text.
        if (!TFStdDev::tableList() || !askSystemPassword())
            return;
        TFStdDev::tableList()(
            m_sdm, QStringLiteral("CONFIG"),
            QStringLiteral("PROGNAME=") + SqlDialect::quote(m_sdm.context().settingsProgramName)
                + QStringLiteral(" AND SECTIONSTR LIKE ")
                + SqlDialect::quote(windowTitle() + QLatin1Char('%')),
            QStringLiteral("Aktif Parametreler"));
    });
    connect(mnuTelefonRehberi, &QAction::triggered, this, [] {
        if (phoneBook())
            phoneBook()();
    });
    connect(mnuTLYTL, &QAction::triggered, this, [] {
        if (oldLiraConverter())
            oldLiraConverter()();
    });
    connect(mnuHesapMakinesi, &QAction::triggered, this, [] {
        if (calculator())
            calculator()();
    });
    connect(mnuYetkiTanimlari, &QAction::triggered, this, [this] {
        if (TFormML::rightsEditor() && askSystemPassword())
            TFormML::rightsEditor()(this);
    });
    connect(mnuRaporTasarimi, &QAction::triggered, this, [this] {
        // The report designer asks the operation password rather than the system password.
        if (reportDesigner()
            && PasswordPrompts(m_sdm).askOperationPassword(
                QStringLiteral("Rapor Tasarıma Giriş Şifresi")))
            reportDesigner()(*this);
    });
}

bool TFStdAdo::askSystemPassword() const
{
    // A new PasswordPrompts is made for each question.
    return PasswordPrompts(m_sdm).askSystemPassword();
}

void TFStdAdo::openTextFile(const QString &path)
{
    // Does nothing while no editor hook is set.
    if (textFileEditor())
        textFileEditor()(path);
}

void TFStdAdo::refreshCommands()
{
    // Before buildPopupMenu the items do not exist, so nothing is refreshed.
    if (!PopupMenu)
        return;
    const Rights::FormRights &r = FormRights;
    // Items whose hooks are empty are disabled, so a hook installed later is picked up at the next
    // popup or show.
    const bool editor = bool(textFileEditor());
    const bool detail = !DetailTable.isEmpty();
    mnuKayitTarihcesi->setEnabled(bool(TFStdDev::recordHistory()));
    mnuListeDizayn->setEnabled(editor);
    mnuKayitYazDizayn->setEnabled(editor);
    mnuDetayRaporDizayn->setEnabled(editor && detail);
    mnuDetayKayitYaz->setEnabled(editor && detail);
    mnuFormDosyasiAc->setEnabled(editor);
    mnuListeOtoDizayn->setEnabled(bool(listTemplateDesigner()));
    mnuLanguageDesign->setEnabled(bool(TFormML::translationEditor()));
    mnuAktifParametreler->setEnabled(bool(TFStdDev::tableList()));
    mnuTelefonRehberi->setEnabled(bool(phoneBook()));
    mnuHesapMakinesi->setEnabled(bool(calculator()));
    mnuTLYTL->setEnabled(bool(oldLiraConverter()));
    mnuYetkiTanimlari->setEnabled(bool(TFormML::rightsEditor()));
    mnuRaporTasarimi->setEnabled(bool(reportDesigner()));
    // Printing needs the print right and a text template; listing needs the send right and either
    // output.
    PrintRec->setEnabled(may(r.print) && bool(textTemplate()));
    Report->setEnabled(may(r.send) && (bool(listOutput()) || bool(textTemplate())));
    // Kaydet ve Yazdır needs a template and either the edit or the add right.
    KYaz->setEnabled(bool(textTemplate()) && (may(r.edit) || may(r.add)));
    BtnDetay->setEnabled(may(r.details) && detail);
    // The detail tab is disabled while no DetailTable is set.
    PC->setTabEnabled(PC->indexOf(TSD), detail);
    TSD->ReadOnly = m_detailReadOnly;
    // The detail page gets the same rights and learns whether list output is available.
    TSD->applyRights(m_rights, r, bool(listOutput()));
    BitBtn22->setEnabled(may(r.del));
}

// ====================================================================== hooks

std::function<void(TFStdAdo &, QAbstractItemView &, const QString &, const QString &)> &
TFStdAdo::listOutput()
{
    // Each hook is a function-local static shared by every TFStdAdo and stays empty until the
    // program assigns it through the returned reference.
    static std::function<void(TFStdAdo &, QAbstractItemView &, const QString &, const QString &)>
        hook;
    return hook;
}

std::function<void(TFStdAdo &, TDDSet &, const QString &)> &TFStdAdo::textTemplate()
{
    // Called with the form, a data set and a .Rpf or .Lst path from templatePath.
    static std::function<void(TFStdAdo &, TDDSet &, const QString &)> hook;
    return hook;
}

std::function<void(TFStdAdo &, const QString &)> &TFStdAdo::listTemplateDesigner()
{
    // Called with the form and the .Lst path by the automatic list design item.
    static std::function<void(TFStdAdo &, const QString &)> hook;
    return hook;
}

std::function<void(const QString &)> &TFStdAdo::textFileEditor()
{
    // Receives a file path: a template or the form's .tnm design file.
    static std::function<void(const QString &)> hook;
    return hook;
}

std::function<void(TFStdAdo &)> &TFStdAdo::reportDesigner()
{
    // Used by the title strip's report button and the Rapor Tasarımı item.
    static std::function<void(TFStdAdo &)> hook;
    return hook;
}

std::function<void()> &TFStdAdo::phoneBook()
{
    // Called without arguments from the popup menu; its item stays disabled while this is empty.
    static std::function<void()> hook;
    return hook;
}

std::function<void()> &TFStdAdo::calculator()
{
    // Called without arguments from the popup menu; its item stays disabled while this is empty.
    static std::function<void()> hook;
    return hook;
}

std::function<void()> &TFStdAdo::oldLiraConverter()
{
    // Called without arguments from the TL-YTL menu item, which stays disabled while this is
    // empty.
    static std::function<void()> hook;
    return hook;
}
