#pragma once

#include "security/Rights.h"

#include <QString>

struct CoreServices;

// The rights a standard list window works with, resolved one way for both list windows: while
// the session checks rights, the outcomes of the session group on the window's caption;
// otherwise everything is granted at the session's level. Null services grant everything.
class StdFormRights
{
public:
    explicit StdFormRights(CoreServices *services)
        : m_services(services)
    {}

    // Whether the session checks rights now (asked at every use: a login switches it on).
    bool checking() const;
    // A command needing `granted` may run.
    bool may(bool granted) const { return !checking() || granted; }
    // The eight outcomes and the menu row for the window's caption.
    Rights::FormRights resolve(const QString &caption) const;
    // The caption goes into the rights list when the session captures form names.
    void captureCaption(const QString &caption) const;

private:
    CoreServices *m_services;
};
