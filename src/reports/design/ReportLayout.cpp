/*
 * Lays a ReportDesign out into a PageModel of placed items. Run first compiles every band's object
 * texts once into Segment lists: literals, fields resolved to a slot and field index, SUM/COUNT
 * aggregates, page and line numbers, dates and mail export calls. It then walks each master band's
 * rows, placing group headers, the master row, its linked detail rows and group footers, and
 * breaks pages when the next band does not fit above the page footers. Fields are read through the
 * per-slot row cursors in m_slots, which the layout loop moves. Sums are kept in three sets: the
 * whole report, the page, and each group level. Page totals are patched in once the last page is
 * known.
 */
#include "ReportLayout.h"

#include "ReportBarcode.h"
#include "ReportFormat.h"
#include "core/DDSet.h"
#include "core/DateTexts.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Stands for the page count until every page is known.
const QString TotalPagesMark = QStringLiteral("\x01TP\x01");

// Only one pair of matching outer quotes is removed after trimming: "'abc'" gives "abc", while
// "'abc\"" and a lone "'" stay as they are.
QString unquoted(QString s)
{
    s = s.trimmed();
    if (s.size() >= 2 && (s.front() == QLatin1Char('\'') || s.front() == QLatin1Char('"'))
        && s.back() == s.front())
        s = s.mid(1, s.size() - 2);
    return s;
}

// The variable's value is split at ';' and blank entries are dropped: "'ID; KOD;'" gives ["ID",
// "KOD"]. A design without the variable gives an empty list.
QStringList fieldList(const ReportDesign &design, const QString &variable)
{
    QStringList out;
    for (const QString &f :
         unquoted(design.variable(variable)).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!f.trimmed().isEmpty())
            out << f.trimmed();
    return out;
}

} // namespace

// One piece of a compiled text. slot and field index into m_slots and the data set's fields (-1
// when unresolved). aggregate indexes m_aggregates for Sum and Count, and m_mailCalls for
// MailInfo. Literal text also carries resolved caller values and design variables.
struct ReportLayout::Segment
{
    enum Kind { Literal, Field, Sum, Count, Page, TotalPages, Line, Date, Time, MailInfo };
    Kind kind = Literal;
    QString text;
    int slot = -1;
    int field = -1;
    FieldKind fieldKind = FieldKind::String;
    int aggregate = -1;
};

// object points into the design, so the design must outlive the run.
struct ReportLayout::CompiledObject
{
    const ReportObject *object = nullptr;
    QVector<Segment> segments;
};

struct ReportLayout::CompiledBand
{
    const ReportBand *band = nullptr;
    // -1 for bands with no data slot.
    int slot = -1;
    QVector<CompiledObject> objects;
    // Filled in go() only after every band is compiled, since aggregates are created during
    // compilation.
    QVector<int> feeds; // aggregates summed over this band's rows
    bool stretches = false; // has memos that grow to their text
    QVector<Segment> condition; // group headers
};

// band is the name of the band whose rows feed the aggregate. A count has no slot or field and
// adds 1 per row.
struct ReportLayout::Aggregate
{
    int slot = -1;
    int field = -1;
    bool count = false;
    QString band;
};

class ReportLayout::Run
{
public:
    explicit Run(ReportLayout &layout)
        : L(layout)
        , d(layout.m_design)
    {
    }

    PageModel go();

private:
    // row is the cursor that fieldValue reads; -1 means nothing to show.
    struct SlotState
    {
        QString name;
        const TDDSet *data = nullptr;
        int row = -1;
    };
    // One group level: last is the condition's value for the current group, and acc holds the sums
    // since that group began.
    struct Level
    {
        CompiledBand header;
        CompiledBand footer;
        bool hasFooter = false;
        QString last;
        QVector<double> acc;
    };
    // A master band with its group levels, outermost first, and the detail bands that follow it.
    struct Block
    {
        QVector<Level> levels;
        CompiledBand master;
        QVector<CompiledBand> details;
    };

    ReportLayout &L;
    const ReportDesign &d;
    PageModel m_model;
    QVector<SlotState> m_slots;
    QVector<Aggregate> m_aggregates;
    // m_total covers the whole report; m_page is cleared at each new page and feeds the page
    // footers.
    QVector<double> m_total, m_page;
    QVector<CompiledBand> m_titles, m_pageHeaders, m_pageFooters, m_summaries;
    QVector<Block> m_blocks;
    QVector<QVector<QVector<Segment>>> m_mailCalls; // the arguments of each SetMailExportInfo
    // m_y is the next free y on the current page. m_limit is the lowest y body bands may reach
    // above the page footers. m_bodyTop is the y after the title and page headers.
    double m_y = 0, m_top = 0, m_limit = 0, m_left = 0, m_bodyTop = 0;
    // The Line# value: the number of the current row within its band's run of rows.
    int m_line = 0;
    bool m_hasTotalPages = false;

    int slotIndex(const QString &name);
    void problem(const QString &text);
    Segment compileExpression(const QString &e);
    bool compileMailInfo(const QString &e, Segment &into);
    QVector<Segment> compileText(const QString &text);
    QVector<Segment> compilePictureField(const ReportObject &o);
    QImage pictureOf(const QVector<Segment> &segments) const;
    CompiledBand compileBand(const ReportBand &b);
    QString evaluate(const QVector<Segment> &segments, const QString &format,
                     const QVector<double> &acc);
    QVariant fieldValue(const Segment &s) const;
    void feed(const CompiledBand &cb);
    void place(const CompiledBand &cb, const QVector<double> &acc, bool grow = true);
    double height(const CompiledBand &cb, const QVector<double> &acc);
    static double stretchedHeight(const ReportObject &o, const QString &text);
    void checkBarcode(const PageItem &item);
    void ensureSpace(double height);
    void newPage();
    void endPage();
    void runBlock(Block &block);
    void printRows(const CompiledBand &cb, const QVector<int> &rows);
};

// Slots are matched case-insensitively and created on first use. The lookup key is lowercased, the
// same way setSlot stores it.
int ReportLayout::Run::slotIndex(const QString &name)
{
    for (int i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    SlotState s;
    s.name = name;
    s.data = L.m_slots.value(name.toLower());
    // outside the data bands a slot shows its current record (a report run per chosen row)
    if (s.data && !s.data->isEmpty())
        s.row = std::max(0, s.data->recNo());
    m_slots.append(s);
    return m_slots.size() - 1;
}

void ReportLayout::Run::problem(const QString &text)
{
    // Each text is listed once, however many expressions raise it.
    if (!L.m_problems.contains(text))
        L.m_problems << text;
}

ReportLayout::Segment ReportLayout::Run::compileExpression(const QString &raw)
{
    // The whole expression must be one SUM or COUNT call; the greedy inner capture takes
    // everything up to the last ')'.
    static const QRegularExpression aggregate(QStringLiteral("^(SUM|COUNT)\\s*\\((.*)\\)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Matches "frDB.AD" as well as "<frDB."AD">", capturing the slot name and the field name.
    static const QRegularExpression fieldRef(
        QStringLiteral("^<?\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*\"?([^\"<>]+?)\"?\\s*>?$"));
    Segment s;
    const QString e = raw.trimmed();
    const QString upper = e.toUpper();
    if (upper == QLatin1String("PAGE#")) {
        s.kind = Segment::Page;
        return s;
    }
    if (upper == QLatin1String("TOTALPAGES#")) {
        s.kind = Segment::TotalPages;
        // Tells go() to run its final pass replacing the page-count mark.
        m_hasTotalPages = true;
        return s;
    }
    if (upper == QLatin1String("LINE#")) {
        s.kind = Segment::Line;
        return s;
    }
    if (upper == QLatin1String("DATE")) {
        s.kind = Segment::Date;
        return s;
    }
    if (upper == QLatin1String("TIME")) {
        s.kind = Segment::Time;
        return s;
    }
    if (compileMailInfo(e, s))
        return s;

    auto resolveField = [&](const QString &ref, Segment &into) {
        const QRegularExpressionMatch m = fieldRef.match(ref.trimmed());
        // Returns true for any frDB slot reference, even when the data set or field is not found.
        // The field then stays -1 and prints empty, with the cause listed as a problem.
        if (!m.hasMatch() || !m.captured(1).startsWith(QLatin1String("frDB"), Qt::CaseInsensitive))
            return false;
        into.slot = slotIndex(m.captured(1));
        const TDDSet *data = m_slots[into.slot].data;
        const TField *f = data ? data->findField(m.captured(2).trimmed()) : nullptr;
        if (!data)
            problem(QStringLiteral("Veri kümesi bağlanmamış: %1").arg(m.captured(1)));
        else if (!f)
            problem(QStringLiteral("Alan bulunamadı: %1.%2")
                        .arg(m.captured(1), m.captured(2).trimmed()));
        if (f) {
            into.field = f->index();
            into.fieldKind = f->kind;
        }
        return true;
    };

    const QRegularExpressionMatch agg = aggregate.match(e);
    if (agg.hasMatch()) {
        Aggregate a;
        a.count = agg.captured(1).compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0;
        const QString args = agg.captured(2);
        // The last comma separates field from band: "<frDB.TUTAR>,MasterData1" gives field
        // "<frDB.TUTAR>" and band "MasterData1". COUNT takes all its arguments as the band name.
        const int comma = args.lastIndexOf(QLatin1Char(','));
        a.band = (a.count ? args : args.mid(comma + 1)).trimmed();
        if (!a.count) {
            Segment f;
            // A SUM without a comma, or whose first part is not a field reference, becomes an
            // empty literal.
            if (comma < 0 || !resolveField(args.left(comma), f)) {
                problem(QStringLiteral("Okunamayan ifade: %1").arg(e));
                return s;
            }
            a.slot = f.slot;
            a.field = f.field;
        }
        s.kind = a.count ? Segment::Count : Segment::Sum;
        // The index is kept now; the accumulators are sized in go() once every aggregate exists.
        s.aggregate = m_aggregates.size();
        m_aggregates.append(a);
        return s;
    }
    if (resolveField(e, s)) {
        s.kind = Segment::Field;
        return s;
    }
    // a value given by the caller, else a variable of the design
    const auto given = L.m_values.constFind(upper);
    // Caller values are stored uppercased by setValue and looked up by the uppercased expression.
    // They take precedence over design variables. An unknown name becomes an empty literal and is
    // listed as a problem.
    if (given != L.m_values.constEnd()) {
        s.text = *given;
    } else if (d.hasVariable(e)) {
        s.text = unquoted(d.variable(e));
    } else {
        problem(QStringLiteral("Okunamayan ifade: %1").arg(e));
    }
    return s;
}

// "SetMailExportInfo(a,b,c,d)": recipient, subject, sender address and message text of the
// mail export; each argument a quoted text, a field ("<frDB."EMAIL">") or a variable. It
// prints nothing.
bool ReportLayout::Run::compileMailInfo(const QString &e, Segment &into)
{
    static const QRegularExpression call(QStringLiteral("^SetMailExportInfo\\s*\\((.*)\\)$"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = call.match(e);
    if (!m.hasMatch())
        return false;
    // split at the commas outside quotes and field brackets
    const QString args = m.captured(1);
    // Commas inside quotes or inside <>, () or [] do not split. For "'a,b',<frDB."EMAIL">,x,y"
    // this gives four parts.
    QStringList parts;
    QString part;
    QChar quote;
    int depth = 0;
    for (const QChar c : args) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('(') || c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char('>') || c == QLatin1Char(')') || c == QLatin1Char(']')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            parts << part;
            part.clear();
            continue;
        }
        part += c;
    }
    parts << part;
    // Returning true keeps the text from being read as a field; the segment stays an empty
    // literal.
    if (parts.size() != 4) {
        problem(QStringLiteral("Okunamayan ifade: %1").arg(e));
        return true;
    }
    QVector<QVector<Segment>> compiled;
    for (const QString &raw : parts) {
        const QString a = raw.trimmed();
        QVector<Segment> arg;
        const bool quoted = a.size() >= 2 && a.back() == a.front()
                            && (a.front() == QLatin1Char('\'') || a.front() == QLatin1Char('"'));
        if (quoted) {
            Segment lit;
            // A doubled quote inside the quotes stands for one: 'it''s' gives it's.
            const QString twice = QString(2, a.front());
            lit.text = a.mid(1, a.size() - 2).replace(twice, QString(a.front()));
            arg << lit;
        } else if (a.startsWith(QLatin1Char('[')) && a.endsWith(QLatin1Char(']'))) {
            arg = compileText(a);
        } else if (!a.isEmpty()) {
            arg << compileExpression(a);
        }
        compiled << arg;
    }
    into.kind = Segment::MailInfo;
    // The aggregate index is reused here to point into m_mailCalls.
    into.aggregate = m_mailCalls.size();
    m_mailCalls << compiled;
    return true;
}

QVector<ReportLayout::Segment> ReportLayout::Run::compileText(const QString &text)
{
    QVector<Segment> out;
    int at = 0;
    while (at < text.size()) {
        // Splits the text into literal runs and bracketed expressions: "Sayfa [Page#]" gives the
        // literal "Sayfa " and a Page segment. An unclosed '[' ends the scan, and the rest is kept
        // as a literal.
        const int open = text.indexOf(QLatin1Char('['), at);
        if (open < 0)
            break;
        // brackets nest: "[SUM(<frDB."A">,MasterData1)]" is one expression
        int depth = 0, close = -1;
        for (int i = open; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('['))
                ++depth;
            else if (text.at(i) == QLatin1Char(']') && --depth == 0) {
                close = i;
                break;
            }
        }
        if (close < 0)
            break;
        if (open > at) {
            Segment lit;
            lit.text = text.mid(at, open - at);
            out << lit;
        }
        out << compileExpression(text.mid(open + 1, close - open - 1));
        at = close + 1;
    }
    if (at < text.size()) {
        Segment lit;
        lit.text = text.mid(at);
        out << lit;
    }
    return out;
}

// A picture filled from a field ("[frDB2."HFOTO"]"): the field's bytes, read per row.
QVector<ReportLayout::Segment> ReportLayout::Run::compilePictureField(const ReportObject &o)
{
    // Only a text that compiles to exactly one field segment is accepted.
    const QVector<Segment> segments = compileText(o.text.trimmed());
    if (segments.size() == 1 && segments.first().kind == Segment::Field)
        return segments;
    // an unknown field or slot has been listed by compileText already
    if (segments.size() != 1 || segments.first().slot < 0)
        problem(QStringLiteral("Resim alanı okunamadı: %1: %2").arg(o.name, o.text.trimmed()));
    return {};
}

// The row's picture; an empty or unreadable value shows nothing (a member without a photo).
QImage ReportLayout::Run::pictureOf(const QVector<Segment> &segments) const
{
    // Reads the field at the slot's current row, so each row can show its own picture.
    const QVariant value = fieldValue(segments.first());
    if (value.isNull() || !value.isValid())
        return {};
    const QByteArray bytes = value.toByteArray();
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes))
        return {};
    return image;
}

ReportLayout::CompiledBand ReportLayout::Run::compileBand(const ReportBand &b)
{
    CompiledBand cb;
    cb.band = &b;
    if (!b.dataSlot.isEmpty())
        cb.slot = slotIndex(b.dataSlot);
    for (const ReportObject &o : b.objects) {
        CompiledObject co;
        co.object = &o;
        if (o.kind == ReportObject::Kind::Memo || o.kind == ReportObject::Kind::Barcode)
            co.segments = compileText(o.text);
        else if (o.kind == ReportObject::Kind::Picture && !o.text.trimmed().isEmpty())
            co.segments = compilePictureField(o);
        // Set only by memos that stretch; height() uses it to skip measuring the other bands.
        cb.stretches = cb.stretches || (o.stretch && o.kind == ReportObject::Kind::Memo);
        cb.objects << co;
    }
    if (b.kind == ReportBand::Kind::GroupHeader && !b.condition.trimmed().isEmpty()) {
        const QString c = b.condition.trimmed();
        // A bare condition is wrapped in brackets: "frDB.KOD" is compiled as "[frDB.KOD]".
        cb.condition = compileText(
            c.startsWith(QLatin1Char('[')) ? c : QLatin1Char('[') + c + QLatin1Char(']'));
    }
    return cb;
}

QVariant ReportLayout::Run::fieldValue(const Segment &s) const
{
    // An unresolved field, an unbound slot or a cursor of -1 gives an invalid variant, which shows
    // as empty text.
    if (s.slot < 0 || s.field < 0)
        return {};
    const SlotState &st = m_slots.at(s.slot);
    if (!st.data || st.row < 0)
        return {};
    return st.data->rowValue(st.row, s.field);
}

QString ReportLayout::Run::evaluate(const QVector<Segment> &segments, const QString &format,
                                    const QVector<double> &acc)
{
    QString out;
    // The object's one format applies to each Field segment in its text.
    for (const Segment &s : segments) {
        switch (s.kind) {
        case Segment::Literal:
            out += s.text;
            break;
        case Segment::Field:
            out += ReportFormat::value(fieldValue(s), s.fieldKind, format);
            break;
        case Segment::Sum:
        case Segment::Count: {
            // An index outside acc reads as 0.
            const double v = acc.value(s.aggregate);
            QString text;
            // Without a usable number format, a count shows as an integer and a sum as a float.
            if (format.isEmpty() || !ReportFormat::number(v, format, &text))
                text = TField::textOf(
                    v, s.kind == Segment::Count ? FieldKind::Integer : FieldKind::Float);
            out += text;
            break;
        }
        case Segment::Page:
            // The page being built is the last one, so the page count is its number.
            out += QString::number(m_model.pages.size());
            break;
        case Segment::TotalPages:
            // Replaced with the real count at the end of go().
            out += TotalPagesMark;
            break;
        case Segment::Line:
            out += QString::number(m_line);
            break;
        case Segment::Date:
            // A memo format here is used as a QDate pattern.
            out += format.isEmpty() ? DateTexts::dayMonthYear(QDate::currentDate())
                                    : QDate::currentDate().toString(format);
            break;
        case Segment::Time:
            out += QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
            break;
        // Prints nothing. Each evaluation overwrites L.m_mail with the arguments evaluated at the
        // current rows, so the last one placed wins.
        case Segment::MailInfo: {
            const QVector<QVector<Segment>> &args = m_mailCalls.at(s.aggregate);
            MailExportInfo &mail = L.m_mail;
            mail.recipient = evaluate(args.at(0), {}, acc);
            mail.subject = evaluate(args.at(1), {}, acc);
            mail.fromAddress = evaluate(args.at(2), {}, acc);
            mail.body = evaluate(args.at(3), {}, acc);
            break;
        }
        }
    }
    return out;
}

void ReportLayout::Run::feed(const CompiledBand &cb)
{
    // COUNT adds 1 per row; SUM adds the field at the current row, with a null reading as 0. The
    // value goes into the report, page and every group-level total.
    for (int a : cb.feeds) {
        const Aggregate &g = m_aggregates.at(a);
        double v = 1;
        if (!g.count) {
            Segment s;
            s.slot = g.slot;
            s.field = g.field;
            v = fieldValue(s).toDouble();
        }
        m_total[a] += v;
        m_page[a] += v;
        for (Block &b : m_blocks)
            for (Level &l : b.levels)
                l.acc[a] += v;
    }
}

void ReportLayout::Run::place(const CompiledBand &cb, const QVector<double> &acc, bool grow)
{
    // Items go on the last page at the left margin and the current y.
    ReportPage &page = m_model.pages.last();
    double bandHeight = cb.band->height;
    for (const CompiledObject &co : cb.objects) {
        const ReportObject &o = *co.object;
        PageItem item = PageItem::of(o, QPointF(m_left, m_y));
        item.text.clear(); // filled from the expressions below
        if (o.kind == ReportObject::Kind::Picture) {
            if (!co.segments.isEmpty())
                item.picture = pictureOf(co.segments);
        } else if (!co.segments.isEmpty()) {
            item.text = evaluate(co.segments, o.format, acc);
        }
        if (item.kind == ReportObject::Kind::Barcode)
            checkBarcode(item);
        if (grow && o.stretch && o.kind == ReportObject::Kind::Memo) {
            item.stretch = true;
            const double h = stretchedHeight(o, item.text);
            item.rect.setHeight(h);
            // A band of height 20 whose memo is designed 16 high and grows to 40 becomes 20 + 40 -
            // 16 = 44.
            bandHeight = qMax(bandHeight, cb.band->height + h - o.rect.height());
        }
        page.items.append(std::move(item));
    }
    // The next band starts below this one, at its grown height.
    m_y += bandHeight;
}

// The height of a band as it will print: stretched memos measured with their texts of the
// current row; the band grows by the most any of them grows.
double ReportLayout::Run::height(const CompiledBand &cb, const QVector<double> &acc)
{
    // Must match what place() will use, so that ensureSpace reserves the real height.
    double h = cb.band->height;
    if (!cb.stretches)
        return h;
    for (const CompiledObject &co : cb.objects) {
        const ReportObject &o = *co.object;
        if (!o.stretch || o.kind != ReportObject::Kind::Memo || co.segments.isEmpty())
            continue;
        const QString text = evaluate(co.segments, o.format, acc);
        h = qMax(h, cb.band->height + stretchedHeight(o, text) - o.rect.height());
    }
    return h;
}

// A stretched memo's height: its text wrapped at its width (less the painter's 2 units on
// each side) in its font, never below the designed height.
double ReportLayout::Run::stretchedHeight(const ReportObject &o, const QString &text)
{
    // Empty text keeps the designed height.
    if (text.isEmpty())
        return o.rect.height();
    QFont font(o.fontFamily.isEmpty() ? QStringLiteral("Arial") : o.fontFamily);
    // Points are turned into pixels at 96 per inch: 10 pt gives qRound(13.33) = 13.
    font.setPixelSize(qMax(1, qRound(o.fontSize * 96.0 / 72.0)));
    font.setBold(o.bold);
    const QFontMetricsF metrics(font);
    const double width = qMax(1.0, o.rect.width() - 4);
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, 1e6),
                                               int(o.align) | Qt::TextWordWrap, text);
    // a little room for printers whose metrics run slightly wider than the screen's
    return qMax(o.rect.height(), std::ceil(needed.height() + 2));
}

// A barcode whose text the symbology cannot carry prints as text; the run says which.
void ReportLayout::Run::checkBarcode(const PageItem &item)
{
    // Only reports the problem; place() still appends the item.
    if (item.text.isEmpty())
        return;
    const ReportBarcode::Symbol symbol = ReportBarcode::encode(item.symbology, item.text);
    if (!symbol.isValid())
        problem(ReportBarcode::problemText(item.objectName, item.text, symbol.error));
}

void ReportLayout::Run::newPage()
{
    // Report titles print on the first page only, above the page headers.
    const bool first = m_model.pages.isEmpty();
    m_model.pages.append(ReportPage());
    m_y = m_top;
    // Page sums start again at zero on every page.
    std::fill(m_page.begin(), m_page.end(), 0.0);
    if (first)
        for (const CompiledBand &t : m_titles)
            place(t, m_total);
    for (const CompiledBand &h : m_pageHeaders)
        place(h, m_total);
    // Bands placed after this line decide whether a page already has body content.
    m_bodyTop = m_y;
}

void ReportLayout::Run::endPage()
{
    double footers = 0;
    for (const CompiledBand &f : m_pageFooters)
        footers += f.band->height;
    // Footers sit at a fixed bottom. On A4, 1122.5 - 37.8 (a 10 mm margin) - 30 of footers puts
    // them at y 1054.7.
    m_y = d.pageHeight() - d.marginBottomMm * 96.0 / 25.4 - footers;
    for (const CompiledBand &f : m_pageFooters)
        place(f, m_page, false); // the foot of the page has no room to grow
}

void ReportLayout::Run::ensureSpace(double height)
{
    // a band taller than a page goes on a page of its own rather than nowhere
    if (m_y + height > m_limit && m_y > m_bodyTop) {
        // The m_y > m_bodyTop test keeps an oversized band from producing empty pages forever.
        endPage();
        newPage();
    }
}

void ReportLayout::Run::printRows(const CompiledBand &cb, const QVector<int> &rows)
{
    // The band's slot cursor is moved to each listed row before it is measured and placed.
    SlotState &st = m_slots[cb.slot];
    const int savedLine = m_line;
    // Detail rows count from 1; the master's line number is restored afterwards.
    m_line = 0;
    for (int r : rows) {
        st.row = r;
        ensureSpace(height(cb, m_total));
        ++m_line;
        feed(cb);
        place(cb, m_total);
    }
    m_line = savedLine;
}

void ReportLayout::Run::runBlock(Block &block)
{
    const CompiledBand &master = block.master;
    SlotState &ms = m_slots[master.slot];
    // An unbound or empty master prints nothing, not even its group bands.
    if (!ms.data || ms.data->isEmpty())
        return;
    const int rows = ms.data->recordCount();

    // detail rows by the master link, indexed once
    const QStringList mfields = ReportLayout::masterFields(d);
    const QStringList dfields = ReportLayout::detailFields(d);
    QVector<int> masterIdx;
    for (const QString &f : mfields) {
        const TField *tf = ms.data->findField(f);
        if (!tf)
            problem(QStringLiteral("Alan bulunamadı: %1.%2").arg(ms.name, f));
        masterIdx << (tf ? tf->index() : -1);
    }
    QVector<QHash<QString, QVector<int>>> index(block.details.size());
    QVector<QVector<int>> allRows(block.details.size());
    // Only with MFIELD and DFIELD lists of equal length are details matched. Otherwise every
    // master row prints all detail rows.
    const bool linked = !mfields.isEmpty() && mfields.size() == dfields.size();
    for (int i = 0; i < block.details.size(); ++i) {
        const TDDSet *dd = m_slots[block.details[i].slot].data;
        if (!dd)
            continue;
        QVector<int> idx;
        for (const QString &f : dfields) {
            const TField *tf = dd->findField(f);
            if (!tf)
                problem(QStringLiteral("Alan bulunamadı: %1.%2")
                            .arg(m_slots[block.details[i].slot].name, f));
            idx << (tf ? tf->index() : -1);
        }
        for (int r = 0; r < dd->recordCount(); ++r) {
            allRows[i] << r;
            if (!linked)
                continue;
            QString key;
            for (int f : idx)
                key += (f < 0 ? QString() : dd->rowValue(r, f).toString().trimmed()) + QChar(0x1f);
            index[i][key] << r;
        }
    }

    QVector<QString> values(block.levels.size());
    m_line = 0;
    for (int r = 0; r < rows; ++r) {
        ms.row = r;
        // The outermost level whose value changed; every level inside it restarts too. With two
        // levels, an outer value that is the same and an inner one that differs give changed = 1.
        // Row 0 gives 0.
        int changed = block.levels.size();
        for (int l = 0; l < block.levels.size(); ++l) {
            values[l] = evaluate(block.levels[l].header.condition, {}, m_total);
            if (changed == block.levels.size() && (r == 0 || values[l] != block.levels[l].last))
                changed = l;
        }
        if (r > 0 && changed < block.levels.size()) {
            ms.row = r - 1; // footers show the group's last row
            // Footers close innermost first, down to the changed level, each with its own group
            // sums.
            for (int l = block.levels.size() - 1; l >= changed; --l)
                if (block.levels[l].hasFooter) {
                    ensureSpace(height(block.levels[l].footer, block.levels[l].acc));
                    place(block.levels[l].footer, block.levels[l].acc);
                }
            ms.row = r;
        }
        for (int l = changed; l < block.levels.size(); ++l) {
            Level &level = block.levels[l];
            // Cleared before the header prints, so the level's sums cover only the new group. The
            // header itself shows report totals.
            std::fill(level.acc.begin(), level.acc.end(), 0.0);
            level.last = values[l];
            // Breaks only when the page already has body content, and never before the first row.
            if (level.header.band->startNewPage && m_y > m_bodyTop && r > 0) {
                endPage();
                newPage();
            }
            ensureSpace(height(level.header, m_total)
                        + height(master, m_total)); // no header alone at a page end
            place(level.header, m_total);
        }
        if (master.band->startNewPage && r > 0 && m_y > m_bodyTop) {
            endPage();
            newPage();
        }
        ensureSpace(height(master, m_total));
        // Line# counts master rows across the whole block, groups included.
        ++m_line;
        feed(master);
        place(master, m_total);
        for (int i = 0; i < block.details.size(); ++i) {
            if (!m_slots[block.details[i].slot].data)
                continue;
            if (!linked) {
                printRows(block.details[i], allRows[i]);
                continue;
            }
            QString key;
            for (int f : masterIdx)
                key += (f < 0 ? QString() : ms.data->rowValue(r, f).toString().trimmed())
                    + QChar(0x1f);
            // A master row with no matching key prints no detail rows.
            printRows(block.details[i], index[i].value(key));
        }
    }
    // The closing footers show the last row and every level's sums.
    ms.row = rows - 1;
    for (int l = block.levels.size() - 1; l >= 0; --l)
        if (block.levels[l].hasFooter) {
            ensureSpace(height(block.levels[l].footer, block.levels[l].acc));
            place(block.levels[l].footer, block.levels[l].acc);
        }
}

PageModel ReportLayout::Run::go()
{
    m_model.pageWidth = d.pageWidth();
    m_model.pageHeight = d.pageHeight();
    m_model.landscape = d.landscape;
    // Millimetres to 1/96 inch: 10 mm gives 37.8.
    m_top = d.marginTopMm * 96.0 / 25.4;
    m_left = d.marginLeftMm * 96.0 / 25.4;

    // bands in design order: group headers before a master band, its detail bands and then
    // its group footers (innermost first) after it
    QVector<CompiledBand> pendingHeaders;
    for (int i = 0; i < d.bands.size(); ++i) {
        const ReportBand &b = d.bands.at(i);
        switch (b.kind) {
        case ReportBand::Kind::ReportTitle:
            m_titles << compileBand(b);
            break;
        case ReportBand::Kind::PageHeader:
            m_pageHeaders << compileBand(b);
            break;
        case ReportBand::Kind::PageFooter:
            m_pageFooters << compileBand(b);
            break;
        case ReportBand::Kind::Summary:
            m_summaries << compileBand(b);
            break;
        case ReportBand::Kind::GroupHeader:
            pendingHeaders << compileBand(b);
            break;
        case ReportBand::Kind::MasterData: {
            Block block;
            block.master = compileBand(b);
            for (const CompiledBand &h : pendingHeaders) {
                Level l;
                l.header = h;
                block.levels << l;
            }
            pendingHeaders.clear();
            int j = i + 1;
            for (; j < d.bands.size(); ++j) {
                const ReportBand &n = d.bands.at(j);
                if (n.kind != ReportBand::Kind::DetailData
                    && n.kind != ReportBand::Kind::SubDetailData)
                    break;
                if (!n.dataSlot.isEmpty())
                    block.details << compileBand(n);
            }
            // Footers following the details are given to levels innermost first. Footers beyond
            // the number of levels fall to the default case and print nothing.
            for (int l = block.levels.size() - 1; l >= 0 && j < d.bands.size()
                 && d.bands.at(j).kind == ReportBand::Kind::GroupFooter;
                 --l, ++j) {
                block.levels[l].footer = compileBand(d.bands.at(j));
                block.levels[l].hasFooter = true;
            }
            // Skips the detail and footer bands this block has taken.
            i = j - 1;
            // A master band with no data slot is dropped with its groups and details.
            if (!b.dataSlot.isEmpty())
                m_blocks << block;
            break;
        }
        default:
            break; // detail and footer bands without a master band before them print nothing
        }
    }
    // which bands' rows feed which sums
    for (int a = 0; a < m_aggregates.size(); ++a) {
        auto link = [&](CompiledBand &cb) {
            if (cb.band->name.compare(m_aggregates[a].band, Qt::CaseInsensitive) == 0)
                cb.feeds << a;
        };
        for (Block &block : m_blocks) {
            link(block.master);
            for (CompiledBand &dcb : block.details)
                link(dcb);
        }
    }
    // Sized only now, after compilation has created every aggregate.
    m_total = QVector<double>(m_aggregates.size(), 0.0);
    m_page = m_total;
    for (Block &block : m_blocks)
        for (Level &l : block.levels)
            l.acc = m_total;

    double footers = 0;
    for (const CompiledBand &f : m_pageFooters)
        footers += f.band->height;
    // Body bands must end above the page footers and the bottom margin.
    m_limit = d.pageHeight() - d.marginBottomMm * 96.0 / 25.4 - footers;

    newPage();
    for (Block &block : m_blocks)
        runBlock(block);
    for (const CompiledBand &s : m_summaries) {
        // A summary asking for a new page gets one only if the current page has body content.
        if (s.band->startNewPage && m_y > m_bodyTop) {
            endPage();
            newPage();
        }
        ensureSpace(height(s, m_total));
        place(s, m_total);
    }
    // Closes the last page with its footers before the page count is final.
    endPage();

    if (m_hasTotalPages) {
        const QString count = QString::number(m_model.pages.size());
        for (ReportPage &p : m_model.pages)
            for (PageItem &item : p.items)
                item.text.replace(TotalPagesMark, count);
    }
    // The run is finished with its model, so it is moved out.
    return std::move(m_model);
}

ReportLayout::ReportLayout(const ReportDesign &design)
    : m_design(design)
{
}

void ReportLayout::setSlot(const QString &slot, const TDDSet *data)
{
    // Keys are lowercased for slotIndex's lookup. A null data set leaves the slot unbound, and its
    // fields are listed as problems.
    m_slots.insert(slot.toLower(), data);
}

void ReportLayout::setValue(const QString &name, const QString &value)
{
    // Names are uppercased so that expressions match them in any case.
    m_values.insert(name.toUpper(), value);
}

PageModel ReportLayout::run()
{
    // Problems and mail info start empty on each run; the problems found travel with the returned
    // model.
    m_problems.clear();
    m_mail.reset();
    Run run(*this);
    PageModel pages = run.go();
    pages.problems = m_problems;
    return pages;
}

QStringList ReportLayout::masterFields(const ReportDesign &design)
{
    return fieldList(design, QStringLiteral("MFIELD"));
}

QStringList ReportLayout::detailFields(const ReportDesign &design)
{
    return fieldList(design, QStringLiteral("DFIELD"));
}

QString ReportLayout::detailLinkProblem(const ReportDesign &design)
{
    // Applies only when the design has a SQLD or SQLD2 variable, and gives the first link list
    // that is empty; otherwise empty text.
    if (!design.hasVariable(QStringLiteral("SQLD")) && !design.hasVariable(QStringLiteral("SQLD2")))
        return {};
    if (masterFields(design).isEmpty())
        return QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?");
    if (detailFields(design).isEmpty())
        return QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?");
    return {};
}
