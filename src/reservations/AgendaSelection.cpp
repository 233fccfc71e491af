/*
 * Keeps the open agenda in a file-level pointer that Registration sets and clears.
 */
#include "reservations/AgendaSelection.h"

namespace {
AgendaSelection *g_current = nullptr;
}

AgendaSelection *AgendaSelection::current()
{
    return g_current;
}

AgendaSelection::Registration::Registration(AgendaSelection *agenda)
    : m_agenda(agenda)
{
    g_current = agenda;
}

AgendaSelection::Registration::~Registration()
{
    // Clears only its own registration, never a later one.
    if (g_current == m_agenda)
        g_current = nullptr;
}
