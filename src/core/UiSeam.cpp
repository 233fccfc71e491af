/*
 * Turns the seam's wait cursor on when built and off when destroyed; a null seam is skipped.
 */
#include "UiSeam.h"

BusyCursor::BusyCursor(UiSeam *ui)
    : m_ui(ui)
{
    if (m_ui)
        m_ui->busy(true);
}

BusyCursor::~BusyCursor()
{
    if (m_ui)
        m_ui->busy(false);
}
