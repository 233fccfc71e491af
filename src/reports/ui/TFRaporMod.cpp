/*
 * Asks how a designed report should be used: each choice button ends the dialog with its
 * DesignedReports code, and ask() turns any other ending into Cancel. The FTP and Upload buttons
 * leave the dialog open and act through ReportCatalogue on the report's path in the context's
 * report folder, the download only after the system password.
 */
#include "reports/ui/TFRaporMod.h"

#include "core/CoreServices.h"
#include "core/Messages.h"
#include "reports/DesignedReports.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportRunner.h"
#include "security/PasswordPrompts.h"
#include "session/TFSDM.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFRaporMod::TFRaporMod(TFSDM &sdm, const QString &reportName, QWidget *parent)
    : QDialog(parent)
    , m_sdm(sdm)
    , m_reportName(reportName)
{
    setObjectName(QStringLiteral("FRaporMod"));
    setWindowTitle(QString());
    auto *layout = new QVBoxLayout(this);
    auto *choices = new QVBoxLayout;
    layout->addLayout(choices);

    BEkran = addChoice(QStringLiteral("BEkran"), QStringLiteral("&Ekranda Göster"),
                       DesignedReports::ShowOnScreen);
    BYazdir
        = addChoice(QStringLiteral("BYazdir"), QStringLiteral("&Yazdır"), DesignedReports::Print);
    BMail = addChoice(QStringLiteral("BMail"), QStringLiteral("E-&Mail"), DesignedReports::Mail);
    BDizayn
        = addChoice(QStringLiteral("BDizayn"), QStringLiteral("&Dizayn"), DesignedReports::Design);
    // The tool tip shows which report the design button opens.
    BDizayn->setToolTip(reportName);
    BVazgec
        = addChoice(QStringLiteral("BVazgec"), QStringLiteral("&Vazgeç"), DesignedReports::Cancel);
    for (QPushButton *b : {BEkran, BYazdir, BMail, BDizayn, BVazgec})
        choices->addWidget(b);

    auto *server = new QHBoxLayout;
    BFtp = new QPushButton(QStringLiteral("FTP"), this);
    BFtp->setObjectName(QStringLiteral("BFtp"));
    BFtp->setToolTip(QStringLiteral("FTP den Güncelle"));
    BFtp->setAutoDefault(false);
    connect(BFtp, &QPushButton::clicked, this, [this] { updateFromServer(); });
    BUpload = new QPushButton(QStringLiteral("&Upload"), this);
    BUpload->setObjectName(QStringLiteral("BUpload"));
    BUpload->setAutoDefault(false);
    connect(BUpload, &QPushButton::clicked, this, [this] { uploadToServer(); });
    server->addWidget(BFtp);
    server->addWidget(BUpload);
    layout->addLayout(server);

    // Enter picks on-screen display.
    BEkran->setDefault(true);
    BEkran->setFocus();
    setMinimumWidth(260);
    // fits the smallest desk screen
    setMaximumSize(1366, 768);
}

QPushButton *TFRaporMod::addChoice(const QString &name, const QString &text, int result)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    // done() ends exec with the button's code, which ask passes on.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

std::function<int(TFRaporMod &)> &TFRaporMod::showModal()
{
    static std::function<int(TFRaporMod &)> show = [](TFRaporMod &d) { return d.exec(); };
    return show;
}

int TFRaporMod::ask(TFSDM &sdm, const QString &reportName)
{
    TFRaporMod dialog(sdm, reportName, QApplication::activeWindow());
    // Goes through the replaceable hook rather than calling exec directly.
    const int result = showModal()(dialog);
    switch (result) {
    case DesignedReports::ShowOnScreen:
    case DesignedReports::Design:
    case DesignedReports::Print:
    case DesignedReports::Mail:
        return result;
    // Any other value, such as what closing the window gives, becomes Cancel.
    default:
        return DesignedReports::Cancel;
    }
}

QString TFRaporMod::serverFile() const
{
    // For folder R and report name X the path is R/X.
    return m_sdm.context().reportFolderFr3 + QLatin1Char('/') + m_reportName;
}

bool TFRaporMod::updateFromServer()
{
    // A refused or cancelled system password stops the download and returns false.
    if (!PasswordPrompts(m_sdm).askSystemPassword())
        return false;
    return ReportCatalogue(m_sdm).download(serverFile());
}

bool TFRaporMod::uploadToServer()
{
    return ReportCatalogue(m_sdm).upload(serverFile());
}
