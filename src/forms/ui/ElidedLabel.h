#pragma once

#include <QLabel>

// A one-line label that cuts its text with "…" at its width when it paints. Eliding when the
// text is set would shape the text once more on every change, even for a window not shown.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};
