/*
 * Maps stored output numbers to OutputKind and supplies the chooser's menu texts.
 */
#include "output/OutputKind.h"

namespace OutputKinds {

QStringList chooserItems()
{
    return {QStringLiteral("&1-Ekran I"), QStringLiteral("&2-Ekran II"), QStringLiteral("&3-Excel Çıktısı"),
            QStringLiteral("&4-Dosyaya Ekle"), QStringLiteral("&5-Tasarımı Göster"),
            QStringLiteral("&6-Fast Report 3")};
}

OutputKind fromNumber(int number)
{
    // 0, 6 to 8, negatives and every other unlisted number all fall back to the screen.
    switch (number) {
    case 1: return OutputKind::ScreenDesigned;
    case 2: return OutputKind::Spreadsheet;
    case 3: return OutputKind::TextFile;
    case 4: return OutputKind::ShowTemplate;
    case 5: return OutputKind::Xml;
    case 9: return OutputKind::CharacterPrinter;
    default: return OutputKind::Screen;
    }
}

OutputKind fromSetting(const QString &value)
{
    bool ok = false;
    // Surrounding blanks are tolerated, so " 2 " gives Spreadsheet, while "2a" fails to parse and
    // gives Screen.
    const int number = value.trimmed().toInt(&ok);
    return ok ? fromNumber(number) : OutputKind::Screen;
}

} // namespace OutputKinds
