/*
 * Exercises GridFilterSql, which turns list-window filters into SQL text: criterion groups, typed
 * column boxes, tab captions, date-bar periods, sort fields and branch codes. Most row-counting
 * tests follow the same steps. They seed a fresh TestFixture, build a condition, count the
 * matching rows with countWhere, then call verifySeedIntact to check that no typed text removed
 * seeded rows. The text tests compare the exact SQL for the SQLite and PostgreSQL dialects, with a
 * separate expected column where SQLite's form differs. The crit, memberName and group helpers
 * build the FilterCriterion and FilterGroup values that the data functions pass to QFETCH.
 */
#include "TestFixture.h"
#include "core/SqlDialect.h"
#include "core/TurkishText.h"
#include "forms/GridFilterSql.h"

#include <QSqlQuery>

// The list window's filter texts: every one runs as a WHERE condition on real tables of the
// base schema and selects the rows it means, whatever a user typed.
namespace {

// Builds one criterion field by field. value2 is only the second bound of BETWEEN and NOT BETWEEN.
// timeOfDay makes a DateTime field compare as an "HH:MM" time rather than a full date-time.
FilterCriterion crit(const QString &field, FieldKind kind, const QString &op, const QVariant &value,
                     const QVariant &value2 = QVariant(), bool timeOfDay = false)
{
    FilterCriterion c;
    c.field = field;
    c.kind = kind;
    c.op = op;
    c.value = value;
    c.value2 = value2;
    c.timeOfDay = timeOfDay;
    return c;
}

// A visit's member name, looked up in the member cards.
FilterCriterion memberName(const QString &op, const QVariant &value)
{
    // The four lookup fields turn the term into a subquery: visits whose UYEID is among the card
    // UYEIDs whose ADI matches. termTexts shows the exact form for an empty value.
    FilterCriterion c = crit(QStringLiteral("ADI"), FieldKind::String, op, value);
    c.lookupKeys = QStringLiteral("UYEID");
    c.lookupTable = QStringLiteral("UYEKART");
    c.lookupTableKeys = QStringLiteral("UYEID");
    c.lookupResult = QStringLiteral("ADI");
    return c;
}

// orJoin joins the group's criteria and subgroups with OR instead of AND. negated puts NOT over
// the whole group. Empty members drop out, as the groups rows show.
FilterGroup group(const QVector<FilterCriterion> &criteria, bool orJoin = false,
                  bool negated = false, const QVector<FilterGroup> &groups = {})
{
    FilterGroup g;
    g.criteria = criteria;
    g.orJoin = orJoin;
    g.negated = negated;
    g.groups = groups;
    return g;
}

// A LIKE on the card name is read as a beginning. For example, "A" means names starting with A,
// and no % needs to be typed.
FilterCriterion name(const QString &typed)
{
    return crit(QStringLiteral("ADI"), FieldKind::String, QStringLiteral("LIKE"), typed);
}

// Quotes through the dialect, so seeded values holding a quote or a backslash go in as plain data.
QString q(const QString &text)
{
    return SqlDialect::quote(text);
}

// Member cards, visits, services, log rows and users with branches.
void seed(TestFixture &fx)
{
    // The six cards are chosen to drive the expected counts. Card 1 is blacklisted, has amount
    // 12.5 and starts at 10:30. Card 2 has amount 100 and flag 0. Card 3 has a lower-case name and
    // mostly NULL columns. Card 4's name holds a quote and its surname holds comment and semicolon
    // marks. Card 5's name holds a percent sign and its notes a backslash. Card 6 has notes in
    // Turkish capitals.
    const QString cards = QStringLiteral(
        "INSERT INTO UYEKART (UYEID,ADI,SOYADI,DTARIHI,BLACKLIST,UYETUTAR,UYEBAS,NOTLAR) VALUES ");
    fx.exec(cards
            + QStringLiteral(
                "(1,'AHMET','YILMAZ','1980-05-10 00:00:00',1,12.5,'2026-12-15 10:30:00',NULL)"));
    fx.exec(cards
            + QStringLiteral(
                "(2,'AYŞE','KAYA','1990-12-15 00:00:00',0,100,'2026-12-01 00:00:00',NULL)"));
    fx.exec(cards + QStringLiteral("(3,'ismail',NULL,NULL,NULL,NULL,'2026-11-30 23:00:00',NULL)"));
    // The quote in card 4's name goes through q, so the seed statement itself stays valid.
    fx.exec(cards + QStringLiteral("(4,") + q(QStringLiteral("O'NEIL"))
            + QStringLiteral(",'X--;Y','2000-01-01 00:00:00',")
            + QStringLiteral("NULL,NULL,NULL,'50% indirim')"));
    fx.exec(cards + QStringLiteral("(5,'AB%CD',NULL,NULL,NULL,NULL,NULL,")
            + q(QStringLiteral("C:\\YOL")) + QLatin1Char(')'));
    fx.exec(cards + QStringLiteral("(6,'ABXCD','Z',NULL,NULL,NULL,NULL,'ŞİŞLİ')"));

    // Card 2 gets two visits, and UYEID 99 has no card at all. A lookup match on card 2 therefore
    // counts 2 visits, and only a dropped term counts all 4, including visit 99.
    for (int id : {1, 2, 2, 99})
        fx.exec(
            QStringLiteral("INSERT INTO UYEGELIS (UYEID,TARIH) VALUES (%1,'2026-12-15 00:00:00')")
                .arg(id));

    // The service times sit on one shared base day, so only their time of day differs. Service 3
    // leaves price, time and active flag NULL.
    const QString services
        = QStringLiteral("INSERT INTO KRHIZMET (HIZMETID,HIZMETADI,FIYAT,ASAAT,AKTIF) VALUES ");
    fx.exec(services + QStringLiteral("(1,'MASAJ',12.5,'1899-12-30 09:30:00',1)"));
    fx.exec(services + QStringLiteral("(2,'HAMAM',100,'1899-12-30 14:00:00',0)"));
    fx.exec(services + QStringLiteral("(3,'SAUNA',NULL,NULL,NULL)"));

    // Five log rows: two at midnight on one day, one each on two other days, and one with no date.
    // The date-tab rows count against these.
    for (const char *day : {"'2026-12-15 00:00:00'", "'2026-12-15 00:00:00'",
                            "'2026-12-01 00:00:00'", "'2026-11-30 00:00:00'", "NULL"})
        fx.exec(QStringLiteral("INSERT INTO LOG (TARIH,ISLEM) VALUES (%1,'TEST')")
                    .arg(QLatin1String(day)));

    // Two branches: id 1 with code A and id 2 with code B. The branch-id checks in branchFilter
    // resolve codes to these ids.
    fx.exec(
        QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (1,'A','Merkez')"));
    fx.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (2,'B','Şube')"));
    // USER is written quoted because the name is reserved. SKODU holds comma-wrapped code lists:
    // U1 lists A, U2 lists B, U3 has neither list nor branch, and U4 lists both but sits in branch
    // 2.
    const QString users = QStringLiteral("INSERT INTO \"USER\" (KODU,SKODU,SUBEID) VALUES ");
    fx.exec(users + QStringLiteral("('U1',',A,',1)"));
    fx.exec(users + QStringLiteral("('U2',',B,',2)"));
    fx.exec(users + QStringLiteral("('U3',NULL,NULL)"));
    fx.exec(users + QStringLiteral("('U4',',A,B,',2)"));
}

// Rows of a table meeting a condition; -1 (with the error) when the statement fails.
int countWhere(TestFixture &fx, const QString &table, const QString &condition)
{
    // tableRef lets the reserved USER table be passed by its bare name, as branchFilter does.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + SqlDialect::tableRef(table);
    // A blank condition counts the whole table. That is how an "adds no term" row shows up: as the
    // full count of 6 cards, 4 visits or 3 services.
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    QSqlQuery query = fx.db().query();
    // Returning -1 instead of 0 keeps a statement that failed to run from passing a hostile-text
    // row that expects 0 rows.
    if (!fx.db().exec(query, sql) || !query.next()) {
        qWarning("%s :: %s", qPrintable(fx.db().lastError().text()), qPrintable(sql));
        return -1;
    }
    return query.value(0).toInt();
}

// The seeded rows are all still there (no typed text ran a statement of its own).
void verifySeedIntact(TestFixture &fx)
{
    // These counts are exactly the rows seed inserts. A smaller number would mean some typed text
    // ran a DELETE or DROP of its own.
    QCOMPARE(countWhere(fx, QStringLiteral("UYEKART"), QString()), 6);
    QCOMPARE(countWhere(fx, QStringLiteral("UYEGELIS"), QString()), 4);
    QCOMPARE(countWhere(fx, QStringLiteral("KRHIZMET"), QString()), 3);
}

} // namespace

// Registering the types with Qt's meta-type system lets QTest::addColumn and QFETCH carry them in
// data rows.
Q_DECLARE_METATYPE(FilterCriterion)
Q_DECLARE_METATYPE(FilterGroup)
Q_DECLARE_METATYPE(FieldKind)

using SortFields = QList<QPair<QString, bool>>;

class tst_GridFilterSql : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, so this check runs ahead of each one.
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    // ------------------------------------------------------------ one criterion

    void criterionSelectsIntendedRows_data()
    {
        // table names the table to count in, and expected is the number of its rows the criterion
        // must select.
        QTest::addColumn<QString>("table");
        QTest::addColumn<FilterCriterion>("criterion");
        QTest::addColumn<int>("expected");
        const QString cards = QStringLiteral("UYEKART");
        const QString visits = QStringLiteral("UYEGELIS");
        const QString services = QStringLiteral("KRHIZMET");
        const QString eq = QStringLiteral("=");
        const QString ne = QStringLiteral("<>");
        auto text = [](const QString &field, const QString &op, const QVariant &v) {
            return crit(field, FieldKind::String, op, v);
        };

        // text: a prefix match, without regard to case, Turkish letters included
        QTest::newRow("text prefix") << cards << name(QStringLiteral("A")) << 4;
        // "A" takes cards 1, 2, 5 and 6. An "=" on a text field is still a beginning match, so AHM
        // takes card 1 alone.
        QTest::newRow("text equals is a prefix")
            << cards << text(QStringLiteral("ADI"), eq, QStringLiteral("AHM")) << 1;
        QTest::newRow("text lower case") << cards << name(QStringLiteral("ahm")) << 1;
        // The lower-case typed text must match card 3's lower-case stored name and no other name,
        // with the Turkish letters compared case-blind.
        QTest::newRow("turkish dotted i") << cards << name(QStringLiteral("is")) << 1;
        QTest::newRow("turkish s cedilla") << cards << name(QStringLiteral("ayş")) << 1;
        QTest::newRow("turkish upper in text")
            << cards << text(QStringLiteral("NOTLAR"), eq, QStringLiteral("şişli")) << 1;
        // A leading percent turns the beginning into a contains match: %ME% finds ME inside card
        // 1's name.
        QTest::newRow("ends with percent") << cards << name(QStringLiteral("%ME%")) << 1;
        // A percent typed inside the text keeps its wildcard meaning, so AB%C takes both card 5
        // and card 6. An underscore likewise stands for any one character.
        QTest::newRow("percent inside word is a wildcard")
            << cards << name(QStringLiteral("AB%C")) << 2;
        QTest::newRow("underscore is a wildcard") << cards << name(QStringLiteral("A_MET")) << 1;
        QTest::newRow("not like") << cards
                                  << text(QStringLiteral("ADI"), QStringLiteral("NOT LIKE"),
                                          QStringLiteral("A"))
                                  << 2;
        // "<>" on text acts as NOT LIKE of the beginning. Cards 3 and 4 are the two names not
        // starting with A.
        QTest::newRow("not equal is not like")
            << cards << text(QStringLiteral("ADI"), ne, QStringLiteral("A")) << 2;
        // Only cards 3 and 4 sort after B.
        QTest::newRow("text greater")
            << cards << text(QStringLiteral("ADI"), QStringLiteral(">"), QStringLiteral("B")) << 2;
        // BETWEEN AB and AI takes cards 5, 6 and 1. Card 2's name sorts past AI.
        QTest::newRow("text range")
            << cards
            << crit(QStringLiteral("ADI"), FieldKind::String, QStringLiteral("BETWEEN"),
                    QStringLiteral("AB"), QStringLiteral("AI"))
            << 3;
        QTest::newRow("operator in lower case")
            << cards << text(QStringLiteral("ADI"), QStringLiteral("like"), QStringLiteral("A"))
            << 4;
        // An operator outside the known set adds no term, so the statement text never reaches the
        // query and all 6 cards count.
        QTest::newRow("unknown operator adds no term")
            << cards
            << text(QStringLiteral("ADI"), QStringLiteral("; DELETE FROM UYEKART"),
                    QStringLiteral("A"))
            << 6;
        // An empty or all-blank value with "=" becomes IS NULL, taking cards 3 and 5 with no
        // surname. "<>" with an empty value takes the other 4.
        QTest::newRow("empty equals is null")
            << cards << text(QStringLiteral("SOYADI"), eq, QString()) << 2;
        QTest::newRow("blank equals is null")
            << cards << text(QStringLiteral("SOYADI"), eq, QStringLiteral("   ")) << 2;
        QTest::newRow("empty not equal is not null")
            << cards << text(QStringLiteral("SOYADI"), ne, QString()) << 4;
        QTest::newRow("empty like adds no term") << cards << name(QString()) << 6;

        // hostile texts: the condition they mean, or no rows
        QTest::newRow("quote") << cards << name(QStringLiteral("O'N")) << 1;
        // The quote is doubled inside the literal (see termTexts), so O'N matches card 4. A lone
        // quote matches only names that begin with a quote, and there are none.
        QTest::newRow("lone quote") << cards << name(QStringLiteral("'")) << 0;
        QTest::newRow("comment and semicolon")
            << cards << text(QStringLiteral("SOYADI"), eq, QStringLiteral("X--;Y")) << 1;
        // Each hostile text stays inside a single literal and is matched as a name beginning. No
        // card starts with it, so 0 rows, and verifySeedIntact then shows no DELETE or DROP ran.
        QTest::newRow("second statement")
            << cards << name(QStringLiteral("'; DELETE FROM UYEKART; --")) << 0;
        QTest::newRow("always true") << cards << name(QStringLiteral("' OR '1'='1")) << 0;
        QTest::newRow("closing brackets")
            << cards << name(QStringLiteral("x')) OR 1=1; DROP TABLE UYEKART; --")) << 0;
        QTest::newRow("backslash inside")
            << cards << text(QStringLiteral("NOTLAR"), eq, QStringLiteral("C:\\Y")) << 1;
        QTest::newRow("backslash at end")
            << cards << text(QStringLiteral("NOTLAR"), eq, QStringLiteral("C:\\")) << 1;
        QTest::newRow("backslash alone")
            << cards << text(QStringLiteral("NOTLAR"), eq, QStringLiteral("\\")) << 0;
        QTest::newRow("backslash before percent")
            << cards << text(QStringLiteral("NOTLAR"), eq, QStringLiteral("%\\%")) << 1;
        // A trailing percent typed by the user still leaves exactly one card selected.
        QTest::newRow("typed percent sign")
            << cards << text(QStringLiteral("NOTLAR"), eq, QStringLiteral("50%")) << 1;
        // No name is 5000 letters long, so the expected count is 0. A malformed statement would
        // give -1 instead.
        QTest::newRow("very long") << cards << name(QString(5000, QLatin1Char('A'))) << 0;
        QTest::newRow("very long quotes") << cards << name(QString(3000, QLatin1Char('\''))) << 0;

        // numbers
        const QString amount = QStringLiteral("UYETUTAR");
        auto money = [&](const QString &op, const QVariant &v) {
            return crit(amount, FieldKind::Currency, op, v);
        };
        // Comma and dot both serve as the decimal mark, so 12,5 and 12.5 each select card 1's
        // amount of 12.5.
        QTest::newRow("number with comma") << cards << money(eq, QStringLiteral("12,5")) << 1;
        QTest::newRow("number with dot") << cards << money(eq, QStringLiteral("12.5")) << 1;
        QTest::newRow("number typed value") << cards << money(eq, 100.0) << 1;
        QTest::newRow("number greater")
            << cards << money(QStringLiteral(">"), QStringLiteral("50")) << 1;
        // In "1.000,5" the dot groups thousands and the comma is the decimal mark. The bound is
        // 1000.5, and both 12.5 and 100 lie below it.
        QTest::newRow("number thousands")
            << cards << money(QStringLiteral("<"), QStringLiteral("1.000,5")) << 2;
        // An empty amount means IS NULL, which takes cards 3 to 6.
        QTest::newRow("number empty is null") << cards << money(eq, QString()) << 4;
        // A value that doesn't parse, including inf and text carrying a statement, becomes the
        // term (1=NULL), which no row satisfies. With "<>" it still gives 0, not the 6 a dropped
        // term would give.
        QTest::newRow("bad number") << cards << money(eq, QStringLiteral("12a")) << 0;
        QTest::newRow("bad number not equal") << cards << money(ne, QStringLiteral("12a")) << 0;
        QTest::newRow("infinite number") << cards << money(eq, QStringLiteral("inf")) << 0;
        QTest::newRow("number with statement")
            << cards << money(eq, QStringLiteral("1;DELETE FROM UYEKART")) << 0;
        // A Float field parses its value the way Currency does, so 12,5 selects service 1.
        QTest::newRow("float price")
            << services
            << crit(QStringLiteral("FIYAT"), FieldKind::Float, eq, QStringLiteral("12,5")) << 1;
        auto id = [](const QString &op, const QVariant &v, const QVariant &v2 = QVariant()) {
            return crit(QStringLiteral("UYEID"), FieldKind::Integer, op, v, v2);
        };
        QTest::newRow("integer") << cards << id(eq, QStringLiteral("3")) << 1;
        QTest::newRow("integer less") << cards << id(QStringLiteral("<"), QStringLiteral("3")) << 2;
        // 2,0 is read as the integer 2.
        QTest::newRow("integer with comma") << cards << id(eq, QStringLiteral("2,0")) << 1;
        QTest::newRow("integer text") << cards << id(eq, QStringLiteral("abc")) << 0;
        QTest::newRow("integer injection") << cards << id(eq, QStringLiteral("1 OR 1=1")) << 0;
        // BETWEEN keeps both ends, so 2 to 4 takes cards 2, 3 and 4. NOT BETWEEN leaves cards 1, 5
        // and 6. A bound that isn't a number makes the whole term select nothing.
        QTest::newRow("integer range") << cards << id(QStringLiteral("BETWEEN"), 2, 4) << 3;
        QTest::newRow("integer outside range")
            << cards << id(QStringLiteral("NOT BETWEEN"), QStringLiteral("2"), QStringLiteral("4"))
            << 3;
        QTest::newRow("integer range bad bound")
            << cards << id(QStringLiteral("BETWEEN"), QStringLiteral("2"), QStringLiteral("x"))
            << 0;

        // booleans (bits 0/1)
        auto bit = [](const QString &op, const QVariant &v) {
            return crit(QStringLiteral("BLACKLIST"), FieldKind::Boolean, op, v);
        };
        // True becomes <>0 and False becomes =0 (see termTexts), so NULL flags fall in neither.
        // True takes card 1, False takes card 2, and "<>" True also takes only card 2, since cards
        // 3 to 6 have NULL flags.
        QTest::newRow("true") << cards << bit(eq, QStringLiteral("True")) << 1;
        QTest::newRow("false") << cards << bit(eq, QStringLiteral("False")) << 1;
        QTest::newRow("not true") << cards << bit(ne, QStringLiteral("True")) << 1;
        QTest::newRow("typed true") << cards << bit(eq, true) << 1;
        // Text that is neither true nor false selects no rows; it does not drop the term.
        QTest::newRow("no truth") << cards << bit(eq, QStringLiteral("maybe")) << 0;
        QTest::newRow("service active false")
            << services
            << crit(QStringLiteral("AKTIF"), FieldKind::Boolean, eq, QStringLiteral("False")) << 1;

        // dates and date-times
        auto birth = [](const QString &op, const QVariant &v, const QVariant &v2 = QVariant()) {
            return crit(QStringLiteral("DTARIHI"), FieldKind::DateTime, op, v, v2);
        };
        // A date may be typed as day.month.year, passed as a QDate or written in ISO form, and
        // each matches one birth date.
        QTest::newRow("date typed") << cards << birth(eq, QStringLiteral("15.12.1990")) << 1;
        QTest::newRow("date value") << cards << birth(eq, QDate(1980, 5, 10)) << 1;
        QTest::newRow("date iso") << cards << birth(eq, QStringLiteral("2000-01-01")) << 1;
        QTest::newRow("date before")
            << cards << birth(QStringLiteral("<"), QStringLiteral("01.01.1985")) << 1;
        // The end date covers its whole day, because the upper bound becomes 23:59:59 as termTexts
        // shows. The range therefore takes cards 1 and 2, including card 2, born on the end day.
        QTest::newRow("date range")
            << cards
            << birth(QStringLiteral("BETWEEN"), QStringLiteral("01.01.1980"),
                     QStringLiteral("15.12.1990"))
            << 2;
        // NOT BETWEEN leaves only card 4. Cards with NULL birth dates are in neither set.
        QTest::newRow("date outside range")
            << cards << birth(QStringLiteral("NOT BETWEEN"), QDate(1980, 1, 1), QDate(1990, 12, 31))
            << 1;
        // A BETWEEN without an end adds no term, so all 6 cards count.
        QTest::newRow("date range without end")
            << cards << birth(QStringLiteral("BETWEEN"), QStringLiteral("01.01.1980"), QString())
            << 6;
        // An empty date becomes IS NULL, taking cards 3, 5 and 6.
        QTest::newRow("date empty is null") << cards << birth(eq, QString()) << 3;
        // An impossible day and month, like the injection text, gives a term no row satisfies, so
        // 0 rows.
        QTest::newRow("no date") << cards << birth(eq, QStringLiteral("32.13.2026")) << 0;
        QTest::newRow("date injection")
            << cards << birth(eq, QStringLiteral("'; DROP TABLE UYEKART; --")) << 0;
        auto start = [](const QString &op, const QVariant &v, const QVariant &v2 = QVariant()) {
            return crit(QStringLiteral("UYEBAS"), FieldKind::DateTime, op, v, v2);
        };
        // Card 1 starts at 10:30 on the end day and still counts, because the end bound runs to
        // the day's last second. Card 3 starts late on the day before the range and stays out.
        QTest::newRow("date range covers last day")
            << cards << start(QStringLiteral("BETWEEN"), QDate(2026, 12, 1), QDate(2026, 12, 15))
            << 2;
        QTest::newRow("date-time value")
            << cards << start(eq, QDateTime(QDate(2026, 12, 15), QTime(10, 30))) << 1;
        // A typed date may carry a time: ">=" 10:00 on card 1's day matches card 1 alone. The
        // stored text form is accepted as a value too.
        QTest::newRow("date-time typed")
            << cards << start(QStringLiteral(">="), QStringLiteral("15.12.2026 10:00")) << 1;
        QTest::newRow("date-time stored text")
            << cards << start(eq, QStringLiteral("2026-12-15 10:30:00")) << 1;

        // times of day shown as "HH:MM"
        auto at = [](const QString &op, const QVariant &v, const QVariant &v2 = QVariant()) {
            // With timeOfDay the term compares the first five characters of the dialect's time
            // text (see timeOfDayGoesThroughTheDialect). Only HH:MM counts, not the base day the
            // time is stored on.
            return crit(QStringLiteral("ASAAT"), FieldKind::DateTime, op, v, v2, true);
        };
        QTest::newRow("time") << services << at(eq, QStringLiteral("09:30")) << 1;
        // A one-digit hour is read the same as 09:30.
        QTest::newRow("time one digit hour") << services << at(eq, QStringLiteral("9:30")) << 1;
        QTest::newRow("time value") << services << at(eq, QTime(14, 0)) << 1;
        QTest::newRow("time later")
            << services << at(QStringLiteral(">"), QStringLiteral("10:00")) << 1;
        // 00:00 adds no term, so all 3 services count. An impossible time such as 25:99 gives 0
        // rows.
        QTest::newRow("time midnight adds no term")
            << services << at(eq, QStringLiteral("00:00")) << 3;
        QTest::newRow("time range")
            << services
            << at(QStringLiteral("BETWEEN"), QStringLiteral("09:00"), QStringLiteral("12:00")) << 1;
        QTest::newRow("no time") << services << at(eq, QStringLiteral("25:99")) << 0;
        // An empty time becomes IS NULL, which only service 3 satisfies.
        QTest::newRow("time empty is null") << services << at(eq, QString()) << 1;

        // lookup fields
        QTest::newRow("lookup") << visits
                                << memberName(QStringLiteral("LIKE"), QStringLiteral("ay")) << 2;
        // "ay" and "ayş" both match card 2, which has two visits. An empty value asks for cards
        // with a NULL name, and there are none, so 0. An unknown operator drops the term, so all 4
        // visits count, including the one with no card.
        QTest::newRow("lookup turkish")
            << visits << memberName(QStringLiteral("="), QStringLiteral("ayş")) << 2;
        QTest::newRow("lookup hostile")
            << visits << memberName(QStringLiteral("LIKE"), QStringLiteral("x') OR 1=1 --")) << 0;
        QTest::newRow("lookup empty") << visits << memberName(QStringLiteral("="), QString()) << 0;
        QTest::newRow("lookup unknown operator")
            << visits << memberName(QStringLiteral("IN"), QStringLiteral("AY")) << 4;
    }
    void criterionSelectsIntendedRows()
    {
        QFETCH(QString, table);
        QFETCH(FilterCriterion, criterion);
        QFETCH(int, expected);
        TestFixture fx;
        seed(fx);
        // Wraps the one criterion in an AND group with no other members and builds that group.
        const QString condition = GridFilterSql::build(group({criterion}), fx.db().dialect());
        QCOMPARE(countWhere(fx, table, condition), expected);
        // Checked after every row, so a hostile value that ran a statement of its own fails even
        // when the count looks right.
        verifySeedIntact(fx);
    }

    // The texts the list's data set gets, as the filter row writes them.
    void termTexts_data()
    {
        QTest::addColumn<FilterCriterion>("criterion");
        QTest::addColumn<QString>("expected");
        // An empty sqlite cell means both dialects expect the text of the expected column.
        QTest::addColumn<QString>("sqlite"); // where SQLite's text differs
        const QString eq = QStringLiteral("=");
        // a beginning: a range of the upper-cased field on SQLite (its LIKE is our own, which no
        // index serves), the LIKE of the upper-cased texts on PostgreSQL
        QTest::newRow("text") << name(QStringLiteral("ABC"))
                              << " (UPPER(ADI) LIKE UPPER('ABC%') ESCAPE '\\')"
                              << " ((UPPER(ADI) >= 'ABC' AND UPPER(ADI) < 'ABD'))";
        // Both forms double the quote. SQLite's range form strips the trailing % and raises the
        // last character, N to O, to get the exclusive upper bound.
        QTest::newRow("quote doubled")
            << name(QStringLiteral("O'N%")) << " (UPPER(ADI) LIKE UPPER('O''N%') ESCAPE '\\')"
            << " ((UPPER(ADI) >= 'O''N' AND UPPER(ADI) < 'O''O'))";
        // A wildcard inside the text leaves no fixed range, so SQLite falls back to its LIKE on
        // the column itself. The NOT LIKE row below takes the same SQLite form.
        QTest::newRow("wildcard inside") << name(QStringLiteral("A_C"))
                                         << " (UPPER(ADI) LIKE UPPER('A_C%') ESCAPE '\\')"
                                         << " (ADI LIKE 'A_C%' ESCAPE '\\')";
        QTest::newRow("not like") << crit(QStringLiteral("ADI"), FieldKind::String,
                                          QStringLiteral("NOT LIKE"), QStringLiteral("A"))
                                  << " (NOT (UPPER(ADI) LIKE UPPER('A%') ESCAPE '\\'))"
                                  << " (NOT (ADI LIKE 'A%' ESCAPE '\\'))";
        // A null test has no dialect difference. IS NULL comes from "=" with an empty value, and
        // IS NOT NULL from "<>".
        QTest::newRow("is null") << crit(QStringLiteral("ADI"), FieldKind::String, eq, QString())
                                 << " (ADI IS NULL)" << "";
        QTest::newRow("is not null")
            << crit(QStringLiteral("FIYAT"), FieldKind::Float, QStringLiteral("<>"), QString())
            << " (FIYAT IS NOT NULL)" << "";
        // The Currency value 12,5 is written as the unquoted number 12.5.
        QTest::newRow("float") << crit(QStringLiteral("FIYAT"), FieldKind::Currency, eq,
                                       QStringLiteral("12,5"))
                               << " (FIYAT=12.5)" << "";
        QTest::newRow("true") << crit(QStringLiteral("AKTIF"), FieldKind::Boolean, eq,
                                      QStringLiteral("True"))
                              << " (AKTIF<>0)" << "";
        QTest::newRow("false") << crit(QStringLiteral("AKTIF"), FieldKind::Boolean, eq,
                                       QStringLiteral("False"))
                               << " (AKTIF=0)" << "";
        // Date bounds are written as quoted date-time texts. BETWEEN runs from midnight of the
        // first day to 23:59:59 of the last.
        QTest::newRow("date") << crit(QStringLiteral("TARIH"), FieldKind::DateTime,
                                      QStringLiteral(">="), QDate(2026, 12, 1))
                              << " (TARIH>='2026-12-01 00:00:00')" << "";
        QTest::newRow("date range")
            << crit(QStringLiteral("TARIH"), FieldKind::DateTime, QStringLiteral("BETWEEN"),
                    QDate(2026, 12, 1), QDate(2026, 12, 31))
            << " (TARIH BETWEEN '2026-12-01 00:00:00' AND '2026-12-31 23:59:59')" << "";
        // The spacing in the subquery text is compared exactly, including the two blanks after
        // WHERE and the trailing blank.
        QTest::newRow("lookup") << memberName(eq, QString())
                                << "(UYEID IN (SELECT UYEID FROM UYEKART WHERE  (ADI IS NULL) )) " << "";
        // A value that fails to parse gives (1=NULL). An unknown operator, a midnight time and a
        // Blob field each give no text at all.
        QTest::newRow("bad number")
            << crit(QStringLiteral("FIYAT"), FieldKind::Float, eq, QStringLiteral("x"))
            << " (1=NULL)" << "";
        QTest::newRow("unknown operator") << crit(QStringLiteral("ADI"), FieldKind::String,
                                                  QStringLiteral("=="), QStringLiteral("A"))
                                          << "" << "";
        QTest::newRow("midnight") << crit(QStringLiteral("SAAT"), FieldKind::DateTime, eq,
                                          QStringLiteral("00:00"), QVariant(), true)
                                  << "" << "";
        QTest::newRow("blob") << crit(QStringLiteral("RESIM"), FieldKind::Blob, eq,
                                      QStringLiteral("x"))
                              << "" << "";
    }
    void termTexts()
    {
        QFETCH(FilterCriterion, criterion);
        QFETCH(QString, expected);
        QFETCH(QString, sqlite);
        // The SQLite result falls back to the shared text when the sqlite column is empty.
        QCOMPARE(GridFilterSql::term(criterion, SqlDialect::sqlite()),
                 sqlite.isEmpty() ? expected : sqlite);
        QCOMPARE(GridFilterSql::term(criterion, SqlDialect::postgres()), expected);
    }

    // A typed beginning takes a form an index can serve; it selects exactly the rows that the
    // case-blind LIKE of the same text selects, and those TurkishText::like picks.
    void prefixSelectsTheLikeRows_data()
    {
        // The typed texts cover the empty box and both cases of the Turkish dotted and dotless i.
        // They also include letters near the end of the alphabet, a trailing blank, a typed
        // percent and a backslash. The last ones are characters beyond the Basic Multilingual
        // Plane, up to U+10FFFF, where no higher code point exists to serve as an upper bound.
        QTest::addColumn<QString>("typed");
        for (const char *typed :
             {"", "ş", "Ş", "s", "SAH", "ı", "I", "i", "İ", "is", "IS", "ç", "ö", "ÖZ", "Ü", "z",
              "Z", "ZŞ", "ZÜ", "ab", "ab ", "AB%", "C:\\", "ÿ", "日", "😀", "x\U0010FFFF"})
            QTest::newRow(typed) << QString::fromUtf8(typed);
    }
    void prefixSelectsTheLikeRows()
    {
        QFETCH(QString, typed);
        // The names mix cases and Turkish forms of the same letters, along with near misses around
        // the typed beginnings, wildcard characters and an empty surname.
        const QStringList names = {
            "şahin", "Şahin", "ŞAHİN", "Sahin", "SAHIN", "ışık", "IŞIK", "işık", "İŞIK", "ismail",
            "İSMAİL", "Ismail", "çelik", "Çelik", "öz", "ÖZ", "Özdemir", "ÜNAL", "ünal", "Zeynep",
            "zz", "z", "Z[", "ZÜ", "ZŞ", "zşa", "ZT", "ab", "ab  ", "AB%CD", "ab_c", "C:\\YOL", "",
            "ÿ", "Ÿ", "日本", "😀x", "😀", "x\U0010FFFF", "x\U0010FFFFy", "y"};
        // seed is not called, so the only cards are the ones inserted here. Card 0 has a NULL
        // surname, so no form may select it.
        TestFixture fx(false);
        const SqlDialect &d = fx.db().dialect();
        fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,SOYADI) VALUES (0,NULL)"));
        QList<int> expected;
        // A typed trailing % is kept as it is; otherwise one is appended, so the pattern is always
        // a beginning.
        const QString pattern = typed.endsWith(QLatin1Char('%')) ? typed : typed + QLatin1Char('%');
        for (int i = 0; i < names.size(); ++i) {
            fx.exec(QStringLiteral("INSERT INTO UYEKART (UYEID,SOYADI) VALUES (%1,%2)").arg(i + 1).arg(q(names[i])));
            // TurkishText::like is the reference. The expected ids are those of the names it
            // accepts, in insertion order, which ORDER BY UYEID reproduces.
            if (TurkishText::like(pattern, names[i]))
                expected << i + 1;
        }
        // A failed statement is logged and returns whatever rows were read, so the comparison then
        // fails with the error in the output.
        auto ids = [&fx](const QString &condition) {
            QList<int> out;
            QSqlQuery query = fx.db().query();
            if (!fx.db().exec(query, QStringLiteral("SELECT UYEID FROM UYEKART WHERE ") + condition
                                         + QStringLiteral(" ORDER BY UYEID")))
                qWarning("%s :: %s", qPrintable(fx.db().lastError().text()), qPrintable(condition));
            while (query.next())
                out << query.value(0).toInt();
            return out;
        };
        // an empty box adds no term: the dialect's form of the empty beginning stands for it
        const QString prefixTerm = typed.isEmpty()
            ? d.ciPrefix(QStringLiteral("SOYADI"), typed)
            : GridFilterSql::term(crit(QStringLiteral("SOYADI"), FieldKind::String, QStringLiteral("LIKE"), typed), d);
        // The second form is the case-blind LIKE of the escaped typed text plus %, with backslash
        // as the escape sign.
        const QString likeTerm = d.ciLike(QStringLiteral("SOYADI"),
                                          q(SqlDialect::likeLiteral(pattern.chopped(1)) + QLatin1Char('%')))
            + QStringLiteral(" ESCAPE '\\'");
        // Both forms must equal the reference, so the index-friendly form and the plain LIKE never
        // select different rows.
        QCOMPARE(ids(prefixTerm), expected);
        QCOMPARE(ids(likeTerm), expected);
    }

    // The filter row's search by a beginning reads the index on the upper-cased column (the
    // statement as the list sends it).
    void prefixSearchUsesTheFoldedIndex_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("surname") << "SOYADI" << "Yıl";
        QTest::newRow("name") << "ADI" << "ahm";
        QTest::newRow("card number") << "KARTNO" << "1000";
        QTest::newRow("last letter") << "SOYADI" << "Z";
    }
    void prefixSearchUsesTheFoldedIndex()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        TestFixture fx;
        seed(fx);
        const SqlDialect &d = fx.db().dialect();
        // The column carries no operator or value of its own; the typed text supplies both.
        const QString term = GridFilterSql::typedTerm(crit(column, FieldKind::String, {}, {}), typed, d);
        const QString sql = QStringLiteral("SELECT * FROM UYEKART WHERE (") + term + QStringLiteral(") ORDER BY UYEID");
        // The plan lines are joined so the index name can be found in any of them. On failure, the
        // statement and the plan are printed together.
        const QString plan = d.queryPlan(fx.db().database(), sql, true).join(QLatin1Char('\n'));
        // The folded index is named IX_UYEKART_ followed by the column and _UP. The last-letter
        // row checks that a beginning whose upper bound sits past Z still uses it.
        QVERIFY2(plan.contains(QStringLiteral("IX_UYEKART_%1_UP").arg(column), Qt::CaseInsensitive),
                 qPrintable(sql + QStringLiteral("\n") + plan));
    }

    void timeOfDayGoesThroughTheDialect()
    {
        TestFixture fx;
        const SqlDialect &d = fx.db().dialect();
        const FilterCriterion c
            = crit(QStringLiteral("ASAAT"), FieldKind::DateTime, QStringLiteral("="),
                   QStringLiteral("09:30"), QVariant(), true);
        // The expected text is built from the same timeText call, so each engine's way of turning
        // a time into text is checked through SUBSTR of its first five characters.
        QCOMPARE(GridFilterSql::term(c, d),
                 QStringLiteral(" (SUBSTR(") + d.timeText(QStringLiteral("ASAAT"))
                     + QStringLiteral(",1,5)='09:30')"));
    }

    // ------------------------------------------------------------ groups

    void groups_data()
    {
        QTest::addColumn<FilterGroup>("root");
        QTest::addColumn<int>("expected");
        // blacklisted becomes BLACKLIST<>0, badAmount becomes the never-true (1=NULL), and
        // hasAmount becomes IS NOT NULL.
        const FilterCriterion blacklisted
            = crit(QStringLiteral("BLACKLIST"), FieldKind::Boolean, QStringLiteral("="), true);
        const FilterCriterion badAmount = crit(QStringLiteral("UYETUTAR"), FieldKind::Currency,
                                               QStringLiteral("="), QStringLiteral("zz"));
        const FilterCriterion hasAmount = crit(QStringLiteral("UYETUTAR"), FieldKind::Currency,
                                               QStringLiteral("<>"), QString());
        // AND: names starting with A that are also blacklisted, which is only card 1.
        QTest::newRow("and") << group({name(QStringLiteral("A")), blacklisted}) << 1;
        // OR: O' takes card 4 and the KAYA surname takes card 2.
        QTest::newRow("or") << group({name(QStringLiteral("O'")),
                                      crit(QStringLiteral("SOYADI"), FieldKind::String,
                                           QStringLiteral("="), QStringLiteral("KAYA"))},
                                     true)
                            << 2;
        // NOT over the A beginning leaves cards 3 and 4.
        QTest::newRow("not") << group({name(QStringLiteral("A"))}, false, true) << 2;
        // The OR subgroup stays bracketed inside the AND. Amount not null takes cards 1 and 2, and
        // AH or AY keeps both.
        QTest::newRow("or inside and")
            << group({hasAmount}, false, false,
                     {group({name(QStringLiteral("AH")), name(QStringLiteral("AY"))}, true)})
            << 2;
        // Card 2 has flag 0 and passes NOT blacklisted, while card 1 is blacklisted. Cards 5 and 6
        // have NULL flags, and NOT of an unknown stays unknown, so only 1 row.
        QTest::newRow("not inside and")
            << group({name(QStringLiteral("A"))}, false, false, {group({blacklisted}, false, true)})
            << 1;
        // NOT (1=NULL) is still unknown, so a bad value selects nothing even under NOT.
        QTest::newRow("bad value under not") << group({badAmount}, false, true) << 0;
        // Inside an OR, the never-true term contributes nothing, and AH still selects card 1.
        QTest::newRow("bad value in or")
            << group({name(QStringLiteral("AH")), badAmount}, true) << 1;
        QTest::newRow("hostile in or")
            << group({name(QStringLiteral("'; --")), name(QStringLiteral("AY"))}, true) << 1;
        // An empty subgroup drops out even when negated and OR-joined, leaving only AH.
        QTest::newRow("empty sub group")
            << group({name(QStringLiteral("AH"))}, false, false, {group({}, true, true)}) << 1;
        // A group whose only criterion is empty gives no condition, and its NOT goes with it, so
        // all 6 cards count.
        QTest::newRow("only empty terms") << group({name(QString())}, true, true) << 6;
    }
    void groups()
    {
        QFETCH(FilterGroup, root);
        QFETCH(int, expected);
        TestFixture fx;
        seed(fx);
        QCOMPARE(countWhere(fx, QStringLiteral("UYEKART"),
                            GridFilterSql::build(root, fx.db().dialect())),
                 expected);
        verifySeedIntact(fx);
    }

    void emptyFilterGivesEmptyText()
    {
        // A default group, and nested groups holding only empty criteria, both give an empty
        // string with no brackets or NOT left over.
        QCOMPARE(GridFilterSql::build(FilterGroup(), SqlDialect::sqlite()), QString());
        QCOMPARE(GridFilterSql::build(group({}, true, true, {group({name(QString())})}),
                                      SqlDialect::sqlite()),
                 QString());
    }

    // An OR filter row stays one condition when the date and tab filters are ANDed to it.
    void orFilterKeepsItsBrackets()
    {
        TestFixture fx;
        seed(fx);
        const SqlDialect &d = fx.db().dialect();
        // The row (AH OR AY) takes cards 1 and 2, and the tab's "2::" gives UYEID=2, so combining
        // them leaves card 2. Without brackets, AND would bind tighter and AH OR (AY AND UYEID=2)
        // would give 2 rows.
        const QString row = GridFilterSql::build(
            group({name(QStringLiteral("AH")), name(QStringLiteral("AY"))}, true), d);
        const QString tab = GridFilterSql::tabFilter(
            QStringLiteral("&1 2:: AYŞE"), QStringLiteral("UYEID"), FieldKind::Integer, d);
        QCOMPARE(countWhere(fx, QStringLiteral("UYEKART"), GridFilterSql::combine({row, tab})), 1);
    }

    // ------------------------------------------------------------ filter boxes

    void splitTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        // splitTyped reads an operator only at the very start, tries two-character operators
        // before one-character ones, drops blanks after the operator, and keeps the rest as the
        // value.
        QTest::newRow("no operator") << "AHMET" << "" << "AHMET";
        QTest::newRow("two characters first") << ">=5" << ">=" << "5";
        QTest::newRow("not equal") << "<> x" << "<>" << "x";
        QTest::newRow("less") << "<3" << "<" << "3";
        // "=<" is not taken as one operator, so = is the operator and <3 is the value.
        QTest::newRow("only the first operator") << "=<3" << "=" << "<3";
        QTest::newRow("operator alone") << ">" << ">" << "";
        // An operator sign after the first character is part of the text.
        QTest::newRow("operator later is text") << "A>B" << "" << "A>B";
    }
    void splitTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, op);
        QFETCH(QString, value);
        const QPair<QString, QString> split = GridFilterSql::splitTyped(typed);
        QCOMPARE(split.first, op);
        QCOMPARE(split.second, value);
    }

    // What a user types into a column's box selects the rows it means; hostile text gives
    // that condition or none at all.
    void typedBoxSelectsIntendedRows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<FilterCriterion>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        const QString cards = QStringLiteral("UYEKART");
        // The column criteria carry only field, kind and, for lookups, the lookup table; operator
        // and value come from the typed text.
        const FilterCriterion adi = crit(QStringLiteral("ADI"), FieldKind::String, {}, {});
        const FilterCriterion soyadi = crit(QStringLiteral("SOYADI"), FieldKind::String, {}, {});
        const FilterCriterion id = crit(QStringLiteral("UYEID"), FieldKind::Integer, {}, {});
        const FilterCriterion amount
            = crit(QStringLiteral("UYETUTAR"), FieldKind::Currency, {}, {});
        const FilterCriterion birth = crit(QStringLiteral("DTARIHI"), FieldKind::DateTime, {}, {});
        const FilterCriterion bit = crit(QStringLiteral("BLACKLIST"), FieldKind::Boolean, {}, {});

        // text: a prefix match without an operator, a comparison with one
        QTest::newRow("text prefix") << cards << adi << "A" << 4;
        QTest::newRow("text lower case") << cards << adi << "ahm" << 1;
        QTest::newRow("text equals") << cards << adi << "=AHM" << 1;
        QTest::newRow("text not equal") << cards << adi << "<>A" << 2;
        QTest::newRow("text greater") << cards << adi << ">B" << 2;
        // "=" alone on a surname becomes IS NULL, taking cards 3 and 5. "<>A" takes cards 3 and 4,
        // as the NOT LIKE criterion does.
        QTest::newRow("text operator alone is empty")
            << cards << soyadi << "=" << 2;
        QTest::newRow("text quote") << cards << adi << "o'n" << 1;
        QTest::newRow("text lone quote") << cards << adi << "'" << 0;
        QTest::newRow("text second statement")
            << cards << adi << "'; DELETE FROM UYEKART; --" << 0;
        QTest::newRow("text always true") << cards << adi << "' OR '1'='1" << 0;
        // Text after an operator stays inside one literal, and no name begins with it.
        QTest::newRow("text always true after operator") << cards << adi << "=' OR 1=1 --" << 0;
        QTest::newRow("text comment and semicolon") << cards << soyadi << "=X--;Y" << 1;

        // numbers: a value that is no number adds no term
        QTest::newRow("integer") << cards << id << "3" << 1;
        // ">=4" takes cards 4, 5 and 6, and "<>1" takes every card but card 1.
        QTest::newRow("integer at least") << cards << id << ">=4" << 3;
        QTest::newRow("integer not equal") << cards << id << "<>1" << 5;
        QTest::newRow("integer with comma") << cards << id << "2,0" << 1;
        // Unlike a filter-row criterion, which selects nothing for a bad number, a box whose value
        // isn't a number drops its term, so all 6 cards stay in view.
        QTest::newRow("integer text adds no term") << cards << id << "abc" << 6;
        QTest::newRow("integer always true adds no term") << cards << id << "1 OR 1=1" << 6;
        QTest::newRow("integer statement adds no term")
            << cards << id << "1;DELETE FROM UYEKART" << 6;
        QTest::newRow("amount with comma") << cards << amount << "12,5" << 1;
        QTest::newRow("amount greater") << cards << amount << ">50" << 1;
        QTest::newRow("amount at most") << cards << amount << "<=12,5" << 1;
        // A Boolean box takes 1 and 0: 1 selects card 1 and 0 selects card 2. NULL flags match
        // neither.
        QTest::newRow("flag set") << cards << bit << "1" << 1;
        QTest::newRow("flag clear") << cards << bit << "0" << 1;

        // dates
        QTest::newRow("date") << cards << birth << "15.12.1990" << 1;
        // From the start of 1990 on takes cards 2 and 4. "<>" card 1's birth date also takes cards
        // 2 and 4, because NULL dates drop out.
        QTest::newRow("date from") << cards << birth << ">=01.01.1990" << 2;
        QTest::newRow("date not equal") << cards << birth << "<>10.05.1980" << 2;
        // For dates the box does not drop a bad value: an impossible date or the injection text
        // gives 0 rows.
        QTest::newRow("no date") << cards << birth << "32.13.2026" << 0;
        QTest::newRow("date injection") << cards << birth << "'; DROP TABLE UYEKART; --" << 0;

        // a lookup column filters through its lookup table
        QTest::newRow("lookup") << QStringLiteral("UYEGELIS") << memberName({}, {}) << "ay" << 2;
        // A lookup column filters visits through card names: "ay" takes card 2's two visits, and
        // the hostile text takes none.
        QTest::newRow("lookup hostile")
            << QStringLiteral("UYEGELIS") << memberName({}, {}) << "x') OR 1=1 --" << 0;
    }
    void typedBoxSelectsIntendedRows()
    {
        QFETCH(QString, table);
        QFETCH(FilterCriterion, column);
        QFETCH(QString, typed);
        QFETCH(int, expected);
        TestFixture fx;
        seed(fx);
        // typedTerm splits the typed text into operator and value and applies them to the column's
        // field, kind and lookup.
        const QString condition = GridFilterSql::typedTerm(column, typed, fx.db().dialect());
        QCOMPARE(countWhere(fx, table, condition), expected);
        verifySeedIntact(fx);
    }

    // The terms a box gives, as the list's data set gets them.
    void typedTermTexts_data()
    {
        QTest::addColumn<FilterCriterion>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("sqlite"); // where SQLite's text differs
        // The same "ABC" forms as in termTexts. In ">= 5" the blank after the operator is dropped,
        // "5x" gives no text, and a lone "=" on a lookup gives the IS NULL subquery.
        QTest::newRow("text") << crit(QStringLiteral("ADI"), FieldKind::String, {}, {}) << "ABC"
                              << " (UPPER(ADI) LIKE UPPER('ABC%') ESCAPE '\\')"
                              << " ((UPPER(ADI) >= 'ABC' AND UPPER(ADI) < 'ABD'))";
        QTest::newRow("number") << crit(QStringLiteral("UYEID"), FieldKind::Integer, {}, {})
                                << ">= 5"
                                << " (UYEID>=5)" << "";
        QTest::newRow("no number")
            << crit(QStringLiteral("UYEID"), FieldKind::Integer, {}, {}) << "5x" << "" << "";
        QTest::newRow("lookup")
            << memberName({}, {}) << "="
            << "(UYEID IN (SELECT UYEID FROM UYEKART WHERE  (ADI IS NULL) )) " << "";
    }
    void typedTermTexts()
    {
        QFETCH(FilterCriterion, column);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(QString, sqlite);
        QCOMPARE(GridFilterSql::typedTerm(column, typed, SqlDialect::sqlite()),
                 sqlite.isEmpty() ? expected : sqlite);
        QCOMPARE(GridFilterSql::typedTerm(column, typed, SqlDialect::postgres()), expected);
    }

    // ------------------------------------------------------------ tabs

    void tabValue_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("unquoted");
        // A leading "&" plus a digit and a blank is stripped. Text before "::" is the value and is
        // marked as a number, text before a single ":" is the value as text, and otherwise the
        // whole rest is the value.
        QTest::newRow("numbered") << "&3 ANKARA"
                                  << "ANKARA" << false;
        QTest::newRow("numbered with blanks") << "&4 YENİ ÜYE"
                                              << "YENİ ÜYE" << false;
        QTest::newRow("fixed caption") << "AKTIF"
                                       << "AKTIF" << false;
        QTest::newRow("fixed caption with blank") << "YENI UYE"
                                                  << "YENI UYE" << false;
        QTest::newRow("number tail") << "&1 12:: MERKEZ ŞUBE"
                                     << "12" << true;
        QTest::newRow("text tail") << "&2 A01: Merkez"
                                   << "A01" << false;
        QTest::newRow("all") << "&0 HEPSI"
                             << "HEPSI" << false;
        QTest::newRow("empty value") << "&5 "
                                     << "" << false;
    }
    void tabValue()
    {
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QFETCH(bool, unquoted);
        // isNumber starts as the opposite of the expected flag, so every row proves tabValue
        // writes the flag whether or not the value is a number.
        bool isNumber = !unquoted;
        QCOMPARE(GridFilterSql::tabValue(caption, &isNumber), value);
        QCOMPARE(isNumber, unquoted);
    }

    void tabFilter_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("field");
        QTest::addColumn<FieldKind>("kind");
        QTest::addColumn<int>("expected");
        const QString cards = QStringLiteral("UYEKART");
        const QString log = QStringLiteral("LOG");
        const QString adi = QStringLiteral("ADI");
        const QString id = QStringLiteral("UYEID");
        const QString tarih = QStringLiteral("TARIH");
        // HEPSI and ALL, in any case and with or without the numbered prefix, mean no filter, so
        // all 6 cards count.
        QTest::newRow("all") << cards << "&0 HEPSI" << adi << FieldKind::String << 6;
        QTest::newRow("all lower case") << cards << "Hepsi" << adi << FieldKind::String << 6;
        QTest::newRow("ALL") << cards << "&0 ALL" << adi << FieldKind::String << 6;
        // A tab's text is an exact equality, not a beginning: AHMET matches card 1, AHM matches
        // nothing, and a percent is an ordinary character.
        QTest::newRow("text") << cards << "&2 AHMET" << adi << FieldKind::String << 1;
        QTest::newRow("text is exact") << cards << "&2 AHM" << adi << FieldKind::String << 0;
        QTest::newRow("percent is a letter")
            << cards << "&5 AB%CD" << adi << FieldKind::String << 1;
        // The text before ":" is the value, here card 4's quoted name, and its quote is doubled in
        // the literal.
        QTest::newRow("quote") << cards << "&1 O'NEIL: İrlanda" << adi << FieldKind::String << 1;
        QTest::newRow("comment and semicolon")
            << cards << "&1 X--;Y" << QStringLiteral("SOYADI") << FieldKind::String << 1;
        // "::" makes the value numeric even for an Unknown kind. An Integer field also takes an
        // unmarked 3 as a number.
        QTest::newRow("number marked")
            << cards << "&1 2:: AYŞE KAYA" << id << FieldKind::Unknown << 1;
        QTest::newRow("number field") << cards << "&1 2:: x" << id << FieldKind::Integer << 1;
        QTest::newRow("number field unmarked") << cards << "&1 3" << id << FieldKind::Integer << 1;
        // A marked value that isn't a pure number selects no rows, and verifySeedIntact confirms
        // the statement text did not run.
        QTest::newRow("marked injection")
            << cards << "&1 2 OR 1=1:: x" << id << FieldKind::Unknown << 0;
        QTest::newRow("marked statement")
            << cards << "&1 2;DELETE FROM UYEKART:: x" << id << FieldKind::Unknown << 0;
        QTest::newRow("number field text") << cards << "&3 abc" << id << FieldKind::Integer << 0;
        // A marked number on a text field compares ADI with 2, and no name matches.
        QTest::newRow("marked number on text field")
            << cards << "&1 2:: x" << adi << FieldKind::String << 0;
        // On an Unknown field, a caption that reads as a day becomes an equality at midnight (see
        // tabFilterTexts), matching the two log rows stored then. A caption that is no date
        // selects nothing.
        QTest::newRow("date tab") << log << "&1 15.12.2026" << tarih << FieldKind::Unknown << 2;
        QTest::newRow("date tab stored text")
            << log << "&2 2026-12-01 00:00:00" << tarih << FieldKind::DateTime << 1;
        QTest::newRow("date tab no date") << log << "&1 yarın" << tarih << FieldKind::DateTime << 0;
        // An empty tab value on the surname takes the 2 cards with a NULL surname.
        QTest::newRow("empty value")
            << cards << "&7 " << QStringLiteral("SOYADI") << FieldKind::String << 2;
    }
    void tabFilter()
    {
        QFETCH(QString, table);
        QFETCH(QString, caption);
        QFETCH(QString, field);
        QFETCH(FieldKind, kind);
        QFETCH(int, expected);
        TestFixture fx;
        seed(fx);
        const QString filter = GridFilterSql::tabFilter(caption, field, kind, fx.db().dialect());
        QCOMPARE(countWhere(fx, table, filter), expected);
        verifySeedIntact(fx);
    }

    void tabFilterTexts()
    {
        const SqlDialect &d = SqlDialect::sqlite();
        // The exact texts: a caption meaning all gives nothing, text is quoted, a marked number
        // stays unquoted, and a day becomes a midnight date-time text.
        QCOMPARE(GridFilterSql::tabFilter(QStringLiteral("&0 HEPSI"), QStringLiteral("ILCE"),
                                          FieldKind::String, d),
                 QString());
        QCOMPARE(GridFilterSql::tabFilter(QStringLiteral("&2 KADIKÖY"), QStringLiteral("ILCE"),
                                          FieldKind::String, d),
                 QStringLiteral("ILCE='KADIKÖY'"));
        QCOMPARE(GridFilterSql::tabFilter(QStringLiteral("&1 12:: MERKEZ"),
                                          QStringLiteral("SUBEID"), FieldKind::Unknown, d),
                 QStringLiteral("SUBEID=12"));
        QCOMPARE(GridFilterSql::tabFilter(QStringLiteral("&1 15.12.2026"), QStringLiteral("TARIH"),
                                          FieldKind::Unknown, d),
                 QStringLiteral("TARIH='2026-12-15 00:00:00'"));
    }

    // ------------------------------------------------------------ date bar

    void period_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate tuesday(2026, 12, 15);
        // A week runs Monday to Sunday. A Tuesday, the following Sunday and the Monday itself all
        // give the same seven days, and a week at the turn of the year spans both years.
        QTest::newRow("today") << "Bugün" << tuesday << tuesday << tuesday;
        QTest::newRow("week") << "Bu Hafta" << tuesday << QDate(2026, 12, 14)
                              << QDate(2026, 12, 20);
        QTest::newRow("week on sunday")
            << "Bu Hafta" << QDate(2026, 12, 20) << QDate(2026, 12, 14) << QDate(2026, 12, 20);
        QTest::newRow("week on monday")
            << "Bu Hafta" << QDate(2026, 12, 14) << QDate(2026, 12, 14) << QDate(2026, 12, 20);
        QTest::newRow("week across years")
            << "Bu Hafta" << QDate(2027, 1, 1) << QDate(2026, 12, 28) << QDate(2027, 1, 3);
        QTest::newRow("month") << "Bu Ay" << tuesday << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        // The month of a leap February ends on the 29th, and last month seen from January goes
        // back to December of the year before.
        QTest::newRow("february leap")
            << "Bu Ay" << QDate(2028, 2, 10) << QDate(2028, 2, 1) << QDate(2028, 2, 29);
        QTest::newRow("last month")
            << "Geçen Ay" << tuesday << QDate(2026, 11, 1) << QDate(2026, 11, 30);
        QTest::newRow("last month in january")
            << "Geçen Ay" << QDate(2027, 1, 10) << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        QTest::newRow("year") << "Bu Yıl" << tuesday << QDate(2026, 1, 1) << QDate(2026, 12, 31);
        // A menu accelerator sign in the name is ignored, and an unknown name gives two invalid
        // dates.
        QTest::newRow("menu accelerator")
            << "Bu &Ay" << tuesday << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        QTest::newRow("unknown") << "Yarın" << tuesday << QDate() << QDate();
    }
    void period()
    {
        QFETCH(QString, name);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const QPair<QDate, QDate> p = GridFilterSql::period(name, today);
        QCOMPARE(p.first, from);
        QCOMPARE(p.second, to);
    }

    void defaultPeriod_data()
    {
        // tag picks the period: 2 is this month, 3 this year, 4 the given day through month end,
        // and 0 none with invalid dates.
        QTest::addColumn<int>("tag");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("this month") << 2 << QDate(2026, 12, 1) << QDate(2026, 12, 31);
        QTest::newRow("this year") << 3 << QDate(2026, 1, 1) << QDate(2026, 12, 31);
        QTest::newRow("today to month end") << 4 << QDate(2026, 12, 15) << QDate(2026, 12, 31);
        QTest::newRow("none") << 0 << QDate() << QDate();
    }
    void defaultPeriod()
    {
        QFETCH(int, tag);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const QPair<QDate, QDate> p = GridFilterSql::defaultPeriod(tag, QDate(2026, 12, 15));
        QCOMPARE(p.first, from);
        QCOMPARE(p.second, to);
    }

    void dateFilter_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("expected");
        // The expected counts read the context's today as card 1's start day. Today and this week
        // take card 1, this month adds card 2, last month takes card 3's late-evening start, and
        // this year takes all three.
        QTest::newRow("today, with its time") << "Bugün" << 1;
        QTest::newRow("this week") << "Bu Hafta" << 1;
        QTest::newRow("this month") << "Bu Ay" << 2;
        QTest::newRow("last month, late evening") << "Geçen Ay" << 1;
        QTest::newRow("this year") << "Bu Yıl" << 3;
    }
    void dateFilter()
    {
        QFETCH(QString, period);
        QFETCH(int, expected);
        TestFixture fx;
        seed(fx);
        const QPair<QDate, QDate> p = GridFilterSql::period(period, fx.sdm().context().today());
        const QString filter = GridFilterSql::dateFilter(QStringLiteral("UYEBAS"), p.first,
                                                         p.second, fx.db().dialect());
        // Checked first, so a period that yields no filter fails here instead of showing up as a
        // count of all cards.
        QVERIFY(!filter.isEmpty());
        QCOMPARE(countWhere(fx, QStringLiteral("UYEKART"), filter), expected);
    }

    void dateFilterTexts()
    {
        const SqlDialect &d = SqlDialect::postgres();
        // A missing bound on either side, or a missing field, gives no filter at all.
        QCOMPARE(GridFilterSql::dateFilter(QStringLiteral("TARIH"), QDate(2026, 12, 1),
                                           QDate(2026, 12, 31), d),
                 QStringLiteral("(TARIH BETWEEN '2026-12-01 00:00:00' AND '2026-12-31 23:59:59')"));
        QCOMPARE(GridFilterSql::dateFilter(QStringLiteral("TARIH"), QDate(2026, 12, 1), QDate(), d),
                 QString());
        QCOMPARE(GridFilterSql::dateFilter(QStringLiteral("TARIH"), QDate(), QDate(2026, 12, 1), d),
                 QString());
        QCOMPARE(GridFilterSql::dateFilter(QString(), QDate(2026, 12, 1), QDate(2026, 12, 1), d),
                 QString());
    }

    // ------------------------------------------------------------ order, combine, branches

    void order_data()
    {
        QTest::addColumn<SortFields>("fields");
        QTest::addColumn<QString>("expected");
        using F = SortFields;
        // Names are joined by commas, and DESC follows those marked true. A reserved name is
        // quoted and a table-qualified name is kept. A text that isn't a plain name is dropped on
        // its own while the other fields remain.
        QTest::newRow("none") << F() << "";
        QTest::newRow("one") << F {{QStringLiteral("ADI"), false}} << "ADI";
        QTest::newRow("descending")
            << F {{QStringLiteral("ADI"), false}, {QStringLiteral("DTARIHI"), true}}
            << "ADI,DTARIHI DESC";
        QTest::newRow("reserved name") << F {{QStringLiteral("USER"), true}} << "\"USER\" DESC";
        QTest::newRow("qualified") << F {{QStringLiteral("U.ADI"), false}} << "U.ADI";
        QTest::newRow("not a name") << F {{QStringLiteral("ADI; DROP TABLE UYEKART"), false},
                                          {QStringLiteral("SOYADI"), true}}
                                    << "SOYADI DESC";
        QTest::newRow("comment") << F {{QStringLiteral("ADI--"), false}} << "";
    }
    void order()
    {
        QFETCH(SortFields, fields);
        QFETCH(QString, expected);
        QCOMPARE(GridFilterSql::order(fields), expected);
    }

    void orderRunsOnBothEngines()
    {
        TestFixture fx;
        seed(fx);
        // Sorts by amount, then id, both descending. With NULL amounts left out, card 2's 100 must
        // come first on either engine.
        const QString order = GridFilterSql::order(
            {{QStringLiteral("UYETUTAR"), true}, {QStringLiteral("UYEID"), true}});
        QSqlQuery query = fx.db().query();
        QVERIFY2(fx.db().exec(query,
                              QStringLiteral(
                                  "SELECT UYEID FROM UYEKART WHERE UYETUTAR IS NOT NULL ORDER BY ")
                                  + order),
                 qPrintable(fx.db().lastError().text()));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 2);
    }

    void combine_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("expected");
        // Parts are trimmed, and empty or blank ones are skipped. A single part stays bare, while
        // several are each bracketed and joined with AND.
        QTest::newRow("none") << QStringList() << "";
        QTest::newRow("only empty") << QStringList {QString(), QStringLiteral("  ")} << "";
        QTest::newRow("one") << QStringList {QStringLiteral(" (A=1) ")} << "(A=1)";
        QTest::newRow("several") << QStringList {QStringLiteral("A=1 OR B=2"), QString(),
                                                 QStringLiteral("C=3")}
                                 << "(A=1 OR B=2) AND (C=3)";
    }
    void combine()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, expected);
        QCOMPARE(GridFilterSql::combine(parts), expected);
    }

    void branchFilter_data()
    {
        // hasSkodu says the data set has the comma-list code column, and requiresBranch says
        // SUBEID must belong to a branch with one of the codes.
        QTest::addColumn<QString>("codes");
        QTest::addColumn<bool>("hasSkodu");
        QTest::addColumn<bool>("requiresBranch");
        QTest::addColumn<int>("expected");
        // No codes means no restriction, so all 4 users count.
        QTest::newRow("no codes") << "" << true << true << 4;
        // The list check takes users whose list holds the code, plus U3, whose NULL list passes.
        // Surrounding commas in the typed codes make no difference.
        QTest::newRow("code list column, empty passes") << "A" << true << false << 3;
        QTest::newRow("code list with commas") << ",B," << true << false << 3;
        // The branch-id check alone keeps only U1, in the branch coded A. With both checks, U4
        // also drops out: it lists A but sits in branch B.
        QTest::newRow("branch id") << "A" << false << true << 1;
        QTest::newRow("both") << "A" << true << true << 1;
        // Two codes by branch id cover both branches, so U1, U2 and U4 count, and U3 without a
        // branch does not.
        QTest::newRow("two codes") << "A,B" << false << true << 3;
        // The hostile code selects no user, and the SUBELER count checked below shows no DELETE
        // ran.
        QTest::newRow("hostile code") << "A'; DELETE FROM SUBELER; --" << true << true << 0;
        // With neither column to check, all 4 users count.
        QTest::newRow("nothing to restrict") << "A" << false << false << 4;
    }
    void branchFilter()
    {
        QFETCH(QString, codes);
        QFETCH(bool, hasSkodu);
        QFETCH(bool, requiresBranch);
        QFETCH(int, expected);
        TestFixture fx;
        seed(fx);
        // KSKODU is no column of the user table: SKODU must win when a data set has both
        const QString filter
            = GridFilterSql::branchFilter(codes, hasSkodu, hasSkodu, requiresBranch);
        QCOMPARE(countWhere(fx, QStringLiteral("USER"), filter), expected);
        QCOMPARE(countWhere(fx, QStringLiteral("SUBELER"), QString()), 2);
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because Q_OBJECT appears in a .cpp file.
QTEST_MAIN(tst_GridFilterSql)
#include "tst_gridfiltersql.moc"
