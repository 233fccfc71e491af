/*
 * Builds the agenda window: a top bar of view controls, a side tab with resource selectors and a
 * date navigator, and an AgendaView grid whose signals go to handlers that open the reservation
 * form or call AgendaEdits. Data flows one way. loadAgenda runs the reservation query built from
 * the check boxes, fills the view's events and the folio map, then calls loadResources to fill the
 * columns for the current mode and site. Handlers that change data reload afterwards, so the view
 * holds no edited state of its own. The mode buttons, site list and selectors are shared state
 * read by the query builders, the reports and the block action.
 */
#include "TFAJANDA3.h"

#include "core/Messages.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/TFConfig.h"
#include "reservations/AgendaExport.h"
#include "reservations/AgendaLabels.h"
#include "reservations/AgendaReports.h"
#include "reservations/ResourceKind.h"
#include "reservations/ui/AgendaDateDialog.h"
#include "reservations/ui/AgendaResourceDialog.h"
#include "reservations/ui/AgendaView.h"
#include "reservations/ui/TFItemSec.h"
#include "security/PasswordPrompts.h"
#include "session/TFSDM.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Component name of the hotel's room list. The button that opens it is enabled only when some
// module has registered this name.
const QString TFAJANDA3::RoomList = QStringLiteral("OtelOda");
// Name of the operation password asked before optional reservations are shown, passed exactly as
// written, trailing space included.
const QString TFAJANDA3::OptionalPassword = QStringLiteral("Ajanda Opsiyonluları Goster Sifresi ");

namespace {

// Settings section holding the agenda's keys, also the section the configuration editor opens.
const QString Section = QStringLiteral("Ajanda");

// Sets the component name and returns the same widget, so creating, naming and assigning fit in
// one expression.
template <class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Accepts a time with or without seconds and with one- or two-digit hours. For example, "7:30"
// fails HH:mm:ss, H:mm:ss and HH:mm, then parses as H:mm to 07:30. If no format fits, the
// default's first five characters are parsed as HH:mm, so "07:00:00" falls back to 07:00.
QTime timeSetting(SettingsStore &s, const QString &key, const QString &def)
{
    const QString text = s.ConfigRead(Section, key, def).trimmed();
    for (const char *format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime t = QTime::fromString(text, QString::fromLatin1(format));
        if (t.isValid())
            return t;
    }
    return QTime::fromString(def.left(5), QStringLiteral("HH:mm"));
}

} // namespace

TFAJANDA3::TFAJANDA3(TFSDM &sdm, QWidget *parent)
    : TFormML(parent)
    , m_sdm(sdm)
    , m_edits(sdm)
{
    setObjectName(QStringLiteral("FAJANDA3"));
    setWindowTitle(QStringLiteral("Ajanda"));
    resize(1300, 700);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    auto *menuBar = new QMenuBar(this);
    // The menu bar is set on the layout rather than added as a widget. buildMenu later reads it
    // back through layout()->menuBar().
    root->setMenuBar(menuBar);
    auto *bar = named(new QWidget(this), "PUst");
    buildTopBar(bar);
    root->addWidget(bar);

    auto *body = new QHBoxLayout;
    PCKontrol = named(new QTabWidget(this), "PCKontrol");
    // buildReservationTab creates the selectors and Navigator. buildMenu and the option setup
    // below both use them, so it must run first.
    PCKontrol->addTab(buildReservationTab(), QStringLiteral("Rezervasyon"));
    auto *member = named(new QWidget(PCKontrol), "TSUye");
    PCKontrol->addTab(member, QStringLiteral("Üye"));
    // The member tab is added but stays disabled.
    PCKontrol->setTabEnabled(1, false);
    PCKontrol->setFixedWidth(260);
    body->addWidget(PCKontrol);
    Scheduler = named(new AgendaView(this), "Scheduler");
    body->addWidget(Scheduler, 1);
    root->addLayout(body, 1);
    // Must come after Scheduler and Navigator exist: it reads the view's grouping and connects to
    // the navigator.
    buildMenu();

    // at creation: the working hours and the clock
    SettingsStore &s = m_sdm.settings();
    // The options are read back from the view, changed, then set as a whole, so the view's other
    // defaults are kept.
    AgendaOptions o = Scheduler->options();
    o.workStart = timeSetting(s, QStringLiteral("Başlama Saati"), QStringLiteral("07:00:00"));
    o.workFinish = timeSetting(s, QStringLiteral("Bitiş Saati"), QStringLiteral("22:00"));
    o.showTimes = s.isOn(Section, QStringLiteral("Show Clock"), QStringLiteral("0"));
    o.firstDay = m_sdm.context().today();
    // 30 minutes matches CBDakika's preselected index 4 in the list 5, 6, 10, 15, 30, 60.
    o.scaleMinutes = 30;
    Scheduler->setOptions(o);
    Navigator->setDate(o.firstDay);
    AgendaLabels::apply(s);
    // When this setting is on, the window takes the main window picture's geometry, and install
    // then shows it normally instead of maximized.
    if (s.isOn(QStringLiteral("Gorunum"), QStringLiteral("Ajanda Ana Resim Buyuklugunde"),
               QStringLiteral("0")))
        m_onMainPicture = placeOnMainPicture();

    connect(Scheduler, &AgendaView::slotClicked, this, &TFAJANDA3::onSlotClicked);
    connect(Scheduler, &AgendaView::eventClicked, this, &TFAJANDA3::onEventClicked);
    connect(Scheduler, &AgendaView::slotDoubleClicked, this, &TFAJANDA3::onSlotDoubleClicked);
    connect(Scheduler, &AgendaView::eventDoubleClicked, this, &TFAJANDA3::onEventDoubleClicked);
    connect(Scheduler, &AgendaView::eventMoved, this, &TFAJANDA3::onEventMoved);
    connect(Scheduler, &AgendaView::eventResized, this, &TFAJANDA3::onEventResized);
    // A refused drag warns with the matching AgendaEdits message and reloads, which puts the event
    // back.
    connect(Scheduler, &AgendaView::moveRefused, this,
            [this] { refused(AgendaEdits::MovePosted); });
    connect(Scheduler, &AgendaView::resizeRefused, this,
            [this] { refused(AgendaEdits::ResizePosted); });
    connect(Scheduler, &AgendaView::deleteRequested, this, &TFAJANDA3::onDelete);
    connect(Scheduler, &AgendaView::goToDateRequested, this, &TFAJANDA3::askDate);
    // The navigator follows the view's first day, and picking a day in the navigator moves the
    // view.
    connect(Scheduler, &AgendaView::firstDayChanged, Navigator, &AgendaDateNavigator::setDate);
    connect(Navigator, &AgendaDateNavigator::dateSelected, Scheduler, &AgendaView::goToDate);
    // the scroll area takes its viewport's context menu events, in viewport coordinates
    Scheduler->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Scheduler, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) {
                // Only empty slots get the menu. The right-click first selects the slot as a left
                // click would, so both menu actions act on that time and resource.
                const AgendaHit hit = Scheduler->layout().hitTest(Scheduler->toLayout(at));
                if (hit.kind != AgendaHitKind::Slot)
                    return;
                onSlotClicked(hit.time, hit.resourceId);
                // The point is in viewport coordinates, so it is mapped from the viewport to
                // screen coordinates.
                PopupBos->popup(Scheduler->viewport()->mapToGlobal(at));
            });

    // opening, in order: the data set, the room list button, the lists and the site, the rows
    m_twoStaff = s.isOn(Section,
                        QStringLiteral("Hizmette 2 Gorevli Kullanılırsa 2.cisi de Ajanda da Gorunsun"),
                        QStringLiteral("0"));
    // The hotel integration setting defaults to on. The button's enabled state still depends on
    // the room list being registered.
    BOdaListesi->setVisible(
        s.isOn(Section, QStringLiteral("Otel Sistemi Ile Entegre"), QStringLiteral("1")));
    // The site combo must be filled before its index is chosen below.
    fillSelectors();
    // the hidden "Opsiyonlular Dahil" is unchecked before the one load of the opening
    if (s.isOn(Section, QStringLiteral("Opsiyonlular Dahil Secenegi Gorunmesin"), QStringLiteral("0"))) {
        // The guard makes optionalToggled return at once, so unchecking here neither asks for the
        // password nor loads. The single load comes at the end of the constructor.
        m_settingOptional = true;
        CBOpsiyonlu->setChecked(false);
        m_settingOptional = false;
        // With the option hidden, an unchecked box is hidden too.
        applyOptionalVisibility();
    }
    bool isNumber = false;
    const int site = s.TerminalConfigRead(Section, QStringLiteral("Acilista Gorunecek GMekanID"),
                                          QString())
                         .toInt(&isNumber);
    // A non-numeric setting looks up site 1. findData returns -1 when the id is absent, and
    // qMax(at, 1) then picks the first real site instead of the empty row. With only the empty row
    // present, index 0 is used. For example, setting "3" with ids 2, 3, 5, 7 at indices 1 to 4
    // selects index 2.
    const int at = DBLGMekan->findData(isNumber ? site : 1);
    DBLGMekan->setCurrentIndex(DBLGMekan->count() > 1 ? qMax(at, 1) : 0);
    // setCurrentIndex does not emit activated, so the columns load here through loadAgenda.
    loadAgenda();

    m_registration = std::make_unique<AgendaSelection::Registration>(this);
}

TFAJANDA3::~TFAJANDA3() = default;

// Each request creates a new window that deletes itself on close. Maximizing would override the
// geometry set from the main picture, so that case uses show. A modal request returns the result
// of exec; otherwise the result is 1.
void TFAJANDA3::install(TFSDM &sdm)
{
    FormRegistry::add(QStringLiteral("AJANDA3"), [&sdm](const FormRegistry::Request &r) {
        auto *form = new TFAJANDA3(sdm);
        form->setAttribute(Qt::WA_DeleteOnClose);
        if (form->onMainPicture())
            form->show();
        else
            form->showMaximized();
        if (r.modal)
            return FormRegistry::Result(form->exec());
        return FormRegistry::Result(1);
    });
}

// ====================================================================== building

void TFAJANDA3::buildTopBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    BOdaListesi = named(new QPushButton(QStringLiteral("Oda Listesi"), bar), "BOdaListesi");
    // the hotel's room list belongs to the hotel windows: usable once they registered it
    BOdaListesi->setEnabled(FormRegistry::has(RoomList));
    connect(BOdaListesi, &QPushButton::clicked, this,
            [] { FormRegistry::open(RoomList, {FormRegistry::List, true, {}, {}}); });
    row->addWidget(BOdaListesi);

    row->addWidget(new QLabel(QStringLiteral("Gösterim Şekli"), bar));
    RBYer = named(new QRadioButton(QStringLiteral("Yer"), bar), "RBYer");
    RBGorevli = named(new QRadioButton(QStringLiteral("Görevli"), bar), "RBGorevli");
    RBAlet = named(new QRadioButton(QStringLiteral("Alet"), bar), "RBAlet");
    auto *modes = new QButtonGroup(bar);
    // Button ids 0, 1 and 2 follow Yer, Görevli and Alet. mode() reads the checked buttons, not
    // these ids.
    int id = 0;
    for (QRadioButton *b : {RBYer, RBGorevli, RBAlet}) {
        modes->addButton(b, id++);
        row->addWidget(b);
    }
    // Staff is the starting mode. setChecked does not emit idClicked, so nothing loads during
    // construction.
    RBGorevli->setChecked(true);
    connect(modes, &QButtonGroup::idClicked, this, [this] { loadAgenda(); });

    row->addWidget(new QLabel(QStringLiteral("Periyot"), bar));
    CBPeriyot = named(new QComboBox(bar), "CBPeriyot");
    CBPeriyot->addItems({QStringLiteral("Günlük"), QStringLiteral("Haftaİçi"),
                         QStringLiteral("Haftalık"), QStringLiteral("Aylık")});
    // The index is cast straight to AgendaViewKind, so the item order must follow that enum's
    // order.
    connect(CBPeriyot, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int i) { Scheduler->setViewKind(AgendaViewKind(i)); });
    row->addWidget(CBPeriyot);

    row->addWidget(new QLabel(QStringLiteral("Dakika Aralığı"), bar));
    CBDakika = named(new QComboBox(bar), "CBDakika");
    // Each item carries its minute count as data, and the handler reads currentData rather than
    // the index.
    for (int m : {5, 6, 10, 15, 30, 60})
        CBDakika->addItem(QString::number(m), m);
    CBDakika->setCurrentIndex(4);
    connect(CBDakika, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { Scheduler->setScaleMinutes(CBDakika->currentData().toInt()); });
    row->addWidget(CBDakika);

    row->addWidget(new QLabel(QStringLiteral("İşletme"), bar));
    DBLGMekan = named(new QComboBox(bar), "DBLGMekan");
    DBLGMekan->setMinimumWidth(120);
    // activated fires only on a user's choice, so index changes made in code do not reload the
    // columns.
    connect(DBLGMekan, qOverload<int>(&QComboBox::activated), this, [this] { loadResources(); });
    row->addWidget(DBLGMekan);

    CBSadeceGelecek = named(new QCheckBox(QStringLiteral("Sadece Gelecek"), bar), "CBSadeceGelecek");
    connect(CBSadeceGelecek, &QCheckBox::toggled, this, [this] { loadAgenda(); });
    row->addWidget(CBSadeceGelecek);
    CBCalismaSaatleri = named(new QCheckBox(QStringLiteral("Sadece Çalışma Saatleri"), bar),
                              "CBCalismaSaatleri");
    CBCalismaSaatleri->setChecked(true);
    connect(CBCalismaSaatleri, &QCheckBox::toggled, this,
            [this](bool on) { Scheduler->setWorkingHoursOnly(on); });
    row->addWidget(CBCalismaSaatleri);
    // Four state filters numbered 0 to 3, all on at start. Each toggle reloads, and loadOptions
    // copies them into load.states in the same order.
    for (int i = 0; i < 4; ++i) {
        CBDurum[i] = new QCheckBox(QString::number(i), bar);
        CBDurum[i]->setObjectName(QStringLiteral("CBDurum%1").arg(i));
        CBDurum[i]->setChecked(true);
        connect(CBDurum[i], &QCheckBox::toggled, this, [this] { loadAgenda(); });
        row->addWidget(CBDurum[i]);
    }
    row->addStretch();
}

QWidget *TFAJANDA3::buildReservationTab()
{
    // Created without a parent; addTab reparents it into the tab widget.
    auto *tab = named(new QWidget, "TSRezervasyon");
    auto *col = new QVBoxLayout(tab);
    BRezervasyonYap = named(new QPushButton(QStringLiteral("Rezervasyon Yap"), tab), "BRezervasyonYap");
    BTemizle = named(new QPushButton(QStringLiteral("Seçilenleri Temizle"), tab), "BTemizle");
    BGunlukRapor = named(new QPushButton(QStringLiteral("Günlük Rapor"), tab), "BGunlukRapor");
    // Prints the cash report with the same filters as the loaded agenda.
    connect(BGunlukRapor, &QPushButton::clicked, this,
            [this] { AgendaReports(m_sdm).printCash(loadOptions()); });
    // This button clears the selectors after the form returns; the menu's Yeni Rezervasyon keeps
    // them.
    connect(BRezervasyonYap, &QPushButton::clicked, this, [this] { newReservation(true); });
    connect(BTemizle, &QPushButton::clicked, this, &TFAJANDA3::clearSelectors);
    for (QPushButton *b : {BRezervasyonYap, BTemizle, BGunlukRapor})
        col->addWidget(b);
    CBEslenim = named(new QCheckBox(QStringLiteral("Eşlenime Göre Göster"), tab), "CBEslenim");
    // Toggling linked display reloads only the resource columns, not the events.
    connect(CBEslenim, &QCheckBox::toggled, this, [this] { loadResources(); });
    CBOpsiyonlu = named(new QCheckBox(QStringLiteral("Opsiyonlular Dahil"), tab), "CBOpsiyonlu");
    // Checked at start and set before the connection exists, so no password is asked during
    // construction.
    CBOpsiyonlu->setChecked(true);
    connect(CBOpsiyonlu, &QCheckBox::toggled, this, &TFAJANDA3::optionalToggled);
    col->addWidget(CBEslenim);
    col->addWidget(CBOpsiyonlu);
    // Alt+D: shown without the password
    auto *altD = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_D), this);
    // Checks the option without the password. The guard stops optionalToggled, so this path
    // applies visibility and reloads by itself. Does nothing if the box is already checked.
    connect(altD, &QShortcut::activated, this, [this] {
        if (CBOpsiyonlu->isChecked())
            return;
        m_settingOptional = true;
        CBOpsiyonlu->setChecked(true);
        m_settingOptional = false;
        applyOptionalVisibility();
        loadAgenda();
    });

    auto *form = new QFormLayout;
    // Builds one labelled row holding a combo and a "..." picker, and stores both in the member
    // pointers passed by reference.
    auto selectorRow = [&](ResourceKind kind, const char *label, QComboBox *&box,
                           QToolButton *&pick, const char *boxName, const char *pickName) {
        box = named(new QComboBox(tab), boxName);
        pick = named(new QToolButton(tab), pickName);
        pick->setText(QStringLiteral("..."));
        connect(pick, &QToolButton::clicked, this, [this, kind] { pickSelector(kind); });
        // Choosing a place, staff member or device reloads the columns only while linked display
        // is on. A service choice here reloads nothing.
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, kind] {
            if (kind != ResourceKind::Service && CBEslenim->isChecked())
                loadResources();
        });
        auto *line = new QHBoxLayout;
        line->addWidget(box, 1);
        line->addWidget(pick);
        form->addRow(QString::fromUtf8(label), line);
    };
    selectorRow(ResourceKind::Service, "Hizmet", DBLHizmet, BHizmetSec, "DBLHizmet", "BHizmetSec");
    selectorRow(ResourceKind::Place, "Yer", DBLYer, BYerSec, "DBLYer", "BYerSec");
    selectorRow(ResourceKind::Staff, "Görevli", DBLGorevli, BGorevliSec, "DBLGorevli", "BGorevliSec");
    selectorRow(ResourceKind::Device, "Alet", DBLAlet, BAletSec, "DBLAlet", "BAletSec");
    col->addLayout(form);
    Navigator = named(new AgendaDateNavigator(tab), "Navigator");
    Navigator->setMonthCount(1);
    col->addWidget(Navigator);
    col->addStretch();
    return tab;
}

void TFAJANDA3::buildMenu()
{
    // Fetches the bar the constructor set on the root layout.
    auto *menuBar = qobject_cast<QMenuBar *>(layout()->menuBar());
    QMenu *defs = menuBar->addMenu(QStringLiteral("Tanımlar"));
    QMenu *view = defs->addMenu(QStringLiteral("Görünüm"));
    AGoToDate = view->addAction(QStringLiteral("Go to date..."));
    AGoToDate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(AGoToDate, &QAction::triggered, this, &TFAJANDA3::askDate);
    QAction *navigator = view->addAction(QStringLiteral("Date Navigator"));
    navigator->setCheckable(true);
    navigator->setChecked(true);
    // Hiding the navigator only hides the widget; its date keeps following the view.
    connect(navigator, &QAction::toggled, Navigator, &QWidget::setVisible);
    AKonfigurasyon = defs->addAction(QStringLiteral("Konfigürasyon"));
    connect(AKonfigurasyon, &QAction::triggered, this,
            [this] { SettingsEditors::openSection(m_sdm, Section); });
    defs->addSeparator();
    // reload names the kind whose selector is refilled after the list closes. nullopt refills
    // none, except GMekan, which refills every selector.
    struct Def { const char *caption; const char *name; std::optional<ResourceKind> reload; };
    const Def items[] = {
        {"İşletmeler", "GMekan", std::nullopt},
        {"Mekanlar", "Mekan", ResourceKind::Place},
        {"Görevliler", "Gorevli", ResourceKind::Staff},
        {"Hizmetler", "Hizmet", ResourceKind::Service},
        {"Aletler", "Alet", ResourceKind::Device},
        {"Satıcılar", "Satici", std::nullopt},
        {"Eşlenimler", "Esleme", std::nullopt},
        {"Mekanların OFF Zamanları", "MekanOff", std::nullopt},
        {"Görevlilerin OFF Zamanları", "GrvlOff", std::nullopt},
        {"Aletlerin OFF Zamanları", "AletOff", std::nullopt},
        {"Hizmetlerin OFF Zamanları", "HizmetOff", std::nullopt},
        {"Gün Tanımları", "Gun", std::nullopt},
    };
    for (const Def &d : items) {
        const QString name = QString::fromLatin1(d.name);
        QAction *a = defs->addAction(QString::fromUtf8(d.caption));
        // Items whose window name is not registered stay disabled.
        a->setEnabled(FormRegistry::has(name));
        const std::optional<ResourceKind> reload = d.reload;
        const bool site = name == QLatin1String("GMekan");
        // The list opens with the modal flag set, and the refill runs after it returns.
        connect(a, &QAction::triggered, this, [this, name, reload, site] {
            openResourceWindow(name, reload);
            if (site)
                fillSelectors();
        });
    }
    defs->addSeparator();
    MKaynakAyar = defs->addMenu(QStringLiteral("Kaynak Ayar"));
    auto *groupings = new QActionGroup(this);
    // Each grouping action stores its enum value as data, and setGrouping compares that data to
    // keep the check marks in step.
    const std::pair<const char *, AgendaGrouping> kinds[] = {
        {"Gruplama Yok", AgendaGrouping::None},
        {"Kaynağa Göre Grupla", AgendaGrouping::ByResource},
        {"Tarihe Göre Grupla", AgendaGrouping::ByDate}};
    for (const auto &k : kinds) {
        QAction *a = MKaynakAyar->addAction(QString::fromUtf8(k.first));
        a->setCheckable(true);
        // The initial check follows the view's current grouping.
        a->setChecked(k.second == Scheduler->options().grouping);
        a->setData(int(k.second));
        groupings->addAction(a);
        const AgendaGrouping grouping = k.second;
        connect(a, &QAction::triggered, this, [this, grouping] { setGrouping(grouping); });
    }
    MKaynakAyar->addSeparator();
    AKaynakDuzeni = MKaynakAyar->addAction(QStringLiteral("Kaynak Düzeni..."));
    connect(AKaynakDuzeni, &QAction::triggered, this, &TFAJANDA3::editResourceLayout);
    QMenu *exportMenu = defs->addMenu(QStringLiteral("Aktar"));
    const std::pair<const char *, const char *> formats[] = {
        {"Excel", "xlsx"}, {"Text", "txt"}, {"Html", "html"}, {"Xml", "xml"}};
    // Each format passes its caption and file extension to exportAs.
    for (const auto &f : formats) {
        const QString ext = QString::fromLatin1(f.second);
        const QString caption = QString::fromLatin1(f.first);
        connect(exportMenu->addAction(caption), &QAction::triggered, this,
                [this, caption, ext] { exportAs(caption, ext); });
    }

    AGunlukListe = defs->addAction(QStringLiteral("Günlük Liste Yazdır"));
    AGunlukListe->setObjectName(QStringLiteral("AGunlukListe"));
    connect(AGunlukListe, &QAction::triggered, this,
            [this] { AgendaReports(m_sdm).printDayList(Navigator->date()); });

    AEkraniYenile = menuBar->addAction(QStringLiteral("Ekranı Yenile"));
    // Refills the site list and every selector, then reloads events and columns.
    connect(AEkraniYenile, &QAction::triggered, this, [this] {
        fillSelectors();
        loadAgenda();
    });
    ARezervasyonListesi = menuBar->addAction(QStringLiteral("Rezervasyon Listesi"));
    connect(ARezervasyonListesi, &QAction::triggered, this, [this] {
        FormRegistry::open(QStringLiteral("UyeRez"), {FormRegistry::List, true, {}, {}});
        loadAgenda();
    });
    AYeniRezervasyon = menuBar->addAction(QStringLiteral("Yeni Rezervasyon"));
    connect(AYeniRezervasyon, &QAction::triggered, this, [this] { newReservation(false); });
    QMenu *reports = menuBar->addMenu(QStringLiteral("Raporlar"));
    // The two text reports run through the report runner; each has a twin that includes the
    // optional reservations, chosen by "Opsiyonlular Dahil".
    const std::pair<const char *, std::pair<const char *, const char *>> textReports[] = {
        {"Gelir ve Prim Analizi", {"SPAGvPOPS.rpr", "SPAGvP.rpr"}},
        {"Gelir Raporu", {"WSPAGRAPOps.RPR", "WSPAGRAP.RPR"}}};
    for (const auto &r : textReports) {
        QAction *a = reports->addAction(QString::fromUtf8(r.first));
        a->setEnabled(FormRegistry::has(QStringLiteral("RunReport")));
        const QString withOptions = QString::fromLatin1(r.second.first);
        const QString plain = QString::fromLatin1(r.second.second);
        // The report file is chosen at click time from the state of Opsiyonlular Dahil and passed
        // as the request's fourth field.
        connect(a, &QAction::triggered, this, [this, withOptions, plain] {
            FormRegistry::open(QStringLiteral("RunReport"),
                               {FormRegistry::List, true, {}, CBOpsiyonlu->isChecked() ? withOptions : plain});
        });
    }
    AKasaRaporu = reports->addAction(QStringLiteral("Kasa Raporu"));
    AKasaRaporu->setObjectName(QStringLiteral("AKasaRaporu"));
    connect(AKasaRaporu, &QAction::triggered, this,
            [this] { AgendaReports(m_sdm).printCash(loadOptions()); });
    AYetkiliGunluk = reports->addAction(QStringLiteral("Yetkili Günlük Raporu"));
    AYetkiliGunluk->setObjectName(QStringLiteral("AYetkiliGunluk"));
    connect(AYetkiliGunluk, &QAction::triggered, this, &TFAJANDA3::printResourceDay);

    // Context menu for empty slots, popped up by the handler connected in the constructor.
    PopupBos = new QMenu(this);
    connect(PopupBos->addAction(QStringLiteral("Rezervasyon Yap")), &QAction::triggered, this,
            [this] { newReservation(true); });
    connect(PopupBos->addAction(QStringLiteral("İzinli Zamanı Bloke Et")), &QAction::triggered,
            this, &TFAJANDA3::blockSelection);
}

// ====================================================================== loading

AgendaQuery::Mode TFAJANDA3::mode() const
{
    // Staff is the fallback when neither Yer nor Alet is checked.
    if (RBYer->isChecked())
        return AgendaQuery::Mode::Place;
    if (RBAlet->isChecked())
        return AgendaQuery::Mode::Device;
    return AgendaQuery::Mode::Staff;
}

void TFAJANDA3::setMode(AgendaQuery::Mode m)
{
    (m == AgendaQuery::Mode::Place ? RBYer : m == AgendaQuery::Mode::Device ? RBAlet : RBGorevli)
        ->setChecked(true);
    // setChecked does not emit idClicked, so this reload is needed here.
    loadAgenda(); // the events' resource column follows the mode
}

AgendaQuery::Load TFAJANDA3::loadOptions() const
{
    // Both the agenda query and the reports take these filters, so a report matches what is
    // loaded.
    AgendaQuery::Load load;
    load.onlyFuture = CBSadeceGelecek->isChecked();
    for (int i = 0; i < 4; ++i)
        load.states[i] = CBDurum[i]->isChecked();
    load.includeOptional = CBOpsiyonlu->isChecked();
    load.twoStaffView = m_twoStaff;
    return load;
}

void TFAJANDA3::loadAgenda()
{
    TMorvaniDB &db = m_sdm.DB;
    // The statement is built from the filters, the dialect and the session's date.
    const QString sql = AgendaQuery::loadSql(db.dialect(), loadOptions(), m_sdm.context().today());
    QSqlQuery q = db.query();
    // On failure the view's events and the folio map stay as they were, and the columns are not
    // reloaded.
    if (!db.exec(q, sql)) {
        Messages::Error(db.lastError().text());
        return;
    }
    // The resource id is read from the mode's column, so the same rows land in place, staff or
    // device columns.
    const QString column = AgendaQuery::resourceColumn(mode());
    QVector<AgendaEvent> events;
    // The folio map is rebuilt together with the events. eventOf reads each id's folio counter
    // from it.
    m_folio.clear();
    while (q.next()) {
        AgendaEvent e;
        e.id = q.value(QStringLiteral("ID")).toLongLong();
        e.start = SqlDialect::parseDateTime(q.value(QStringLiteral("START")));
        e.finish = SqlDialect::parseDateTime(q.value(QStringLiteral("FINISH")));
        e.resourceId = q.value(column).toLongLong();
        e.caption = q.value(QStringLiteral("CAPTION")).toString();
        const QVariant colour = q.value(QStringLiteral("LABELCOLOR"));
        // A null LABELCOLOR is stored as -1, apart from any real colour.
        e.labelColor = colour.isNull() ? -1 : colour.toInt();
        e.state = q.value(QStringLiteral("STATE")).toInt();
        const QVariant folio = q.value(QStringLiteral("FOLYOCOUNTER"));
        // posted comes from the folio value and is what the view checks before letting an event be
        // dragged.
        e.posted = AgendaEdits::posted(folio);
        m_folio.insert(e.id, folio);
        events.append(e);
    }
    Scheduler->setEvents(events);
    // The columns are reloaded after every event load, so a mode change reaches both.
    loadResources();
}

void TFAJANDA3::loadResources()
{
    AgendaQuery::Selectors sel;
    sel.byLinks = CBEslenim->isChecked();
    for (ResourceKind k : {ResourceKind::Place, ResourceKind::Service, ResourceKind::Device,
                           ResourceKind::Staff})
        sel[k] = int(selector(k));
    // Site 0, the empty row, is passed when no site is chosen.
    const int site = DBLGMekan->currentData().toInt();
    TMorvaniDB &db = m_sdm.DB;
    QSqlQuery q = db.query();
    QVector<AgendaResource> resources;
    if (db.exec(q, AgendaQuery::resourceSql(mode(), site, sel))) {
        while (q.next())
            resources.append({q.value(0).toLongLong(), q.value(1).toString()});
    } else {
        // After a failed query the list is empty, and it still replaces the view's columns below.
        Messages::Error(db.lastError().text());
    }
    // the statement has no order: the columns come in the order of their ids
    std::stable_sort(resources.begin(), resources.end(),
                     [](const AgendaResource &a, const AgendaResource &b) { return a.id < b.id; });
    // The unarranged list is kept so the layout dialog can rearrange from it.
    m_loadedResources = resources;
    // Applies the order saved for the current mode. A mode without one gets a default-constructed
    // AgendaResourceOrder from value().
    Scheduler->setResources(m_orders.value(int(mode())).arrange(resources));
}

void TFAJANDA3::setGrouping(AgendaGrouping grouping)
{
    Scheduler->setGrouping(grouping);
    // Keeps the checked action in step when the grouping is set from code. Non-checkable entries
    // such as Kaynak Düzeni are skipped.
    for (QAction *a : MKaynakAyar->actions()) {
        if (a->isCheckable())
            a->setChecked(a->data().toInt() == int(grouping));
    }
}

void TFAJANDA3::editResourceLayout()
{
    // Orders are kept per mode, keyed by the mode's int value.
    const int key = int(mode());
    if (const std::optional<AgendaResourceOrder> order =
            AgendaResourceDialog::ask(this, m_loadedResources, m_orders.value(key))) {
        // A cancelled dialog returns nullopt and changes nothing.
        m_orders.insert(key, *order);
        Scheduler->setResources(order->arrange(m_loadedResources));
    }
}

void TFAJANDA3::fillSelectors()
{
    DBLGMekan->clear();
    // Index 0 is an empty row with data 0, which means no site.
    DBLGMekan->addItem(QString(), 0);
    QSqlQuery q = m_sdm.DB.query();
    // Sites are ordered by name. A failed query leaves only the empty row.
    if (m_sdm.DB.exec(q, QStringLiteral("SELECT GMEKANID,GMEKAN FROM KRGMEKAN ORDER BY GMEKAN"))) {
        while (q.next())
            DBLGMekan->addItem(q.value(1).toString(), q.value(0).toInt());
    }
    for (ResourceKind k : {ResourceKind::Service, ResourceKind::Place, ResourceKind::Staff,
                           ResourceKind::Device})
        fillSelector(k);
}

void TFAJANDA3::fillSelector(ResourceKind kind)
{
    QComboBox *box = selectorBox(kind);
    // The current id is remembered and reselected after the refill. If it is gone, for example
    // made inactive, findData returns -1 and qMax falls back to the empty row.
    const QVariant kept = box->currentData();
    box->clear();
    box->addItem(QString(), 0);
    // Only active rows (AKTIF<>0) are offered, ordered by name.
    const QString sql = QStringLiteral("SELECT %1,%2 FROM %3 WHERE AKTIF<>0 ORDER BY %2")
                            .arg(ResourceKinds::keyColumn(kind), ResourceKinds::nameColumn(kind),
                                 ResourceKinds::table(kind));
    QSqlQuery q = m_sdm.DB.query();
    if (m_sdm.DB.exec(q, sql)) {
        while (q.next())
            box->addItem(q.value(1).toString(), q.value(0).toLongLong());
    }
    box->setCurrentIndex(qMax(0, box->findData(kept)));
}

QComboBox *TFAJANDA3::selectorBox(ResourceKind kind) const
{
    switch (kind) {
    case ResourceKind::Service: return DBLHizmet;
    case ResourceKind::Place: return DBLYer;
    case ResourceKind::Staff: return DBLGorevli;
    case ResourceKind::Device: return DBLAlet;
    }
    // Fallback for a kind outside the four cases.
    return DBLHizmet;
}

void TFAJANDA3::setSelectorValue(ResourceKind kind, qint64 id)
{
    QComboBox *box = selectorBox(kind);
    // An id not in the list selects the empty row. setCurrentIndex does not emit activated, so no
    // reload follows.
    box->setCurrentIndex(qMax(0, box->findData(id)));
}

void TFAJANDA3::clearSelectors()
{
    // Resets all four selectors to the empty row without reloading anything.
    for (ResourceKind k : {ResourceKind::Service, ResourceKind::Place, ResourceKind::Staff,
                           ResourceKind::Device})
        selectorBox(k)->setCurrentIndex(0);
}

void TFAJANDA3::pickSelector(ResourceKind kind)
{
    AgendaQuery::Selectors sel;
    sel.byLinks = CBEslenim->isChecked();
    for (ResourceKind k : {ResourceKind::Place, ResourceKind::Service, ResourceKind::Device,
                           ResourceKind::Staff})
        sel[k] = int(selector(k));
    QString sql;
    // Services use their own picker statement. Other kinds list their active rows, restricted by
    // the link condition built from the other selectors.
    if (kind == ResourceKind::Service) {
        sql = AgendaQuery::servicePickerSql(sel);
    } else {
        sql = QStringLiteral("SELECT %1 AS ID,%2 AS AD FROM %3 WHERE AKTIF<>0 AND %4 ORDER BY %2")
                  .arg(ResourceKinds::keyColumn(kind), ResourceKinds::nameColumn(kind),
                       ResourceKinds::table(kind), AgendaQuery::linkCondition(kind, sel));
    }
    QList<ResourcePicker::Item> items;
    // ResourcePicker::run reports failure by throwing. The error is shown and nothing changes.
    try {
        items = ResourcePicker::run(m_sdm.DB, sql);
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
        return;
    }
    // nullopt means the choice was cancelled.
    const std::optional<int> chosen = TFItemSec::choose(this, items, sql);
    if (!chosen)
        return;
    setSelectorValue(kind, *chosen);
    // Picking a place, staff member or device also switches the view to that mode, which reloads
    // the agenda. A service refreshes the columns only while linked display is on.
    switch (kind) {
    case ResourceKind::Place: setMode(AgendaQuery::Mode::Place); break;
    case ResourceKind::Staff: setMode(AgendaQuery::Mode::Staff); break;
    case ResourceKind::Device: setMode(AgendaQuery::Mode::Device); break;
    case ResourceKind::Service: if (CBEslenim->isChecked()) loadResources(); break;
    }
}

void TFAJANDA3::optionalToggled(bool on)
{
    // Ignores changes made in code while the guard is set.
    if (m_settingOptional)
        return;
    // Checking needs the operation password. If it is refused, the box is unchecked again under
    // the guard, and the load below runs with the option off.
    if (on && !PasswordPrompts(m_sdm).askOperationPassword(OptionalPassword)) {
        m_settingOptional = true;
        CBOpsiyonlu->setChecked(false);
        m_settingOptional = false;
    }
    applyOptionalVisibility();
    loadAgenda();
}

void TFAJANDA3::applyOptionalVisibility()
{
    // Only with the hide setting on: the box stays visible while checked and disappears once
    // unchecked. With the setting off, this never changes its visibility.
    if (m_sdm.settings().isOn(Section, QStringLiteral("Opsiyonlular Dahil Secenegi Gorunmesin"),
                              QStringLiteral("0")))
        CBOpsiyonlu->setVisible(CBOpsiyonlu->isChecked());
}

// ====================================================================== selection

QDateTime TFAJANDA3::selectionStart() const
{
    return m_selStart;
}

std::optional<ResourceKind> TFAJANDA3::grouping() const
{
    // With grouping on, the grouped kind is the one the current mode shows.
    if (Scheduler->options().grouping == AgendaGrouping::None)
        return std::nullopt;
    return AgendaQuery::kindOf(mode());
}

qint64 TFAJANDA3::resourceUnderSelection() const
{
    return m_selResource;
}

qint64 TFAJANDA3::selector(ResourceKind kind) const
{
    // 0 when the empty row is selected.
    return selectorBox(kind)->currentData().toLongLong();
}

// ====================================================================== handlers

void TFAJANDA3::onSlotClicked(const QDateTime &time, qint64 resource)
{
    m_selStart = time;
    // The selection spans one scale step. For example, a click on 10:00 at a 30-minute scale
    // selects 10:00 to 10:30.
    m_selFinish = time.addSecs(qint64(Scheduler->options().scaleMinutes) * 60);
    m_selResource = resource;
    // A slot outside any resource column carries 0 and leaves the selectors alone. Otherwise the
    // selector for the mode's kind follows the click.
    if (resource != 0)
        setSelectorValue(AgendaQuery::kindOf(mode()), resource);
}

void TFAJANDA3::onEventClicked(qint64 id)
{
    // Uses the copy under the selected resource, because a two-staff reservation appears twice
    // with different resources. An id that is not in the layout changes nothing.
    const int at = Scheduler->layout().indexOf(id, Scheduler->selectedResource());
    if (at < 0)
        return;
    const AgendaEvent &e = Scheduler->layout().events().at(at);
    m_selStart = e.start;
    m_selFinish = e.finish;
    m_selResource = e.resourceId;
    if (e.resourceId != 0)
        setSelectorValue(AgendaQuery::kindOf(mode()), e.resourceId);
}

void TFAJANDA3::onSlotDoubleClicked(const QDateTime &time, qint64 resource)
{
    // The slot becomes the selection first. Then the new-reservation form opens modally, and the
    // agenda reloads once it returns.
    onSlotClicked(time, resource);
    FormRegistry::open(QStringLiteral("UyeRez"), {FormRegistry::NewRecord, true, {}, {}});
    loadAgenda();
}

void TFAJANDA3::onEventDoubleClicked(qint64 id)
{
    onEventClicked(id);
    // Opens the clicked reservation for editing, with a filter on its id.
    FormRegistry::open(QStringLiteral("UyeRez"),
                       {FormRegistry::EditRecord, true, QStringLiteral("ID=0") + QString::number(id), {}});
    loadAgenda();
}

void TFAJANDA3::newReservation(bool clearAfter)
{
    // Opened modally. The selectors are cleared only after it returns, and the reload shows what
    // was saved.
    FormRegistry::open(QStringLiteral("UyeRez"), {FormRegistry::NewRecord, true, {}, {}});
    if (clearAfter)
        clearSelectors();
    loadAgenda();
}

void TFAJANDA3::blockSelection()
{
    // Needs a clicked slot or event with a resource; otherwise nothing happens.
    if (!m_selStart.isValid() || m_selResource == 0)
        return;
    try {
        // Blocks the selected span for the selected resource of the current mode. An exception
        // becomes an error message, and the agenda reloads in every case.
        m_edits.block(mode(), m_selResource, m_selStart, m_selFinish);
    } catch (const std::exception &e) {
        Messages::Error(QString::fromUtf8(e.what()));
    }
    loadAgenda();
}

void TFAJANDA3::printResourceDay()
{
    // Prints for the selected event. When that event is not in the layout, eventOf still supplies
    // its id, mode and folio data.
    AgendaReports(m_sdm).printResourceDay(eventOf(Scheduler->selectedEvent()), loadOptions());
}

AgendaEdits::Event TFAJANDA3::eventOf(qint64 id) const
{
    AgendaEdits::Event e;
    e.id = id;
    // the copy the desk took: a reservation may be shown under its second staff member too
    const int at = Scheduler->layout().indexOf(id, Scheduler->selectedResource());
    if (at >= 0) {
        const AgendaEvent &shown = Scheduler->layout().events().at(at);
        e.start = shown.start;
        e.finish = shown.finish;
        e.resource = shown.resourceId;
    }
    e.mode = mode();
    // value() returns a null QVariant for an id that was not loaded.
    e.folioCounter = m_folio.value(id);
    e.twoStaffView = m_twoStaff;
    return e;
}

void TFAJANDA3::onEventMoved(qint64 id, const QDateTime &start, const QDateTime &finish,
                             qint64 resource)
{
    const AgendaEdits::Event e = eventOf(id);
    // beforeMove is a check run first. Only an empty message lets move run, and any message or
    // exception text is shown as a warning.
    QString message = AgendaEdits::beforeMove(e);
    if (message.isEmpty()) {
        try {
            message = m_edits.move(e, start, finish, resource).message;
        } catch (const std::exception &ex) {
            message = QString::fromUtf8(ex.what());
        }
    }
    if (!message.isEmpty())
        Messages::Warning(message);
    loadAgenda(); // a refused move is put back by the reload
}

void TFAJANDA3::onEventResized(qint64 id, const QDateTime &start, const QDateTime &finish)
{
    const AgendaEdits::Event e = eventOf(id);
    // Same sequence as a move: check, edit, warning, reload.
    QString message = AgendaEdits::beforeResize(e);
    if (message.isEmpty()) {
        try {
            message = m_edits.resize(e, start, finish).message;
        } catch (const std::exception &ex) {
            message = QString::fromUtf8(ex.what());
        }
    }
    if (!message.isEmpty())
        Messages::Warning(message);
    loadAgenda();
}

void TFAJANDA3::onDelete(qint64 id)
{
    const AgendaEdits::Event e = eventOf(id);
    QString message = m_edits.beforeDelete(e);
    if (message.isEmpty()) {
        // Declining the confirmation returns before the reload, leaving the view as it is.
        if (!Messages::ConfirmDestructive(QStringLiteral("Seçili kayıt silinecek; emin misiniz ?")))
            return;
        try {
            message = m_edits.remove(e).message;
        } catch (const std::exception &ex) {
            message = QString::fromUtf8(ex.what());
        }
    }
    if (!message.isEmpty())
        Messages::Warning(message);
    loadAgenda();
}

void TFAJANDA3::refused(const QString &message)
{
    Messages::Warning(message);
    // The reload puts the dragged event back where the data says it is.
    loadAgenda();
}

void TFAJANDA3::openResourceWindow(const QString &name, std::optional<ResourceKind> reload)
{
    FormRegistry::open(name, {FormRegistry::List, true, {}, {}});
    // Refills only the given kind's selector, keeping its current choice if that row is still
    // present.
    if (reload)
        fillSelector(*reload);
}

void TFAJANDA3::exportAs(const QString &kind, const QString &extension)
{
    // Suggests the documents folder with the chosen extension. A cancelled or empty name exports
    // nothing.
    const std::optional<QString> file = m_sdm.ui().saveFileName(
        QStringLiteral("Aktar"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), extension,
        kind + QStringLiteral(" (*.") + extension + QLatin1Char(')'));
    if (file && !file->isEmpty())
        exportTo(*file);
}

void TFAJANDA3::exportTo(const QString &fileName)
{
    const AgendaLayout &layout = Scheduler->layout();
    const QVector<QDate> days = layout.days();
    QHash<qint64, QString> names;
    // Resource names come from the columns set on the view, so the exported names follow the
    // current mode.
    for (const AgendaResource &r : Scheduler->options().resources)
        names.insert(r.id, r.caption);
    QVector<AgendaExport::Row> rows;
    for (const AgendaEvent &e : layout.events()) {
        // Keeps events that overlap the shown days. For example, with days Monday to Sunday, an
        // event from the previous Saturday to Monday is kept because it finishes on Monday. With
        // no days, nothing is exported.
        if (days.isEmpty() || e.finish.date() < days.first() || e.start.date() > days.last())
            continue;
        // An event whose resource is not among the view's columns exports an empty name.
        rows.append({e.id, e.start, e.finish, names.value(e.resourceId), e.caption, e.state});
    }
    // A non-empty return is the error text.
    const QString error = AgendaExport::write(fileName, rows);
    if (!error.isEmpty())
        Messages::Error(error);
}

void TFAJANDA3::askDate()
{
    // The dialog starts at the view's first day. Cancelling leaves the view where it is.
    if (const std::optional<QDate> day = AgendaDateDialog::ask(this, Scheduler->firstDay()))
        Scheduler->goToDate(*day);
}

bool TFAJANDA3::placeOnMainPicture()
{
    // the main window and its picture are found by their component names
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() != QLatin1String("FMain"))
            continue;
        auto *picture = top->findChild<QWidget *>(QStringLiteral("IAnaResim"));
        // The first top-level window named FMain decides. A picture that is absent, hidden or
        // empty returns false, and install then maximizes the window instead.
        if (!picture || !picture->isVisible() || picture->size().isEmpty())
            return false;
        // Uses the picture's screen position and size as the window's geometry.
        setGeometry(QRect(picture->mapToGlobal(QPoint(0, 0)), picture->size()));
        return true;
    }
    return false;
}
