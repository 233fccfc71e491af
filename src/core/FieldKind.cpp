/*
 * Sorts field kinds into the groups that callers test for, and gives each kind its name.
 */
#include "FieldKind.h"

namespace FieldKinds {

// Boolean counts as numeric here but not in isInteger, and AutoInc is the other way round: it is
// an integer kind, yet isNumeric returns false for it.
bool isNumeric(FieldKind k)
{
    switch (k) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::Boolean:
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD:
    case FieldKind::LargeInt:
        return true;
    default:
        return false;
    }
}

bool isInteger(FieldKind k)
{
    return k == FieldKind::SmallInt || k == FieldKind::Integer || k == FieldKind::Word
           || k == FieldKind::AutoInc || k == FieldKind::LargeInt;
}

bool isDateTime(FieldKind k)
{
    return k == FieldKind::DateTime || k == FieldKind::Date || k == FieldKind::Time;
}

// Memo and WideMemo are in both this group and isText.
bool isBlob(FieldKind k)
{
    return k == FieldKind::Memo || k == FieldKind::WideMemo || k == FieldKind::Blob
           || k == FieldKind::Graphic;
}

bool isText(FieldKind k)
{
    return k == FieldKind::String || k == FieldKind::Memo || k == FieldKind::WideMemo;
}

QString name(FieldKind k)
{
    static const char *const names[] = {"Unknown", "String", "Memo", "WideMemo", "Blob",
                                        "Graphic", "SmallInt", "Integer", "Word", "AutoInc",
                                        "LargeInt", "Boolean", "Float", "Currency", "BCD",
                                        "DateTime", "Date", "Time"};
    // The array is indexed by the enum value, so its 18 names must follow the enum's order.
    return QString::fromLatin1(names[int(k)]);
}

} // namespace FieldKinds
