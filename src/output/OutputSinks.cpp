/*
 * Holds the single process-wide set of sinks, created with every sink empty on the first call.
 */
#include "output/OutputSinks.h"

OutputSinks &OutputSinks::installed()
{
    static OutputSinks sinks;
    return sinks;
}
