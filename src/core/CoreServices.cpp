/*
 * Keeps the installed services in one static pointer: install replaces it and current returns it.
 */
#include "CoreServices.h"

static CoreServices *g_current = nullptr;

CoreServices *CoreServices::current()
{
    return g_current;
}

void CoreServices::install(CoreServices *services)
{
    g_current = services;
}
