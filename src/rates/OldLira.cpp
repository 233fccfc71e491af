#include "rates/OldLira.h"

#include <cmath>

namespace OldLira {

double toNew(double oldLira)
{
    // the remainder of the whole-number amount
    const double whole = std::trunc(oldLira);
    const double remainder = std::fmod(whole, 10000.0);
    double result = (whole - remainder) / 1000000.0;
    if (remainder > 4999)
        result += 0.01;
    // to the kuruş, so that 0.01 steps add up without a trailing error
    return std::round(result * 100.0) / 100.0;
}

double toOld(double newLira)
{
    return newLira * 1000000.0;
}

} // namespace OldLira
