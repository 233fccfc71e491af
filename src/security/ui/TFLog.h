#pragma once

#include "forms/ui/TFStdDev.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The log browser: the rows of LOG through the view LOGLISTESI, newest first. Nothing is added,
// changed or deleted here; the record page shows one row's full content, a deleted record can
// be put back from it, and a logged statement can be handed to the report workbench.
class TFLog : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFLog(TFSDM &sdm, QWidget *parent = nullptr);

    QLineEdit *edLogNo, *edTarih, *edSaat, *edDosya, *edKullanici, *edIslem, *edDegisiklik;
    QPlainTextEdit *mIcerik;
    QPushButton *btnGeriAl, *btnOnceki, *btnSonraki;
    QAction *AGeriAl; // "Silinen Kayıdı Geri Al"
    QAction *ASQLTasarim; // "SQL Rapor Tasarıma Gönder"

    // "Silinen Kayıdı Geri Al" for the current row.
    void restoreDeleted();
    // "SQL Rapor Tasarıma Gönder" for the current row.
    void sendToWorkbench();

    // The report workbench: shows the statement in its SQL editor (modal). Empty until the
    // workbench exists; the command stays disabled till then.
    static std::function<void(const QString &sql)> &workbench();

protected:
    void formShow() override;

private:
    QString current(const char *field) const;
    void applyLogCommands();
};

// Makes the standard lists' "Kayıt Geçmişi" open the log browser.
void installLogBrowser();
