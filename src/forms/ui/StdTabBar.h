#pragma once

#include <QStringList>
#include <QTabBar>

class SqlDialect;
class TDDSet;

// The tab strip `TabG` under the grid of both standard list windows: "&0 HEPSI" and one tab per
// value of the tab field. Filling it or moving it from code never counts as the user's choice;
// `chosen` reports the tabs the user (or a test clicking) picks.
class TStdTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit TStdTabBar(QWidget *parent = nullptr);

    // Fills the strip for the tab field (TabStrip::captions: the tab query on the list's
    // connection, else the fixed captions) and shows it when it holds more than the all tab.
    // Returns the tab query's error ("" when none).
    QString build(TDDSet &list, const QString &tabField, const QString &tabSql,
                  const QStringList &fixedCaptions, int tabWidth);
    // Makes a tab current without reporting it as chosen; false when there is no such tab.
    bool setCurrentQuietly(int index);
    // The condition of a tab over the list ("" for the all tab).
    QString filterOf(int index, const QString &tabField, const TDDSet &list,
                     const SqlDialect &d) const;

signals:
    void chosen(int index);

private:
    bool m_quiet = false;
};
