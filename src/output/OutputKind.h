#pragma once

#include <QString>
#include <QStringList>

// Where a list or a text report goes. The number is the one stored in the terminal setting
// "Printer" / "Listeden Çıktı Türü ..." and held for the run in ProgramContext::listOutputKind.
enum class OutputKind {
    Screen = 0,           // the text viewer
    ScreenDesigned = 1,   // the designed-report preview (text reports)
    Spreadsheet = 2,      // .xlsx, or CSV by setting
    TextFile = 3,
    ShowTemplate = 4,     // open the template in the editor instead of output
    Xml = 5,              // XML file, or the designed report of a list template
    CharacterPrinter = 9, // raw job on a character printer (setting only)
};

namespace OutputKinds {
// The chooser's items, index = kind 0..5.
QStringList chooserItems();
// A stored value; anything that is not a known whole number counts as the screen.
OutputKind fromSetting(const QString &value);
OutputKind fromNumber(int number);
} // namespace OutputKinds
