#include "TestFixture.h"
#include "core/SqlDialect.h"

#include <QSqlQuery>

// Every statement the dialect owns must run on the engine it is for.
class tst_SqlDialect : public QObject
{
    Q_OBJECT
private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void everyStatementRuns()
    {
        TestFixture fx(false);
        TMorvaniDB &db = fx.db();
        const SqlDialect &d = db.dialect();
        for (const SqlDialect::Sample &s : d.samples()) {
            QSqlQuery q = db.query();
            if (s.ddl) {
                QVERIFY(db.transaction());
                const bool ok = db.exec(q, s.sql);
                db.rollback();
                QVERIFY2(ok, qPrintable(db.lastError().text() + QStringLiteral(" :: ") + s.sql));
            } else {
                QVERIFY2(q.prepare(s.sql), qPrintable(q.lastError().text() + QStringLiteral(" :: ") + s.sql));
                QVERIFY2(db.exec(q, s.sql), qPrintable(db.lastError().text() + QStringLiteral(" :: ") + s.sql));
            }
        }
    }

    void dateFunctions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("day of") << "DAY" << "2026-03-04 00:00:00";
        QTest::newRow("add days") << "ADD" << "2026-03-11 05:06:07";
        QTest::newRow("time text") << "TIME" << "05:06:07";
        QTest::newRow("month") << "MONTH" << "3";
        QTest::newRow("combine") << "COMBINE" << "2026-01-02 03:04:00";
    }
    void dateFunctions()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        TestFixture fx(false);
        const SqlDialect &d = fx.db().dialect();
        const QString lit = d.dateTimeLiteral(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        QString sql;
        if (expression == QLatin1String("DAY"))
            sql = d.dayOf(lit);
        else if (expression == QLatin1String("ADD"))
            sql = d.addDays(lit, 7);
        else if (expression == QLatin1String("TIME"))
            sql = d.timeText(lit);
        else if (expression == QLatin1String("MONTH"))
            sql = d.monthOf(lit);
        else
            sql = d.combineDateTime(d.dateLiteral(QDate(2026, 1, 2)), d.timeLiteral(QTime(3, 4)));
        const QVariant v = fx.scalar(QStringLiteral("SELECT ") + sql);
        const QString text = v.typeId() == QMetaType::QDateTime ? SqlDialect::dateTimeText(v.toDateTime()) : v.toString();
        QCOMPARE(text, expected);
    }

    void turkishCaseFolding_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper i") << "SELECT UPPER('istanbul')" << "İSTANBUL";
        QTest::newRow("upper dotless") << "SELECT UPPER('ılık')" << "ILIK";
        QTest::newRow("lower I") << "SELECT LOWER('IŞIK')" << "ışık";
        QTest::newRow("ci equals") << "SELECT COUNT(*) WHERE UPPER('şirket')=UPPER('ŞİRKET')" << "1";
        QTest::newRow("ci like") << "SELECT COUNT(*) WHERE UPPER('Çiğdem Işık') LIKE UPPER('%IŞIK')" << "1";
    }
    void turkishCaseFolding()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        TestFixture fx(false);
        QCOMPARE(fx.scalar(sql).toString(), expected);
    }

    void compatibilityFunctions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("isnull") << "SELECT ISNULL(NULL, 5)" << "5";
        QTest::newRow("charindex") << "SELECT CHARINDEX('b', 'abc')" << "2";
        QTest::newRow("len") << "SELECT LEN('ab  ')" << "2";
        QTest::newRow("month") << "SELECT MONTH('2026-07-09 00:00:00')" << "7";
        QTest::newRow("reverse") << "SELECT REVERSE('abc')" << "cba";
    }
    void compatibilityFunctions()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        TestFixture fx(false);
        QCOMPARE(fx.scalar(fx.db().dialect().rewriteLegacy(sql)).toString(), expected);
    }

    void errorClasses()
    {
        TestFixture fx(false);
        TMorvaniDB &db = fx.db();
        fx.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('X',1)"));
        QSqlQuery q = db.query();
        QVERIFY(!db.exec(q, QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES ('X',1)")));
        QCOMPARE(db.lastErrorClass(), SqlErrorClass::UniqueViolation);
        QVERIFY(!db.exec(q, QStringLiteral("SELECT NOSUCHCOLUMN FROM SAYACLAR")));
        QCOMPARE(db.lastErrorClass(), SqlErrorClass::Other);
    }

    void hostileLiteralsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << QStringLiteral("O'Neil");
        QTest::newRow("quotes and backslash") << QStringLiteral("a''b\\'c\\\\");
        QTest::newRow("sql text") << QStringLiteral("x'); DROP TABLE SAYACLAR; --");
        QTest::newRow("turkish") << QStringLiteral("ĞÜŞİÖÇ ğüşıöç");
        QTest::newRow("long") << QString(5000, QLatin1Char('\''));
    }
    void hostileLiteralsRoundTrip()
    {
        QFETCH(QString, text);
        TestFixture fx(false);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT ") + SqlDialect::quote(text)).toString(), text);
    }

    // An empty date is written as NULL, never as a malformed text the server refuses.
    void emptyDatesAreNull()
    {
        TestFixture fx(false);
        const SqlDialect &d = fx.db().dialect();
        fx.exec(QStringLiteral("INSERT INTO UYEGELIS (TARIH,SAAT) VALUES (") + d.dateLiteral(QDate()) + QLatin1Char(',')
                + d.dateTimeLiteral(QDateTime()) + QLatin1Char(')'));
        QCOMPARE(fx.scalar(QStringLiteral("SELECT COUNT(*) FROM UYEGELIS WHERE TARIH IS NULL AND SAAT IS NULL")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_SqlDialect)
#include "tst_sqldialect.moc"
