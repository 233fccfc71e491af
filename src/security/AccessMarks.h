#pragma once

#include <QString>

class TFSDM;

// The last access status of each user in ERISIM: "A" logged in, "P" logged out; one row per
// user, stamped with date, time and branch. Setting "Sistem"/"Erisimleri izle" (default "1")
// switches the tracking.
class AccessMarks
{
public:
    explicit AccessMarks(TFSDM &sdm);

    static constexpr const char *LoggedIn = "A";
    static constexpr const char *LoggedOut = "P";

    bool trackingOn();
    // Marks the user's status; false when tracking is off, the user is unknown or the
    // statement failed (reported by the SQL helpers).
    bool mark(const QString &userCode, const QString &status, const QString &branchId);

private:
    TFSDM &m_sdm;
};
