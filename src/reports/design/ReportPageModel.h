#pragma once

#include "ReportDesign.h"

#include <QStringList>

// A prepared report: every page with its items at their final places and with their final
// texts, in 1/96 inch from the page's top-left corner. Painting and exports read only this.
struct PageItem
{
    ReportObject::Kind kind = ReportObject::Kind::Memo;
    QString objectName;
    QRectF rect;
    QString text;
    // style copied from the object
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QColor fill;
    QColor textColor = Qt::black;
    QString fontFamily;
    double fontSize = 10;
    bool bold = false;
    bool frame = false;
    QImage picture;
    bool stretch = false; // a memo grown to its text: always wraps
    ReportObject::Symbology symbology = ReportObject::Symbology::Code128; // barcodes: of text

    // An object's item at its place shifted by the offset, with its style and its text as the
    // design holds it.
    static PageItem of(const ReportObject &object, const QPointF &offset);
};

struct ReportPage
{
    QVector<PageItem> items;
    QStringList texts() const;
};

struct PageModel
{
    double pageWidth = 0; // 1/96 inch
    double pageHeight = 0;
    bool landscape = false;
    QVector<ReportPage> pages;
    // What the layout could not read (as ReportLayout::problems()), kept with the pages for
    // whoever receives them.
    QStringList problems;

    // The texts of every page, in order.
    QStringList texts() const;
};
