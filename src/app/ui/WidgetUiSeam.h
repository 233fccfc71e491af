#pragma once

#include "core/UiSeam.h"

#include <QPointer>

class ProgramContext;

class QLabel;
class QMainWindow;
class QTimer;

// The dialog seam on real windows: message boxes with Turkish buttons, input boxes, the main
// window's status bar, the wait cursor and the balloon hint. Information goes to the program's
// message window ("&Evet"); warnings and errors to a system box with their icon, "&Tamam" and
// the system beep.
class WidgetUiSeam final : public UiSeam
{
public:
    // `context` tells whether the session is in a foreign language.
    explicit WidgetUiSeam(const ProgramContext &context);
    ~WidgetUiSeam() override;

    // The window whose status bar ("SB") receives status texts and that hints are placed on.
    void setMainWindow(QMainWindow *window);

    void message(Kind kind, const QString &text) override;
    using UiSeam::confirm;
    bool confirm(const QString &text, Default preset) override;
    bool ask(const QString &text) override;
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &value) override;
    std::optional<QString> saveFileName(const QString &caption, const QString &folder, const QString &defaultSuffix,
                                        const QString &filter) override;
    void status(const QString &text, int panel) override;
    void busy(bool on) override;
    void hint(int x, int y, const QString &caption, int maxWidth, int seconds, const QString &text) override;

private:
    const ProgramContext &m_context;
    QPointer<QMainWindow> m_main;
    QLabel *m_hint = nullptr;
    QTimer *m_hintTimer = nullptr;
};
