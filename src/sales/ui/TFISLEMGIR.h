#pragma once

#include "forms/ui/TFSimple.h"
#include "sales/SalesService.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFSDM;

// The transaction entry ("İşlem Girişi"): a sale with the payment taken at the same time, or a
// payment alone, into the member's account. The rules are SalesService's; the window holds the
// row being entered and shows the member's balance and bonus.
//
// The member comes from the check-in window (the request's argument is the member id) and,
// when the main window has chosen one, from TFSDM::SeciliUyeID, which wins. OK and cancel
// clear SeciliUyeID.
//
//   TFISLEMGIR::install(sdm); // "ISLEMGIR" in the form registry (always modal)
class TFISLEMGIR : public TFSimple
{
    Q_OBJECT
public:
    explicit TFISLEMGIR(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFISLEMGIR() override;

    // --- controls
    QLabel *LAdiSoyadi;      // "Adı Soyadı": a click opens the member picker
    QComboBox *DBLUye;       // the member (data: UYEID); Delete empties it
    QLineEdit *EKartNo;      // "Kart No"
    QLineEdit *EAnahtar;     // "Anahtar"
    QLabel *LSatis;          // "Satış"
    QComboBox *DBLIslem;     // the sale or expense type
    QToolButton *BtnIslemSec; // picks a type from the transaction types
    QComboBox *CBOdeme;      // "Ödeme": "YAPILMADI" and the collection types
    QCheckBox *CBSadeceOdeme; // "Sadece Ödeme"
    QComboBox *DBYetkili;    // "Yetkili"
    QLineEdit *DBEvrakNo;    // "Evrak No"
    QLineEdit *DBAciklama;   // "Açıklama"
    QLineEdit *DBTutar;      // "Tutar" (GELIR), decimal comma
    QDateEdit *DBTarih;      // the date, large font
    QCheckBox *DBGercek;     // "Gerçekleşti"
    QComboBox *DBIslemTipi;  // "İşlem Tipi": "0 : Extra", "1 : Üyelik"
    QGroupBox *GBBonus;      // "Bonus"
    QLineEdit *DBBBonus;     // "Kazanılan": the member's bonus total
    QLineEdit *DBBonus;      // "Kullanılan": the bonus of this row
    QLabel *LBakiye;         // "Bakiye : 0 ", then "Bakiye Borç : " and the balance
    QPushButton *BtnFatura;  // "Fatura Ya&z"

    // Fills the lists, starts a new row and takes the member: the check-in window's member
    // (`checkInMember`, "" for none), then SeciliUyeID when it is set.
    void prepare(const QString &checkInMember = {});

    // The row as the controls hold it.
    SalesService::Entry entry() const;
    qint64 memberId() const;
    // Makes a member the row's member (0: none) and shows the balance and bonus.
    void setMember(qint64 memberId);
    // Starts a new row (a new document number).
    void newRow();

    // Saves the row (refusals, question, rows); true when written.
    bool save();
    // OK: save; on success a new row, the card box emptied, SeciliUyeID cleared, closed.
    void ok();
    // Cancel: the row dropped, SeciliUyeID cleared, closed.
    void cancel();
    // Closing without OK (cancel, Esc) clears SeciliUyeID too.
    void reject() override;
    // "Fatura Ya&z": save, print the invoice, a new row; the window stays open.
    void saveAndPrint();

    // The card box's lookup on a key press (the text before the key).
    void cardKey();
    // The key box's Enter.
    void keyEnter();
    // The type's pick button: the transaction types as a picker.
    void pickType();
    // The label's click: the member picker registered as "UyeSec"; its result's value is the
    // picked member.
    void pickMember();

    // Picks a transaction type name (default: the transaction types window as a picker).
    static std::function<std::optional<QString>(TFSDM &)> &typePicker();
    // Whether the member picker can be opened.
    static bool memberPickerAvailable();

    static void install(TFSDM &sdm);

    SalesService &service() { return m_service; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void fillLists();
    void typeChosen();
    void amountChanged();
    void paymentOnlyChanged();
    void refreshCommands();

    TFSDM &m_sdm;
    SalesService m_service;
    SalesService::Entry m_entry; // the new row's defaults (document number, user, date)
    bool m_filling = false;
};
