#include "TFMain.h"

#include "app/TFSDM.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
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
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_forms = new QTabBar(central);
    m_forms->setObjectName(QStringLiteral("PCForms"));
    m_forms->setShape(QTabBar::RoundedSouth);
    m_forms->setTabsClosable(true);
    m_forms->hide();
    layout->addWidget(m_mdi, 1);
    layout->addWidget(m_forms);
    setCentralWidget(central);

    QMenu *system = menuBar()->addMenu(QStringLiteral("&Sistem"));
    system->setObjectName(QStringLiteral("mnuSistem"));
    QAction *quit = system->addAction(QStringLiteral("Çıkış"));
    quit->setObjectName(QStringLiteral("ACikis"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    statusBar()->setObjectName(QStringLiteral("SB"));
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(statusBar());
        panel->setObjectName(QStringLiteral("SBPanel%1").arg(i));
        panel->setMinimumWidth(i == 0 ? 300 : 120);
        statusBar()->addWidget(panel, i == 0 ? 1 : 0);
    }
    refreshStatusLine();
    resize(1200, 800);
}

void TFMain::refreshStatusLine()
{
    const auto panels = statusBar()->findChildren<QLabel *>(QStringLiteral("SBPanel1"));
    if (!panels.isEmpty())
        panels.first()->setText(m_sdm.DatabaseNameOf(m_sdm.DB) + QStringLiteral(" @ ") + m_sdm.ServerNameOf());
}
