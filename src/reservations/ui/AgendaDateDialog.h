#pragma once

#include "forms/ui/TFSimple.h"

#include <QDate>

#include <functional>
#include <optional>

class QCalendarWidget;

// "Tarihe Git": the day the agenda moves to. A month to click in, the agenda's day chosen at
// start; "&Tamam" or a double-click on a day takes it.
//
//   if (const auto day = AgendaDateDialog::ask(this, Scheduler->firstDay()))
//       Scheduler->goToDate(*day);
class AgendaDateDialog : public TFSimple
{
    Q_OBJECT
public:
    explicit AgendaDateDialog(QWidget *parent = nullptr);

    // Shows the dialog modally on `day`; the chosen day, or none when it was cancelled.
    static std::optional<QDate> ask(QWidget *parent, const QDate &day);
    // Runs with every dialog ask() makes, before it is shown (tests answer it through this).
    static std::function<void(AgendaDateDialog &)> &onCreated();

    void setDate(const QDate &day);
    QDate date() const;

    QCalendarWidget *Takvim;
};
