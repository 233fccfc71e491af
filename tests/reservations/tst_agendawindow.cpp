/*
 * Drives the TFAJANDA3 agenda window on a test database. init logs in a supervisor with rights
 * checking off and a fixed clock, and adds two staff members, one place and one service. Tests
 * reach the window's collaborators through static hooks: FormOpener::onCreated, the date and
 * resource dialogs' onCreated, PasswordPrompts::installedPrompt and FormRegistry entries. cleanup
 * clears all of them so one test's hook cannot fire in the next. Mouse input goes to the
 * Scheduler's viewport at points computed from its layout. Results are read back from AJANDA, from
 * the layout, and from the UI seam's recorded messages and file dialogs.
 */
#include "ReservationTestData.h"
#include "core/SqlDialect.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"
#include "forms/ui/TFStdDev.h"
#include "reservations/AgendaEdits.h"
#include "reservations/AgendaLabels.h"
#include "reservations/AgendaSelection.h"
#include "reservations/ui/AgendaDateDialog.h"
#include "reservations/ui/AgendaResourceDialog.h"
#include "reservations/ui/AgendaView.h"
#include "reservations/ui/TFAJANDA3.h"
#include "reservations/ui/TFUyeRez.h"
#include "security/PasswordPrompts.h"
#include "session/TFDM.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QListWidget>
#include <QMenu>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace ReservationTestData;

// The agenda window headless: a double-click on free time opens the reservation window on a
// new row that takes its start and staff member from the agenda; drags of events reach AJANDA
// (or are refused and put back when the event is posted to a folio).
class tst_AgendaWindow : public QObject
{
    Q_OBJECT

    static const QDateTime Now; // a Monday morning
    // Rebuilt in init. cleanup releases it last, after every hook that could still reach it has
    // been cleared.
    std::unique_ptr<TestFixture> m_fx;
    TestFixture &fx() { return *m_fx; }

    static QDateTime at(const QTime &t) { return QDateTime(Now.date(), t); }

    // Returns the layout column index for a resource, or -1 when that resource has no column.
    static int columnOf(const AgendaView &view, qint64 resource)
    {
        const QVector<AgendaColumn> &columns = view.layout().columns();
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).resourceId == resource)
                return i;
        return -1;
    }
    // The resource must have a column; a -1 from columnOf makes the at() call go out of range.
    static QPoint slotPoint(const AgendaView &view, qint64 resource, const QTime &time)
    {
        const AgendaLayout &l = view.layout();
        const int column = columnOf(view, resource);
        return view.toViewport(QPointF(l.columns().at(column).rect.center().x(),
                                       l.yOf(time) + l.slotHeight() / 2));
    }
    // Returns the centre of the event's first box, or a null point when it has none, which callers
    // test with isNull.
    static QPoint eventPoint(const AgendaView &view, qint64 id)
    {
        for (const AgendaEventBox &b : view.layout().boxes())
            if (view.layout().events().at(b.event).id == id)
                return view.toViewport(b.rect.center());
        return {};
    }
    // The middle of the copy of an event shown in that resource's column.
    static QPoint copyPoint(const AgendaView &view, qint64 id, qint64 resource)
    {
        // Matches both the event id and the column's resource. With a second staff member shown,
        // one event has a box in each staff column.
        const AgendaLayout &l = view.layout();
        for (const AgendaEventBox &b : l.boxes())
            if (l.events().at(b.event).id == id && l.columns().at(b.column).resourceId == resource)
                return view.toViewport(b.rect.center());
        return {};
    }
    static void rightClick(AgendaView &view, const QPoint &at)
    {
        // Builds a mouse-reason context menu event with the global position from mapToGlobal and
        // sends it straight to the viewport.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &event);
    }
    // Stepped drag: a press, three intermediate moves, the exact target, then the release.
    static void drag(AgendaView &view, const QPoint &from, const QPoint &to)
    {
        QWidget *w = view.viewport();
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i)
            QTest::mouseMove(w, from + step * i);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }
    // Returns the last child action whose text equals text exactly, or nullptr.
    static QAction *action(QWidget &form, const QString &text)
    {
        for (QAction *a : form.findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Resource ids of the columns in display order.
    static QList<qint64> columnResources(const AgendaView &view)
    {
        QList<qint64> out;
        for (const AgendaColumn &c : view.layout().columns())
            out << c.resourceId;
        return out;
    }
    // Reads START back from AJANDA, so tests see what was written rather than what the view shows.
    QDateTime storedStart(qint64 id)
    {
        return SqlDialect::parseDateTime(
            fx().scalar(QStringLiteral("SELECT START FROM AJANDA WHERE ID=") + QString::number(id)));
    }

private slots:
    void init()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        fx().context.rightsChecking = false;
        // Defaults based on now, such as the day the window first shows, come from this fixed
        // Monday.
        fx().context.clock = [] { return Now; };
        fx().loginSupervisor();
        addStaff(fx(), 1, QStringLiteral("Elif"));
        addStaff(fx(), 2, QStringLiteral("Can"));
        addPlace(fx(), 5, QStringLiteral("Hamam"));
        addService(fx(), 7, QStringLiteral("Masaj"), 100, {}, 45);
        fx().ui.clear();
        AgendaLabels::reset(); // every test a new run
    }
    void cleanup()
    {
        // Each hook is static and outlives the test, so it is cleared before the fixture its
        // lambdas capture by reference is destroyed.
        FormOpener::onCreated() = nullptr;
        AgendaDateDialog::onCreated() = nullptr;
        AgendaResourceDialog::onCreated() = nullptr;
        PasswordPrompts::installedPrompt() = nullptr;
        FormRegistry::remove(QStringLiteral("UyeRez"));
        FormRegistry::remove(TFAJANDA3::RoomList);
        FormRegistry::remove(QStringLiteral("RunReport"));
        // Closes the windows opened through FormOpener while the fixture still exists.
        FormOpener::closeAll();
        m_fx.reset();
    }

    // The window registers itself as the open agenda only while it lives.
    void registeredWhileOpen()
    {
        // Only a live window is current; leaving the scope destroys it and clears the
        // registration.
        QCOMPARE(AgendaSelection::current(), nullptr);
        {
            TFAJANDA3 form(fx().sdm());
            QCOMPARE(AgendaSelection::current(), static_cast<AgendaSelection *>(&form));
            QCOMPARE(form.objectName(), QStringLiteral("FAJANDA3"));
            QVERIFY(form.RBGorevli->isChecked());
            // Staff grouping is the default, matching the checked staff radio button.
            QCOMPARE(form.grouping(), std::optional<ResourceKind>(ResourceKind::Staff));
        }
        QCOMPARE(AgendaSelection::current(), nullptr);
    }

    void doubleClickOnFreeTimeOpensNewReservation()
    {
        addReservation(fx(), at(QTime(10, 0)), at(QTime(11, 0)), 1);
        // Installs the reservation window so the double-click opens a TFUyeRez.
        TFUyeRez::install(fx().sdm());
        TFAJANDA3 form(fx().sdm());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Two columns, one for each staff member added in init.
        QCOMPARE(form.Scheduler->layout().columns().size(), 2);

        QDateTime start;
        QVariant staff;
        int opened = 0;
        // Runs for every window FormOpener creates and ignores any that is not a TFUyeRez.
        FormOpener::onCreated() = [&](TFStdDev &w) {
            auto *rez = qobject_cast<TFUyeRez *>(&w);
            if (!rez)
                return;
            ++opened;
            // Deferred to the event loop so the new row is filled before START and GOREVLIID are
            // read and the window is rejected.
            QTimer::singleShot(0, rez, [&, rez] {
                start = SqlDialect::parseDateTime(rez->tDBG->value(QStringLiteral("START")));
                staff = rez->tDBG->value(QStringLiteral("GOREVLIID"));
                // The yes answer is queued before reject so the question that closing raises is
                // answered.
                fx().ui.confirmAnswers.enqueue(true); // closed without saving
                rez->reject();
            });
        };
        QTest::mouseDClick(form.Scheduler->viewport(), Qt::LeftButton, {},
                           slotPoint(*form.Scheduler, 2, QTime(14, 0)));
        QCOMPARE(opened, 1);
        QCOMPARE(start, at(QTime(14, 0)));
        // The new row takes both the clicked start and the clicked column's staff id.
        QCOMPARE(staff.toLongLong(), qint64(2));
        // the click set the staff selector too
        QCOMPARE(form.selector(ResourceKind::Staff), qint64(2));
    }

    // The double-click on an event opens that reservation by its id.
    void doubleClickOnEventOpensIt()
    {
        const qint64 id = addReservation(fx(), at(QTime(10, 0)), at(QTime(11, 0)), 1);
        QList<FormRegistry::Request> requests;
        // The recorder answers the request with result 1 and opens no window.
        FormRegistry::add(QStringLiteral("UyeRez"), [&](const FormRegistry::Request &r) {
            requests << r;
            return FormRegistry::Result(1);
        });
        TFAJANDA3 form(fx().sdm());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseDClick(form.Scheduler->viewport(), Qt::LeftButton, {},
                           eventPoint(*form.Scheduler, id));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).mode, int(FormRegistry::EditRecord));
        // The filter is "ID=0" followed by the id, so id 12 gives "ID=012".
        QCOMPARE(requests.at(0).filter, QStringLiteral("ID=0") + QString::number(id));
    }

    void dragHalfAnHourLaterIsStored()
    {
        const qint64 id = addReservation(fx(), at(QTime(10, 0)), at(QTime(11, 0)), 1);
        TFAJANDA3 form(fx().sdm());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint from = eventPoint(*form.Scheduler, id);
        const int halfHour = int(form.Scheduler->layout().slotHeight()); // the scale is 30
        // Two pixels past one slot still snaps to 10:30, and the one-hour length carries FINISH to
        // 11:30.
        drag(*form.Scheduler, from, from + QPoint(0, halfHour + 2));
        QCOMPARE(storedStart(id), at(QTime(10, 30)));
        QCOMPARE(SqlDialect::parseDateTime(fx().scalar(
                     QStringLiteral("SELECT FINISH FROM AJANDA WHERE ID=") + QString::number(id))),
                 at(QTime(11, 30)));
        // A move that succeeds shows no message.
        QVERIFY(fx().ui.texts().isEmpty());
        // shown where it was stored
        const int shown = form.Scheduler->layout().indexOf(id);
        QCOMPARE(form.Scheduler->layout().events().at(shown).start, at(QTime(10, 30)));
    }

    // Posted when the agenda was loaded (the calendar refuses it) or by another desk after the
    // load (the conditioned write refuses it): the same warning, nothing written, put back.
    void postedDragRefused_data()
    {
        QTest::addColumn<bool>("postedAtLoad");
        QTest::newRow("posted when loaded") << true;
        QTest::newRow("posted after the load") << false;
    }
    void postedDragRefused()
    {
        QFETCH(bool, postedAtLoad);
        // A nonzero FOLYOCOUNTER is what marks the row as posted in both cases.
        const qint64 id = addReservation(fx(), at(QTime(10, 0)), at(QTime(11, 0)), 1);
        const QString post = QStringLiteral("UPDATE AJANDA SET FOLYOCOUNTER=44 WHERE ID=")
                             + QString::number(id);
        if (postedAtLoad)
            fx().exec(post);
        TFAJANDA3 form(fx().sdm());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Posting after the load leaves the layout's copy looking unposted.
        if (!postedAtLoad)
            fx().exec(post);
        const QPoint from = eventPoint(*form.Scheduler, id);
        const int halfHour = int(form.Scheduler->layout().slotHeight());
        drag(*form.Scheduler, from, from + QPoint(0, halfHour + 2));
        // In either case exactly one message appears, the move-posted text, shown as a warning.
        QCOMPARE(fx().ui.texts(), QStringList{AgendaEdits::MovePosted});
        QCOMPARE(fx().ui.messages.at(0).kind, UiSeam::Kind::Warning);
        QCOMPARE(storedStart(id), at(QTime(10, 0)));
        const int shown = form.Scheduler->layout().indexOf(id);
        // After the refusal the view shows the event back at 10:00.
        QCOMPARE(form.Scheduler->layout().events().at(shown).start, at(QTime(10, 0)));
    }

    // "Gösterim Şekli": the same row under its place once the places are shown.
    void modeRegroups()
    {
        const qint64 id = addReservation(fx(), at(QTime(10, 0)), at(QTime(11, 0)), 1, 5);
        TFAJANDA3 form(fx().sdm());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The columns are reloaded from places: only place 5 exists, and the row booked with place
        // 5 stands under it.
        form.setMode(AgendaQuery::Mode::Place);
        const AgendaLayout &l = form.Scheduler->layout();
        QCOMPARE(l.columns().size(), 1);
        QCOMPARE(l.columns().at(0).resourceId, qint64(5));
        QCOMPARE(l.events().at(l.indexOf(id)).resourceId, qint64(5));
        QCOMPARE(form.grouping(), std::optional<ResourceKind>(ResourceKind::Place));
    }

    // "İzinli Zamanı Bloke Et" over the clicked slot of a staff member.
    void blockOfClickedSlot()
    {
        TFAJANDA3 form(fx().sdm());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A single click on free time selects the slot that blockSelection then covers.
        QTest::mouseClick(form.Scheduler->viewport(), Qt::LeftButton, {},
                          slotPoint(*form.Scheduler, 2, QTime(14, 0)));
        form.blockSelection();
        // Exactly one blocking row is written for staff 2, with DURUM=2 and the block caption.
        QCOMPARE(fx().scalar(QStringLiteral("SELECT COUNT(*) FROM AJANDA WHERE GOREVLIID=2 AND DURUM=2"))
                     .toInt(),
                 1);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT CAPTION FROM AJANDA WHERE GOREVLIID=2")).toString(),
                 AgendaEdits::BlockCaption);
        // The block appears in the layout as an event, the only one since nothing else is booked.
        QCOMPARE(form.Scheduler->layout().events().size(), 1);
    }

    // Rows marked special leave with "Opsiyonlular Dahil"; they come back after the action
    // password, or with Alt+D without it.
    void optionalRowsBehindPassword()
    {
        const qint64 id = addReservation(fx(), at(QTime(10, 0)), at(QTime(11, 0)), 1);
        fx().exec(QStringLiteral("UPDATE AJANDA SET OPS=1 WHERE ID=") + QString::number(id));
        // Sets the password that checking the optional box asks for.
        PasswordPrompts(fx().sdm()).setPassword(TFAJANDA3::OptionalPassword, QStringLiteral("42"));
        QStringList asked;
        QString answer = QStringLiteral("7");
        // Records each caption the prompt shows and returns whatever answer holds at that moment,
        // so the test can change the answer between steps.
        PasswordPrompts::installedPrompt() = [&](const QString &caption) {
            asked << caption;
            return std::optional<QString>(answer);
        };
        TFAJANDA3 form(fx().sdm());
        form.show();
        // Waits for the window to be active, not only exposed, before keys are sent to it.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto shown = [&form] { return form.Scheduler->layout().events().size(); };
        QVERIFY(form.CBOpsiyonlu->isChecked());
        QCOMPARE(shown(), 1);

        // Unchecking hides the optional row without asking for the password.
        form.CBOpsiyonlu->setChecked(false);
        QCOMPARE(shown(), 0);
        QVERIFY(asked.isEmpty());

        form.CBOpsiyonlu->setChecked(true); // a wrong password unchecks it again
        // The prompt caption is the password's name followed by " Giriniz".
        QCOMPARE(asked, QStringList{TFAJANDA3::OptionalPassword + QStringLiteral(" Giriniz")});
        QVERIFY(!form.CBOpsiyonlu->isChecked());
        QCOMPARE(shown(), 0);

        answer = QStringLiteral("42");
        form.CBOpsiyonlu->setChecked(true);
        QVERIFY(form.CBOpsiyonlu->isChecked());
        QCOMPARE(shown(), 1);

        form.CBOpsiyonlu->setChecked(false);
        asked.clear();
        // Alt+D checks the box without any prompt, and the optional row comes back.
        QTest::keyClick(&form, Qt::Key_D, Qt::AltModifier);
        QVERIFY(form.CBOpsiyonlu->isChecked());
        QVERIFY(asked.isEmpty());
        QCOMPARE(shown(), 1);
    }

    // "Rezervasyon Yap" opens a new reservation and empties the selectors after it.
    void reserveClearsSelectors()
    {
        QList<int> modes;
        qint64 staffSeen = 0;
        // The recorder reads the staff selector while the request is handled, before the window
        // clears it.
        FormRegistry::add(QStringLiteral("UyeRez"), [&](const FormRegistry::Request &r) {
            modes << r.mode;
            staffSeen = AgendaSelection::current()->selector(ResourceKind::Staff);
            return FormRegistry::Result(1);
        });
        TFAJANDA3 form(fx().sdm());
        // The selectors are set directly, without showing the window.
        form.setSelectorValue(ResourceKind::Staff, 2);
        form.setSelectorValue(ResourceKind::Service, 7);
        form.BRezervasyonYap->click();
        QCOMPARE(modes, QList<int>{int(FormRegistry::NewRecord)});
        QCOMPARE(staffSeen, qint64(2));
        // Both selectors read 0 once the request has returned.
        QCOMPARE(form.selector(ResourceKind::Staff), qint64(0));
        QCOMPARE(form.selector(ResourceKind::Service), qint64(0));
    }

    // A definition window closed: its selector lists what it added.
    void definitionWindowReloadsSelector()
    {
        // Handling the staff definition request adds staff 3, as if the definition window had
        // added a staff member before closing.
        FormRegistry::add(QStringLiteral("Gorevli"), [this](const FormRegistry::Request &) {
            addStaff(fx(), 3, QStringLiteral("Deniz"));
            return FormRegistry::Result(1);
        });
        TFAJANDA3 form(fx().sdm());
        // Before the reload, findData gives -1 for staff 3.
        QCOMPARE(form.DBLGorevli->findData(3), -1);
        QAction *staff = nullptr;
        for (QAction *a : form.findChildren<QAction *>())
            if (a->text() == QStringLiteral("Görevliler"))
                staff = a;
        QVERIFY(staff && staff->isEnabled());
        staff->trigger();
        // Removed here because cleanup does not remove the "Gorevli" entry.
        FormRegistry::remove(QStringLiteral("Gorevli"));
        // Once the trigger returns, the staff selector lists the new id.
        QVERIFY(form.DBLGorevli->findData(3) > 0);
    }

    // "Opsiyonlular Dahil Secenegi Gorunmesin": unchecked at opening and seen only while checked.
    // Either way the opening reads the reservations once, with the box as it ends up.
    void optionalBoxHidden_data()
    {
        QTest::addColumn<QString>("hidden");
        QTest::newRow("box shown") << QStringLiteral("0");
        QTest::newRow("box hidden") << QStringLiteral("1");
    }
    void optionalBoxHidden()
    {
        QFETCH(QString, hidden);
        // Written before the form is built, since the form reads this setting while it opens.
        fx().sdm().settings().ConfigWrite(QStringLiteral("Ajanda"),
                                          QStringLiteral("Opsiyonlular Dahil Secenegi Gorunmesin"),
                                          hidden);
        const qint64 id = addReservation(fx(), at(QTime(10, 0)), at(QTime(11, 0)), 1);
        fx().exec(QStringLiteral("UPDATE AJANDA SET OPS=1 WHERE ID=") + QString::number(id));
        QStringList loads;
        // Records every SELECT naming AJANDA that runs while the form is built; the hook is
        // removed straight afterwards.
        fx().db().onStatementBegin = [&loads](TMorvaniDB &, const QString &sql) {
            if (sql.startsWith(QStringLiteral("SELECT")) && sql.contains(QStringLiteral(" AJANDA")))
                loads << sql;
        };
        TFAJANDA3 form(fx().sdm());
        fx().db().onStatementBegin = nullptr;
        // Building the form runs exactly one load, whichever state the box ends up in.
        QCOMPARE(loads.size(), 1);
        if (hidden == QLatin1String("0")) {
            QVERIFY(form.CBOpsiyonlu->isChecked());
            // With the box shown and checked, the load has no OPS filter.
            QVERIFY(!loads.at(0).contains(QStringLiteral("OPS=0")));
            QCOMPARE(form.Scheduler->layout().events().size(), 1);
            return;
        }
        // With the box hidden, the single load already keeps only rows whose OPS is 0 or NULL.
        QVERIFY(loads.at(0).contains(QStringLiteral("(OPS=0 or OPS IS NULL)")));
        QCOMPARE(form.Scheduler->layout().events().size(), 0);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(!form.CBOpsiyonlu->isChecked());
        QVERIFY(!form.CBOpsiyonlu->isVisible());
        // Alt+D both checks the hidden box and makes it visible.
        QTest::keyClick(&form, Qt::Key_D, Qt::AltModifier);
        QVERIFY(form.CBOpsiyonlu->isChecked());
        QVERIFY(form.CBOpsiyonlu->isVisible());
    }

    // Ctrl+G on the calendar or "Go to date...": the day asked moves the calendar and the
    // navigator; a cancelled question moves nothing.
    void goToDate_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("answered");
        QTest::newRow("Ctrl+G, a day chosen") << true << true;
        QTest::newRow("menu, a day chosen") << false << true;
        QTest::newRow("Ctrl+G, cancelled") << true << false;
    }
    void goToDate()
    {
        QFETCH(bool, byKey);
        QFETCH(bool, answered);
        const QDate target(2026, 4, 15);
        // The booking is on the target day, so it is shown only when the calendar moves there.
        const qint64 id = addReservation(fx(), QDateTime(target, QTime(10, 0)),
                                         QDateTime(target, QTime(11, 0)), 1);
        TFAJANDA3 form(fx().sdm());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QList<QDate> offered;
        // Records the date the dialog offers. Once the dialog runs, it either cancels or chooses
        // the target and confirms.
        AgendaDateDialog::onCreated() = [&](AgendaDateDialog &d) {
            offered << d.date();
            QTimer::singleShot(0, &d, [&d, answered, target] {
                if (!answered) {
                    d.BtnVazgec->click();
                    return;
                }
                d.Takvim->setSelectedDate(target);
                d.BtnPost->click();
            });
        };
        if (byKey) {
            // Ctrl+G is sent to the scheduler's viewport, which needs focus for it.
            form.Scheduler->setFocus();
            QTest::keyClick(form.Scheduler->viewport(), Qt::Key_G, Qt::ControlModifier);
        } else {
            form.AGoToDate->trigger();
        }
        QCOMPARE(offered, QList<QDate>{Now.date()}); // asked once, on the shown day
        const QDate expected = answered ? target : Now.date();
        QCOMPARE(form.Scheduler->firstDay(), expected);
        QCOMPARE(form.Navigator->date(), expected);
        // Shown means the event is in the layout and at least one box is laid out.
        const bool shown = form.Scheduler->layout().indexOf(id) >= 0
                           && !form.Scheduler->layout().boxes().isEmpty();
        QCOMPARE(shown, answered);
    }

    // The label captions: the eleven are read again by every new agenda, the four added ones
    // only by the first of the run; an event's hint names its label.
    void labelCaptions()
    {
        SettingsStore &s = fx().sdm().settings();
        const QString section = QStringLiteral("Ajanda");
        // The key "N.Color Code" sets the caption of label index N. Here 3 overrides an initial
        // label and 12 overrides one of the four added labels.
        s.ConfigWrite(section, QStringLiteral("3.Color Code"), QStringLiteral("Masaj"));
        s.ConfigWrite(section, QStringLiteral("12.Color Code"), QStringLiteral("VIP"));
        const qint64 id = addReservation(fx(), at(QTime(10, 0)), at(QTime(11, 0)), 1);
        fx().exec(QStringLiteral("UPDATE AJANDA SET LABELCOLOR=255,CAPTION='Ayşe' WHERE ID=")
                  + QString::number(id));
        const QVector<AgendaLabel> initial = AgendaLabels::initial();
        // There are eleven initial labels; a window adds four, making 15.
        QCOMPARE(initial.size(), 11);
        {
            TFAJANDA3 form(fx().sdm());
            const QVector<AgendaLabel> &l = AgendaLabels::list();
            QCOMPARE(l.size(), 15);
            QCOMPARE(l.at(0).caption, initial.at(0).caption);
            QCOMPARE(l.at(3).caption, QStringLiteral("Masaj"));
            // A caption from the settings replaces only the caption; the colour stays the initial
            // one.
            QCOMPARE(l.at(3).colour, initial.at(3).colour);
            // These are the colours of labels 11 to 14, in BGR. Label 12 gets VIP from its key,
            // and the other added labels keep their default captions.
            const qint32 added[] = {0x0000ff, 0x800080, 0x00ffff, 0xc0c0c0};
            const QString captions[] = {QStringLiteral("User Color Code  1"), QStringLiteral("VIP"),
                                        QStringLiteral("User Color Code  3"),
                                        QStringLiteral("User Color Code  4")};
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(l.at(11 + i).colour, added[i]);
                QCOMPARE(l.at(11 + i).caption, captions[i]);
            }
            // a missing key is created with the label's caption
            QCOMPARE(fx().scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='Ajanda' "
                                                "AND KEYNAME='10.Color Code'"))
                         .toString(),
                     initial.at(10).caption);
            form.resize(900, 600);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // LABELCOLOR 255 equals the first added label's colour 0x0000ff, so the hint's third
            // line is that label's caption. The first line is the event's caption and the second
            // its date and time range.
            const QString hint = form.Scheduler->toolTipAt(eventPoint(*form.Scheduler, id));
            QCOMPARE(hint.split(QLatin1Char('\n')),
                     QStringList({QStringLiteral("Ayşe"), QStringLiteral("02.03.2026 10:00 - 11:00"),
                                  QStringLiteral("User Color Code  1")}));
            // Free time has no hint.
            QCOMPARE(form.Scheduler->toolTipAt(slotPoint(*form.Scheduler, 2, QTime(14, 0))), QString());
        }
        // Changed after the first window closed. The second window rereads index 3's caption but
        // keeps the index 12 caption read earlier in the run. AgendaLabels::reset in init is what
        // starts a new run.
        s.ConfigWrite(section, QStringLiteral("3.Color Code"), QStringLiteral("Bakım"));
        s.ConfigWrite(section, QStringLiteral("12.Color Code"), QStringLiteral("Grup"));
        TFAJANDA3 second(fx().sdm());
        const QVector<AgendaLabel> &l = AgendaLabels::list();
        QCOMPARE(l.size(), 15);
        QCOMPARE(l.at(3).caption, QStringLiteral("Bakım"));
        QCOMPARE(l.at(12).caption, QStringLiteral("VIP"));
    }

    // "Ajanda Ana Resim Buyuklugunde": the agenda covers the main window's picture.
    void placedOnMainPicture_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("off") << QStringLiteral("0");
        QTest::newRow("on") << QStringLiteral("1");
    }
    void placedOnMainPicture()
    {
        QFETCH(QString, setting);
        fx().sdm().settings().ConfigWrite(QStringLiteral("Gorunum"),
                                          QStringLiteral("Ajanda Ana Resim Buyuklugunde"), setting);
        // A shown top-level widget named FMain with a child named IAnaResim at a known geometry.
        QWidget main;
        main.setObjectName(QStringLiteral("FMain"));
        main.setGeometry(40, 30, 1000, 700);
        auto *picture = new QWidget(&main);
        picture->setObjectName(QStringLiteral("IAnaResim"));
        picture->setGeometry(10, 60, 900, 560);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        TFAJANDA3 form(fx().sdm());
        QCOMPARE(form.onMainPicture(), setting == QLatin1String("1"));
        if (form.onMainPicture())
            QCOMPARE(form.geometry(), QRect(picture->mapToGlobal(QPoint(0, 0)), QSize(900, 560)));
    }

    // "Konfigürasyon": the "Ajanda" settings, after the system password.
    void configurationOpensAgendaSettings()
    {
        // The stored system password; the installed prompt always answers with it.
        fx().sdm().ConfigWrite(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"),
                               QStringLiteral("SISTEM"));
        PasswordPrompts::installedPrompt() = [](const QString &) {
            return std::optional<QString>(QStringLiteral("SISTEM"));
        };
        TFAJANDA3 form(fx().sdm());
        QString caption, filter;
        QStringList sections;
        // Once the settings window runs, the hook reads its caption, its table filter and every
        // SECTIONSTR row, then closes it.
        FormOpener::onCreated() = [&](TFStdDev &f) {
            QTimer::singleShot(0, &f, [&] {
                caption = f.windowTitle();
                filter = f.tDBG->eFilter;
                for (f.tDBG->first(); !f.tDBG->eof(); f.tDBG->next())
                    sections << f.tDBG->value(QStringLiteral("SECTIONSTR")).toString();
                f.Kapat->trigger();
            });
        };
        QVERIFY(form.AKonfigurasyon->isEnabled());
        form.AKonfigurasyon->trigger();
        QCOMPARE(caption, QStringLiteral("Konfigurasyon"));
        QVERIFY2(filter.contains(QStringLiteral("SECTIONSTR='Ajanda'")), qPrintable(filter));
        QVERIFY(!sections.isEmpty()); // the window's own settings were created at opening
        QCOMPARE(sections.removeDuplicates(), int(sections.size()) - 1);
        // Every listed row belongs to the Ajanda section.
        QCOMPARE(sections, QStringList{QStringLiteral("Ajanda")});
    }

    // "Kaynak Ayar": grouping none, by resource (resource outside, days inside) or by date.
    void grouping_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QList<qint64>>("columns"); // of Monday and Tuesday
        QTest::addColumn<bool>("grouped");
        // Columns of the first two days. With no grouping there is one column per day with
        // resource 0. By resource lists each staff member's two days together; by date lists both
        // staff members within each day.
        QTest::newRow("none") << QStringLiteral("Gruplama Yok") << QList<qint64>{0, 0} << false;
        QTest::newRow("by resource") << QStringLiteral("Kaynağa Göre Grupla")
                                     << QList<qint64>{1, 1, 2, 2} << true;
        QTest::newRow("by date") << QStringLiteral("Tarihe Göre Grupla")
                                 << QList<qint64>{1, 2, 1, 2} << true;
    }
    void grouping()
    {
        QFETCH(QString, item);
        QFETCH(QList<qint64>, columns);
        QFETCH(bool, grouped);
        TFAJANDA3 form(fx().sdm());
        // Index 1 of the period box shows several days, so the grouping can be seen across days.
        form.CBPeriyot->setCurrentIndex(1); // Monday to Saturday
        QAction *a = action(form, item);
        QVERIFY(a);
        a->trigger();
        QVERIFY(a->isChecked());
        QList<qint64> firstTwoDays;
        for (const AgendaColumn &c : form.Scheduler->layout().columns())
            if (c.day <= Now.date().addDays(1))
                firstTwoDays << c.resourceId;
        QCOMPARE(firstTwoDays, columns);
        QCOMPARE(form.grouping().has_value(), grouped);
    }

    // "Kaynak Düzeni": the columns in the desk's order, some left out; kept over a reload,
    // new resources after them, and for its display mode only.
    void resourceLayout()
    {
        addStaff(fx(), 3, QStringLiteral("Bora"));
        TFAJANDA3 form(fx().sdm());
        QCOMPARE(columnResources(*form.Scheduler), (QList<qint64>{1, 2, 3})); // by id
        QStringList listed;
        // Lists the dialog's entries first. Once the dialog runs, row 2 is moved up twice to the
        // top, the row then at index 2 is unticked, and the dialog is confirmed.
        AgendaResourceDialog::onCreated() = [&](AgendaResourceDialog &d) {
            for (int i = 0; i < d.LBKaynak->count(); ++i)
                listed << d.LBKaynak->item(i)->text();
            QTimer::singleShot(0, &d, [&d] {
                d.LBKaynak->setCurrentRow(2); // Bora to the top
                d.BYukari->click();
                d.BYukari->click();
                // After the two moves the order is 3, 1, 2, so index 2 is staff 2.
                d.LBKaynak->item(2)->setCheckState(Qt::Unchecked); // Can left out
                d.BtnPost->click();
            });
        };
        form.AKaynakDuzeni->trigger();
        QCOMPARE(listed, (QStringList{QStringLiteral("Elif"), QStringLiteral("Can"),
                                      QStringLiteral("Bora")}));
        // Staff 2 is left out, and the others keep the dialog's order.
        QCOMPARE(columnResources(*form.Scheduler), (QList<qint64>{3, 1}));

        addStaff(fx(), 4, QStringLiteral("Ada"));
        form.AEkraniYenile->trigger();
        // Staff 4, added later, is appended after the kept order on refresh.
        QCOMPARE(columnResources(*form.Scheduler), (QList<qint64>{3, 1, 4}));

        form.setMode(AgendaQuery::Mode::Place);
        // Place mode has its own layout, here only place 5.
        QCOMPARE(columnResources(*form.Scheduler), QList<qint64>{5});
        form.setMode(AgendaQuery::Mode::Staff);
        // Back in staff mode the saved staff layout applies again.
        QCOMPARE(columnResources(*form.Scheduler), (QList<qint64>{3, 1, 4}));

        // the dialog shows the hidden column unticked in its place; a cancel changes nothing
        AgendaResourceDialog::onCreated() = [&](AgendaResourceDialog &d) {
            listed.clear();
            for (int i = 0; i < d.LBKaynak->count(); ++i)
                listed << d.LBKaynak->item(i)->text()
                              + (d.LBKaynak->item(i)->checkState() == Qt::Checked ? "+" : "-");
            QTimer::singleShot(0, &d, [&d] {
                d.LBKaynak->item(0)->setCheckState(Qt::Unchecked);
                d.BtnVazgec->click();
            });
        };
        form.AKaynakDuzeni->trigger();
        // The hidden staff member stays in its place unticked, marked "-". The untick of row 0
        // before cancelling is not applied.
        QCOMPARE(listed, (QStringList{QStringLiteral("Bora+"), QStringLiteral("Elif+"),
                                      QStringLiteral("Can-"), QStringLiteral("Ada+")}));
        QCOMPARE(columnResources(*form.Scheduler), (QList<qint64>{3, 1, 4}));
    }

    // "Oda Listesi": shown by "Otel Sistemi Ile Entegre", usable once the hotel's room list is
    // registered, and opened by it modally as a list.
    void roomList_data()
    {
        QTest::addColumn<QString>("hotel");
        QTest::addColumn<bool>("registered");
        QTest::newRow("hotel, list registered") << QStringLiteral("1") << true;
        QTest::newRow("hotel, no list") << QStringLiteral("1") << false;
        QTest::newRow("no hotel") << QStringLiteral("0") << true;
    }
    void roomList()
    {
        QFETCH(QString, hotel);
        QFETCH(bool, registered);
        fx().sdm().settings().ConfigWrite(QStringLiteral("Ajanda"),
                                          QStringLiteral("Otel Sistemi Ile Entegre"), hotel);
        QList<FormRegistry::Request> requests;
        // The room list is registered in the first and last data rows only.
        if (registered)
            FormRegistry::add(TFAJANDA3::RoomList, [&](const FormRegistry::Request &r) {
                requests << r;
                return FormRegistry::Result(1);
            });
        TFAJANDA3 form(fx().sdm());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.BOdaListesi->isVisible(), hotel == QLatin1String("1"));
        // Enabled follows only the registration; visible follows only the setting.
        QCOMPARE(form.BOdaListesi->isEnabled(), registered);
        if (!form.BOdaListesi->isVisible() || !registered)
            return;
        QTest::mouseClick(form.BOdaListesi, Qt::LeftButton);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).mode, int(FormRegistry::List));
        // Opened once, as a modal list.
        QVERIFY(requests.at(0).modal);
    }

    // The income reports run through the report runner, the twin with the optional
    // reservations while "Opsiyonlular Dahil" is checked.
    void incomeReports_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("optional");
        QTest::addColumn<QString>("file");
        QTest::newRow("premium, optional") << QStringLiteral("Gelir ve Prim Analizi") << true << "SPAGvPOPS.rpr";
        QTest::newRow("premium") << QStringLiteral("Gelir ve Prim Analizi") << false << "SPAGvP.rpr";
        QTest::newRow("income, optional") << QStringLiteral("Gelir Raporu") << true << "WSPAGRAPOps.RPR";
        QTest::newRow("income") << QStringLiteral("Gelir Raporu") << false << "WSPAGRAP.RPR";
    }
    void incomeReports()
    {
        QFETCH(QString, item);
        QFETCH(bool, optional);
        QFETCH(QString, file);
        QList<FormRegistry::Request> requests;
        FormRegistry::add(QStringLiteral("RunReport"), [&](const FormRegistry::Request &r) {
            requests << r;
            return FormRegistry::Result(1);
        });
        TFAJANDA3 form(fx().sdm());
        form.CBOpsiyonlu->setChecked(optional); // no password set: allowed
        QAction *action = nullptr;
        for (QAction *a : form.findChildren<QAction *>())
            if (a->text() == item)
                action = a;
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(requests.size(), 1);
        // The report file goes in the request's argument, and the box's state picks the optional
        // twin.
        QCOMPARE(requests.at(0).argument, file);
        QVERIFY(requests.at(0).modal);
    }

    // The pop-up of free time offers two commands on the slot under the mouse; an event has
    // no pop-up.
    void popupOnFreeTime_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("block") << QStringLiteral("İzinli Zamanı Bloke Et");
        QTest::newRow("reserve") << QStringLiteral("Rezervasyon Yap");
    }
    void popupOnFreeTime()
    {
        QFETCH(QString, command);
        const qint64 id = addReservation(fx(), at(QTime(10, 0)), at(QTime(11, 0)), 1);
        QDateTime start;
        qint64 staff = -1;
        QList<int> opened; // the modes
        FormRegistry::add(QStringLiteral("UyeRez"), [&](const FormRegistry::Request &r) {
            opened << r.mode;
            // Reads the window's selection while the request is handled.
            start = AgendaSelection::current()->selectionStart();
            staff = AgendaSelection::current()->resourceUnderSelection();
            return FormRegistry::Result(1);
        });
        TFAJANDA3 form(fx().sdm());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // A right-click on the event's box opens no pop-up.
        rightClick(*form.Scheduler, eventPoint(*form.Scheduler, id));
        QVERIFY(!form.PopupBos->isVisible());

        rightClick(*form.Scheduler, slotPoint(*form.Scheduler, 2, QTime(14, 0)));
        QVERIFY(form.PopupBos->isVisible());
        QStringList items;
        QAction *chosen = nullptr;
        for (QAction *a : form.PopupBos->actions()) {
            items << a->text();
            if (a->text() == command)
                chosen = a;
        }
        // The menu lists reserve first, then block.
        QCOMPARE(items, (QStringList{QStringLiteral("Rezervasyon Yap"),
                                     QStringLiteral("İzinli Zamanı Bloke Et")}));
        // The pop-up is closed before the chosen command runs.
        form.PopupBos->hide();
        QVERIFY(chosen);
        chosen->trigger();
        if (command == QLatin1String("Rezervasyon Yap")) {
            QCOMPARE(opened, QList<int>{int(FormRegistry::NewRecord)});
            QCOMPARE(start, at(QTime(14, 0)));
            QCOMPARE(staff, qint64(2));
            QCOMPARE(form.selector(ResourceKind::Staff), qint64(0)); // cleared after it
            return;
        }
        QVERIFY(opened.isEmpty());
        QCOMPARE(form.selector(ResourceKind::Staff), qint64(2)); // set by the click
        QSqlQuery q = fx().db().query();
        QVERIFY(fx().db().exec(q, QStringLiteral("SELECT START,FINISH,CAPTION,DURUM FROM AJANDA "
                                                 "WHERE GOREVLIID=2")));
        QVERIFY(q.next());
        QCOMPARE(SqlDialect::parseDateTime(q.value(0)), at(QTime(14, 0)));
        // The block is one 30-minute slot long, ending at 14:30.
        QCOMPARE(SqlDialect::parseDateTime(q.value(1)), at(QTime(14, 30)));
        QCOMPARE(q.value(2).toString(), AgendaEdits::BlockCaption);
        QCOMPARE(q.value(3).toInt(), AgendaEdits::BlockState);
        // Exactly one row exists for staff 2.
        QVERIFY(!q.next());
        // The block joins the existing booking in the layout.
        QCOMPARE(form.Scheduler->layout().events().size(), 2);
    }

    // "Aktar": the file name asked through the dialog seam; the events of the shown days
    // written in the kind chosen; a cancelled question writes nothing.
    void exportAsked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("answered");
        QTest::newRow("text") << QStringLiteral("Text") << QStringLiteral("txt") << true;
        QTest::newRow("html") << QStringLiteral("Html") << QStringLiteral("html") << true;
        QTest::newRow("cancelled") << QStringLiteral("Xml") << QStringLiteral("xml") << false;
    }
    void exportAsked()
    {
        QFETCH(QString, kind);
        QFETCH(QString, extension);
        QFETCH(bool, answered);
        const qint64 today = addReservation(fx(), at(QTime(10, 0)), at(QTime(11, 0)), 1);
        // Booked a week later, outside the shown days, so its caption must not appear in the file.
        const qint64 later = addReservation(fx(), at(QTime(10, 0)).addDays(7),
                                            at(QTime(11, 0)).addDays(7), 1);
        // The angle brackets test escaping: they stay raw in text and become entities in HTML.
        fx().exec(QStringLiteral("UPDATE AJANDA SET CAPTION='Bugün <masaj>' WHERE ID=")
                  + QString::number(today));
        fx().exec(QStringLiteral("UPDATE AJANDA SET CAPTION='Gelecek hafta' WHERE ID=")
                  + QString::number(later));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ajanda.") + extension);
        // Queues one answer for the file dialog; nullopt means the question was cancelled.
        fx().ui.fileAnswers.enqueue(answered ? std::optional<QString>(file) : std::nullopt);
        TFAJANDA3 form(fx().sdm());
        QAction *command = nullptr;
        // Finds the export command by the menu title Aktar and the kind's text.
        for (QMenu *m : form.findChildren<QMenu *>())
            if (m->title() == QStringLiteral("Aktar"))
                for (QAction *a : m->actions())
                    if (a->text() == kind)
                        command = a;
        QVERIFY(command);
        command->trigger();
        QCOMPARE(fx().ui.fileDialogs.size(), 1);
        // The recorded file dialog is split on '|'. Field 0 is the title, field 2 the default
        // extension and field 3 the filter; field 1 is not checked.
        const QStringList asked = fx().ui.fileDialogs.at(0).split(QLatin1Char('|'));
        QCOMPARE(asked.at(0), QStringLiteral("Aktar"));
        QCOMPARE(asked.at(2), extension);
        QCOMPARE(asked.at(3), kind + QStringLiteral(" (*.") + extension + QLatin1Char(')'));
        // No message is shown in any case, the cancelled one included.
        QVERIFY(fx().ui.messages.isEmpty());
        QCOMPARE(QFile::exists(file), answered);
        if (!answered)
            return;
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(f.readAll());
        QCOMPARE(written.contains(QStringLiteral("Gelecek hafta")), false);
        if (extension == QLatin1String("txt"))
            QVERIFY(written.contains(QStringLiteral("Bugün <masaj>\t")));
        else
            QVERIFY(written.contains(QStringLiteral("<td>Bugün &lt;masaj&gt;</td>")));
    }

    // With second staff members shown, a reservation stands in both staff columns; dragging
    // a copy to another staff member changes the staff column that copy stands for.
    void twoStaffCopies_data()
    {
        QTest::addColumn<qint64>("grabbed"); // the column the copy is taken from
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        // Grabbing staff 1's copy makes 3 the main staff member and keeps 2 as second. Grabbing
        // staff 2's copy keeps 1 as main and makes 3 the second.
        QTest::newRow("first staff member's copy") << qint64(1) << qint64(3) << qint64(2);
        QTest::newRow("second staff member's copy") << qint64(2) << qint64(1) << qint64(3);
    }
    void twoStaffCopies()
    {
        QFETCH(qint64, grabbed);
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        // This setting shows the second staff member too. It is written before the views and the
        // window are created.
        fx().sdm().settings().ConfigWrite(
            QStringLiteral("Ajanda"),
            QStringLiteral("Hizmette 2 Gorevli Kullanılırsa 2.cisi de Ajanda da Gorunsun"),
            QStringLiteral("1"));
        TFDM(fx().sdm()).create(); // the views
        addStaff(fx(), 3, QStringLiteral("Bora"));
        const qint64 id = addReservation(fx(), at(QTime(10, 0)), at(QTime(11, 0)), 1);
        // GOREVLIID2=2 gives the row a second staff member.
        fx().exec(QStringLiteral("UPDATE AJANDA SET GOREVLIID2=2 WHERE ID=") + QString::number(id));
        TFAJANDA3 form(fx().sdm());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto shownIn = [&form, id] {
            QList<qint64> out;
            const AgendaLayout &l = form.Scheduler->layout();
            for (const AgendaEventBox &b : l.boxes())
                if (l.events().at(b.event).id == id)
                    out << l.columns().at(b.column).resourceId;
            std::sort(out.begin(), out.end());
            return out;
        };
        QCOMPARE(shownIn(), (QList<qint64>{1, 2}));

        const QPoint from = copyPoint(*form.Scheduler, id, grabbed);
        QVERIFY(!from.isNull());
        // Same height in staff 3's column, so only the staff changes and the start stays 10:00.
        const QPoint to(slotPoint(*form.Scheduler, 3, QTime(10, 0)).x(), from.y());
        drag(*form.Scheduler, from, to);
        QVERIFY(fx().ui.texts().isEmpty());
        QCOMPARE(fx().scalar(QStringLiteral("SELECT GOREVLIID FROM AJANDA WHERE ID=")
                             + QString::number(id)).toLongLong(), first);
        QCOMPARE(fx().scalar(QStringLiteral("SELECT GOREVLIID2 FROM AJANDA WHERE ID=")
                             + QString::number(id)).toLongLong(), second);
        QCOMPARE(storedStart(id), at(QTime(10, 0)));
        QList<qint64> expected{first, second};
        std::sort(expected.begin(), expected.end());
        // Afterwards the event stands in the columns of both staff ids now stored.
        QCOMPARE(shownIn(), expected);
    }
};

const QDateTime tst_AgendaWindow::Now(QDate(2026, 3, 2), QTime(9, 0));

QTEST_MAIN(tst_AgendaWindow)
#include "tst_agendawindow.moc"
