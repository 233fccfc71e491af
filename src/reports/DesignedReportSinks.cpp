/*
 * Keeps one set of report sinks per process, created on first use.
 */
#include "DesignedReportSinks.h"

DesignedReportSinks &DesignedReportSinks::installed()
{
    static DesignedReportSinks sinks;
    return sinks;
}
