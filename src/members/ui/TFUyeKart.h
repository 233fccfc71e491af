#pragma once

#include "forms/ui/TFStdDev.h"
#include "members/MemberCardService.h"

#include <QDate>
#include <QVector>
#include <functional>
#include <memory>

class MemberPhotoPanel;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TFDM;
class TFSDM;

// The member card "Uyeler": the standard list of UYEKART with the record page of a member in
// ten tabs (PCUYE): identity, contact, addresses, membership, health, measurements, account,
// visits, exercise program, membership history and notes, with the member's photo.
//
// The tables attached to the member (health, measurements, account, visits, exercise program,
// history, notes) are read for the current member only while their tab shows, and refuse new
// rows while the member itself is not saved yet. The member's rules (defaults, card number,
// fee posting, visit frequency, age, family cards) are MemberCardService's; this window calls
// them from its data set events and buttons.
class TFUyeKart : public TFStdDev
{
    Q_OBJECT
public:
    enum Tab { Genel, Kimlik, Adres, Ozgecmis, Olcumler, Hesap, Gelis, Program, Gecmis, Ozel };

    explicit TFUyeKart(QWidget *parent = nullptr);
    ~TFUyeKart() override;

    // Registers "UyeKart" (mode, modal flag and filter of the request go to the central opener).
    // `dm` gives the shared member list (TFDM::TUYE) re-read after a member is saved or deleted.
    static void install(TFSDM &sdm, TFDM *dm = nullptr);
    // The shared member list of the second data module (null: none to refresh).
    static TDDSet *&memberList();
    // The word-list files beside the program.
    static QString professionFile() { return QStringLiteral("Meslek.Tnm"); }
    static QString occupationFile() { return QStringLiteral("AktifIs.Tnm"); }
    // Opens a mail message to the addresses ("mailto:" URL); tests replace it.
    static std::function<void(const QString &url)> &mailOpener();

    // A visit dated before today is neither changed nor deleted: throws EException with the
    // refusal ("Eski Tarihli Kayıtları Değiştiremezsiniz" / "Eski tarihli Kayıtları Silemezsiniz").
    static void checkVisitChange(const QVariant &visitDate, const QDate &today, bool deleting);

    // ------------------------------------------------------------------ components
    QLabel *LUyeBaslik; // name, surname and age above the tabs
    QTabWidget *PCUYE;
    QVector<QWidget *> tabPages; // by Tab
    MemberPhotoPanel *Foto;
    QAction *AUyeIslemSepeti; // "Üye İşlem Sepeti"

    // attached tables
    TDDSet *tSaglik, *tOlcum, *tIslem, *tGelis, *tEgzersiz, *tUyelik, *tNotlar;
    TStdGridView *DBGOlcum, *DBGIslem, *DBGGelis, *DBGProgram, *DBGGecmis, *DBGNotlar;

    // record controls the window's own commands use
    QLineEdit *EKARTNO;
    QComboBox *CBUTIPID, *CBASILUYEID, *CBMESLEK, *CBAKTIFIS;
    QLabel *LYas, *LUyeId;
    QLabel *LBakiye;
    QDateEdit *DTPGelis1, *DTPGelis2;
    QLabel *LGelisSayisi, *LGelisAraligi;
    QPushButton *BYas, *BUyelikTipSec, *BHesabaAktar, *BYeniKartEs, *BYeniKartCocuk1,
        *BYeniKartCocuk2, *BMeslekDuzenle, *BAktifIsDuzenle, *BKartBas, *BTCBul, *BEMail,
        *BSaglikKaydet, *BGirisEkle, *BCikisEkle, *BHesapla, *BOlcumYazdir, *BProgramYazdir;
    QComboBox *CBGrafikAlan;
    QChartView *GrafikView;
    QSpinBox *SEGrafikSayfa;

    // ------------------------------------------------------------------ commands
    // "Hesaba Aktar": the membership fee (and the payment) into the member's account.
    void hesabaAktar();
    // "Hesapla": visits of the member over the period of the "Geliş" tab.
    void hesapla();
    // The age button.
    void yasGir();
    // "Yeni Kart Aç" for the spouse or a child.
    void yeniKartAc(MemberCardService::Relative relative);
    // "Giriş Ekle" ("GIRIS") and "Çıkış Ekle" ("CIKIS"): a visit row, saved at once.
    bool addVisit(const QString &type);
    // The membership type pick button.
    void uyelikTipiSec();
    // The two word lists from their files (a file that cannot be read is written).
    void loadWordLists();
    // " EMail ": mail to the selected members.
    void sendMail();
    // Saves the member by the card's rules, then as the standard window does.
    bool saveMember();
    // The member's total balance into LBakiye.
    void refreshBalance();
    // The measurement chart of the "Grafik" side tab.
    void refreshChart();

    // The attached table of a tab (null for tabs without one).
    TDDSet *attachedOf(int tab) const;

protected:
    void onNewRecord(TDDSet &ds) override;
    void beforePost(TDDSet &ds) override;
    // a member with account rows or visits goes only on a second "Evet"
    void beforeDelete(TDDSet &ds) override;
    // the shared member list follows every saved or deleted member
    void afterPost(TDDSet &) override { reopenMemberList(); }
    void afterDelete(TDDSet &) override { reopenMemberList(); }
    void onCalcFields(TDDSet &ds) override;
    void formShow() override;
    void saveDetails() override;
    void pageChanged(int page) override;
    void done(int result) override;

private:
    struct Attached
    {
        TDDSet *ds;
        int tab;
    };
    void buildRecordPage();
    QWidget *buildGenel();
    QWidget *buildKimlik();
    QWidget *buildAdres();
    QWidget *buildOzgecmis();
    QWidget *buildOlcumler();
    QWidget *buildHesap();
    QWidget *buildGelis();
    QWidget *buildProgram();
    QWidget *buildGecmis();
    QWidget *buildOzel();
    TDDSet *attach(const QString &name, const QString &table, int tab, const QString &order);
    QWidget *gridPanel(TDDSet *ds, TStdGridView **view, const QString &name,
                       const QVector<StdGridColumn> &columns);
    void tabShown(int index);
    bool openAttached(TDDSet *ds);
    void closeAttached(TDDSet *ds);
    void closeAllAttached();
    void refreshHeader();
    void refreshPhoto();
    void refreshCommands();
    void memberChanged();
    void fillTypes();
    void fillMainMembers();
    void reopenMemberList();
    void openWordList(const QString &file);
    qint64 memberId() const;
    bool memberSaved() const;
    int settingTab(const QString &key) const;

    TFSDM &m_sdm;
    std::unique_ptr<MemberCardService> m_service;
    QVector<Attached> m_attached;
    QHash<TDDSet *, QVector<QPair<QString, StdLookup>>> m_lookups; // lookups of attached tables
    QHash<TDDSet *, QHash<QString, QHash<QString, QVariant>>> m_lookupValues;
    qint64 m_shownMember = -1;
    bool m_basketAllowed = true;
};
