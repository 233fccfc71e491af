/*
 * Unit tests for the report designer's geometry helpers and its editing model, driven by QTest
 * data tables. The free functions in DesignerGeometry are checked on plain rectangles and on a
 * small sample design. DesignerModel is checked through reset, selection, editing calls and its
 * undo stack. Most model tests start from sample(), whose two bands and three objects sit at fixed
 * page places that the expected values are computed from. Band-order tests instead build band
 * lists from short codes with bandsOf and read them back with codesOf. Designs are compared
 * through toXml, so an exact undo means identical XML.
 */
#include "reports/ui/designer/DesignerGeometry.h"
#include "reports/ui/designer/DesignerModel.h"

#include <QTest>

namespace G = DesignerGeometry;
using Handle = G::Handle;
using BKind = ReportBand::Kind;

// Registers Handle with Qt's meta-type system so that QTest::addColumn<Handle> and QFETCH can
// carry it in data rows.
Q_DECLARE_METATYPE(G::Handle)

// The designer's page without a window: what a point hits, moves and resizes with and without
// the grid, the arrow keys, where new bands go, and undo and redo giving back the design exactly.
class tst_ReportDesignerModel : public QObject
{
    Q_OBJECT

    // "T P GH M D SD GF S PF" as band kinds.
    static QVector<ReportBand> bandsOf(const QString &codes)
    {
        QVector<ReportBand> out;
        // SkipEmptyParts lets doubled or trailing spaces pass, and an empty string gives no bands
        // at all.
        for (const QString &c : codes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            ReportBand b;
            b.kind = kindOf(c);
            // The number is the band's position in the list plus one, not a count per kind. "T M"
            // gives the title stem with 1 and the master stem with 2, so names never repeat within
            // one list.
            b.name = G::bandStem(b.kind) + QString::number(out.size() + 1);
            out.append(b);
        }
        return out;
    }
    // Maps one code to its kind. Codes are case-sensitive and must match exactly.
    static BKind kindOf(const QString &code)
    {
        static const QHash<QString, BKind> kinds = {
            {QStringLiteral("T"), BKind::ReportTitle},
            {QStringLiteral("P"), BKind::PageHeader},
            {QStringLiteral("GH"), BKind::GroupHeader},
            {QStringLiteral("M"), BKind::MasterData},
            {QStringLiteral("D"), BKind::DetailData},
            {QStringLiteral("SD"), BKind::SubDetailData},
            {QStringLiteral("GF"), BKind::GroupFooter},
            {QStringLiteral("S"), BKind::Summary},
            {QStringLiteral("PF"), BKind::PageFooter},
        };
        // An unknown code is not an error here: QHash::value returns a default-constructed kind.
        return kinds.value(code);
    }
    // Uses each kind's integer value as an index into the list, so the list must follow the enum's
    // order exactly. For the known codes, codesOf(bandsOf(s)) gives back s with single spaces.
    static QString codesOf(const QVector<ReportBand> &bands)
    {
        static const QStringList codes
            = {QStringLiteral("T"),  QStringLiteral("P"), QStringLiteral("GH"),
               QStringLiteral("M"),  QStringLiteral("D"), QStringLiteral("SD"),
               QStringLiteral("GF"), QStringLiteral("S"), QStringLiteral("PF")};
        QStringList out;
        for (const ReportBand &b : bands)
            out << codes.at(int(b.kind));
        return out.join(QLatin1Char(' '));
    }

    // No margins, so that canvas places are simple: the title's area starts at y = 16, the
    // master band's at 16 + 40 + 16 = 72.
    static ReportDesign sample()
    {
        ReportDesign d;
        // Zero margins keep band areas at the page places named above. hits, rubberBand,
        // alignSelected and dragIntoAnotherBand compute their expected values from these places.
        d.marginLeftMm = d.marginTopMm = d.marginRightMm = d.marginBottomMm = 0;
        ReportBand title;
        title.kind = BKind::ReportTitle;
        title.name = QStringLiteral("ReportTitle1");
        title.height = 40;
        ReportObject memo;
        memo.name = QStringLiteral("Memo1");
        // typingIsOneStep appends to this text and compares the whole string, so it must stay the
        // same there.
        memo.text = QStringLiteral("Başlık");
        memo.rect = QRectF(10, 10, 100, 20);
        title.objects = {memo};
        ReportBand master;
        master.kind = BKind::MasterData;
        master.name = QStringLiteral("MasterData1");
        master.dataSlot = QStringLiteral("frDB");
        master.height = 20;
        // Starts as a copy of the title memo, so only name, text and rect differ between the two
        // memos.
        ReportObject field = memo;
        field.name = QStringLiteral("Memo2");
        field.text = QStringLiteral("[frDB.\"AD\"]");
        field.rect = QRectF(0, 0, 80, 18);
        ReportObject line;
        line.kind = ReportObject::Kind::Line;
        line.name = QStringLiteral("Line1");
        // Zero height makes the line flat, so hits can find it only by a reach around band y 15,
        // not by an area.
        line.rect = QRectF(0, 15, 300, 0);
        master.objects = {field, line};
        d.bands = {title, master};
        // Leaves the sample with no variables unless a test sets some.
        d.variables.clear();
        return d;
    }

private slots:
    // The eight handles sit on the corners and edge middles of (10,10,100,20): the top middle is x
    // 60 and the right middle is y 20. A point 3 off on both axes from the top-left corner still
    // picks that corner. A point 5 along the top edge picks nothing. Points inside or far away
    // give None.
    void handleAt_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<Handle>("handle");
        const QRectF r(10, 10, 100, 20);
        QTest::newRow("top left") << r << QPointF(10, 10) << Handle::TopLeft;
        QTest::newRow("top") << r << QPointF(60, 10) << Handle::Top;
        QTest::newRow("top right") << r << QPointF(110, 10) << Handle::TopRight;
        QTest::newRow("right") << r << QPointF(110, 20) << Handle::Right;
        QTest::newRow("bottom right") << r << QPointF(110, 30) << Handle::BottomRight;
        QTest::newRow("bottom") << r << QPointF(60, 30) << Handle::Bottom;
        QTest::newRow("bottom left") << r << QPointF(10, 30) << Handle::BottomLeft;
        QTest::newRow("left") << r << QPointF(10, 20) << Handle::Left;
        QTest::newRow("within reach") << r << QPointF(13, 7) << Handle::TopLeft;
        QTest::newRow("just out of reach") << r << QPointF(15, 10) << Handle::None;
        QTest::newRow("inside") << r << QPointF(60, 20) << Handle::None;
        QTest::newRow("outside") << r << QPointF(200, 200) << Handle::None;
        // on a tiny object the handles overlap: the nearest wins
        QTest::newRow("tiny corner")
            << QRectF(0, 0, 4, 4) << QPointF(3.5, 3.5) << Handle::BottomRight;
    }
    // Checks handleAt alone; no band or design is involved.
    void handleAt()
    {
        QFETCH(QRectF, rect);
        QFETCH(QPointF, point);
        QFETCH(Handle, handle);
        QCOMPARE(G::handleAt(rect, point), handle);
    }

    // Snapping applies to the resulting top-left, not to the delta. On grid 4, (10,10)+(7,3) =
    // (17,13) rounds to (16,12). On grid 8, 13 rounds up to 16. Going back to -11 gives -12. A
    // zero delta still pulls (10,10) to (8,8) on grid 8. Grid 0 means no snapping.
    void moved_data()
    {
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<double>("grid");
        QTest::addColumn<QPointF>("topLeft");
        QTest::newRow("free") << QPointF(7, 3) << 0.0 << QPointF(17, 13);
        QTest::newRow("grid 4") << QPointF(7, 3) << 4.0 << QPointF(16, 12);
        QTest::newRow("grid 8") << QPointF(7, 3) << 8.0 << QPointF(16, 16);
        QTest::newRow("back over the origin") << QPointF(-21, -21) << 4.0 << QPointF(-12, -12);
        QTest::newRow("no move, off grid start") << QPointF(0, 0) << 8.0 << QPointF(8, 8);
    }
    // Every row starts from the same rect (10,10,100,20), so topLeft is the whole expected result.
    void moved()
    {
        QFETCH(QPointF, delta);
        QFETCH(double, grid);
        QFETCH(QPointF, topLeft);
        const QRectF r = G::moved(QRectF(10, 10, 100, 20), delta, grid);
        QCOMPARE(r.topLeft(), topLeft);
        QCOMPARE(r.size(), QSizeF(100, 20)); // moving never resizes
    }

    // Only the edges a handle owns move, and then they snap. BottomRight with (13,6) on grid 4
    // puts the right edge at 123, then 124, and the bottom at 36, giving 114 by 26. Right ignores
    // the delta's y, and Top ignores its x. The left edge dragged 200 past the right stops at
    // width 2 with the right kept at 110, so x is 108. With flat true the height may reach 0.
    // BottomLeft on grid 8 turns left 5 into 8 and bottom 33 into 32.
    void resized_data()
    {
        QTest::addColumn<Handle>("handle");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<double>("grid");
        QTest::addColumn<bool>("flat");
        QTest::addColumn<QRectF>("result");
        QTest::newRow("bottom right on grid")
            << Handle::BottomRight << QPointF(13, 6) << 4.0 << false << QRectF(10, 10, 114, 26);
        QTest::newRow("top left free")
            << Handle::TopLeft << QPointF(-3, -3) << 0.0 << false << QRectF(7, 7, 103, 23);
        QTest::newRow("right only moves the right edge")
            << Handle::Right << QPointF(5, 50) << 0.0 << false << QRectF(10, 10, 105, 20);
        QTest::newRow("top only moves the top edge")
            << Handle::Top << QPointF(50, -2) << 0.0 << false << QRectF(10, 8, 100, 22);
        QTest::newRow("left past the right edge stops at the minimum")
            << Handle::Left << QPointF(200, 0) << 0.0 << false << QRectF(108, 10, 2, 20);
        QTest::newRow("a line may become flat")
            << Handle::Bottom << QPointF(0, -30) << 0.0 << true << QRectF(10, 10, 100, 0);
        QTest::newRow("bottom left on grid 8")
            << Handle::BottomLeft << QPointF(-5, 3) << 8.0 << false << QRectF(8, 10, 102, 22);
    }
    // Every row resizes the same rect (10,10,100,20), so each expected result comes from that
    // start.
    void resized()
    {
        QFETCH(Handle, handle);
        QFETCH(QPointF, delta);
        QFETCH(double, grid);
        QFETCH(bool, flat);
        QFETCH(QRectF, result);
        QCOMPARE(G::resized(QRectF(10, 10, 100, 20), handle, delta, grid, flat), result);
    }

    // With grid 8 passed to nudged, a plain arrow moves by 1. Ctrl moves by a whole step without
    // snapping, so 10 - 8 = 2. Shift changes size instead of position: down and right grow, up and
    // left shrink. Shift with Ctrl changes size by a step. A height already at 2 does not shrink,
    // which matches resized's minimum.
    void nudged_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QRectF>("start");
        QTest::addColumn<QRectF>("result");
        const QRectF r(10, 10, 100, 20);
        // The column is int, so modifiers travel as int and are turned back into
        // Qt::KeyboardModifiers at the call.
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        QTest::newRow("right one unit")
            << int(Qt::Key_Right) << none << r << QRectF(11, 10, 100, 20);
        QTest::newRow("up one unit") << int(Qt::Key_Up) << none << r << QRectF(10, 9, 100, 20);
        QTest::newRow("left a grid step")
            << int(Qt::Key_Left) << ctrl << r << QRectF(2, 10, 100, 20);
        QTest::newRow("shift down grows")
            << int(Qt::Key_Down) << shift << r << QRectF(10, 10, 100, 21);
        QTest::newRow("shift left shrinks")
            << int(Qt::Key_Left) << shift << r << QRectF(10, 10, 99, 20);
        QTest::newRow("shift ctrl right grows a step")
            << int(Qt::Key_Right) << (shift | ctrl) << r << QRectF(10, 10, 108, 20);
        QTest::newRow("shrinking stops at the minimum")
            << int(Qt::Key_Up) << shift << QRectF(0, 0, 10, 2) << QRectF(0, 0, 10, 2);
        QTest::newRow("other keys do nothing") << int(Qt::Key_A) << none << r << r;
    }
    void nudged()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QRectF, start);
        QFETCH(QRectF, result);
        // The grid step is passed here as 8 and is not stored in the rows, so every Ctrl row
        // assumes 8.
        QCOMPARE(G::nudged(start, key, Qt::KeyboardModifiers(modifiers), 8), result);
    }

    // Expected values follow sample(). Each band has a 16-high strip above its area with no
    // objects in it: the title's area runs 16 to 56, the master's 72 to 92. The title memo covers
    // page y 26 to 46, so (50,30) hits it. (300,55) is 1 above the title's bottom and reports edge
    // 0 while still in band 0. The line sits at page y 72 + 15 = 87, so (200,85) still hits it.
    void hits_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("objectBand");
        QTest::addColumn<int>("object");
        QTest::newRow("title caption") << QPointF(50, 5) << 0 << -1 << -1 << -1;
        QTest::newRow("title memo") << QPointF(50, 30) << 0 << -1 << 0 << 0;
        QTest::newRow("title empty place") << QPointF(300, 30) << 0 << -1 << -1 << -1;
        QTest::newRow("title lower edge") << QPointF(300, 55) << 0 << 0 << -1 << -1;
        QTest::newRow("master memo") << QPointF(10, 75) << 1 << -1 << 1 << 0;
        // a flat line is hit within reach of its place
        QTest::newRow("near the line") << QPointF(200, 85) << 1 << -1 << 1 << 1;
        QTest::newRow("master lower edge") << QPointF(500, 91) << 1 << 1 << -1 << -1;
        QTest::newRow("below every band") << QPointF(50, 200) << -1 << -1 << -1 << -1;
    }
    // bandAt, bandEdgeAt and objectAt are asked about the same point, so one row pins all three
    // answers; -1 means no hit.
    void hits()
    {
        QFETCH(QPointF, point);
        QFETCH(int, band);
        QFETCH(int, edge);
        QFETCH(int, objectBand);
        QFETCH(int, object);
        const ReportDesign d = sample();
        QCOMPARE(G::bandAt(d, point), band);
        QCOMPARE(G::bandEdgeAt(d, point), edge);
        const G::ObjectRef hit = G::objectAt(d, point);
        QCOMPARE(hit.band, objectBand);
        QCOMPARE(hit.object, object);
    }

    void rubberBand()
    {
        const ReportDesign d = sample();
        // across the title memo and the master's memo, not reaching the line's reach
        const QVector<G::ObjectRef> in = G::objectsIn(d, QRectF(QPointF(60, 80), QPointF(5, 20)));
        QCOMPARE(in, (QVector<G::ObjectRef> {{0, 0}, {1, 0}}));
    }

    // current is what setCurrentBand receives (-1 for none), and at is addBand's return: the new
    // band's index, or -1 when refused. The rows expect one title on top and one page header after
    // it. A group header goes just before its master, which is the current one when set. Details
    // go after the master and before sub details, and group footers after the details, a new one
    // innermost. Summary and page footer come last.
    void bandOrder_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("at");
        QTest::newRow("page header after the title") << "T M"
                                                     << "P" << -1 << "T P M" << 1;
        QTest::newRow("title on top") << "P M"
                                      << "T" << -1 << "T P M" << 0;
        QTest::newRow("summary before the page footer") << "T P M PF"
                                                        << "S" << -1 << "T P M S PF" << 3;
        QTest::newRow("page footer at the end") << "T M S"
                                                << "PF" << -1 << "T M S PF" << 3;
        QTest::newRow("group header before its master") << "T M PF"
                                                        << "GH" << -1 << "T GH M PF" << 1;
        QTest::newRow("a second group header is the inner one") << "T GH M PF"
                                                                << "GH" << 2 << "T GH GH M PF" << 2;
        QTest::newRow("detail after the master") << "T M S"
                                                 << "D" << -1 << "T M D S" << 2;
        QTest::newRow("sub detail after the details") << "T M D S"
                                                      << "SD" << -1 << "T M D SD S" << 3;
        QTest::newRow("another detail before the sub details") << "T M D SD S"
                                                               << "D" << -1 << "T M D D SD S" << 3;
        QTest::newRow("group footer after the details") << "T GH M D S"
                                                        << "GF" << -1 << "T GH M D GF S" << 4;
        QTest::newRow("new group footer is the innermost, first")
            << "T GH GH M D GF S"
            << "GF" << 0 << "T GH GH M D GF GF S" << 5;
        QTest::newRow("another master block before summary and footer")
            << "T M S PF"
            << "M" << -1 << "T M M S PF" << 2;
        QTest::newRow("group header of the current master") << "T M D M PF"
                                                            << "GH" << 3 << "T M D GH M PF" << 3;
        QTest::newRow("detail of the current master, from its group footer")
            << "M GF M D GF"
            << "D" << 1 << "M D GF M D GF" << 1;
        QTest::newRow("group header without a master") << "T S"
                                                       << "GH" << -1 << "T GH S" << 1;
        QTest::newRow("a second page header is refused") << "T P M"
                                                         << "P" << -1 << "T P M" << -1;
        QTest::newRow("a second summary is refused") << "M S"
                                                     << "S" << -1 << "M S" << -1;
    }
    void bandOrder()
    {
        QFETCH(QString, before);
        QFETCH(QString, kind);
        QFETCH(int, current);
        QFETCH(QString, after);
        QFETCH(int, at);
        ReportDesign d;
        d.bands = bandsOf(before);
        DesignerModel model;
        model.reset(d);
        model.setCurrentBand(current);
        // A refused kind returns -1 and must leave both the band list and the modified flag as
        // they were, as the next two compares check.
        QCOMPARE(model.addBand(kindOf(kind)), at);
        QCOMPARE(codesOf(model.design().bands), after);
        QCOMPARE(model.isModified(), at >= 0);
        if (at >= 0) {
            // named after its kind with the first free number
            const QString stem = G::bandStem(kindOf(kind));
            QVERIFY(model.design().bands.at(at).name.startsWith(stem));
            // freeName is asked of d, the design before the insert, so the new band takes the
            // first name that was free before it existed.
            QCOMPARE(model.design().bands.at(at).name, G::freeName(d, stem));
        }
    }

    // Each change is one step; undo gives back the XML before it, redo the XML after it.
    void undoRedoExact_data()
    {
        QTest::addColumn<int>("change");
        // The row index is the change number used by the switch in undoRedoExact, so this list and
        // the cases must keep the same order.
        const char *names[] = {"add band",
                               "remove band",
                               "band height",
                               "band properties",
                               "add object",
                               "field memo",
                               "object properties",
                               "nudge",
                               "resize key",
                               "move",
                               "resize",
                               "delete selection",
                               "paste",
                               "page",
                               "variables",
                               "drag",
                               "band drag"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i;
    }
    void undoRedoExact()
    {
        QFETCH(int, change);
        DesignerModel model;
        ReportDesign d = sample();
        // Gives the start one variable, so that setVariables in case 14 replaces it and the XML
        // changes.
        d.setVariable(QStringLiteral("MFIELD"), QStringLiteral("ID"));
        model.reset(d);
        // Selects the master memo and the title memo, so the nudge, move, delete, copy and drag
        // cases act across two bands.
        model.select({{1, 0}, {0, 0}});
        const QString before = model.design().toXml();
        QVERIFY(!model.isModified());
        switch (change) {
        case 0:
            model.addBand(BKind::PageFooter);
            break;
        case 1:
            // Removes the title band, which holds a selected object; the loop at the end checks
            // the selection no longer refers to it.
            model.removeBand(0);
            break;
        case 2:
            model.setBandHeight(1, 33);
            break;
        case 3: {
            ReportBand b = model.design().bands.at(1);
            b.dataSlot = QStringLiteral("frDB4");
            b.startNewPage = true;
            model.setBandProperties(1, b);
            break;
        }
        case 4: {
            ReportObject frame;
            frame.kind = ReportObject::Kind::Frame;
            frame.rect = QRectF(5, 5, 50, 10);
            const G::ObjectRef ref = model.addObject(1, frame);
            // sample() has no frame, so the first free frame name is Frame1.
            QCOMPARE(model.object(ref)->name, QStringLiteral("Frame1"));
            break;
        }
        case 5:
            model.addFieldMemo(1, QStringLiteral("frDB"), QStringLiteral("TUTAR"), {31, 3});
            break;
        case 6: {
            ReportObject o = *model.object({0, 0});
            o.bold = true;
            o.format = QStringLiteral("%2.2n");
            o.fill = QColor(Qt::yellow);
            model.setObject({0, 0}, o);
            break;
        }
        case 7:
            model.nudgeSelected(Qt::Key_Right, Qt::ControlModifier);
            break;
        case 8:
            model.nudgeSelected(Qt::Key_Down, Qt::ShiftModifier);
            break;
        case 9:
            model.moveSelected({5, 5});
            break;
        case 10:
            // Narrows the line, which is not selected, from 300 to 200 by its right handle.
            model.resizeObject({1, 1}, Handle::Right, {-100, 0});
            break;
        case 11:
            model.removeSelected();
            break;
        case 12:
            // Copying adds no step of its own: only the paste may, since the count must be 1.
            model.paste(model.copySelection(), 1);
            break;
        case 13: {
            ReportDesign page = model.design();
            page.landscape = true;
            page.marginLeftMm = 5;
            model.setPage(page);
            break;
        }
        case 14:
            model.setVariables({{QStringLiteral("SQLD"), QStringLiteral("SELECT 1")}});
            break;
        case 15:
            // Moves between beginGesture and endGesture are to be kept as one step, labelled by
            // the text given to endGesture.
            model.beginGesture();
            model.dragSelection({3, 3});
            model.dragSelection({9, 9});
            model.endGesture(QStringLiteral("Taşı"));
            break;
        case 16:
            model.beginGesture();
            model.dragBandHeight(0, 13);
            model.endGesture(QStringLiteral("Bant"));
            break;
        }
        const QString after = model.design().toXml();
        QVERIFY(after != before);
        // Exactly one step per change, so any extra helper step recorded by a change fails here.
        QCOMPARE(model.undoStack()->count(), 1);
        QVERIFY(model.isModified());
        model.undoStack()->undo();
        // XML equality makes the undo exact down to every property, name and band order.
        QCOMPARE(model.design().toXml(), before);
        QVERIFY(!model.isModified());
        model.undoStack()->redo();
        QCOMPARE(model.design().toXml(), after);
        // the selection never points past the objects
        for (const G::ObjectRef &r : model.selection())
            QVERIFY(model.object(r));
    }

    // Mixes band, object, nudge and delete steps. The field memo goes into band 1, the group
    // header just inserted before the master. Undoing everything must give back the start, and
    // redoing everything the end, both as exact XML.
    void undoWholeSessionBackToTheStart()
    {
        DesignerModel model;
        model.reset(sample());
        const QString start = model.design().toXml();
        model.addBand(BKind::GroupHeader);
        model.addFieldMemo(1, QStringLiteral("frDB"), QStringLiteral("GRUP"), {0, 0});
        model.nudgeSelected(Qt::Key_Right, Qt::NoModifier);
        model.select({{0, 0}});
        model.removeSelected();
        const QString end = model.design().toXml();
        while (model.undoStack()->canUndo())
            model.undoStack()->undo();
        QCOMPARE(model.design().toXml(), start);
        while (model.undoStack()->canRedo())
            model.undoStack()->redo();
        QCOMPARE(model.design().toXml(), end);
    }

    // Each dragSelection gets the offset from where the gesture began, not from the last call: ten
    // calls ending at 10 move x by 10 in total. Snapping is on after reset with grid 4, so y 10,
    // with no offset, still lands on 12.
    void dragSnapsAndIsOneStep()
    {
        DesignerModel model;
        model.reset(sample());
        model.select({{0, 0}});
        model.beginGesture();
        for (double x = 1; x <= 10; ++x)
            model.dragSelection({x, 0});
        model.endGesture(QStringLiteral("Taşı"));
        // 10 + 10 = 20 lands on the grid of 4
        QCOMPARE(model.object({0, 0})->rect, QRectF(20, 12, 100, 20));
        QCOMPARE(model.undoStack()->count(), 1);

        // a drag that ends where it started leaves no step behind
        model.setSnapToGrid(false);
        model.beginGesture();
        model.dragSelection({30, 30});
        model.dragSelection({0, 0});
        model.endGesture(QStringLiteral("Taşı"));
        QCOMPARE(model.undoStack()->count(), 1);
    }

    // Every call passes the same key "text:0:0". The expected count of 1 shows that setObject
    // calls with an equal key merge into one undo step, so the six keystrokes undo together.
    void typingIsOneStep()
    {
        DesignerModel model;
        model.reset(sample());
        const QString before = model.design().toXml();
        ReportObject o = *model.object({0, 0});
        for (const QChar c : QStringLiteral("[Date]")) {
            o.text += c;
            model.setObject({0, 0}, o, QStringLiteral("text:0:0"));
        }
        QCOMPARE(model.object({0, 0})->text, QStringLiteral("Başlık[Date]"));
        QCOMPARE(model.undoStack()->count(), 1);
        model.undoStack()->undo();
        QCOMPARE(model.design().toXml(), before);
    }

    // Pasted into the band it was copied from, each object gets the next free name of its stem:
    // Memo1 and Memo2 exist, so Memo3, then Line2. It is also shifted by one grid step, (0,0) to
    // (4,4). The returned refs become the selection.
    void pasteGivesNewNamesAndShifts()
    {
        DesignerModel model;
        model.reset(sample());
        model.select({{1, 0}, {1, 1}});
        const QString clip = model.copySelection();
        const QVector<G::ObjectRef> pasted = model.paste(clip, 1);
        QCOMPARE(pasted.size(), 2);
        QCOMPARE(model.selection(), pasted);
        const ReportObject *memo = model.object(pasted.at(0));
        QCOMPARE(memo->name, QStringLiteral("Memo3"));
        QCOMPARE(memo->text, QStringLiteral("[frDB.\"AD\"]"));
        // over its original: shifted by a grid step
        QCOMPARE(memo->rect, QRectF(4, 4, 80, 18));
        QCOMPARE(model.object(pasted.at(1))->name, QStringLiteral("Line2"));
        // into another band the place stays
        const QVector<G::ObjectRef> again = model.paste(clip, 0);
        QCOMPARE(model.object(again.at(0))->rect, QRectF(0, 0, 80, 18));
        // Text that is not a copied selection yields no refs.
        QVERIFY(model.paste(QStringLiteral("<not ours/>"), 0).isEmpty());

        // into another design the names stay where they are free
        DesignerModel other;
        // The starter design has neither name in use, judging by the expected results, so the
        // clip's names are kept.
        other.reset(ReportDesign::starter());
        const QVector<G::ObjectRef> there = other.paste(clip, 1);
        QCOMPARE(other.object(there.at(0))->name, QStringLiteral("Memo2"));
        QCOMPARE(other.object(there.at(1))->name, QStringLiteral("Line1"));
    }

    // The first selected object is the reference and does not move. Edges are matched on the page.
    // The title memo's top is 16 + 10 = 26, so the master memo's top becomes 26 - 72 = -46 in its
    // band. Its bottom meets 16 + 30 = 46, so its top is 46 - 18 - 72 = -44. Rights puts its right
    // edge at 110, giving x 30.
    void alignSelected_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QRectF>("title");
        QTest::addColumn<QRectF>("master");
        // the title memo (10,10,100,20) is first; the master memo (0,0,80,18) follows it
        QTest::newRow("lefts") << int(DesignerModel::Align::Lefts) << QRectF(10, 10, 100, 20)
                               << QRectF(10, 0, 80, 18);
        QTest::newRow("rights") << int(DesignerModel::Align::Rights) << QRectF(10, 10, 100, 20)
                                << QRectF(30, 0, 80, 18);
        // across bands the edges meet on the page: 16 + 10 - 72 = -46
        QTest::newRow("tops") << int(DesignerModel::Align::Tops) << QRectF(10, 10, 100, 20)
                              << QRectF(0, -46, 80, 18);
        QTest::newRow("bottoms") << int(DesignerModel::Align::Bottoms) << QRectF(10, 10, 100, 20)
                                 << QRectF(0, -44, 80, 18);
        QTest::newRow("widths") << int(DesignerModel::Align::Widths) << QRectF(10, 10, 100, 20)
                                << QRectF(0, 0, 100, 18);
        QTest::newRow("heights") << int(DesignerModel::Align::Heights) << QRectF(10, 10, 100, 20)
                                 << QRectF(0, 0, 80, 20);
    }
    void alignSelected()
    {
        QFETCH(int, how);
        QFETCH(QRectF, title);
        QFETCH(QRectF, master);
        DesignerModel model;
        model.reset(sample());
        model.select({{0, 0}, {1, 0}});
        model.alignSelected(DesignerModel::Align(how));
        QCOMPARE(model.object({0, 0})->rect, title);
        QCOMPARE(model.object({1, 0})->rect, master);
        // All selected objects change in one step, whatever their bands.
        QCOMPARE(model.undoStack()->count(), 1);
    }

    // The band under the dragged object's middle takes it. The memo leaves the title and is
    // appended as the master's third object with its name kept.
    void dragIntoAnotherBand()
    {
        DesignerModel model;
        model.reset(sample());
        const QString before = model.design().toXml();
        model.select({{0, 0}});
        model.beginGesture();
        // the memo's middle (y 16 + 20 = 36) goes to 36 + 48 = 84: in the master band (72 to 92)
        model.dragSelection({0, 48});
        model.endGesture(QStringLiteral("Taşı"));
        QVERIFY(model.design().bands.at(0).objects.isEmpty());
        QCOMPARE(model.design().bands.at(1).objects.size(), 3);
        const ReportObject &moved = model.design().bands.at(1).objects.at(2);
        QCOMPARE(moved.name, QStringLiteral("Memo1"));
        // dragged to (12, 60) on the grid of the title, 16 + 60 = 76 on the page: 4 below the
        // master band's top, where it stays
        QCOMPARE(moved.rect, QRectF(12, 4, 100, 20));
        // The selection and the current band follow the object to its new place, so later edits
        // act on it there.
        QCOMPARE(model.selection(), (QVector<G::ObjectRef> {{1, 2}}));
        QCOMPARE(model.currentBand(), 1);
        model.undoStack()->undo();
        // One undo gives back both bands, so the move between bands is a single step.
        QCOMPARE(model.design().toXml(), before);
    }

    // A barcode at y 4 with height 40 reaches 44, so band 1 grows from 20 to 44. The growth
    // belongs to the same step, so one undo gives back 20.
    void insertingGrowsTheBand()
    {
        DesignerModel model;
        model.reset(sample());
        ReportObject code;
        code.kind = ReportObject::Kind::Barcode;
        code.rect = QRectF(0, 4, 160, 40);
        model.addObject(1, code);
        QCOMPARE(model.design().bands.at(1).height, 44.0);
        model.undoStack()->undo();
        QCOMPARE(model.design().bands.at(1).height, 20.0);
    }

    // Selected objects move as a block and keep their own order, A before C. They go after B and D
    // to the front, or before them to the back. selected is A's expected index afterwards.
    void frontAndBack_data()
    {
        QTest::addColumn<bool>("toFront");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("selected");
        QTest::newRow("to front") << true << QStringList {"B", "D", "A", "C"} << 2;
        QTest::newRow("to back") << false << QStringList {"A", "C", "B", "D"} << 0;
    }
    void frontAndBack()
    {
        QFETCH(bool, toFront);
        QFETCH(QStringList, order);
        QFETCH(int, selected);
        ReportDesign d;
        d.bands.resize(1);
        for (const char *name : {"A", "B", "C", "D"}) {
            ReportObject o;
            o.name = QLatin1String(name);
            d.bands[0].objects.append(o);
        }
        DesignerModel model;
        model.reset(d);
        // The selection lists C before A. After bringSelected the first entry refers to A, which
        // the test checks by name and index.
        model.select({{0, 2}, {0, 0}});
        model.bringSelected(toFront);
        QStringList names;
        for (const ReportObject &o : model.design().bands.at(0).objects)
            names << o.name;
        QCOMPARE(names, order);
        // the same objects stay selected at their new places
        QCOMPARE(model.selection().size(), 2);
        QCOMPARE(model.object(model.selection().at(0))->name, QStringLiteral("A"));
        QCOMPARE(model.selection().at(0).object, selected);
    }

    // Three objects in two bands, listed out of order, go in one removeSelected. Both bands must
    // end empty, so each ref must reach its own object even though removing one shifts later
    // indices in the same band.
    void deleteAcrossBands()
    {
        DesignerModel model;
        model.reset(sample());
        model.select({{1, 0}, {0, 0}, {1, 1}});
        model.removeSelected();
        QVERIFY(model.design().bands.at(0).objects.isEmpty());
        QVERIFY(model.design().bands.at(1).objects.isEmpty());
        QVERIFY(model.selection().isEmpty());
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_ReportDesignerModel)
#include "tst_reportdesignermodel.moc"
