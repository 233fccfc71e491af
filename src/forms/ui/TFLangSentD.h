#pragma once

#include "forms/ui/TFStdDev.h"

#include <QPointer>

class QCheckBox;
class QLabel;

// The translation editor: the translations (LANGSENTD, setup database) of one window in the
// session language. Ctrl+Alt+L on a window opens it (installTranslationEditor); the window is
// translated again when the editor closes.
class TFLangSentD : public TFStdDev
{
    Q_OBJECT
public:
    // target: the window whose texts "Tercüme et" harvests.
    explicit TFLangSentD(TFSDM &sdm, QWidget *target = nullptr, QWidget *parent = nullptr);

    QWidget *target() const { return m_target; }

    QCheckBox *CBGoogle;     // "Google Translation Aktif"
    QLabel *ImgGoogle;       // the logo beside it; clicking it toggles the check box
    QAction *ATercume;       // "Tercüme et"
    QAction *ADataModule;    // "Data Module Tercüme Et"

    // The list filter of a window's rows in the session language.
    static QString filterFor(TFSDM &sdm, QWidget *window);
    // True when the session language shows the English column (neither "EN" nor "TR").
    static bool showsEnglishColumn(const QString &language);

    // "Tercüme et": harvests the window (the standard list form's own texts first, when none
    // of them has a translation yet); refused in a Turkish session.
    void translateTarget();
    // "Data Module Tercüme Et": registers the field labels of the data modules.
    void translateDataModules();
    // "&Tüm Formlarda Çevir": the current row's translation for every caption with its text.
    void translateEverywhere();
    // Stores "Sistem"/"Use Google Translation" from the check box.
    void storeGoogleSwitch();

    // The data modules "Data Module Tercüme Et" harvests (default: the central and the second
    // data module).
    static std::function<QList<QObject *>(TFSDM &)> &dataModules();

protected:
    void formShow() override;
    void afterOpen(TDDSet &ds) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refusedInTurkish();
    QPointer<QWidget> m_target;
};

// The Georgian session's editor: the English column is drawn in "Arial".
class TFLangSentD2 : public TFLangSentD
{
    Q_OBJECT
public:
    explicit TFLangSentD2(TFSDM &sdm, QWidget *target = nullptr, QWidget *parent = nullptr);

protected:
    void formShow() override;
};

// The caption table LANGCAPT of the agenda window.
class TFDilCeviri : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFDilCeviri(TFSDM &sdm, QWidget *parent = nullptr);

    // "&Tüm Formlarda Çevir": the current row's languages for every row with its caption.
    void translateEverywhere();

protected:
    void formShow() override;

private:
    // The detail command works without a detail page; only the details right limits it.
    void enableDetailCommand();
};

// Makes Ctrl+Alt+L on a window open the translation editor over it (TFLangSentD2 in a
// Georgian session) and translate the window again when the editor closes.
void installTranslationEditor(TFSDM &sdm);
// Opens the editor for a window, modally; the window is translated again afterwards.
int openTranslationEditor(TFSDM &sdm, QWidget *window);
