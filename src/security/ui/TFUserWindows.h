#pragma once

#include "forms/ui/TFStdDev.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The user list: the rows of USER that are not groups. Passwords typed here are stored as
// hashes; the list is never printed.
class TFUserSimple : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFUserSimple(TFSDM &sdm, QWidget *parent = nullptr);

    QLineEdit *edKodu, *edSifre, *edGorevi, *edAdi, *edGrubu, *edDept;
    QLabel *lGrupAdi;
    QPushButton *btnGrup;

    // "Grup": the user's group in its list, or the group picker when the user has none.
    void groupButton();

protected:
    void onNewRecord(TDDSet &ds) override;
    void beforePost(TDDSet &ds) override;
    void afterScroll(TDDSet &ds) override;
    void formShow() override;

private:
    void showGroupName();
};

// The group list: the rows of USER that are groups, with the rights rows of the group.
class TFUserGrup : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFUserGrup(TFSDM &sdm, QWidget *parent = nullptr);

    QLineEdit *edKodu, *edAdi;
    QComboBox *cbSeviye;
    QCheckBox *cbGrup;
    TDDSet *tHaklar; // USERD rows of the current group
    QPushButton *btnKaldir, *btnVer, *btnModuller;
    QLineEdit *edAra; // incremental search on the form name

    // "Tüm Modülleri Ekle"
    void addAllModules();
    // Moves the rights grid to the first form whose name starts with the text.
    void findForm(const QString &text);

protected:
    void onNewRecord(TDDSet &ds) override;
};

// The rights editor of one window: the USERD rows of its caption and of its menu.
class TFYetkiTDev : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFYetkiTDev(TFSDM &sdm, QWidget *parent = nullptr);

    // The caption of the window whose rights are edited; read when the editor is created.
    static QString &editedCaption();
    QString caption() const { return m_caption; }

    QLabel *LFormAdi, *LBaslik;
    QAction *AGruplariEkle, *ATumYetkiVer, *ATumYetkiAl, *AKullanicilariEkle;

protected:
    void onNewRecord(TDDSet &ds) override;

private:
    QString m_caption;
};

// Ctrl+Alt+Y and the lists' "Form Yetki Tanımları": the rights editor of the window's caption,
// after the system password (the lists ask it themselves before they call the hook).
void installRightsEditor(TFSDM &sdm);
