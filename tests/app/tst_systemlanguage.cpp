#include "TestFixture.h"
#include "app/QtTexts.h"
#include "core/ProgramContext.h"
#include "security/LoginService.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlQuery>
#include <QTest>

// The language of a machine: a locale that names Turkish, or none at all (C, POSIX: a fresh
// server install), is a Turkish system; the first login's supervisor and Qt's own texts follow.
class tst_SystemLanguage : public QObject
{
    Q_OBJECT

    // A text of Qt's own, as a file dialog's button shows it.
    static QString qtCancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

private slots:
    void init() { ROVIDUD_REQUIRE_ENGINE(); }

    void localeDecidesTheSystemLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language"); // the supervisor's DIL
        QTest::newRow("C") << "C" << "TR";
        QTest::newRow("POSIX") << "POSIX" << "TR";
        QTest::newRow("C.UTF-8") << "C.UTF-8" << "TR";
        QTest::newRow("en_US") << "en_US" << "EN";
        QTest::newRow("tr_TR") << "tr_TR" << "TR";
        QTest::newRow("de_DE") << "de_DE" << "EN";
    }

    void localeDecidesTheSystemLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        const bool turkish = language == QLatin1String("TR");
        QCOMPARE(ProgramContext::isTurkishSystem(QLocale(locale)), turkish);

        // the first login of a new installation stores the supervisor in that language, and
        // the session and Qt's own texts take it
        TestFixture fx;
        QtTexts qtTexts;
        qtTexts.follow(fx.context);
        fx.context.turkishSystem = ProgramContext::isTurkishSystem(QLocale(locale));
        LoginService login(fx.sdm());
        login.prepareCreate();
        LoginService::Attempt attempt;
        attempt.userCode = QStringLiteral("S");
        QCOMPARE(login.ok(attempt).outcome, LoginService::Outcome::LoggedIn);
        QCOMPARE(fx.scalar(QStringLiteral("SELECT DIL FROM \"USER\" WHERE KODU='S'")).toString(), language);
        QCOMPARE(fx.ui.texts(), QStringList{turkish ? QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !")
                                                     : QStringLiteral("As the first User Code \"S\" Added!")});
        QCOMPARE(fx.context.foreignLanguage, !turkish);
        QCOMPARE(qtCancel(), turkish ? QStringLiteral("İptal") : QStringLiteral("Cancel"));
    }

    void qtTextsFollowTheSessionLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("tr") << "tr" << "tr" << "İptal";
        QTest::newRow("TR, as the login stores it") << "TR" << "tr" << "İptal";
        QTest::newRow("EN: Qt's own English") << "EN" << "" << "Cancel";
        QTest::newRow("de") << "de" << "de" << "Abbrechen";
        QTest::newRow("unknown code") << "XX" << "" << "Cancel";
        QTest::newRow("empty") << "" << "" << "Cancel";
    }

    void qtTextsFollowTheSessionLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, installed);
        QFETCH(QString, cancel);
        ProgramContext context;
        QtTexts qtTexts;
        qtTexts.follow(context);
        // a session starts Turkish
        QCOMPARE(qtTexts.installedLanguage(), QStringLiteral("tr"));
        QCOMPARE(qtCancel(), QStringLiteral("İptal"));
        context.setSessionLanguage(language);
        QCOMPARE(qtTexts.installedLanguage(), installed);
        QCOMPARE(qtCancel(), cancel);
        // and back: the Turkish texts return with a Turkish session
        context.setSessionLanguage(QStringLiteral("tr"));
        QCOMPARE(qtCancel(), QStringLiteral("İptal"));
    }

    void withoutTheCatalogueQtKeepsItsEnglish()
    {
        QtTexts qtTexts(QStringLiteral("/nonexistent"));
        QVERIFY(!qtTexts.apply(QStringLiteral("tr")));
        QCOMPARE(qtTexts.installedLanguage(), QString());
        QCOMPARE(qtCancel(), QStringLiteral("Cancel"));
    }

    void catalogueIsDroppedWithItsOwner()
    {
        {
            QtTexts qtTexts;
            QVERIFY(qtTexts.apply(QStringLiteral("tr")));
            QCOMPARE(qtCancel(), QStringLiteral("İptal"));
        }
        QCOMPARE(qtCancel(), QStringLiteral("Cancel"));
    }
};

QTEST_GUILESS_MAIN(tst_SystemLanguage)
#include "tst_systemlanguage.moc"
