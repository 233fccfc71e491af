#pragma once

#include "MailAccount.h"

class TFSDM;

// The SMTP account in the settings store, section "Mail" (shared by every desk of the
// company). The password is kept in the protected form of the secrets the program must send
// (PasswordPrompts::protectedValue), never in the clear; a value still stored in the clear is
// read as it is and protected at the next write.
class MailSettings
{
public:
    static constexpr const char *Section = "Mail";
    static constexpr const char *ServerKey = "SMTP Sunucu";
    static constexpr const char *PortKey = "SMTP Port";
    static constexpr const char *SecurityKey = "SMTP Guvenlik"; // "0" none, "1" STARTTLS, "2" TLS
    static constexpr const char *UserKey = "SMTP Kullanici";
    static constexpr const char *PasswordKey = "SMTP Sifre";
    static constexpr const char *SenderAddressKey = "Gonderen Adres";
    static constexpr const char *SenderNameKey = "Gonderen Adi";
    static constexpr const char *CaFileKey = "SMTP Sertifika Dosyasi";

    // The protected form of a longer password would not fit the settings value.
    static constexpr int MaxPasswordLength = 75;

    explicit MailSettings(TFSDM &sdm);

    MailAccount read();
    // Writes every value; an empty password clears the stored one. Throws EException when the
    // password is longer than MaxPasswordLength.
    void write(const MailAccount &account);

private:
    TFSDM &m_sdm;
};
