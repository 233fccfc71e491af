/*
 * Turns report lines into a character printer's spool file. read builds the Options from the
 * terminal settings. pagedLines adds the condensed character, the form feeds and the repeated
 * header lines, and uses findPageHeader when no header is given. fileBytes encodes those lines in
 * the code page with CR LF, and writeSpoolFile stores the bytes under a name that no other file
 * has.
 */
#include "output/CharacterPrinting.h"

#include "output/CodePage.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>

namespace {
const QString Section = QStringLiteral("Printer");
const int SpoolNameTries = 10000;
} // namespace

CharacterPrinting::Options CharacterPrinting::read(SettingsStore &settings)
{
    Options o;
    o.condensed = settings.TerminalConfigRead(Section, QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"),
                                              QStringLiteral("1"))
                  == QLatin1String("1");
    bool ok = false;
    const int lines = settings.TerminalConfigRead(Section, QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55"))
                          .trimmed()
                          .toInt(&ok);
    // A count that is not a number, or is zero or negative, turns paging off, as 0 does in
    // Options: "abc" or "-5" both give 0.
    o.linesPerPage = ok && lines > 0 ? lines : 0;
    o.finalFormFeed = settings.TerminalConfigRead(Section, QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("1"))
                      == QLatin1String("1");
    const QString page = settings.TerminalConfigRead(Section, QStringLiteral("DOS Kod Sayfasi"), QStringLiteral("IBM857"))
                             .trimmed();
    // A setting of only blanks also falls back to IBM857, because the text is trimmed first.
    o.codePage = page.isEmpty() ? QStringLiteral("IBM857") : page;
    return o;
}

QStringList CharacterPrinting::findPageHeader(const QStringList &lines)
{
    // Scanning starts at the fourth line, so the line returned before the rule is at least the
    // third.
    for (int i = 3; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.contains(QLatin1String("-- --")) || line.contains(QLatin1String("--  --")))
            return {lines.at(i - 1), line};
    }
    return {};
}

QStringList CharacterPrinting::pagedLines(const QStringList &lines, const QStringList &pageHeader,
                                          const Options &options)
{
    // Empty input gives no lines at all, not even the final form feed.
    if (lines.isEmpty())
        return {};
    QStringList source = lines;
    if (options.condensed)
        source[0] += QChar(15);
    bool headerGiven = false;
    // A header made only of empty strings counts as none, so the report's own header is searched
    // for.
    for (const QString &h : pageHeader)
        headerGiven = headerGiven || !h.isEmpty();
    const QStringList header = headerGiven ? pageHeader : findPageHeader(lines);

    QStringList out;
    out.reserve(source.size() + 8);
    const int step = options.linesPerPage - 1;
    for (int i = 0; i < source.size(); ++i) {
        const bool pageEnd = options.linesPerPage > 0 && step > 0 && i > 0 && i % step == 0
                             && i != source.size() - 1;
        if (!pageEnd) {
            out << source.at(i);
            continue;
        }
        out << source.at(i) + QChar(12);
        // An empty header adds nothing, so the page break is then only the form feed.
        out << header;
    }
    if (options.finalFormFeed)
        out << QString(QChar(12));
    return out;
}

QByteArray CharacterPrinting::fileBytes(const QStringList &lines, const QStringList &pageHeader,
                                        const Options &options)
{
    QByteArray bytes;
    for (const QString &line : pagedLines(lines, pageHeader, options)) {
        bytes += CodePage::encode(line, options.codePage);
        bytes += "\r\n";
    }
    return bytes;
}

QString CharacterPrinting::writeSpoolFile(const QString &folder, const QByteArray &bytes, QString *errorText)
{
    if (!QDir().mkpath(folder)) {
        if (errorText)
            *errorText = QStringLiteral("Klasör oluşturulamadı : ") + QDir::toNativeSeparators(folder);
        return {};
    }
    const QDir dir(folder);
    for (int n = 0; n < SpoolNameTries; ++n) {
        QFile file(dir.filePath(QStringLiteral("Dokum") + QString::number(n) + QStringLiteral(".Txt")));
        // NewOnly fails for an existing file, so the loop moves on to the next number instead of
        // overwriting.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString why = file.errorString();
            file.close();
            // A partly written file is removed, so no short spool file stays behind.
            file.remove();
            if (errorText)
                *errorText = QStringLiteral("Dosya yazılamadı : ") + QDir::toNativeSeparators(file.fileName())
                             + QStringLiteral(" (") + why + QLatin1Char(')');
            return {};
        }
        file.close();
        return file.fileName();
    }
    if (errorText)
        *errorText = QStringLiteral("Yazıcı dosyası oluşturulamadı : ") + QDir::toNativeSeparators(folder);
    return {};
}
