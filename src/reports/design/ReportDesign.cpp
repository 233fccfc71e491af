/*
 * Reads and writes report designs as XML and gives name-based access to their bands, objects and
 * variables. `toXml` writes the page, then the variables, then the bands with their objects.
 * `fromXml` reads the same elements in any order into a fresh design and replaces `*this` only
 * when everything parsed. Page sizes are stored in millimetres and turned into units of 1/96 inch
 * on request. Name lookups ignore case and return the first match.
 */
#include "ReportDesign.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

const QString ReportDesign::RootElement = QStringLiteral("RovidudReport");

namespace {

// `load` compares against this exact text to swap in a message that names the file.
const QString NotOurs = QStringLiteral("Dosya bu programın rapor dizaynı değil.");
// About 3.78 units per millimetre, so an A4 width of 210 mm is about 793.7 units.
constexpr double UnitsPerMm = 96.0 / 25.4;

// One table row pairs an enum value with the name written for it in the XML.
struct KindName
{
    int kind;
    const char *name;
};

const KindName BandKinds[] = {
    {int(ReportBand::Kind::ReportTitle), "ReportTitle"},
    {int(ReportBand::Kind::PageHeader), "PageHeader"},
    {int(ReportBand::Kind::GroupHeader), "GroupHeader"},
    {int(ReportBand::Kind::MasterData), "MasterData"},
    {int(ReportBand::Kind::DetailData), "DetailData"},
    {int(ReportBand::Kind::SubDetailData), "SubDetailData"},
    {int(ReportBand::Kind::GroupFooter), "GroupFooter"},
    {int(ReportBand::Kind::Summary), "Summary"},
    {int(ReportBand::Kind::PageFooter), "PageFooter"},
};

const KindName ObjectKinds[] = {
    {int(ReportObject::Kind::Memo), "Memo"},       {int(ReportObject::Kind::Picture), "Picture"},
    {int(ReportObject::Kind::Line), "Line"},       {int(ReportObject::Kind::Frame), "Frame"},
    {int(ReportObject::Kind::Barcode), "Barcode"},
};

// A kind missing from the table gives an empty name, and reading that name back fails as an
// unknown kind.
template<size_t N> QString nameOf(const KindName (&table)[N], int kind)
{
    for (const KindName &k : table)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return {};
}

template<size_t N> int kindOf(const KindName (&table)[N], QStringView name)
{
    for (const KindName &k : table)
        if (name == QLatin1String(k.name))
            return k.kind;
    return -1;
}

// Right takes precedence over centre and top over bottom. Anything not set is written as "left"
// and "middle", which `alignOf` reads back as AlignLeft and AlignVCenter.
QString alignText(Qt::Alignment a)
{
    QString h = a & Qt::AlignRight ? QStringLiteral("right")
        : a & Qt::AlignHCenter     ? QStringLiteral("center")
                                   : QStringLiteral("left");
    QString v = a & Qt::AlignTop ? QStringLiteral("top")
        : a & Qt::AlignBottom    ? QStringLiteral("bottom")
                                 : QStringLiteral("middle");
    return h + QLatin1Char(' ') + v;
}

// Matched by substring, so the order of the two words does not matter.
Qt::Alignment alignOf(const QString &text)
{
    Qt::Alignment a;
    a |= text.contains(QLatin1String("right"))   ? Qt::AlignRight
        : text.contains(QLatin1String("center")) ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
    a |= text.contains(QLatin1String("top"))     ? Qt::AlignTop
        : text.contains(QLatin1String("bottom")) ? Qt::AlignBottom
                                                 : Qt::AlignVCenter;
    return a;
}

QString num(double v)
{
    // Ten significant digits keep values such as 297 or 7.06 without trailing zeros.
    return QString::number(v, 'g', 10);
}

void writeObject(QXmlStreamWriter &w, const ReportObject &o)
{
    w.writeStartElement(QStringLiteral("Object"));
    w.writeAttribute(QStringLiteral("kind"), nameOf(ObjectKinds, int(o.kind)));
    w.writeAttribute(QStringLiteral("name"), o.name);
    w.writeAttribute(QStringLiteral("x"), num(o.rect.x()));
    w.writeAttribute(QStringLiteral("y"), num(o.rect.y()));
    w.writeAttribute(QStringLiteral("width"), num(o.rect.width()));
    w.writeAttribute(QStringLiteral("height"), num(o.rect.height()));
    if (!o.format.isEmpty())
        w.writeAttribute(QStringLiteral("format"), o.format);
    w.writeAttribute(QStringLiteral("align"), alignText(o.align));
    if (o.fill.isValid())
        w.writeAttribute(QStringLiteral("fill"), o.fill.name());
    // The text colour is always written, even when invalid. A fill is written only when it is
    // valid, so a missing fill attribute reads back as no fill.
    w.writeAttribute(QStringLiteral("color"), o.textColor.name());
    w.writeAttribute(QStringLiteral("font"), o.fontFamily);
    w.writeAttribute(QStringLiteral("size"), num(o.fontSize));
    if (o.bold)
        w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
    if (o.frame)
        w.writeAttribute(QStringLiteral("frame"), QStringLiteral("1"));
    if (o.kind == ReportObject::Kind::Barcode)
        w.writeAttribute(QStringLiteral("symbology"),
                         o.symbology == ReportObject::Symbology::Qr ? QStringLiteral("qr")
                                                                    : QStringLiteral("code128"));
    if (o.stretch)
        w.writeAttribute(QStringLiteral("stretch"), QStringLiteral("1"));
    if (!o.text.isEmpty())
        w.writeTextElement(QStringLiteral("Text"), o.text);
    // Pictures are stored inline as PNG in Base64, so a design file carries its images.
    if (!o.picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        o.picture.save(&buffer, "PNG");
        w.writeTextElement(QStringLiteral("Picture"), QString::fromLatin1(png.toBase64()));
    }
    w.writeEndElement();
}

// A missing or non-numeric attribute gives the fallback.
double attr(const QXmlStreamAttributes &a, const char *name, double fallback)
{
    const QStringView v = a.value(QLatin1String(name));
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : fallback;
}

} // namespace

// Landscape swaps the paper's sides; the paper fields themselves always describe portrait.
double ReportDesign::pageWidth() const
{
    return (landscape ? paperHeightMm : paperWidthMm) * UnitsPerMm;
}

double ReportDesign::pageHeight() const
{
    return (landscape ? paperWidthMm : paperHeightMm) * UnitsPerMm;
}

double ReportDesign::printableWidth() const
{
    return pageWidth() - (marginLeftMm + marginRightMm) * UnitsPerMm;
}

// Returns a pointer into `bands` that stays valid only until the band list next changes.
ReportBand *ReportDesign::band(const QString &name)
{
    for (ReportBand &b : bands)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

ReportBand *ReportDesign::firstBand(ReportBand::Kind kind)
{
    for (ReportBand &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

const ReportBand *ReportDesign::firstBand(ReportBand::Kind kind) const
{
    // Shares the search with the non-const overload; nothing is changed through the pointer.
    return const_cast<ReportDesign *>(this)->firstBand(kind);
}

ReportObject *ReportDesign::findObject(const QString &name)
{
    for (ReportBand &b : bands)
        for (ReportObject &o : b.objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
    return nullptr;
}

const ReportObject *ReportDesign::findObject(const QString &name) const
{
    return const_cast<ReportDesign *>(this)->findObject(name);
}

// Returns false when no object has that name, which callers use to tell that a memo is missing.
bool ReportDesign::setObjectText(const QString &name, const QString &text)
{
    ReportObject *o = findObject(name);
    if (!o)
        return false;
    o->text = text;
    return true;
}

bool ReportDesign::setObjectPicture(const QString &name, const QImage &picture)
{
    ReportObject *o = findObject(name);
    // Only Picture objects take an image; for any other kind the call returns false and leaves the
    // object as it was.
    if (!o || o->kind != ReportObject::Kind::Picture)
        return false;
    o->picture = picture;
    return true;
}

bool ReportDesign::hasVariable(const QString &name) const
{
    for (const auto &v : variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ReportDesign::variable(const QString &name) const
{
    for (const auto &v : variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0)
            return v.second;
    return {};
}

// An existing variable keeps the spelling of its name and only gets the new value; a new name is
// appended at the end.
void ReportDesign::setVariable(const QString &name, const QString &value)
{
    for (auto &v : variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
            v.second = value;
            return;
        }
    variables.append({name, value});
}

QString ReportDesign::toXml() const
{
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(RootElement);
    // The version written is FormatVersion; `fromXml` accepts versions 1 up to that.
    w.writeAttribute(QStringLiteral("version"), QString::number(FormatVersion));
    w.writeStartElement(QStringLiteral("Page"));
    w.writeAttribute(QStringLiteral("width"), num(paperWidthMm));
    w.writeAttribute(QStringLiteral("height"), num(paperHeightMm));
    w.writeAttribute(QStringLiteral("orientation"),
                     landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("left"), num(marginLeftMm));
    w.writeAttribute(QStringLiteral("top"), num(marginTopMm));
    w.writeAttribute(QStringLiteral("right"), num(marginRightMm));
    w.writeAttribute(QStringLiteral("bottom"), num(marginBottomMm));
    w.writeEndElement();
    for (const auto &v : variables) {
        w.writeStartElement(QStringLiteral("Variable"));
        w.writeAttribute(QStringLiteral("name"), v.first);
        w.writeCharacters(v.second);
        w.writeEndElement();
    }
    for (const ReportBand &b : bands) {
        w.writeStartElement(QStringLiteral("Band"));
        w.writeAttribute(QStringLiteral("kind"), nameOf(BandKinds, int(b.kind)));
        w.writeAttribute(QStringLiteral("name"), b.name);
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        if (!b.dataSlot.isEmpty())
            w.writeAttribute(QStringLiteral("slot"), b.dataSlot);
        if (!b.condition.isEmpty())
            w.writeAttribute(QStringLiteral("condition"), b.condition);
        if (b.startNewPage)
            w.writeAttribute(QStringLiteral("newPage"), QStringLiteral("1"));
        for (const ReportObject &o : b.objects)
            writeObject(w, o);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool ReportDesign::fromXml(const QString &xml, QString *error)
{
    QXmlStreamReader r(xml);
    // A file whose first element is not RootElement is not treated as a design at all.
    if (!r.readNextStartElement() || r.name() != RootElement) {
        if (error)
            *error = NotOurs;
        return false;
    }
    const int version = r.attributes().value(QLatin1String("version")).toInt();
    if (version < 1 || version > FormatVersion) {
        if (error)
            *error = QStringLiteral("Rapor dizaynının sürümü okunamıyor: %1").arg(version);
        return false;
    }
    // The design is built in a fresh object so that a failed read leaves `*this` unchanged. The
    // default bands and variables are cleared so that the file alone decides them.
    ReportDesign d;
    d.bands.clear();
    d.variables.clear();
    while (r.readNextStartElement()) {
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == QLatin1String("Page")) {
            // Missing page attributes fall back to A4 portrait with 10 mm margins.
            d.paperWidthMm = attr(a, "width", 210);
            d.paperHeightMm = attr(a, "height", 297);
            d.landscape = a.value(QLatin1String("orientation")) == QLatin1String("landscape");
            d.marginLeftMm = attr(a, "left", 10);
            d.marginTopMm = attr(a, "top", 10);
            d.marginRightMm = attr(a, "right", 10);
            d.marginBottomMm = attr(a, "bottom", 10);
            r.skipCurrentElement();
        } else if (r.name() == QLatin1String("Variable")) {
            const QString name = a.value(QLatin1String("name")).toString();
            d.variables.append({name, r.readElementText()});
        } else if (r.name() == QLatin1String("Band")) {
            ReportBand b;
            const int kind = kindOf(BandKinds, a.value(QLatin1String("kind")));
            if (kind < 0) {
                r.raiseError(
                    QStringLiteral("Bilinmeyen bant türü: %1").arg(a.value(QLatin1String("kind"))));
                // `raiseError` makes every later read fail, so the outer loop ends as well and the
                // error is reported below.
                break;
            }
            b.kind = ReportBand::Kind(kind);
            b.name = a.value(QLatin1String("name")).toString();
            b.height = attr(a, "height", 20);
            b.dataSlot = a.value(QLatin1String("slot")).toString();
            b.condition = a.value(QLatin1String("condition")).toString();
            b.startNewPage = a.value(QLatin1String("newPage")) == QLatin1String("1");
            while (r.readNextStartElement()) {
                if (r.name() != QLatin1String("Object")) {
                    r.skipCurrentElement();
                    continue;
                }
                const QXmlStreamAttributes oa = r.attributes();
                ReportObject o;
                const int ok = kindOf(ObjectKinds, oa.value(QLatin1String("kind")));
                if (ok < 0) {
                    r.raiseError(QStringLiteral("Bilinmeyen nesne türü: %1")
                                     .arg(oa.value(QLatin1String("kind"))));
                    // The band holding this object is still appended, but the error makes the
                    // whole read fail.
                    break;
                }
                o.kind = ReportObject::Kind(ok);
                o.name = oa.value(QLatin1String("name")).toString();
                o.rect = QRectF(attr(oa, "x", 0), attr(oa, "y", 0), attr(oa, "width", 0),
                                attr(oa, "height", 0));
                o.format = oa.value(QLatin1String("format")).toString();
                o.align = alignOf(oa.value(QLatin1String("align")).toString());
                if (oa.hasAttribute(QLatin1String("fill")))
                    o.fill = QColor(oa.value(QLatin1String("fill")).toString());
                if (oa.hasAttribute(QLatin1String("color")))
                    o.textColor = QColor(oa.value(QLatin1String("color")).toString());
                if (oa.hasAttribute(QLatin1String("font")))
                    o.fontFamily = oa.value(QLatin1String("font")).toString();
                o.fontSize = attr(oa, "size", 10);
                o.bold = oa.value(QLatin1String("bold")) == QLatin1String("1");
                o.frame = oa.value(QLatin1String("frame")) == QLatin1String("1");
                o.stretch = oa.value(QLatin1String("stretch")) == QLatin1String("1");
                const QStringView symbology = oa.value(QLatin1String("symbology"));
                // A missing symbology leaves the object's default, and "code128" is accepted as it
                // is; any other value is an error.
                if (symbology.compare(QLatin1String("qr"), Qt::CaseInsensitive) == 0) {
                    o.symbology = ReportObject::Symbology::Qr;
                } else if (!symbology.isEmpty()
                           && symbology.compare(QLatin1String("code128"), Qt::CaseInsensitive)
                               != 0) {
                    r.raiseError(QStringLiteral("Bilinmeyen barkod türü: %1").arg(symbology));
                    break;
                }
                while (r.readNextStartElement()) {
                    if (r.name() == QLatin1String("Text"))
                        o.text = r.readElementText();
                    else if (r.name() == QLatin1String("Picture"))
                        o.picture.loadFromData(
                            QByteArray::fromBase64(r.readElementText().toLatin1()), "PNG");
                    else
                        r.skipCurrentElement();
                }
                b.objects.append(o);
            }
            d.bands.append(b);
        } else {
            r.skipCurrentElement();
        }
    }
    // The line number points into the XML text, for finding the bad element.
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("Rapor dizaynı okunamadı (satır %1): %2")
                         .arg(r.lineNumber())
                         .arg(r.errorString());
        return false;
    }
    *this = d;
    return true;
}

bool ReportDesign::save(const QString &path, QString *error) const
{
    // QSaveFile writes to a temporary file and replaces the target only in `commit`, so a failed
    // save leaves the old file in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(toXml().toUtf8());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool ReportDesign::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QString why;
    // The file is decoded as UTF-8, matching what `save` writes.
    if (!fromXml(QString::fromUtf8(f.readAll()), &why)) {
        if (error)
            *error = why == NotOurs ? notOursMessage(path) : why;
        return false;
    }
    return true;
}

QString ReportDesign::notOursMessage(const QString &path)
{
    return path
        + QStringLiteral(" bu programın rapor dizaynı değil; okunmadı. "
                         "Başlangıç dizaynı ile yeni bir dizayn oluşturmak ister misiniz ?");
}

// The smallest usable design: a 68-unit report title with the caption "Memo1", the "Unvan1" and
// "Kosullar" memos stacked at 0, 28 and 48, and an 18-unit master data band on slot "frDB".
// `convert` relies on these memo names.
ReportDesign ReportDesign::starter()
{
    ReportDesign d;
    ReportBand title;
    title.kind = ReportBand::Kind::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    title.height = 68;
    ReportObject caption;
    caption.name = QStringLiteral("Memo1");
    caption.text = QStringLiteral("Report");
    caption.rect = QRectF(0, 0, 718, 26);
    caption.align = Qt::AlignHCenter | Qt::AlignVCenter;
    caption.fontSize = 14;
    caption.bold = true;
    ReportObject unvan;
    unvan.name = QStringLiteral("Unvan1");
    unvan.rect = QRectF(0, 28, 400, 18);
    ReportObject kosullar;
    kosullar.name = QStringLiteral("Kosullar");
    kosullar.rect = QRectF(0, 48, 718, 18);
    kosullar.fontSize = 8;
    title.objects = {caption, unvan, kosullar};
    ReportBand data;
    data.kind = ReportBand::Kind::MasterData;
    data.name = QStringLiteral("MasterData1");
    data.dataSlot = QStringLiteral("frDB");
    data.height = 18;
    d.bands = {title, data};
    return d;
}
