/*
 * Thin wrappers that route each message through the UiSeam of the current CoreServices. When there
 * are no services or no seam, the messages are dropped and the questions answer false. Text is
 * translated through CoreServices::tr when services exist; otherwise it is shown as given.
 */
#include "Messages.h"

#include "CoreServices.h"
#include "EException.h"
#include "UiSeam.h"

namespace Messages {

static UiSeam *seam()
{
    CoreServices *cs = CoreServices::current();
    return cs ? cs->ui : nullptr;
}

static QString tr(const QString &text)
{
    CoreServices *cs = CoreServices::current();
    return cs ? cs->tr(text) : text;
}

void ShowMessage(const QString &text)
{
    if (UiSeam *ui = seam())
        ui->message(UiSeam::Kind::Information, tr(text));
}

bool Confirm(const QString &text)
{
    UiSeam *ui = seam();
    return ui && ui->confirm(tr(text));
}

bool ConfirmDestructive(const QString &text)
{
    UiSeam *ui = seam();
    return ui && ui->confirm(tr(text), UiSeam::Default::No);
}

void Warning(const QString &text)
{
    if (UiSeam *ui = seam())
        ui->message(UiSeam::Kind::Warning, tr(text));
}

void Error(const QString &text)
{
    if (UiSeam *ui = seam())
        ui->message(UiSeam::Kind::Error, tr(text));
}

// Unlike the others, the text is passed on without translation.
bool Ask(const QString &text)
{
    UiSeam *ui = seam();
    return ui && ui->ask(text);
}

// Only hands the text to AbortWith.
void Stop(const QString &text)
{
    AbortWith(text);
}

} // namespace Messages
