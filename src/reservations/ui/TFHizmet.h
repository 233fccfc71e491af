#pragma once

#include "forms/ui/TFStdDev.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimeEdit;

// The check list "Liste": items to tick, "&Tümünü Seç" for all, "Seçili Olanları &Aktar"
// confirms, "&Kapat" cancels.
class TFListeSec : public QDialog
{
    Q_OBJECT
public:
    explicit TFListeSec(QWidget *parent = nullptr);

    void setItems(const QStringList &items, const std::function<bool(const QString &)> &ticked);
    QStringList tickedItems() const;

    QLabel *Panel1;
    QListWidget *CLB;
    QCheckBox *CBTumu;
    QPushButton *BtnAktar;
    QPushButton *BtnKapat;
};

// Services and products (KRHIZMET), with a record page; a new row counts one round (ADET 1).
// "İşlem Ekle/Çıkar" edits a package's content through the check list of the services that are
// not packages themselves.
class TFHizmet : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFHizmet(TFSDM &sdm, QWidget *parent = nullptr);

    // "İşlem Ekle/Çıkar" on the current row: the warning when it is no package, else the check
    // list; the confirmed content is written into PAKETICERIK (the row goes into edit).
    void editPackage();
    // Runs with every check list the window makes, before it is shown (tests drive it).
    static std::function<void(TFListeSec &)> &onListCreated();

    QLineEdit *edKodu, *edAdi, *edFiyat, *edDoviz, *edMaliyet, *edSure, *edGrubu, *edPrimOran,
        *edPrimMiktar, *edGGKodu, *edPaketIcerik;
    QTimeEdit *edBasla, *edBitis;
    QComboBox *cbTatil;
    QCheckBox *chkAktif, *chkPaket;
    QSpinBox *spAdet;
    QPushButton *btnPaket;

protected:
    void onNewRecord(TDDSet &ds) override;
    void formShow() override;
};
