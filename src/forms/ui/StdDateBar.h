#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

class QDateEdit;
class QLabel;
class QMenu;
class QToolButton;

// The date bar of a list window ("PStdT"): the first and last date ("SDTP1", "SDTP2"; an edit
// at its minimum date is empty), the filter button, the period menu "Tarih  Aralığı" and the
// quick buttons. A window presets the date field by the bar's caption and the default period
// by the "Tag" property of SDTP1 (2: this month, 3: this year, 4: today to the end of the
// month).
class TStdDateBar : public QWidget
{
    Q_OBJECT
public:
    explicit TStdDateBar(QWidget *parent = nullptr);

    QDateEdit *first() const { return m_first; }
    QDateEdit *second() const { return m_second; }
    QToolButton *filterButton() const { return m_filter; }
    QToolButton *periodButton() const { return m_period; }
    QMenu *periodMenu() const { return m_menu; }
    QToolButton *monthButton() const { return m_month; }
    QToolButton *previousDayButton() const { return m_previous; }
    QToolButton *nextDayButton() const { return m_next; }

    // The date field a window presets ("" for none).
    QString caption() const { return m_caption; }
    void setCaption(const QString &field) { m_caption = field; }

    // Invalid for an empty edit.
    QDate firstDate() const;
    QDate secondDate() const;
    void setDates(const QDate &first, const QDate &second);
    // One of "Bugün", "Bu Hafta", "Bu Ay", "Geçen Ay", "Bu Yıl": the dates, the menu's caption
    // and a filter request.
    void selectPeriod(const QString &name);
    // The day before / after the first date (both dates), then a filter request.
    void shiftDay(int days);
    // The default period of SDTP1's tag.
    void applyDefaultPeriod();

    static QStringList periodNames();
    // Today by the program clock.
    std::function<QDate()> today;

signals:
    void filterRequested();

private:
    QDate currentDay() const;

    QString m_caption;
    QLabel *m_firstLabel;
    QLabel *m_secondLabel;
    QDateEdit *m_first;
    QDateEdit *m_second;
    QToolButton *m_filter;
    QToolButton *m_period;
    QMenu *m_menu;
    QToolButton *m_month;
    QToolButton *m_previous;
    QToolButton *m_next;
};
