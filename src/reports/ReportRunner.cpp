#include "reports/ReportRunner.h"

#include "reports/ReportFile.h"
#include "security/PasswordPrompts.h"
#include "security/Rights.h"
#include "session/TFSDM.h"

#include <QFileInfo>

ReportRunner::ReportRunner(TFSDM &sdm)
    : m_sdm(sdm)
{
}

ReportRunner::ServerUpdate &ReportRunner::serverUpdate()
{
    static ServerUpdate update;
    return update;
}

QString ReportRunner::rightsRefusal(const QString &name)
{
    if (m_sdm.ConfigRead(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"),
                         QStringLiteral("0"))
        != QLatin1String("1"))
        return {};
    if (Rights(m_sdm.services()).canList(m_sdm.UserG, name))
        return {};
    return name + m_sdm.services().tr(QStringLiteral(" raporunu almaya yetkili degilsiniz."));
}

void ReportRunner::refuse(const QString &text)
{
    m_sdm.ui().message(UiSeam::Kind::Error, text);
}

bool ReportRunner::prepare(const QString &name, const QString &version)
{
    if (name.trimmed().isEmpty())
        return false;
    if (serverUpdate())
        serverUpdate()(m_sdm, name, version);
    const QString refusal = rightsRefusal(name);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return false;
    }
    if (!PasswordPrompts(m_sdm).askOperationPassword(QStringLiteral("Raporlama Şifresi")))
        return false;
    const QString path = ReportFile::locate(m_sdm.context(), name);
    if (!QFileInfo(path).isFile()) {
        const ProgramContext &c = m_sdm.context();
        const QString folder = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
                                   ? QString()
                                   : c.subFolder(c.reportFolderRpr);
        refuse(folder + name + m_sdm.services().tr(QStringLiteral(" Dosyası Bulunamadı")));
        return false;
    }
    return true;
}
