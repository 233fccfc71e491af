/*
 * Checks how ReportConditions turns condition rows into a WHERE text and a summary line, and how
 * it splices that text, extra conditions, grouping and sort into the report's statement. Each row
 * carries a field, a first value, a last value and a connector flag. Every case builds a
 * ReportFile from four lines whose bracketed layout line gives some fields a kind, so TARIH is
 * handled as a date and TUTAR and UYEID as numbers. That kind decides how a value is quoted or
 * parsed. A refused input must fill the error text and leave the caller's WHERE as it was, and
 * every case runs against the SQLite dialect.
 */
#include "core/ProgramContext.h"
#include "core/SqlDialect.h"
#include "reports/ReportConditions.h"
#include "reports/ReportFile.h"

#include <QTest>

using Row = ReportConditions::Row;
// Registering Row and a vector of rows lets QTest::addColumn and QFETCH carry them as data
// columns; without these the table columns below would not compile.
Q_DECLARE_METATYPE(ReportConditions::Row)
Q_DECLARE_METATYPE(QVector<ReportConditions::Row>)

// The condition rows of the query dialog into the report's statement.
class tst_ReportConditions : public QObject
{
    Q_OBJECT

    ReportFile report(const QString &sql)
    {
        ProgramContext c;
        // The statement comes first and the layout last; the :D and :N suffixes in the layout are
        // what make TARIH take the date path and TUTAR and UYEID the number path in the cases
        // below, while ADI and AD stay text.
        return ReportFile::fromLines(c, QStringLiteral("T.rpr"), QString(),
                                     {sql, QStringLiteral("0"), QStringLiteral("UYE LISTESI"),
                                      QStringLiteral("{[ADI      ][TARIH:D   ][TUTAR:N ][AD  ][UYEID:N]}")});
    }

private slots:
    void build_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVector<Row>>("rows");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("summary");
        // Most cases need no select list of their own, so they share this plain statement.
        const QString plain = QStringLiteral("SELECT * FROM UYEKART");
        // Each case gives a statement, the rows, the expected WHERE and the expected summary. The
        // summary starts with " Koşullar : " and adds "FIELD: first .. last, " per used row,
        // keeping the trailing comma; a missing value leaves its side blank.
        QTest::newRow("both values give BETWEEN")
            << plain << QVector<Row>{{"ADI", "A", "M", false}} << "ADI BETWEEN 'A' AND 'M'"
            << " Koşullar : ADI: A .. M, ";
        QTest::newRow("only a first value gives >=")
            << plain << QVector<Row>{{"ADI", "K", "", false}} << "ADI >= 'K'" << " Koşullar : ADI: K .. , ";
        QTest::newRow("only a last value gives <=")
            << plain << QVector<Row>{{"ADI", "", "K", false}} << "ADI <= 'K'" << " Koşullar : ADI:  .. K, ";
        // A row with no field, or with neither value, adds nothing, so both outputs stay empty and
        // build still reports success.
        QTest::newRow("rows without field or value are skipped")
            << plain << QVector<Row>{{"", "x", "y", false}, {"ADI", "", "", false}} << "" << "";
        // A row's flag joins it to the row before it: false gives AND, true gives OR, each with
        // two spaces on either side. The first row's flag is dropped because nothing comes before
        // it.
        QTest::newRow("connectors of later rows, the first ignored")
            << plain
            << QVector<Row>{{"ADI", "A", "", true}, {"ADI", "", "C", false}, {"AD", "X", "", true}}
            << "ADI >= 'A'  AND  ADI <= 'C'  OR  AD >= 'X'"
            << " Koşullar : ADI: A .. , ADI:  .. C, AD: X .. , ";
        // When the statement names the field with AS, the condition uses the bracketed expression
        // from the select list instead of the alias, so the filter works on the underlying
        // columns.
        QTest::newRow("an AS expression replaces the name")
            << "SELECT U.ADI || ' ' || U.SOYADI AS AD, U.ADI FROM UYEKART U"
            << QVector<Row>{{"AD", "B", "", false}} << "(U.ADI || ' ' || U.SOYADI) >= 'B'"
            << " Koşullar : AD: B .. , ";
        // The select list is split only at top-level commas, so the comma inside COALESCE(A,B)
        // does not cut the expression in two.
        QTest::newRow("an expression with commas inside brackets")
            << "SELECT COALESCE(A,B) AS AD, X FROM T" << QVector<Row>{{"AD", "", "Z", false}}
            << "(COALESCE(A,B)) <= 'Z'" << " Koşullar : AD:  .. Z, ";
        // A date typed as dd.MM.yyyy goes out as the dialect's literal with midnight, so
        // 01.12.2026 becomes '2026-12-01 00:00:00'; the summary keeps the text as typed.
        QTest::newRow("dates through the date literal")
            << plain << QVector<Row>{{"TARIH", "01.12.2026", "15.12.2026", false}}
            << "TARIH BETWEEN '2026-12-01 00:00:00' AND '2026-12-15 00:00:00'"
            << " Koşullar : TARIH: 01.12.2026 .. 15.12.2026, ";
        // For number fields, dots are dropped as group marks and the comma becomes the decimal
        // point, so 1.234,5 becomes 1234.5. Numbers are written unquoted.
        QTest::newRow("numbers with a decimal comma")
            << plain << QVector<Row>{{"TUTAR", "1.234,5", "2000", false}} << "TUTAR BETWEEN 1234.5 AND 2000"
            << " Koşullar : TUTAR: 1.234,5 .. 2000, ";
        // The single quote in O'Neil is doubled inside the literal, so the value cannot close the
        // string early.
        QTest::newRow("quotes in text values are doubled")
            << plain << QVector<Row>{{"ADI", "O'Neil", "", false}} << "ADI >= 'O''Neil'"
            << " Koşullar : ADI: O'Neil .. , ";
    }
    void build()
    {
        QFETCH(QString, sql);
        QFETCH(QVector<Row>, rows);
        const ReportFile r = report(sql);
        QString where, summary, error;
        // QVERIFY2 prints the error text when build fails, so a broken case shows the reason and
        // not just a false.
        QVERIFY2(ReportConditions(SqlDialect::sqlite(), r).build(rows, &where, &summary, &error), qPrintable(error));
        QTEST(where, "where");
        QTEST(summary, "summary");
    }

    // Each refused row is paired with its full message: the field name, the complaint and the
    // offending value, as the user will see it.
    void refusals_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<QString>("message");
        // A number field accepts only something that parses as a number, so "1 OR 1=1" is refused
        // and never reaches the statement.
        QTest::newRow("injection into a number field")
            << Row{"UYEID", "1 OR 1=1", "", false} << "UYEID alanına sayı giriniz : 1 OR 1=1";
        QTest::newRow("text in a number field") << Row{"TUTAR", "", "abc", false} << "TUTAR alanına sayı giriniz : abc";
        // 31.02.2026 has the right shape but no such day exists, so the date check rejects it and
        // not only the pattern.
        QTest::newRow("no date in a date field")
            << Row{"TARIH", "31.02.2026", "", false} << "TARIH alanına geçerli bir tarih giriniz : 31.02.2026";
        // The field itself must be a plain name; "ADI;DROP" is refused before any value is looked
        // at.
        QTest::newRow("a field that is no name") << Row{"ADI;DROP", "x", "", false} << "Geçersiz alan adı : ADI;DROP";
    }
    void refusals()
    {
        QFETCH(Row, row);
        const ReportFile r = report(QStringLiteral("SELECT * FROM UYEKART"));
        // WHERE starts with a marker so the last check can prove that a failed build writes
        // nothing into it.
        QString where = QStringLiteral("untouched"), summary, error;
        QVERIFY(!ReportConditions(SqlDialect::sqlite(), r).build({row}, &where, &summary, &error));
        QTEST(error, "message");
        QCOMPARE(where, QStringLiteral("untouched"));
    }

    // The statement cases feed statement() a ready WHERE, extra text, grouping and sort, and
    // compare the whole statement it returns.
    void statement_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no WHERE of its own")
            << "SELECT * FROM UYEKART" << "ADI >= 'A'" << "" << "" << ""
            << "SELECT * FROM UYEKART WHERE (ADI >= 'A')";
        // The report's own WHERE is bracketed and joined to the bracketed conditions with AND. The
        // result goes before the existing ORDER BY, so an OR in the rows cannot loosen the
        // report's own filter.
        QTest::newRow("its own WHERE kept beside the condition")
            << "SELECT * FROM UYEKART WHERE AKTIF=1 ORDER BY ADI" << "ADI >= 'A'  OR  ADI <= 'C'" << "" << ""
            << "" << "SELECT * FROM UYEKART WHERE (AKTIF=1) AND (ADI >= 'A' OR ADI <= 'C') ORDER BY ADI";
        // With no row conditions but extra text, the statement gets WHERE 1=1 followed by the
        // extra text exactly as written, so extra text must begin with its own AND or OR.
        QTest::newRow("extra conditions after the rows")
            << "SELECT * FROM UYEKART" << "" << "AND ADI LIKE 'A%'" << "" << ""
            << "SELECT * FROM UYEKART WHERE 1=1 AND ADI LIKE 'A%'";
        // Only a WHERE outside brackets counts as the statement's own, so the sub-query's WHERE is
        // left alone. A new WHERE is added before the top-level GROUP BY.
        QTest::newRow("a WHERE inside a sub-query is not the statement's")
            << "SELECT * FROM (SELECT * FROM T WHERE X=1) A GROUP BY Y" << "Y >= 1" << "" << "" << ""
            << "SELECT * FROM (SELECT * FROM T WHERE X=1) A WHERE (Y >= 1) GROUP BY Y";
        QTest::newRow("grouping and sort appended")
            << "SELECT ADI, COUNT(*) AS N FROM UYEKART" << "" << "" << "ADI" << "N DESC"
            << "SELECT ADI, COUNT(*) AS N FROM UYEKART GROUP BY ADI ORDER BY N DESC";
        // A chosen sort replaces the statement's ORDER BY instead of adding a second one.
        QTest::newRow("the chosen sort replaces the statement's")
            << "SELECT * FROM UYEKART ORDER BY ADI" << "" << "" << "" << "SOYADI, ADI"
            << "SELECT * FROM UYEKART ORDER BY SOYADI, ADI";
    }
    void statement()
    {
        QFETCH(QString, sql);
        QFETCH(QString, where);
        QFETCH(QString, extra);
        QFETCH(QString, group);
        QFETCH(QString, order);
        const ReportFile r = report(sql);
        QString out, error;
        QVERIFY2(ReportConditions(SqlDialect::sqlite(), r).statement(where, extra, group, order, &out, &error),
                 qPrintable(error));
        // simplified() collapses runs of spaces, so the double spaces build puts around connectors
        // and any spacing from splicing do not affect the comparison.
        QTEST(out.simplified(), "expected");
    }

    // Extra text is accepted only when it holds no statement separator, comment mark or unclosed
    // quote outside quoted text; the same characters inside a quoted literal are allowed.
    void extraConditions_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a condition") << "AND KODU LIKE 'AHMET%' AND YASI>21" << true;
        QTest::newRow("separator inside quotes") << "AND ADI <> 'a;b -- c'" << true;
        QTest::newRow("a second statement") << "AND 1=1; DELETE FROM UYEKART" << false;
        QTest::newRow("a comment silencing the rest") << "AND 1=1 --" << false;
        QTest::newRow("a block comment") << "AND 1=1 /* x */" << false;
        QTest::newRow("an open quote") << "AND ADI='x" << false;
    }
    void extraConditions()
    {
        QFETCH(QString, extra);
        QFETCH(bool, accepted);
        const ReportFile r = report(QStringLiteral("SELECT * FROM UYEKART"));
        QString out, error;
        // The WHERE, grouping and sort are left empty, so the result depends only on the check of
        // the extra text.
        QCOMPARE(ReportConditions(SqlDialect::sqlite(), r).statement({}, extra, {}, {}, &out, &error), accepted);
        // The error text must be empty exactly when the call succeeds, so a refusal always
        // explains itself and a success leaves no stale message.
        QCOMPARE(error.isEmpty(), accepted);
    }

    // The sort and grouping lists must be plain column lists: a separator with a second statement
    // is refused for the sort. "ADI DESC" is refused for grouping even though a direction is
    // allowed in the sort. Each error starts with a word naming the list at fault.
    void sortMustBeColumns()
    {
        const ReportFile r = report(QStringLiteral("SELECT * FROM UYEKART"));
        QString out, error;
        QVERIFY(!ReportConditions(SqlDialect::sqlite(), r)
                     .statement({}, {}, {}, QStringLiteral("ADI; DELETE FROM UYEKART"), &out, &error));
        QVERIFY(error.startsWith(QStringLiteral("Sıralama alanları")));
        QVERIFY(!ReportConditions(SqlDialect::sqlite(), r).statement({}, {}, QStringLiteral("ADI DESC"), {}, &out, &error));
        QVERIFY(error.startsWith(QStringLiteral("Gruplama alanları")));
    }
};

// No widgets are used, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(tst_ReportConditions)
#include "tst_reportconditions.moc"
