#pragma once

#include "core/UiSeam.h"

#include <QQueue>
#include <QStringList>

// The dialog seam for tests: records what the program would show and answers questions from
// a script (unanswered questions get "no", unanswered input boxes are cancelled).
class ScriptedUi final : public UiSeam
{
public:
    struct Shown { Kind kind; QString text; };

    QList<Shown> messages;
    QStringList questions;
    QStringList destructiveQuestions; // those of them whose default button is "no"
    QStringList statuses;
    QQueue<bool> confirmAnswers;
    QQueue<std::optional<QString>> inputAnswers;
    int busyDepth = 0;

    void message(Kind kind, const QString &text) override { messages.append({kind, text}); }
    using UiSeam::confirm;
    bool confirm(const QString &text, Default preset) override
    {
        questions << text;
        if (preset == Default::No)
            destructiveQuestions << text;
        return confirmAnswers.isEmpty() ? false : confirmAnswers.dequeue();
    }
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &) override
    {
        questions << caption + QLatin1Char('|') + prompt;
        return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.dequeue();
    }
    // Save dialogs asked (caption|folder|suffix|filter) and their scripted answers.
    QStringList fileDialogs;
    QQueue<std::optional<QString>> fileAnswers;
    std::optional<QString> saveFileName(const QString &caption, const QString &folder, const QString &suffix,
                                        const QString &filter) override
    {
        fileDialogs << caption + QLatin1Char('|') + folder + QLatin1Char('|') + suffix + QLatin1Char('|') + filter;
        return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
    }
    void status(const QString &text, int panel) override
    {
        if (panel == 0)
            statuses << text;
    }
    void busy(bool on) override { busyDepth += on ? 1 : -1; }

    QStringList texts() const
    {
        QStringList out;
        for (const Shown &s : messages)
            out << s.text;
        return out;
    }
    void clear()
    {
        messages.clear();
        questions.clear();
        destructiveQuestions.clear();
        statuses.clear();
    }
};
