/*
 * Asks for operation and system passwords through a replaceable prompt function and checks the
 * answer against settings of section "Sistem" with PasswordHash::checkSetting. The TFSDM
 * constructor hands the main one the module's settings, the installation passphrase and a copy of
 * the process-wide installed prompt, so that prompt must be assigned before such an object is
 * built. allowed() is the shared path for both kinds: no answer counts as a mismatch and shows the
 * denial message, and a match on an older form rewrites the setting as a fresh hash through
 * setPassword. Reversible secrets go through PasswordProtector with the same passphrase.
 */
#include "PasswordPrompts.h"

#include "PasswordHash.h"
#include "PasswordProtector.h"
#include "session/TFSDM.h"
#include "core/ConnectionSettings.h"
#include "core/CoreServices.h"
#include "core/EException.h"
#include "core/SettingsStore.h"
#include "core/Messages.h"

PasswordPrompts::PasswordPrompts(SettingsStore &settings, const QString &passphrase, Prompt prompt,
                                 const CoreServices *services)
    : m_settings(settings)
    , m_passphrase(passphrase)
    , m_prompt(std::move(prompt))
    , m_services(services)
{
}

PasswordPrompts::PasswordPrompts(TFSDM &sdm)
    : PasswordPrompts(sdm.settings(), passphrase(sdm.connection()), installedPrompt(), &sdm.services())
{
}

PasswordPrompts::Prompt &PasswordPrompts::installedPrompt()
{
    // One function-local instance per process, empty until the windows assign it; an object built
    // while it is empty refuses every request.
    static Prompt prompt;
    return prompt;
}

QString PasswordPrompts::passphrase(ConnectionSettings &connection)
{
    return connection.DatabaseIniRead(QStringLiteral("Guvenlik"), QStringLiteral("Sifre Anahtari"),
                                      QString::fromLatin1(DefaultPassphrase));
}

QString PasswordPrompts::temporaryPassword(SettingsStore &settings)
{
    return settings.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Gecici Sifre"), QStringLiteral("123"));
}

QString PasswordPrompts::deniedMessage()
{
    return QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !");
}

bool PasswordPrompts::isDefaultPassphrase(const QString &passphrase)
{
    return passphrase == QLatin1String(DefaultPassphrase);
}

void PasswordPrompts::setPassword(const QString &key, const QString &plain)
{
    // An empty password writes an empty value, which askOperationPassword reads as "not guarded";
    // PasswordHash::hash can throw EException.
    m_settings.ConfigWrite(QStringLiteral("Sistem"), key,
                           plain.isEmpty() ? QString() : PasswordHash::hash(plain));
}

QString PasswordPrompts::protectedValue(const QString &plain) const
{
    return PasswordProtector(m_passphrase).protect(plain);
}

QString PasswordPrompts::secretValue(const QString &stored) const
{
    return PasswordHash::settingPlain(stored, m_passphrase);
}

bool PasswordPrompts::allowed(const QString &caption, const QString &key, const QString &expected)
{
    // With no prompt installed, or a cancelled dialog, typed has no value and the default Check
    // (matches false) leads to the denial.
    const std::optional<QString> typed = m_prompt ? m_prompt(caption) : std::nullopt;
    const PasswordHash::Check check =
        typed ? PasswordHash::checkSetting(*typed, expected, m_passphrase) : PasswordHash::Check();
    if (!check.matches) {
        Messages::ShowMessage(deniedMessage());
        return false;
    }
    // A failed rewrite must not turn a correct entry into a refusal, so the exception is swallowed
    // here.
    if (check.rehash) {
        try {
            setPassword(key, *typed);
        } catch (const EException &) {
            // the old value stays; it is rewritten at the next correct entry
        }
    }
    return true;
}

bool PasswordPrompts::askOperationPassword(const QString &operation)
{
    const QString expected = m_settings.ConfigRead(QStringLiteral("Sistem"), operation, QString());
    // An empty setting means the operation is not guarded, so no dialog opens.
    if (expected.isEmpty())
        return true;
    const QString giriniz = QStringLiteral(" Giriniz");
    // Only the suffix is translated, and only when services were given.
    return allowed(operation + (m_services ? m_services->tr(giriniz) : giriniz), operation, expected);
}

bool PasswordPrompts::askSystemPassword()
{
    const QString key = QString::fromUtf8(SystemPasswordKey);
    const QString expected = m_settings.ConfigRead(QStringLiteral("Sistem"), key, QString());
    // No shortcut for an empty setting: the dialog always opens, and checkSetting matches an empty
    // entry only against an empty value.
    return allowed(QStringLiteral("Please Enter System Password"), key, expected);
}
