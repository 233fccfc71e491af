/*
 * Reads a stored text report into a ReportFile: locate picks the file, load reads and splits it,
 * and fromLines takes the statement, output type, title and condition parameters from the lines.
 * The parameters come from the layout's band lines, or from every line in ".SBL" files, parsed by
 * paramsOf through the text report engine's band reader. Helpers also write the report's copies
 * beside the program and append it to the user's menu file.
 */
#include "reports/ReportFile.h"

#include "output/TextReportBand.h"

#include "core/EException.h"
#include "core/IniFile.h"
#include "core/ProgramContext.h"
#include "core/SqlDialect.h"
#include "core/TurkishText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

bool holdsFolder(const QString &name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
}

bool writeLines(const QString &path, const QStringList &lines)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file unchanged.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(lines.join(QLatin1Char('\n')).toUtf8());
    f.write("\n");
    return f.commit();
}

} // namespace

QString ReportFile::locate(const ProgramContext &context, const QString &name)
{
    // A name with either separator is used as the path itself, with separators normalised to "/".
    if (holdsFolder(name))
        return QDir::fromNativeSeparators(name);
    if (context.sqlServerMode) {
        const QString server = context.resolvePath(QStringLiteral("RprSS/") + name);
        if (QFileInfo(server).isFile())
            return server;
    }
    return context.reportPath(name);
}

ReportFile ReportFile::load(const ProgramContext &context, const QString &name)
{
    const QString path = locate(context, name);
    // A missing file and an unreadable one raise the same message.
    if (!QFileInfo(path).isFile())
        throw EException(QStringLiteral("Rapor Dosyasi Bulunamadi ") + path);
    bool ok = false;
    QString text = IniFile::readText(path, &ok);
    if (!ok)
        throw EException(QStringLiteral("Rapor Dosyasi Bulunamadi ") + path);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Dropping the empty piece after the final line end keeps lines equal to the file's real
    // lines.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return fromLines(context, name, path, lines);
}

ReportFile ReportFile::fromLines(const ProgramContext &context, const QString &name,
                                 const QString &path, const QStringList &lines)
{
    ReportFile r;
    r.name = name;
    r.path = path;
    r.lines = lines;
    r.sql = lines.value(0).trimmed();
    // today's date as the report runs, as in the layouts' own statements
    const SqlDialect &dialect = SqlDialect::forDriver(context.sqlServerMode ? QStringLiteral("QPSQL")
                                                                            : QStringLiteral("QSQLITE"));
    // Every occurrence of "BUGUN" is replaced, using the server dialect's date literal in server
    // mode and SQLite's otherwise.
    r.sql.replace(QLatin1String("BUGUN"), dialect.dateLiteral(context.today()));
    QString type = lines.value(1);
    type.remove(QLatin1Char(' '));
    // Spaces are removed before toInt, and a line that is still not a number gives type 0.
    r.outputType = type.toInt();
    r.hasDesign = QFileInfo(context.resolvePath(context.reportFolderFr3 + QLatin1Char('/')
                                                + r.designName()))
                      .isFile();
    if (r.outputType == DesignedType && !r.hasDesign)
        r.outputType = 2;
    // the statement and type lines hold neither the title nor parameters
    const bool everyLine = QFileInfo(name).suffix().compare(QLatin1String("SBL"), Qt::CaseInsensitive) == 0;
    // The title is the first line from the third on that titleOf accepts; the parameter scan of
    // the same lines goes on after it.
    for (int i = 2; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (r.title.isEmpty())
            r.title = titleOf(line);
        const bool band = line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'));
        if (!band && !everyLine)
            continue;
        for (const Param &p : paramsOf(line)) {
            // A field named twice keeps its first type, since param compares names without regard
            // to case.
            if (!r.param(p.field))
                r.params.append(p);
        }
    }
    return r;
}

QString ReportFile::titleOf(const QString &line)
{
    QString upper = TurkishText::upper(line);
    // The variants, uppercased the Turkish way, are folded into "REPORT" so one test covers them;
    // the line itself, not the uppercased copy, is returned.
    for (const char *variant : {"LİSTESİ", "R A P O R U", "RAPORU", "L İ S T E S İ", "L I S T", "LIST",
                                "R E P O R T"})
        upper.replace(QString::fromUtf8(variant), QStringLiteral("REPORT"));
    return upper.contains(QLatin1String("REPORT")) ? line.trimmed() : QString();
}

QVector<ReportFile::Param> ReportFile::paramsOf(const QString &line)
{
    QVector<Param> out;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    auto add = [&out](const QString &name, QChar type) {
        if (!identifier.match(name).hasMatch())
            return; // field positions (".05") and the like name no condition field
        const QChar t = type.toUpper();
        // Names are stored uppercased, and any type letter other than N or D becomes the null
        // (text) type.
        out.append({name.toUpper(), (t == QLatin1Char('N') || t == QLatin1Char('D')) ? t : QChar()});
    };
    if (!line.contains(QLatin1Char('['))) {
        // a ".SBL" line without brackets names one field
        QString run = line.trimmed();
        // Example: "TARIH :D" becomes "TARIH " with type 'D', and then "TARIH" once spaces are
        // removed.
        const int colon = run.indexOf(QLatin1Char(':'));
        const QChar type = colon >= 0 && colon + 1 < run.size() ? run.at(colon + 1) : QChar();
        if (colon >= 0)
            run = run.left(colon);
        add(run.remove(QLatin1Char(' ')), type);
        return out;
    }
    // the placeholders read exactly as the text report engine reads the band line
    const bool band = line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'));
    // A bracket line without braces is wrapped in them so the band parser reads it as a band.
    const TextReportBand parsed(band ? line : QLatin1Char('{') + line + QLatin1Char('}'));
    for (const TextReportBand::FieldRef &f : parsed.fieldRefs())
        add(f.name, f.type);
    return out;
}

const ReportFile::Param *ReportFile::param(const QString &field) const
{
    // The pointer points into params and is only good while params is not changed.
    for (const Param &p : params) {
        if (p.field.compare(field, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

bool ReportFile::mentionsBranch() const
{
    return sql.contains(QLatin1String("SUBEID"), Qt::CaseInsensitive);
}

QString ReportFile::templateName() const
{
    return QFileInfo(QDir::fromNativeSeparators(name)).fileName();
}

QString ReportFile::designName() const
{
    // Example: "RPRTSR/F401.TXT" gives "F401.FR3"; only the last suffix is dropped.
    return QFileInfo(templateName()).completeBaseName() + QStringLiteral(".FR3");
}

bool ReportFile::writeCopies(const ProgramContext &context) const
{
    const QString file = templateName();
    // Both writes are made even when the first fails; the result is true only when both succeed.
    const bool copy = writeLines(context.subFolder(QStringLiteral("Rprs")) + file, lines);
    const bool layout = writeLines(context.subFolder(QStringLiteral("Tsr")) + file, lines.mid(2));
    return copy && layout;
}

bool ReportFile::addToUserMenu(const ProgramContext &context, const QString &title,
                               const QString &fileName)
{
    QString path = context.userMenuFile;
    // Without a configured menu file, the file is named after the computer in the "MNU" subfolder.
    if (path.isEmpty())
        path = context.subFolder(QStringLiteral("MNU")) + context.computerName + QStringLiteral(".MNU");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // a file that does not end its last line gets the line end first
    if (f.size() > 0) {
        QFile r(path);
        // A second read handle checks the existing last byte, because the append handle's position
        // is at the end.
        if (r.open(QIODevice::ReadOnly) && r.seek(f.size() - 1) && r.read(1) != "\n")
            f.write("\n");
    }
    f.write((title + QLatin1Char('=') + fileName + QLatin1Char('\n')).toUtf8());
    return f.error() == QFileDevice::NoError;
}
