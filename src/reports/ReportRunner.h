#pragma once

#include <QString>
#include <functional>

class TFSDM;

// The steps before a stored text report opens in the query dialog: the copy from the update
// server, the list right on the report's name (when reports are limited to it), the
// operation password "Raporlama Şifresi", and the file itself.
class ReportRunner
{
public:
    explicit ReportRunner(TFSDM &sdm);

    // Fetches a newer copy of the report (and its design) from the update server; empty
    // until the update service fills it.
    using ServerUpdate = std::function<void(TFSDM &, const QString &name, const QString &version)>;
    static ServerUpdate &serverUpdate();

    // True when the report may be opened; a refusal has been shown.
    bool prepare(const QString &name, const QString &version = QStringLiteral("1.0"));

    // With "Raporlar"/"Menudeki Raporlar Liste Yetkisi Ile Sinirli" "1" the session group
    // needs the list right on the report's name. The refusal, or "" when allowed.
    QString rightsRefusal(const QString &name);

private:
    void refuse(const QString &text);

    TFSDM &m_sdm;
};
