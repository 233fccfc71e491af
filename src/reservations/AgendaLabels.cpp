/*
 * Keeps one label list for the whole process in a function-local static that is filled from
 * initial() on first use. apply() overwrites the captions of the first eleven labels from the
 * "Ajanda" settings section and appends the four extra labels only while the list is still short.
 * captionOf() reads the list with a linear search, and reset() restores the eleven starting
 * labels.
 */
#include "AgendaLabels.h"

#include "core/SettingsStore.h"

namespace AgendaLabels {

namespace {

const QString Section = QStringLiteral("Ajanda");

QString key(int n)
{
    return QString::number(n) + QStringLiteral(".Color Code");
}

QVector<AgendaLabel> &labels()
{
    // The static is built once, on the first call of any function here, so every caller shares
    // this one list and changes to it last until reset().
    static QVector<AgendaLabel> list = initial();
    return list;
}

} // namespace

QVector<AgendaLabel> initial()
{
    return {
        {0xffffff, QStringLiteral("Yok")},
        {0x8080ff, QStringLiteral("Önemli")},
        {0xffc080, QStringLiteral("İş")},
        {0x80ff80, QStringLiteral("Kişisel")},
        {0xe0e0e0, QStringLiteral("Tatil")},
        {0x80c0ff, QStringLiteral("Katılmalı")},
        {0xffff80, QStringLiteral("Yolculuk Gerekir")},
        {0x80a0c0, QStringLiteral("Hazırlık Gerekir")},
        {0xff80ff, QStringLiteral("Doğum Günü")},
        {0xc0ff80, QStringLiteral("Yıldönümü")},
        {0x80ffff, QStringLiteral("Telefon")},
    };
}

const QVector<AgendaLabel> &list()
{
    return labels();
}

void apply(SettingsStore &settings)
{
    QVector<AgendaLabel> &l = labels();
    // The loop stops at index 10 or at the end of the list, whichever comes first, so a shorter
    // list is never indexed past its end.
    for (int n = 0; n <= 10 && n < l.size(); ++n) {
        bool ok = false;
        const QString caption = settings.ConfigRead(Section, key(n), l.at(n).caption, &ok);
        if (ok) // an unreadable table keeps the caption
            l[n].caption = caption;
    }
    // The guard makes the append happen once: the first call takes the list from 11 labels to 15,
    // and later calls only refresh the captions.
    if (l.size() >= 12)
        return;
    // red, purple, yellow, silver
    const qint32 added[] = {0x0000ff, 0x800080, 0x00ffff, 0xc0c0c0};
    for (int i = 0; i < 4; ++i) {
        const QString caption = settings.ConfigRead(
            Section, key(11 + i), QStringLiteral("User Color Code  ") + QString::number(i + 1));
        l.append({added[i], caption});
    }
}

QString captionOf(qint32 colour)
{
    for (const AgendaLabel &label : labels()) {
        if (label.colour == colour)
            return label.caption;
    }
    return {};
}

void reset()
{
    labels() = initial();
}

} // namespace AgendaLabels
