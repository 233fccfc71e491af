/*
 * Builds the member card on the standard list and record window over UYEKART. The constructor
 * declares the table's fields, its calculated and lookup fields and the grid columns, and replaces
 * the standard handlers of ADetay and AKaydet. It builds a tabbed record page in which each tab
 * page may own an attached table, and only the visible tab's table is kept open: tabShown,
 * pageChanged and done post pending rows and close the others. memberChanged, refreshHeader,
 * refreshPhoto and refreshCommands keep the header, the photo and the command states in step with
 * the current row. The business rules go to MemberCardService through the standard hooks and the
 * command slots, and memberList and mailOpener are static hooks shared by every card.
 */
#include "TFUyeKart.h"

#include "MemberPhotoPanel.h"
#include "UyeKartPages/AdresPage.h"
#include "UyeKartPages/GecmisPage.h"
#include "UyeKartPages/GelisPage.h"
#include "UyeKartPages/GenelPage.h"
#include "UyeKartPages/HesapPage.h"
#include "UyeKartPages/KimlikPage.h"
#include "UyeKartPages/OlcumlerPage.h"
#include "UyeKartPages/OzelPage.h"
#include "UyeKartPages/OzgecmisPage.h"
#include "UyeKartPages/ProgramPage.h"
#include "session/TFDM.h"
#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/EException.h"
#include "core/IniFile.h"
#include "core/MorvaniDB.h"
#include "core/SqlDialect.h"
#include "core/Messages.h"
#include "forms/StdDevRules.h"
#include "forms/ui/FieldBinder.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/TFStdAdo.h"
#include "members/MemberDeletion.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

struct FieldDef
{
    const char *name;
    FieldKind kind;
    // For strings this is the length; the table gives 0 for every other kind.
    int size;
    const char *label;
};

// The member table with the labels the card shows.
const FieldDef MemberFields[] = {
    {"UYEID", FieldKind::Integer, 0, "No"},
    {"ADI", FieldKind::String, 25, "Adı"},
    {"SOYADI", FieldKind::String, 25, "Soyadı"},
    {"TCKIMLIKNO", FieldKind::String, 25, "TC KimlikNo"},
    {"KARTNO", FieldKind::String, 20, "Kart No"},
    {"BABAADI", FieldKind::String, 25, "Baba Adı"},
    {"ANNEADI", FieldKind::String, 25, "Anne Adı"},
    {"DYERI", FieldKind::String, 25, "D. Yeri"},
    {"DTARIHI", FieldKind::DateTime, 0, "D. Tarihi"},
    {"TEL", FieldKind::String, 20, "Tel"},
    {"CEP", FieldKind::String, 20, "Cep"},
    {"CINSIYETI", FieldKind::String, 1, "Cins"},
    {"MHALI", FieldKind::String, 1, "Medeni Hal"},
    {"MESLEK", FieldKind::String, 50, "Mesleği"},
    {"AKTIFIS", FieldKind::String, 50, "Aktif İşi"},
    {"KANGRUBU", FieldKind::String, 50, "Kan Grubu"},
    {"HFOTOID", FieldKind::Integer, 0, "Fotoğraf No"},
    {"BLACKLIST", FieldKind::Boolean, 0, "Black List"},
    {"BLNEDENI", FieldKind::String, 100, "BL Nedeni "},
    {"VIP", FieldKind::Boolean, 0, "Vip"},
    {"VIPNOTU", FieldKind::String, 100, "Vip Notu"},
    {"EVADRES", FieldKind::String, 120, "Ev Adresi"},
    {"EVPKODU", FieldKind::String, 15, "Ev Posta Kodu"},
    {"EVILCE", FieldKind::String, 15, "Ev İlçe"},
    {"EVIL", FieldKind::String, 15, "Ev İl"},
    {"EVULKE", FieldKind::String, 15, "Ülke"},
    {"CALFIRMA", FieldKind::String, 120, "Çalıştığı Firma"},
    {"ISADRES", FieldKind::String, 120, "İş Adresi"},
    {"ISPKODU", FieldKind::String, 15, "İş Posta Kodu"},
    {"ISILCE", FieldKind::String, 15, "İş İlçe"},
    {"ISIL", FieldKind::String, 15, "İş İl"},
    {"EVTEL", FieldKind::String, 20, "Ev Tel"},
    {"ISTEL1", FieldKind::String, 20, "İş Tel"},
    {"ISTEL2", FieldKind::String, 20, "İş Faks"},
    {"EMAIL", FieldKind::String, 40, "EMail"},
    {"KIMLIKTURU", FieldKind::String, 1, "Kimlik Türü"},
    {"EHLIYET", FieldKind::String, 50, "Ehliyet No"},
    {"PASAPORT", FieldKind::String, 20, "Pasaport No"},
    {"SERINO", FieldKind::String, 15, "Seri No"},
    {"CUZDANNO", FieldKind::String, 15, "Cüzdan No"},
    {"UYRUKKODU", FieldKind::String, 3, "Uyruk"},
    {"KILI", FieldKind::String, 15, "Nüfusa Kayıtlı İl"},
    {"KILCE", FieldKind::String, 20, "İlçe"},
    {"KMAHALLEKOY", FieldKind::String, 20, "Mahalle/Köy"},
    {"KCILTNO", FieldKind::String, 8, "Cilt No"},
    {"KAILESIRANO", FieldKind::String, 8, "Aile Sıra No"},
    {"KSIRANO", FieldKind::String, 8, "Sıra No"},
    {"KVERILDIGIYER", FieldKind::String, 15, "Verildiği Yer"},
    {"KVERILISNEDENI", FieldKind::String, 15, "Veriliş Nedeni"},
    {"KKAYITNO", FieldKind::String, 10, "Kayıt No"},
    {"KVERILISTARIHI", FieldKind::DateTime, 0, "Veriliş Tarihi"},
    {"ONCEKISOYADI", FieldKind::String, 25, "Önceki Soyadı"},
    {"VERGIKNO", FieldKind::String, 25, "Vergi Kimlik No"},
    {"REF1", FieldKind::String, 50, "Referans 1"},
    {"REF2", FieldKind::String, 50, "Referans 2"},
    {"REF1TEL", FieldKind::String, 20, "Referans 1 Tel"},
    {"REF2TEL", FieldKind::String, 20, "Referans 2 Tel"},
    {"NOTLAR", FieldKind::String, 255, "Genel Notlar"},
    {"FATUNVAN", FieldKind::String, 100, "Fatura Ünvanı"},
    {"FATADRES", FieldKind::String, 100, "Fatura Adresi"},
    {"FATVD", FieldKind::String, 20, "Vergi Dairesi"},
    {"FATVDNO", FieldKind::String, 20, "Vergi No"},
    {"UYEKISITIPI", FieldKind::String, 15, "Kişi Tipi"},
    {"UYEBAS", FieldKind::DateTime, 0, "Üyelik Başlangıç"},
    {"UYEBITIS", FieldKind::DateTime, 0, "Üyelik Bitiş"},
    {"UYETUTAR", FieldKind::Float, 0, "Tutar"},
    {"UYEDOVIZ", FieldKind::String, 5, "Döviz"},
    {"ESININADI", FieldKind::String, 50, "Eşinin Adı"},
    {"CCKADI1", FieldKind::String, 50, "Çocuğu"},
    {"CCKADI2", FieldKind::String, 50, "Çocuğu 2"},
    {"EVLILIKT", FieldKind::DateTime, 0, "Evlilik Yıldönümü"},
    {"ILKUYELIK", FieldKind::DateTime, 0, "İlk Üyelik Tarihi"},
    {"AKTIF", FieldKind::String, 1, "Üyelik Durumu"},
    {"EMAILAT", FieldKind::String, 1, "EMail Dahil Et"},
    {"SMSCEK", FieldKind::String, 1, "SMS Dahil Et"},
    {"MEKTUPAT", FieldKind::String, 1, "Mektup Dahil Et"},
    {"UYEVADE", FieldKind::Integer, 0, "Taksit"},
    {"GIRISMESAJ", FieldKind::String, 200, "Kart Okuturken Göreceği Mesaj"},
    {"ODENEN", FieldKind::Float, 0, "Ödeme"},
    {"ASILUYEID", FieldKind::Integer, 0, "Asil Üye No"},
    {"UTIPID", FieldKind::Integer, 0, "Üyelik Tipi No"},
    {"UYENO", FieldKind::String, 50, "Üye/A No"},
    {"ANAHTARNO", FieldKind::String, 15, "Anahtar No"},
    {"SONGELIS", FieldKind::DateTime, 0, "Son Geliş"},
    {"SONGELISSAAT", FieldKind::DateTime, 0, "Geliş Saati"},
    {"BASSAAT", FieldKind::DateTime, 0, "Baş Saati"},
    {"BITISSAAT", FieldKind::DateTime, 0, "Bitiş Saati"},
    {"INDORAN", FieldKind::Float, 0, "Ind%"},
};

// Columns the list shows at first (the others are offered by the column chooser).
const char *const ListColumns[] = {"UYEID",    "ADI",    "SOYADI",   "KARTNO", "TEL",     "CEP",
                                   "UYETIPIL", "UYEBAS", "UYEBITIS", "AKTIF",  "UYEYASI", "EMAIL"};

} // namespace

// ====================================================================== construction

TFUyeKart::TFUyeKart(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
    , m_service(std::make_unique<MemberCardService>(sdm))
{
    setObjectName(QStringLiteral("FUyeKart"));
    setWindowTitle(QStringLiteral("Uyeler"));
    tDBG->eTableName = QStringLiteral("UYEKART");
    tDBG->eOrder = QStringLiteral("UYEID");
    tDBG->setConnection(&m_sdm.DB);
    // Each field gets its label by the name the data set returns for it.
    for (const FieldDef &f : MemberFields) {
        TField *field = tDBG->addField(QString::fromLatin1(f.name), f.kind, f.size);
        tDBG->setDisplayLabel(field->fieldName, QString::fromUtf8(f.label));
    }
    // UYEYASI, ADISOYADI and CDOGUMAY have no stored column; onCalcFields passes them to the
    // service to fill.
    tDBG->addCalculatedField(QStringLiteral("UYEYASI"), FieldKind::Integer);
    tDBG->setDisplayDecimals(QStringLiteral("UYETUTAR"), 2);
    tDBG->setDisplayDecimals(QStringLiteral("ODENEN"), 2);
    tDBG->setDisplayLabel(QStringLiteral("UYEYASI"), QStringLiteral("Yaşı"));
    tDBG->addCalculatedField(QStringLiteral("ADISOYADI"), FieldKind::String, 51);
    tDBG->setDisplayLabel(QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı"));
    tDBG->addCalculatedField(QStringLiteral("CDOGUMAY"), FieldKind::Integer);
    tDBG->setDisplayLabel(QStringLiteral("CDOGUMAY"), QStringLiteral("Doğum Ayı"));
    addLookupField(QStringLiteral("UYETIPIL"),
                   {QStringLiteral("UTIPID"), QStringLiteral("UYELIKTIP"), QStringLiteral("UTIPID"),
                    QStringLiteral("UYELIKTIPI")},
                   20);
    tDBG->setDisplayLabel(QStringLiteral("UYETIPIL"), QStringLiteral("Üyelik Tipi"));
    // COALESCE turns a null first or last name into an empty string, so the concatenation is not
    // null. The width 51 is 25 + 1 + 25 for ADI, a space and SOYADI.
    addLookupField(QStringLiteral("LASILUYE"),
                   {QStringLiteral("ASILUYEID"), QStringLiteral("UYEKART"), QStringLiteral("UYEID"),
                    QStringLiteral("COALESCE(ADI,'')||' '||COALESCE(SOYADI,'')")},
                   51);
    tDBG->setDisplayLabel(QStringLiteral("LASILUYE"), QStringLiteral("Asil Üye"));

    // The shown columns are added first, in ListColumns order. The member fields are added after
    // them, hidden, and the contains check keeps a shown field from being added twice.
    QStringList shown;
    for (const char *c : ListColumns)
        shown << QString::fromLatin1(c);
    for (const QString &c : std::as_const(shown))
        addColumn(c);
    for (const FieldDef &f : MemberFields) {
        const QString name = QString::fromLatin1(f.name);
        if (!shown.contains(name))
            addColumn(name, {}, 0, false);
    }
    for (const char *c : {"ADISOYADI", "CDOGUMAY", "LASILUYE"})
        addColumn(QString::fromLatin1(c), {}, 0, false);
    addColumn(QStringLiteral("BASSAAT"), {}, 0, false).timeOfDay = true;
    addColumn(QStringLiteral("BITISSAAT"), {}, 0, false).timeOfDay = true;
    addColumn(QStringLiteral("SONGELISSAAT"), {}, 0, false).timeOfDay = true;

    // the form's own menu
    AUyeIslemSepeti = new QAction(QStringLiteral("Üye İşlem Sepeti"), this);
    AUyeIslemSepeti->setObjectName(QStringLiteral("AUyeIslemSepeti"));
    StdMenu->addAction(AUyeIslemSepeti);
    // Opens UYEBONUS as a modal list filtered to this member, only for a saved member and only
    // when that window is registered.
    connect(AUyeIslemSepeti, &QAction::triggered, this, [this] {
        if (memberSaved() && FormRegistry::has(QStringLiteral("UYEBONUS")))
            FormRegistry::open(QStringLiteral("UYEBONUS"),
                               {FormRegistry::List,
                                true,
                                QStringLiteral("UYEID=0") + QString::number(memberId()),
                                {}});
    });
    // "Detaylar": the member's reservations
    disconnect(ADetay, &QAction::triggered, this, nullptr);
    // The standard "Detaylar" handler was disconnected on the line above, so only the member's
    // reservation list opens.
    connect(ADetay, &QAction::triggered, this, [this] {
        if (memberSaved() && FormRegistry::has(QStringLiteral("UyeRez")))
            FormRegistry::open(QStringLiteral("UyeRez"),
                               {FormRegistry::List,
                                true,
                                QStringLiteral("UYEID=0") + QString::number(memberId()),
                                {}});
    });
    // saving goes through the card's rules first
    disconnect(AKaydet, &QAction::triggered, this, nullptr);
    // With the standard handler disconnected, a save always passes through saveMember's checks
    // first.
    connect(AKaydet, &QAction::triggered, this, &TFUyeKart::saveMember);

    buildRecordPage();

    // All three signals call memberChanged, which skips reloading the page when the member id has
    // not changed.
    connect(tDBG, &TDDSet::currentChanged, this, &TFUyeKart::memberChanged);
    connect(tDBG, &TDDSet::dataReset, this, &TFUyeKart::memberChanged);
    connect(tDBG, &TDDSet::stateChanged, this, &TFUyeKart::memberChanged);
    connect(tDBG, &TDDSet::rowChanged, this, [this](int row) {
        // Only a change to the current row affects the header.
        if (row == tDBG->recNo())
            refreshHeader();
    });
    // The header follows typing in the card's own fields before anything is posted.
    connect(binder(), &FieldBinder::edited, this, [this](TDDSet *ds, const QString &) {
        if (ds == tDBG)
            refreshHeader();
    });
}

TFUyeKart::~TFUyeKart() = default;

// A single pointer shared by all cards, set by install; while it is null, reopenMemberList does
// nothing. It is returned by reference so install can assign it.
TDDSet *&TFUyeKart::memberList()
{
    static TDDSet *list = nullptr;
    return list;
}

// A replaceable hook; by default it opens the URL with QDesktopServices. sendMail calls it only
// when it is non-empty.
std::function<void(const QString &)> &TFUyeKart::mailOpener()
{
    static std::function<void(const QString &)> hook
        = [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); };
    return hook;
}

void TFUyeKart::install(TFSDM &sdm, TFDM *dm)
{
    if (dm)
        memberList() = &dm->TUYE;
    FormRegistry::add(QStringLiteral("UyeKart"), [&sdm](const FormRegistry::Request &r) {
        return FormOpener::open<TFUyeKart>(sdm, r.mode, r.modal, r.filter);
    });
}

// A null, invalid or unparseable visit date passes; any date before today throws, with the delete
// or change text as the deleting flag chooses. Example: a visit dated yesterday throws, one dated
// today passes.
void TFUyeKart::checkVisitChange(CoreServices &services, const QVariant &visitDate, const QDate &today,
                                 bool deleting)
{
    if (!visitDate.isValid() || visitDate.isNull())
        return;
    const QDate day = SqlDialect::parseDateTime(visitDate).date();
    if (day.isValid() && day < today) {
        const QString text = deleting ? QStringLiteral("Eski tarihli Kayıtları Silemezsiniz")
                                      : QStringLiteral("Eski Tarihli Kayıtları Değiştiremezsiniz");
        throw EException(services.tr(text));
    }
}

// ====================================================================== the record page

void TFUyeKart::buildRecordPage()
{
    // The standard record panel is hidden, and the tabbed page is inserted at the top of TSR's
    // layout, only if that layout is a QVBoxLayout.
    PKayit->hide();
    auto *page = new QWidget(TSR);
    page->setObjectName(QStringLiteral("PUyeKart"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *header = new QHBoxLayout;
    auto *prior = new QToolButton(page);
    prior->setObjectName(QStringLiteral("BOnceki"));
    prior->setDefaultAction(AOnceki);
    auto *next = new QToolButton(page);
    next->setObjectName(QStringLiteral("BSonraki"));
    next->setDefaultAction(ASonraki);
    LUyeBaslik = new QLabel(page);
    LUyeBaslik->setObjectName(QStringLiteral("LUyeBaslik"));
    LUyeBaslik->setProperty("Tag", 7); // member names are not translated
    QFont big = LUyeBaslik->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    LUyeBaslik->setFont(big);
    header->addWidget(LUyeBaslik, 1);
    header->addWidget(prior);
    header->addWidget(next);
    layout->addLayout(header);

    PCUYE = new QTabWidget(page);
    PCUYE->setObjectName(QStringLiteral("PCUYE"));
    // The tab order sets the indices that the Genel, Hesap and Gelis names used by the commands
    // compare against PCUYE->currentIndex().
    const QList<QPair<QString, UyeKartPage *>> tabs = {
        {QStringLiteral("Genel"), TSGenel = new GenelPage(*this)},
        {QStringLiteral("Kimlik"), TSKimlik = new KimlikPage(*this)},
        {QStringLiteral("Adres"), TSAdres = new AdresPage(*this)},
        {QStringLiteral("Özgeçmiş"), TSOzgecmis = new OzgecmisPage(*this)},
        {QStringLiteral("Ölçümler"), TSOlcumler = new OlcumlerPage(*this)},
        {QStringLiteral("Hesap"), TSHesap = new HesapPage(*this)},
        {QStringLiteral("Geliş"), TSGelis = new GelisPage(*this)},
        {QStringLiteral("Program"), TSProgram = new ProgramPage(*this)},
        {QStringLiteral("Geçmiş"), TSGecmis = new GecmisPage(*this)},
        {QStringLiteral("Özel"), TSOzel = new OzelPage(*this)},
    };
    // tabPages keeps the same order as PCUYE, so a tab index also indexes tabPages.
    for (const auto &tab : tabs) {
        tabPages << tab.second;
        PCUYE->addTab(tab.second, tab.first);
    }
    // Shortcut pointers to the tables of the tabs that have one.
    tSaglik = TSOzgecmis->table();
    tOlcum = TSOlcumler->table();
    tIslem = TSHesap->table();
    tGelis = TSGelis->table();
    tEgzersiz = TSProgram->table();
    tUyelik = TSGecmis->table();
    tNotlar = TSOzel->table();
    layout->addWidget(PCUYE, 1);
    if (auto *record = qobject_cast<QVBoxLayout *>(TSR->layout()))
        record->insertWidget(0, page, 1);
    connect(PCUYE, &QTabWidget::currentChanged, this, &TFUyeKart::tabShown);
}

// ====================================================================== attached tables

TDDSet *TFUyeKart::attachedOf(int tab) const
{
    // Gives null for an index out of range or for a page without a table; closeAttached accepts
    // null.
    return tab >= 0 && tab < tabPages.size() ? tabPages[tab]->table() : nullptr;
}

bool TFUyeKart::openAttached(TDDSet *ds)
{
    // An already-open table is left as it is.
    if (ds->isActive())
        return true;
    try {
        ds->open();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &e) {
        // the account and the visits may lack columns added by later versions
        if (ds == tIslem || ds == tGelis) {
            try {
                m_sdm.AddMissingFields(*ds);
                // AddMissingFields may leave the table open, so it is opened only when it is still
                // closed.
                if (!ds->isActive())
                    ds->open();
                return true;
            } catch (const std::exception &again) {
                Messages::Error(QString::fromUtf8(again.what()));
                return false;
            }
        }
        Messages::Error(QString::fromUtf8(e.what()));
        return false;
    }
}

void TFUyeKart::closeAttached(TDDSet *ds)
{
    if (!ds || !ds->isActive())
        return;
    // A pending row is posted before the table closes, and cancelled if posting fails, so no edit
    // stays pending.
    if (ds->state() == TDDSet::State::Edit || ds->state() == TDDSet::State::Insert) {
        try {
            ds->post();
        } catch (const EAbort &) {
            ds->cancel();
        } catch (const std::exception &e) {
            Messages::Error(QString::fromUtf8(e.what()));
            ds->cancel();
        }
    }
    ds->close();
}

void TFUyeKart::closeAllAttached()
{
    for (const UyeKartPage *page : std::as_const(tabPages))
        closeAttached(page->table());
}

void TFUyeKart::tabShown(int index)
{
    // Away from the record page, no attached table stays open.
    if (currentPage() != RecordPage) {
        closeAllAttached();
        return;
    }
    for (int tab = 0; tab < tabPages.size(); ++tab) {
        if (tab != index)
            closeAttached(attachedOf(tab));
    }
    if (TDDSet *ds = attachedOf(index)) {
        // The health tab gets one row for a saved member who has none; an empty table for an
        // unsaved member stays empty.
        if (openAttached(ds) && ds == tSaglik && ds->isEmpty() && memberSaved()) {
            // one health record per member: started when the member has none
            try {
                ds->append();
            } catch (const EAbort &) {
            } catch (const std::exception &e) {
                Messages::Error(QString::fromUtf8(e.what()));
            }
        }
    }
    // The page is notified after its table has been opened.
    if (index >= 0 && index < tabPages.size())
        tabPages[index]->shown();
}

// ====================================================================== standard form hooks

void TFUyeKart::onNewRecord(TDDSet &ds)
{
    m_service->applyNewMemberDefaults(ds);
}

void TFUyeKart::beforePost(TDDSet &ds)
{
    m_service->beforeSave(ds);
}

void TFUyeKart::beforeDelete(TDDSet &ds)
{
    // Declining is signalled with EAbort, the exception that the code here treats as a silent
    // stop.
    if (!MemberDeletion(m_sdm).confirm(ds))
        throw EAbort();
}

void TFUyeKart::onCalcFields(TDDSet &ds)
{
    m_service->calcFields(ds);
}

void TFUyeKart::formShow()
{
    // The word lists and the type and main-member choosers are filled before the standard show
    // runs, and each refreshes the binder itself.
    loadWordLists();
    fillTypes();
    fillMainMembers();
    TFStdDev::formShow();
    m_basketAllowed = AUyeIslemSepeti->isEnabled(); // as the menu rights row left it
    refreshCommands();
}

void TFUyeKart::done(int result)
{
    // rows typed into the tab that shows are written as the member's own row is
    closeAllAttached();
    TFStdDev::done(result);
}

void TFUyeKart::saveDetails()
{
    for (const UyeKartPage *page : std::as_const(tabPages)) {
        TDDSet *ds = page->table();
        // Unlike closeAttached, a failed post here is not caught and reaches the caller.
        if (ds && ds->isActive()
            && (ds->state() == TDDSet::State::Edit || ds->state() == TDDSet::State::Insert))
            ds->post();
    }
}

int TFUyeKart::settingTab(const QString &key) const
{
    bool ok = false;
    const int tab = m_sdm.ConfigRead(QStringLiteral("Gorunum"), key, QStringLiteral("0"))
                        .trimmed()
                        .toInt(&ok);
    // A stored value that is not a number, or out of range, falls back to tab 0. Example: with 10
    // tabs, "3" gives 3, while "12" and "x" give 0.
    return ok && tab >= 0 && tab < PCUYE->count() ? tab : 0;
}

void TFUyeKart::pageChanged(int page)
{
    if (page == RecordPage) {
        // a new card starts on its own tab, any other on the one of the opening
        const int tab = tDBG->state() == TDDSet::State::Insert
            ? settingTab(QStringLiteral("Uye Kartı Acildiginda Ilk Sayfa"))
            : settingTab(QStringLiteral("Uye kartında Acılıstan Gelen Sayfa"));
        if (PCUYE->currentIndex() != tab)
            PCUYE->setCurrentIndex(tab); // runs tabShown
        else
            tabShown(tab);
    } else {
        closeAllAttached();
    }
    memberChanged();
    refreshCommands();
}

// ====================================================================== member changes

qint64 TFUyeKart::memberId() const
{
    // Gives 0 when no row is current, which the callers take as no member.
    if (!tDBG->isActive() || tDBG->recNo() < 0)
        return 0;
    return tDBG->value(QStringLiteral("UYEID")).toLongLong();
}

bool TFUyeKart::memberSaved() const
{
    // A row being inserted does not count as saved even if UYEID is already filled.
    return tDBG->isActive() && tDBG->recNo() >= 0 && tDBG->state() != TDDSet::State::Insert
        && memberId() != 0;
}

// The report is picked by a pointer to a MemberReports member, so every member report shares the
// saved-member check.
void TFUyeKart::printMemberReport(bool (MemberReports::*print)(qint64))
{
    if (!memberSaved()) {
        Messages::Error(m_sdm.services().tr(MemberCardService::MemberNotSaved));
        return;
    }
    (MemberReports(m_sdm).*print)(memberId());
}

void TFUyeKart::memberChanged()
{
    refreshHeader();
    refreshPhoto();
    refreshCommands();
    // The header, photo and commands follow every change, but pages are reloaded only on the
    // record page.
    if (currentPage() != RecordPage)
        return;
    const qint64 id = memberId();
    // The three connected data-set signals often repeat the same member; the page reloads only
    // when the id changes.
    if (id == m_shownMember)
        return;
    m_shownMember = id;
    if (UyeKartPage *page = qobject_cast<UyeKartPage *>(PCUYE->currentWidget()))
        page->shown();
}

void TFUyeKart::refreshHeader()
{
    if (!tDBG->isActive() || tDBG->recNo() < 0) {
        LUyeBaslik->clear();
        TSGenel->LYas->clear();
        return;
    }
    const QString name = (tDBG->value(QStringLiteral("ADI")).toString() + QLatin1Char(' ')
                          + tDBG->value(QStringLiteral("SOYADI")).toString())
                             .trimmed();
    const QVariant birth = tDBG->value(QStringLiteral("DTARIHI"));
    const auto age = MemberCardService::ageOn(
        birth.isNull() ? QDate() : SqlDialect::parseDateTime(birth).date(),
        m_sdm.context().today());
    const QString ageText
        = age ? QStringLiteral("(") + QString::number(*age) + QLatin1Char(')') : QString();
    // Example: "ADI SOYADI" aged 34 shows as "ADI SOYADI (34)"; trimming removes the space left by
    // a missing surname.
    LUyeBaslik->setText(age ? name + QLatin1Char(' ') + ageText : name);
    TSGenel->LYas->setText(ageText);
}

void TFUyeKart::refreshPhoto()
{
    const bool onRecord = currentPage() == RecordPage;
    // Id 0 clears the photo panel when the card is not on the record page or the member is
    // unsaved.
    const qint64 id = onRecord && memberSaved() ? memberId() : 0;
    TSGenel->Foto->setMember(id,
                             id ? tDBG->value(QStringLiteral("TCKIMLIKNO")).toString() : QString());
    // The photo can be changed only for a saved member, and only while both the binder and the
    // form are writable.
    TSGenel->Foto->setEditable(id != 0 && !binder()->isReadOnly() && !ReadOnly);
}

void TFUyeKart::refreshCommands()
{
    const bool saved = memberSaved();
    const bool editable = !binder()->isReadOnly() && !ReadOnly;
    // the menu item as the rights allow it, when the basket window is there
    AUyeIslemSepeti->setEnabled(m_basketAllowed && saved
                                && FormRegistry::has(QStringLiteral("UYEBONUS")));
    // The reservation list needs a saved member, its registered window and the form's details
    // right.
    ADetay->setEnabled(saved && FormRegistry::has(QStringLiteral("UyeRez")) && FormRights.details);
    for (UyeKartPage *page : std::as_const(tabPages))
        page->refreshCommands(saved, editable);
}

void TFUyeKart::reopenMemberList()
{
    TDDSet *list = memberList();
    if (!list)
        return;
    try {
        // Closing and reopening reloads the shared member list; failures are reported, not thrown.
        list->close();
        list->open();
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
}

void TFUyeKart::fillTypes()
{
    QComboBox *types = TSGenel->CBUTIPID;
    // Blocking signals keeps clear() and addItem() from writing a type into the record.
    const QSignalBlocker block(types);
    types->clear();
    // The blank first item, holding a null value, lets the type be left empty; if the query fails,
    // only this item remains.
    types->addItem(QString(), QVariant());
    QSqlQuery q = m_sdm.DB.query();
    if (m_sdm.DB.exec(
            q, QStringLiteral("SELECT UTIPID,UYELIKTIPI FROM UYELIKTIP ORDER BY UYELIKTIPI"))) {
        while (q.next())
            types->addItem(q.value(1).toString(), q.value(0).toLongLong());
    }
    // The binder selects the record's current UTIPID again among the new items.
    binder()->refresh();
}

void TFUyeKart::fillMainMembers()
{
    QComboBox *members = TSGenel->CBASILUYEID;
    const QSignalBlocker block(members);
    members->clear();
    members->addItem(QString(), QVariant());
    QSqlQuery q = m_sdm.DB.query();
    // Only members whose UYEKISITIPI equals MainMember are listed; COALESCE makes a null type
    // compare as '' instead of giving null.
    if (m_sdm.DB.exec(
            q,
            QStringLiteral("SELECT UYEID,ADI,SOYADI FROM UYEKART WHERE COALESCE(UYEKISITIPI,'')=")
                + SqlDialect::quote(MemberCardService::MainMember)
                + QStringLiteral(" ORDER BY ADI,SOYADI"))) {
        while (q.next())
            members->addItem(
                (q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString()).trimmed(),
                q.value(0).toLongLong());
    }
    binder()->refresh();
}

// ====================================================================== commands

void TFUyeKart::hesabaAktar()
{
    if (!tDBG->isActive() || tDBG->recNo() < 0)
        return;
    try {
        m_service->postMembershipFee(MemberCardService::feeOf(*tDBG));
    } catch (const EAbort &) {
        return;
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
        return;
    }
    // The account table is refreshed only if it is open; the balance is refreshed only while the
    // Hesap tab shows.
    if (tIslem->isActive())
        tIslem->refresh();
    if (PCUYE->currentIndex() == Hesap)
        TSHesap->refreshBalance();
}

void TFUyeKart::yasGir()
{
    if (!tDBG->isActive() || tDBG->recNo() < 0)
        return;
    try {
        m_service->askAge(*tDBG);
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
    // The header is refreshed even after an abort or an error, so it always shows the row's age.
    refreshHeader();
}

void TFUyeKart::yeniKartAc(MemberCardService::Relative relative)
{
    if (!tDBG->isActive() || tDBG->recNo() < 0)
        return;
    try {
        // A false return means no card was started, and the form is left unchanged.
        if (!m_service->startRelativeCard(*tDBG, relative))
            return;
    } catch (const EAbort &) {
        return;
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
        return;
    }
    // The new card is made writable and opened on the Genel tab.
    binder()->setReadOnly(false);
    PCUYE->setCurrentIndex(Genel);
    refreshCommands();
}

bool TFUyeKart::addVisit(const QString &type)
{
    if (!openAttached(tGelis))
        return false;
    try {
        tGelis->append();
        tGelis->setValue(QStringLiteral("TIP"), type);
        tGelis->post();
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &e) {
        // A failed post cancels the half-made visit row, so the table is not left in insert mode.
        if (tGelis->state() == TDDSet::State::Insert)
            tGelis->cancel();
        Messages::Error(QString::fromUtf8(e.what()));
        return false;
    }
    // On the Geliş tab the totals are recalculated; otherwise the table is closed again, so only
    // the visible tab's table stays open.
    if (PCUYE->currentIndex() == Gelis)
        TSGelis->hesapla();
    else
        closeAttached(tGelis);
    return true;
}

void TFUyeKart::uyelikTipiSec()
{
    QVariant picked;
    const int result = FormOpener::pick(
        m_sdm, QStringLiteral("UYELIKTIP"),
        [this] {
            auto *form = new TFStdDev(m_sdm);
            form->tDBG->eTableName = QStringLiteral("UYELIKTIP");
            form->tDBG->eOrder = QStringLiteral("UTIPID");
            form->setWindowTitle(QStringLiteral("UYELIKTIP Listesi"));
            form->setProperty("autoWidthBelow10", true);
            return form;
        },
        &picked);
    // Refilled whatever the result, so types added in the picker appear in the chooser.
    fillTypes();
    if (result != FormOpener::Picked || !picked.isValid() || picked.isNull() || !tDBG->isActive()
        || tDBG->recNo() < 0)
        return;
    try {
        // A browsing row is put into edit mode before the picked type is written to it.
        if (tDBG->state() == TDDSet::State::Browse)
            tDBG->edit();
        tDBG->setValue(QStringLiteral("UTIPID"), picked.toLongLong());
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
    binder()->refresh();
}

void TFUyeKart::loadWordLists()
{
    const ProgramContext &context = m_sdm.context();
    for (const auto &list : {qMakePair(professionFile(), TSGenel->CBMESLEK),
                             qMakePair(occupationFile(), TSGenel->CBAKTIFIS)}) {
        const QString path = context.resolvePath(list.first);
        bool ok = false;
        // A missing file is treated like one that cannot be read, so ok stays false.
        const QString text = QFile::exists(path) ? IniFile::readText(path, &ok) : QString();
        const QSignalBlocker block(list.second);
        if (ok) {
            QStringList items;
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                const QString item = line.trimmed();
                if (!item.isEmpty())
                    items << item;
            }
            // The text the user typed is put back after the items are replaced.
            const QString typed = list.second->currentText();
            list.second->clear();
            list.second->addItems(items);
            list.second->setEditText(typed);
        } else {
            // a list that cannot be read is written from the chooser's items
            QStringList items;
            for (int i = 0; i < list.second->count(); ++i)
                items << list.second->itemText(i);
            // QSaveFile writes the file only on commit, so a failed write leaves the old file in
            // place.
            QSaveFile file(path);
            if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
                file.write(items.join(QLatin1Char('\n')).toUtf8());
                // The file ends with a newline unless it has no items.
                if (!items.isEmpty())
                    file.write("\n");
                file.commit();
            }
        }
    }
    binder()->refresh();
}

void TFUyeKart::openWordList(const QString &file)
{
    // Nothing happens unless a text-file editor hook is set. After editing, the lists are read
    // again.
    if (!TFStdAdo::textFileEditor())
        return;
    TFStdAdo::textFileEditor()(m_sdm.context().resolvePath(file));
    loadWordLists();
}

void TFUyeKart::sendMail()
{
    if (!tDBG->isActive() || tDBG->isEmpty())
        return;
    QVector<int> rows = currentPage() == ListPage ? DBG->selectedSourceRows() : QVector<int>();
    // With one or no grid rows selected, the current row is used and marked in the grid.
    if (rows.size() <= 1) {
        // the focused row counts as selected
        rows = {tDBG->recNo()};
        if (currentPage() == ListPage)
            DBG->selectSourceRow(tDBG->recNo());
    }
    if (!Messages::Confirm(
            QString::number(rows.size()) + QLatin1Char(' ')
            + QStringLiteral("Adet Seçili Kayıda EMail Atılacaktır. Emin misiniz ? ")))
        return;
    const int field = tDBG->fieldByName(QStringLiteral("EMAIL"))->index();
    QStringList addresses;
    // Blank addresses are skipped, so the confirmed count can be higher than the number of
    // addresses sent.
    for (int row : std::as_const(rows)) {
        const QString address = tDBG->rowValue(row, field).toString().trimmed();
        if (!address.isEmpty())
            addresses << address;
    }
    if (mailOpener())
        mailOpener()(QStringLiteral("mailto:") + addresses.join(QLatin1Char(';')));
}

bool TFUyeKart::saveMember()
{
    if (tDBG->state() == TDDSet::State::Edit || tDBG->state() == TDDSet::State::Insert) {
        // Required fields are checked before the service's rules run.
        const QString missing = StdDevRules::missingRequired(*tDBG, ZorunluAlanlar);
        if (!missing.isEmpty()) {
            Messages::Warning(missing);
            return false;
        }
        try {
            m_service->save(*tDBG);
        } catch (const EDatabaseError &) {
            // other database refusals are reported (and repaired) by the standard save below
        } catch (const EAbort &) {
            return false;
        } catch (const EException &e) {
            Messages::Error(e.message());
            return false;
        }
    }
    // A row in browse mode goes straight to the standard save.
    return saveRecord();
}
