/*
 * Drives ReportDesigner without a screen, using a two-row DTEST table opened once in initTestCase
 * and given to each window as the frDB slot. Questions, file choices and dialogs come from
 * TestFixture's ui script and from the replaceable runDialog, openFileName, pictureFileName and
 * showModal hooks. Each test therefore queues its answers before the action that asks, and several
 * put the default hook back afterwards. The cases cover building bands and memos from the field
 * picker, the properties panel and undo, and saving and reloading. They also cover mouse and key
 * editing on the gridded canvas, foreign files, leaving with changes, and the preview and design
 * sinks.
 */
#include "TestFixture.h"

#include "core/DDSet.h"
#include "reports/DesignedReportSinks.h"
#include "reports/ui/designer/DesignerCanvas.h"
#include "reports/ui/designer/DesignerDialogs.h"
#include "reports/ui/designer/DesignerFieldPicker.h"
#include "reports/ui/designer/DesignerProperties.h"
#include "reports/ui/designer/ReportDesigner.h"
#include "reports/ui/designer/ReportDesignerWindows.h"

#include <QAction>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <memory>

// The designer window headless over a small data set: a band and memos from the field
// picker, properties edited in the panel, saving and reading the file back, the mouse and the
// keys on the page, a file that is not ours, leaving with changes, the preview and the sink.
class tst_ReportDesigner : public QObject
{
    Q_OBJECT

    // The rows are only read: one database for the whole run keeps the test fast; every test
    // gets a folder of its own and a clean dialog script.
    std::unique_ptr<TestFixture> m_fx;
    // The open result set, shared by every test; the designer's picker lists its fields and the
    // preview lays out its two rows.
    std::unique_ptr<TDDSet> m_rows;
    // A fresh temporary folder per test, created in init and deleted in cleanup, so saved files
    // never leak between tests.
    std::unique_ptr<QTemporaryDir> m_dir;

    // The single slot name frDB maps to the shared rows; the map holds a plain pointer, so the
    // rows must outlive every designer built from it.
    QMap<QString, const TDDSet *> slotsMap() const
    {
        return {{QStringLiteral("frDB"), m_rows.get()}};
    }
    QString pathOf(const QString &name) const { return m_dir->filePath(name); }

private slots:
    void initTestCase()
    {
        ROVIDUD_REQUIRE_ENGINE();
        m_fx = std::make_unique<TestFixture>();
        m_fx->exec(QStringLiteral("CREATE TABLE DTEST (ID INTEGER PRIMARY KEY, GRUP VARCHAR(10), "
                                  "ADI VARCHAR(30), TUTAR DECIMAL(12,2))"));
        // Two rows in groups A and B; their TUTAR values sum to 1244.5, which the sum check in
        // sumsAndExpressions relies on.
        m_fx->exec(
            QStringLiteral("INSERT INTO DTEST VALUES (1,'A','Ayşe',1234.5),(2,'B','Mert',10)"));
        m_rows = std::make_unique<TDDSet>();
        // The connection and command text are set before open; the set keeps a pointer to the
        // fixture's database.
        m_rows->setConnection(&m_fx->db());
        m_rows->setCommandText(
            QStringLiteral("SELECT ID, GRUP, ADI, TUTAR FROM DTEST ORDER BY ID"));
        m_rows->open();
    }
    void cleanupTestCase()
    {
        // The rows are released before the fixture because the set points at the fixture's
        // database connection.
        m_rows.reset();
        m_fx.reset();
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Each of the fixture's script queues and records is emptied so answers or questions left
        // by one test cannot feed the next.
        m_fx->ui.clear();
        m_fx->ui.confirmAnswers.clear();
        m_fx->ui.fileDialogs.clear();
        m_fx->ui.fileAnswers.clear();
    }
    void cleanup()
    {
        // Tests install sink lambdas that capture their own locals; clearing them stops a later
        // call from reaching stack memory that no longer exists.
        DesignedReportSinks::installed().preview = nullptr;
        DesignedReportSinks::installed().design = nullptr;
        m_dir.reset();
    }

    void buildSaveAndReadBack()
    {
        // The file does not exist yet, so the designer starts from the starter design and saves
        // there on the first save.
        const QString path = pathOf(QStringLiteral("Fatura.FR3"));
        ReportDesigner w(m_fx->sdm(), path, slotsMap());
        QVERIFY(w.isReady());
        // The title is "Rapor Tasarım - " followed by the file name.
        QCOMPARE(w.windowTitle(), QStringLiteral("Rapor Tasarım - Fatura.FR3"));
        DesignerModel &m = w.model();
        // a new file starts from the starter design
        QCOMPARE(m.design().toXml(), ReportDesign::starter().toXml());

        // the picker lists the slot's fields
        DesignerFieldPicker *picker = w.fieldPicker();
        QVERIFY(picker->fieldItem(QStringLiteral("frDB"), QStringLiteral("TUTAR")));

        // a group header goes before the master band
        m.setCurrentBand(1);
        w.action(QStringLiteral("band:GroupHeader"))->trigger();
        QCOMPARE(m.design().bands.at(1).kind, ReportBand::Kind::GroupHeader);
        QCOMPARE(m.currentBand(), 1);
        DesignerProperties *props = w.properties();
        // the condition picked from the slots' fields
        QVERIFY(props->BandConditionFields->isEnabled());
        QMenu *fields = props->BandConditionFields->menu();
        // The menu fills its field actions when it is about to show, so the signal is emitted by
        // hand before the actions are searched.
        emit fields->aboutToShow();
        QAction *grup = nullptr;
        for (QAction *a : fields->actions())
            if (a->text() == QStringLiteral("frDB.\"GRUP\""))
                grup = a;
        QVERIFY(grup);
        // Triggering the field's action writes its reference into the band condition; the new-page
        // box applies as soon as it is checked.
        grup->trigger();
        props->BandNewPage->setChecked(true);
        QCOMPARE(m.design().bands.at(1).condition, QStringLiteral("frDB.\"GRUP\""));
        QVERIFY(m.design().bands.at(1).startNewPage);

        // a double-click on a field puts a memo into the current band (the master)
        m.setCurrentBand(2);
        emit picker->itemDoubleClicked(
            picker->fieldItem(QStringLiteral("frDB"), QStringLiteral("ADI")), 0);
        m.select({}); // else the next field goes into the new memo's text
        emit picker->itemDoubleClicked(
            picker->fieldItem(QStringLiteral("frDB"), QStringLiteral("TUTAR")), 0);
        const QVector<ReportObject> &memos = m.design().bands.at(2).objects;
        QCOMPARE(memos.size(), 2);
        QCOMPARE(memos.at(0).text, QStringLiteral("[frDB.\"ADI\"]"));
        QCOMPARE(memos.at(1).text, QStringLiteral("[frDB.\"TUTAR\"]"));
        // The second memo is placed to the right of the first instead of on top of it.
        QVERIFY(memos.at(1).rect.left() >= memos.at(0).rect.right()); // side by side

        // the selected (second) memo edited in the panel
        QCOMPARE(m.singleSelection(), (DesignerGeometry::ObjectRef {2, 1}));
        props->ObjFormat->setCurrentText(QStringLiteral("%2.2n"));
        // Horizontal index 2 gives right alignment, and the vertical part stays centred, as the
        // later check shows.
        props->ObjHAlign->setCurrentIndex(2);
        props->ObjBold->setChecked(true);
        props->ObjSize->setValue(9);
        props->ObjName->setText(QStringLiteral("Tutar"));
        // The name and the fill colour apply only when editing finishes, so the signal is emitted
        // after setText; the combo, check and spin boxes apply on change.
        emit props->ObjName->editingFinished();
        props->ObjFill->setText(QStringLiteral("#ffff00"));
        emit props->ObjFill->editingFinished();
        props->ObjW->setValue(120);
        props->ObjText->setPlainText(QStringLiteral("Tutar: [frDB.\"TUTAR\"]\n[Date]"));
        // a field double-clicked with a memo selected goes into its text
        emit picker->itemDoubleClicked(
            picker->fieldItem(QStringLiteral("frDB"), QStringLiteral("ID")), 0);
        const ReportObject &t = m.design().bands.at(2).objects.at(1);
        QCOMPARE(t.name, QStringLiteral("Tutar"));
        QCOMPARE(t.text, QStringLiteral("Tutar: [frDB.\"TUTAR\"]\n[Date][frDB.\"ID\"]"));
        QCOMPARE(t.format, QStringLiteral("%2.2n"));
        QCOMPARE(t.align, Qt::AlignRight | Qt::AlignVCenter);
        QVERIFY(t.bold);
        QCOMPARE(t.fontSize, 9.0);
        QCOMPARE(t.fill, QColor(Qt::yellow));
        QCOMPARE(t.rect.width(), 120.0);
        // a name already used elsewhere is refused: objects are filled by name
        props->ObjName->setText(QStringLiteral("unvan1"));
        emit props->ObjName->editingFinished();
        QCOMPARE(m.design().bands.at(2).objects.at(1).name, QStringLiteral("Tutar"));

        // the detail variables from their page
        ReportDesigner::runDialog() = [](QDialog &d) {
            auto &v = static_cast<DesignerVariablesDialog &>(d);
            v.Sqld->setPlainText(QStringLiteral("SELECT * FROM DTEST"));
            v.MField->setText(QStringLiteral("ID"));
            v.DField->setText(QStringLiteral("ID"));
            return int(QDialog::Accepted);
        };
        w.editVariables();
        ReportDesigner::runDialog() = [](QDialog &d) { return d.exec(); };
        QCOMPARE(m.design().variable(QStringLiteral("MFIELD")), QStringLiteral("ID"));

        QVERIFY(m.isModified());
        // Saving clears the modified flag, and the file read back has the same XML as the model.
        w.action(QStringLiteral("save"))->trigger();
        QVERIFY(!m.isModified());
        ReportDesign read;
        QString error;
        QVERIFY2(read.load(path, &error), qPrintable(error));
        QCOMPARE(read.toXml(), m.design().toXml());

        // a second designer on the file shows the same design
        ReportDesigner again(m_fx->sdm(), path, slotsMap());
        QVERIFY(again.isReady());
        QCOMPARE(again.model().design().toXml(), m.design().toXml());
        QVERIFY(!again.model().isModified());
    }

    void styleOfSeveralObjects()
    {
        ReportDesigner w(m_fx->sdm(), pathOf(QStringLiteral("Stil.FR3")), slotsMap());
        DesignerModel &m = w.model();
        DesignerProperties *props = w.properties();
        // Band 0 objects 1 and 2 are selected together, so the per-object name and text fields are
        // disabled.
        m.select({{0, 1}, {0, 2}}); // "Unvan1", "Kosullar"
        QVERIFY(!props->ObjName->isEnabled());
        QVERIFY(!props->ObjText->isEnabled());
        // The undo count is taken before the edits, so the check below counts one step per panel
        // change, not one per selected object.
        const int steps = m.undoStack()->count();
        props->ObjBold->setChecked(true);
        props->ObjHAlign->setCurrentIndex(1);
        QVERIFY(m.design().bands.at(0).objects.at(1).bold);
        QVERIFY(m.design().bands.at(0).objects.at(2).bold);
        // Horizontal index 1 gives centring, with the vertical part still centred.
        QCOMPARE(m.design().bands.at(0).objects.at(2).align, Qt::AlignHCenter | Qt::AlignVCenter);
        // names, texts and places stay their own
        QCOMPARE(m.design().bands.at(0).objects.at(2).name, QStringLiteral("Kosullar"));
        // Only the style that was changed is copied to the selection; the font size stays at the
        // starter's 8.
        QCOMPARE(m.design().bands.at(0).objects.at(2).fontSize, 8.0);
        QCOMPARE(m.undoStack()->count(), steps + 2);
        m.undoStack()->undo();
        m.undoStack()->undo();
        // Two undos take back the two style changes, leaving the starter unchanged.
        QCOMPARE(m.design().toXml(), ReportDesign::starter().toXml());
    }

    void sumsAndExpressions()
    {
        ReportDesigner w(m_fx->sdm(), pathOf(QStringLiteral("Toplam.FR3")), slotsMap());
        DesignerModel &m = w.model();
        // addBand returns the new band's index and makes it current, so the sum lands in the
        // summary band.
        const int summary = m.addBand(ReportBand::Kind::Summary);
        QCOMPARE(m.currentBand(), summary);
        // A sum chosen in the picker becomes a SUM over MasterData1 with the %2.2n format and
        // right alignment.
        emit w.fieldPicker()->sumChosen(QStringLiteral("frDB"), QStringLiteral("TUTAR"));
        const ReportObject &sum = m.design().bands.at(summary).objects.at(0);
        QCOMPARE(sum.text, QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"));
        QCOMPARE(sum.format, QStringLiteral("%2.2n"));
        QVERIFY(sum.align & Qt::AlignRight);

        // expressions go into the text at its cursor
        DesignerProperties *props = w.properties();
        QVERIFY(DesignerProperties::expressionChoices(m.design())
                    .contains(QStringLiteral("[COUNT(MasterData1)]")));
        // The cursor is moved to the start so the inserted expression goes in front of the sum
        // instead of at the end.
        QTextCursor c = props->ObjText->textCursor();
        c.setPosition(0);
        props->ObjText->setTextCursor(c);
        props->insertIntoText(QStringLiteral("[Page#] "));
        QCOMPARE(m.design().bands.at(summary).objects.at(0).text,
                 QStringLiteral("[Page#] [SUM(<frDB.\"TUTAR\">,MasterData1)]"));

        // laid out: the sum of both rows, grouped
        QStringList texts;
        // The preview sink only captures the laid-out texts, so no window opens.
        DesignedReportSinks::installed().preview
            = [&](TFSDM &, const PageModel &p, const QString &) { texts = p.texts(); };
        w.preview();
        // [Page#] gives 1 and the sum is 1234.5 + 10 = 1244.5, shown with %2.2n as 1.244,50, so
        // the memo reads "1 1.244,50".
        QVERIFY2(texts.contains(QStringLiteral("1 1.244,50")),
                 qPrintable(texts.join(QLatin1Char('|'))));
    }

    void newReportInAFolder()
    {
        // Given a folder instead of a file, the window has no name yet, shows "Yeni Rapor" and
        // starts with no bands, so the first band added gets index 0.
        ReportDesigner w(m_fx->sdm(), m_dir->path(), slotsMap());
        QVERIFY(w.isReady());
        QCOMPARE(w.windowTitle(), QStringLiteral("Rapor Tasarım - Yeni Rapor"));
        QVERIFY(w.model().design().bands.isEmpty());
        QCOMPARE(w.model().addBand(ReportBand::Kind::MasterData), 0);
        // the first save asks for the name, in the folder
        m_fx->ui.fileAnswers.enqueue(std::nullopt);
        QVERIFY(!w.save());
        QVERIFY(w.model().isModified());
        const QString path = pathOf(QStringLiteral("Sepet.FR3"));
        m_fx->ui.fileAnswers.enqueue(path);
        QVERIFY(w.save());
        QCOMPARE(m_fx->ui.fileDialogs.size(), 2);
        // The second dialog's record holds the folder as one of its bar-separated parts, showing
        // that it opened in that folder.
        QVERIFY(m_fx->ui.fileDialogs.at(1).contains(QLatin1Char('|') + m_dir->path()
                                                    + QLatin1Char('|')));
        // After saving under the chosen name, both the path and the title follow the new file.
        QCOMPARE(w.path(), path);
        QCOMPARE(w.windowTitle(), QStringLiteral("Rapor Tasarım - Sepet.FR3"));
        ReportDesign read;
        QVERIFY(read.load(path, nullptr));
        QCOMPARE(read.toXml(), w.model().design().toXml());
    }

    void pageSetupTurnsThePage()
    {
        ReportDesigner w(m_fx->sdm(), pathOf(QStringLiteral("Liste.FR3")), slotsMap());
        ReportDesigner::runDialog() = [](QDialog &d) {
            auto &p = static_cast<DesignerPageDialog &>(d);
            // A5 is stored as 148 by 210 mm even in landscape; the orientation is a separate flag
            // set by index 1.
            p.Paper->setCurrentText(QStringLiteral("A5"));
            p.Orientation->setCurrentIndex(1);
            p.MarginLeft->setValue(15);
            return int(QDialog::Accepted);
        };
        w.pageSetup();
        ReportDesigner::runDialog() = [](QDialog &d) { return d.exec(); };
        const ReportDesign &d = w.model().design();
        QCOMPARE(d.paperWidthMm, 148.0);
        QCOMPARE(d.paperHeightMm, 210.0);
        QVERIFY(d.landscape);
        QCOMPARE(d.marginLeftMm, 15.0);
        // The whole page setup is one undo step, so a single undo turns the page back to portrait.
        w.model().undoStack()->undo();
        QVERIFY(!w.model().design().landscape);
    }

    void mouseAndKeysOnThePage()
    {
        ReportDesigner w(m_fx->sdm(), pathOf(QStringLiteral("Kart.FR3")), slotsMap());
        DesignerModel &m = w.model();
        DesignerCanvas *canvas = w.canvas();
        // At zoom 1, widget offsets equal design units, so the pixel moves below can be read as
        // units.
        canvas->setZoom(1);
        const QRectF master = DesignerGeometry::bandPlaces(m.design()).at(1).area;

        // a barcode placed with a click into the master band, on the grid
        w.action(QStringLiteral("insert:Barcode"))->trigger();
        QVERIFY(canvas->insertKind().has_value());
        // The click at 41,1 inside the master band snaps to the grid of 4, placing the barcode at
        // 40,0.
        const QPoint click = canvas->toWidget(master.topLeft() + QPointF(41, 1)).toPoint();
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, click);
        // Insert mode ends after one placement, and its action is unchecked as well.
        QVERIFY(!canvas->insertKind().has_value());
        QVERIFY(!w.action(QStringLiteral("insert:Barcode"))->isChecked());
        QCOMPARE(m.design().bands.at(1).objects.size(), 1);
        const ReportObject &code = m.design().bands.at(1).objects.at(0);
        QCOMPARE(code.kind, ReportObject::Kind::Barcode);
        // New objects are named by kind plus the next free number.
        QCOMPARE(code.name, QStringLiteral("Barcode1"));
        QCOMPARE(code.rect.topLeft(), QPointF(40, 0));

        // dragging it by 21 units lands on the grid (60), as one step
        const int steps = m.undoStack()->count();
        // The press lands inside the barcode, which spans 40 to 200 across. The drag of 21 moves
        // it from 40 to 61, which snaps to 60. The intermediate move does not add a separate undo
        // step.
        const QPoint from = canvas->toWidget(master.topLeft() + QPointF(60, 10)).toPoint();
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(canvas, from + QPoint(10, 0));
        QTest::mouseMove(canvas, from + QPoint(21, 0));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(21, 0));
        QCOMPARE(m.design().bands.at(1).objects.at(0).rect.topLeft(), QPointF(60, 0));
        QCOMPARE(m.undoStack()->count(), steps + 1);

        // the lower right handle dragged resizes it, on the grid
        {
            const QRectF r = DesignerGeometry::objectRect(m.design(), {1, 0});
            // The handle sits at the bottom right of the 60,0 160x40 rect. Moving it by -39,+11
            // gives 121 by 51, which snap to 120 by 52.
            const QPoint handle = canvas->toWidget(r.bottomRight()).toPoint();
            QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, handle);
            QTest::mouseMove(canvas, handle + QPoint(-39, 11));
            QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, handle + QPoint(-39, 11));
            QCOMPARE(m.design().bands.at(1).objects.at(0).rect, QRectF(60, 0, 120, 52));
            m.undoStack()->undo();
            QCOMPARE(m.design().bands.at(1).objects.at(0).rect, QRectF(60, 0, 160, 40));
        }

        // arrows move one unit, Ctrl a grid step, Shift resizes
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(m.design().bands.at(1).objects.at(0).rect, QRectF(61, 4, 161, 40));

        // the band grew to hold the barcode (40 high); its lower edge dragged makes it taller
        const double height = m.design().bands.at(1).height;
        QCOMPARE(height, 40.0);
        const QRectF grown = DesignerGeometry::bandPlaces(m.design()).at(1).area;
        // The press is on the band's lower edge, to the right of the barcode, so it grabs the edge
        // and not the object.
        const QPoint edge = canvas->toWidget(QPointF(grown.left() + 300, grown.bottom())).toPoint();
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, edge);
        QTest::mouseMove(canvas, edge + QPoint(0, 30));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, edge + QPoint(0, 30));
        // The drag of 30 makes the band 70 high, which snaps up to 72.
        QCOMPARE(m.design().bands.at(1).height, 72.0); // 40 + 30 lands on the grid of 4

        // a rubber band over the title selects its three objects; Delete removes them
        const QRectF title = DesignerGeometry::bandPlaces(m.design()).at(0).area;
        // The drag runs from above and to the right of the title to below its left edge, so the
        // rectangle covers all three title objects.
        const QPoint a = canvas->toWidget(title.topLeft() + QPointF(500, -10)).toPoint();
        const QPoint b = canvas->toWidget(title.bottomLeft() + QPointF(-5, 0)).toPoint();
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, a);
        QTest::mouseMove(canvas, b);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, b);
        QCOMPARE(m.selection().size(), 3);
        QTest::keyClick(canvas, Qt::Key_Delete);
        QVERIFY(m.design().bands.at(0).objects.isEmpty());

        // copy and paste through the actions; undo all the way gives the starter back
        m.select({{1, 0}});
        w.action(QStringLiteral("copy"))->trigger();
        w.action(QStringLiteral("paste"))->trigger();
        QCOMPARE(m.design().bands.at(1).objects.size(), 2);
        // The pasted copy gets the next free name, Barcode2, instead of a duplicate.
        QCOMPARE(m.design().bands.at(1).objects.at(1).name, QStringLiteral("Barcode2"));
        // Undoing through the action until nothing is left must give the starter back, so every
        // step above, band height included, was recorded.
        while (m.undoStack()->canUndo())
            w.action(QStringLiteral("undo"))->trigger();
        QCOMPARE(m.design().toXml(), ReportDesign::starter().toXml());
    }

    void fitsTheSmallScreen()
    {
        ReportDesigner w(m_fx->sdm(), pathOf(QStringLiteral("Ekran.FR3")), slotsMap());
        const QSize least = w.minimumSizeHint();
        // The designer's smallest size must fit a 1366x768 screen; the message prints the actual
        // size when it does not.
        QVERIFY2(least.width() <= 1366 && least.height() <= 768,
                 qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
    }

    void fieldDroppedOnThePage()
    {
        ReportDesigner w(m_fx->sdm(), pathOf(QStringLiteral("Surukle.FR3")), slotsMap());
        DesignerFieldPicker *picker = w.fieldPicker();
        picker->setCurrentItem(picker->fieldItem(QStringLiteral("frDB"), QStringLiteral("GRUP")));
        // The picker's model builds the same drag data a real drag would carry, in the canvas's
        // field format.
        std::unique_ptr<QMimeData> data(picker->model()->mimeData({picker->currentIndex()}));
        QVERIFY(data && data->hasFormat(DesignerCanvas::FieldMimeType));
        const QRectF master = DesignerGeometry::bandPlaces(w.model().design()).at(1).area;
        // Dropping at 101,1 in the master band snaps the new memo to 100,0.
        const QPointF at = w.canvas()->toWidget(master.topLeft() + QPointF(101, 1));
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // straight to the page: the application hands drops only to a running drag
        static_cast<QObject *>(w.canvas())->event(&drop);
        QCOMPARE(w.model().design().bands.at(1).objects.size(), 1);
        const ReportObject &memo = w.model().design().bands.at(1).objects.at(0);
        QCOMPARE(memo.text, QStringLiteral("[frDB.\"GRUP\"]"));
        QCOMPARE(memo.rect.topLeft(), QPointF(100, 0));
    }

    void selectionIsPainted()
    {
        ReportDesigner w(m_fx->sdm(), pathOf(QStringLiteral("Boya.FR3")), slotsMap());
        w.model().select({{0, 1}}); // "Unvan1"
        const QImage shot = w.canvas()->grab().toImage();
        const QPointF corner = w.canvas()->toWidget(
            DesignerGeometry::objectRect(w.model().design(), {0, 1}).topLeft());
        // The selected object's top-left corner is painted in the selection colour.
        QCOMPARE(shot.pixelColor(corner.toPoint()), QColor(0x20, 0x60, 0xd0));
        // the name strip of the title band is there, the page white beside the objects
        const QPointF page = w.canvas()->toWidget(QPointF(5, 5));
        QCOMPARE(shot.pixelColor(page.toPoint()), QColor(Qt::white));
    }

    void openAnotherFile()
    {
        const QString other = pathOf(QStringLiteral("Diger.FR3"));
        ReportDesign d = ReportDesign::starter();
        d.landscape = true;
        // The other file is saved in landscape so the check after opening can show it was really
        // loaded.
        QVERIFY(d.save(other, nullptr));
        ReportDesigner w(m_fx->sdm(), pathOf(QStringLiteral("Ilk.FR3")), slotsMap());
        // Adding a band marks the design as modified, so opening another file has to ask first.
        w.model().addBand(ReportBand::Kind::PageFooter);
        ReportDesigner::openFileName() = [other](QWidget *, const QString &) { return other; };
        // changes not saved and not given up: the file stays
        m_fx->ui.confirmAnswers << false << false;
        w.action(QStringLiteral("open"))->trigger();
        QCOMPARE(w.path(), pathOf(QStringLiteral("Ilk.FR3")));
        // This time saving is declined but discarding is accepted, so the other file opens.
        m_fx->ui.confirmAnswers << false << true;
        w.action(QStringLiteral("open"))->trigger();
        ReportDesigner::openFileName() = [](QWidget *, const QString &) { return QString(); };
        QCOMPARE(w.path(), other);
        QCOMPARE(w.windowTitle(), QStringLiteral("Rapor Tasarım - Diger.FR3"));
        QVERIFY(w.model().design().landscape);
        // A freshly opened file is unmodified and starts with an empty undo stack.
        QVERIFY(!w.model().isModified());
        QVERIFY(!w.model().undoStack()->canUndo());
    }

    void pictureFromAFile()
    {
        const QString png = pathOf(QStringLiteral("logo.png"));
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(png));
        ReportDesigner w(m_fx->sdm(), pathOf(QStringLiteral("Logo.FR3")), slotsMap());
        ReportDesigner::pictureFileName() = [png](QWidget *) { return png; };
        w.action(QStringLiteral("insert:Picture"))->trigger();
        w.canvas()->setZoom(1);
        const QRectF title = DesignerGeometry::bandPlaces(w.model().design()).at(0).area;
        QTest::mouseClick(w.canvas(), Qt::LeftButton, Qt::NoModifier,
                          w.canvas()->toWidget(title.topLeft() + QPointF(500, 0)).toPoint());
        const ReportObject &pic = w.model().design().bands.at(0).objects.last();
        QCOMPARE(pic.kind, ReportObject::Kind::Picture);
        QCOMPARE(pic.picture.size(), QSize(40, 20));
        // The 40x20 image keeps its 2:1 proportion, so it is placed at 120 by 60.
        QCOMPARE(pic.rect.size(), QSizeF(120, 60)); // kept in proportion

        // a double-click takes another picture; a cancelled choice keeps it
        ReportDesigner::pictureFileName() = [](QWidget *) { return QString(); };
        // The starter title has three objects, so the new picture is object 3 of band 0.
        const DesignerGeometry::ObjectRef ref {0, 3};
        const QPoint middle
            = w.canvas()
                  ->toWidget(DesignerGeometry::objectRect(w.model().design(), ref).center())
                  .toPoint();
        // With the choice cancelled, the double-click leaves the old 40x20 picture in place.
        QTest::mouseDClick(w.canvas(), Qt::LeftButton, Qt::NoModifier, middle);
        QCOMPARE(w.model().design().bands.at(0).objects.at(3).picture.size(), QSize(40, 20));
        QImage other(10, 10, QImage::Format_RGB32);
        other.fill(Qt::blue);
        QVERIFY(other.save(png));
        ReportDesigner::pictureFileName() = [png](QWidget *) { return png; };
        // This time the hook returns the file now holding a 10x10 image, which replaces the
        // picture.
        QTest::mouseDClick(w.canvas(), Qt::LeftButton, Qt::NoModifier, middle);
        ReportDesigner::pictureFileName() = [](QWidget *) { return QString(); };
        QCOMPARE(w.model().design().bands.at(0).objects.at(3).picture.size(), QSize(10, 10));
    }

    // A picture's text is the field its image comes from ("Alan"): picked from the slots.
    void pictureFromAField()
    {
        ReportDesigner w(m_fx->sdm(), pathOf(QStringLiteral("Foto.FR3")), slotsMap());
        DesignerModel &m = w.model();
        DesignerProperties *props = w.properties();
        ReportObject photo;
        photo.kind = ReportObject::Kind::Picture;
        photo.name = QStringLiteral("Foto");
        photo.rect = QRectF(0, 0, 60, 60);
        const DesignerGeometry::ObjectRef ref = m.addObject(1, photo);
        m.select({ref});
        // For a picture the text field is labelled Alan and stays enabled, because it holds the
        // field the image comes from.
        QCOMPARE(props->ObjTextLabel->text(), QStringLiteral("Alan"));
        QVERIFY(props->ObjText->isEnabled());
        emit w.fieldPicker()->itemDoubleClicked(
            w.fieldPicker()->fieldItem(QStringLiteral("frDB"), QStringLiteral("ADI")), 0);
        // A double-clicked field becomes the picture's field reference.
        QCOMPARE(m.object(ref)->text, QStringLiteral("[frDB.\"ADI\"]"));
        // a memo's text is its text again
        m.select({{0, 1}});
        QCOMPARE(props->ObjTextLabel->text(), QStringLiteral("Metin"));
    }

    void foreignFileOffersTheStarter_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("accept");
        // Each case is a file that is not ours, either accepted as the starter or declined.
        const QByteArray other = "<?xml version=\"1.0\"?><OtherReport><Page/></OtherReport>";
        const QByteArray binary("\x00\x01\x02\xff\xfe", 5);
        QTest::newRow("other XML, starter taken") << other << true;
        QTest::newRow("other XML, declined") << other << false;
        QTest::newRow("binary, starter taken") << binary << true;
        QTest::newRow("empty, declined") << QByteArray() << false;
    }
    void foreignFileOffersTheStarter()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, accept);
        const QString path = pathOf(QStringLiteral("Eski.FR3"));
        QVERIFY(TestFixture::writeFile(path, content));
        m_fx->ui.confirmAnswers.enqueue(accept);
        ReportDesigner w(m_fx->sdm(), path, slotsMap());
        // Opening a foreign file asks exactly one question, the not-ours message for that path.
        QCOMPARE(m_fx->ui.questions, QStringList {ReportDesign::notOursMessage(path)});
        QCOMPARE(w.isReady(), accept);
        if (!accept) {
            // When the offer is declined, the window is not ready and the foreign file's bytes are
            // left as they were.
            QCOMPARE(TestFixture::readFile(path), content);
            return;
        }
        QCOMPARE(w.model().design().toXml(), ReportDesign::starter().toXml());
        QVERIFY(w.save());
        // the other file is kept aside, never lost
        QCOMPARE(TestFixture::readFile(path + QStringLiteral(" Eski 1")), content);
        ReportDesign read;
        QVERIFY(read.load(path, nullptr));
        // a second save overwrites our own file only
        QVERIFY(w.save());
        QVERIFY(!QFile::exists(path + QStringLiteral(" Eski 2")));
    }

    void sinkRefusesAForeignFileWithoutOpening()
    {
        const QString path = pathOf(QStringLiteral("Yabanci.FR3"));
        QVERIFY(TestFixture::writeFile(path, "<Other/>"));
        // Installing the windows sets the design sink that the next call uses.
        ReportDesignerWindows::install();
        int shown = 0;
        // The hook only counts modal runs, so the test can show that no designer was shown for a
        // declined foreign file.
        ReportDesigner::showModal() = [&shown](ReportDesigner &) { return ++shown, 0; };
        DesignedReportSinks::installed().design(m_fx->sdm(), path, slotsMap());
        QCOMPARE(shown, 0); // declined (no scripted answer)
        QCOMPARE(m_fx->ui.questions, QStringList {ReportDesign::notOursMessage(path)});
    }

    void sinkOpensTheDesignerOnThePath()
    {
        const QString path = pathOf(QStringLiteral("UYEKART.FR3"));
        QVERIFY(ReportDesign::starter().save(path, nullptr));
        ReportDesignerWindows::install();
        QString caption;
        bool fieldsListed = false;
        // The hook reads the title and the picker while the window exists, then returns without
        // running it; the default hook is put back afterwards.
        ReportDesigner::showModal() = [&](ReportDesigner &w) {
            caption = w.windowTitle();
            fieldsListed
                = w.fieldPicker()->fieldItem(QStringLiteral("frDB"), QStringLiteral("ADI"));
            return 0;
        };
        DesignedReportSinks::installed().design(m_fx->sdm(), path, slotsMap());
        ReportDesigner::showModal() = [](ReportDesigner &w) { return w.exec(); };
        QCOMPARE(caption, QStringLiteral("Rapor Tasarım - UYEKART.FR3"));
        QVERIFY(fieldsListed);
    }

    // Each case lists the confirmation answers in order, whether leaving is allowed, whether the
    // file is saved and how many destructive questions are asked.
    void leavingWithChanges_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("destructive");
        QTest::newRow("save") << QList<bool> {true} << true << true << 0;
        // Declining to save leads to a destructive discard question; accepting it leaves without
        // saving.
        QTest::newRow("discard") << QList<bool> {false, true} << true << false << 1;
        QTest::newRow("stay") << QList<bool> {false, false} << false << false << 1;
    }
    void leavingWithChanges()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(bool, leaves);
        QFETCH(bool, saved);
        QFETCH(int, destructive);
        const QString path = pathOf(QStringLiteral("Cikis.FR3"));
        ReportDesigner w(m_fx->sdm(), path, slotsMap());
        // With no changes, mayLeave agrees at once without asking anything.
        QVERIFY(w.mayLeave()); // nothing changed: no question
        // Escape drops the selection and leaves the window open
        w.model().select({{0, 0}});
        // Escape only clears the selection: result() still reads 0 and no question is asked.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.model().selection().isEmpty());
        QCOMPARE(w.result(), 0);
        QVERIFY(m_fx->ui.questions.isEmpty());
        w.model().addBand(ReportBand::Kind::PageFooter);
        for (bool a : answers)
            m_fx->ui.confirmAnswers.enqueue(a);
        QCOMPARE(w.mayLeave(), leaves);
        QCOMPARE(QFile::exists(path), saved);
        QCOMPARE(m_fx->ui.destructiveQuestions.size(), destructive);
        // Each queued answer is used by exactly one question, so the numbers of answers and
        // questions match.
        QCOMPARE(m_fx->ui.questions.size(), answers.size());
    }

    void previewLaysOutWithTheSlots()
    {
        ReportDesigner w(m_fx->sdm(), pathOf(QStringLiteral("Liste.FR3")), slotsMap());
        w.model().setCurrentBand(1);
        // chooseField adds an ADI memo to the current band, the master band, as a double-click in
        // the picker would.
        w.chooseField(QStringLiteral("frDB"), QStringLiteral("ADI"));
        QStringList texts;
        QString title;
        DesignedReportSinks::installed().preview
            = [&](TFSDM &, const PageModel &pages, const QString &t) {
                  texts = pages.texts();
                  title = t;
              };
        w.action(QStringLiteral("preview"))->trigger();
        // The preview title is the file name, and the texts hold both rows' names and the title
        // memo's "Report".
        QCOMPARE(title, QStringLiteral("Liste.FR3"));
        QVERIFY2(texts.contains(QStringLiteral("Ayşe")) && texts.contains(QStringLiteral("Mert")),
                 qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("Report")));
    }
};

// The designer is made of widgets, so this main creates a full QApplication instead of the
// GUI-less one.
QTEST_MAIN(tst_ReportDesigner)
#include "tst_reportdesigner.moc"
