#pragma once

#include <QString>
#include <QVector>

class SettingsStore;

// The agenda's event labels: a colour (LABELCOLOR, 0x00BBGGRR) and the caption the desk gives
// it. The list is the program's, shared by every agenda window of the run: eleven labels of
// its own, whose captions the "Ajanda" settings "0.Color Code" … "10.Color Code" replace each
// time an agenda is created, and four more (red, purple, yellow, silver; "11.Color Code" …
// "14.Color Code") added by the first agenda of the run only.
//
//   AgendaLabels::apply(sdm.settings());        // when an agenda window is created
//   const QString what = AgendaLabels::captionOf(row.labelColor);
struct AgendaLabel
{
    qint32 colour = 0;
    QString caption;
};

namespace AgendaLabels {

// The eleven labels the list starts with.
QVector<AgendaLabel> initial();
// The list as it stands in this run.
const QVector<AgendaLabel> &list();
// Replaces the eleven captions from the settings (the current caption is a missing key's
// default) and, while the list holds fewer than twelve labels, adds the four.
void apply(SettingsStore &settings);
// The caption of the first label of that colour; empty when no label has it.
QString captionOf(qint32 colour);
// Back to the eleven labels (a new run, for tests).
void reset();

} // namespace AgendaLabels
