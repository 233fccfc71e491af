/*
 * A dialog for choosing or creating the database. A radio pair switches a stacked page between a
 * list of database files and a server page with server name, login, password and a list of that
 * server's databases. choice() bundles the fields into a DatabaseSelection::Choice, which is
 * handed to the DatabaseSelection member for listing, selecting and creating; the dialog accepts
 * only when select or create reports success. showEvent fills the fields from the connection
 * settings, picks the mode, and in server mode with a server name lists the databases at once. An
 * EException from any of these steps is shown as an error and leaves the dialog open.
 */
#include "TFDYSec.h"

#include "session/TFSDM.h"
#include "core/Messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

TFDYSec::TFDYSec(TFSDM &sdm, QWidget *parent)
    : TFormML(parent)
    , m_sdm(sdm)
    , m_selection(sdm)
{
    setObjectName(QStringLiteral("FDYSec"));
    setWindowTitle(QStringLiteral("Database Operations"));
    const bool tr = sdm.context().turkishSystem;
    // t picks the Turkish or the English text according to the context's turkishSystem flag.
    auto t = [tr](const char *turkish, const char *english) { return DatabaseSelection::text(tr, turkish, english); };

    RGDB = new QGroupBox(t("Veritabanı Türünü Seçiniz", "Database Type"), this);
    RGDB->setObjectName(QStringLiteral("RGDB"));
    rbFile = new QRadioButton(QStringLiteral("SQLite Dosyası"), RGDB);
    rbFile->setObjectName(QStringLiteral("rbFile"));
    rbServer = new QRadioButton(QStringLiteral("PostgreSQL Server"), RGDB);
    rbServer->setObjectName(QStringLiteral("rbServer"));
    auto *rgLayout = new QHBoxLayout(RGDB);
    rgLayout->addWidget(rbFile);
    rgLayout->addWidget(rbServer);

    PC = new QStackedWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    FLB = new QListWidget;
    FLB->setObjectName(QStringLiteral("FLB"));
    // The file list must be page 0 and the server page page 1, because setServerMode selects the
    // page by that index.
    PC->addWidget(FLB);
    auto *serverPage = new QWidget;
    ESQLServerName = new QLineEdit;
    ESQLServerName->setObjectName(QStringLiteral("ESQLServerName"));
    ESQLServerUser = new QLineEdit;
    ESQLServerUser->setObjectName(QStringLiteral("ESQLServerUser"));
    ESQLServerPsd = new QLineEdit;
    ESQLServerPsd->setObjectName(QStringLiteral("ESQLServerPsd"));
    ESQLServerPsd->setEchoMode(QLineEdit::Password);
    RServer = new QPushButton(t("Göster", "Show &DBs "));
    RServer->setObjectName(QStringLiteral("RServer"));
    DBGrid1 = new QListWidget;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    lblServer = new QLabel(t("SQL Server Adı", "SQL Server Name / IP"));
    lblUser = new QLabel(t("SQL Kullanıcı Adı", "SQL User Name"));
    lblPassword = new QLabel(t("SQL Kullanıcı Şifresi", "SQL User Password"));
    auto *form = new QFormLayout;
    form->addRow(lblServer, ESQLServerName);
    form->addRow(lblUser, ESQLServerUser);
    form->addRow(lblPassword, ESQLServerPsd);
    auto *serverLayout = new QVBoxLayout(serverPage);
    serverLayout->setContentsMargins(0, 0, 0, 0);
    serverLayout->addLayout(form);
    serverLayout->addWidget(RServer, 0, Qt::AlignRight);
    serverLayout->addWidget(DBGrid1, 1);
    PC->addWidget(serverPage);

    grpCreate = new QGroupBox(t("Yeni bir veritabanı yarat", "Create A New Database"), this);
    grpCreate->setObjectName(QStringLiteral("grpCreate"));
    EDBName = new QLineEdit;
    EDBName->setObjectName(QStringLiteral("EDBName"));
    // Only letters and digits can be typed, but the pattern's * also accepts an empty name, which
    // onCreate still receives.
    EDBName->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), EDBName));
    YSKur = new QPushButton(QStringLiteral("Create"));
    YSKur->setObjectName(QStringLiteral("YSKur"));
    PB = new QProgressBar;
    PB->setObjectName(QStringLiteral("PB"));
    // onCreate sets 1 when it starts, 3 on success and 0 otherwise.
    PB->setRange(0, 3);
    PB->setValue(0);
    lblName = new QLabel(t("Adı", "Name"));
    auto *createLayout = new QHBoxLayout(grpCreate);
    createLayout->addWidget(lblName);
    createLayout->addWidget(EDBName, 1);
    createLayout->addWidget(YSKur);
    createLayout->addWidget(PB);

    BtnPost = new QPushButton(t("&Seç", "&Select"), this);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnVazgec = new QPushButton(t("&Vazgeç", "&Cancel"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnPost);
    buttons->addWidget(BtnVazgec);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RGDB);
    layout->addWidget(PC, 1);
    layout->addWidget(grpCreate);
    layout->addLayout(buttons);
    resize(520, 480);

    // toggled fires for the button switched off as well; acting only on the on signal makes a
    // switch call setServerMode once.
    connect(rbFile, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setServerMode(false);
    });
    connect(rbServer, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setServerMode(true);
    });
    connect(RServer, &QPushButton::clicked, this, [this] { showDatabases(); });
    connect(ESQLServerName, &QLineEdit::returnPressed, this, [this] { showDatabases(); });
    connect(BtnPost, &QPushButton::clicked, this, &TFDYSec::onSelect);
    connect(YSKur, &QPushButton::clicked, this, &TFDYSec::onCreate);
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFDYSec::serverMode() const
{
    return rbServer->isChecked();
}

void TFDYSec::setServerMode(bool server)
{
    rbServer->setChecked(server);
    rbFile->setChecked(!server);
    // The file list is refilled in both modes, including when switching to the server page.
    PC->setCurrentIndex(server ? 1 : 0);
    refreshFiles();
}

void TFDYSec::refreshFiles()
{
    FLB->clear();
    FLB->addItems(m_sdm.connection().listDatabases(false, {}, {}, {}, nullptr));
}

DatabaseSelection::Choice TFDYSec::choice() const
{
    // Server name and login are trimmed, but the password is passed exactly as typed.
    return {serverMode(), ESQLServerName->text().trimmed(), ESQLServerUser->text().trimmed(), ESQLServerPsd->text()};
}

bool TFDYSec::guarded(const std::function<void()> &step)
{
    // Only EException is caught; any other exception propagates to the caller.
    try {
        step();
        return true;
    } catch (const EException &e) {
        Messages::Error(e.message());
        return false;
    }
}

bool TFDYSec::showDatabases()
{
    return guarded([this] {
        const DatabaseSelection::Choice c = choice();
        // An empty server name or login only moves the focus; the listing still runs, and
        // m_selection decides what happens.
        if (c.serverMode && c.server.isEmpty())
            ESQLServerName->setFocus();
        else if (c.serverMode && c.login.isEmpty())
            ESQLServerUser->setFocus();
        const QStringList names = m_selection.showDatabases(c);
        DBGrid1->clear();
        DBGrid1->addItems(names);
        // Set only after the listing returned without throwing, and later passed to select.
        m_listOpen = true;
        const QString current = m_sdm.DatabaseIniRead(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"),
                                                      QStringLiteral("SERVER"));
        // MatchFixedString compares the whole text case-insensitively against the stored name,
        // whose default is "SERVER". With no match the first item is chosen, and with an empty
        // list item(0) is null, which leaves nothing selected.
        const auto found = DBGrid1->findItems(current, Qt::MatchFixedString);
        DBGrid1->setCurrentItem(found.isEmpty() ? DBGrid1->item(0) : found.first());
        DBGrid1->setFocus();
    });
}

void TFDYSec::onSelect()
{
    const DatabaseSelection::Choice c = choice();
    QListWidget *list = c.serverMode ? DBGrid1 : FLB;
    // With nothing selected, select receives an empty name.
    const QString name = list->currentItem() ? list->currentItem()->text() : QString();
    bool done = false;
    // If select throws, done stays false and the dialog remains open.
    guarded([&] { done = m_selection.select(c, name, m_listOpen); });
    if (done)
        accept();
}

void TFDYSec::onCreate()
{
    const DatabaseSelection::Choice c = choice();
    bool done = false;
    PB->setValue(1);
    const bool ok = guarded([&] {
        // An empty name only moves the focus; create is still called with it.
        if (EDBName->text().isEmpty())
            EDBName->setFocus();
        done = m_selection.create(c, EDBName->text());
    });
    if (!ok && EDBName->text().size() > 0 && !done) {
        // a name already taken is cleared for a new one
        EDBName->clear();
        EDBName->setFocus();
    }
    PB->setValue(done ? 3 : 0);
    if (done)
        accept();
}

void TFDYSec::showEvent(QShowEvent *event)
{
    TFormML::showEvent(event);
    ConnectionSettings &cs = m_sdm.connection();
    ESQLServerName->setText(cs.serverName);
    ESQLServerUser->setText(cs.loginName);
    ESQLServerPsd->setText(cs.password);
    bool ok = false;
    // A stored "1" means server mode and any other number means file mode; an unreadable value
    // falls back to server mode. For example, "0" selects files, while "abc" fails toInt and
    // selects the server.
    const int mode = cs.DatabaseIniRead(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0")).toInt(&ok);
    // a damaged settings file says nothing reliable: the kind read from what was left of it
    if (cs.settingsFileState() == ConnectionSettings::FileState::Damaged)
        setServerMode(cs.sqlServerMode);
    else
        setServerMode(ok ? mode == 1 : true);
    // The databases are listed automatically only when a server name is already known.
    if (serverMode() && !ESQLServerName->text().isEmpty())
        showDatabases();
    if (ESQLServerName->text().isEmpty() && serverMode())
        ESQLServerName->setFocus();
}
