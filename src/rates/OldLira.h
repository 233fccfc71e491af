#pragma once

// The lira of before 2005 ("TL") and the new lira ("YTL"): 1 YTL = 1 000 000 TL.
namespace OldLira {

// Old to new, to the new kuruş: the remainder below 10 000 old lira is dropped, and adds one
// kuruş when it is 5 000 or more.
double toNew(double oldLira);
// New to old.
double toOld(double newLira);

} // namespace OldLira
