/*
 * Reads and writes the mail account as string values in one section of the session's settings
 * store, one key per field. read() trims each value, turns the stored security number into the
 * enum, and falls back to that security's default port when the stored port is missing, not a
 * number or out of range. The password passes through PasswordPrompts: secretValue on the way in,
 * protectedValue on the way out. write() checks both password lengths before it stores any key, so
 * a refused password leaves every stored value as it was.
 */
#include "MailSettings.h"

#include "core/EException.h"
#include "core/SettingsStore.h"
#include "security/PasswordPrompts.h"
#include "session/TFSDM.h"

namespace {

// A new helper is made for each read or write, from the session's settings and the passphrase
// taken from its connection.
PasswordPrompts secrets(TFSDM &sdm)
{
    return PasswordPrompts(sdm.settings(), PasswordPrompts::passphrase(sdm.connection()), {});
}

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

MailSettings::MailSettings(TFSDM &sdm)
    : m_sdm(sdm)
{
}

MailAccount MailSettings::read()
{
    SettingsStore &s = m_sdm.settings();
    const QString section = key(Section);
    MailAccount a;
    a.server = s.ConfigRead(section, key(ServerKey), QString()).trimmed();
    const int security
        = s.ConfigRead(section, key(SecurityKey), QStringLiteral("1")).trimmed().toInt();
    // Only 0 and 2 are told apart: "2" gives Tls, while "0" or any text that is not a number
    // (toInt gives 0) gives None. "1", a missing key (the default "1") or any other number gives
    // StartTls.
    a.security = security == 0 ? MailAccount::Security::None
        : security == 2        ? MailAccount::Security::Tls
                               : MailAccount::Security::StartTls;
    bool ok = false;
    const int port
        = s.ConfigRead(section, key(PortKey), QString::number(MailAccount::defaultPort(a.security)))
              .trimmed()
              .toInt(&ok);
    // Example: a stored "70000" or "abc" under Tls gives defaultPort(Tls). The default string
    // passed above is that same port, so a missing key ends the same way.
    a.port = ok && port > 0 && port <= 65535 ? port : MailAccount::defaultPort(a.security);
    a.user = s.ConfigRead(section, key(UserKey), QString()).trimmed();
    const QString stored = s.ConfigRead(section, key(PasswordKey), QString());
    // An empty stored value means no password and is never passed to secretValue.
    a.password = stored.isEmpty() ? QString() : secrets(m_sdm).secretValue(stored);
    a.senderAddress = s.ConfigRead(section, key(SenderAddressKey), QString()).trimmed();
    a.senderName = s.ConfigRead(section, key(SenderNameKey), QString()).trimmed();
    a.caFile = s.ConfigRead(section, key(CaFileKey), QString()).trimmed();
    return a;
}

void MailSettings::write(const MailAccount &a)
{
    SettingsStore &s = m_sdm.settings();
    const QString section = key(Section);
    // The protected form is made first so that its own length can be checked against the store's
    // value limit, as well as the plain length.
    const QString password
        = a.password.isEmpty() ? QString() : secrets(m_sdm).protectedValue(a.password);
    // the settings column would cut a longer value, and a cut value never unprotects
    if (a.password.size() > MaxPasswordLength || password.size() > SettingsStore::MaxValueLength)
        AbortWith(QStringLiteral("Mail şifresi çok uzun; en fazla 75 karakter olabilir."));
    s.ConfigWrite(section, key(ServerKey), a.server.trimmed());
    s.ConfigWrite(section, key(PortKey), QString::number(a.port));
    s.ConfigWrite(section, key(SecurityKey), QString::number(int(a.security)));
    s.ConfigWrite(section, key(UserKey), a.user.trimmed());
    s.ConfigWrite(section, key(PasswordKey), password);
    s.ConfigWrite(section, key(SenderAddressKey), a.senderAddress.trimmed());
    s.ConfigWrite(section, key(SenderNameKey), a.senderName.trimmed());
    s.ConfigWrite(section, key(CaFileKey), a.caFile.trimmed());
}
