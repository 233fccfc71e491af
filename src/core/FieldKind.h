#pragma once

#include <QString>

// Kind of a data set field; drives the change log, column additions, the filter row, exports.
enum class FieldKind {
    Unknown,
    String,
    Memo,
    WideMemo,
    Blob,
    Graphic,
    SmallInt,
    Integer,
    Word,
    AutoInc,
    LargeInt,
    Boolean,
    Float,
    Currency,
    BCD,
    DateTime,
    Date,
    Time,
};

namespace FieldKinds {
bool isNumeric(FieldKind k);   // small/integer/word/boolean/float/currency/BCD/large integer
bool isInteger(FieldKind k);   // small/integer/word/auto-increment/large integer
bool isDateTime(FieldKind k);  // date-time, date, time
bool isBlob(FieldKind k);      // memo, wide memo, blob, graphic
bool isText(FieldKind k);      // string, memo, wide memo
QString name(FieldKind k);
} // namespace FieldKinds

// A column of a table as the database declares it.
struct ColumnInfo
{
    QString name; // upper case
    FieldKind kind = FieldKind::Unknown;
    int size = 0; // characters of a text column, 0 when unbounded
    bool identity = false;
    bool primaryKey = false;
    bool notNull = false;
    QString declaredType;
};
