/*
 * Defines three lists over the rights tables. The user and group lists both use USER with
 * different filters, and the rights editor works on USERD. Each builds on TFStdDev with columns,
 * record fields and buttons, and leaves new rows, passwords and rights rules to RightsAdmin. The
 * group list ties a detail dataset of USERD rows to the current group through setMaster.
 * installRightsEditor hooks TFormML's rights-editor call and passes the calling window's title
 * through the static editedCaption, which TFYetkiTDev copies at construction.
 */
#include "security/ui/TFUserWindows.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/TFormML.h"
#include "security/PasswordPrompts.h"
#include "security/RightsAdmin.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

namespace {

// The grid columns of the nine flags, in the order of RightsAdmin::flagColumns().
QVector<StdGridColumn> flagGridColumns()
{
    // Captions are paired with RightsAdmin::flagColumns by position. If the two lists differ in
    // length, the loop stops at the shorter one and any extra flag gets no column; each column is
    // 45 wide.
    static const QStringList captions{
        QStringLiteral("Liste"),  QStringLiteral("Ekle"),   QStringLiteral("Yenile"),
        QStringLiteral("Sil"),    QStringLiteral("Seç"),    QStringLiteral("Çoğalt"),
        QStringLiteral("Yazdır"), QStringLiteral("Detay"), QStringLiteral("Listele")};
    QVector<StdGridColumn> columns;
    const QStringList &flags = RightsAdmin::flagColumns();
    for (int i = 0; i < flags.size() && i < captions.size(); ++i)
        columns.append({flags.at(i), captions.at(i), 45});
    return columns;
}

} // namespace

// ====================================================================== users

TFUserSimple::TFUserSimple(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FUserSimple"));
    setWindowTitle(QStringLiteral("Kullanıcı Tanımları"));
    // Users and groups share the USER table; only the RightsAdmin filters tell them apart.
    tDBG->eTableName = QStringLiteral("USER");
    tDBG->eFilter = RightsAdmin::userListFilter();
    tDBG->eOrder = QStringLiteral("KODU");

    addColumn(QStringLiteral("KODU"), QStringLiteral("Kodu"), 80);
    addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), 150);
    addColumn(QStringLiteral("GOREVI"), QStringLiteral("Görevi"), 100);
    addColumn(QStringLiteral("DEPT"), QStringLiteral("Departman"), 100);
    addColumn(QStringLiteral("YETKISI"), QStringLiteral("Yetkisi"), 50);
    addColumn(QStringLiteral("GRUBU"), QStringLiteral("Grubu"), 80);

    edKodu = new QLineEdit;
    addRecordField(QStringLiteral("Kodu"), edKodu, QStringLiteral("KODU"));
    edSifre = new QLineEdit;
    // The typed password is hidden, and beforePost hands the record to
    // RightsAdmin::hashTypedPassword before it is written.
    edSifre->setEchoMode(QLineEdit::Password);
    addRecordField(QStringLiteral("Şifresi"), edSifre, QStringLiteral("SIFRESI"));
    edGorevi = new QLineEdit;
    addRecordField(QStringLiteral("Görevi"), edGorevi, QStringLiteral("GOREVI"));
    edAdi = new QLineEdit;
    addRecordField(QStringLiteral("Adı"), edAdi, QStringLiteral("ADI"));

    auto *group = new QWidget;
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    edGrubu = new QLineEdit;
    edGrubu->setObjectName(QStringLiteral("edGrubu"));
    // The group code is bound without a form row of its own; it sits in one row widget with the
    // button and the name label.
    bindField(edGrubu, QStringLiteral("GRUBU"));
    btnGrup = new QPushButton(QStringLiteral("Grup"));
    lGrupAdi = new QLabel;
    lGrupAdi->setObjectName(QStringLiteral("lGrupAdi"));
    lGrupAdi->setProperty("Tag", 7);
    row->addWidget(edGrubu);
    row->addWidget(btnGrup);
    row->addWidget(new QLabel(QStringLiteral("Grup Adı")));
    row->addWidget(lGrupAdi, 1);
    recordForm()->addRow(QStringLiteral("Yetki Grubu"), group);
    edDept = new QLineEdit;
    addRecordField(QStringLiteral("Departman"), edDept, QStringLiteral("DEPT"));

    connect(btnGrup, &QPushButton::clicked, this, &TFUserSimple::groupButton);
    // The name label follows every change of the code box, whether typed or loaded.
    connect(edGrubu, &QLineEdit::textChanged, this, &TFUserSimple::showGroupName);
    // The base print handler is removed, so Yazdır only calls refusePrint.
    disconnect(AYazdir, &QAction::triggered, nullptr, nullptr);
    connect(AYazdir, &QAction::triggered, this, [] { RightsAdmin::refusePrint(); });
}

void TFUserSimple::formShow()
{
    TFStdDev::formShow();
    AYazdir->setEnabled(true); // it only tells why it does not print
}

void TFUserSimple::onNewRecord(TDDSet &ds)
{
    RightsAdmin::newUser(ds);
    // The focus move is queued with a zero timer, so it runs after the current event has been
    // handled. With edKodu as context, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, edKodu, [e = edKodu] { e->setFocus(); });
}

void TFUserSimple::beforePost(TDDSet &ds)
{
    RightsAdmin::hashTypedPassword(ds);
}

void TFUserSimple::afterScroll(TDDSet &)
{
    // Runs on each move between rows, so the group name matches the new row.
    showGroupName();
}

void TFUserSimple::showGroupName()
{
    const QString code = edGrubu->text().trimmed();
    // A blank code clears the label without a lookup.
    lGrupAdi->setText(!code.isEmpty() ? RightsAdmin(m_sdm).nameOf(code) : QString());
}

// With a group code on the row, opens that group's record; without one, offers a group picker and
// writes the picked group's code into GRUBU.
void TFUserSimple::groupButton()
{
    if (!tDBG->isActive())
        return;
    // An empty dataset counts as having no code.
    const QString code = tDBG->isEmpty() ? QString() : tDBG->value(QStringLiteral("GRUBU")).toString().trimmed();
    if (!code.isEmpty()) {
        FormOpener::open<TFUserGrup>(m_sdm, FormOpener::EditRecord, true, RightsAdmin::groupFilter(code));
        return;
    }
    QVariant picked;
    // Anything but a pick with a value ends here.
    if (FormOpener::pick<TFUserGrup>(m_sdm, &picked) != FormOpener::Picked || picked.isNull())
        return;
    // the picker gives the group row's first field, its number
    const QString group = m_sdm.SQLLookup(QStringLiteral("SELECT KODU FROM \"USER\" WHERE USERID=")
                                         + QString::number(picked.toLongLong()));
    // An unknown number gives an empty lookup, and nothing is written.
    if (group.isEmpty())
        return;
    if (tDBG->isEmpty())
        return;
    // A row in browse state is put into edit first; a row already in another state is written as
    // it is.
    if (tDBG->state() == TDDSet::State::Browse)
        tDBG->edit();
    tDBG->setValue(QStringLiteral("GRUBU"), group);
}

// ====================================================================== groups

TFUserGrup::TFUserGrup(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FUserGrup"));
    setWindowTitle(QStringLiteral("Grup Tanımları"));
    tDBG->eTableName = QStringLiteral("USER");
    tDBG->eFilter = RightsAdmin::groupListFilter();
    tDBG->eOrder = QStringLiteral("KODU");

    addColumn(QStringLiteral("KODU"), QStringLiteral("Grup Kodu"), 80);
    addColumn(QStringLiteral("ADI"), QStringLiteral("Grup Adı"), 150);
    addColumn(QStringLiteral("YETKISI"), QStringLiteral("Yetki Seviyesi"), 60);

    edKodu = new QLineEdit;
    addRecordField(QStringLiteral("Grup Kodu"), edKodu, QStringLiteral("KODU"));
    edAdi = new QLineEdit;
    addRecordField(QStringLiteral("Grup Adı"), edAdi, QStringLiteral("ADI"));
    cbSeviye = new QComboBox;
    // Levels 0 to 7 are offered, and each item's data holds its number.
    for (int level = 0; level <= 7; ++level)
        cbSeviye->addItem(QString::number(level), level);
    addRecordField(QStringLiteral("Yetki Seviyesi (1 Liste,2 Ekle,3 Yenile, 4 Sil)"), cbSeviye,
                   QStringLiteral("YETKISI"));
    cbGrup = new QCheckBox;
    // The group flag is shown but cannot be changed here.
    cbGrup->setEnabled(false);
    addRecordField(QStringLiteral("Yetki Grubudur"), cbGrup, QStringLiteral("YGRUBU"));

    tHaklar = new TDDSet(this, QStringLiteral("tHaklar"));
    tHaklar->eTableName = QStringLiteral("USERD");
    // The :KODU filter together with setMaster ties the detail rows to the current group row.
    tHaklar->eFilter = QStringLiteral("KODU=:KODU");
    tHaklar->eOrder = QStringLiteral("FORM");
    tHaklar->setMaster(tDBG);
    bindRecordGrid(tHaklar);
    // The detail grid shows the form name followed by the flag columns.
    RDBD->setDesignColumns(QVector<StdGridColumn>{{QStringLiteral("FORM"), QStringLiteral("Form Adı"), 200}}
                           + flagGridColumns());

    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    btnKaldir = new QPushButton(QStringLiteral("Seçili Satırdaki Tüm Yetkileri Kaldır"));
    btnVer = new QPushButton(QStringLiteral("Seçili Satırdaki Tüm  Yetkileri Ver"));
    btnModuller = new QPushButton(QStringLiteral("Tüm Modülleri Ekle"));
    btnModuller->setObjectName(QStringLiteral("btnModuller"));
    row->addWidget(btnKaldir);
    row->addWidget(btnVer);
    row->addWidget(btnModuller);
    row->addStretch();
    edAra = new QLineEdit;
    edAra->setObjectName(QStringLiteral("edAra"));
    edAra->setPlaceholderText(QStringLiteral("Form Adı"));
    row->addWidget(edAra);
    connect(edAra, &QLineEdit::textEdited, this, &TFUserGrup::findForm);
    recordForm()->addRow(buttons);
    // Both buttons act on the current detail row through RightsAdmin::setAllFlags, one clearing
    // and one setting every flag.
    connect(btnKaldir, &QPushButton::clicked, this, [this] { RightsAdmin::setAllFlags(*tHaklar, false); });
    connect(btnVer, &QPushButton::clicked, this, [this] { RightsAdmin::setAllFlags(*tHaklar, true); });
    connect(btnModuller, &QPushButton::clicked, this, &TFUserGrup::addAllModules);
}

void TFUserGrup::onNewRecord(TDDSet &ds)
{
    RightsAdmin::newGroup(ds);
}

void TFUserGrup::findForm(const QString &text)
{
    // Nothing is searched while the detail is closed, has no FORM field, or the text is empty.
    const TField *form = tHaklar->isActive() ? tHaklar->findField(QStringLiteral("FORM")) : nullptr;
    if (!form || text.isEmpty())
        return;
    // Rows are scanned in FORM order, and the first whose form name starts with the text, ignoring
    // case, becomes current; with no match the current row stays.
    for (int r = 0; r < tHaklar->recordCount(); ++r) {
        const QVariant value = tHaklar->rowValue(r, form->index());
        if (value.toString().startsWith(text, Qt::CaseInsensitive)) {
            tHaklar->locate(QStringLiteral("FORM"), value);
            return;
        }
    }
}

void TFUserGrup::addAllModules()
{
    if (!tDBG->isActive() || tDBG->isEmpty())
        return;
    const QString group = tDBG->value(QStringLiteral("KODU")).toString().trimmed();
    // The group's code and level go to RightsAdmin, and the detail is refreshed only when
    // something was added.
    const int level = tDBG->value(QStringLiteral("YETKISI")).toInt();
    const RightsAdmin::ModulesResult r = RightsAdmin(m_sdm).addAllModules(group, level);
    if (r.added > 0 && tHaklar->isActive())
        tHaklar->refresh();
}

// ====================================================================== rights editor

QString &TFYetkiTDev::editedCaption()
{
    // One caption is shared by every editor; installRightsEditor sets it just before opening one.
    static QString caption;
    return caption;
}

// m_caption copies the shared caption at construction, so a later assignment to editedCaption does
// not change an editor that is already open.
TFYetkiTDev::TFYetkiTDev(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
    , m_caption(editedCaption())
{
    setObjectName(QStringLiteral("FYetkiTDev"));
    setWindowTitle(QStringLiteral("Yetki Tanımlama"));
    tDBG->eTableName = QStringLiteral("USERD");
    tDBG->eOrder = QStringLiteral("FORM,KODU");
    // the lookup declares the fields of the list
    tDBG->addField(QStringLiteral("USERDID"), FieldKind::Integer);
    tDBG->addField(QStringLiteral("KODU"), FieldKind::String, 15);
    tDBG->addField(QStringLiteral("FORM"), FieldKind::String, 100);
    // One Boolean field is declared for each flag column, in flagColumns order.
    for (const QString &flag : RightsAdmin::flagColumns())
        tDBG->addField(flag, FieldKind::Boolean);

    addColumn(QStringLiteral("KODU"), QStringLiteral("User Kodu"), 80);
    // USERADI is declared as a lookup built from KODU, USER and ADI before its grid column is
    // added.
    addLookupField(QStringLiteral("USERADI"),
                   {QStringLiteral("KODU"), QStringLiteral("USER"), QStringLiteral("KODU"), QStringLiteral("ADI")});
    addColumn(QStringLiteral("USERADI"), QStringLiteral("User Adı"), 150);
    addColumn(QStringLiteral("FORM"), QStringLiteral("Form Adı"), 200);
    for (const StdGridColumn &c : flagGridColumns())
        addColumn(c.field, c.caption, c.width);

    LFormAdi = new QLabel(m_caption);
    LFormAdi->setObjectName(QStringLiteral("LFormAdi"));
    LFormAdi->setProperty("Tag", 7);
    LBaslik = new QLabel(RightsAdmin::editorTitle(m_caption));
    LBaslik->setObjectName(QStringLiteral("LBaslik"));
    LBaslik->setProperty("Tag", 7);
    BarCaption->addWidget(LBaslik);
    BarCaption->addSeparator();
    BarCaption->addWidget(LFormAdi);

    QMenu *menu = StdMenu->addMenu(QStringLiteral("Yetkiler"));
    AGruplariEkle = menu->addAction(QStringLiteral("Grupları Ekle"));
    ATumYetkiVer = menu->addAction(QStringLiteral("Kullanıcıya Tüm Yetkileri Ver"));
    ATumYetkiAl = menu->addAction(QStringLiteral("Kullanıcıdan Tüm Yetkileri Al"));
    AKullanicilariEkle = menu->addAction(QStringLiteral("Kullanıcıları Ekle"));
    // Kullanıcıları Ekle is hidden, though its action stays connected below.
    AKullanicilariEkle->setVisible(false);
    connect(AGruplariEkle, &QAction::triggered, this, [this] {
        // The actions work on the caption stored at construction, not on the current shared one.
        RightsAdmin(m_sdm).addGroupsToForm(m_caption, tDBG);
    });
    connect(AKullanicilariEkle, &QAction::triggered, this, [this] {
        RightsAdmin(m_sdm).addUsersToForm(m_caption, tDBG);
    });
    connect(ATumYetkiVer, &QAction::triggered, this, [this] { RightsAdmin::grantAllToRow(*tDBG); });
    connect(ATumYetkiAl, &QAction::triggered, this, [this] { RightsAdmin::revokeAllFromRow(*tDBG); });
}

void TFYetkiTDev::onNewRecord(TDDSet &ds)
{
    RightsAdmin::newEditorRow(ds, m_caption);
}

void installRightsEditor(TFSDM &sdm)
{
    // The hook captures sdm by reference, so the session object must outlive every window that can
    // call it; a null window does nothing.
    TFormML::rightsEditor() = [&sdm](QWidget *window) {
        if (!window)
            return;
        // the lists ask the system password before they call the editor
        if (!qobject_cast<TFStdDev *>(window) && !PasswordPrompts(sdm).askSystemPassword())
            return;
        const QString caption = window->windowTitle();
        // The caption is stored before the open because the editor's constructor reads it.
        TFYetkiTDev::editedCaption() = caption;
        FormOpener::open<TFYetkiTDev>(sdm, FormOpener::List, true, RightsAdmin::editorFilter(caption));
    };
}
