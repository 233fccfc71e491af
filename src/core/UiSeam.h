#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The one door through which services talk to the person at the desk: messages, questions,
// input boxes, the status bar, the wait cursor. The program installs the widget
// implementation; tests install a scripted one. The default does nothing and answers "no".
class UiSeam
{
public:
    virtual ~UiSeam() = default;

    enum class Kind { Information, Warning, Error, Plain };

    // A message box of the given kind; texts arrive already translated.
    virtual void message(Kind kind, const QString &text) { Q_UNUSED(kind) Q_UNUSED(text) }
    // The answer a question's default button gives (what Enter chooses). Destructive questions
    // (deleting, overwriting, discarding edits) default to "no".
    enum class Default { Yes, No };
    // Yes/no question in the program's message window; true on yes.
    virtual bool confirm(const QString &text, Default preset)
    {
        Q_UNUSED(text) Q_UNUSED(preset)
        return false;
    }
    bool confirm(const QString &text) { return confirm(text, Default::Yes); }
    // Yes/no/cancel question in a system message box; true only on yes.
    virtual bool ask(const QString &text) { Q_UNUSED(text) return false; }
    // Input box; nullopt on cancel.
    virtual std::optional<QString> input(const QString &caption, const QString &prompt,
                                         const QString &value)
    {
        Q_UNUSED(caption) Q_UNUSED(prompt) Q_UNUSED(value)
        return std::nullopt;
    }
    // Save-file dialog starting in a folder; a name without extension gets defaultSuffix; the
    // filter is Qt's ("Text (*.txt)"). nullopt on cancel.
    virtual std::optional<QString> saveFileName(const QString &caption, const QString &folder,
                                                const QString &defaultSuffix, const QString &filter)
    {
        Q_UNUSED(caption) Q_UNUSED(folder) Q_UNUSED(defaultSuffix) Q_UNUSED(filter)
        return std::nullopt;
    }
    // Text into a panel of the main window's status bar; never fails.
    virtual void status(const QString &text, int panel) { Q_UNUSED(text) Q_UNUSED(panel) }
    // A balloon hint at a position of the main window (-1: near its lower right corner),
    // hidden after the given seconds; a new hint restarts the timer.
    virtual void hint(int x, int y, const QString &caption, int maxWidth, int seconds, const QString &text)
    {
        Q_UNUSED(x) Q_UNUSED(y) Q_UNUSED(caption) Q_UNUSED(maxWidth) Q_UNUSED(seconds) Q_UNUSED(text)
    }
    // Wait cursor on/off (nesting is counted by BusyCursor).
    virtual void busy(bool on) { Q_UNUSED(on) }
};

// Scoped wait cursor, restored on every path.
class BusyCursor
{
public:
    explicit BusyCursor(UiSeam *ui);
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    UiSeam *m_ui;
};
