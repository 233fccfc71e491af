#include "ReportPageModel.h"

QStringList ReportPage::texts() const
{
    QStringList out;
    for (const PageItem &i : items)
        if (!i.text.isEmpty())
            out << i.text;
    return out;
}

QStringList PageModel::texts() const
{
    QStringList out;
    for (const ReportPage &p : pages)
        out << p.texts();
    return out;
}
