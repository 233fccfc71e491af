/*
 * Turns a fixed-width text layout into a designed report in two steps. `read` scans the lines for
 * a title, finds the first line with "{…}" and cuts its "[…]" runs into fields, taking each
 * caption from the line two above. `convert` then scales those character widths to page units and
 * fills a copy of a base design with header, data, sum and optional group memos. `templateDesign`
 * supplies a base design when none exists. Bands are kept in printing order by `ensureBand`, and
 * band pointers are looked up again after bands are removed.
 */
#include "LayoutConversion.h"

#include "core/DDSet.h"

#include <QLocale>

#include <cmath>

namespace LayoutConversion {

namespace {

const QString Marker = QStringLiteral(">>>>>>>>>");

// A title line holds one of the title words, compared in Turkish upper case so that "i" maps to
// "İ". A line carrying "{…}" is a detail line, so it can count as a title only through an analysis
// word.
bool isTitle(const QString &line)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString up = turkish.toUpper(line);
    static const char *const titleWords[]
        = {"LİSTESİ", "R A P O R U", "RAPORU",      "L İ S T E S İ",
           "L I S T", "LIST",        "R E P O R T", "REPORT"};
    static const char *const analysisWords[] = {"A N A L İ Z İ", "ANALİZİ", "A N A L Y ", "ANALY"};
    const bool detail = line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'));
    if (!detail)
        for (const char *w : titleWords)
            if (up.contains(QString::fromUtf8(w)))
                return true;
    for (const char *w : analysisWords)
        if (up.contains(QString::fromUtf8(w)) || line.contains(QString::fromUtf8(w)))
            return true;
    return false;
}

// Returns the header text above the bracket run at `open`..`close`. When the header has a
// non-blank at `open`, the start moves left to the beginning of that word, so a caption that
// begins before the bracket is kept whole. A header shorter than `open` gives no caption.
QString captionAt(const QString &header, int open, int close)
{
    if (open >= header.size())
        return {};
    int start = open;
    if (!header.at(start).isSpace())
        while (start > 0 && !header.at(start - 1).isSpace())
            --start;
    return header.mid(start, close - start + 1).trimmed();
}

// Decodes one bracket run such as "[~2TUTAR]": width 9, modifier '~', right-aligned, summed,
// format "###,###.##" (digit 2 falls to the default), and name "TUTAR" once the modifier and its
// digit are removed.
Field fieldOf(const QString &run, const QString &caption)
{
    Field f;
    f.width = run.size();
    f.caption = caption;
    QString inner = run.mid(1, run.size() - 2);
    const QChar m = inner.isEmpty() ? QChar() : inner.at(0);
    static const QString rightMarks = QStringLiteral(">+~|$€");
    // The modifiers are read only from the first character inside the brackets. '^' marks grouping
    // but leaves the field left-aligned and unformatted.
    f.right = !m.isNull() && rightMarks.contains(m);
    if (m == QLatin1Char('>') || m == QLatin1Char('+'))
        f.numberFormat = QStringLiteral("###,###");
    if (m == QLatin1Char('~') || m == QLatin1Char('|')) {
        const QChar digit = inner.size() > 1 ? inner.at(1) : QChar();
        // Only the digits 1, 3 and 4 change the decimals; any other character after '~' or '|'
        // gives two decimals.
        f.numberFormat = digit == QLatin1Char('1') ? QStringLiteral("###,###.#")
            : digit == QLatin1Char('3')            ? QStringLiteral("###,###.###")
            : digit == QLatin1Char('4')            ? QStringLiteral("###,###.####")
                                                   : QStringLiteral("###,###.##");
    }
    if (m == QLatin1Char('$') || m == QChar(0x20AC))
        f.numberFormat = QStringLiteral("###,###.##");
    f.summed = m == QLatin1Char('+') || m == QLatin1Char('~') || m == QLatin1Char('$');
    f.grouping = m == QLatin1Char('^');

    // the name: the modifier (with the decimals digit of "~" and "|"), underscores in the
    // first two places, ":" with the character after it, and blanks go
    if (!m.isNull() && (rightMarks.contains(m) || m == QLatin1Char('^'))) {
        inner.remove(0, 1);
        if ((m == QLatin1Char('~') || m == QLatin1Char('|')) && !inner.isEmpty()
            && inner.at(0).isDigit())
            inner.remove(0, 1);
    }
    for (int i = 0; i < 2 && !inner.isEmpty() && inner.at(0) == QLatin1Char('_'); ++i)
        inner.remove(0, 1);
    // Each ':' is removed together with the character after it, so "AD:X" becomes "AD".
    for (int colon = inner.indexOf(QLatin1Char(':')); colon >= 0;
         colon = inner.indexOf(QLatin1Char(':')))
        inner.remove(colon, 2);
    inner.remove(QLatin1Char(' '));
    inner.remove(QLatin1Char('['));
    inner.remove(QLatin1Char(']'));
    f.name = inner;
    return f;
}

// ".05" names field number 5 of the data set; `convert` resolves it to that field's name.
bool isFieldNumber(const QString &name)
{
    return name.size() == 3 && name.at(0) == QLatin1Char('.') && name.at(1).isDigit()
        && name.at(2).isDigit();
}

// Returns the first band of this kind, or inserts a new one before the first existing band that
// prints later. For example, a GroupHeader added to [ReportTitle, PageHeader, MasterData] goes at
// index 2, just before MasterData. The returned reference points into `d.bands` and is only good
// until bands are next inserted or removed.
ReportBand &ensureBand(ReportDesign &d, ReportBand::Kind kind, const QString &name, double height)
{
    if (ReportBand *b = d.firstBand(kind))
        return *b;
    // in printing order
    static const ReportBand::Kind order[] = {
        ReportBand::Kind::ReportTitle, ReportBand::Kind::PageHeader,  ReportBand::Kind::GroupHeader,
        ReportBand::Kind::MasterData,  ReportBand::Kind::GroupFooter, ReportBand::Kind::Summary,
        ReportBand::Kind::PageFooter};
    int rank = 0;
    while (order[rank] != kind)
        ++rank;
    int at = 0;
    for (; at < d.bands.size(); ++at) {
        int r = 0;
        // A band whose kind is not in the order list gets rank 7, which is later than every listed
        // kind.
        while (r < 7 && order[r] != d.bands.at(at).kind)
            ++r;
        if (r > rank)
            break;
    }
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    d.bands.insert(at, b);
    return d.bands[at];
}

// Builds an 8-point memo placed at the top of its band (y = 0); callers move it down where needed.
ReportObject memo(const QString &name, const QString &text, double x, double w, double h)
{
    ReportObject o;
    o.name = name;
    o.text = text;
    o.rect = QRectF(x, 0, w, h);
    o.fontSize = 8;
    return o;
}

} // namespace

Reading read(const QStringList &lines)
{
    Reading reading;
    bool haveDetail = false;
    // Fields come only from the first detail line. Later lines are still scanned for a title until
    // a marker line ends the layout.
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.contains(Marker)) {
            // the layout ends at the marker; one before the detail line only leads the
            // statement of a text template, and both are passed over
            if (haveDetail)
                break;
            // The line after the marker is skipped together with it.
            ++i;
            continue;
        }
        if (reading.title.isEmpty() && isTitle(line))
            reading.title = line.trimmed();
        const int open = line.indexOf(QLatin1Char('{'));
        // The search for '}' starts after '{', so a '}' that comes before the '{' does not close
        // it.
        const int close = line.indexOf(QLatin1Char('}'), open + 1);
        if (haveDetail || open < 0 || close < 0)
            continue;
        haveDetail = true;
        // Captions come from the line two above the detail line; with fewer lines above there is
        // no caption.
        const QString header = i >= 2 ? lines.at(i - 2) : QString();
        // At most MaxFields fields are taken. A '[' with no ']' before the closing '}' ends the
        // scan of the line.
        for (int at = open; at <= close && reading.fields.size() < MaxFields;) {
            const int b = line.indexOf(QLatin1Char('['), at);
            if (b < 0 || b > close)
                break;
            const int e = line.indexOf(QLatin1Char(']'), b + 1);
            if (e < 0 || e > close)
                break;
            reading.fields << fieldOf(line.mid(b, e - b + 1), captionAt(header, b, e));
            at = e + 1;
        }
    }
    return reading;
}

// Fields without a name take no column, so their width is not counted.
int totalWidth(const Reading &reading)
{
    int w = 0;
    for (const Field &f : reading.fields)
        if (!f.name.isEmpty())
            w += f.width;
    return w;
}

// The available width is 718 units for portrait and 1060 for landscape, less 3 units of gap
// between fields. For example, 5 fields 100 characters wide give (718 − 12) / 100 = 7.06 units per
// character. With no named fields the scale is 1.
double scale(const Reading &reading)
{
    const int w = totalWidth(reading);
    if (w <= 0)
        return 1;
    // The gap count uses every field, named or not, while `w` counts only named fields.
    return ((w < 140 ? 718.0 : 1060.0) - 3.0 * (reading.fields.size() - 1)) / w;
}

ReportDesign templateDesign()
{
    // Pointers into `d.bands` are used only before the next `ensureBand`, which may insert a band
    // and move them.
    ReportDesign d = ReportDesign::starter();
    ReportBand *title = d.firstBand(ReportBand::Kind::ReportTitle);
    ReportObject yetkili = memo(QStringLiteral("Yetkili"), QString(), 420, 298, 18);
    yetkili.rect.moveTop(28);
    yetkili.align = Qt::AlignRight | Qt::AlignVCenter;
    title->objects << yetkili;
    ensureBand(d, ReportBand::Kind::PageHeader, QStringLiteral("PageHeader1"), 20);
    ReportBand &group
        = ensureBand(d, ReportBand::Kind::GroupHeader, QStringLiteral("GroupHeader1"), 20);
    group.objects << memo(QStringLiteral("GroupMemo"), QString(), 0, 400, 18);
    group.objects.last().bold = true;
    ensureBand(d, ReportBand::Kind::GroupFooter, QStringLiteral("GroupFooter1"), 20);
    ensureBand(d, ReportBand::Kind::Summary, QStringLiteral("ReportSummary1"), 22);
    ReportBand &footer
        = ensureBand(d, ReportBand::Kind::PageFooter, QStringLiteral("PageFooter1"), 20);
    ReportObject page
        = memo(QStringLiteral("PageNo"), QStringLiteral("[Page#] / [TotalPages#]"), 618, 100, 18);
    page.align = Qt::AlignRight | Qt::AlignVCenter;
    footer.objects << page;
    return d;
}

// Works on a copy of `base`: the page header, master data and summary are cleared and refilled,
// and `landscape` uses the same 140-character limit as `scale`. Group bands are kept and filled
// only when a field is marked with '^'; otherwise every group header and footer is removed.
// Columns are laid out left to right, each as wide as its scaled width plus a 3-unit gap.
ReportDesign convert(const Reading &reading, const ReportDesign &base, const Context &context)
{
    ReportDesign d = base;
    const int w = totalWidth(reading);
    d.landscape = w > 139;
    const double k = scale(reading);

    const Field *grouping = nullptr;
    // Only the first named grouping field drives the group; any later '^' fields are plain
    // columns.
    for (const Field &f : reading.fields)
        if (f.grouping && !f.name.isEmpty()) {
            grouping = &f;
            break;
        }
    auto fieldName = [&](const Field &f) {
        // A field number outside the data set's fields, or one given without a data set, stays as
        // its ".nn" text.
        if (isFieldNumber(f.name) && context.data) {
            const int n = f.name.mid(1).toInt();
            if (n < context.data->fieldCount())
                return context.data->field(n)->fieldName;
        }
        return f.name;
    };

    ReportBand &header
        = ensureBand(d, ReportBand::Kind::PageHeader, QStringLiteral("PageHeader1"), 20);
    ReportBand &data
        = ensureBand(d, ReportBand::Kind::MasterData, QStringLiteral("MasterData1"), 18);
    data.dataSlot = QStringLiteral("frDB");
    // The name is kept instead of the reference, because the band list changes below.
    const QString dataBand = data.name;
    header.objects.clear();
    data.objects.clear();
    ReportBand &summary
        = ensureBand(d, ReportBand::Kind::Summary, QStringLiteral("ReportSummary1"), 22);
    summary.objects.clear();
    if (grouping) {
        ReportBand &gh
            = ensureBand(d, ReportBand::Kind::GroupHeader, QStringLiteral("GroupHeader1"), 20);
        // The group breaks on the field's value, and the group header memo shows that same value.
        const QString ref = QStringLiteral("frDB.\"%1\"").arg(fieldName(*grouping));
        gh.condition = ref;
        gh.objects.clear();
        ReportObject g = memo(QStringLiteral("GroupMemo"),
                              QLatin1Char('[') + ref + QLatin1Char(']'), 0, 400, 18);
        g.bold = true;
        gh.objects << g;
        ensureBand(d, ReportBand::Kind::GroupFooter, QStringLiteral("GroupFooter1"), 20)
            .objects.clear();
    } else {
        for (int i = d.bands.size() - 1; i >= 0; --i)
            if (d.bands[i].kind == ReportBand::Kind::GroupHeader
                || d.bands[i].kind == ReportBand::Kind::GroupFooter)
                d.bands.removeAt(i);
    }
    // references into d.bands may move when bands are removed: look them up again
    ReportBand *pageHeader = d.firstBand(ReportBand::Kind::PageHeader);
    ReportBand *master = d.band(dataBand);
    ReportBand *sum = d.firstBand(ReportBand::Kind::Summary);
    ReportBand *groupFooter = d.firstBand(ReportBand::Kind::GroupFooter);

    double x = 0;
    int n = 0;
    for (const Field &f : reading.fields) {
        if (f.name.isEmpty())
            continue;
        ++n;
        // Widths are rounded to whole units; `x` advances by the rounded width, so rounding errors
        // do not build up.
        const double width = std::round(f.width * k);
        const Qt::Alignment align = (f.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        const QString name = fieldName(f);

        ReportObject head
            = memo(QStringLiteral("Header%1").arg(n), f.caption, x, width, pageHeader->height - 2);
        head.fill = QColor(0x80, 0x00, 0x00); // maroon
        head.textColor = Qt::white;
        head.align = align;
        pageHeader->objects << head;

        ReportObject cell
            = memo(QStringLiteral("Data%1").arg(n), QString(), x, width, master->height);
        cell.align = align;
        cell.fontSize = 9;
        const TField *tf = context.data ? context.data->findField(name) : nullptr;
        // "#" becomes the line number of the data band instead of a field.
        if (f.name == QLatin1String("#")) {
            cell.text = QStringLiteral("[Line#]");
        } else {
            cell.text = QStringLiteral("[frDB.\"%1\"]").arg(name);
            if (tf && FieldKinds::isDateTime(tf->kind)) {
                // field names are upper case here, so the date words are looked for in any case
                const QString up = name.toUpper();
                const bool time
                    = (up.contains(QLatin1String("TIME")) || up.contains(QLatin1String("SAAT")))
                    && !up.contains(QLatin1String("DATE")) && !up.contains(QLatin1String("TARIH"));
                cell.format = time ? QStringLiteral("HH:mm") : QStringLiteral("dd.MM.yyyy");
            } else if (!f.numberFormat.isEmpty() && (!tf || FieldKinds::isNumeric(tf->kind))) {
                cell.format = f.numberFormat.contains(QLatin1Char('.')) ? QStringLiteral("%2.2n")
                                                                        : QStringLiteral("%2.0n");
            }
        }
        master->objects << cell;

        if (f.summed) {
            // The sum runs over the master data band by name, for example
            // "[SUM(<frDB."TUTAR">,MasterData1)]".
            const QString total = QStringLiteral("[SUM(<frDB.\"%1\">,%2)]").arg(name, dataBand);
            ReportObject s = memo(QStringLiteral("Sum%1").arg(n), total, x, width, 18);
            s.align = align;
            s.bold = true;
            s.format = f.numberFormat.contains(QLatin1Char('.')) ? QStringLiteral("%2.2f")
                                                                 : QStringLiteral("%2.0f");
            sum->objects << s;
            if (grouping && groupFooter) {
                ReportObject g = s;
                g.name = QStringLiteral("GroupSum%1").arg(n);
                // Group sums always show two decimals, whatever format the summary sum uses.
                g.format = QStringLiteral("%2.2f");
                groupFooter->objects << g;
            }
        }
        x += width + 3;
    }

    d.setObjectText(QStringLiteral("Memo1"), reading.title);
    d.setObjectText(QStringLiteral("Yetkili"), QStringLiteral("Yetkili:") + context.userCode);
    d.setObjectText(QStringLiteral("Kosullar"), context.conditions);
    // An empty Unvan1 text is set when the memo exists; only when it is missing is one added to
    // the report title, 28 units down.
    if (!d.setObjectText(QStringLiteral("Unvan1"), QString())) {
        ReportBand &title
            = ensureBand(d, ReportBand::Kind::ReportTitle, QStringLiteral("ReportTitle1"), 68);
        ReportObject unvan = memo(QStringLiteral("Unvan1"), QString(), 0, 400, 18);
        unvan.rect.moveTop(28);
        title.objects << unvan;
    }
    return d;
}

} // namespace LayoutConversion
