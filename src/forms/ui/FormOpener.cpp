/*
 * Opens the standard windows and keeps the non-modal ones in a process-wide registry keyed by
 * upper-cased name, paired with tabs in an optional strip. Each opening follows the same order:
 * reuse or discard a kept window, create it, check rights, position its data set for the mode, run
 * the onCreated hook, then either run it modally and delete it or register it and show it in the
 * MDI area. Tab data holds the form name, which links a tab click back to the registry. Destroying
 * a window removes both its registry entry and its tab.
 */
#include "FormOpener.h"

#include "TFStdDev.h"
#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/MorvaniDB.h"
#include "core/ProgramContext.h"
#include "core/SchemaService.h"
#include "core/SettingsStore.h"
#include "core/SqlHelpers.h"
#include "core/UiSeam.h"
#include "core/Messages.h"
#include "security/LoginService.h"
#include "security/Rights.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>

namespace {

QPointer<QMdiArea> g_mdi;
QPointer<QTabBar> g_tabs;
// QPointers turn to null when their window is deleted; find purges such entries.
QHash<QString, QPointer<TFStdDev>> g_forms;
// Rebuilt from the logged-in session's branch at each opening.
QString g_branchFilter;

bool mayOpen(TFSDM &sdm, const QString &caption, Rights::OpenPath path)
{
    Rights rights(sdm.services());
    const QString &group = sdm.context().userGroup;
    if (rights.mayOpen(group, caption, path, true))
        return true;
    // The refusal is shown here, so callers only need to destroy the window.
    Messages::ShowMessage(rights.refusalMessage(group, caption, Rights::usesModalRefusal(path)));
    return false;
}

QString andFilter(const QString &own, const QString &added)
{
    if (added.trimmed().isEmpty())
        return own;
    // Joins non-blank parts with AND: "A=1" and "B=2" give "A=1 AND B=2", a blank own gives "B=2",
    // and a blank added gives own unchanged.
    return own.trimmed().isEmpty() ? added : own + QStringLiteral(" AND ") + added;
}

// Opens the list data set; a failing table is offered the repair of its columns.
bool openData(TFSDM &sdm, TFStdDev *form)
{
    TDDSet *ds = form->tDBG;
    try {
        ds->open();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const EException &e) {
        // After the error is shown, only a data set with a table name gets the column repair;
        // success means the data set ended up active. Exception types other than EException are
        // not caught here.
        Messages::Error(e.message());
        if (ds->eTableName.isEmpty())
            return false;
        try {
            sdm.schema().AddMissingFields(*ds);
            return ds->isActive();
        } catch (const std::exception &again) {
            Messages::Error(QString::fromUtf8(again.what()));
            return false;
        }
    }
}

// Puts the list data set on the record the filter names (mode 1) or a new one (mode -1).
bool prepareMode(TFSDM &sdm, TFStdDev *form, int mode, const QString &filter)
{
    TDDSet *ds = form->tDBG;
    if (mode == FormOpener::NewRecord) {
        ds->close();
        // A filter that matches nothing opens the data set without rows, ready for the insert.
        ds->eFilter = QStringLiteral("1=0");
        if (!openData(sdm, form))
            return false;
        try {
            ds->insert();
        } catch (const EAbort &) {
            return false;
        } catch (const std::exception &e) {
            Messages::Error(QString::fromUtf8(e.what()));
            return false;
        }
        form->OpenedForRecord = true;
        return true;
    }
    if (mode == FormOpener::EditRecord) {
        ds->close();
        // The filter replaces the data set's filter rather than being joined to it.
        ds->eFilter = filter;
        if (!openData(sdm, form))
            return false;
        if (ds->isEmpty()) {
            Messages::ShowMessage(QStringLiteral("Aradığınız kayıt bulunmadı !"));
            return false;
        }
        // A failed edit() does not stop the opening; the record is then shown in browse.
        if (!form->ReadOnly && (ds->eAllowedUpdateKinds & TDDSet::ukModify)) {
            try {
                ds->edit();
            } catch (const EAbort &) {
            } catch (const std::exception &e) {
                Messages::Error(QString::fromUtf8(e.what()));
            }
        }
        form->OpenedForRecord = true;
        return true;
    }
    // List and Detail with a non-blank filter join it to the design filter saved at creation, so
    // repeated openings do not pile up filters. A blank filter leaves the data set as it is.
    if (!filter.trimmed().isEmpty()) {
        ds->close();
        ds->eFilter = andFilter(form->property("designFilter").toString(), filter);
    }
    return true;
}

} // namespace

void FormOpener::setHost(QMdiArea *mdi, QTabBar *tabs)
{
    // only the opener's own connections to the strip are dropped
    static QMetaObject::Connection clicked, closeRequested;
    QObject::disconnect(clicked);
    QObject::disconnect(closeRequested);
    g_mdi = mdi;
    g_tabs = tabs;
    if (!tabs)
        return;
    clicked = QObject::connect(tabs, &QTabBar::tabBarClicked, tabs, [](int index) {
        if (!g_tabs || index < 0)
            return;
        const QString name = g_tabs->tabData(index).toString();
        TFStdDev *form = find(name);
        // A kept but hidden window is shown again, and a tab whose window is gone is removed.
        if (!form || form->isHidden()) {
            if (form) {
                showNonModal(form);
                return;
            }
            g_tabs->removeTab(index);
            return;
        }
        // An MDI window is activated through its sub-window, and a top-level one is raised.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget())) {
            sub->show();
            if (g_mdi)
                g_mdi->setActiveSubWindow(sub);
        } else {
            form->raise();
            form->activateWindow();
        }
    });
    closeRequested = QObject::connect(tabs, &QTabBar::tabCloseRequested, tabs, [](int index) {
        if (!g_tabs || index < 0)
            return;
        const QString name = g_tabs->tabData(index).toString();
        // A tab without a registered window is just removed.
        if (TFStdDev *form = find(name))
            form->close();
        else
            g_tabs->removeTab(index);
    });
}

QMdiArea *FormOpener::mdiArea()
{
    return g_mdi;
}

QTabBar *FormOpener::tabStrip()
{
    return g_tabs;
}

std::function<void(TFStdDev &)> &FormOpener::onCreated()
{
    // A function-local static, so the hook is shared by every call and outlives any caller.
    static std::function<void(TFStdDev &)> hook;
    return hook;
}

QString FormOpener::sessionBranchFilter()
{
    return g_branchFilter;
}

void FormOpener::closeAll()
{
    // The registry is copied and cleared first, so the destroyed handlers fired by the deletions
    // find nothing to remove.
    const auto forms = g_forms.values();
    g_forms.clear();
    for (const QPointer<TFStdDev> &form : forms) {
        if (!form)
            continue;
        removeTab(form->objectName());
        // Deleting the MDI sub-window also deletes the form, which is its child.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
            delete sub;
        else
            delete form.data();
    }
}

TFStdDev *FormOpener::find(const QString &formName)
{
    auto it = g_forms.find(formName.toUpper());
    if (it == g_forms.end())
        return nullptr;
    // The entry of a destroyed window is erased on lookup, and null is returned.
    if (!it.value()) {
        g_forms.erase(it);
        return nullptr;
    }
    return it.value();
}

// A kept window that is opened anew (modally, or as a picker) is given up with its tab.
void FormOpener::discard(const QString &formName, TFStdDev *form)
{
    g_forms.remove(formName.toUpper());
    removeTab(formName);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        delete sub;
    else
        delete form;
}

void FormOpener::removeTab(const QString &formName)
{
    if (!g_tabs)
        return;
    // Walks backwards so removing a tab does not skip the next match; the strip is hidden once it
    // is empty.
    for (int i = g_tabs->count() - 1; i >= 0; --i) {
        if (g_tabs->tabData(i).toString().compare(formName, Qt::CaseInsensitive) == 0)
            g_tabs->removeTab(i);
    }
    if (g_tabs->count() == 0)
        g_tabs->hide();
}

void FormOpener::addTab(TFStdDev *form)
{
    if (!g_tabs)
        return;
    for (int i = 0; i < g_tabs->count(); ++i) {
        // A window that already has a tab only selects it.
        if (g_tabs->tabData(i).toString().compare(form->objectName(), Qt::CaseInsensitive) == 0) {
            g_tabs->setCurrentIndex(i);
            return;
        }
    }
    // New tabs go to the front, carrying the form name as their data for the click and close
    // handlers.
    g_tabs->insertTab(0, form->windowTitle());
    g_tabs->setTabData(0, form->objectName());
    g_tabs->setFixedHeight(25);
    g_tabs->show();
    g_tabs->setCurrentIndex(0);
}

void FormOpener::showNonModal(TFStdDev *form)
{
    TFSDM &sdm = form->sdm();
    auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    // With the setting on (the default "1"), closing a sub-window hides it rather than deleting
    // it, so the registry can bring it back.
    const bool keep = sdm.settings().ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"),
                              QStringLiteral("1"))
                      == QLatin1String("1");
    if (!sub && g_mdi) {
        sub = g_mdi->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose, !keep);
    }
    // A stored window state of 2 opens the window maximized.
    const bool maximized = form->meta().wstate == 2;
    if (sub) {
        form->show();
        if (maximized)
            sub->showMaximized();
        else
            sub->show();
        if (g_mdi)
            g_mdi->setActiveSubWindow(sub);
    } else {
        // Without an MDI area, a non-maximized window is placed at (50,150) when that setting is
        // on.
        if (!maximized && sdm.settings().ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Ana Ekranda Formlar ToolBar Altinda Kalsın"),
                                  QStringLiteral("1"))
                              == QLatin1String("1"))
            form->move(50, 150);
        if (maximized)
            form->showMaximized();
        else
            form->show();
        form->raise();
    }
    addTab(form);
}

int FormOpener::execModal(TFStdDev *form, QVariant *picked)
{
    form->Modal = true;
    form->setWindowModality(Qt::ApplicationModal);
    // The window is deleted after exec, so PickedValue is copied out first, and only for a Picked
    // result.
    const int result = form->exec();
    if (picked && result == Picked)
        *picked = form->PickedValue;
    delete form;
    return result;
}

int FormOpener::open(TFSDM &sdm, const QString &formName, const Factory &create, int mode, bool modal, const QString &filter)
{
    // A window is kept and shown in the MDI area only when it was not asked for modally and the
    // context enables the MDI standard.
    const bool nonModal = !modal && sdm.context().mdiStandard;
    const QString key = formName.toUpper();

    // a window of that name already open: it takes the new filter and comes to the front
    if (TFStdDev *existing = find(formName)) {
        // A modal request never reuses a kept window; it discards it and builds a fresh one.
        if (nonModal) {
            existing->ensureCreated();
            // A plain List request without a filter just brings the kept window forward as it is.
            if (mode == EditRecord || mode == NewRecord || !filter.trimmed().isEmpty()) {
                if (!prepareMode(sdm, existing, mode, filter))
                    return NotShown;
                // The sign is dropped, so NewRecord (-1) and EditRecord (1) both store 1.
                existing->IslemMode = qAbs(mode);
                if (!existing->isHidden()) {
                    // a window on screen is not shown again: it turns to its page and reopens
                    existing->showPage(mode == EditRecord || mode == NewRecord ? TFStdDev::RecordPage
                                       : mode == Detail                        ? TFStdDev::DetailPage
                                                                               : TFStdDev::ListPage);
                    existing->load();
                }
            }
            showNonModal(existing);
            return Shown;
        }
        discard(formName, existing);
    }

    TFStdDev *form = create();
    if (!form)
        return NotShown;
    form->setObjectName(formName);
    form->OpenFilter = filter;
    form->IslemMode = qAbs(mode);
    form->Modal = !nonModal;
    // The design filter is saved before any opening filter is applied, for prepareMode to join to
    // later.
    form->setProperty("designFilter", form->tDBG->eFilter);
    form->ensureCreated();

    g_branchFilter = Rights::sessionBranchFilter(LoginService::session().branchId);
    // Detail and record modes are checked as StandardRecord, and only List as StandardList.
    if (!mayOpen(sdm, form->windowTitle(), mode == List ? Rights::OpenPath::StandardList : Rights::OpenPath::StandardRecord)) {
        delete form;
        return NotShown;
    }
    if (!prepareMode(sdm, form, mode, filter)) {
        delete form;
        return NotShown;
    }
    if (onCreated())
        onCreated()(*form);
    // A modal window returns its exec result and is deleted; it is never registered.
    if (!nonModal)
        return execModal(form, nullptr);

    g_forms.insert(key, form);
    // Closing only removes the tab; the registry entry goes when the window is destroyed.
    QObject::connect(form, &TFStdDev::formClosed, [formName] { removeTab(formName); });
    QObject::connect(form, &QObject::destroyed, [key, formName] {
        g_forms.remove(key);
        removeTab(formName);
    });
    showNonModal(form);
    return Shown;
}

int FormOpener::pick(TFSDM &sdm, const QString &formName, const Factory &create, QVariant *picked, const QString &filter)
{
    // Cleared first, so a refused or cancelled pick leaves the caller with a null value.
    if (picked)
        *picked = QVariant();
    if (TFStdDev *existing = find(formName))
        discard(formName, existing);
    TFStdDev *form = create();
    if (!form)
        return NotShown;
    form->setObjectName(formName);
    form->SecModu = true;
    form->IslemMode = 0;
    form->Modal = true;
    form->OpenFilter = filter;
    form->setProperty("designFilter", form->tDBG->eFilter);
    form->ensureCreated();
    g_branchFilter = Rights::sessionBranchFilter(LoginService::session().branchId);
    if (!mayOpen(sdm, form->windowTitle(), Rights::OpenPath::Picker)) {
        delete form;
        return NotShown;
    }
    // The result is ignored, so the picker is shown even when the list could not be opened.
    prepareMode(sdm, form, List, filter);
    if (onCreated())
        onCreated()(*form);
    return execModal(form, picked);
}

int FormOpener::openTableList(TFSDM &sdm, const QString &tableOrSelect, const QString &filter, const QString &title)
{
    const QString source = tableOrSelect.trimmed();
    const bool select = source.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    auto *form = new TFStdDev(sdm);
    QString name = source;
    if (select) {
        // Takes the first identifier after FROM, with an optional opening quote, for the window
        // name: a SELECT from doviz gives "FDOVIZ", and one without a match gives "FSQL".
        static const QRegularExpression from(QStringLiteral("\\bFROM\\s+\"?([A-Za-z0-9_]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = from.match(source);
        name = QStringLiteral("F") + (m.hasMatch() ? m.captured(1).toUpper() : QStringLiteral("SQL"));
        // The SELECT is wrapped as a derived table with alias Q, and it is read-only.
        form->tDBG->eTableName = QStringLiteral("(") + source + QStringLiteral(") Q");
        form->ReadOnly = true;
    } else {
        form->tDBG->eTableName = source;
    }
    form->setObjectName(name);
    const QString caption = title.isEmpty() ? (select ? name : source) + QStringLiteral(" Listesi") : title;
    form->setWindowTitle(caption);
    // The filter goes straight into the data set, since prepareMode is not run and no design
    // filter is kept here.
    form->tDBG->eFilter = filter;
    form->IslemMode = 0;
    form->Modal = true;
    form->setProperty("autoWidthBelow10", true);
    form->ensureCreated();
    g_branchFilter = Rights::sessionBranchFilter(LoginService::session().branchId);
    if (!mayOpen(sdm, caption, Rights::OpenPath::GenericList)) {
        delete form;
        return NotShown;
    }
    if (onCreated())
        onCreated()(*form);
    return execModal(form, nullptr);
}
