#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <vector>

// The test side of desks racing in separate processes (workers made with runDeskWorker): starts
// one worker per argument list, waits until each says "ready", then sends rounds of "go ..."
// lines and collects the answers.
//
//   DeskRace race(QStringLiteral(CHECKIN_WORKER), {{folder, "2021", "25"}, {folder, "2022", "25"}});
//   QVERIFY2(race.ready(), qPrintable(race.error()));
//   const QList<QByteArray> answers = race.round("R1");   // each desk reads "go R1"
class DeskRace
{
public:
    DeskRace(const QString &program, const QList<QStringList> &arguments);
    ~DeskRace();

    bool ready() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Every desk reads "go <words>"; their answers in the order of the desks.
    QList<QByteArray> round(const QByteArray &words);
    // Desk i reads "go <words[i]>".
    QList<QByteArray> round(const QList<QByteArray> &words);
    // Waits for the desks to end; true when every one ended with exit code 0.
    bool finished();

private:
    static QByteArray readLine(QProcess &p);
    std::vector<std::unique_ptr<QProcess>> m_desks;
    QString m_error;
};
