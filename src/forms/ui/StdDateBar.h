#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QToolButton;

// The date bar of a list window ("PStdT"): the first and last date ("SDTP1", "SDTP2"; an edit
// at its minimum date is empty), the filter button, the period menu "Tarih  Aralığı" and the
// quick buttons. A window presets the date field by the bar's caption and the default period
// by the "Tag" property of SDTP1 (2: this month, 3: this year, 4: today to the end of the
// month). Most lists have no date field: the bar keeps its dates and makes its controls when
// it is first shown or one of them is asked for.
class TStdDateBar : public QWidget
{
    Q_OBJECT
public:
    explicit TStdDateBar(QWidget *parent = nullptr);

    QDateEdit *first() const { return built().m_first; }
    QDateEdit *second() const { return built().m_second; }
    QToolButton *filterButton() const { return built().m_filter; }
    QToolButton *periodButton() const { return built().m_period; }
    QMenu *periodMenu() const { return built().m_menu; }
    QToolButton *monthButton() const { return built().m_month; }
    QToolButton *previousDayButton() const { return built().m_previous; }
    QToolButton *nextDayButton() const { return built().m_next; }
    bool controlsMade() const { return m_first; }
    // The action of the filter button.
    void setFilterAction(QAction *action);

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

    void setVisible(bool visible) override;

signals:
    void filterRequested();

private:
    const TStdDateBar &built() const;
    void build();
    QDate currentDay() const;

    QString m_caption;
    QAction *m_filterAction = nullptr;
    // the dates while the controls are not made
    QDate m_firstDate;
    QDate m_secondDate;
    QLabel *m_firstLabel = nullptr;
    QLabel *m_secondLabel = nullptr;
    QDateEdit *m_first = nullptr;
    QDateEdit *m_second = nullptr;
    QToolButton *m_filter = nullptr;
    QToolButton *m_period = nullptr;
    QMenu *m_menu = nullptr;
    QToolButton *m_month = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
};
