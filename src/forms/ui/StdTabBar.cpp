/*
 * Runs a bottom tab strip and keeps its own changes from counting as the user's choice. Rebuilds
 * and moves made in code set m_quiet first, so the currentChanged handler emits chosen only for
 * other changes. build takes its tabs from TabStrip::captions and shows the strip only when there
 * is more than one tab. filterOf turns a tab's caption back into a condition through
 * TabStrip::filter.
 */
#include "forms/ui/StdTabBar.h"

#include "core/DDSet.h"
#include "core/MorvaniDB.h"
#include "forms/TabStrip.h"

#include <QScopedValueRollback>

TStdTabBar::TStdTabBar(QWidget *parent)
    : QTabBar(parent)
{
    setObjectName(QStringLiteral("TabG"));
    setShape(QTabBar::RoundedSouth);
    hide();
    // Removing the last tab reports index -1, and that index is never passed on as chosen.
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && !m_quiet)
            emit chosen(index);
    });
}

QString TStdTabBar::build(TDDSet &list, const QString &tabField, const QString &tabSql,
                          const QStringList &fixedCaptions, int tabWidth)
{
    // m_quiet gets its earlier value back on return, so removing and adding tabs here never emits
    // chosen.
    QScopedValueRollback<bool> quiet(m_quiet, true);
    while (count() > 0)
        removeTab(0);
    QString error;
    TMorvaniDB *db = nullptr;
    // Unless both a tab field and a tab query are given, db stays null and captions gets no
    // connection.
    if (!tabField.trimmed().isEmpty() && !tabSql.trimmed().isEmpty()) {
        try {
            db = list.effectiveConnection();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
    }
    for (const QString &c : TabStrip::captions(db, tabField, tabSql, fixedCaptions, &error))
        addTab(c);
    if (tabWidth > 0)
        setStyleSheet(QStringLiteral("QTabBar::tab { min-width: %1px; }").arg(tabWidth));
    // A single tab leaves nothing to choose between, so the strip stays hidden until a second tab
    // exists.
    setVisible(count() > 1);
    return error;
}

bool TStdTabBar::setCurrentQuietly(int index)
{
    if (index < 0 || index >= count())
        return false;
    QScopedValueRollback<bool> quiet(m_quiet, true);
    setCurrentIndex(index);
    return true;
}

QString TStdTabBar::filterOf(int index, const QString &tabField, const TDDSet &list,
                             const SqlDialect &d) const
{
    if (index < 0 || index >= count())
        return {};
    return TabStrip::filter(tabText(index), tabField, list, d);
}
