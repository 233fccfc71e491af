#include "TFMain.h"

#include "app/DatabaseSelection.h"
#include "app/TFSDM.h"
#include "app/ui/TFDYSec.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/TFConfig.h"
#include "security/LoginService.h"
#include "security/PasswordPrompts.h"
#include "security/ui/TFLogin.h"
#include "security/ui/TFLog.h"
#include "security/ui/TFSifreD.h"
#include "security/ui/TFUserWindows.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

TFMain::TFMain(TFSDM &sdm, QWidget *parent)
    : QMainWindow(parent)
    , m_sdm(sdm)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Rovidud"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *top = new QHBoxLayout;
    m_user = new QLabel(central);
    m_user->setObjectName(QStringLiteral("LBLGirisKullanici"));
    m_loginTime = new QLabel(central);
    m_loginTime->setObjectName(QStringLiteral("LBLLoginSaati"));
    top->addWidget(m_user);
    top->addStretch();
    top->addWidget(m_loginTime);
    top->setContentsMargins(8, 4, 8, 4);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_forms = new QTabBar(central);
    m_forms->setObjectName(QStringLiteral("PCForms"));
    m_forms->setShape(QTabBar::RoundedSouth);
    m_forms->setTabsClosable(true);
    m_forms->hide();
    layout->addLayout(top);
    layout->addWidget(m_mdi, 1);
    layout->addWidget(m_forms);
    setCentralWidget(central);
    FormOpener::setHost(m_mdi, m_forms); // non-modal lists open here, one tab each

    QMenu *system = menuBar()->addMenu(QStringLiteral("&Sistem"));
    system->setObjectName(QStringLiteral("mnuSistem"));
    auto add = [this](QMenu *menu, const char *name, const QString &text, void (TFMain::*slot)()) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(system, "ASistemeGiris", QStringLiteral("Sisteme Giriş"), &TFMain::logout);
    add(system, "ASistemdenCikis", QStringLiteral("Sistemden Çıkış"), &TFMain::logout);
    add(system, "ASifreDegistirme", QStringLiteral("Şifre Değiştirme"), &TFMain::changePassword);
    QMenu *setup = system->addMenu(QStringLiteral("Kuruluş İşlemleri"));
    setup->setObjectName(QStringLiteral("mnuKurulus"));
    add(setup, "ADatabaseSec", QStringLiteral("Database Seç "), &TFMain::selectDatabase);
    QAction *working = setup->addAction(QStringLiteral("Çalışma Parametreleri"));
    working->setObjectName(QStringLiteral("ACalismaParametreleri"));
    connect(working, &QAction::triggered, this, [this] { SettingsEditors::openWorkingParameters(m_sdm); });
    QAction *terminal = setup->addAction(QStringLiteral("Terminal Paremetreleri"));
    terminal->setObjectName(QStringLiteral("ATerminalParametreleri"));
    connect(terminal, &QAction::triggered, this, [this] { SettingsEditors::openTerminalParameters(m_sdm); });
    add(setup, "AVersiyonYenile", QStringLiteral("Versiyon Yenile"), &TFMain::upgradeVersion);
    system->addSeparator();
    QAction *groups = system->addAction(QStringLiteral("Kullanıcı Grupları ve Yetkileri"));
    groups->setObjectName(QStringLiteral("AKullaniciGruplari"));
    connect(groups, &QAction::triggered, this, [] { FormOpener::open<TFUserGrup>(0, false); });
    QAction *users = system->addAction(QStringLiteral("Kullanıcı Tanımları"));
    users->setObjectName(QStringLiteral("AKullaniciTanimlari"));
    connect(users, &QAction::triggered, this, [] { FormOpener::open<TFUserSimple>(0, true); });
    QAction *log = system->addAction(QStringLiteral("Log Listesi"));
    log->setObjectName(QStringLiteral("ALogListesi"));
    connect(log, &QAction::triggered, this, [] { FormOpener::open<TFLog>(0, true); });
    system->addSeparator();
    QAction *quit = system->addAction(QStringLiteral("Çıkış"));
    quit->setObjectName(QStringLiteral("ACikis"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    statusBar()->setObjectName(QStringLiteral("SB"));
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(statusBar());
        panel->setObjectName(QStringLiteral("SBPanel%1").arg(i));
        panel->setMinimumWidth(i == 0 ? 300 : 120);
        statusBar()->addWidget(panel, i == 1 ? 2 : (i == 0 ? 1 : 0));
    }
    refreshStatusLine();
    resize(1200, 800);
}

void TFMain::refreshStatusLine()
{
    auto *panel = statusBar()->findChild<QLabel *>(QStringLiteral("SBPanel1"));
    if (!panel)
        return;
    if (LoginService::session().loggedIn)
        panel->setText(LoginService(m_sdm).statusLineText());
    else
        panel->setText(m_sdm.DatabaseNameOf(m_sdm.DB) + QStringLiteral(" @ ") + m_sdm.ServerNameOf());
}

bool TFMain::login(bool withCompanies)
{
    const bool ok = TFLogin::showLogin(m_sdm, this, withCompanies);
    refreshStatusLine();
    return ok;
}

void TFMain::logout()
{
    FormOpener::closeAll();
    if (!login())
        qApp->quit();
}

void TFMain::changePassword()
{
    TFSifreD dialog(m_sdm, this);
    dialog.exec();
}

void TFMain::selectDatabase()
{
    if (!PasswordPrompts(m_sdm).askSystemPassword())
        return;
    TFDYSec window(m_sdm, this);
    window.selection().refreshStatus = [this] { refreshStatusLine(); };
    window.selection().openLogin = [this] {
        if (!login(true))
            qApp->quit();
    };
    window.exec();
    m_sdm.ConfigCacheClear();
    refreshStatusLine();
}

void TFMain::upgradeVersion()
{
    if (!PasswordPrompts(m_sdm).askSystemPassword())
        return;
    m_sdm.DB.close();
    m_sdm.schema().VersionUpgrade();
    refreshStatusLine();
}

void TFMain::closeEvent(QCloseEvent *event)
{
    FormOpener::closeAll();
    QMainWindow::closeEvent(event);
}
