/*
 * Collects the texts of prepared pages and builds page items from design objects. Texts are
 * gathered page by page in item order, skipping empty ones, and PageItem::of copies an object's
 * shifted place, text and style, leaving stretch at its default of false.
 */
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

PageItem PageItem::of(const ReportObject &o, const QPointF &offset)
{
    PageItem item;
    item.kind = o.kind;
    item.objectName = o.name;
    item.rect = o.rect.translated(offset);
    item.text = o.text;
    item.align = o.align;
    item.fill = o.fill;
    item.textColor = o.textColor;
    item.fontFamily = o.fontFamily;
    item.fontSize = o.fontSize;
    item.bold = o.bold;
    item.frame = o.frame;
    item.picture = o.picture;
    item.symbology = o.symbology;
    return item;
}
