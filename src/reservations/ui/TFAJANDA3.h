#pragma once

#include "forms/ui/TFormML.h"
#include "reservations/AgendaEdits.h"
#include "reservations/AgendaQuery.h"
#include "reservations/AgendaResourceOrder.h"
#include "reservations/AgendaSelection.h"

#include <QHash>

#include <memory>

class AgendaDateNavigator;
class AgendaView;
class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TFSDM;

// "Ajanda": the reservations of one site as a calendar by place, staff or device. The window
// feeds AgendaView with the rows AgendaQuery loads, writes the calendar's changes through
// AgendaEdits and opens the reservation window ("UyeRez") for new and chosen events; that
// window reads the selection and the selectors through AgendaSelection while this one is open.
//
//   TFAJANDA3::install(sdm); // "AJANDA3" in the form registry
class TFAJANDA3 : public TFormML, public AgendaSelection
{
    Q_OBJECT
public:
    explicit TFAJANDA3(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFAJANDA3() override;

    static void install(TFSDM &sdm);

    // The registered name of the hotel's room list "Otel Oda Listesi" ("Oda Listesi").
    static const QString RoomList;
    // "Ajanda"/"Opsiyonlular Dahil Secenegi Gorunmesin" and the password that shows them.
    static const QString OptionalPassword; // "Ajanda Opsiyonluları Goster Sifresi "

    // --- top bar
    QPushButton *BOdaListesi;
    QRadioButton *RBYer, *RBGorevli, *RBAlet; // "Gösterim Şekli"
    QComboBox *CBPeriyot, *CBDakika, *DBLGMekan;
    QCheckBox *CBSadeceGelecek, *CBCalismaSaatleri;
    QCheckBox *CBDurum[4];
    // --- "Rezervasyon"
    QTabWidget *PCKontrol;
    QPushButton *BRezervasyonYap, *BTemizle, *BGunlukRapor;
    QCheckBox *CBEslenim, *CBOpsiyonlu;
    QComboBox *DBLHizmet, *DBLYer, *DBLGorevli, *DBLAlet;
    QToolButton *BHizmetSec, *BYerSec, *BGorevliSec, *BAletSec;
    AgendaView *Scheduler;
    AgendaDateNavigator *Navigator;
    QAction *AEkraniYenile, *ARezervasyonListesi, *AYeniRezervasyon;
    QAction *AGoToDate; // "Go to date..." (Ctrl+G)
    QAction *AKonfigurasyon; // the "Ajanda" settings, behind the system password
    QMenu *MKaynakAyar; // "Kaynak Ayar": the grouping and the resource layout
    QAction *AKaynakDuzeni;
    QAction *AGunlukListe; // "Günlük Liste Yazdır": the navigator's day
    QAction *AKasaRaporu, *AYetkiliGunluk; // "Kasa Raporu", "Yetkili Günlük Raporu"
    QMenu *PopupBos;

    // AgendaSelection
    QDateTime selectionStart() const override;
    std::optional<ResourceKind> grouping() const override;
    qint64 resourceUnderSelection() const override;
    qint64 selector(ResourceKind kind) const override;

    AgendaQuery::Mode mode() const;
    void setMode(AgendaQuery::Mode mode);
    AgendaQuery::Load loadOptions() const;
    // Reopens the rows and the resource columns.
    void loadAgenda();
    void loadResources();
    // "Kaynak Ayar": none, by resource, by date.
    void setGrouping(AgendaGrouping grouping);
    // The order and the shown columns of the current display mode, kept while the window lives.
    void editResourceLayout();
    void fillSelectors();
    void fillSelector(ResourceKind kind);
    // "Rezervasyon Yap": a new reservation, then the selectors cleared.
    void newReservation(bool clearAfter);
    void clearSelectors();
    // "İzinli Zamanı Bloke Et" over the last selected slot.
    void blockSelection();
    void setSelectorValue(ResourceKind kind, qint64 id);
    // The shown rows written as a file by its extension ("txt", "html", "xml", "xlsx").
    void exportTo(const QString &fileName);
    // "Aktar": the file name asked through the dialog seam, then written.
    void exportAs(const QString &kind, const QString &extension);
    // "Gorunum"/"Ajanda Ana Resim Buyuklugunde": the window was given the place and size of
    // the main window's picture (it then opens unmaximised).
    bool onMainPicture() const { return m_onMainPicture; }
    // "Go to date...": the day asked in a small dialog; the calendar and navigator move there.
    void askDate();
    // "Yetkili Günlük Raporu": the day of the chosen event's place, staff member or device.
    void printResourceDay();

private:
    void buildTopBar(QWidget *bar);
    QWidget *buildReservationTab();
    void buildMenu();
    QComboBox *selectorBox(ResourceKind kind) const;
    void pickSelector(ResourceKind kind);
    void optionalToggled(bool on);
    void applyOptionalVisibility();
    void onSlotClicked(const QDateTime &time, qint64 resource);
    void onEventClicked(qint64 id);
    void onSlotDoubleClicked(const QDateTime &time, qint64 resource);
    void onEventDoubleClicked(qint64 id);
    void onEventMoved(qint64 id, const QDateTime &start, const QDateTime &finish, qint64 resource);
    void onEventResized(qint64 id, const QDateTime &start, const QDateTime &finish);
    void onDelete(qint64 id);
    void refused(const QString &message);
    void openResourceWindow(const QString &name, std::optional<ResourceKind> reload);
    AgendaEdits::Event eventOf(qint64 id) const;
    bool placeOnMainPicture();

    TFSDM &m_sdm;
    AgendaEdits m_edits;
    std::unique_ptr<AgendaSelection::Registration> m_registration;
    bool m_twoStaff = false;
    bool m_settingOptional = false;
    bool m_onMainPicture = false;
    QDateTime m_selStart;
    QDateTime m_selFinish;
    qint64 m_selResource = 0;
    QHash<qint64, QVariant> m_folio; // FOLYOCOUNTER of each shown event
    QVector<AgendaResource> m_loadedResources; // the columns of the mode, before the layout
    QHash<int, AgendaResourceOrder> m_orders; // the desk's layout by display mode
};
