#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class TDDSet;
class TFSDM;

// The field chooser "Alan Seçimi": the fields of a table ("Alan Seçenekleri") moved into
// "Seçilenler" and ordered there; "&Aktar" builds the SELECT of the chosen fields.
class TFAlanSec : public QDialog
{
    Q_OBJECT
public:
    // Reads the table's fields (an empty result of it); throws EException when the name is
    // not a table name or the table cannot be read.
    TFAlanSec(TFSDM &sdm, const QString &table, QWidget *parent = nullptr);
    ~TFAlanSec() override;

    QListWidget *LBKaynak;  // "Alan Seçenekleri"
    QListWidget *LBSecilen; // "Seçilenler"
    QPushButton *BEkle, *BTumEkle, *BCikar, *BTumCikar, *BYukari, *BAsagi;
    QComboBox *CBSiralama;  // "Sıralama"
    QCheckBox *CBTumAlanlar; // "Tüm Alanları Seç (*)"
    QPushButton *BAktar;
    QPushButton *BKapat;

    QStringList chosenFields() const;
    // The SELECT "&Aktar" built (empty until then).
    QString selectText() const { return m_selectText; }

    void moveSelected(bool toChosen);
    void moveAll(bool toChosen);
    void moveChosen(int step); // -1 up, +1 down
    void Aktar();

signals:
    // "&Aktar": the statement for the caller (the first line of the workbench's editor).
    void selectReady(const QString &sql);

protected:
    // What "&Aktar" hands on; the column designer hands the field list.
    virtual QString result() const;
    void updateButtons();

    QString m_table;

private:
    QString m_selectText;
};

// "Kolon Dizayn": the same two lists for choosing grid columns, without the sort chooser and
// the all-fields box; "&Aktar" hands the chosen fields joined with ",".
class TFKolonD : public TFAlanSec
{
    Q_OBJECT
public:
    TFKolonD(TFSDM &sdm, const QString &table, QWidget *parent = nullptr);

protected:
    QString result() const override;
};
