#pragma once

#include <QString>
#include <QStringList>

class TFSDM;

// The designed reports a list form offers ("RPRTSR/<form name>"): the file list, renaming,
// deleting into the folder's "SIL", copying beside itself, and the printer remembered per
// workstation (per file when "Rapor Seç"/"Form Adı bazinda Yazici Sabitlensin" is "1").
// Refusals and questions go through the dialog seam; the window only shows the result.
class ReportChooser
{
public:
    ReportChooser(TFSDM &sdm, const QString &formName);

    // "RPRTSR/<form name>", as written into printer keys and handed to the update service.
    QString folderName() const { return m_folderName; }
    // The folder on disk with a trailing "/", created when missing.
    QString folder() const;
    // The report files of the folder, sorted (folders such as "SIL" are not listed).
    QStringList files() const;
    QString filePath(const QString &fileName) const;

    // "<base path><separator><n>" with the first n from 1 that names no existing entry.
    static QString firstFree(const QString &basePath, const QString &separator);
    // The reason a new name cannot be used in the folder ("" when it can): empty, a path, or
    // the name of another entry (letter case aside).
    QString nameRefusal(const QString &fileName, const QString &newName) const;

    // Asks "Yeni adı" and renames within the folder; the new name, or "" when nothing changed.
    QString rename(const QString &fileName);
    // After the confirmation, moves the file into "SIL" as "<name> Sil-<n>"; the new path or "".
    QString remove(const QString &fileName);
    // Copies the file beside itself as "<name> Kopya <n>"; the new file name or "".
    QString copy(const QString &fileName);

    // Printer memory: the key of the workstation setting "StdPrinter" for a file.
    bool printerPerFile(); // reads the switch (and keeps it for the keys after)
    bool perFile() const { return m_perFile; }
    QString printerKey(const QString &fileName) const;
    QString rememberedPrinter(const QString &fileName);
    void rememberPrinter(const QString &fileName, const QString &printer);

    // Download the folder ("RPRTSR/<form>") / upload a file ("RPRTSR/<form>/<file>") through
    // the catalogue's server transfers; false when not done (the reason shown).
    bool update();
    bool uploadFile(const QString &fileName);

private:
    QString tr(const QString &text) const;

    TFSDM &m_sdm;
    QString m_formName;
    QString m_folderName;
    bool m_perFile = false;
};
