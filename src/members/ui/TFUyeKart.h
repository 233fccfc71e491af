#pragma once

#include "forms/ui/TFStdDev.h"
#include "members/MemberCardService.h"
#include "members/MemberReports.h"

#include <QDate>
#include <QVector>
#include <functional>
#include <memory>

class CoreServices;
class AdresPage;
class GecmisPage;
class GelisPage;
class GenelPage;
class HesapPage;
class KimlikPage;
class OlcumlerPage;
class OzelPage;
class OzgecmisPage;
class ProgramPage;
class QTabWidget;
class TFDM;
class TFSDM;
class UyeKartPage;

// The member card "Uyeler": the standard list of UYEKART with the record page of a member in
// ten tabs (PCUYE): identity, contact, addresses, membership, health, measurements, account,
// visits, exercise program, membership history and notes, with the member's photo.
//
// The tables attached to the member (health, measurements, account, visits, exercise program,
// history, notes) are read for the current member only while their tab shows, and refuse new
// rows while the member itself is not saved yet. The member's rules (defaults, card number,
// fee posting, visit frequency, age, family cards) are MemberCardService's; this window calls
// them from its data set events and buttons.
//
// Each tab is a page of its own (UyeKartPages/): the form-like tabs build their fields from
// rows of label, field, editor and length and scroll on a low screen; the list tabs own their
// attached table. The window keeps what spans the tabs: the member shown, which table is open,
// the header, the commands.
class TFUyeKart : public TFStdDev
{
    Q_OBJECT
public:
    enum Tab { Genel, Kimlik, Adres, Ozgecmis, Olcumler, Hesap, Gelis, Program, Gecmis, Ozel };

    explicit TFUyeKart(TFSDM &sdm, QWidget *parent = nullptr);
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
    // refusal ("Eski Tarihli Kayıtları Değiştiremezsiniz" / "Eski tarihli Kayıtları Silemezsiniz"),
    // translated by the services.
    static void checkVisitChange(CoreServices &services, const QVariant &visitDate, const QDate &today,
                                 bool deleting);

    // ------------------------------------------------------------------ components
    QLabel *LUyeBaslik; // name, surname and age above the tabs
    QTabWidget *PCUYE;
    // The tabs of PCUYE, each its own page ("TSGenel" ... "TSOzel"); by Tab in tabPages.
    GenelPage *TSGenel;
    KimlikPage *TSKimlik;
    AdresPage *TSAdres;
    OzgecmisPage *TSOzgecmis;
    OlcumlerPage *TSOlcumler;
    HesapPage *TSHesap;
    GelisPage *TSGelis;
    ProgramPage *TSProgram;
    GecmisPage *TSGecmis;
    OzelPage *TSOzel;
    QVector<UyeKartPage *> tabPages;
    QAction *AUyeIslemSepeti; // "Üye İşlem Sepeti"

    // the tables attached to the member, each shown on its tab
    TDDSet *tSaglik, *tOlcum, *tIslem, *tGelis, *tEgzersiz, *tUyelik, *tNotlar;

    // ------------------------------------------------------------------ the member shown
    MemberCardService &service() const { return *m_service; }
    qint64 memberId() const;
    // The member is stored (not being inserted): rows may be attached to it.
    bool memberSaved() const;

    // ------------------------------------------------------------------ commands
    // "Hesaba Aktar": the membership fee (and the payment) into the member's account.
    void hesabaAktar();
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
    // Opens a word list in the text editor and reads the lists again.
    void openWordList(const QString &file);
    // " EMail ": mail to the selected members.
    void sendMail();
    // Saves the member by the card's rules, then as the standard window does.
    bool saveMember();
    // "Kart Bas", "Programı YAZDIR", "Fiziksel Gelişim Grafikleri": the member's designed report
    // (a MemberReports print), refused while the member is not saved yet.
    void printMemberReport(bool (MemberReports::*print)(qint64));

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
    void buildRecordPage();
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
    int settingTab(const QString &key) const;

    std::unique_ptr<MemberCardService> m_service;
    qint64 m_shownMember = -1;
    bool m_basketAllowed = true;
};
