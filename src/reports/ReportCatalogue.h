#pragma once

#include <QString>

class TFSDM;

// Where report files live and what happens before one is used by name: the copy of a design
// into the working language's folder, the update from the server, and the list right on the
// report's name. Text reports and designed reports share these steps.
class ReportCatalogue
{
public:
    enum class Kind { Text, Designed };

    explicit ReportCatalogue(TFSDM &sdm);

    // Folders below the program folder, with a trailing "/", created when missing. The text,
    // design and third report folders carry the working language's suffix ("FR3_de").
    QString textFolder() const;
    QString designFolder() const;
    QString frfFolder() const;
    // "RPRTSR/" + the list form's name: the designs the report chooser of that form offers.
    QString chooserFolder(const QString &formName) const;
    QString layoutFolder() const; // "Tsr"
    QString exportFolder() const; // "Export"
    QString logoFolder() const; // "LOGO"
    // LOGO/LOGO.JPG (whether it exists or not).
    QString logoPath() const;

    // A design of the design folder; a text report of the text folder (the name as it is).
    QString designPath(const QString &name) const;
    QString textPath(const QString &name) const;
    // "F401.RPR" -> "F401.FR3" (the design twin of a text report; other names unchanged).
    static QString designTwin(const QString &name);

    // Copies a design the language folder lacks: German and the others from the English
    // folder when it has the file, else from the base folder; English from the base folder.
    // True when the design is in the folder afterwards (or the session is Turkish and the
    // base folder is the language folder).
    bool copyLanguageDesign(const QString &name) const;

    // The update from the server when "ftp"/"Raporlari Otomatik ftp sitesinden guncelle" is
    // not "0" and the local copy is missing or of another version than "Rapor Versiyon"/name.
    // The version is recorded only after a download that succeeded and left a fresh file, so
    // an update that failed is tried again at the next run. True when an update came.
    bool update(Kind kind, const QString &name, const QString &version) const;
    // Is an update of that local file due (setting aside the automatic-update switch)?
    bool updateDue(const QString &localPath, const QString &name, const QString &version) const;

    // With "Raporlar"/"Menudeki Raporlar Liste Yetkisi Ile Sinirli" "1" the session group
    // needs the list right on the report's name: the translated refusal, or "" when allowed.
    QString rightsRefusal(const QString &name) const;

    // The shared preparation of a report by name: the language copy (designs), the update and
    // the rights. False after the refusal has been shown.
    bool prepare(Kind kind, const QString &name, const QString &version) const;

    // The upload password ("Sistem"/UploadPasswordKey, stored like the operation passwords).
    // Nothing matches while it is not set: uploads stay closed until somebody sets it.
    bool uploadPasswordMatches(const QString &typed) const;
    static constexpr const char *UploadPasswordKey = "Ftp Upload Şifresi";

    // Transfers with the update server through `ReportRunner`'s hooks, by paths relative to
    // the program folder (several joined with ";"). A missing service is said. True when the
    // transfer went through.
    bool download(const QString &files) const;
    // The same after the upload password: none set is said without asking; the entry is asked
    // as "ftp upload şifresi" in a box titled "Zomar"; a wrong one is refused.
    bool upload(const QString &files) const;

private:
    TFSDM &m_sdm;
};
