#pragma once

#include "security/DatabaseSelection.h"
#include "forms/ui/TFormML.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QLabel;
class TFSDM;

// The database selection window: file mode lists the ".db" files of "DB/", server mode the
// databases of a PostgreSQL server; select one as everybody's default or create a new one.
class TFDYSec final : public TFormML
{
    Q_OBJECT
public:
    explicit TFDYSec(TFSDM &sdm, QWidget *parent = nullptr);

    DatabaseSelection &selection() { return m_selection; }

    QGroupBox *RGDB;
    QRadioButton *rbFile;
    QRadioButton *rbServer;
    QStackedWidget *PC;
    QListWidget *FLB;
    QLineEdit *ESQLServerName;
    QLineEdit *ESQLServerUser;
    QLineEdit *ESQLServerPsd;
    QPushButton *RServer;
    QListWidget *DBGrid1;
    QGroupBox *grpCreate;
    QLineEdit *EDBName;
    QPushButton *YSKur;
    QProgressBar *PB;
    QPushButton *BtnPost;
    QPushButton *BtnVazgec;
    QLabel *lblServer;
    QLabel *lblUser;
    QLabel *lblPassword;
    QLabel *lblName;

    bool serverMode() const;
    void setServerMode(bool server);

protected:
    void showEvent(QShowEvent *event) override;

private:
    DatabaseSelection::Choice choice() const;
    void refreshFiles();
    bool showDatabases();
    void onSelect();
    void onCreate();
    // Runs a step; an EException shows its message and the window stays open.
    bool guarded(const std::function<void()> &step);

    TFSDM &m_sdm;
    DatabaseSelection m_selection;
    bool m_listOpen = false;
};
