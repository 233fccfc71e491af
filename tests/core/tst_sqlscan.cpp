/*
 * Tests SqlScan's search for clause words and its split at a separator through Qt Test tables:
 * each *_data slot fills rows, and Qt Test runs the matching slot once per row, fetching columns
 * by name. find and findLast return where the phrase begins and write, through the pointer, the
 * position just past its last word.
 */
#include "core/SqlScan.h"

#include <QtTest>

// Clause words are found only at the statement's own level: never inside a literal, a quoted
// name or a sub-select.
class TestSqlScan : public QObject
{
    Q_OBJECT
private slots:
    void find_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("end");
        // Positions: the lowercase 'order by' inside the literal starts at 27, so the hit is the
        // bare ORDER at 39, and end 47 is one past BY (45-46).
        const QString q = QStringLiteral("SELECT A FROM T WHERE B='x order by y' ORDER BY A");
        QTest::newRow("skips a literal") << q << "ORDER BY" << 0 << 39 << 47;
        // The newline and two blanks between the words still match the phrase's single blank, so
        // end 26 lies ten characters after 16, not eight.
        QTest::newRow("any blanks, any case") << QStringLiteral("select a from t order\n  by a")
                                              << "ORDER BY" << 0 << 16 << 26;
        QTest::newRow("sub-select") << QStringLiteral("SELECT (SELECT MAX(X) FROM U) FROM T")
                                    << "FROM" << 0 << 30 << 34;
        QTest::newRow("quoted name") << QStringLiteral("SELECT \"FROM\" FROM T") << "FROM" << 0 << 14 << 18;
        QTest::newRow("whole words") << QStringLiteral("SELECT FROMDATE FROM T") << "FROM" << 0 << 16 << 20;
        QTest::newRow("name part") << QStringLiteral("SELECT A_FROM FROM T") << "FROM" << 0 << 14 << 18;
        // The FROM at 9 begins before start position 10, so the later one at 19 is returned.
        QTest::newRow("from a position") << QStringLiteral("SELECT A FROM T, B FROM") << "FROM" << 10
                                         << 19 << 23;
        QTest::newRow("escaped quote") << QStringLiteral("SELECT 'it''s FROM' FROM T") << "FROM" << 0
                                       << 20 << 24;
        // A miss gives -1 both as result and as the written end.
        QTest::newRow("missing") << QStringLiteral("SELECT A FROM T") << "ORDER BY" << 0 << -1 << -1;
        // An unclosed literal runs to the end of the text, hiding the FROM after it.
        QTest::newRow("open quote hides the rest") << QStringLiteral("SELECT 'A FROM T") << "FROM" << 0
                                                   << -1 << -1;
    }
    void find()
    {
        QFETCH(QString, sql);
        QFETCH(QString, phrase);
        QFETCH(int, from);
        QFETCH(int, at);
        QFETCH(int, end);
        int e = 0;
        QCOMPARE(SqlScan::find(sql, phrase, from, &e), at);
        QCOMPARE(e, end);
    }

    void findLast()
    {
        const QString sql = QStringLiteral("SELECT * FROM (SELECT A FROM T ORDER BY A) V ORDER BY B");
        int end = 0;
        // The inner ORDER BY at 31 sits in parentheses, so only the outer one at 45 counts; end
        // lands past its BY, leaving just the sort key.
        QCOMPARE(SqlScan::findLast(sql, QStringLiteral("ORDER BY"), &end), 45);
        QCOMPARE(sql.mid(end).trimmed(), QStringLiteral("B"));
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        // Parts keep their leading blanks, as ' B' shows.
        QTest::newRow("plain") << "A, B,C" << QStringList{"A", " B", "C"};
        QTest::newRow("function") << "COALESCE(A,0) AS X, B" << QStringList{"COALESCE(A,0) AS X", " B"};
        QTest::newRow("literal") << "'a,b' AS T, \"c,d\"" << QStringList{"'a,b' AS T", " \"c,d\""};
        QTest::newRow("one") << "A" << QStringList{"A"};
        // Empty text yields one empty part, not an empty list.
        QTest::newRow("empty") << "" << QStringList{""};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QCOMPARE(SqlScan::split(text, QLatin1Char(',')), parts);
    }
};

QTEST_APPLESS_MAIN(TestSqlScan)
#include "tst_sqlscan.moc"
