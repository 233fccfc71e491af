/*
 * Lists and edits member reservations stored in AJANDA. The constructor declares the fields,
 * lookups and grid columns, builds a period bar above the list and a two-tab record page, and
 * routes every field edit and button through runRule, where ReservationRules and its pricing
 * change the current row. The m_reacting flag keeps the changes a rule makes from starting more
 * rules. Saving, deleting and cancelling go through ReservationSave, which also checks for double
 * bookings, and the "..." buttons open TFItemSec with the resources that ResourcePicker finds
 * suitable.
 */
#include "reservations/ui/TFUyeRez.h"

#include "core/DDSet.h"
#include "core/EException.h"
#include "core/Messages.h"
#include "core/SqlDialect.h"
#include "forms/ui/FieldBinder.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/TFConfig.h"
#include "reservations/AgendaSelection.h"
#include "reservations/ReservationPricing.h"
#include "reservations/ReservationRates.h"
#include "reservations/ResourcePicker.h"
#include "reservations/ui/TFItemSec.h"
#include "session/TFSDM.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One dataset field: column name, field kind, size (zero where the kind needs none) and a UTF-8
// display label.
struct FieldDef {
    const char *name;
    FieldKind kind;
    int size;
    const char *label;
};

// Every AJANDA field the window uses, in the order they are added to tDBG; fields not named in
// ListColumns become hidden grid columns in this order.
const FieldDef ReservationFields[] = {
    {"ID", FieldKind::AutoInc, 0, "Rez. No"},
    {"PARENTID", FieldKind::Integer, 0, "PARENTID"},
    {"TYPE", FieldKind::Integer, 0, "TYPE"},
    {"START", FieldKind::DateTime, 0, "Başlama"},
    {"FINISH", FieldKind::DateTime, 0, "Bitiş"},
    {"OPTIONS", FieldKind::Integer, 0, "OPTIONS"},
    {"CAPTION", FieldKind::String, 250, "Ajanda Başlık"},
    {"RECINDEX", FieldKind::Integer, 0, "RECINDEX"},
    {"RECINFO", FieldKind::String, 255, "RECINFO"},
    {"RESID", FieldKind::Integer, 0, "RESID"},
    {"LOCATION", FieldKind::String, 50, "LOCATION"},
    {"MESSAGE", FieldKind::String, 255, "Ek Not"},
    {"REMINDER", FieldKind::Integer, 0, "REMINDER"},
    {"STATE", FieldKind::Integer, 0, "Durum"},
    {"LABELCOLOR", FieldKind::Integer, 0, "Renk"},
    {"USERCODE", FieldKind::String, 15, "USERCODE"},
    {"MEKANID", FieldKind::Integer, 0, "Yer No"},
    {"GOREVLIID", FieldKind::Integer, 0, "Görevli No"},
    {"GOREVLIID2", FieldKind::Integer, 0, "II. Görevli No"},
    {"HIZMETID", FieldKind::Integer, 0, "İşlem No"},
    {"ALETID", FieldKind::Integer, 0, "Cihaz No"},
    {"UYEID", FieldKind::Integer, 0, "Üye No"},
    {"IRTTEL", FieldKind::String, 30, "İrt. Tel"},
    {"ADSOYAD", FieldKind::String, 65, "I.  Misafir Adı"},
    {"ADSOYAD2", FieldKind::String, 65, "II . Misafir Adı"},
    {"ADSOYAD3", FieldKind::String, 65, "III. Kişi"},
    {"ADSOYAD4", FieldKind::String, 65, "IV. Kişi"},
    {"UCRET", FieldKind::Float, 0, "TL Tutar"},
    {"DURUM", FieldKind::Integer, 0, "Rezervasyon Şekli"},
    {"ODEME", FieldKind::Float, 0, "Tutar"},
    {"EVRAKNO", FieldKind::String, 50, "Ads No"},
    {"KNO", FieldKind::Integer, 0, "Konaklama No"},
    {"ODEMES", FieldKind::String, 10, "Ödeme Şekli"},
    {"FOLYOCOUNTER", FieldKind::Integer, 0, "Folyo No"},
    {"PRIM", FieldKind::Float, 0, "Prim"},
    {"FATNO", FieldKind::String, 20, "Fat No"},
    {"FATADRES", FieldKind::String, 200, "Fatura Adresi"},
    {"FATACIKLAMA", FieldKind::String, 200, "Fatura Açıklama"},
    {"ODENMEZ", FieldKind::Integer, 0, "Ödenmez Adisyonu"},
    {"OPS", FieldKind::Integer, 0, "Özel"},
    {"DOVIZKODU", FieldKind::String, 5, "Döviz"},
    {"DOVIZTUTAR", FieldKind::Float, 0, "Döviz Tutar"},
    {"SATANID", FieldKind::Integer, 0, "Satıcı No"},
    {"IPTALACIKLAMA", FieldKind::String, 100, "İptal Açıklama"},
    {"BONUSID", FieldKind::Integer, 0, "Sepet Bonus"},
    {"ISLEMTARIH", FieldKind::DateTime, 0, "İşlem Tarihi"},
    {"ISLEMSAAT", FieldKind::DateTime, 0, "İşlem Saati"},
    {"INDTUTAR", FieldKind::Float, 0, "İndirim Tutarı"},
    {"INDORAN", FieldKind::Float, 0, "İndirim Oranı"},
    {"MKODU", FieldKind::String, 50, "Üye Kodu"},
    {"REZID", FieldKind::Integer, 0, "REZID"},
    {"MID", FieldKind::Integer, 0, "MID"},
    {"ADSTARIH", FieldKind::DateTime, 0, "Adisyon Tarihi"},
};

// Visible grid columns in order; the L-prefixed names are the lookup fields added in the
// constructor, not AJANDA fields.
const char *const ListColumns[] = {"ID",     "START",  "FINISH", "ADSOYAD",  "LHIZMET", "LGOREVLI", "LMEKAN",
                                   "UCRET",  "ODEME",  "DOVIZTUTAR", "DOVIZKODU", "ODEMES", "DURUM", "CAPTION"};

// The eight colours of "Renk", all described "Dikkat".
const int Colours[] = {0xc0dcc0, 0x00ff00, 0x0000ff, 0xff00ff, 0x808080, 0x800000, 0xc0c0c0, 0xf0fbff};

// Sets the object name and returns the same pointer, so a widget can be made, named and assigned
// in one expression.
template <class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

// m_rules gets the rate lookup read from the session, and m_save handles every write, delete and
// cancel of the reservation.
TFUyeRez::TFUyeRez(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
    , m_rules(sdm, ReservationRates::lookup(sdm))
    , m_save(sdm)
{
    setObjectName(QStringLiteral("FUyeRez"));
    setWindowTitle(QStringLiteral("Üye Rezervasyon"));
    tDBG->eTableName = QStringLiteral("AJANDA");
    tDBG->eOrder = QStringLiteral("START DESC");
    // tDBG reads and writes through the session's database connection.
    tDBG->setConnection(&m_sdm.DB);
    for (const FieldDef &f : ReservationFields) {
        TField *field = tDBG->addField(QString::fromLatin1(f.name), f.kind, f.size);
        tDBG->setDisplayLabel(field->fieldName, QString::fromUtf8(f.label));
    }
    // The four money fields are shown with two decimals.
    for (const char *money : {"UCRET", "ODEME", "DOVIZTUTAR", "PRIM"})
        tDBG->setDisplayDecimals(QLatin1String(money), 2);
    // Each lookup field pairs the AJANDA key column with the table, key column and name column of
    // its resource kind, so the grid can show a name instead of an id.
    const auto lookup = [this](const char *name, const char *key, ResourceKind kind, const char *label) {
        addLookupField(QLatin1String(name), {QLatin1String(key), ResourceKinds::table(kind), ResourceKinds::keyColumn(kind),
                                             ResourceKinds::nameColumn(kind)});
        tDBG->setDisplayLabel(QLatin1String(name), QString::fromUtf8(label));
    };
    lookup("LHIZMET", "HIZMETID", ResourceKind::Service, "İşlem veya Ürün");
    lookup("LMEKAN", "MEKANID", ResourceKind::Place, "Yer");
    lookup("LGOREVLI", "GOREVLIID", ResourceKind::Staff, "Görevli");
    lookup("LALET", "ALETID", ResourceKind::Device, "Cihaz");
    for (const char *c : ListColumns)
        addColumn(QLatin1String(c));
    // Compares each field against every visible column name; any field with no match is still
    // added as a column, but hidden.
    for (const FieldDef &f : ReservationFields) {
        bool shown = false;
        for (const char *c : ListColumns)
            shown = shown || qstrcmp(c, f.name) == 0;
        if (!shown)
            addColumn(QLatin1String(f.name), {}, 0, false);
    }
    // LALET is neither a visible column nor an AJANDA field, so it is added as a hidden column
    // here on its own.
    addColumn(QStringLiteral("LALET"), {}, 0, false);

    // the double-booking check runs again inside the write's transaction
    tDBG->BeforeWrite = [this](TDDSet &ds) { m_save.beforeWrite(ds); };
    // ReservationSave learns whether an FSPAFAT form is open only by asking this callback.
    m_save.spaInvoiceOpen = [] { return FormOpener::find(QStringLiteral("FSPAFAT")) != nullptr; };

    // The list bar, the record page and the menu must be built before the connections below, which
    // use their widgets and actions.
    buildListBar();
    buildRecordPage();
    buildMenu();

    // The base form's handlers for AKaydet on this window are removed, so saving runs only through
    // save() and its retry loop.
    disconnect(AKaydet, &QAction::triggered, this, nullptr);
    connect(AKaydet, &QAction::triggered, this, &TFUyeRez::save);
    // Edits are handled only for fields of tDBG; edits to other datasets the binder serves are
    // ignored here.
    connect(binder(), &FieldBinder::edited, this, [this](TDDSet *ds, const QString &field) {
        if (ds == tDBG)
            fieldChanged(field);
    });
    // Changes to rows other than the current one do not touch the labels.
    connect(tDBG, &TDDSet::rowChanged, this, [this](int row) {
        if (row == tDBG->recNo())
            refreshShown();
    });
    connect(tDBG, &TDDSet::stateChanged, this, &TFUyeRez::refreshShown);
}

// BalloonGecmis is made without a parent, so no widget owns it and it is deleted here by hand.
TFUyeRez::~TFUyeRez()
{
    delete BalloonGecmis;
}

// Registers the form under "UyeRez"; the lambda keeps sdm by reference, so the session must
// outlive the registry entry.
void TFUyeRez::install(TFSDM &sdm)
{
    FormRegistry::add(QStringLiteral("UyeRez"), [&sdm](const FormRegistry::Request &r) {
        return FormOpener::open<TFUyeRez>(sdm, r.mode, r.modal, r.filter);
    });
}

// ====================================================================== building

void TFUyeRez::buildListBar()
{
    // The period starts on the first of the current month and ends today, both taken from the
    // session's date.
    auto *bar = named(new QWidget(TSG), "PDonem");
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    const QDate today = m_sdm.context().today();
    DTDonemBasi = named(new QDateEdit(QDate(today.year(), today.month(), 1), bar), "DTDonemBasi");
    DTDonemSonu = named(new QDateEdit(today, bar), "DTDonemSonu");
    for (QDateEdit *e : {DTDonemBasi, DTDonemSonu}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    BFilitrele = named(new QPushButton(QStringLiteral("Filitrele"), bar), "BFilitrele");
    LKalanBorc = named(new QLabel(bar), "LKalanBorc");
    QFont bold = LKalanBorc->font();
    bold.setBold(true);
    LKalanBorc->setFont(bold);
    row->addWidget(named(new QLabel(QStringLiteral("Dönem Başı"), bar), "LDonemBasi"));
    row->addWidget(DTDonemBasi);
    row->addWidget(named(new QLabel(QStringLiteral("Dönem Sonu"), bar), "LDonemSonu"));
    row->addWidget(DTDonemSonu);
    row->addWidget(BFilitrele);
    row->addStretch(1);
    row->addWidget(LKalanBorc);
    // The bar goes on top of the list page only when that page uses a vertical box layout;
    // otherwise it is placed in no layout.
    if (auto *list = qobject_cast<QVBoxLayout *>(TSG->layout()))
        list->insertWidget(0, bar);
    connect(BFilitrele, &QPushButton::clicked, this, &TFUyeRez::filterPeriod);
}

QWidget *TFUyeRez::buildReservationGroup(QWidget *parent)
{
    auto *group = named(new QGroupBox(QStringLiteral("Rezervasyon"), parent), "GBRezervasyon");
    auto *form = new QFormLayout(group);
    // Adds a labelled row of a combo box plus an optional "..." picker button; the lambda captures
    // form by reference and is used only inside this function.
    const auto withPicker = [&](const char *caption, QComboBox *box, QToolButton *picker) {
        auto *line = new QHBoxLayout;
        line->addWidget(box, 1);
        if (picker) {
            picker->setText(QStringLiteral("..."));
            line->addWidget(picker);
        }
        form->addRow(new QLabel(QString::fromUtf8(caption), group), line);
    };
    DBLHizmet = named(new QComboBox(group), "DBLHizmet");
    BHizmetSec = named(new QToolButton(group), "BHizmetSec");
    DBLMekan = named(new QComboBox(group), "DBLMekan");
    BMekanSec = named(new QToolButton(group), "BMekanSec");
    DBLGorevli = named(new QComboBox(group), "DBLGorevli");
    BGorevliSec = named(new QToolButton(group), "BGorevliSec");
    DBLGorevli2 = named(new QComboBox(group), "DBLGorevli2");
    DBLAlet = named(new QComboBox(group), "DBLAlet");
    BAletSec = named(new QToolButton(group), "BAletSec");
    withPicker("İşlem veya Ürün", DBLHizmet, BHizmetSec);
    withPicker("Yer", DBLMekan, BMekanSec);
    withPicker("Görevli", DBLGorevli, BGorevliSec);
    // The second staff member has no picker button, so nullptr leaves the combo box alone on its
    // row.
    withPicker("II. Görevli", DBLGorevli2, nullptr);
    withPicker("Cihaz", DBLAlet, BAletSec);
    bindField(DBLHizmet, QStringLiteral("HIZMETID"));
    bindField(DBLMekan, QStringLiteral("MEKANID"));
    bindField(DBLGorevli, QStringLiteral("GOREVLIID"));
    bindField(DBLGorevli2, QStringLiteral("GOREVLIID2"));
    bindField(DBLAlet, QStringLiteral("ALETID"));
    // Each picker button passes its resource kind, copied into the lambda, to pickResource.
    const QList<QPair<QToolButton *, ResourceKind>> pickers = {{BHizmetSec, ResourceKind::Service},
                                                                {BMekanSec, ResourceKind::Place},
                                                                {BGorevliSec, ResourceKind::Staff},
                                                                {BAletSec, ResourceKind::Device}};
    for (const auto &p : pickers) {
        const ResourceKind kind = p.second;
        p.first->setToolTip(QStringLiteral("Uygun Seçenekler"));
        connect(p.first, &QToolButton::clicked, this, [this, kind] { pickResource(kind); });
    }

    auto *times = new QHBoxLayout;
    DTTarih = named(new QDateEdit(group), "DTTarih");
    DTTarih->setCalendarPopup(true);
    DTTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    TEBaslama = named(new QTimeEdit(group), "TEBaslama");
    TEBitis = named(new QTimeEdit(group), "TEBitis");
    for (QTimeEdit *t : {TEBaslama, TEBitis}) {
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        // Date and times are written back into START and FINISH when editing ends, through
        // boxesEdited.
        connect(t, &QTimeEdit::editingFinished, this, &TFUyeRez::boxesEdited);
    }
    connect(DTTarih, &QDateEdit::editingFinished, this, &TFUyeRez::boxesEdited);
    times->addWidget(DTTarih, 1);
    times->addWidget(TEBaslama);
    times->addWidget(new QLabel(QStringLiteral("-"), group));
    times->addWidget(TEBitis);
    form->addRow(new QLabel(QStringLiteral("İşlem Tarihi"), group), times);

    // Adds a guest name edit bound to its field, with a button that only runs roomChecks; the
    // result of the check is not used here.
    const auto guest = [&](const char *caption, QLineEdit *edit, QToolButton *button, const char *field) {
        auto *line = new QHBoxLayout;
        line->addWidget(edit, 1);
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("Otel Misafir Listesi"));
        line->addWidget(button);
        form->addRow(new QLabel(QString::fromUtf8(caption), group), line);
        bindField(edit, QLatin1String(field));
        connect(button, &QToolButton::clicked, this, [this] { roomChecks(); });
    };
    DBAdSoyad = named(new QLineEdit(group), "DBAdSoyad");
    BMisafir1 = named(new QToolButton(group), "BMisafir1");
    DBAdSoyad2 = named(new QLineEdit(group), "DBAdSoyad2");
    BMisafir2 = named(new QToolButton(group), "BMisafir2");
    guest("I.  Misafir Adı", DBAdSoyad, BMisafir1, "ADSOYAD");
    guest("II . Misafir Adı", DBAdSoyad2, BMisafir2, "ADSOYAD2");
    // Focus entering the first guest name hides the history balloon, through eventFilter.
    DBAdSoyad->installEventFilter(this);
    return group;
}

QWidget *TFUyeRez::buildPricingGroup(QWidget *parent)
{
    auto *group = named(new QGroupBox(QStringLiteral("Fiyatlandırma"), parent), "GBFiyat");
    auto *form = new QFormLayout(group);
    BFiyatOku = named(new QPushButton(QStringLiteral("Fiyat Oku"), group), "BFiyatOku");
    BFiyatOku->setToolTip(QStringLiteral("Ücreti indirime ve kurlara göre yeniden hesaplar"));
    // "Fiyat Oku" recomputes the price through the pricing rules; runRule shows any error and
    // refreshes the boxes.
    connect(BFiyatOku, &QPushButton::clicked, this, [this] {
        runRule([this] { m_rules.pricing().readPrice(*tDBG); });
    });
    form->addRow(BFiyatOku);
    DBDovizTutar = named(new QLineEdit(group), "DBDovizTutar");
    DBLDovizKodu = named(new QComboBox(group), "DBLDovizKodu");
    auto *currency = new QHBoxLayout;
    currency->addWidget(DBDovizTutar, 1);
    currency->addWidget(DBLDovizKodu);
    form->addRow(new QLabel(QStringLiteral("Döviz Tutar"), group), currency);
    DBUcret = named(new QLineEdit(group), "DBUcret");
    form->addRow(new QLabel(QStringLiteral("TL Tutar"), group), DBUcret);
    DBOdeme = named(new QLineEdit(group), "DBOdeme");
    form->addRow(new QLabel(QStringLiteral("Tutar"), group), DBOdeme);
    DBOdemeSekli = named(new QComboBox(group), "DBOdemeSekli");
    // Each payment kind is stored as the same text it shows.
    for (const char *kind : {"CASH", "KK", "ODA KREDI", "ODENMEZ", "BONUS"})
        DBOdemeSekli->addItem(QLatin1String(kind), QLatin1String(kind));
    form->addRow(new QLabel(QStringLiteral("Ödeme Şekli"), group), DBOdemeSekli);
    // LKdv and LKalan are bound to no field; refreshShown writes the computed VAT and the
    // remaining amount into them.
    LKdv = named(new QLabel(group), "LKdv");
    LKalan = named(new QLabel(group), "LKalan");
    auto *shown = new QHBoxLayout;
    shown->addWidget(new QLabel(QStringLiteral("KDV"), group));
    shown->addWidget(LKdv, 1);
    shown->addWidget(new QLabel(QStringLiteral("Kalan"), group));
    shown->addWidget(LKalan, 1);
    form->addRow(shown);
    DBEvrakNo = named(new QLineEdit(group), "DBEvrakNo");
    DBFatNo = named(new QLineEdit(group), "DBFatNo");
    auto *papers = new QHBoxLayout;
    papers->addWidget(DBEvrakNo, 1);
    papers->addWidget(new QLabel(QStringLiteral("Fat No"), group));
    papers->addWidget(DBFatNo, 1);
    form->addRow(new QLabel(QStringLiteral("Ads No"), group), papers);
    DBPrim = named(new QLineEdit(group), "DBPrim");
    DBOzel = named(new QCheckBox(QStringLiteral("Özel"), group), "DBOzel");
    auto *commission = new QHBoxLayout;
    commission->addWidget(DBPrim, 1);
    commission->addWidget(DBOzel);
    form->addRow(new QLabel(QStringLiteral("Prim"), group), commission);

    bindField(DBDovizTutar, QStringLiteral("DOVIZTUTAR"));
    bindField(DBLDovizKodu, QStringLiteral("DOVIZKODU"));
    bindField(DBUcret, QStringLiteral("UCRET"));
    bindField(DBOdeme, QStringLiteral("ODEME"));
    bindField(DBOdemeSekli, QStringLiteral("ODEMES"));
    bindField(DBEvrakNo, QStringLiteral("EVRAKNO"));
    bindField(DBFatNo, QStringLiteral("FATNO"));
    bindField(DBPrim, QStringLiteral("PRIM"));
    // The "Özel" check box is bound to OPS.
    bindField(DBOzel, QStringLiteral("OPS"));
    return group;
}

QWidget *TFUyeRez::buildExtraPage()
{
    auto *page = named(new QWidget, "TSEkBilgiler");
    auto *columns = new QHBoxLayout(page);

    auto *people = named(new QGroupBox(QStringLiteral("Tüm Kişiler"), page), "GBKisiler");
    auto *pform = new QFormLayout(people);
    DBLUye = named(new QComboBox(people), "DBLUye");
    // Focus leaving the member box hides the history balloon, through eventFilter.
    DBLUye->installEventFilter(this);
    BGecmis = named(new QToolButton(people), "BGecmis");
    BGecmis->setText(QStringLiteral("..."));
    BGecmis->setToolTip(QStringLiteral("Üye Geçmişini Gösterir"));
    connect(BGecmis, &QToolButton::clicked, this, &TFUyeRez::showHistory);
    auto *member = new QHBoxLayout;
    member->addWidget(DBLUye, 1);
    member->addWidget(BGecmis);
    pform->addRow(new QLabel(QStringLiteral("Üye"), people), member);
    DBIrtTel = named(new QLineEdit(people), "DBIrtTel");
    pform->addRow(new QLabel(QStringLiteral("İrt. Tel"), people), DBIrtTel);
    DBAdSoyad3 = named(new QLineEdit(people), "DBAdSoyad3");
    pform->addRow(new QLabel(QStringLiteral("III. Kişi"), people), DBAdSoyad3);
    DBAdSoyad4 = named(new QLineEdit(people), "DBAdSoyad4");
    pform->addRow(new QLabel(QStringLiteral("IV. Kişi"), people), DBAdSoyad4);
    BUyeKarti = named(new QPushButton(QStringLiteral("Üye Kartı"), people), "BUyeKarti");
    BOdaSec = named(new QPushButton(QStringLiteral("OdaSeç"), people), "BOdaSec");
    auto *pbuttons = new QHBoxLayout;
    pbuttons->addWidget(BUyeKarti);
    pbuttons->addWidget(BOdaSec);
    pform->addRow(pbuttons);
    connect(BUyeKarti, &QPushButton::clicked, this, [this] { openMemberCard(false); });
    connect(BOdaSec, &QPushButton::clicked, this, [this] { roomChecks(); });
    bindField(DBLUye, QStringLiteral("UYEID"));
    bindField(DBIrtTel, QStringLiteral("IRTTEL"));
    bindField(DBAdSoyad3, QStringLiteral("ADSOYAD3"));
    bindField(DBAdSoyad4, QStringLiteral("ADSOYAD4"));

    GBOtel = named(new QGroupBox(QStringLiteral("Otel ve Adisyon Fatura"), page), "GBOtel");
    auto *hform = new QFormLayout(GBOtel);
    BFolyoyaIsle = named(new QPushButton(QStringLiteral("Folyoya İşle Kayıt No Al"), GBOtel), "BFolyoyaIsle");
    BAdisyonYazdir = named(new QPushButton(QStringLiteral("Adisyonu Yazdır"), GBOtel), "BAdisyonYazdir");
    BFaturaYazdir = named(new QPushButton(QStringLiteral("Faturayı Yazdır"), GBOtel), "BFaturaYazdir");
    BOdayiSec = named(new QPushButton(QStringLiteral("Odayı Seç"), GBOtel), "BOdayiSec");
    // posting, the check and the invoice come with the folio commands
    for (QPushButton *b : {BFolyoyaIsle, BAdisyonYazdir, BFaturaYazdir})
        b->setEnabled(false);
    connect(BOdayiSec, &QPushButton::clicked, this, [this] { roomChecks(); });
    hform->addRow(BFolyoyaIsle);
    auto *prints = new QHBoxLayout;
    prints->addWidget(BAdisyonYazdir);
    prints->addWidget(BFaturaYazdir);
    hform->addRow(prints);
    hform->addRow(BOdayiSec);
    DBFolyoCounter = named(new QLineEdit(GBOtel), "DBFolyoCounter");
    DBFolyoCounter->setReadOnly(true);
    hform->addRow(new QLabel(QStringLiteral("Folyo No"), GBOtel), DBFolyoCounter);
    DBKno = named(new QLineEdit(GBOtel), "DBKno");
    hform->addRow(new QLabel(QStringLiteral("Konaklama No"), GBOtel), DBKno);
    DBOdenmez = named(new QCheckBox(QStringLiteral("Ödenmez Adisyonu"), GBOtel), "DBOdenmez");
    DBOdenmez->setToolTip(QStringLiteral("Ödeme Şeklini Ödenmez Yapınca Otomatik İşaretlenir"));
    hform->addRow(DBOdenmez);
    DBBonusId = named(new QLineEdit(GBOtel), "DBBonusId");
    BSepetSec = named(new QPushButton(QStringLiteral("Seç"), GBOtel), "BSepetSec");
    auto *basket = new QHBoxLayout;
    basket->addWidget(DBBonusId, 1);
    basket->addWidget(BSepetSec);
    hform->addRow(new QLabel(QStringLiteral("Sepet Bonus"), GBOtel), basket);
    connect(BSepetSec, &QPushButton::clicked, this, [this] {
        // With no current row the member is 0, and the bonus list still opens with the filter
        // UYEID=0.
        const qint64 member = tDBG->isActive() && !tDBG->isEmpty() ? tDBG->value(QStringLiteral("UYEID")).toLongLong() : 0;
        // The bonus list opens only when a form named "UYEBONUS" is registered; otherwise the
        // click does nothing.
        if (FormRegistry::has(QStringLiteral("UYEBONUS")))
            FormRegistry::open(QStringLiteral("UYEBONUS"),
                               {FormRegistry::List, true, QStringLiteral("UYEID=") + QString::number(member), {}});
    });
    bindField(DBFolyoCounter, QStringLiteral("FOLYOCOUNTER"));
    bindField(DBKno, QStringLiteral("KNO"));
    bindField(DBOdenmez, QStringLiteral("ODENMEZ"));
    bindField(DBBonusId, QStringLiteral("BONUSID"));

    auto *extra = named(new QGroupBox(QStringLiteral("Ek Bilgiler"), page), "GBEkBilgiler");
    auto *eform = new QFormLayout(extra);
    DBMessage = named(new QLineEdit(extra), "DBMessage");
    eform->addRow(new QLabel(QStringLiteral("Ek Not"), extra), DBMessage);
    DBRenk = named(new QComboBox(extra), "DBRenk");
    eform->addRow(new QLabel(QStringLiteral("Renk"), extra), DBRenk);
    DBState = named(new QComboBox(extra), "DBState");
    const char *states[] = {"Rezervasyon", "Adisyon Yok Başladı", "Adisyon Var İşlem Başlamadı",
                            "Adisyon ve İşlem Tamamlandı"};
    // Each state's position in the list is the STATE value stored, 0 through 3.
    for (int i = 0; i < 4; ++i)
        DBState->addItem(QString::fromUtf8(states[i]), i);
    eform->addRow(new QLabel(QStringLiteral("Durum"), extra), DBState);
    bindField(DBMessage, QStringLiteral("MESSAGE"));
    bindField(DBRenk, QStringLiteral("LABELCOLOR"));
    bindField(DBState, QStringLiteral("STATE"));

    auto *left = new QVBoxLayout;
    left->addWidget(people);
    left->addWidget(extra);
    left->addStretch(1);
    columns->addLayout(left, 1);
    columns->addWidget(GBOtel, 1, Qt::AlignTop);
    return page;
}

void TFUyeRez::buildRecordPage()
{
    // The base record panel is hidden; the two tabs take its place at the top of the record page.
    PKayit->hide();
    PCRez = named(new QTabWidget(TSR), "PCRez");
    TSUye = named(new QWidget, "TSUye");
    auto *uye = new QGridLayout(TSUye);
    uye->addWidget(buildReservationGroup(TSUye), 0, 0, 2, 1);
    uye->addWidget(buildPricingGroup(TSUye), 0, 1);

    RGRezervasyonSekli = named(new QGroupBox(QStringLiteral("Rezervasyon Şekli"), TSUye), "RGRezervasyonSekli");
    auto *kinds = new QHBoxLayout(RGRezervasyonSekli);
    BGDurum = new QButtonGroup(RGRezervasyonSekli);
    // The button id is the DURUM value itself, so "İptal" stores 9 and refreshShown can check a
    // button by the stored value.
    const QList<QPair<QString, int>> durum = {{QStringLiteral("Kesin"), 0},
                                              {QStringLiteral("Opsiyonlu"), 1},
                                              {QStringLiteral("Bloke"), 2},
                                              {QStringLiteral("İptal"), 9}};
    for (const auto &d : durum) {
        auto *b = new QRadioButton(d.first, RGRezervasyonSekli);
        b->setObjectName(QStringLiteral("RBDurum") + QString::number(d.second));
        BGDurum->addButton(b, d.second);
        kinds->addWidget(b);
    }
    PIptal = named(new QWidget(RGRezervasyonSekli), "PIptal");
    auto *cancel = new QHBoxLayout(PIptal);
    cancel->setContentsMargins(0, 0, 0, 0);
    cancel->addWidget(new QLabel(QStringLiteral("İptal Açıklama"), PIptal));
    DBIptalAciklama = named(new QLineEdit(PIptal), "DBIptalAciklama");
    cancel->addWidget(DBIptalAciklama, 1);
    kinds->addWidget(PIptal, 1);
    PIptal->hide();
    bindField(DBIptalAciklama, QStringLiteral("IPTALACIKLAMA"));
    // Ignored when there is no row. Otherwise it writes DURUM through runRule (entering edit from
    // browse) and shows the cancel reason only for 9.
    connect(BGDurum, &QButtonGroup::idClicked, this, [this](int id) {
        if (!tDBG->isActive() || tDBG->isEmpty())
            return;
        runRule([this, id] {
            if (tDBG->state() == TDDSet::State::Browse)
                tDBG->edit();
            tDBG->setValue(QStringLiteral("DURUM"), id);
        });
        PIptal->setVisible(id == 9);
    });

    auto *caption = named(new QGroupBox(QStringLiteral("Ajanda Başlık"), TSUye), "GBAjandaBaslik");
    auto *cline = new QHBoxLayout(caption);
    LRezNo = named(new QLabel(caption), "LRezNo");
    DBCaption = named(new QLineEdit(caption), "DBCaption");
    cline->addWidget(LRezNo);
    cline->addWidget(DBCaption, 1);
    bindField(DBCaption, QStringLiteral("CAPTION"));
    uye->addWidget(RGRezervasyonSekli, 1, 1);
    uye->addWidget(caption, 2, 0, 1, 2);
    uye->setRowStretch(3, 1);

    TSEkBilgiler = buildExtraPage();
    PCRez->addTab(TSUye, QStringLiteral("Üye"));
    PCRez->addTab(TSEkBilgiler, QStringLiteral("Ek Bilgiler"));
    if (auto *record = qobject_cast<QVBoxLayout *>(TSR->layout()))
        record->insertWidget(0, PCRez, 1);

    // A top-level tooltip window with no parent; showHistory places it under the member box and
    // hideBalloon hides it.
    BalloonGecmis = new QLabel(nullptr, Qt::ToolTip);
    BalloonGecmis->setObjectName(QStringLiteral("BalloonGecmis"));
    BalloonGecmis->setWordWrap(true);
    BalloonGecmis->setMargin(8);
    BalloonGecmis->setMaximumWidth(420);
}

void TFUyeRez::buildMenu()
{
    // The menu entries are added to the form's standard menu bar.
    QMenu *settings = StdMenu->addMenu(QStringLiteral("Ayarlar"));
    settings->setObjectName(QStringLiteral("mnuAyarlar"));
    AOtelAyarlari = settings->addAction(QStringLiteral("Otel Ayarları"));
    AOtelAyarlari->setObjectName(QStringLiteral("AOtelAyarlari"));
    ARezervasyonAyarlari = settings->addAction(QStringLiteral("Rezervasyon Ayarları"));
    ARezervasyonAyarlari->setObjectName(QStringLiteral("ARezervasyonAyarlari"));
    AEslemeler = settings->addAction(QStringLiteral("Kişi-Himet-Salon-Cihaz Eşlemeleri"));
    AEslemeler->setObjectName(QStringLiteral("AEslemeler"));
    AYeniUyeKarti = StdMenu->addAction(QStringLiteral("Yeni Üye Kartı"));
    AYeniUyeKarti->setObjectName(QStringLiteral("AYeniUyeKarti"));
    AIptalEt = StdMenu->addAction(QStringLiteral("İptal Et"));
    AIptalEt->setObjectName(QStringLiteral("AIptalEt"));
    connect(AOtelAyarlari, &QAction::triggered, this,
            [this] { SettingsEditors::openSection(m_sdm, QStringLiteral("Hotel")); });
    connect(ARezervasyonAyarlari, &QAction::triggered, this,
            [this] { SettingsEditors::openSection(m_sdm, QStringLiteral("Rezervasyon")); });
    // "Esleme" is opened as a modal list through the registry.
    connect(AEslemeler, &QAction::triggered, this, [] {
        FormRegistry::open(QStringLiteral("Esleme"), {FormRegistry::List, true, {}, {}});
    });
    // Whether "Esleme" is registered is checked again each time the menu opens, as well as once
    // now, so the item follows registrations made later.
    connect(settings, &QMenu::aboutToShow, this,
            [this] { AEslemeler->setEnabled(FormRegistry::has(QStringLiteral("Esleme"))); });
    AEslemeler->setEnabled(FormRegistry::has(QStringLiteral("Esleme")));
    connect(AYeniUyeKarti, &QAction::triggered, this, [this] { openMemberCard(true); });
    connect(AIptalEt, &QAction::triggered, this, &TFUyeRez::cancelReservation);
}

// Rebuilds the combo box from a two-column query, value first and text second, behind an empty
// item with null data. Then it picks the value it held before, or the empty item when that value
// is gone; a failed query leaves only the empty item.
void TFUyeRez::fillCombo(QComboBox *box, const QString &sql)
{
    const QVariant kept = box->currentData();
    box->clear();
    box->addItem(QString(), QVariant());
    QSqlQuery q = m_sdm.DB.query();
    if (m_sdm.DB.exec(q, sql)) {
        while (q.next())
            box->addItem(q.value(1).toString(), q.value(0));
    }
    const int at = box->findData(kept);
    box->setCurrentIndex(at < 0 ? 0 : at);
}

void TFUyeRez::fillLists()
{
    fillCombo(DBLMekan, QStringLiteral("SELECT MEKANID,MEKANADI FROM KRMEKAN ORDER BY MEKANADI"));
    // Only active services are offered for new choices; a row holding an inactive service falls
    // back to the empty item.
    fillCombo(DBLHizmet, QStringLiteral("SELECT HIZMETID,HIZMETADI FROM KRHIZMET WHERE AKTIF<>0 ORDER BY HIZMETADI"));
    fillCombo(DBLGorevli, QStringLiteral("SELECT GOREVLIID,GOREVLIADI FROM KRGOREVLI ORDER BY GOREVLIADI"));
    fillCombo(DBLGorevli2, QStringLiteral("SELECT GOREVLIID,GOREVLIADI FROM KRGOREVLI ORDER BY GOREVLIADI"));
    fillCombo(DBLAlet, QStringLiteral("SELECT ALETID,ALETADI FROM KRALET ORDER BY ALETADI"));
    // The text is first and last name with NULLs turned into empty strings, so a member with no
    // last name reads "Ali ".
    fillCombo(DBLUye, QStringLiteral("SELECT UYEID,COALESCE(ADI,'')||' '||COALESCE(SOYADI,'') FROM UYEKART ORDER BY ADI,SOYADI"));
    fillCombo(DBLDovizKodu, QStringLiteral("SELECT KODU,KODU FROM DOVIZ ORDER BY KODU"));
    // the colours are refilled on every showing
    DBRenk->clear();
    DBRenk->addItem(QString(), QVariant());
    for (const int c : Colours) {
        // Each swatch takes its red from the low byte, green from the next and blue from the
        // third, matching the stored byte order.
        QPixmap swatch(14, 14);
        // stored as 0x00BBGGRR
        swatch.fill(QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff));
        DBRenk->addItem(QIcon(swatch), QStringLiteral("Dikkat"), c);
    }
    // The last entry carries the colour given to new rows and has no swatch.
    DBRenk->addItem(QStringLiteral("Dikkat"), ReservationRules::NewRowColour);
    // The binder is refreshed so every bound combo box shows the current row's value among its new
    // items.
    binder()->refresh();
}

// ====================================================================== showing

void TFUyeRez::formShow()
{
    // The lists are filled before the base formShow loads the row, so the bound boxes can match
    // its values.
    fillLists();
    // Each setting is read with its default: "Tutar" is read-only unless switched off, "TL Tutar"
    // is editable unless switched on, and "Prim" is editable only when the SPA setting allows it.
    const bool premiumReadOnly =
        m_sdm.settings().isOn(QStringLiteral("UyeRez"), QStringLiteral("Prim Tutar ReadOnly"), QStringLiteral("1"));
    DBOdeme->setReadOnly(premiumReadOnly);
    DBUcret->setReadOnly(
        m_sdm.settings().isOn(QStringLiteral("UyeRez"), QStringLiteral("TL Tutar ReadOnly"), QStringLiteral("0")));
    DBPrim->setReadOnly(
        !m_sdm.settings().isOn(QStringLiteral("SPA"), QStringLiteral("Prim Elle Degisebilsin"), QStringLiteral("0")));
    // The "Ödenmez Adisyonu" box can never be ticked by hand.
    DBOdenmez->setEnabled(false);
    GBOtel->setVisible(
        m_sdm.settings().isOn(QStringLiteral("HOTEL"), QStringLiteral("Otel Adisyon Fatura Gorunur"), QStringLiteral("1")));
    TFStdDev::formShow();
    // After the base form is shown, the first tab is selected and the boxes are loaded from the
    // current row, when there is one.
    PCRez->setCurrentWidget(TSUye);
    if (tDBG->isActive() && !tDBG->isEmpty())
        loadBoxes();
    refreshShown();
}

void TFUyeRez::pageChanged(int page)
{
    // Entering the record page reloads the date and times from the current row, since afterScroll
    // loads them only while that page is shown.
    if (page == RecordPage) {
        PCRez->setCurrentWidget(TSUye);
        if (tDBG->isActive() && !tDBG->isEmpty())
            loadBoxes();
        // the next keystroke goes to the service
        DBLHizmet->setFocus();
    }
    // The balloon is hidden on every page change, whichever page is entered.
    hideBalloon();
}

// The total debt on the list bar is recalculated each time the data is opened and after every
// post.
void TFUyeRez::afterOpen(TDDSet &ds)
{
    Q_UNUSED(ds)
    refreshDebt();
}

void TFUyeRez::afterPost(TDDSet &ds)
{
    Q_UNUSED(ds)
    refreshDebt();
}

// Moving to another row reloads the boxes only when the record page is showing; the labels are
// refreshed in any case.
void TFUyeRez::afterScroll(TDDSet &ds)
{
    Q_UNUSED(ds)
    if (currentPage() == RecordPage)
        loadBoxes();
    refreshShown();
}

// Uses the dataset's own select as a subquery, so the debt covers exactly the listed rows. Missing
// amounts count as 0: rows (UCRET 100, ODEME 40) and (50, NULL) give 60 + 50 = 110, shown as
// "110,00". A query error, an inactive dataset or no rows show 0,00.
void TFUyeRez::refreshDebt()
{
    double debt = 0;
    if (tDBG->isActive()) {
        try {
            debt = m_sdm.DB
                       .scalar(QStringLiteral("SELECT SUM(COALESCE(UCRET,0)-COALESCE(ODEME,0)) FROM (")
                               + tDBG->buildSelect() + QStringLiteral(") T"))
                       .toDouble();
        } catch (const EException &) {
            debt = 0;
        }
    }
    LKalanBorc->setText(QStringLiteral("Kalan Borç : ") + QLocale(QLocale::Turkish).toString(debt, 'f', 2)
                        + QStringLiteral("  "));
}

void TFUyeRez::refreshShown()
{
    // With no row every label is cleared and DURUM counts as 0, which checks "Kesin".
    const bool row = tDBG->isActive() && !tDBG->isEmpty();
    const QLocale tr(QLocale::Turkish);
    LKdv->setText(row ? tr.toString(m_rules.vatOf(*tDBG), 'f', 2) : QString());
    LKalan->setText(row ? tr.toString(ReservationRules::remainingOf(*tDBG), 'f', 2) : QString());
    LRezNo->setText(row ? tDBG->value(QStringLiteral("ID")).toString() : QString());
    const int durum = row ? tDBG->value(QStringLiteral("DURUM")).toInt() : 0;
    // A DURUM with no button leaves the earlier checked button as it was.
    if (QAbstractButton *b = BGDurum->button(durum))
        b->setChecked(true);
    PIptal->setVisible(row && durum == 9);
}

// ====================================================================== day and time boxes

ReservationRules::TimeBoxes TFUyeRez::boxes() const
{
    // The values shown in the date and time boxes; they may differ from the row until applyBoxes
    // writes them.
    return {DTTarih->date(), TEBaslama->time(), TEBitis->time()};
}

// Takes day, start and end from the row, with today and 00:00 for missing parts. Signals stay
// blocked while the boxes are set, so loading is not taken for a user's edit.
void TFUyeRez::loadBoxes()
{
    const ReservationRules::TimeBoxes b = ReservationRules::boxesOf(*tDBG);
    const QSignalBlocker b1(DTTarih), b2(TEBaslama), b3(TEBitis);
    DTTarih->setDate(b.day.isValid() ? b.day : m_sdm.context().today());
    TEBaslama->setTime(b.start.isValid() ? b.start : QTime(0, 0));
    TEBitis->setTime(b.end.isValid() ? b.end : QTime(0, 0));
}

void TFUyeRez::boxesEdited()
{
    // Skipped while a rule is running, so boxes a rule changes are not written back in the middle
    // of that rule.
    if (!tDBG->isActive() || tDBG->isEmpty() || m_reacting)
        return;
    runRule([this] { ReservationRules::applyBoxes(*tDBG, boxes()); });
}

// ====================================================================== rules of the fields

void TFUyeRez::runRule(const std::function<void()> &rule)
{
    if (m_reacting)
        return;
    m_reacting = true;
    try {
        rule();
    } catch (const EAbort &) {
    } catch (const EException &e) {
        Messages::Warning(e.message());
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
    m_reacting = false;
    binder()->refresh();
    refreshShown();
}

void TFUyeRez::fieldChanged(const QString &field)
{
    // A service reset to 0 starts no rule; when serviceChosen reports a change to the times, the
    // boxes are reloaded from the row.
    if (field == QLatin1String("HIZMETID")) {
        runRule([this] {
            if (tDBG->value(QStringLiteral("HIZMETID")).toLongLong() == 0)
                return;
            ReservationRules::TimeBoxes b = boxes();
            if (m_rules.serviceChosen(*tDBG, b))
                loadBoxes();
        });
    } else if (field == QLatin1String("DOVIZKODU")) {
        runRule([this] { m_rules.pricing().currencyChanged(*tDBG); });
    } else if (field == QLatin1String("DOVIZTUTAR")) {
        runRule([this] { m_rules.pricing().foreignAmountChanged(*tDBG); });
    } else if (field == QLatin1String("UCRET")) {
        runRule([this] { m_rules.pricing().amountChanged(*tDBG); });
    } else if (field == QLatin1String("ODEMES")) {
        runRule([this] { ReservationPricing::paymentKindChanged(*tDBG); });
    } else if (field == QLatin1String("UYEID")) {
        runRule([this] { m_rules.memberChosen(*tDBG); });
    }
}

// Returns true only when a resource was chosen and written into the row; with no row, a query
// error or a cancelled dialog it returns false.
bool TFUyeRez::pickResource(ResourceKind kind)
{
    if (!tDBG->isActive() || tDBG->isEmpty())
        return false;
    ResourcePicker::Reservation r;
    r.id = tDBG->value(QStringLiteral("ID")).toInt();
    // The boxes are written into the row first, so START and FINISH reflect what is on screen; the
    // row keeps this change even when the picker is cancelled.
    ReservationRules::applyBoxes(*tDBG, boxes());
    r.start = SqlDialect::parseDateTime(tDBG->value(QStringLiteral("START")));
    r.finish = SqlDialect::parseDateTime(tDBG->value(QStringLiteral("FINISH")));
    for (const ResourceKind k : {ResourceKind::Place, ResourceKind::Service, ResourceKind::Device, ResourceKind::Staff})
        r[k] = tDBG->value(ResourceKinds::keyColumn(k)).toInt();
    // The kind being picked is set to 0, so the row's current choice of that kind does not limit
    // the list.
    r[kind] = 0;
    QList<ResourcePicker::Item> items;
    QString sql;
    try {
        sql = ResourcePicker(m_sdm).selectSql(kind, r);
        items = ResourcePicker::run(m_sdm.DB, sql);
    } catch (const EException &e) {
        Messages::Warning(e.message());
        return false;
    }
    // The statement is passed on so a click on the picker's heading can show it.
    const std::optional<int> chosen = TFItemSec::choose(this, items, sql);
    if (!chosen)
        return false;
    if (tDBG->state() == TDDSet::State::Browse)
        tDBG->edit();
    tDBG->setValue(ResourceKinds::keyColumn(kind), *chosen);
    binder()->refresh();
    // The new key goes through the same rules as an edit by hand, e.g. a chosen service may set
    // the times.
    fieldChanged(ResourceKinds::keyColumn(kind));
    return true;
}

// ====================================================================== new row, save, delete

void TFUyeRez::onNewRecord(TDDSet &ds)
{
    ReservationRules::applyNewRowDefaults(ds);
    m_rules.applyAgenda(ds, AgendaSelection::current());
    if (ds.value(QStringLiteral("START")).isNull()) {
        const QDateTime now = m_sdm.context().now();
        const QDateTime at(now.date(), QTime(now.time().hour(), now.time().minute()));
        ds.setValue(QStringLiteral("START"), at);
        ds.setValue(QStringLiteral("FINISH"), at);
    }
    // The boxes show the new row's times, and the first tab is brought forward.
    loadBoxes();
    PCRez->setCurrentWidget(TSUye);
}

void TFUyeRez::beforePost(TDDSet &ds)
{
    try {
        // When a cancel reason is needed, the cancel field is shown with focus before the
        // exception is rethrown, which stops the post.
        m_save.beforePost(ds, boxes());
    } catch (const ReservationSave::ECancelReasonNeeded &) {
        PCRez->setCurrentWidget(TSUye);
        PIptal->show();
        DBIptalAciklama->setFocus();
        throw;
    }
}

void TFUyeRez::beforeDelete(TDDSet &ds)
{
    m_save.checkDelete(ds);
}

// Unposted changes are first put to the user. The write is then tried up to five times, again only
// while ReservationSave reports that the conflicting bookings changed; otherwise it gives up and
// returns false.
bool TFUyeRez::save()
{
    if (RecordCommands::editing(*tDBG) && !m_save.confirmUnposted(*tDBG))
        return false;
    // a write undone for a booking that appeared meanwhile is tried again with a new question
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (saveRecord())
            return true;
        if (!m_save.conflictsChanged())
            return false;
    }
    return false;
}

void TFUyeRez::cancelReservation()
{
    // Cancelling needs a current row in browse; a row being edited is left alone.
    if (!tDBG->isActive() || tDBG->isEmpty() || RecordCommands::editing(*tDBG))
        return;
    try {
        // The list is refreshed only when the cancel reports success.
        if (m_save.cancel(*tDBG))
            tDBG->refresh();
    } catch (const EException &e) {
        Messages::Warning(e.message());
    }
}

// ====================================================================== members, rooms, history

void TFUyeRez::openMemberCard(bool newMember)
{
    // A member already on the row opens its card for editing. Otherwise (or for "Yeni Üye Kartı")
    // an optional new card and then the member picker are opened, and a picked member is written
    // into the row.
    const qint64 member = tDBG->isActive() && !tDBG->isEmpty() ? tDBG->value(QStringLiteral("UYEID")).toLongLong() : 0;
    if (!newMember && member != 0) {
        FormRegistry::open(QStringLiteral("UyeKart"),
                           {FormRegistry::EditRecord, true, QStringLiteral("UYEID=") + QString::number(member), {}});
    } else {
        if (newMember)
            FormRegistry::open(QStringLiteral("UyeKart"), {FormRegistry::NewRecord, true, {}, {}});
        // the member is chosen in the picker (newest first: a card just made is on top)
        const FormRegistry::Result picked = FormRegistry::open(QStringLiteral("UyeSec"), {FormRegistry::List, true, {}, {}});
        // The member list is refilled before the value is set, so a card made a moment ago is
        // among its items.
        if (picked.code == FormOpener::Picked && picked.value.isValid() && tDBG->isActive()) {
            fillCombo(DBLUye, QStringLiteral("SELECT UYEID,COALESCE(ADI,'')||' '||COALESCE(SOYADI,'') FROM UYEKART "
                                             "ORDER BY ADI,SOYADI"));
            // picked is captured by reference, which holds because runRule calls the rule before
            // it returns. An empty table gets a new row.
            runRule([this, &picked] {
                if (tDBG->isEmpty())
                    tDBG->append();
                else if (tDBG->state() == TDDSet::State::Browse)
                    tDBG->edit();
                tDBG->setValue(QStringLiteral("UYEID"), picked.value.toLongLong());
                m_rules.memberChosen(*tDBG);
            });
            return;
        }
    }
    // Reached after editing a card or when nothing was picked; the list is refilled so a changed
    // or new name shows.
    fillCombo(DBLUye, QStringLiteral("SELECT UYEID,COALESCE(ADI,'')||' '||COALESCE(SOYADI,'') FROM UYEKART ORDER BY ADI,SOYADI"));
}

// Three checks in order, each with its own warning: a hotel database is set, the row has no folio
// yet, and the payment is room credit. Returns true only when every check passes.
bool TFUyeRez::roomChecks()
{
    if (m_sdm.ConfigRead(QStringLiteral("HOTEL"), QStringLiteral("HOTEL Database Adı"), QString()).trimmed().isEmpty()) {
        Messages::Warning(QStringLiteral("Lütfen Önce Otel Ayarlarını Yapınız, Database Tanımsız"));
        return false;
    }
    if (!tDBG->isActive() || tDBG->isEmpty())
        return false;
    if (tDBG->value(QStringLiteral("FOLYOCOUNTER")).toLongLong() != 0) {
        Messages::Warning(QStringLiteral("Bu işlem daha önce folyoya kaydedilmiş değiştiremezsiniz !"));
        return false;
    }
    if (tDBG->value(QStringLiteral("ODEMES")).toString().trimmed() != ReservationRules::PaymentRoomCredit) {
        Messages::Warning(QStringLiteral("Lütfen Önce Ödeme Şeklini ODA KREDI olarak düzeltiniz!"));
        return false;
    }
    return true;
}

void TFUyeRez::showHistory()
{
    if (!tDBG->isActive() || tDBG->isEmpty())
        return;
    // A row with no member shows no balloon.
    const qint64 member = tDBG->value(QStringLiteral("UYEID")).toLongLong();
    if (member == 0)
        return;
    QStringList lines;
    try {
        lines = m_rules.history(member, tDBG->value(QStringLiteral("ADSOYAD")).toString());
    } catch (const EException &e) {
        Messages::Warning(e.message());
        return;
    }
    const QString text = lines.isEmpty() ? m_sdm.services().tr(ReservationRules::NoHistory) : lines.join(QLatin1Char('\n'));
    // The text is HTML-escaped before line breaks become <br>, so names in the history show as
    // text, not markup.
    BalloonGecmis->setText(QStringLiteral("<b>Uye Gecmisi</b><br>") + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    BalloonGecmis->adjustSize();
    // The balloon opens just below the member box, in screen coordinates, since it is a top-level
    // window.
    BalloonGecmis->move(DBLUye->mapToGlobal(QPoint(0, DBLUye->height())));
    BalloonGecmis->show();
}

void TFUyeRez::hideBalloon()
{
    // Checks for null first, since it can be called before buildRecordPage has made the balloon.
    if (BalloonGecmis)
        BalloonGecmis->hide();
}

bool TFUyeRez::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == DBAdSoyad && event->type() == QEvent::FocusIn)
        || (watched == DBLUye && event->type() == QEvent::FocusOut))
        hideBalloon();
    return TFStdDev::eventFilter(watched, event);
}

// The balloon is a separate window, so it is hidden by hand when the form closes.
void TFUyeRez::done(int result)
{
    hideBalloon();
    TFStdDev::done(result);
}

// ====================================================================== the period

void TFUyeRez::filterPeriod()
{
    load();
    const SqlDialect &d = m_sdm.DB.dialect();
    // START must be on or after the first day and FINISH before the day after the last, so the
    // whole last day counts: 01.03 to 31.03 gives START>=1 March AND FINISH<1 April.
    const QString period = QStringLiteral("START>=") + d.dateLiteral(DTDonemBasi->date()) + QStringLiteral(" AND FINISH<")
                           + d.dateLiteral(DTDonemSonu->date().addDays(1));
    // the opener's condition (a member's reservations) stays
    const QString opened = OpenFilter.trimmed();
    // The opener's filter is wrapped in parentheses, so an OR inside it cannot take in the period
    // condition.
    tDBG->eFilter = opened.isEmpty() ? period : QStringLiteral("(") + opened + QStringLiteral(") AND ") + period;
    // Closing before load makes the dataset read again with the new filter.
    tDBG->close();
    load();
}
