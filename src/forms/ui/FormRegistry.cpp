#include "FormRegistry.h"

#include <QHash>

namespace {
QHash<QString, FormRegistry::Opener> &openers()
{
    static QHash<QString, FormRegistry::Opener> map;
    return map;
}
} // namespace

void FormRegistry::add(const QString &name, const Opener &opener)
{
    openers().insert(name.toUpper(), opener);
}

void FormRegistry::remove(const QString &name)
{
    openers().remove(name.toUpper());
}

bool FormRegistry::has(const QString &name)
{
    return openers().contains(name.toUpper());
}

FormRegistry::Result FormRegistry::open(const QString &name, const Request &request)
{
    const auto it = openers().constFind(name.toUpper());
    if (it == openers().constEnd() || !*it)
        return {};
    // a copy: the opener may replace or remove its own registration while its window is open
    const Opener opener = *it;
    return opener(request);
}
