/*
 * Tests the member picker TFUyeSec, with three members seeded in init() and ids 1 to 3. Each test
 * installs a step through onPicker(); the step runs on the picker window once it is up and must
 * end it by picking or closing. The test then checks the result of TFUyeSec::pick() or of
 * FormRegistry::open() under "UyeSec". ids() reads the list's order straight from the dataset's
 * rows. cleanup() clears the hook and the registry name, so steps never carry into the next test.
 */
#include "TestFixture.h"
#include "core/DDSet.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/StdGrid.h"
#include "members/ui/TFUyeSec.h"

#include <QAction>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The member picker: newest members first, the picked member's id handed back (directly and
// through the window registry), closing and empty lists hand back none, and the list is not a
// place to write members.
class tst_UyeSec : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFixture> m_fx;
    // Only valid between init() and cleanup(); outside them m_fx is null.
    TestFixture &fx() { return *m_fx; }

    void addMember(int id, const QString &name, const QString &surname)
    {
        // Both %1 placeholders take the id, so id 2 gets TCKIMLIKNO '10000000002', and KARTNO is
        // 100000 plus the id, here "100002".
        fx().exec(QStringLiteral("INSERT INTO UYEKART (UYEID,ADI,SOYADI,KARTNO,TCKIMLIKNO) "
                                 "VALUES (%1,%2,%3,%4,'1000000000%1')")
                      .arg(id)
                      .arg(SqlDialect::quote(name), SqlDialect::quote(surname),
                           SqlDialect::quote(QString::number(100000 + id))));
    }

    // The UYEID of every row of the list, in its order.
    static QList<int> ids(const TDDSet *ds)
    {
        QList<int> out;
        // Without a UYEID field the loop does not run and the list is empty.
        const TField *f = ds->findField(QStringLiteral("UYEID"));
        for (int r = 0; f && r < ds->recordCount(); ++r)
            out << ds->rowValue(r, f->index()).toInt();
        return out;
    }

    // Runs `step` on the picker once it is shown.
    static void onPicker(const std::function<void(TFStdDev &)> &step)
    {
        // The deferral lets the picker's modal loop start before the step runs. Because the
        // timer's context is the form, the step is dropped if the form is destroyed first. step is
        // copied, since the caller's function may be gone by then.
        FormOpener::onCreated()
            = [step](TFStdDev &f) { QTimer::singleShot(0, &f, [&f, step] { step(f); }); };
    }
    static void pickMember(TFStdDev &f, int id)
    {
        // QVERIFY here returns from this helper only; the picker stays open, and the failure is
        // recorded.
        QVERIFY(f.tDBG->locate(QStringLiteral("UYEID"), id));
        f.ASec->trigger();
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().loginSupervisor();
        addMember(1, QStringLiteral("Ahmet"), QStringLiteral("Kaya"));
        addMember(2, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        addMember(3, QStringLiteral("Cem"), QStringLiteral("Demir"));
        TFUyeSec::install(fx().sdm());
        fx().ui.clear();
    }

    void cleanup()
    {
        FormOpener::closeAll();
        FormOpener::onCreated() = nullptr;
        FormRegistry::remove(QStringLiteral("UyeSec"));
        m_fx.reset();
    }

    void listsNewestMembersFirstWithTheirColumns()
    {
        QList<int> order;
        QStringList shown;
        QString caption;
        onPicker([&](TFStdDev &f) {
            order = ids(f.tDBG);
            caption = f.windowTitle();
            for (const char *field : {"ADI", "SOYADI", "KARTNO", "UYEBAS", "UYEBITIS", "EMAIL",
                                      "TEL", "CEP", "UYEID", "TCKIMLIKNO", "DYERI", "DTARIHI"}) {
                // A field missing from the grid gives -1 and counts as not shown.
                const int column = f.DBG->columnOfField(QString::fromLatin1(field));
                if (column >= 0 && !f.DBG->isColumnHidden(column))
                    shown << QString::fromLatin1(field);
            }
            // Closes the picker, so pick() hands back nothing.
            f.Kapat->trigger();
        });
        QVERIFY(!TFUyeSec::pick(fx().sdm()));
        QCOMPARE(caption, QStringLiteral("Üye Seç"));
        // Newest members first: the highest id leads.
        QCOMPARE(order, (QList<int> {3, 2, 1}));
        // UYEID, TCKIMLIKNO, DYERI and DTARIHI must be absent or hidden.
        QCOMPARE(
            shown,
            (QStringList {QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("KARTNO"),
                          QStringLiteral("UYEBAS"), QStringLiteral("UYEBITIS"),
                          QStringLiteral("EMAIL"), QStringLiteral("TEL"), QStringLiteral("CEP")}));
    }

    void pickHandsBackTheMemberId()
    {
        onPicker([](TFStdDev &f) { pickMember(f, 2); });
        QCOMPARE(TFUyeSec::pick(fx().sdm()), std::optional<qint64>(2));
    }

    void pickByNameHandsBackTheMemberId_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QList<int>>("listed");
        QTest::newRow("all members") << QString() << QString() << QList<int> {3, 2, 1};
        // The request filter narrows the list.
        QTest::newRow("filter") << QStringLiteral("UYEID<3") << QString() << QList<int> {2, 1};
        // A filter passed as the argument narrows it the same way.
        QTest::newRow("filter in the argument")
            << QString() << QStringLiteral("SOYADI='Kaya'") << QList<int> {1};
    }
    void pickByNameHandsBackTheMemberId()
    {
        QFETCH(QString, filter);
        QFETCH(QString, argument);
        QFETCH(QList<int>, listed);
        QList<int> seen;
        onPicker([&](TFStdDev &f) {
            seen = ids(f.tDBG);
            // Picks the last listed row, which differs in each case.
            pickMember(f, listed.last());
        });
        FormRegistry::Request request;
        request.filter = filter;
        request.argument = argument;
        const FormRegistry::Result got = FormRegistry::open(QStringLiteral("UyeSec"), request);
        QCOMPARE(got.code, FormOpener::Picked);
        QCOMPARE(seen, listed);
        // The registry result carries the picked id as a qint64 QVariant.
        QCOMPARE(got.value, QVariant(qint64(listed.last())));
    }

    void closingOrAnEmptyListHandsBackNoMember_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("close");
        QTest::addColumn<int>("result");
        QTest::newRow("closed") << QString() << true << 0;
        // Picking on an empty list still reports Picked, but with no value.
        QTest::newRow("empty list")
            << QStringLiteral("UYEID=99") << false << int(FormOpener::Picked);
    }
    void closingOrAnEmptyListHandsBackNoMember()
    {
        QFETCH(QString, filter);
        QFETCH(bool, close);
        QFETCH(int, result);
        // an earlier pick is not handed back again
        onPicker([](TFStdDev &f) { pickMember(f, 3); });
        QCOMPARE(TFUyeSec::pick(fx().sdm()), std::optional<qint64>(3));

        // Either closes or picks, depending on the case.
        onPicker([close](TFStdDev &f) { (close ? f.Kapat : f.ASec)->trigger(); });
        FormRegistry::Request request;
        request.filter = filter;
        const FormRegistry::Result got = FormRegistry::open(QStringLiteral("UyeSec"), request);
        if (result == int(FormOpener::Picked))
            QCOMPARE(got.code, result);
        else
            QVERIFY(got.code != int(FormOpener::Picked));
        // In both cases the result holds no value at all.
        QVERIFY(!got.value.isValid());
    }

    void thePickerWritesNoMembers()
    {
        // Flags start true, so a step that never runs leaves them true and the checks below fail.
        bool adding = true, copying = true, deleting = true;
        onPicker([&](TFStdDev &f) {
            adding = f.AEkle->isEnabled();
            copying = f.ACogalt->isEnabled();
            deleting = f.ASil->isEnabled();
            // newRecord() is still called directly, and the row count checked afterwards must stay
            // at the three seeded members.
            f.newRecord();
            f.Kapat->trigger();
        });
        QVERIFY(!TFUyeSec::pick(fx().sdm()));
        QVERIFY(!adding);
        QVERIFY(!copying);
        QVERIFY(!deleting);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM UYEKART")).toInt(), 3);
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(tst_UyeSec)
#include "tst_uyesec.moc"
