/*
 * Builds the list window's date bar lazily. Until the bar is shown or a control is asked for, the
 * two dates live in m_firstDate and m_secondDate; build() then makes the edits, buttons and period
 * menu and copies those dates in. firstDate and secondDate read whichever store is current, and
 * give an invalid date for an edit at its minimum. The period menu, the month button and the day
 * buttons all end in setDates followed by filterRequested. Today comes from the today hook, then
 * the program context, then the system clock.
 */
#include "StdDateBar.h"

#include "core/CoreServices.h"
#include "core/ProgramContext.h"
#include "forms/GridFilterSql.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

// The edits' minimum date. At this date the special value text shows the edit as empty, and
// firstDate and secondDate report any date up to it as invalid.
const QDate EmptyDate(1900, 1, 1);

QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setMinimumDate(EmptyDate);
    e->setSpecialValueText(QStringLiteral(" "));
    e->setDate(EmptyDate);
    return e;
}

} // namespace

TStdDateBar::TStdDateBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PStdT"));
}

// The getters are const but need the controls, so the first one to be called makes them here
// through a const_cast.
const TStdDateBar &TStdDateBar::built() const
{
    if (!m_first)
        const_cast<TStdDateBar *>(this)->build();
    return *this;
}

void TStdDateBar::setVisible(bool visible)
{
    // The controls are made before the first show, so the layout exists when the bar appears.
    if (visible)
        build();
    QWidget::setVisible(visible);
}

void TStdDateBar::setFilterAction(QAction *action)
{
    // The action is kept for build() when the button does not exist yet.
    m_filterAction = action;
    if (m_filter)
        m_filter->setDefaultAction(action);
}

void TStdDateBar::build()
{
    // m_first marks the controls as made, so a second call returns at once.
    if (m_first)
        return;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_firstLabel = new QLabel(QStringLiteral("Ilk Tarih"), this);
    m_firstLabel->setObjectName(QStringLiteral("LSDTP1"));
    m_first = dateEdit(this, QStringLiteral("SDTP1"));
    m_secondLabel = new QLabel(QStringLiteral("Son Tarih"), this);
    m_secondLabel->setObjectName(QStringLiteral("LSDTP2"));
    m_second = dateEdit(this, QStringLiteral("SDTP2"));
    m_filter = new QToolButton(this);
    m_filter->setObjectName(QStringLiteral("BTarihFiltre"));
    if (m_filterAction)
        m_filter->setDefaultAction(m_filterAction);
    m_period = new QToolButton(this);
    m_period->setObjectName(QStringLiteral("BTarihAraligi"));
    m_period->setText(QStringLiteral("Tarih  Aralığı"));
    m_period->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(m_period);
    m_menu->setObjectName(QStringLiteral("mnuTarihAraligi"));
    m_menu->setTitle(QStringLiteral("Tarih  Aralığı"));
    // Each menu entry selects its period by its own name.
    for (const QString &name : periodNames())
        m_menu->addAction(name, this, [this, name] { selectPeriod(name); });
    m_period->setMenu(m_menu);
    m_month = new QToolButton(this);
    m_month->setObjectName(QStringLiteral("BBuAy"));
    m_month->setText(QStringLiteral("Bu Ay"));
    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("BOncekiGun"));
    m_previous->setText(QStringLiteral("<"));
    m_previous->setToolTip(QStringLiteral("Önceki Gün"));
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("BSonrakiGun"));
    m_next->setText(QStringLiteral(">"));
    m_next->setToolTip(QStringLiteral("Sonraki Gün"));
    for (QWidget *w : std::initializer_list<QWidget *>{m_firstLabel, m_first, m_secondLabel, m_second, m_filter,
                                                        m_period, m_previous, m_month, m_next})
        layout->addWidget(w);
    layout->addStretch(1);
    // The dates kept before the controls existed move into the new edits.
    setDates(m_firstDate, m_secondDate);

    // When the first date moves past the second, or the second is empty, the second takes the
    // first date. Example: setting the first to 10.03 while the second is 05.03 makes both 10.03.
    // Emptying the first leaves the second alone.
    connect(m_first, &QDateEdit::dateChanged, this, [this] {
        const QDate a = firstDate();
        const QDate b = secondDate();
        if (a.isValid() && (!b.isValid() || b < a))
            m_second->setDate(a);
    });
    connect(m_month, &QToolButton::clicked, this, [this] { selectPeriod(QStringLiteral("Bu Ay")); });
    connect(m_previous, &QToolButton::clicked, this, [this] { shiftDay(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { shiftDay(1); });
}

QStringList TStdDateBar::periodNames()
{
    return {QStringLiteral("Bugün"), QStringLiteral("Bu Hafta"), QStringLiteral("Bu Ay"), QStringLiteral("Geçen Ay"),
            QStringLiteral("Bu Yıl")};
}

QDate TStdDateBar::currentDay() const
{
    if (today)
        return today();
    CoreServices *cs = CoreServices::current();
    // Without a hook, the program context's day is used when services and a context exist;
    // otherwise the system date.
    return cs && cs->context ? cs->context->today() : QDate::currentDate();
}

QDate TStdDateBar::firstDate() const
{
    if (!m_first)
        return m_firstDate;
    return m_first->date() <= EmptyDate ? QDate() : m_first->date();
}

QDate TStdDateBar::secondDate() const
{
    if (!m_second)
        return m_secondDate;
    return m_second->date() <= EmptyDate ? QDate() : m_second->date();
}

void TStdDateBar::setDates(const QDate &first, const QDate &second)
{
    // Dates on or before EmptyDate are kept as invalid, matching what the edits report at their
    // minimum.
    m_firstDate = first.isValid() && first > EmptyDate ? first : QDate();
    m_secondDate = second.isValid() && second > EmptyDate ? second : QDate();
    if (!m_first)
        return;
    // An invalid date puts the edit at its minimum, which shows as empty.
    m_first->setDate(first.isValid() ? first : EmptyDate);
    m_second->setDate(second.isValid() ? second : EmptyDate);
}

void TStdDateBar::selectPeriod(const QString &name)
{
    const auto range = GridFilterSql::period(name, currentDay());
    // A name GridFilterSql does not know gives an invalid first date; then nothing changes and no
    // filter is requested.
    if (!range.first.isValid())
        return;
    setDates(range.first, range.second);
    // periodButton() builds the controls if needed, so picking a period before the bar is shown
    // still makes them.
    periodButton()->setText(name);
    emit filterRequested();
}

void TStdDateBar::shiftDay(int days)
{
    // Without a first date the day is counted from today. Example: with a first date of 10.03 and
    // days -1, both dates become 09.03.
    const QDate base = firstDate().isValid() ? firstDate() : currentDay();
    const QDate day = base.addDays(days);
    setDates(day, day);
    emit filterRequested();
}

void TStdDateBar::applyDefaultPeriod()
{
    // the tag is set on SDTP1, which a window that sets one has made
    const int tag = m_first ? m_first->property("Tag").toInt() : 0;
    // A bar whose controls are not made reads tag 0, and GridFilterSql decides which period that
    // gives.
    const auto range = GridFilterSql::defaultPeriod(tag, currentDay());
    setDates(range.first, range.second);
}
