/*
 * Resolves a list window's rights through Rights only while the session checks rights and the SQL,
 * settings and UI services exist. Otherwise it grants all eight outcomes at the session level.
 * Captions are passed to Rights for capture.
 */
#include "forms/StdFormRights.h"

#include "core/CoreServices.h"
#include "core/ProgramContext.h"

bool StdFormRights::checking() const
{
    return m_services && m_services->context && m_services->context->rightsChecking;
}

Rights::FormRights StdFormRights::resolve(const QString &caption) const
{
    CoreServices *cs = m_services;
    if (checking() && cs->sql && cs->settings && cs->ui)
        return Rights(*cs)
            .formRights(cs->context->userGroup, caption);
    Rights::FormRights r;
    r.add = r.edit = r.del = r.select = r.copy = r.print = r.send = r.details = true;
    // Level 0 when services or context are missing.
    r.level = cs && cs->context ? cs->context->sessionLevel : 0;
    return r;
}

void StdFormRights::captureCaption(const QString &caption) const
{
    CoreServices *cs = m_services;
    if (cs && cs->context && cs->sql && cs->settings && cs->ui)
        Rights(*cs).captureFormName(caption);
}
