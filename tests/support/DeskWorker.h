#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class TFSDM;

// The worker side of desks racing in separate processes, run as
//
//   <worker> <program folder> <argument> <rounds>
//
// It opens the company database of the folder's Database.Ini as a desk (computer "WORKER",
// every question answered No), lets `setup` make the desk's round from the database and the
// argument, prints "ready", then answers each of the `rounds` lines "go <words>" on stdin with
// what the round returns for the words. A failure prints "error: ..." and ends with exit code 1.
using DeskRound = std::function<QByteArray(const QString &words)>;
int runDeskWorker(int argc, char **argv, const char *usage,
                  const std::function<DeskRound(TFSDM &sdm, const QString &argument)> &setup);
