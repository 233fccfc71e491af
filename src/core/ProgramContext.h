#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class QLocale;

// Process-wide values fixed at start-up and read everywhere: identity, folders, the clock,
// the workstation and the session. Tests fix the clock and the computer name here.
class ProgramContext
{
public:
    ProgramContext();

    // identity
    QString programName = QStringLiteral("Rovidud");         // connection settings section
    QString settingsProgramName = QStringLiteral("Rovidud"); // PROGNAME of CONFIG rows

    // folders
    QString programFolder() const { return m_programFolder; }
    void setProgramFolder(const QString &folder);
    // Program sub-folder: the folder with a trailing "/", created when missing; an existing
    // entry is found without regard to case. An empty name gives the program folder.
    QString subFolder(const QString &name) const;
    // A path below the program folder ("DB/MORVANI.db"), matching existing entries without
    // regard to case at every level; missing levels keep the given spelling.
    QString resolvePath(const QString &relative) const;
    // A stored text report of that name in the report folder of the working language; one
    // that folder lacks is the base folder's, where the program writes its own reports.
    QString reportPath(const QString &name) const;

    // clock
    std::function<QDateTime()> clock;
    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }

    // workstation
    QString computerName;
    QString windowsUserName;
    QString hostName;
    QString ipAddress;
    bool turkishSystem = true;

    // database kind of the main connection: true server (PostgreSQL), false file (SQLite)
    bool sqlServerMode = false;

    // session
    QString userCode;
    QString userGroup; // the rights key of the session
    QString sessionLanguage = QStringLiteral("tr");
    bool foreignLanguage = false;
    // Sets the session language and the foreign-language flag, then tells the listener (Qt's
    // own texts follow the session).
    void setSessionLanguage(const QString &code);
    std::function<void(const QString &language)> sessionLanguageChanged;
    int sessionLevel = 0;

    // start-up values
    QString ownInstanceName = QStringLiteral("ZOMARSQL");
    QString reportFolderRpr = QStringLiteral("RPR");
    QString reportFolderFr3 = QStringLiteral("FR3");
    QString reportFolderFrf = QStringLiteral("FRF");
    int listRecordLimit = 1000;
    QString userMenuFile;
    QString localCurrency;
    QString mainCurrency;
    // The main currency's rate of the start-up day, looked up once (1 until then).
    double mainCurrencyRate = 1.0;
    QString formNameExpression;
    QString perUserFolder;
    QString reportTitle2;
    bool showReportSqlFilter = false;
    QString noRightsMessage;
    bool rightsChecking = true;
    bool settingsCacheOn = true;
    bool statementLogOn = true;
    bool formNameCapture = false;
    bool trialBalanceByDifference = false;
    bool screenOutputReadOnly = true;
    bool mdiStandard = true;
    bool slowLogOn = false;
    int slowLogThresholdSeconds = 3;
    bool gridContentBold = false;
    bool oddEvenBold = false;
    bool excelBackgroundColours = true;
    int listOutputKind = 0;
    bool userMenuByNetworkUser = false;
    bool turkishComponentTexts = true;
    bool reportPrinted = false; // a designed report's page went to a printer in this process

    // Reads the workstation values (computer, user, host, IP, system language).
    void readWorkstation();
    // Whether a system locale counts as Turkish: its language or country names Turkish or
    // Turkey, or it names no language at all (C, POSIX: a fresh server install), since the
    // program's own language is Turkish.
    static bool isTurkishSystem(const QLocale &locale);

private:
    QString m_programFolder;
};
