#include "forms/ui/TFConfig.h"

#include "app/TFSDM.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "security/PasswordPrompts.h"

#include <QLabel>
#include <QStatusBar>

namespace {

QString programOf(TFSDM &sdm)
{
    return sdm.context().settingsProgramName;
}

// Clears the settings cache (also when the window is left by other means than the command).
void clearCacheOnClose(TFStdDev *form)
{
    QObject::connect(form, &TFStdDev::formClosed, form, [] {
        if (TFSDM *sdm = TFSDM::instance())
            sdm->settings().ConfigCacheClear();
    });
}

} // namespace

TFConfig::TFConfig(QWidget *parent)
    : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FConfig"));
    setWindowTitle(QStringLiteral("Konfigürasyon Tablosu"));
    tDBG->eTableName = QStringLiteral("CONFIG");
    tDBG->eOrder = QStringLiteral("PROGNAME,SECTIONSTR,KEYNAME");
    addColumn(QStringLiteral("CONFIGID"), QStringLiteral("Config ID"), 60);
    addColumn(QStringLiteral("PROGNAME"), QStringLiteral("Program Adı"), 50);
    addColumn(QStringLiteral("SECTIONSTR"), QStringLiteral("Bölüm"), 200);
    addColumn(QStringLiteral("KEYNAME"), QStringLiteral("Parametre Adı"), 200);
    addColumn(QStringLiteral("VALUESTR"), QStringLiteral("Değeri"), 200);
    LDatabase = new QLabel(this);
    LDatabase->setObjectName(QStringLiteral("LDatabase"));
    SBar->addPermanentWidget(LDatabase);
    clearCacheOnClose(this);
}

void TFConfig::formShow()
{
    if (TFSDM *sdm = TFSDM::instance()) {
        TMorvaniDB *db = tDBG->connection() ? tDBG->connection() : &sdm->DB;
        LDatabase->setText(sdm->DatabaseNameOf(*db));
    }
    TFStdDev::formShow();
}

void TFConfig::afterOpen(TDDSet &ds)
{
    if (TField *f = ds.findField(QStringLiteral("CONFIGID")))
        f->readOnly = true;
}

TFKonfig::TFKonfig(QWidget *parent)
    : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FKonfig"));
    setWindowTitle(QStringLiteral("Konfigurasyon"));
    tDBG->eTableName = QStringLiteral("CONFIG");
    tDBG->eOrder = QStringLiteral("PROGNAME,SECTIONSTR,KEYNAME");
    clearCacheOnClose(this);
}

void TFKonfig::formShow()
{
    if (TFSDM *sdm = TFSDM::instance()) {
        const QString own = QStringLiteral(" PROGNAME = ") + SqlDialect::quote(programOf(*sdm));
        if (!tDBG->eFilter.contains(own))
            tDBG->eFilter = tDBG->eFilter.trimmed().isEmpty()
                                ? own
                                : tDBG->eFilter + QStringLiteral(" AND ") + own;
    }
    TFStdDev::formShow();
}

namespace SettingsEditors {

QString workingParametersFilter(const QString &program)
{
    return QStringLiteral("PROGNAME=") + SqlDialect::quote(program);
}

QString terminalParametersFilter(const QString &program, const QString &computer)
{
    return workingParametersFilter(program) + QStringLiteral(" AND SECTIONSTR LIKE ")
           + SqlDialect::quote(computer + QLatin1Char('%'));
}

QString formParametersFilter(const QString &program, const QString &formCaption)
{
    return workingParametersFilter(program) + QStringLiteral(" AND SECTIONSTR LIKE ")
           + SqlDialect::quote(formCaption + QLatin1Char('%'));
}

QString sectionFilter(const QString &program, const QString &section)
{
    return workingParametersFilter(program) + QStringLiteral(" AND SECTIONSTR=")
           + SqlDialect::quote(section);
}

namespace {

template <class T>
int openGuarded(TFSDM &sdm, const QString &filter)
{
    if (!PasswordPrompts(sdm).askSystemPassword())
        return FormOpener::NotShown;
    const int result = FormOpener::open<T>(FormOpener::List, true, filter);
    sdm.settings().ConfigCacheClear();
    return result;
}

} // namespace

int openWorkingParameters(TFSDM &sdm)
{
    return openGuarded<TFConfig>(sdm, workingParametersFilter(programOf(sdm)));
}

int openTerminalParameters(TFSDM &sdm)
{
    return openGuarded<TFConfig>(sdm, terminalParametersFilter(programOf(sdm), sdm.ComputerName()));
}

int openFormParameters(TFSDM &sdm, const QString &formCaption)
{
    return openGuarded<TFConfig>(sdm, formParametersFilter(programOf(sdm), formCaption));
}

int openSection(TFSDM &sdm, const QString &section)
{
    return openGuarded<TFKonfig>(sdm, sectionFilter(programOf(sdm), section));
}

} // namespace SettingsEditors
