/*
 * Resolves paths below the program folder, matching existing folder and file names without regard
 * to case at each level, and reads the workstation and session values. resolvePath walks the path
 * one level at a time from the program folder; subFolder creates the resolved folder, and
 * reportPath adds a fallback to the base report folder. readWorkstation fills the computer, user,
 * address and system-language fields.
 */
#include "ProgramContext.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkInterface>
#include <QSysInfo>

ProgramContext::ProgramContext()
{
    // Until setProgramFolder is called, paths are resolved from the process's working directory.
    m_programFolder = QDir::currentPath();
}

void ProgramContext::setProgramFolder(const QString &folder)
{
    // The folder is stored absolute and cleaned, so the later string joins never produce "./" or a
    // doubled "/".
    m_programFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// An exact match is tried first; otherwise the folder is scanned, hidden entries included, for a
// name equal apart from case. When nothing matches, the given spelling is returned, so a path to
// something not yet created keeps the caller's case.
static QString findEntry(const QDir &dir, const QString &name)
{
    if (dir.exists(name))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return name;
}

QString ProgramContext::reportPath(const QString &name) const
{
    const QString path = resolvePath(reportFolderRpr + QLatin1Char('/') + name);
    const QString base = QStringLiteral("RPR");
    // The fallback applies only when the working language uses a folder other than "RPR" and the
    // report is missing there. For example, with reportFolderRpr "RPR_EN" and no RPR_EN/x.rpr,
    // RPR/x.rpr is used if it exists.
    if (reportFolderRpr != base && !QFileInfo(path).isFile()) {
        const QString shipped = resolvePath(base + QLatin1Char('/') + name);
        if (QFileInfo(shipped).isFile())
            return shipped;
    }
    return path;
}

QString ProgramContext::resolvePath(const QString &relative) const
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Absolute paths skip the case matching entirely; backslashes were already turned into "/"
    // above.
    if (QDir::isAbsolutePath(rel))
        return QDir::cleanPath(rel);
    QString path = m_programFolder;
    // Empty parts are skipped, so "DB//x.db" resolves like "DB/x.db". Each level is matched inside
    // the folder built so far.
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        path += QLatin1Char('/') + findEntry(QDir(path), part);
    return path;
}

QString ProgramContext::subFolder(const QString &name) const
{
    if (name.isEmpty())
        return m_programFolder + QLatin1Char('/');
    const QString path = resolvePath(name);
    QDir().mkpath(path);
    return path + QLatin1Char('/');
}

void ProgramContext::readWorkstation()
{
    // The names are cut to fixed lengths: computer name 50, user name 29. hostName is taken from
    // the already-shortened computer name.
    computerName = QSysInfo::machineHostName().left(50);
    hostName = computerName.left(100);
    // USER is read first, LOGNAME only when USER is unset.
    windowsUserName = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")).left(29);
    ipAddress.clear();
    const auto addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &a : addresses) {
        // The first IPv4 address that is not loopback is kept; with none, ipAddress stays empty.
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            ipAddress = a.toString();
            break;
        }
    }
    turkishSystem = isTurkishSystem(QLocale::system());
}

bool ProgramContext::isTurkishSystem(const QLocale &locale)
{
    // A locale that names no language counts as Turkish, as the header explains.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return true;
    const QString names = locale.nativeLanguageName() + QLatin1Char(' ')
                          + QLocale::languageToString(locale.language()) + QLatin1Char(' ')
                          + QLocale::territoryToString(locale.territory());
    // contains() is case-sensitive here, so both the upper-case and the mixed-case spellings are
    // listed.
    static const char *const turkish[] = {"TURKISH", "TURKEY", "TÜRKİYE", "TÜRKÇE",
                                          "Turkish", "Turkey", "Türkiye", "Türkçe"};
    for (const char *n : turkish) {
        if (names.contains(QString::fromUtf8(n)))
            return true;
    }
    return false;
}

void ProgramContext::setSessionLanguage(const QString &code)
{
    sessionLanguage = code;
    // Any code other than "tr", compared without case, is foreign; "TR" therefore is not.
    foreignLanguage = code.compare(QLatin1String("tr"), Qt::CaseInsensitive) != 0;
    // The listener is optional and is called only when one has been set.
    if (sessionLanguageChanged)
        sessionLanguageChanged(sessionLanguage);
}
