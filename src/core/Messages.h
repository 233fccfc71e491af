#pragma once

#include <QString>

// The message functions every window and service uses, beside the dialog seam they go
// through (tests script the answers). All but ask pass their text through the message
// translation, CoreServices::translate, which start-up connects to the translation store.
namespace Messages {

void ShowMessage(const QString &text);   // message window, "&Evet" only
bool Confirm(const QString &text);       // message window, true only for "&Evet"
bool ConfirmDestructive(const QString &text); // the same with "&Hayır" as the default button
void Warning(const QString &text);       // system box, warning icon
void Error(const QString &text);         // system box, error icon
bool Ask(const QString &text);           // system box Yes/No/Cancel, true only for Yes; not translated
[[noreturn]] void Stop(const QString &text); // raises EException ("Program Akışı Durduruldu" when empty)

} // namespace Messages
