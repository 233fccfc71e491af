/*
 * Checks GridLayoutStore, which saves grid view layouts (columns, sort keys, group field and
 * footer and filter flags) to .tnm files under the program folder of a ProgramContext. init points
 * that folder at a fresh temporary directory for each test. The tests cover file names for
 * per-user and shared layouts, the cleaning of names that would leave the folder, several named
 * views sharing one file, replacing one view's section, and removal.
 */
#include "core/ProgramContext.h"
#include "forms/GridLayoutStore.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class tst_GridLayoutStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    ProgramContext m_context;

    // Mixes true and false flags and ascending and descending sort entries, so a round trip has to
    // keep each value to compare equal.
    static GridViewLayout sample()
    {
        GridViewLayout l;
        l.columns = {{QStringLiteral("ADI"), 150, true}, {QStringLiteral("UYEID"), 60, true},
                     {QStringLiteral("SOYADI"), 90, false}};
        l.sort = {{QStringLiteral("ADI"), true}, {QStringLiteral("UYEID"), false}};
        l.groupField = QStringLiteral("UTIPID");
        l.footer = true;
        l.groupFooter = true;
        l.filterRow = false;
        return l;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_context.setProgramFolder(m_dir->path());
    }

    void fileNames_data()
    {
        QTest::addColumn<bool>("perUser");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("tnm");
        QTest::addColumn<QString>("tnm2");
        // With perUser, the user name becomes a subfolder under Tnm; the second file name adds "2"
        // before the extension.
        QTest::newRow("per user") << true << "AHMET" << "FUyeListe" << "Tnm/AHMET/FUyeListe.tnm"
                                  << "Tnm/AHMET/FUyeListe2.tnm";
        QTest::newRow("shared") << false << "AHMET" << "FUyeListe" << "Tnm/FUyeListe.tnm" << "Tnm/FUyeListe2.tnm";
        // Each '.' and '/' in the user and form names becomes '_', so "../x" turns into "___x" and
        // "F/../y" into "F____y", and the path stays inside the program folder.
        QTest::newRow("names cannot leave the folder") << true << "../x" << "F/../y" << "Tnm/___x/F____y.tnm"
                                                       << "Tnm/___x/F____y2.tnm";
    }

    void fileNames()
    {
        QFETCH(bool, perUser);
        QFETCH(QString, user);
        QFETCH(QString, form);
        QFETCH(QString, tnm);
        QFETCH(QString, tnm2);
        const GridLayoutStore store(m_context, form, perUser, user);
        QCOMPARE(store.tnmFile(), tnm);
        QCOMPARE(store.tnmFile2(), tnm2);
        QVERIFY(store.layoutPath().startsWith(m_dir->path() + QLatin1Char('/')));
    }

    void layoutsRoundTripPerView()
    {
        GridLayoutStore store(m_context, QStringLiteral("FUye"), true, QStringLiteral("U1"));
        QVERIFY(!store.exists());
        // load gives an empty result when there is no file, so it is dereferenced only after a
        // save.
        QVERIFY(!store.load(QStringLiteral("DBG")));
        GridViewLayout detail;
        detail.columns = {{QStringLiteral("TARIH"), 80, true}};
        // One save writes several views, each under its own name, into the same file.
        QVERIFY(store.save({{QStringLiteral("DBG"), sample()}, {QStringLiteral("DBD"), detail}}));
        QVERIFY(store.exists());
        QCOMPARE(*store.load(QStringLiteral("DBG")), sample());
        QCOMPARE(*store.load(QStringLiteral("DBD")), detail);
        // A view name that was never saved loads nothing, even though the file exists.
        QVERIFY(!store.load(QStringLiteral("RDBD")));

        // saving one view again replaces its section and keeps the others
        GridViewLayout fewer = sample();
        fewer.columns.removeLast();
        // Saving only DBG rewrites that section and leaves DBD as it was.
        QVERIFY(store.save({{QStringLiteral("DBG"), fewer}}));
        QCOMPARE(*store.load(QStringLiteral("DBG")), fewer);
        QCOMPARE(*store.load(QStringLiteral("DBD")), detail);
    }

    void removeDeletesTheFile()
    {
        GridLayoutStore store(m_context, QStringLiteral("FUye"), false, QString());
        // remove reports success even when there is no file yet.
        QVERIFY(store.remove()); // nothing to delete is no failure
        QVERIFY(store.save({{QStringLiteral("DBG"), sample()}}));
        QVERIFY(store.remove());
        QVERIFY(!QFileInfo::exists(store.layoutPath()));
    }
};

QTEST_MAIN(tst_GridLayoutStore)
#include "tst_gridlayoutstore.moc"
