#pragma once

#include <QString>

// The digit form of the database password in the connection settings file: three decimal
// digits per character, in reverse character order, each the character code minus an offset.
namespace PasswordDigits {

constexpr int Offset = 11;

QString EncodePassword(const QString &plain);
// Throws EException when a group is not made of digits.
QString DecodePassword(const QString &digits);

} // namespace PasswordDigits
