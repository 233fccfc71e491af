#include "core/TurkishText.h"

#include <QTest>

class tst_TurkishText : public QObject
{
    Q_OBJECT
private slots:
    void fold()
    {
        QCOMPARE(TurkishText::fold(QStringLiteral("çÇşŞıİğĞüÜöÖ")), QStringLiteral("cCsSiIgGuUoO"));
    }

    void caseRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::newRow("dotted i") << QStringLiteral("istanbul") << QStringLiteral("İSTANBUL") << QStringLiteral("istanbul");
        QTest::newRow("dotless") << QStringLiteral("IŞIK") << QStringLiteral("IŞIK") << QStringLiteral("ışık");
        QTest::newRow("mixed") << QStringLiteral("Çiğdem") << QStringLiteral("ÇİĞDEM") << QStringLiteral("çiğdem");
    }
    void caseRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QCOMPARE(TurkishText::upper(text), upper);
        QCOMPARE(TurkishText::lower(text), lower);
    }

    void like_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("match");
        QTest::newRow("prefix") << "ayş%" << "AYŞE" << true;
        QTest::newRow("dotted i") << "%iş%" << "KİŞİ" << true;
        QTest::newRow("underscore") << "a_c" << "abc" << true;
        QTest::newRow("no match") << "a%z" << "abc" << false;
        QTest::newRow("empty pattern") << "" << "" << true;
        QTest::newRow("star then underscore") << "%a_c%" << "xxabcxx" << true;
        QTest::newRow("retry after partial") << "%aab" << "aaab" << true;
        QTest::newRow("many stars, no match") << QString(QStringLiteral("%a")).repeated(30) + QStringLiteral("b")
                                               << QString(2000, QLatin1Char('a')) << false;
    }
    void like()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, match);
        QCOMPARE(TurkishText::like(pattern, text), match);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "12,5" << true << 12.5;
        QTest::newRow("dot") << "12.5" << true << 12.5;
        QTest::newRow("grouped") << "1.234,50" << true << 1234.5;
        QTest::newRow("word") << "on iki" << false << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        double v = 0;
        QCOMPARE(TurkishText::parseNumber(text, &v), ok);
        if (ok)
            QCOMPARE(v, value);
    }

    void formatNumber()
    {
        QCOMPARE(TurkishText::formatNumber(1234.5, 2), QStringLiteral("1.234,50"));
    }
};

QTEST_GUILESS_MAIN(tst_TurkishText)
#include "tst_turkishtext.moc"
