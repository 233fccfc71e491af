#pragma once

#include "forms/StdDevRules.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

struct CoreServices;
class TDDSet;

// The record commands both standard list windows run on a data set: new, edit, copy, delete,
// save and cancel, with their questions and the messages of their failures. What a window
// shows before and after (its pages, its grids, reloading) stays with the window.
//
// Questions and messages go through the dialog seam of the services (answered "no" without
// one); fixed texts pass the message translation, a database's own error text does not.
class RecordCommands
{
public:
    explicit RecordCommands(CoreServices *services)
        : m_services(services)
    {}

    // A row is being edited or inserted.
    static bool editing(const TDDSet &ds);
    // The first field of the current row: what a pick or a saved record hands back.
    static QVariant firstValue(const TDDSet &ds);
    // Drops the edit of a row (nothing when none is being edited).
    static void cancel(TDDSet *ds);

    // Posts a row being edited (true when none is). A failure shows `failurePrefix` (translated)
    // and the error and gives false; a post aborted by an event gives false without a message.
    bool post(TDDSet &ds, const QString &failurePrefix = {}) const;
    // The save of a record typed on its page: as post, and on a failure the typed row is kept
    // in "SAVEDRECS" first (keepFailed); a key error on a new record numbered from the counters
    // offers the counter repair.
    bool postRecord(TDDSet &ds, bool keepFailed) const;
    // Posts a row of a list linked to a master ("DETAIL=MASTER"): an empty link field takes
    // the master's value first. Failures as post, after "Kayıt yapılamadı : ".
    bool postLinked(TDDSet &ds, const TDDSet &master, const QString &link) const;
    // A new row, at the end or at the current row; false (with the message) when refused.
    bool newRow(TDDSet &ds, bool atEnd) const;
    // The current row put in edit; false (with the message) when refused.
    bool editRow(TDDSet &ds) const;
    // A new row with the values of the current one that the rule takes.
    bool copyRow(TDDSet &ds, StdDevRules::CopyRule rule) const;
    // The rows (rows of the data set) deleted, last first, after the question with their count.
    // A row being inserted is only dropped; a delete refused by the rows of another table names
    // that table. False when the question was answered no.
    bool deleteRows(TDDSet &ds, QVector<int> rows) const;

    // The required-field test of the list/edit form ("A,B," as FORMLAR keeps it): warns about
    // the first empty field and gives false.
    bool requiredFilled(const TDDSet &ds, const QString &requiredText) const;
    // The same for the older list form: fields with their captions, warned on two lines.
    bool requiredFilled(const TDDSet &ds, const QList<QPair<QString, QString>> &fields) const;

    // The seam, for what the windows say around the commands.
    bool confirm(const QString &text) const;
    // A question whose yes loses data: the default button is "Hayır".
    bool confirmDestructive(const QString &text) const;
    void information(const QString &text) const;
    void warning(const QString &text) const;
    void error(const QString &text) const;
    // A failure: the fixed text translated, the error text as the database gave it.
    void failure(const QString &fixedText, const QString &errorText) const;
    // Runs a step of a command: false when a before-event cancelled it (silently) or it failed
    // (the failure shown with the prefix).
    bool guarded(const QString &failurePrefix, const std::function<void()> &step) const;
    QString tr(const QString &text) const;

private:
    CoreServices *m_services;
};
