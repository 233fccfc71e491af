/*
 * Builds the read-only log browser on top of TFStdDev. The constructor points the shared dataset
 * at LOGLISTESI, newest first, and adds grid columns and read-only record fields. It also wires
 * the buttons and menu actions to restoreDeleted and sendToWorkbench. Every show runs
 * applyLogCommands after the base formShow, so the edit commands stay off whatever the base
 * enabled. Both row commands read the current row through current(), which gives empty text when
 * the dataset is closed or empty. installLogBrowser plugs the browser into TFStdDev's
 * record-history hook, and the static workbench() hook gates the SQL command.
 */
#include "security/ui/TFLog.h"

#include "session/TFSDM.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "security/LogRestore.h"
#include "security/PasswordPrompts.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Every record field of the browser except the content box is built with this, so those boxes
// refuse typing; the widget is created without a parent.
QLineEdit *readOnlyLine()
{
    auto *e = new QLineEdit;
    e->setReadOnly(true);
    return e;
}

} // namespace

TFLog::TFLog(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FLog"));
    setWindowTitle(QStringLiteral("Log Listesi"));
    tDBG->eTableName = QStringLiteral("LOGLISTESI");
    tDBG->eOrder = QStringLiteral("TARIH DESC,SAAT DESC");
    // No update kind is allowed and the form is flagged read-only, in line with the commands
    // applyLogCommands turns off on every show.
    tDBG->eAllowedUpdateKinds = 0;
    ReadOnly = true;

    // LOGID and ICERIK1 are the only columns given a trailing false; both are still bound as
    // record fields on the record page below.
    addColumn(QStringLiteral("LOGID"), QStringLiteral("Log No"), 60, false);
    addColumn(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 80);
    addColumn(QStringLiteral("SAAT"), QStringLiteral("Saat"), 60);
    addColumn(QStringLiteral("KULLANICI"), QStringLiteral("Kullanıcı"), 80);
    addColumn(QStringLiteral("ISLEM"), QStringLiteral("İşlem"), 60);
    addColumn(QStringLiteral("TABLOADI"), QStringLiteral("Table"), 100);
    addColumn(QStringLiteral("KAYITNO"), QStringLiteral("Kayıt No"), 80);
    addColumn(QStringLiteral("DEGISIKLIK"), QStringLiteral("Değişiklik"), 300);
    addColumn(QStringLiteral("ICERIK1"), QStringLiteral("İçerik"), 300, false);

    edLogNo = readOnlyLine();
    addRecordField(QStringLiteral("Log No"), edLogNo, QStringLiteral("LOGID"));
    edTarih = readOnlyLine();
    addRecordField(QStringLiteral("Tarih"), edTarih, QStringLiteral("TARIH"));
    edSaat = readOnlyLine();
    addRecordField(QStringLiteral("Saat"), edSaat, QStringLiteral("SAAT"));
    edDosya = readOnlyLine();
    // The Dosya box shows TABLOADI, the same column restoreDeleted passes on as the table name.
    addRecordField(QStringLiteral("Dosya"), edDosya, QStringLiteral("TABLOADI"));
    edKullanici = readOnlyLine();
    addRecordField(QStringLiteral("Kullanıcı"), edKullanici, QStringLiteral("KULLANICI"));
    edIslem = readOnlyLine();
    addRecordField(QStringLiteral("İşlem"), edIslem, QStringLiteral("ISLEM"));
    edDegisiklik = readOnlyLine();
    addRecordField(QStringLiteral("Değişiklik"), edDegisiklik, QStringLiteral("DEGISIKLIK"));
    // The content is a multi-line read-only editor instead of a line; it is bound to ICERIK1, the
    // text both restoreDeleted and sendToWorkbench hand on.
    mIcerik = new QPlainTextEdit;
    mIcerik->setReadOnly(true);
    mIcerik->setObjectName(QStringLiteral("mIcerik"));
    addRecordField(QStringLiteral("İçerik"), mIcerik, QStringLiteral("ICERIK1"));

    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    btnOnceki = new QPushButton(QStringLiteral("Önceki"));
    btnSonraki = new QPushButton(QStringLiteral("Sonraki"));
    btnGeriAl = new QPushButton(QStringLiteral("Silinen Kayıdı Geri Al"));
    btnGeriAl->setObjectName(QStringLiteral("btnGeriAl"));
    row->addWidget(btnOnceki);
    row->addWidget(btnSonraki);
    row->addStretch();
    row->addWidget(btnGeriAl);
    recordForm()->addRow(buttons);
    // The two buttons call moveRecord with two different codes; with this as the context object,
    // Qt drops the connections when the form is destroyed.
    connect(btnOnceki, &QPushButton::clicked, this, [this] { moveRecord(1); });
    connect(btnSonraki, &QPushButton::clicked, this, [this] { moveRecord(2); });
    connect(btnGeriAl, &QPushButton::clicked, this, &TFLog::restoreDeleted);

    AGeriAl = new QAction(QStringLiteral("Silinen Kayıdı Geri Al"), this);
    AGeriAl->setObjectName(QStringLiteral("AGeriAl"));
    connect(AGeriAl, &QAction::triggered, this, &TFLog::restoreDeleted);
    ASQLTasarim = new QAction(QStringLiteral("SQL Rapor Tasarıma Gönder"), this);
    ASQLTasarim->setObjectName(QStringLiteral("ASQLTasarim"));
    connect(ASQLTasarim, &QAction::triggered, this, &TFLog::sendToWorkbench);
    QMenu *menu = StdMenu->addMenu(QStringLiteral("Log"));
    menu->addAction(AGeriAl);
    menu->addAction(ASQLTasarim);

    // picking a row only shows it
    disconnect(ASec, &QAction::triggered, nullptr, nullptr);
    // Without the disconnect above, both the base handler of ASec and this one would run on each
    // trigger.
    connect(ASec, &QAction::triggered, this, [this] { editRecord(true); });
}

// A function-local static gives one hook shared by every TFLog. It starts empty, and
// applyLogCommands and sendToWorkbench test it before use; it is returned by reference so it can
// be assigned.
std::function<void(const QString &)> &TFLog::workbench()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

void TFLog::formShow()
{
    // The base show runs first, so the command states set after it take precedence.
    TFStdDev::formShow();
    applyLogCommands();
}

void TFLog::applyLogCommands()
{
    // The row-changing commands are switched off on each show, after the base formShow has set its
    // own states.
    for (QAction *a : {AEkle, ASil, ACogalt, AKaydet, AExceldenOku})
        a->setEnabled(false);
    ASec->setEnabled(true);
    AGeriAl->setEnabled(true);
    ASQLTasarim->setVisible(true);
    // The SQL command is made visible on each show but enabled only while a workbench hook is
    // assigned; assigning the hook later takes effect at the next show.
    ASQLTasarim->setEnabled(bool(workbench()));
}

// Reads one field of the current row as text. With a closed or empty dataset it returns an empty
// QString without touching a row.
QString TFLog::current(const char *field) const
{
    if (!tDBG->isActive() || tDBG->isEmpty())
        return {};
    return tDBG->value(QString::fromLatin1(field)).toString();
}

void TFLog::restoreDeleted()
{
    // No call reaches LogRestore when there is no current row.
    if (!tDBG->isActive() || tDBG->isEmpty())
        return;
    // The row's operation, table name and logged content go to a LogRestore built on the session
    // database and services for this call only.
    LogRestore(m_sdm.DB, m_sdm.services()).restoreDeleted(current("ISLEM"), current("TABLOADI"), current("ICERIK1"));
}

void TFLog::sendToWorkbench()
{
    // Stops when no workbench is assigned, matching the disabled command, or when there is no
    // current row.
    if (!workbench() || !tDBG->isActive() || tDBG->isEmpty())
        return;
    PasswordPrompts prompts(m_sdm);
    // The session's PasswordPrompts is handed over so workbenchText can ask for a password; when
    // it gives no value, nothing is sent to the workbench.
    const std::optional<QString> sql
        = LogRestore::workbenchText(current("ISLEM"), current("ICERIK1"), prompts);
    if (sql)
        workbench()(*sql);
}

// Assigns TFStdDev's record-history hook: it opens TFLog as a list, filtered by
// LogRestore::historyFilter for the given record number and table.
void installLogBrowser()
{
    TFStdDev::recordHistory() = [](TFSDM &sdm, const QString &table, const QString &recordNo) {
        FormOpener::open<TFLog>(sdm, FormOpener::List, true, LogRestore::historyFilter(recordNo, table));
    };
}
