#pragma once

#include "forms/ui/TFStdDev.h"
#include "reservations/ReservationRules.h"
#include "reservations/ReservationSave.h"
#include "reservations/ResourceKind.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QTabWidget;
class QTimeEdit;
class QToolButton;

// "Üye Rezervasyon": the reservations of a period in the list, one reservation on the record
// page. The rules live in ReservationRules (entering) and ReservationSave (saving, deleting,
// cancelling); the window loads the day and time boxes, reacts to the fields typed and shows
// the questions and refusals.
//
//   TFUyeRez::install(sdm); // "UyeRez" in the form registry
class TFUyeRez : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFUyeRez(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFUyeRez() override;

    static void install(TFSDM &sdm);

    // --- list page
    QDateEdit *DTDonemBasi;    // "Dönem Başı"
    QDateEdit *DTDonemSonu;    // "Dönem Sonu"
    QPushButton *BFilitrele;   // "Filitrele"
    QLabel *LKalanBorc;        // "Kalan Borç : ..."

    // --- record page
    QTabWidget *PCRez;
    QWidget *TSUye, *TSEkBilgiler;
    QComboBox *DBLMekan, *DBLGorevli, *DBLGorevli2, *DBLAlet, *DBLHizmet;
    QToolButton *BMekanSec, *BGorevliSec, *BAletSec, *BHizmetSec; // the resource pickers
    QDateEdit *DTTarih;        // "İşlem Tarihi"
    QTimeEdit *TEBaslama, *TEBitis;
    QLineEdit *DBAdSoyad, *DBAdSoyad2;
    QToolButton *BMisafir1, *BMisafir2;
    QPushButton *BFiyatOku;
    QLineEdit *DBUcret, *DBOdeme, *DBDovizTutar;
    QComboBox *DBLDovizKodu, *DBOdemeSekli;
    QLineEdit *DBEvrakNo, *DBFatNo, *DBPrim;
    QCheckBox *DBOzel;
    QLabel *LKdv, *LKalan;
    QGroupBox *RGRezervasyonSekli;
    QButtonGroup *BGDurum;
    QWidget *PIptal;
    QLineEdit *DBIptalAciklama;
    QLabel *LRezNo;
    QLineEdit *DBCaption;
    // "Ek Bilgiler"
    QComboBox *DBLUye;
    QToolButton *BGecmis;
    QLineEdit *DBAdSoyad3, *DBAdSoyad4, *DBIrtTel, *DBMessage;
    QPushButton *BUyeKarti, *BOdaSec;
    QGroupBox *GBOtel;
    QPushButton *BFolyoyaIsle, *BAdisyonYazdir, *BFaturaYazdir, *BOdayiSec, *BSepetSec;
    QLineEdit *DBFolyoCounter, *DBKno, *DBBonusId;
    QCheckBox *DBOdenmez;
    QComboBox *DBRenk, *DBState;
    QLabel *BalloonGecmis;     // the member's history ("Uye Gecmisi")

    // --- menu
    QAction *AOtelAyarlari, *ARezervasyonAyarlari, *AEslemeler, *AYeniUyeKarti, *AIptalEt;

    ReservationRules &rules() { return m_rules; }
    ReservationSave &saver() { return m_save; }

    // "Filitrele": the standard filter step, then the period's condition.
    void filterPeriod();
    // The boxes as they stand, and loading them from the row.
    ReservationRules::TimeBoxes boxes() const;
    void loadBoxes();
    // A time box left: START and FINISH from the boxes.
    void boxesEdited();
    // A field of the row typed or chosen: the rule that follows it.
    void fieldChanged(const QString &field);
    // "Kaydet": the folio question, then the save (asked again while other bookings appear).
    bool save();
    // The resource picker of a kind (with the choice dialog); false when nothing was chosen.
    bool pickResource(ResourceKind kind);
    // The member's history in the balloon.
    void showHistory();
    // "Üye Kartı" and "Yeni Üye Kartı".
    void openMemberCard(bool newMember);
    // The room and guest buttons' checks; false with the warning shown.
    bool roomChecks();
    // "İptal Et".
    void cancelReservation();

protected:
    void onNewRecord(TDDSet &ds) override;
    void beforePost(TDDSet &ds) override;
    void beforeDelete(TDDSet &ds) override;
    void afterOpen(TDDSet &ds) override;
    void afterPost(TDDSet &ds) override;
    void afterScroll(TDDSet &ds) override;
    void formShow() override;
    void pageChanged(int page) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void buildListBar();
    void buildRecordPage();
    void buildMenu();
    QWidget *buildReservationGroup(QWidget *parent);
    QWidget *buildPricingGroup(QWidget *parent);
    QWidget *buildExtraPage();
    void fillLists();
    void fillCombo(QComboBox *box, const QString &sql);
    void refreshShown();
    void refreshDebt();
    void hideBalloon();
    void runRule(const std::function<void()> &rule);

    ReservationRules m_rules;
    ReservationSave m_save;
    bool m_reacting = false;
};
