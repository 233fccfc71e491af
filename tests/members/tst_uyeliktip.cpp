/*
 * Tests the membership types window TFUYELIKTIP. init() seeds two types, with ids 1 and 2, and
 * registers the window under "UYELIKTIP". The tests then check the list's headers, a new type
 * saved through the record page, opening by name, and picking through pickType(). Picker tests set
 * FormOpener::onCreated() with a zero-delay timer, so their steps run once the modal window is up.
 * cleanup() closes forms, clears the hook and removes the registry name before dropping the
 * fixture.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/StdGrid.h"
#include "members/ui/TFUYELIKTIP.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>

// The membership types window: its list, a new type written through the record page, the
// window opened by name from the main window, and the type picker of the member card.
class tst_UyelikTip : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Only valid between init() and cleanup(); outside them m_fx is null.
    TestFixture &fx() { return *m_fx; }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        // Type 1 has no entry limit (0); type 2 allows 10 entries over 90 days.
        fx().exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI,ACIKLAMA,SURESI,BEDELI,"
                                 "GIRISSAYISI) VALUES (1,'AYLIK','Bir ay',30,1500,0)"));
        fx().exec(QStringLiteral("INSERT INTO UYELIKTIP (UTIPID,UYELIKTIPI,ACIKLAMA,SURESI,BEDELI,"
                                 "GIRISSAYISI) VALUES (2,'10 GIRIS','On giriş',90,2000,10)"));
        TFUYELIKTIP::install(fx().sdm());
        fx().ui.clear();
    }

    void cleanup()
    {
        FormOpener::closeAll();
        FormOpener::onCreated() = nullptr;
        FormRegistry::remove(QStringLiteral("UYELIKTIP"));
        m_fx.reset();
    }

    void listShowsTheTypesWithTheirCaptions()
    {
        TFUYELIKTIP form(fx().sdm());
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Üyelik Tip Tanımları"));
        QCOMPARE(form.tDBG->recordCount(), 2);
        QStringList captions;
        // Collects the headers of visible columns only, in model order.
        for (int c = 0; c < form.DBG->model()->columnCount(); ++c) {
            if (!form.DBG->isColumnHidden(c))
                captions << form.DBG->model()->headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(captions,
                 (QStringList {QStringLiteral("Üyelik Tipi"), QStringLiteral("Açıklama"),
                               QStringLiteral("Süresi"), QStringLiteral("Bedeli"),
                               QStringLiteral("Giriş Sınırı")}));
        // The id column exists but is kept hidden.
        QVERIFY(form.DBG->isColumnHidden(form.DBG->columnOfField(QStringLiteral("UTIPID"))));
    }

    void aNewTypeIsNumberedAndSaved()
    {
        TFUYELIKTIP form(fx().sdm());
        form.show();
        form.AEkle->trigger();
        QCOMPARE(form.currentPage(), int(TFStdDev::RecordPage));
        // keyClicks types into the record page's editors as a user would.
        QTest::keyClicks(form.edUyelikTipi, QStringLiteral("YILLIK"));
        QTest::keyClicks(form.edAciklama, QStringLiteral("Bir sene"));
        QTest::keyClicks(form.edSuresi, QStringLiteral("365"));
        QTest::keyClicks(form.edBedeli, QStringLiteral("12000"));
        QTest::keyClicks(form.edGirisSayisi, QStringLiteral("0"));
        QVERIFY(form.saveRecord());
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM UYELIKTIP")).toInt(), 3);
        const int id
            = fx().scalar(QStringLiteral("SELECT UTIPID FROM UYELIKTIP WHERE UYELIKTIPI='YILLIK'"))
                  .toInt();
        // The new type's id comes after the seeded ones.
        QVERIFY(id > 2);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT SURESI FROM UYELIKTIP WHERE UTIPID=%1").arg(id))
                     .toInt(),
                 365);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT BEDELI FROM UYELIKTIP WHERE UTIPID=%1").arg(id))
                     .toInt(),
                 12000);
        QCOMPARE(
            fx().scalar(QStringLiteral("SELECT ACIKLAMA FROM UYELIKTIP WHERE UTIPID=%1").arg(id))
                .toString(),
            QStringLiteral("Bir sene"));
    }

    void openedByNameFromTheMainWindow()
    {
        QVERIFY(FormRegistry::has(QStringLiteral("UYELIKTIP")));
        // The registered name opens the window without a filter.
        QCOMPARE(FormRegistry::open(QStringLiteral("UYELIKTIP")).code, FormOpener::Shown);
        TFStdDev *form = FormOpener::find(QStringLiteral("FUYELIKTIP"));
        QVERIFY(form);
        QVERIFY(qobject_cast<TFUYELIKTIP *>(form));
        QCOMPARE(form->tDBG->recordCount(), 2);
    }

    void pickTypeHandsBackTheTypeId()
    {
        // Locates type 2 and confirms with the pick command; pickType() hands back its id.
        FormOpener::onCreated() = [](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&f] {
                f.tDBG->locate(QStringLiteral("UTIPID"), 2);
                f.ASec->trigger();
            });
        };
        QCOMPARE(TFUYELIKTIP::pickType(fx().sdm()), std::optional<qint64>(2));
        // Closing instead of picking makes pickType() return an empty optional.
        FormOpener::onCreated()
            = [](TFStdDev &f) { QTimer::singleShot(0, &f, [&f] { f.Kapat->trigger(); }); };
        QVERIFY(!TFUYELIKTIP::pickType(fx().sdm()));
    }
};

QTEST_MAIN(tst_UyelikTip)
#include "tst_uyeliktip.moc"
