#include "PasswordPrompts.h"

#include "PasswordProtector.h"
#include "app/TFSDM.h"
#include "core/ConnectionSettings.h"
#include "core/CoreServices.h"
#include "core/SettingsStore.h"
#include "core/Messages.h"

namespace {

// A stored value that unprotects into text a person types at a Turkish keyboard (printable
// Latin letters, digits and signs) is taken as protected. Clear text that happens to look like
// Base64 unprotects into random 16-bit characters, which this rejects in all but a vanishing
// share of cases.
bool typable(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isPrint() || c.unicode() >= 0x0250)
            return false;
    }
    return true;
}

} // namespace

PasswordPrompts::PasswordPrompts(SettingsStore &settings, const QString &passphrase, Prompt prompt)
    : m_settings(settings)
    , m_passphrase(passphrase)
    , m_prompt(std::move(prompt))
{
}

PasswordPrompts::PasswordPrompts(TFSDM &sdm)
    : PasswordPrompts(sdm.settings(), passphrase(sdm.connection()), installedPrompt())
{
}

PasswordPrompts::Prompt &PasswordPrompts::installedPrompt()
{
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

bool PasswordPrompts::storedValueMatches(const QString &typed, const QString &stored) const
{
    if (!stored.isEmpty()) {
        const std::optional<QString> plain = PasswordProtector(m_passphrase).unprotect(stored);
        if (plain && typable(*plain))
            return *plain == typed;
    }
    return stored == typed;
}

QString PasswordPrompts::protectedValue(const QString &plain) const
{
    return PasswordProtector(m_passphrase).protect(plain);
}

bool PasswordPrompts::allowed(const QString &caption, const QString &expected)
{
    const std::optional<QString> typed = m_prompt ? m_prompt(caption) : std::nullopt;
    if (typed && storedValueMatches(*typed, expected))
        return true;
    Messages::ShowMessage(deniedMessage());
    return false;
}

bool PasswordPrompts::askOperationPassword(const QString &operation)
{
    const QString expected = m_settings.ConfigRead(QStringLiteral("Sistem"), operation, QString());
    if (expected.isEmpty())
        return true;
    const CoreServices *cs = CoreServices::current();
    const QString giriniz = QStringLiteral(" Giriniz");
    return allowed(operation + (cs ? cs->tr(giriniz) : giriniz), expected);
}

bool PasswordPrompts::askSystemPassword()
{
    const QString expected = m_settings.ConfigRead(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QString());
    return allowed(QStringLiteral("Please Enter System Password"), expected);
}
