#pragma once

#include "forms/ui/TFSimple.h"
#include "members/CheckInService.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabBar;
class TDDSet;
class TFSDM;

// The check-in window ("Giriş Çıkış Formu"): shows the member of a card with the membership,
// balances and entry quota, offers to take a payment when the member owes, and takes the
// locker key. Opened by the main window's card read it records the entry through the callback
// it was given; opened from the menu it only shows and checks.
//
// One window is kept per central data module and reused by every later read:
//   TFGiris::install(sdm);                                // "Giris" in the form registry
//   CheckInService::KeyPrompt prompt = TFGiris::keyPrompt(sdm); // for the main window
class TFGiris : public TFSimple
{
    Q_OBJECT
public:
    explicit TFGiris(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFGiris() override;

    // --- controls
    QLineEdit *EKartNo; // "Kartı Okutunuz :"
    QComboBox *LCBUye; // "veya Listeden Seçiniz": data UYEID, KARTNO under Qt::UserRole + 1
    QLineEdit *DBADI; // "Adı " (a click opens the member card)
    QLineEdit *DBSOYADI;
    QLineEdit *DBGIRISMESAJ;
    QGroupBox *GBUyelik; // "Üyelik"
    QLineEdit *DBUYEBAS;
    QLineEdit *DBUYEBITIS;
    QLineEdit *DBBASSAAT;
    QLineEdit *DBBITISSAAT;
    QLineEdit *DBUYETIPI;
    QLineEdit *DBUYEKISITIPI;
    QLineEdit *DBBORCU;
    QLineEdit *DBEXTRABORCU;
    QLineEdit *DBGIRISSAYISI;
    QLineEdit *DBONCEKIGELIS;
    QLabel *DBFoto;
    QGroupBox *GBOnceki; // "Önceki Geçiş Bilgileri"
    QLineEdit *DBGTARIH;
    QLineEdit *DBGSAAT;
    QLineEdit *DBGANAHTARNO;
    QLineEdit *DBGTIP;
    QTabBar *TCYon; // "Giriş" / "Çıkış"
    QLineEdit *EAno; // "Anahtar No "
    QPushButton *BtnTamamla; // the base's save button, as "Tamamla"
    QPushButton *BtnIslemGir;
    QPushButton *BtnCik; // the base's cancel button, as "&Çık"

    // The card lookup: shows the member of the card box (or of the member chosen in the list when
    // the box is empty). False when no member has the card. Throws EException when the member's
    // entries are used up.
    bool KartNoOku();
    // Completes: lookup, payment question, key checks; then records through the callback (when
    // one is set), hands the key back in GirisAnahtarNo and closes accepted. Errors are shown and
    // the window stays open.
    void Tamamla();

    // The member shown (found false when none).
    const CheckInService::Member &member() const { return m_member; }
    QString mode() const { return m_mode; }

    // The main window's card read: shows the member of the card modally; `record` is called by
    // "Tamamla" with the key. True when an entry was recorded. A used-up quota propagates as
    // EException before the window is shown.
    bool prompt(const QString &card, const CheckInService::RecordEntry &record);
    // Opened from the menu: shows and checks, never records. The card (may be empty) is read
    // when given. Returns the dialog's result.
    int openFromMenu(const QString &card = {});

    // The window kept for the central data module (created on first use, destroyed with it).
    static TFGiris *instance(TFSDM &sdm);
    // Registers "Giris" (the menu's modal opener; the request's argument is a card number).
    static void install(TFSDM &sdm);
    // The main window's key prompt, on the kept window.
    static CheckInService::KeyPrompt keyPrompt(TFSDM &sdm);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void loadMemberList();
    void memberChosen(int index);
    void showMember();
    void clearMember();
    void showPhoto();
    void rereadMember();
    void openTransactionEntry();
    void openMemberCard();
    void updateCommands();
    void runGuarded(const std::function<void()> &step);

    TFSDM &m_sdm;
    CheckInService m_service;
    CheckInService::Member m_member;
    CheckInService::RecordEntry m_record;
    TDDSet *qUyeler;
    TDDSet *tUyeFoto;
    QString m_mode;
};
