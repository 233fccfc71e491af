#pragma once

#include <QString>
#include <functional>

class TFSDM;

// The steps before a stored text report opens in the query dialog: the catalogue's
// preparation (update from the server, the list right on the report's name), the operation
// password "Raporlama Şifresi", and the file itself.
class ReportRunner
{
public:
    explicit ReportRunner(TFSDM &sdm);

    // Transfers with the update server: files relative to the program folder ("FR3/UYEKART.FR3"),
    // several joined with ";". True when the transfer went through. Empty until the update
    // service fills them.
    using ServerTransfer = std::function<bool(TFSDM &, const QString &files)>;
    static ServerTransfer &serverUpdate();
    static ServerTransfer &serverUpload();

    // True when the report may be opened; a refusal has been shown.
    bool prepare(const QString &name, const QString &version = QStringLiteral("1.0"));

    // With "Raporlar"/"Menudeki Raporlar Liste Yetkisi Ile Sinirli" "1" the session group
    // needs the list right on the report's name. The refusal, or "" when allowed.
    QString rightsRefusal(const QString &name);

private:
    void refuse(const QString &text);

    TFSDM &m_sdm;
};
