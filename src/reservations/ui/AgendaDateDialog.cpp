/*
 * A modal "Tarihe Git" dialog that picks the agenda's day from a calendar laid into the inherited
 * Panel3. ask() builds it, sets the starting day, lets the onCreated() hook act on it, runs it,
 * and returns the selected day, or nothing when it is not accepted.
 */
#include "reservations/ui/AgendaDateDialog.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

AgendaDateDialog::AgendaDateDialog(QWidget *parent)
    : TFSimple(parent)
{
    setObjectName(QStringLiteral("FAjandaTarih"));
    setWindowTitle(QStringLiteral("Tarihe Git"));
    BtnPost->setText(QStringLiteral("&Tamam"));

    Takvim = new QCalendarWidget(Panel3);
    Takvim->setObjectName(QStringLiteral("Takvim"));
    Takvim->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    Takvim->setFirstDayOfWeek(Qt::Monday);
    Takvim->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto *layout = new QVBoxLayout(Panel3);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Takvim);
    // The calendar's activated signal (double-click or Enter on a day) accepts at once, like
    // "&Tamam".
    connect(Takvim, &QCalendarWidget::activated, this, [this] { accept(); });
}

std::function<void(AgendaDateDialog &)> &AgendaDateDialog::onCreated()
{
    // A single hook shared by every dialog, kept until it is reassigned.
    static std::function<void(AgendaDateDialog &)> hook;
    return hook;
}

std::optional<QDate> AgendaDateDialog::ask(QWidget *parent, const QDate &day)
{
    AgendaDateDialog dialog(parent);
    dialog.setDate(day);
    if (onCreated())
        onCreated()(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.date();
}

void AgendaDateDialog::setDate(const QDate &day)
{
    // An invalid day opens the calendar on today.
    Takvim->setSelectedDate(day.isValid() ? day : QDate::currentDate());
}

QDate AgendaDateDialog::date() const
{
    return Takvim->selectedDate();
}
