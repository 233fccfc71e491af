/*
 * Implements the record rules of the standard list window as free functions on a TDDSet and on
 * plain texts; none of them shows anything. The counter repair runs as canRepairCounter, then,
 * after the user agrees, repairCounter. isKeyError and hasNumberedKey decide there whether a post
 * error concerns a counter-numbered key. saveFailedRecords keeps rows as INI files below the
 * program folder. The other functions turn rows, pasted text and database error wordings into
 * values and texts for the window.
 */
#include "StdDevRules.h"

#include "GridFilterSql.h"
#include "core/Counters.h"
#include "core/DDSet.h"
#include "core/IniFile.h"
#include "core/ProgramContext.h"
#include "core/SqlDialect.h"
#include "core/TurkishText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace StdDevRules {

namespace {

QString safeFileName(const QString &name)
{
    // Keeps letters, digits, "_" and "-" and turns each other character into "_", so a table name
    // or key value can serve as a folder or file name; e.g. " A/B 1 " becomes "A_B_1".
    QString out;
    for (const QChar c : name.trimmed())
        out += (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')) ? c : QLatin1Char('_');
    return out;
}

} // namespace

bool isKeyError(const QString &errorText, SqlErrorClass errorClass, const QString &keyField)
{
    const QString text = errorText.toUpper();
    // A primary-key wording is enough whatever the error class says.
    if (text.contains(QLatin1String("PRIMARY KEY")) || text.contains(QLatin1String("_PKEY")))
        return true;
    if (errorClass != SqlErrorClass::UniqueViolation)
        return false;
    // Without a key field name any unique violation counts as a key error.
    if (keyField.isEmpty())
        return true;
    // SQLite: "UNIQUE constraint failed: TABLE.COLUMN"; PostgreSQL: "Key (column)=(value)"
    const QString key = keyField.toUpper();
    // The text is upper-cased, so key "CARIID" matches "UNIQUE constraint failed: CARI.CARIID" by
    // ".CARIID" and "Key (cariid)=(7)" by "(CARIID)".
    return text.contains(QLatin1Char('.') + key) || text.contains(QLatin1Char('(') + key + QLatin1Char(')'));
}

bool hasNumberedKey(const TDDSet &ds)
{
    if (ds.fieldCount() == 0)
        return false;
    const TField *f = ds.field(0);
    // Auto-increment and identity keys are excluded.
    if (!FieldKinds::isInteger(f->kind) || f->kind == FieldKind::AutoInc || f->identity)
        return false;
    const QString name = f->fieldName.toUpper();
    // indexOf finds the first "ID": "CARIID" has it at 4 = 6 - 2 and passes, while "IDARID" fails
    // because its first "ID" is at 0, not 4.
    const int at = name.indexOf(QLatin1String("ID"));
    return at >= 0 && at == name.size() - 2;
}

bool canRepairCounter(const QString &errorText, SqlErrorClass errorClass, const TDDSet &ds)
{
    return ds.state() == TDDSet::State::Insert && hasNumberedKey(ds)
           && isKeyError(errorText, errorClass, ds.field(0)->fieldName);
}

bool repairCounter(TDDSet &ds, Counters &counters)
{
    QString table = ds.TableNameFind();
    table.remove(QLatin1Char('"'));
    if (table.isEmpty() || !counters.dropCounter(table, ds.effectiveConnection()))
        return false;
    // The fresh number is fetched only after the drop succeeded.
    ds.field(0)->setValue(ds.SayacBul());
    return true;
}

QString repairedText(const QString &errorText)
{
    return errorText + QStringLiteral(" Hatası Düzeltildi");
}

QString repairQuestion()
{
    return QStringLiteral("Sayaç Otomatik Düzeltilsin mi ?");
}

QString saveFailedRecords(const TDDSet &ds, const ProgramContext &context, bool currentOnly)
{
    // With no active rows or no fields nothing is written and "" is returned, as for a failed
    // save.
    if (!ds.isActive() || ds.fieldCount() == 0 || ds.recordCount() == 0)
        return {};
    QString table = ds.TableNameFind();
    table.remove(QLatin1Char('"'));
    const QString folder = context.subFolder(QStringLiteral("SAVEDRECS/") + (safeFileName(table).isEmpty()
                                                                                ? QStringLiteral("_")
                                                                                : safeFileName(table)));
    QString base = safeFileName(ds.field(0)->asString());
    if (base.isEmpty())
        base = QStringLiteral("YeniKayit");
    QString path = folder + base + QStringLiteral(".ini");
    // An existing file is never overwritten: with "5.ini" taken the path becomes "5_2.ini", then
    // "5_3.ini".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".ini");
    IniFile ini(path);
    const int first = currentOnly ? ds.recNo() : 0;
    const int last = currentOnly ? ds.recNo() : ds.recordCount() - 1;
    int section = 0;
    // The r >= 0 test keeps a current-only save with no current row (recNo -1) from writing
    // anything; sections are numbered Kayit1, Kayit2 and so on.
    for (int r = first; r <= last && r >= 0; ++r) {
        const QString s = QStringLiteral("Kayit%1").arg(++section);
        ini.setValue(s, QStringLiteral("_TABLO"), table);
        ini.setValue(s, QStringLiteral("_TARIH"), SqlDialect::dateTimeText(context.now()));
        for (int f = 0; f < ds.fieldCount(); ++f) {
            const TField *field = ds.field(f);
            // Fields that are not data fields, and blobs other than text blobs, are skipped.
            if (!field->isData() || (FieldKinds::isBlob(field->kind) && !FieldKinds::isText(field->kind)))
                continue;
            QString v = TField::textOf(ds.rowValue(r, f), field->kind);
            // Line breaks become blanks so a memo value stays on its one INI line.
            v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            ini.setValue(s, field->fieldName, v);
        }
    }
    return ini.save() ? path : QString();
}

QVector<FieldValue> copyValues(const TDDSet &ds, int row, CopyRule rule)
{
    QVector<FieldValue> out;
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const TField *f = ds.field(i);
        // KeysOnly keeps memo and auto-increment fields and empty values, leaving out only
        // non-data fields, identity fields, "ID" and names with "OTOID".
        if (rule == CopyRule::KeysOnly) {
            const QString name = f->fieldName.toUpper();
            if (f->isData() && !f->identity && name != QLatin1String("ID")
                && !name.contains(QLatin1String("OTOID")))
                out.append({f->fieldName, ds.rowValue(row, i)});
            continue;
        }
        if (!f->isData() || f->kind == FieldKind::Memo || f->kind == FieldKind::WideMemo
            || f->kind == FieldKind::AutoInc || f->identity)
            continue;
        const QString name = f->fieldName.toUpper();
        // e.g. a first field "CARIID" is left out while "BANKAID" in a later column is copied; a
        // name containing "OTOID" is left out in any column.
        if (name == QLatin1String("ID") || name.contains(QLatin1String("OTOID"))
            || (i == 0 && name.contains(QLatin1String("ID"))))
            continue;
        const QVariant v = ds.rowValue(row, i);
        // Invalid, null and empty-string values are not copied, so setValue is never called for
        // them on the new row.
        if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            continue;
        out.append({f->fieldName, v});
    }
    return out;
}

QString missingRequired(const TDDSet &ds, const QString &requiredText)
{
    // e.g. "KOD,ADI," gives KOD and ADI; names are trimmed and the first empty value ends the
    // search.
    for (const QString &name : requiredText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const TField *f = ds.findField(name.trimmed());
        if (!f)
            continue;
        const QVariant v = f->value();
        // A value counts as filled when it is valid, not null and, for a string, not only blanks;
        // a zero number is filled.
        if (v.isValid() && !v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            continue;
        // The display label is preferred so the message names the field as the user sees it.
        const QString label = f->displayLabel.isEmpty() ? f->fieldName : f->displayLabel;
        return label + QStringLiteral(" Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz");
    }
    return {};
}

QString deleteQuestionText()
{
    return QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
}

QString deleteQuestion(int count)
{
    return QString::number(count) + QLatin1Char(' ') + deleteQuestionText();
}

QString referencingTable(const QString &errorText)
{
    // PostgreSQL: ... violates foreign key constraint "c" on table "t"
    static const QRegularExpression onTable(QStringLiteral("on table \"([^\"]+)\""));
    QString table;
    auto it = onTable.globalMatch(errorText);
    // The last "on table" match is kept: in "update or delete on table "a" violates foreign key
    // constraint "c" on table "b"" it gives "b", the referencing table.
    while (it.hasNext())
        table = it.next().captured(1);
    // This reading also needs "foreign key" in the text; otherwise the first "table "..."" match
    // is used with a "dbo." prefix dropped, e.g. "dbo.FATURA" gives "FATURA".
    if (!table.isEmpty() && errorText.contains(QLatin1String("foreign key"), Qt::CaseInsensitive))
        return table.toUpper();
    // SQL Server style: ... table "dbo.T", column ...
    static const QRegularExpression serverStyle(QStringLiteral("table \"(?:dbo\\.)?([^\"]+)\""));
    const auto m = serverStyle.match(errorText);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

QString deleteConflictText(const QString &errorText, SqlErrorClass errorClass)
{
    // Either the error class or the SQL Server wording marks a delete conflict; any other error
    // gives "" and the caller shows the plain message.
    if (errorClass != SqlErrorClass::ForeignKeyViolation
        && !errorText.startsWith(QLatin1String("DELETE statement conflicted with COLUMN REFERENCE constraint")))
        return {};
    return QStringLiteral("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: ")
           + referencingTable(errorText);
}

QString positionText(int currentRow, int savedCount, bool inserting)
{
    // e.g. with savedCount 5: "6 / 6" while inserting, "3 / 5" on row 2 otherwise; an empty list
    // gives "0 / 0".
    if (inserting)
        return QStringLiteral("%1 / %2").arg(savedCount + 1).arg(savedCount + 1);
    return QStringLiteral("%1 / %2").arg(savedCount == 0 ? 0 : currentRow + 1).arg(savedCount);
}

QPair<QString, QString> splitLink(const QString &link)
{
    const int eq = link.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return {};
    const QString a = link.left(eq).trimmed().toUpper();
    const QString b = link.mid(eq + 1).trimmed().toUpper();
    if (a.isEmpty() || b.isEmpty())
        return {};
    return {a, b};
}

int findRow(const TDDSet &ds, const TField &field, const QString &text, const QDate &day)
{
    for (int row = 0; row < ds.recordCount(); ++row) {
        const QVariant v = ds.rowValue(row, field.index());
        // Rows are compared as text by case-insensitive prefix, so an empty text matches the first
        // row; a date field matches by its day, ignoring the time.
        const bool hit = FieldKinds::isDateTime(field.kind)
            ? v.toDateTime().date() == day
            : TField::textOf(v, field.kind).startsWith(text, Qt::CaseInsensitive);
        if (hit)
            return row;
    }
    return -1;
}

PastedTable pastedTable(const TDDSet &ds, const QString &text)
{
    PastedTable out;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines) {
        // A trailing CR of CR LF line ends is dropped so it does not stay on the last cell.
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // Fewer than two lines, i.e. a header without rows, gives an empty table.
    if (lines.size() < 2)
        return out;
    for (const QString &header : lines.first().split(QLatin1Char('\t'))) {
        const QString h = header.trimmed();
        QString found;
        for (int i = 0; i < ds.fieldCount() && found.isEmpty(); ++i) {
            const TField *f = ds.field(i);
            // The first field whose name or display label matches wins; non-data fields are never
            // matched.
            if (f->isData()
                && (f->fieldName.compare(h, Qt::CaseInsensitive) == 0
                    || (!f->displayLabel.isEmpty()
                        && f->displayLabel.compare(h, Qt::CaseInsensitive) == 0)))
                found = f->fieldName;
        }
        // Each header adds an entry, "" when unmatched, so fields stays aligned with the cells of
        // every row; blank headers are not listed as missing.
        out.fields << found;
        if (found.isEmpty() && !h.isEmpty())
            out.missing << h;
    }
    for (int l = 1; l < lines.size(); ++l)
        out.rows << lines.at(l).split(QLatin1Char('\t'));
    return out;
}

QVariant pastedValue(const QString &text, FieldKind kind)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (FieldKinds::isDateTime(kind)) {
        // Formats are tried in order, the Turkish day-first forms before the ISO ones; a text no
        // format reads is returned as text.
        for (const char *f : {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "d.M.yyyy",
                              "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
            if (dt.isValid())
                return dt;
        }
        return t;
    }
    // Boolean is kept out even where FieldKinds counts it as numeric or integer; a number that
    // does not parse is returned as text.
    if (kind != FieldKind::Boolean && (FieldKinds::isNumeric(kind) || FieldKinds::isInteger(kind))) {
        double d = 0;
        if (TurkishText::parseNumber(t, &d))
            return d;
    }
    return t;
}

QString listCountText(int count, bool foreignLanguage, bool cutByLimit)
{
    const QString n = QString::number(count);
    // The row-limit hint wins over the language choice and is always Turkish.
    if (cutByLimit)
        return QStringLiteral("İlk ") + n
            + QStringLiteral(" Kayıt ... Hepsi İçin % İle Filitreleyiniz... ");
    if (foreignLanguage)
        return QStringLiteral("Total : ") + n + QStringLiteral(" Records");
    return QStringLiteral("Toplam : ") + n + QStringLiteral(" Kayıt");
}

ListFilter listFilter(const QString &gridFilter, const QString &dateFilter, const QString &tabFilter,
                      int maxRecords)
{
    ListFilter f;
    f.user = GridFilterSql::combine({gridFilter, dateFilter, tabFilter});
    // The limit applies only when the combined filter is blank and maxRecords is positive; 0 or
    // less means no limit.
    if (f.user.trimmed().isEmpty() && maxRecords > 0)
        f.top = QString::number(maxRecords);
    return f;
}

} // namespace StdDevRules
