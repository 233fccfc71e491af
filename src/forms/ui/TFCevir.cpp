/*
 * Runs a single reusable translation dialog. instance() makes it on first use and keeps it in a
 * guarded pointer, while existing() only returns it. Each time the window is shown or activated,
 * both language pickers are refilled from LANGCODE of the setup database, and the codes already
 * picked are kept. translate reads the source text, the picked codes and the service host from
 * settings, passes them to OnlineTranslator with an HttpClient made on first use, and writes the
 * result or the source text into edtTo.
 */
#include "TFCevir.h"

#include "core/CoreServices.h"
#include "core/HttpClient.h"
#include "core/MorvaniDB.h"
#include "core/SettingsStore.h"
#include "core/UiSeam.h"
#include "core/Messages.h"
#include "forms/OnlineTranslator.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

// QPointer clears itself when the dialog is destroyed, so instance() then makes a new one instead
// of returning a dangling pointer.
static QPointer<TFCevir> g_window;

TFCevir *TFCevir::instance()
{
    if (!g_window)
        g_window = new TFCevir;
    return g_window.data();
}

TFCevir *TFCevir::existing()
{
    return g_window.data();
}

TFCevir::TFCevir(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FCevir"));
    setWindowTitle(QStringLiteral("Translate by Google"));

    lblFrom = new QLabel(QStringLiteral("Word or Phrase"), this);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    edtFrom = new QLineEdit(this);
    edtFrom->setObjectName(QStringLiteral("edtFrom"));
    lblFrom->setBuddy(edtFrom);
    lblTo = new QLabel(QStringLiteral("Translation"), this);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    edtTo = new QLineEdit(this);
    edtTo->setObjectName(QStringLiteral("edtTo"));
    lblTo->setBuddy(edtTo);
    lblFromLang = new QLabel(QStringLiteral("From"), this);
    lblFromLang->setObjectName(QStringLiteral("lblFromLang"));
    cbFrom = new QComboBox(this);
    cbFrom->setObjectName(QStringLiteral("cbFrom"));
    lblFromLang->setBuddy(cbFrom);
    lblToLang = new QLabel(QStringLiteral("To"), this);
    lblToLang->setObjectName(QStringLiteral("lblToLang"));
    cbTo = new QComboBox(this);
    cbTo->setObjectName(QStringLiteral("cbTo"));
    lblToLang->setBuddy(cbTo);
    btnTranslate = new QPushButton(QStringLiteral("Translate ->"), this);
    btnTranslate->setObjectName(QStringLiteral("btnTranslate"));
    // Pressing Enter in either line edit runs the translation.
    btnTranslate->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    connect(btnTranslate, &QPushButton::clicked, this, &TFCevir::translate);
    // Close only hides the window, so the window and its HTTP client are still there at the next
    // instance() call.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);

    auto *grid = new QGridLayout;
    grid->addWidget(lblFrom, 0, 0);
    grid->addWidget(edtFrom, 0, 1, 1, 3);
    grid->addWidget(lblFromLang, 1, 0);
    grid->addWidget(cbFrom, 1, 1);
    grid->addWidget(lblToLang, 1, 2);
    grid->addWidget(cbTo, 1, 3);
    grid->addWidget(lblTo, 2, 0);
    grid->addWidget(edtTo, 2, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar1, 1);
    buttons->addWidget(btnTranslate);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(480, 160);
}

TFCevir::~TFCevir() = default;

bool TFCevir::selectLanguage(QComboBox *picker, const QString &code)
{
    for (int i = 0; i < picker->count(); ++i) {
        // Item data holds the bare code, and the shown text joins code and name. The sought code
        // is trimmed and compared without case, so " en " finds an item whose data is "EN".
        if (picker->itemData(i).toString().compare(code.trimmed(), Qt::CaseInsensitive) == 0) {
            picker->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void TFCevir::reloadLanguages()
{
    CoreServices *cs = CoreServices::current();
    // Without services or a setup connection, the pickers keep their items.
    if (!cs || !cs->dbSetup)
        return;
    QList<QPair<QString, QString>> languages;
    try {
        QSqlQuery q = cs->dbSetup->query();
        // A failed exec also returns here, before anything has been cleared.
        if (!cs->dbSetup->exec(
                q, QStringLiteral("SELECT LANGCODE,LANGNAME FROM LANGCODE ORDER BY LANGCODE")))
            return;
        while (q.next())
            languages.append({q.value(0).toString(), q.value(1).toString()});
    } catch (const EException &) {
        return; // the pickers keep what they had
    }
    for (QComboBox *picker : {cbFrom, cbTo}) {
        // The code is read before clear, because clearing drops the current item.
        const QString chosen = picker->currentData().toString();
        picker->clear();
        for (const auto &l : languages)
            picker->addItem(l.first + QStringLiteral(" - ") + l.second, l.first);
        // A code that was not picked, or is no longer listed, leaves the picker with no choice,
        // and translate then asks for one.
        if (chosen.isEmpty() || !selectLanguage(picker, chosen))
            picker->setCurrentIndex(-1);
    }
}

void TFCevir::translate()
{
    const QString text = edtFrom->text();
    // An empty source returns without any message.
    if (text.isEmpty())
        return;
    const QString from = cbFrom->currentData().toString();
    if (from.isEmpty()) {
        Messages::ShowMessage(QStringLiteral("Hangi Dilden Çevirileceğini Seçiniz!"));
        return;
    }
    const QString to = cbTo->currentData().toString();
    if (to.isEmpty()) {
        Messages::ShowMessage(QStringLiteral("Hangi Dile Çevirileceğini Seçiniz!"));
        return;
    }
    CoreServices *cs = CoreServices::current();
    // Missing services or settings give an empty host, which is passed on as it is.
    const QString host = cs && cs->settings ? cs->settings->ConfigRead(
                             QStringLiteral("Sistem"), QStringLiteral("Ceviri Sunucusu"), QString())
                                            : QString();
    // The client is made once per window and reused, and its timeouts are set only at that point.
    if (!m_http) {
        m_http = std::make_unique<HttpClient>();
        m_http->setConnectTimeout(5000);
        m_http->setTotalTimeout(15000);
    }
    edtTo->clear();
    ProgressBar1->setValue(10);
    // translate returns the result directly, so the busy cursor covers the whole request and is
    // released when busy leaves scope.
    BusyCursor busy(cs ? cs->ui : nullptr);
    // a failing request, or an answer without a translation, gives the source text
    const QString result
        = OnlineTranslator::translate(host, text, from.toLower(), to.toLower(), *m_http);
    edtTo->setText(result.isEmpty() ? text : result);
    ProgressBar1->setValue(100);
}

void TFCevir::changeEvent(QEvent *event)
{
    // Only gaining activation triggers a reload, so coming back from another window picks up
    // languages added there.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        reloadLanguages();
    QDialog::changeEvent(event);
}

void TFCevir::showEvent(QShowEvent *event)
{
    // The pickers are refilled before the base show runs.
    reloadLanguages();
    QDialog::showEvent(event);
}
