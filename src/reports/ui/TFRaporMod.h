#pragma once

#include <QDialog>

#include <functional>

class QPushButton;
class TFSDM;

// The run-mode dialog of a designed report (no caption): show on screen (11), cancel (12),
// design (13), print (14), mail (15); besides, the report's update from the server and its
// upload. The answer is the dialog's result.
class TFRaporMod : public QDialog
{
    Q_OBJECT
public:
    TFRaporMod(TFSDM &sdm, const QString &reportName, QWidget *parent = nullptr);

    // Shows the dialog and gives its answer (12 when closed otherwise).
    static int ask(TFSDM &sdm, const QString &reportName);
    // How the dialog is shown: exec() in the program, a script in tests.
    static std::function<int(TFRaporMod &)> &showModal();

    QString reportName() const { return m_reportName; }
    // The report's file relative to the program folder, as the update server knows it.
    QString serverFile() const;

    // "FTP den Güncelle": the system password, then the download. False when refused or failed.
    bool updateFromServer();
    // "&Upload": the upload password in an input box, then the upload.
    bool uploadToServer();

    QPushButton *BEkran;
    QPushButton *BVazgec;
    QPushButton *BDizayn;
    QPushButton *BYazdir;
    QPushButton *BMail;
    QPushButton *BFtp;
    QPushButton *BUpload;

private:
    QPushButton *addChoice(const QString &name, const QString &text, int result);

    TFSDM &m_sdm;
    QString m_reportName;
};
