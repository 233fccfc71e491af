#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QMdiArea;
class QTabBar;
class TFSDM;
class TFStdDev;

// The central openers of the standard list windows.
//
//   FormOpener::open<TFUyeListe>(sdm, FormOpener::List);                  // non-modal list
//   FormOpener::open<TFUyeListe>(sdm, FormOpener::EditRecord, true, "UYEID=012"); // modal record
//   QVariant id;
//   if (FormOpener::pick<TFUyeListe>(sdm, &id) == FormOpener::Picked) ... // picker
//   FormOpener::openTableList(sdm, "DOVIZ");                              // any table or SELECT
//
// The windows are built with the central data module the caller passes (`new T(sdm)`).
//
// A window's name is its class name without the leading "T". Rights are checked before the
// window is shown (a refused window is destroyed with the refusal message). Non-modal windows
// open in the main window's MDI area with a tab in its bottom strip "PCForms" (without a main
// window they open as top-level windows); one window of a name is kept, and opening it again
// brings it back with the new filter.
class FormOpener
{
public:
    enum Mode { NewRecord = -1, List = 0, EditRecord = 1, Detail = 2 };
    // Results: the modal result of a modal window (Picked for a pick), Shown for a non-modal
    // window that is on screen, NotShown when it was refused or found nothing.
    static constexpr int NotShown = 0;
    static constexpr int Shown = 1;
    static constexpr int Picked = 99;

    using Factory = std::function<TFStdDev *()>;

    // The main window's MDI area and bottom tab strip (null: top-level windows).
    static void setHost(QMdiArea *mdi, QTabBar *tabs);
    static QMdiArea *mdiArea();
    static QTabBar *tabStrip();

    static int open(TFSDM &sdm, const QString &formName, const Factory &create, int mode,
                    bool modal = false, const QString &filter = {});
    template <class T>
    static int open(TFSDM &sdm, int mode, bool modal = false, const QString &filter = {})
    {
        return open(sdm, formNameOf<T>(), [&sdm] { return new T(sdm); }, mode, modal, filter);
    }

    // Opens the window modally as a picker; Picked with the first field of the chosen row.
    static int pick(TFSDM &sdm, const QString &formName, const Factory &create, QVariant *picked,
                    const QString &filter = {});
    template <class T>
    static int pick(TFSDM &sdm, QVariant *picked, const QString &filter = {})
    {
        return pick(sdm, formNameOf<T>(), [&sdm] { return new T(sdm); }, picked, filter);
    }

    // The list of any table or SELECT, modal: titled `title` or the name + " Listesi".
    static int openTableList(TFSDM &sdm, const QString &tableOrSelect, const QString &filter = {},
                             const QString &title = {});

    // The non-modal window of that name (shown or kept hidden), if any.
    static TFStdDev *find(const QString &formName);
    template <class T>
    static QString formNameOf()
    {
        return QString::fromLatin1(T::staticMetaObject.className()).mid(1);
    }

    // Runs with every window right after it is created, before it is shown (tests use it to
    // drive modal windows).
    static std::function<void(TFStdDev &)> &onCreated();

    // The session branch filter, rebuilt at every opening.
    static QString sessionBranchFilter();

    // Destroys every non-modal window kept by the opener (logout, end of the program).
    static void closeAll();

private:
    static void showNonModal(TFStdDev *form);
    static void addTab(TFStdDev *form);
    static void removeTab(const QString &formName);
    static void discard(const QString &formName, TFStdDev *form);
    static int execModal(TFStdDev *form, QVariant *picked);
};
