#pragma once

#include "forms/ui/FormRegistry.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>
#include <QVector>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QTabBar;
class QTabWidget;
class QToolBar;
class TDDSet;
class TFSDM;
class TMorvaniDB;
class TStdGrid;
class TStdGridView;

// Colours of the front desk's lists. A date falls on today when its day and month are today's
// (the year is ignored). The first rule that matches wins.
namespace FrontDeskRowStyle {

enum class Rule {
    None,
    Debtor,         // total balance not zero (a credit too): red background, bold
    Anniversary,    // wedding anniversary today: red bold text
    Birthday,       // birthday today: maroon bold text
    MembershipEnds, // membership ends on today's day and month: navy bold text
};

struct Style {
    QColor background; // invalid: the grid's own
    QColor text;       // invalid: the grid's own
    bool bold = false;
};

bool fallsOnToday(const QVariant &date, const QDate &today);
// The visitor list: balance, then anniversary, birthday, membership end. A balance within
// half a kuruş of zero counts as zero.
Rule visitorRule(const QVariant &totalBalance, const QVariant &weddingDate, const QVariant &birthDate,
                 const QVariant &membershipEnd, const QDate &today);
// The important-days list: the same rules without the balance.
Rule importantDayRule(const QVariant &weddingDate, const QVariant &birthDate,
                      const QVariant &membershipEnd, const QDate &today);
Style styleOf(Rule rule);

} // namespace FrontDeskRowStyle

// The statement of a front desk list with the grid's filter row and sort order applied: the
// list's own statement becomes a sub-select filtered by the condition and ordered by the
// grid's order (or the list's own order when the grid has none).
QString frontDeskListStatement(const QString &listSql, const QString &filter, const QString &order);

// The main window and hub of the front desk: toolbar, menus, the page control with the start
// picture, the card box with the list of visitors inside, and the important days; the MDI area
// (under the page control's windows) with its bottom tab strip "PCForms" for other windows; the
// status bar "SB" whose panels receive status texts.
//
// Windows of other areas are opened by name through FormRegistry; a command whose window is
// not registered stays visible and disabled.
class TFMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFMain(TFSDM &sdm, QWidget *parent = nullptr);
    ~TFMain() override;

    // Tab indexes of the page control.
    enum Page { HomePage = 0, VisitorsPage = 1, ImportantDaysPage = 2 };

    // --- components
    QToolBar *TBMain;
    QTabWidget *PCM;
    QLabel *LKartNo;        // "Kartınızı Okutunuz"
    QLineEdit *EKartNo;
    QPushButton *BYenile;
    QPushButton *BOku;
    QLabel *LSeciniz;       // "Lütfen Seçiniz : "
    QComboBox *CBq2;
    QLabel *LCount2;        // rows of the important days, or that the row limit cut them
    TDDSet *tDBG;           // visitors inside
    TDDSet *tDBG2;          // important days
    TStdGrid *DBG;          // its table view is "dbgl"
    TStdGrid *DBG2;         // its table view is "cxGV2"
    QMenu *PopupMenu;

    QMdiArea *mdiArea() const { return m_mdi; }
    TStdGridView *visitorView() const;
    TStdGridView *importantDaysView() const;
    // A command (toolbar button, menu item, popup item) by its object name.
    QAction *command(const QString &objectName) const;

    // The hotel connection for cards of hotel guests (none: hotel cards are not looked up).
    void setHotelDatabase(TMorvaniDB *db) { m_hotel = db; }
    // The login of the start-up sequence (default: the login window); false ends the program.
    void setLoginStep(const std::function<bool()> &step) { m_loginStep = step; }

    // The start-up sequence, run once when the window is first shown: settings, seed rows,
    // start picture, membership expiry, login, grid texts, maximised window; then the desk tab
    // with its visitor list and the focus in the card box, ready for the first card.
    // False when the login was refused (the program ends).
    bool startUp();
    bool startedUp() const { return m_started; }

    // The "Gorunum" settings: toolbar pictures and side, the two optional buttons, card width.
    void applyViewSettings();
    int photoCardWidth() const { return m_photoCardWidth; }
    // Commands of registered windows enabled, the others disabled.
    void refreshCommands();

    // The lists; each is open exactly while its tab shows. The important days read nothing
    // before a choice is made, and at most the lists' row limit.
    void reopenVisitors();
    void reopenImportantDays();
    // The desk tab with the focus in the card box (after the login).
    void showDesk();
    // A card read in the card box (Enter). A check-out writes who left and which key to take
    // back into panel 0 of the status bar.
    void readCard();
    // Manual check-out of a visitor row (double click); asks first.
    void checkOutRow(int row);

    // Panel 1: the session after login, else the database and server.
    void refreshStatusLine();
    // Asks for a login; false when the program must end.
    bool login(bool withCompanies = false);

    // Closing asks "Program Kapanacaktır; Emin misiniz ?" unless the program is ending anyway.
    void endProgram(int code = 0);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Command {
        QPointer<QAction> action;
        QString registryName;
    };

    void buildToolBar();
    void buildMenus();
    void buildPages();
    void buildPopup();
    QAction *addCommand(QMenu *menu, const char *name, const QString &text,
                        const std::function<void()> &run, const QKeySequence &key = {});
    QAction *addRegistered(QMenu *menu, const char *name, const QString &text,
                           const QString &registryName, const FormRegistry::Request &request,
                           const QKeySequence &key = {});
    QAction *addReport(QMenu *menu, const char *name, const QString &text, const QString &file);
    void openRegistered(const QString &name, const FormRegistry::Request &request);
    void pageChanged(int index);
    int importantDaysLimit() const; // 0: none
    void focusCardBox();
    void visitorsButton();
    void chooseReport();
    void openWebSite();
    void openTrainingVideo();
    void expireMemberships();
    void loadStartPicture();

    // The member of the grid the popup menu was opened on (0: none).
    qint64 popupMemberId() const;
    QString popupCardNumber() const;

    void logout();
    void changePassword();
    void selectDatabase();
    void upgradeVersion();

    TFSDM &m_sdm;
    TMorvaniDB *m_hotel = nullptr;
    std::function<bool()> m_loginStep;
    QMdiArea *m_mdi;
    QTabBar *m_forms;
    QLabel *m_user;
    QLabel *m_loginTime;
    QWidget *m_picture;
    QVector<Command> m_commands;
    QPointer<TStdGridView> m_popupView;
    QString m_gridFilter[2]; // the filter rows of the visitor and important-days grids as SQL
    QString m_gridOrder[2];  // their header orders
    int m_photoCardWidth = 100;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_ending = false;
};
