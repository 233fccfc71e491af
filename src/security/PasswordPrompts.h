#pragma once

#include <QString>
#include <functional>
#include <optional>

class CoreServices;
class ConnectionSettings;
class SettingsStore;
class TFSDM;

// Passwords that guard single operations ("Rapor Tasarıma Giriş Şifresi", "Rezervasyon İptal",
// ...) and the system password that guards design and administration actions. Both are
// settings of section "Sistem", stored as a hash (PasswordHash); a protected or clear value of
// an earlier version still matches and is replaced by the hash once it has been entered
// correctly. The prompt itself is a function, so that windows show the password dialog and
// tests answer from a script.
class PasswordPrompts
{
public:
    // The typed text, or no value when the dialog was cancelled.
    using Prompt = std::function<std::optional<QString>(const QString &caption)>;

    // `services` (optional) translates the texts of the prompts.
    PasswordPrompts(SettingsStore &settings, const QString &passphrase, Prompt prompt,
                    const CoreServices *services = nullptr);
    // The module's settings, passphrase and translation with the installed prompt.
    explicit PasswordPrompts(TFSDM &sdm);

    // Allowed without asking when the operation's setting is empty; otherwise the prompt opens
    // with the caption operation + " Giriniz" and the typed text must match.
    bool askOperationPassword(const QString &operation);
    // Always asks ("Please Enter System Password"); matches setting "Sistem"/"Sistem Şifresi"
    // (an empty setting matches an empty entry).
    bool askSystemPassword();

    // Sets an operation password (key = the operation's name) or, with SystemPasswordKey, the
    // system password: stored as a hash; an empty password clears the setting (not guarded).
    void setPassword(const QString &key, const QString &plain);
    static constexpr const char *SystemPasswordKey = "Sistem Şifresi";

    // Secrets the program must send (FTP, SMS) stay reversible: the protected form to store,
    // and the clear text of a protected (or still clear) value.
    QString protectedValue(const QString &plain) const;
    QString secretValue(const QString &stored) const;

    // The prompt the windows install at start-up (the password dialog).
    static Prompt &installedPrompt();

    // The passphrase of the installation: connection settings file, section "Guvenlik", key
    // "Sifre Anahtari"; written with the shipped default when missing.
    static QString passphrase(ConnectionSettings &connection);
    static constexpr const char *DefaultPassphrase = "Rv7kQ2zM";
    // Is the installation still on the shipped passphrase (which every copy of the program
    // knows)?
    static bool isDefaultPassphrase(const QString &passphrase);
    // The password given to new users that must be changed at the first login:
    // "Sistem"/"Gecici Sifre" (an empty setting turns the rule off).
    static QString temporaryPassword(SettingsStore &settings);

    static QString deniedMessage();

private:
    // The prompt's answer against the setting "Sistem"/key; a match on a value of an earlier
    // version (or of fewer iterations) rewrites it as a fresh hash.
    bool allowed(const QString &caption, const QString &key, const QString &expected);

    SettingsStore &m_settings;
    QString m_passphrase;
    Prompt m_prompt;
    const CoreServices *m_services;
};
