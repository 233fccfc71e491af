#pragma once

#include "UyeKartPage.h"

class MemberPhotoPanel;
class QComboBox;
class QLabel;
class QLineEdit;

// "Genel": the member, the membership, phones, work, family and important days, with the
// photo and the mailing and membership switches on the right.
class GenelPage : public UyeKartPage
{
    Q_OBJECT
public:
    explicit GenelPage(TFUyeKart &card);

    void refreshCommands(bool saved, bool editable) override;

    QLineEdit *EKARTNO;
    QComboBox *CBUTIPID, *CBASILUYEID, *CBMESLEK, *CBAKTIFIS;
    QLabel *LYas, *LUyeId;
    MemberPhotoPanel *Foto;
    QPushButton *BYas, *BUyelikTipSec, *BHesabaAktar, *BYeniKartEs, *BYeniKartCocuk1,
        *BYeniKartCocuk2, *BMeslekDuzenle, *BAktifIsDuzenle, *BKartBas;

private:
    QWidget *buildPhotoColumn();
    void checkCardNumber();
};
