// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "drawwidget.h"
#include "paintcounter.h"
#include "repaintwatch.h"
#include "testsupport.h"

#include <QApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QtMath>

#include <functional>
#include <iterator>
#include <utility>

using TestSupport::isNear;
using TestSupport::sendMouse;

// One mouse event for the test tables. As in Qt, button is the one whose change caused the event
// and buttons are those down after it: a press includes its own button, a release leaves it out,
// and a move has no causing button.
struct MouseStep
{
    QEvent::Type type;
    QPoint pos;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
};
using MouseSteps = QVector<MouseStep>;
// One recorded entry: its type and two points, as x1, y1, x2, y2.
using Entries = QVector<QPair<int, QLine>>;
// QTest can put a type into a table column, and QFETCH can read it back, only when it is declared
// as a metatype. Shape and ShapeType have their declarations in testsupport.h.
Q_DECLARE_METATYPE(MouseSteps)
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(EllipseAnchor)

namespace {

// Held names the buttons that were down before. A right press during a left drag, press(30, 30,
// Qt::RightButton, Qt::LeftButton), is sent with both buttons down.
MouseStep press(
    int x, int y, Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons held = Qt::NoButton)
{
    return { QEvent::MouseButtonPress, { x, y }, button, held | button };
}

MouseStep move(int x, int y, Qt::MouseButtons held = Qt::LeftButton)
{
    return { QEvent::MouseMove, { x, y }, Qt::NoButton, held };
}

// The released button must not be in stillHeld; the default means that no button is left down and
// the drag is over.
MouseStep release(int x, int y, Qt::MouseButton button = Qt::LeftButton,
    Qt::MouseButtons stillHeld = Qt::NoButton)
{
    return { QEvent::MouseButtonRelease, { x, y }, button, stillHeld };
}

// Qt sends this event in place of the second press, so a full double-click in a table is press,
// release, doubleClick, release.
MouseStep doubleClick(int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    return { QEvent::MouseButtonDblClick, { x, y }, button, button };
}

// The QLine merely carries the two points, first point first, and keeps the direction of the drag.
// Radii and ellipse anchor stay as a new Shape has them; tests that need others set them
// afterwards.
Shape shapeOf(ShapeType type, QLine points, QPen pen = QPen(Qt::red, 4), QBrush brush = QBrush())
{
    Shape shape;
    shape.type = type;
    shape.x1 = points.x1();
    shape.y1 = points.y1();
    shape.x2 = points.x2();
    shape.y2 = points.y2();
    shape.pen = pen;
    shape.brush = brush;
    return shape;
}

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QSize canvasSize(200, 150);

// What an empty canvas shows, with calls of a plain QPainter drawn over it in
// the canvas's render hints: the picture the canvas must match pixel for pixel.
QImage plainPicture(const std::function<void(QPainter &)> &draw,
    const QPen &pen = QPen(Qt::black, 1), const QBrush &brush = QBrush())
{
    // The canvas's own empty picture supplies the background, size and image format, so a
    // comparison with canvasPicture() can differ only in what was drawn. QImage also counts two
    // pictures of different formats as unequal.
    QImage image = TestSupport::drawingPicture({}, canvasSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen);
    painter.setBrush(brush);
    draw(painter);
    return image;
}

QImage canvasPicture(const QList<Shape> &shapes)
{
    return TestSupport::drawingPicture(shapes, canvasSize);
}

} // namespace

// Checks the canvas by the entries that mouse events record, by its pixels against those of a
// plain QPainter, and by the repaints it causes, with PaintCounter and RepaintWatch. The tests set
// canvas.current, the template for new shapes, and the list directly, where the program would go
// through its tool bars. No canvas is shared between tests.
class TestDrawWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::installMessageLog();
        // The run at twice the density is worth nothing at one.
        const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
        // With the variable at 2 the application must report a device pixel ratio of 2. A mismatch
        // fails here, and QTest then skips the test functions. Without the variable whatever
        // density is in force will do.
        if (!scale.isEmpty())
            QCOMPARE(qApp->devicePixelRatio(), scale.toDouble());
    }
    // QTest calls this after each row of a table, so a Qt warning fails the row that caused it and
    // is not left for the next.
    void cleanup() { VERIFY_NO_WARNINGS(); }

    void startsEmptyAndUnarmed();
    void clearShapesKeepsTheTemplate();
    void mouseInput_data();
    void mouseInput();
    void painting_data();
    void painting();
    void previewNeedsBothPointsSet_data();
    void previewNeedsBothPointsSet();
    void secondButtonDrawsNothingFromTheCorner();
    void finishedShapeIsNotPaintedAgain();
    void hidingTheCanvasEndsTheDrag();
    void noStrayMarkBeforeTheFirstDrag();
    void entriesKeepTheirPen();
    void aBurstOfMovesCostsOnePaint_data();
    void aBurstOfMovesCostsOnePaint();
    void mouseEventsRepaintWhatTheyChange_data();
    void mouseEventsRepaintWhatTheyChange();
    void partialRepaintsFollowEveryChange();
    void repaintsQtAsksForTakeWholeOutlines_data();
    void repaintsQtAsksForTakeWholeOutlines();
    void aMoveAcrossADashedOutlineRepaintsLittle_data();
    void aMoveAcrossADashedOutlineRepaintsLittle();
    void aRegionQtCutsShortIsAskedForOnce();
    void paperBehindTheDrawing_data();
    void paperBehindTheDrawing();

private:
    QImage paint(DrawWidget &canvas);
};

// Gives the canvas the size of canvasSize and paints it at once, whether it is shown or not. The
// picture includes the shape being drawn as well as the list, which the preview tests build on.
QImage TestDrawWidget::paint(DrawWidget &canvas)
{
    canvas.resize(200, 150);
    return canvas.grab().toImage();
}

void TestDrawWidget::startsEmptyAndUnarmed()
{
    DrawWidget canvas;
    QVERIFY(canvas.shapes.isEmpty());
    QCOMPARE(canvas.current.type, ShapeType::None);
    // A point at (-1, -1) counts as not set. The preview and the first press depend on this, so
    // the initial values are part of what is checked.
    QCOMPARE(QLine(canvas.current.x1, canvas.current.y1, canvas.current.x2, canvas.current.y2),
        QLine(-1, -1, -1, -1));
    QCOMPARE(canvas.current.pen, QPen());
    QCOMPARE(canvas.current.brush, QBrush());
    QCOMPARE(canvas.current.ellipseAnchor, EllipseAnchor::Center);
    QCOMPARE(canvas.current.radiusX, 9);
    QCOMPARE(canvas.current.radiusY, 9);
    // Without tracking, Qt delivers moves to the canvas only while a button is down.
    QVERIFY(!canvas.hasMouseTracking());

    const QImage image = paint(canvas);
    // The middle of the canvas serves as the reference colour. The places compared with it include
    // the top left corner, where a mark drawn from unset points would show.
    const QColor background = image.pixelColor(100, 75);
    for (QPoint p : { QPoint(0, 0), QPoint(1, 1), QPoint(199, 149) })
        QCOMPARE(image.pixelColor(p), background);
}

// Clearing empties the list and puts the tool down, but leaves the rest of the template alone:
// points, pen, brush, anchor and radii. Each of these is given a value other than the default, so
// a reset of one of them would be noticed.
void TestDrawWidget::clearShapesKeepsTheTemplate()
{
    DrawWidget canvas;
    canvas.current
        = shapeOf(ShapeType::Ellipse, QLine(1, 2, 3, 4), QPen(Qt::blue, 3), QBrush(Qt::green));
    canvas.current.ellipseAnchor = EllipseAnchor::Diagonal;
    canvas.current.radiusX = 4;
    canvas.shapes << canvas.current << canvas.current;

    canvas.clearShapes();
    QVERIFY(canvas.shapes.isEmpty());
    QCOMPARE(canvas.current.type, ShapeType::None);
    QCOMPARE(QLine(canvas.current.x1, canvas.current.y1, canvas.current.x2, canvas.current.y2),
        QLine(1, 2, 3, 4));
    QCOMPARE(canvas.current.pen, QPen(Qt::blue, 3));
    QCOMPARE(canvas.current.brush, QBrush(Qt::green));
    QCOMPARE(canvas.current.ellipseAnchor, EllipseAnchor::Diagonal);
    QCOMPARE(canvas.current.radiusX, 4);

    // Clearing an empty list must be possible too, as a user can do it twice in a row.
    canvas.clearShapes();
    QVERIFY(canvas.shapes.isEmpty());
}

// Each row is a tool, the events sent to the canvas and the entries that must be in the list
// afterwards, in order. An entry's first point is where the drag began and its second where the
// event that recorded it took place.
void TestDrawWidget::mouseInput_data()
{
    QTest::addColumn<ShapeType>("type");
    QTest::addColumn<MouseSteps>("steps");
    QTest::addColumn<Entries>("entries");

    const auto entry = [](ShapeType type, int x1, int y1, int x2, int y2) {
        return qMakePair(int(type), QLine(x1, y1, x2, y2));
    };
    // The entry joins the press at (10, 10) to the release at (40, 30); the two moves between them
    // leave nothing in the list for the tools that record at the release.
    const MouseSteps drag = { press(10, 10), move(20, 15), move(30, 25), release(40, 30) };
    const Entries none;

    QTest::newRow("no tool ignores the mouse") << ShapeType::None << drag << none;
    // These four tools record one entry a drag. The point tool adds one at each event and has rows
    // of its own below.
    for (ShapeType type :
        { ShapeType::Line, ShapeType::Rect, ShapeType::RoundedRect, ShapeType::Ellipse }) {
        QTest::addRow("drag, kind %d", int(type))
            << type << drag << Entries { entry(type, 10, 10, 40, 30) };
    }
    // This row and the next hold that drawing does not depend on the left button.
    QTest::newRow("right button draws")
        << ShapeType::Rect
        << MouseSteps { press(5, 6, Qt::RightButton), move(9, 9, Qt::RightButton),
               release(50, 60, Qt::RightButton) }
        << Entries { entry(ShapeType::Rect, 5, 6, 50, 60) };
    QTest::newRow("middle button draws")
        << ShapeType::Ellipse
        << MouseSteps { press(5, 6, Qt::MiddleButton), move(9, 9, Qt::MiddleButton),
               release(50, 60, Qt::MiddleButton) }
        << Entries { entry(ShapeType::Ellipse, 5, 6, 50, 60) };
    // A drag needs no move: press and release at the same place still record an entry, with both
    // points equal.
    QTest::newRow("click without moving records a line")
        << ShapeType::Line << MouseSteps { press(7, 8), release(7, 8) }
        << Entries { entry(ShapeType::Line, 7, 8, 7, 8) };
    // Here n is the number of moves: two moves, the press and the release make four entries. Each
    // keeps the press, (5, 5), as its first point and has its own place as the second. The release
    // adds an entry even where the last move already stood.
    QTest::newRow("free-hand stroke appends n + 2 points")
        << ShapeType::Point << MouseSteps { press(5, 5), move(6, 7), move(9, 9), release(9, 9) }
        << Entries { entry(ShapeType::Point, 5, 5, 5, 5), entry(ShapeType::Point, 5, 5, 6, 7),
               entry(ShapeType::Point, 5, 5, 9, 9), entry(ShapeType::Point, 5, 5, 9, 9) };
    QTest::newRow("double-click records two rectangles")
        << ShapeType::Rect
        << MouseSteps { press(12, 13), release(12, 13), doubleClick(12, 13), release(12, 13) }
        << Entries { entry(ShapeType::Rect, 12, 13, 12, 13),
               entry(ShapeType::Rect, 12, 13, 12, 13) };
    // Both presses and both releases add a point at the same place, and duplicates are kept: four
    // equal entries.
    QTest::newRow("double-click records four points")
        << ShapeType::Point
        << MouseSteps { press(12, 13), release(12, 13), doubleClick(12, 13), release(12, 13) }
        << Entries(4, entry(ShapeType::Point, 12, 13, 12, 13));
    // Coordinates are stored as they come, neither clipped to the canvas nor moved to its edge, so
    // a line keeps its true slope.
    QTest::newRow("drag leaving the canvas keeps outside coordinates")
        << ShapeType::Line << MouseSteps { press(10, 10), move(-30, 500), release(-40, 900) }
        << Entries { entry(ShapeType::Line, 10, 10, -40, 900) };
    QTest::newRow("release without a press records nothing")
        << ShapeType::Rect << MouseSteps { move(20, 20), release(30, 30) } << none;
    // The release stands where an unset point would, at (-1, -1). The entry must be recorded all
    // the same, so the decision cannot rest on the value of the second point.
    QTest::newRow("release at (-1, -1) still records")
        << ShapeType::Rect << MouseSteps { press(10, 10), move(-1, -1), release(-1, -1) }
        << Entries { entry(ShapeType::Rect, 10, 10, -1, -1) };
    // Each release records a shape; both start at the second press.
    QTest::newRow("second button moves the first point")
        << ShapeType::Line
        << MouseSteps { press(10, 10), move(20, 20), press(30, 30, Qt::RightButton, Qt::LeftButton),
               release(40, 40, Qt::LeftButton, Qt::RightButton), release(50, 50, Qt::RightButton) }
        << Entries { entry(ShapeType::Line, 30, 30, 40, 40),
               entry(ShapeType::Line, 30, 30, 50, 50) };
    // The right press moves the start to (30, 30), and the right release at (40, 40) records the
    // first rectangle. The left button is still down, so the drag goes on from the same start, and
    // its release at (80, 90) records the second. The moves add nothing.
    QTest::newRow("second button, rectangles dragged on after each release")
        << ShapeType::Rect
        << MouseSteps { press(10, 10), move(20, 20), press(30, 30, Qt::RightButton, Qt::LeftButton),
               move(35, 45, Qt::LeftButton | Qt::RightButton),
               release(40, 40, Qt::RightButton, Qt::LeftButton), move(60, 70),
               release(80, 90, Qt::LeftButton) }
        << Entries { entry(ShapeType::Rect, 30, 30, 40, 40),
               entry(ShapeType::Rect, 30, 30, 80, 90) };
}

void TestDrawWidget::mouseInput()
{
    QFETCH(ShapeType, type);
    QFETCH(MouseSteps, steps);
    QFETCH(Entries, entries);

    DrawWidget canvas;
    canvas.resize(100, 100);
    canvas.current.type = type;
    canvas.current.pen = QPen(Qt::green, 2);
    // The events go straight to the canvas, one after another and without a pass of the event
    // loop, so what is tested here is the recording and not the painting.
    for (const MouseStep &step : steps)
        sendMouse(&canvas, step.type, step.pos, step.button, step.buttons);

    // The types are turned into numbers and the points into lines, so that QCOMPARE can compare
    // the two lists as a whole, their lengths and order included.
    Entries recorded;
    for (const Shape &shape : std::as_const(canvas.shapes)) {
        recorded << qMakePair(int(shape.type), QLine(shape.x1, shape.y1, shape.x2, shape.y2));
        QCOMPARE(shape.pen, QPen(Qt::green, 2));
    }
    QCOMPARE(recorded, entries);
    // Whatever the drag did, the tool must still be armed for the next one.
    QCOMPARE(canvas.current.type, type);
}

// A row is a shape, the picture that plain QPainter calls make of it, and whether it leaves a mark
// at all. The expected pictures are made here, while the table is filled, so the canvas's own
// drawing code has no part in the shapes on them.
void TestDrawWidget::painting_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<bool>("visible");

    // With a 1 px pen, a shape one pixel too large or rounded the wrong way
    // shows along its whole outline; wider pens and brushes show that each
    // entry is drawn with its own.
    const QPen thin(Qt::black, 1);
    const QPen wide(Qt::red, 4);
    // The anchor defaults to the diagonal here, while a new canvas has the centre. An ellipse row
    // that does not name an anchor therefore fills the box between its two points.
    const auto shape = [](ShapeType type, QLine points, const QPen &pen, int radiusX = 9,
                           int radiusY = 9, EllipseAnchor anchor = EllipseAnchor::Diagonal) {
        Shape s = shapeOf(type, points, pen);
        s.radiusX = radiusX;
        s.radiusY = radiusY;
        s.ellipseAnchor = anchor;
        return s;
    };
    const QRectF box(20, 20, 100, 60);
    const QLine downRight(20, 20, 120, 80);
    const QLine upLeft(120, 80, 20, 20);
    // From the centre (70, 50) to (120, 80) the half axes are 50 and 30, which gives the same box
    // as the diagonals: left 20, top 20, 100 by 60.
    const QLine fromCentre(70, 50, 120, 80);
    const QLine fromCentreUpLeft(70, 50, 20, 20);
    const QImage blank = canvasPicture({});

    QTest::newRow("line") << shape(ShapeType::Line, downRight, thin)
                          << plainPicture([](QPainter &p) { p.drawLine(QLine(20, 20, 120, 80)); })
                          << true;
    QTest::newRow("line, 4 px red pen")
        << shape(ShapeType::Line, downRight, wide)
        << plainPicture([](QPainter &p) { p.drawLine(QLine(20, 20, 120, 80)); }, wide) << true;
    QTest::newRow("line without a pen")
        << shape(ShapeType::Line, downRight, QPen(Qt::NoPen)) << blank << false;
    QTest::newRow("rectangle") << shape(ShapeType::Rect, downRight, thin)
                               << plainPicture([box](QPainter &p) { p.drawRect(box); }) << true;
    // The points are swapped, but the expected picture is the same: the direction of the drag must
    // not shift the outline by a pixel.
    QTest::newRow("rectangle dragged up and left")
        << shape(ShapeType::Rect, upLeft, thin)
        << plainPicture([box](QPainter &p) { p.drawRect(box); }) << true;
    QTest::newRow("rectangle dragged up and left, 4 px red pen")
        << shape(ShapeType::Rect, upLeft, wide)
        << plainPicture([](QPainter &p) { p.drawRect(QRect(20, 20, 100, 60)); }, wide) << true;
    // Without a pen the fill alone must show, so the canvas cannot skip a shape merely because its
    // pen draws nothing.
    QTest::newRow("solid fill without a pen")
        << shapeOf(ShapeType::Rect, downRight, QPen(Qt::NoPen), QBrush(Qt::blue))
        << plainPicture([box](QPainter &p) { p.drawRect(box); }, QPen(Qt::NoPen), QBrush(Qt::blue))
        << true;

    QTest::newRow("rounded, radius 0 has square corners")
        << shape(ShapeType::RoundedRect, downRight, thin, 0, 0)
        << plainPicture([box](QPainter &p) { p.drawRect(box); }) << true;
    QTest::newRow("rounded, radius 20")
        << shape(ShapeType::RoundedRect, downRight, thin, 20, 20)
        << plainPicture([box](QPainter &p) { p.drawRoundedRect(box, 20, 20, Qt::AbsoluteSize); })
        << true;
    // Dragged any other way than down and right, the rectangle goes to the
    // painter with a negative width or height: the rounded rectangle tool's
    // circles and arc-sided rectangles.
    const QRectF boxes[] = { { 20, 20, 100, 60 }, { 120, 80, -100, -60 }, { 120, 20, -100, 60 },
        { 20, 80, 100, -60 } };
    // With QRectF, right is left plus width: { 120, 80, -100, -60 } has right 20 and bottom 20, so
    // the shape runs from (120, 80) to (20, 20). The corners then take a form that a normalised
    // rectangle would not give, and the canvas must keep it.
    for (const QRectF &from : boxes) {
        QTest::addRow("rounded, radii 5 and 30, from %d, %d to %d, %d", int(from.left()),
            int(from.top()), int(from.right()), int(from.bottom()))
            << shape(ShapeType::RoundedRect,
                   QLine(int(from.left()), int(from.top()), int(from.right()), int(from.bottom())),
                   thin, 5, 30)
            << plainPicture(
                   [from](QPainter &p) { p.drawRoundedRect(from, 5, 30, Qt::AbsoluteSize); })
            << true;
    }

    // Each anchor and direction gives the same ellipse: left 20, top 20, 100 by 60.
    const QImage ellipse = plainPicture([box](QPainter &p) { p.drawEllipse(box); });
    QTest::newRow("ellipse across its diagonal")
        << shape(ShapeType::Ellipse, downRight, thin) << ellipse << true;
    QTest::newRow("ellipse across its diagonal, dragged up and left")
        << shape(ShapeType::Ellipse, upLeft, thin) << ellipse << true;
    QTest::newRow("ellipse from its centre") << shape(ShapeType::Ellipse, fromCentre, thin, 9, 9,
        EllipseAnchor::Center) << ellipse << true;
    QTest::newRow("ellipse from its centre, dragged up and left")
        << shape(ShapeType::Ellipse, fromCentreUpLeft, thin, 9, 9, EllipseAnchor::Center) << ellipse
        << true;

    const QPen dot(Qt::red, 6);
    // A dot is drawn at the second point; the first, here (10, 10), must leave no mark.
    QTest::newRow("point at the second point")
        << shape(ShapeType::Point, QLine(10, 10, 50, 60), dot)
        << plainPicture([](QPainter &p) { p.drawPoint(QPoint(50, 60)); }, dot) << true;
    // A shape of type None is skipped even with a wide pen, a solid brush and both points set.
    QTest::newRow("none draws nothing")
        << shapeOf(ShapeType::None, downRight, wide, QBrush(Qt::red)) << blank << false;
}

void TestDrawWidget::painting()
{
    QFETCH(Shape, shape);
    QFETCH(QImage, expected);
    QFETCH(bool, visible);
    const QImage actual = canvasPicture({ shape });
    // A shape that should show could match a blank expected picture if both were empty. Comparing
    // with the empty canvas first rules that out, and also holds that the rows marked false leave
    // no mark.
    QCOMPARE(actual != canvasPicture({}), visible);
    QCOMPARE(actual, expected);
}
void TestDrawWidget::previewNeedsBothPointsSet_data()
{
    QTest::addColumn<QLine>("points");
    QTest::addColumn<bool>("painted");

    QTest::newRow("both set") << QLine(20, 20, 120, 80) << true;
    // One coordinate of -1 is a real place that a drag can reach. The preview is held back only
    // when both coordinates of a point are -1.
    QTest::newRow("first point only half unset") << QLine(-1, 7, 120, 80) << true;
    QTest::newRow("second point only half unset") << QLine(20, 20, 120, -1) << true;
    QTest::newRow("first point unset") << QLine(-1, -1, 120, 80) << false;
    QTest::newRow("second point unset") << QLine(20, 20, -1, -1) << false;
}

void TestDrawWidget::previewNeedsBothPointsSet()
{
    QFETCH(QLine, points);
    QFETCH(bool, painted);

    DrawWidget canvas;
    canvas.current = shapeOf(ShapeType::Line, points);
    // The middle of the line tells whether it was painted: for (20, 20) to (120, 80) that is (70,
    // 50), well within the red pen's 4 pixels.
    QCOMPARE(isNear(paint(canvas).pixelColor(points.center()), red), painted);

    // The list paints its entries whatever their points hold.
    canvas.shapes << canvas.current;
    // With the tool put down there is no preview, so red at the middle can come only from the
    // entry in the list. That must hold for the rows with unset points too.
    canvas.current.type = ShapeType::None;
    QVERIFY(isNear(paint(canvas).pixelColor(points.center()), red));
}

// The events of the table row with rectangles dragged on after each release, this time judged by
// the picture. If the first release made the canvas forget where the drag began, the second
// rectangle would start somewhere else.
void TestDrawWidget::secondButtonDrawsNothingFromTheCorner()
{
    DrawWidget canvas;
    canvas.resize(canvasSize);
    canvas.current.type = ShapeType::Rect;
    canvas.current.pen = QPen(Qt::black, 1);
    sendMouse(&canvas, QEvent::MouseButtonPress, { 10, 10 }, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseMove, { 20, 20 }, Qt::NoButton, Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseButtonPress, { 30, 30 }, Qt::RightButton,
        Qt::LeftButton | Qt::RightButton);
    sendMouse(&canvas, QEvent::MouseButtonRelease, { 60, 50 }, Qt::RightButton, Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseMove, { 90, 70 }, Qt::NoButton, Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseButtonRelease, { 120, 90 }, Qt::LeftButton, Qt::NoButton);

    // Two rectangles from the second press at (30, 30): to (60, 50) is 30 by 20, to (120, 90) is
    // 90 by 60. Nothing may show from the first press at (10, 10) or from the canvas's corner.
    QCOMPARE(canvas.grab().toImage(), plainPicture([](QPainter &p) {
        p.drawRect(QRect(30, 30, 30, 20));
        p.drawRect(QRect(30, 30, 90, 60));
    }));
}

void TestDrawWidget::finishedShapeIsNotPaintedAgain()
{
    DrawWidget canvas;
    canvas.resize(200, 150);
    canvas.current.type = ShapeType::Rect;
    canvas.current.pen = QPen(Qt::red, 4);
    sendMouse(&canvas, QEvent::MouseButtonPress, { 20, 20 }, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseMove, { 70, 50 }, Qt::NoButton, Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseButtonRelease, { 120, 80 }, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(canvas.shapes.size(), 1);

    // A new pen and another tool must not show up before anything is drawn with them.
    canvas.current.type = ShapeType::Ellipse;
    canvas.current.pen = QPen(Qt::blue, 8);
    const QImage image = paint(canvas);
    // The finished rectangle runs from (20, 20) to (120, 80), so (70, 20) lies on its top edge and
    // must keep the red of the pen it was drawn with.
    QVERIFY(isNear(image.pixelColor(70, 20), red));
    for (int y = 0; y < image.height(); ++y) {
        // The wide tolerance of 100 also catches paler blues, such as the smoothed edge of an
        // outline. The whole picture is searched, because a leftover preview could appear
        // anywhere.
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(!isNear(image.pixelColor(x, y), blue, 100),
                qPrintable(QStringLiteral("blue at %1, %2").arg(x).arg(y)));
    }

    // The next press of a non-point tool shows nothing until the first move.
    sendMouse(&canvas, QEvent::MouseButtonPress, { 150, 100 }, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!isNear(paint(canvas).pixelColor(150, 100), blue, 100));
    sendMouse(&canvas, QEvent::MouseMove, { 170, 120 }, Qt::NoButton, Qt::LeftButton);
    // A new canvas draws ellipses from the centre: centre (150, 100) and corner (170, 120) give
    // half axes of 20, so the left end of the outline is at (130, 100).
    QVERIFY(isNear(paint(canvas).pixelColor(130, 100), blue));
}

void TestDrawWidget::hidingTheCanvasEndsTheDrag()
{
    DrawWidget canvas;
    canvas.resize(canvasSize);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    canvas.current.type = ShapeType::Rect;
    canvas.current.pen = QPen(Qt::black, 1);
    sendMouse(&canvas, QEvent::MouseButtonPress, { 10, 10 }, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseMove, { 60, 50 }, Qt::NoButton, Qt::LeftButton);
    // Hiding has to drop the unfinished drag by itself. Otherwise the rectangle from (10, 10) to
    // (60, 50) would be back as a preview when the canvas is shown again.
    canvas.hide();
    canvas.show();
    QCOMPARE(canvas.grab().toImage(), canvasPicture({}));

    // The release that comes later records nothing; the tool stays armed.
    sendMouse(&canvas, QEvent::MouseButtonRelease, { 70, 60 }, Qt::LeftButton, Qt::NoButton);
    QVERIFY(canvas.shapes.isEmpty());
    QCOMPARE(canvas.current.type, ShapeType::Rect);
}

void TestDrawWidget::noStrayMarkBeforeTheFirstDrag()
{
    DrawWidget canvas;
    // A dot 10 pixels wide at the unset point (-1, -1) would reach about 4 pixels into the canvas,
    // so painting it would colour part of the corner searched below.
    canvas.current.pen = QPen(Qt::red, 10);
    canvas.current.type = ShapeType::Point;
    const QImage image = paint(canvas);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x)
            QVERIFY(!isNear(image.pixelColor(x, y), red, 100));
    }
}

void TestDrawWidget::entriesKeepTheirPen()
{
    DrawWidget canvas;
    canvas.current.type = ShapeType::Line;
    canvas.current.pen = QPen(Qt::red, 3);
    sendMouse(&canvas, QEvent::MouseButtonPress, { 1, 1 }, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseButtonRelease, { 9, 9 }, Qt::LeftButton, Qt::NoButton);
    // The template's pen is changed in place, as opposed to replaced by a new one. The entry must
    // hold a pen of its own, or a drawing would change its look with each choice on the tool bar.
    canvas.current.pen.setWidth(7);
    canvas.current.pen.setColor(Qt::blue);
    QCOMPARE(canvas.shapes.constFirst().pen, QPen(Qt::red, 3));
}

void TestDrawWidget::aBurstOfMovesCostsOnePaint_data()
{
    QTest::addColumn<ShapeType>("type");
    QTest::addColumn<int>("entries");
    // The press and the 100 moves each add a point, which makes 101. The other tools record at the
    // release, which this test does not send, so their lists stay empty.
    QTest::newRow("free-hand") << ShapeType::Point << 101;
    QTest::newRow("line") << ShapeType::Line << 0;
    QTest::newRow("rectangle") << ShapeType::Rect << 0;
    QTest::newRow("ellipse") << ShapeType::Ellipse << 0;
}

void TestDrawWidget::aBurstOfMovesCostsOnePaint()
{
    QFETCH(ShapeType, type);
    QFETCH(int, entries);
    PaintCounter counter;
    DrawWidget canvas;
    canvas.resize(200, 150);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    // Paints still waiting from the first show are dealt with before the counter is installed, so
    // it counts those of the moves alone.
    QApplication::processEvents();
    canvas.installEventFilter(&counter);

    canvas.current.type = type;
    sendMouse(&canvas, QEvent::MouseButtonPress, { 5, 5 }, Qt::LeftButton, Qt::LeftButton);
    for (int i = 0; i < 100; ++i)
        sendMouse(&canvas, QEvent::MouseMove, { 10 + i, 20 }, Qt::NoButton, Qt::LeftButton);
    // No paint may happen while the moves are being sent: a canvas that repainted synchronously
    // would pay for each one. Its update requests are merged by Qt, and the next pass of the event
    // loop paints them together.
    QCOMPARE(counter.paints, 0);
    QApplication::processEvents();
    QCOMPARE(counter.paints, 1);
    QCOMPARE(canvas.shapes.size(), entries);
}

void TestDrawWidget::mouseEventsRepaintWhatTheyChange_data()
{
    // The anchor matters to the ellipse alone, which therefore has two rows; for the others it is
    // just filled in.
    QTest::addColumn<ShapeType>("type");
    QTest::addColumn<EllipseAnchor>("anchor");
    QTest::newRow("line") << ShapeType::Line << EllipseAnchor::Center;
    QTest::newRow("rectangle") << ShapeType::Rect << EllipseAnchor::Center;
    QTest::newRow("rounded rectangle") << ShapeType::RoundedRect << EllipseAnchor::Center;
    QTest::newRow("ellipse, centre") << ShapeType::Ellipse << EllipseAnchor::Center;
    QTest::newRow("ellipse, diagonal") << ShapeType::Ellipse << EllipseAnchor::Diagonal;
    QTest::newRow("free-hand") << ShapeType::Point << EllipseAnchor::Center;
}

// Each drag, in every direction, with thin and wide pens of every style the
// program makes, with and without a brush, from inside the canvas and past its
// edges, over dots and dashed and dotted outlines: each mouse event repaints
// all it changes, no entry it reaches is skipped, and the screen stays what
// a whole repaint shows.
void TestDrawWidget::mouseEventsRepaintWhatTheyChange()
{
    QFETCH(ShapeType, type);
    QFETCH(EllipseAnchor, anchor);
    DrawWidget canvas;
    canvas.resize(160, 120);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    // A drawing underneath, for the skip to leave out or not, and outlines
    // whose dashes a repaint that cuts them would lay out anew.
    for (int i = 0; i < 40; ++i) {
        // Sizes run from 1 to 9 pixels and places from -5 on, so dots can stand partly or wholly
        // outside the canvas. For i = 5 the dot is 6 pixels wide at (10, 110). Only the second
        // point is set, since a dot is drawn there.
        Shape dot;
        dot.type = ShapeType::Point;
        dot.pen = QPen(Qt::darkGreen, 1 + i % 9);
        dot.x2 = (i * 37) % 170 - 5;
        dot.y2 = (i * 23) % 130 - 5;
        canvas.shapes.append(dot);
    }
    Shape dashedRounded
        = shapeOf(ShapeType::RoundedRect, QLine(96, 66, 154, 112), QPen(Qt::black, 3, Qt::DotLine));
    dashedRounded.radiusX = 12;
    dashedRounded.radiusY = 5;
    canvas.shapes << shapeOf(
        ShapeType::Ellipse, QLine(40, 30, 66, 46), QPen(Qt::black, 5, Qt::DashLine))
                  << dashedRounded
                  << shapeOf(ShapeType::Line, QLine(4, 100, 70, 116),
                         QPen(Qt::black, 2, Qt::DashDotLine));
    // Forty dots and three outlines make 43 entries, the drawing that is restored after each drag.
    const int drawn = canvas.shapes.size();
    canvas.current.type = type;
    canvas.current.ellipseAnchor = anchor;
    canvas.current.radiusX = 12;
    canvas.current.radiusY = 5;
    // The entries were put into the list directly, which schedules no repaint, so one of the whole
    // canvas is asked for here.
    canvas.update();
    RepaintWatch watch(&canvas);

    const QPoint starts[] = { { 80, 60 }, { 3, 4 }, { 157, 118 } };
    const QPoint directions[] = { { 1, 1 }, { -1, 1 }, { 1, -1 }, { -1, -1 } };
    // The pens the property tool bar makes (square caps, bevel joins): every
    // width solid and in two of the dashed styles, each dashed style at two
    // or three widths, and no pen, whose brush still fills.
    const Qt::PenStyle dashed[]
        = { Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine };
    QVector<QPen> pens { QPen(Qt::NoPen) };
    const int widths[] = { 1, 2, 7, 30, 99 };
    for (int i = 0; i < int(std::size(widths)); ++i) {
        // The two dashed styles alternate with the width: 1, 7 and 99 pixels get dashes and dots,
        // 2 and 30 get the two dash-dot styles. With the solid ones and the missing pen that makes
        // 16 pens, so with 2 brushes, 3 starts and 4 directions each row of the table runs 384
        // drags.
        for (Qt::PenStyle style : { Qt::SolidLine, dashed[2 * i % 4], dashed[(2 * i + 1) % 4] }) {
            QPen pen(QColor(20, 40, 200));
            pen.setWidth(widths[i]);
            pen.setStyle(style);
            pens << pen;
        }
    }
    for (const QPen &pen : std::as_const(pens)) {
        for (Qt::BrushStyle brush : { Qt::NoBrush, Qt::SolidPattern }) {
            canvas.current.pen = pen;
            canvas.current.brush = QBrush(QColor(200, 120, 20), brush);
            for (QPoint from : starts) {
                for (QPoint direction : directions) {
                    const QPoint near = from + direction * 13;
                    // From (157, 118) down and right this is (228, 163), and from (3, 4) up and
                    // left (-68, -41), both beyond the canvas. From the middle it stays inside.
                    const QPoint far = from + QPoint(direction.x() * 71, direction.y() * 45);
                    const QString drag = QStringLiteral("pen %1 px style %2 brush %3, from (%4, "
                                                        "%5) towards (%6, %7): ")
                                             .arg(pen.width())
                                             .arg(int(pen.style()))
                                             .arg(int(brush))
                                             .arg(from.x())
                                             .arg(from.y())
                                             .arg(direction.x())
                                             .arg(direction.y());
                    // Sends one event and returns what was wrong, with the whole combination
                    // named, or nothing. The problem is returned as text because QVERIFY2 ends the
                    // function it stands in, which has to be the test and not this lambda.
                    const auto check = [&](QEvent::Type event, QPoint at, const char *what) {
                        const Qt::MouseButtons held
                            = event == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
                        sendMouse(&canvas, event, at,
                            event == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held);
                        const QString problem = watch.check(event == QEvent::MouseButtonPress
                                ? RepaintWatch::Step::Press
                                : RepaintWatch::Step::Change);
                        return problem.isEmpty()
                            ? QString()
                            : drag + QLatin1String(what) + QStringLiteral(": ") + problem;
                    };
                    // The braces are evaluated first, from left to right, so the whole drag has
                    // been sent before the loop looks at the first result. The move back makes the
                    // preview smaller, so what it covered before must be wiped.
                    for (const QString &problem : { check(QEvent::MouseButtonPress, from, "press"),
                             check(QEvent::MouseMove, near, "first move"),
                             check(QEvent::MouseMove, far, "second move"),
                             check(QEvent::MouseMove, near, "move back"),
                             check(QEvent::MouseButtonRelease, far, "release") })
                        QVERIFY2(problem.isEmpty(), qPrintable(problem));
                    // A free-hand drag leaves five entries, for the press, three moves and the
                    // release; the other tools leave one. Removing down to the old count works for
                    // both and gives the next drag the same drawing underneath.
                    while (canvas.shapes.size() > drawn)
                        canvas.shapes.removeLast();
                    canvas.update();
                    QVERIFY(watch.check(RepaintWatch::Step::Other).isEmpty());
                }
            }
        }
    }
}

// The canvas finds the entries a partial repaint needs through an index that
// must follow every change made to the list: the appends of each mouse rule,
// undo of shapes and of runs of points, clear, appends after each of these, a
// resize, and changes made to the list directly. After each, every change is
// repainted, and repaints of areas all over the canvas, across the borders of
// the index's cells, equal the whole drawing clipped alike.
void TestDrawWidget::partialRepaintsFollowEveryChange()
{
    DrawWidget canvas;
    canvas.resize(600, 420);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    RepaintWatch watch(&canvas);

    int checks = 0;
    using Step = RepaintWatch::Step;
    // Run after each step: first the step's own repaint is checked, then repaints of many small
    // areas, each of which needs the right entries from the index. Only the first problem is kept,
    // and the step's name is put before it.
    const auto holds = [&](const QString &step, Step kind = Step::Change) {
        QString problem = watch.check(kind);
        QVector<QRegion> probes;
        // Squares all over the canvas, one at a time and as one region of
        // many rectangles, shifted at every step.
        QRegion squares;
        // Moves the grid of squares at each call: 0, 7, 14, 21, then 28 % 23 = 5. As 7 and 23
        // share no factor, 23 calls go through each shift once, so borders are met at different
        // places within a square.
        const int shift = checks++ * 7 % 23;
        for (int y = shift; y + 9 < canvas.height(); y += 23) {
            for (int x = shift; x + 9 < canvas.width(); x += 23) {
                squares += QRect(x, y, 9, 9);
                // Both coordinates go up by 23 and so change parity at each step. About every
                // fourth square passes and is also repainted alone, which keeps the number of
                // probes down.
                if (x % 2 == 0 && y % 2 == 0)
                    probes << QRect(x, y, 9, 9);
            }
        }
        // The squares as one region, a large area, and a strip three pixels high across the whole
        // width: many pieces at once, much at once, and long but thin.
        probes << squares << QRect(20, 20, 400, 300) << QRect(0, 200, canvas.width(), 3);
        // Small areas at and across the borders of the cells and quarters.
        for (int at : { 0, 15, 16, 31, 32, 127, 128, 255, 256, 257 }) {
            // For 16 the first square covers 15 to 17 both ways, and so lies on both sides of the
            // border. The last one is laid out from the bottom right corner, where the canvas may
            // end within a cell.
            probes << QRect(at - 1, at - 1, 3, 3) << QRect(at, 100, 1, 1)
                   << QRect(canvas.width() - 1 - at, canvas.height() - 1 - at, 2, 2);
        }
        for (const QRegion &probe : std::as_const(probes)) {
            if (problem.isEmpty())
                problem = watch.checkRegion(probe);
        }
        return problem.isEmpty() ? QString() : step + QStringLiteral(": ") + problem;
    };
    // Sends one event of a left-button drag and checks the canvas straight after it. The number of
    // entries in the message is the one after the event.
    const auto mouse = [&](QEvent::Type type, QPoint at) {
        const bool release = type == QEvent::MouseButtonRelease;
        sendMouse(&canvas, type, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            release ? Qt::NoButton : Qt::LeftButton);
        return holds(QStringLiteral("%1 at (%2, %3) with %4 entries")
                         .arg(int(type))
                         .arg(at.x())
                         .arg(at.y())
                         .arg(canvas.shapes.size()),
            type == QEvent::MouseButtonPress ? Step::Press : Step::Change);
    };
    // The first point of the path is the press, the last the release, and those between are moves,
    // so a path of two points is a drag without a move. The brush is translucent: a repaint that
    // laid the fill over itself would show in a deeper colour.
    const auto drag = [&](ShapeType type, const QPen &pen, const QVector<QPoint> &path) {
        canvas.current.type = type;
        canvas.current.pen = pen;
        canvas.current.brush = QBrush(QColor(200, 120, 20, 160));
        QString problem = mouse(QEvent::MouseButtonPress, path.constFirst());
        for (int i = 1; problem.isEmpty() && i < path.size() - 1; ++i)
            problem = mouse(QEvent::MouseMove, path.at(i));
        return problem.isEmpty() ? mouse(QEvent::MouseButtonRelease, path.constLast()) : problem;
    };
    // The removals are made one after another and checked once at the end, so their repaints are
    // merged and the index has to follow several changes between two paints.
    const auto undo = [&](int entries) {
        for (int i = 0; i < entries; ++i)
            canvas.removeLastShape();
        return holds(
            QStringLiteral("undo of %1 with %2 left").arg(entries).arg(canvas.shapes.size()));
    };
    // Runs over cell borders, past the left edge (-20, 100), the right edge (610, 300) and the
    // bottom (300, 430) of the first canvas size, and ends with a move and a release at the same
    // place. A dot outside the canvas is an entry like the others.
    const QVector<QPoint> stroke = { { 40, 40 }, { 30, 31 }, { 33, 33 }, { 64, 64 }, { 250, 260 },
        { 257, 255 }, { -20, 100 }, { 610, 300 }, { 300, 430 }, { 128, 127 }, { 128, 127 } };
    const QPen wide(QColor(20, 40, 200, 200), 5);

    // The steps share one canvas and run in this order, each on the drawing the step before it
    // left. An undo therefore takes away what earlier steps drew, and adding, removing or moving a
    // step changes what later ones check.
    const std::function<QString()> steps[] = {
        [&] { return drag(ShapeType::Point, wide, stroke); },
        [&] { return undo(3); },
        [&] { return undo(1); },
        [&] {
            return drag(
                ShapeType::Line, QPen(Qt::red, 1), { { 5, 410 }, { 300, 200 }, { 590, 8 } });
        },
        [&] {
            // The preview first reaches (40, 40) and the release takes it back to (34, 33), so the
            // rectangle becomes smaller at the moment it is recorded. It lies across 32, one of
            // the borders probed above.
            return drag(ShapeType::Rect, QPen(Qt::blue, 2), { { 30, 30 }, { 40, 40 }, { 34, 33 } });
        },
        [&] {
            return drag(ShapeType::RoundedRect, wide, { { 300, 250 }, { 200, 100 }, { 250, 140 } });
        },
        [&] {
            // With the centre at (590, 400) and half axes of 110 and 100, the ellipse reaches far
            // past the right and bottom edges. There is no move, so it comes onto the screen with
            // the release alone.
            return drag(ShapeType::Ellipse, QPen(Qt::darkGreen, 9), { { 590, 400 }, { 700, 500 } });
        },
        [&] {
            // Dots 40 pixels wide around (256, 256) reach well over that border on both sides, so
            // each belongs to more than one cell.
            return drag(ShapeType::Point, QPen(Qt::magenta, 40), { { 256, 256 }, { 258, 250 } });
        },
        // Dots on a dashed circle and a dotted rounded rectangle, and undo of them.
        [&] {
            return drag(ShapeType::Ellipse, QPen(Qt::black, 5, Qt::DashLine),
                { { 100, 100 }, { 164, 164 } });
        },
        [&] {
            return drag(ShapeType::RoundedRect, QPen(Qt::darkRed, 5, Qt::DotLine),
                { { 60, 60 }, { 300, 200 }, { 500, 380 } });
        },
        [&] {
            // The circle has its centre at (100, 100) and a radius of 64, so (100, 36), (36, 100)
            // and (164, 100) lie right on it. The points (300, 62) and (498, 200) lie on the top
            // and right edges of the rounded rectangle, which has its corners at (60, 60) and
            // (500, 380).
            return drag(ShapeType::Point, wide,
                { { 100, 36 }, { 100, 38 }, { 36, 100 }, { 164, 100 }, { 300, 62 }, { 498, 200 } });
        },
        [&] { return undo(3); },
        [&] {
            // The outline lies wholly outside the canvas and the fill covers all of it, so each
            // partial repaint now needs this entry although its edges are out of sight.
            return drag(ShapeType::Rect, QPen(Qt::black, 3), { { -50, -50 }, { 650, 470 } });
        },
        [&] {
            // A line that lies wholly outside: it is recorded and must be undone like the others,
            // yet changes nothing on the screen.
            return drag(ShapeType::Line, QPen(Qt::black, 3), { { -100, -90 }, { -50, -60 } });
        },
        [&] { return undo(1); },
        [&] { return undo(1); },
        [&] { return undo(1); },
        [&] { return drag(ShapeType::Point, QPen(Qt::darkCyan, 2), stroke); },
        [&] {
            // After clearing, the index must be empty as well; the stroke in the next step would
            // otherwise be found among entries that are gone.
            canvas.clearShapes();
            return holds(QStringLiteral("clear"));
        },
        [&] { return drag(ShapeType::Point, wide, stroke); },
        [&] {
            return drag(ShapeType::Ellipse, QPen(Qt::red, 3), { { 100, 100 }, { 160, 130 } });
        },
        [&] { return undo(1); },
        [&] {
            // The canvas gets narrower and taller, from 600 by 420 to 300 by 500. Parts of entries
            // below the old bottom edge come into view, and later steps draw there.
            canvas.resize(300, 500);
            return holds(QStringLiteral("resize"), Step::Other);
        },
        [&] { return drag(ShapeType::Point, wide, stroke); },
        [&] { return undo(10); },
        [&] {
            return drag(ShapeType::Rect, QPen(Qt::blue, 2), { { 290, 490 }, { 250, 400 } });
        },
        // Changes made to the list directly are found at the next repaint.
        [&] {
            canvas.shapes.removeLast();
            canvas.update();
            return holds(QStringLiteral("a direct removal"), Step::Other);
        },
        [&] {
            // The list keeps its length here, so a comparison of lengths alone could not find the
            // change.
            canvas.shapes.last()
                = shapeOf(ShapeType::Rect, QLine(10, 300, 80, 370), wide, QBrush(Qt::green));
            canvas.update();
            return holds(QStringLiteral("a direct change of the last entry"), Step::Other);
        },
        [&] {
            canvas.shapes.append(shapeOf(ShapeType::Line, QLine(0, 0, 299, 499)));
            canvas.update();
            return holds(QStringLiteral("a direct append"), Step::Other);
        },
        [&] { return drag(ShapeType::Point, wide, stroke); },
        [&] { return undo(10); },
        // Clicks of a wide line near the bottom edge, among other wide lines:
        // on a dense screen Qt stretches a click's square across, and what it
        // drew beyond the click's area stayed on the screen.
        [&] {
            return drag(ShapeType::Line, QPen(Qt::darkGreen, 30), { { 20, 480 }, { 280, 470 } });
        },
        [&] {
            // Press and release coincide, which makes a line without length. With Qt's square caps
            // it shows as a square 50 pixels wide, here from about 469 down, so it runs past the
            // bottom edge at 500.
            return drag(ShapeType::Line, QPen(Qt::black, 50), { { 150, 494 }, { 150, 494 } });
        },
        [&] {
            return drag(ShapeType::Line, QPen(Qt::blue, 50), { { 120, 494 }, { 120, 494 } });
        },
        [&] { return undo(1); },
        // A wide line whose preview comes back to where the drag began.
        [&] {
            // The preview goes out to (160, 340) and shrinks to a mere square at (100, 300), so
            // nearly all of what it covered has to be wiped.
            return drag(ShapeType::Line, QPen(Qt::red, 40),
                { { 100, 300 }, { 160, 340 }, { 100, 300 }, { 100, 300 } });
        },
        // Dots on a patterned fill: a repaint of part of a pattern must step
        // through it as a whole repaint does, on a dense screen too.
        [&] {
            // Written out because drag() would put its own solid brush in place of the pattern.
            canvas.current.type = ShapeType::Ellipse;
            canvas.current.pen = QPen(Qt::black, 2);
            canvas.current.brush = QBrush(Qt::darkMagenta, Qt::Dense2Pattern);
            QString problem = mouse(QEvent::MouseButtonPress, { 10, 20 });
            if (problem.isEmpty())
                problem = mouse(QEvent::MouseMove, { 290, 300 });
            return problem.isEmpty() ? mouse(QEvent::MouseButtonRelease, { 290, 300 }) : problem;
        },
        [&] {
            // The ellipse has its centre at (10, 20) and half axes of 280, so all three dots fall
            // on its patterned fill.
            return drag(ShapeType::Point, wide, { { 200, 200 }, { 150, 150 }, { 230, 40 } });
        },
    };
    int number = 0;
    for (const auto &step : steps) {
        const QString problem = step();
        QVERIFY2(
            problem.isEmpty(), qPrintable(QStringLiteral("step %1, ").arg(++number) + problem));
    }
}

void TestDrawWidget::repaintsQtAsksForTakeWholeOutlines_data()
{
    // Synchronous chooses repaint() over update(). Paints is the exact number expected: one for a
    // region that cuts no outline, and a second where the rest of a cut outline has to follow.
    QTest::addColumn<QRegion>("region");
    QTest::addColumn<bool>("synchronous");
    QTest::addColumn<int>("paints");
    QTest::addColumn<Shape>("preview");
    // Asked for straight after each synchronous repaint, so that Qt joins it
    // to what that repaint asks for again.
    QTest::addColumn<QRegion>("joined");

    // Where a tool tip or a popup closed over the canvas, or a part of it
    // was exposed, across the outlines of the drawing below or beside them.
    const QRegion acrossTheEllipse(110, 90, 20, 20);
    const QRegion acrossTheOthers = QRegion(120, 40, 20, 20) + QRegion(140, 180, 25, 20);
    const Shape none;
    QTest::newRow("update across the dashed ellipse")
        << acrossTheEllipse << false << 2 << none << QRegion();
    QTest::newRow("repaint across the dashed ellipse")
        << acrossTheEllipse << true << 2 << none << QRegion();
    QTest::newRow("update across the line and the rounded rectangle")
        << acrossTheOthers << false << 4 << none << QRegion();
    QTest::newRow("repaint across the line and the rounded rectangle")
        << acrossTheOthers << true << 4 << none << QRegion();
    QRegion aroundTheEllipse;
    for (int angle = 10; angle < 360; angle += 40) {
        const QPoint on(200 + qRound(80 * qCos(qDegreesToRadians(qreal(angle)))),
            100 + qRound(50 * qSin(qDegreesToRadians(qreal(angle)))));
        // Nine squares of 12 by 12, each with its middle on the outline. For 10 degrees that is
        // (279, 109), from the centre (200, 100) and half axes of 80 and 50.
        aroundTheEllipse += QRect(on - QPoint(6, 6), QSize(12, 12));
    }
    // Each rectangle is asked for alone and costs two paints. The region's own count is used
    // because QRegion may store its area in other rectangles than were added.
    QTest::newRow("update of squares around the dashed ellipse")
        << aroundTheEllipse << false << 2 * aroundTheEllipse.rectCount() << none << QRegion();
    QTest::newRow("update of bare paper")
        << QRegion(30, 120, 10, 10) << false << 1 << none << QRegion();
    // The shape being drawn is on screen but not in the list.
    const Shape dottedPreview
        = shapeOf(ShapeType::Ellipse, QLine(70, 150, 115, 185), QPen(Qt::black, 3, Qt::DotLine));
    // The preview's centre is (70, 150) and its half axes are 45 and 35, so the square lies around
    // the left end of the outline at (25, 150).
    QTest::newRow("update across the preview of a dotted ellipse")
        << QRegion(19, 144, 12, 12) << false << 2 << dottedPreview << QRegion();
    // The three paints are the repaint itself, the rest of the ellipse together with the joined
    // piece, and the rest of the line which that piece cut.
    QTest::newRow("repaint across the dashed ellipse, joined by an update across the line")
        << QRegion(190, 140, 20, 20) << true << 3 << none << QRegion(140, 180, 25, 20);
}

// A repaint that Qt asks for and that cuts a dashed or dotted outline is
// followed by one of the rest of it, so that the screen settles on what a
// whole repaint shows, and no more repaints follow. Each rectangle of the
// region is asked for on its own, as one tool tip closes after another.
void TestDrawWidget::repaintsQtAsksForTakeWholeOutlines()
{
    QFETCH(QRegion, region);
    QFETCH(bool, synchronous);
    QFETCH(int, paints);
    QFETCH(Shape, preview);
    QFETCH(QRegion, joined);

    DrawWidget canvas;
    canvas.resize(300, 200);
    canvas.current = preview;
    Shape rounded
        = shapeOf(ShapeType::RoundedRect, QLine(20, 20, 130, 90), QPen(Qt::black, 5, Qt::DotLine));
    rounded.radiusX = 12;
    rounded.radiusY = 5;
    canvas.shapes = { shapeOf(ShapeType::Ellipse, QLine(200, 100, 280, 150),
                          QPen(Qt::black, 5, Qt::DashLine)),
        rounded,
        shapeOf(ShapeType::Line, QLine(10, 192, 290, 186), QPen(Qt::black, 5, Qt::DashDotLine)) };
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    RepaintWatch watch(&canvas);
    PaintCounter counter;
    canvas.installEventFilter(&counter);

    for (const QRect &rect : region) {
        if (synchronous)
            canvas.repaint(rect);
        else
            canvas.update(rect);
        // Asked for before the event loop runs again, so that Qt merges it with the request the
        // canvas made during the repaint.
        if (!joined.isEmpty())
            canvas.update(joined);
        const QString problem = watch.checkScreen();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    // Further passes give the canvas the chance to ask again; a repaint that kept causing another
    // would push the count over the expected number.
    for (int pass = 0; pass < 5; ++pass)
        QApplication::processEvents();
    QCOMPARE(counter.paints, paints);
}

void TestDrawWidget::aMoveAcrossADashedOutlineRepaintsLittle_data()
{
    QTest::addColumn<Shape>("outline");
    // Around the whole canvas, as a frame is drawn.
    QTest::newRow("dashed frame") << shapeOf(
        ShapeType::Rect, QLine(3, 3, 296, 196), QPen(Qt::black, 2, Qt::DashLine));
    QTest::newRow("dotted ellipse")
        << shapeOf(ShapeType::Ellipse, QLine(150, 100, 270, 180), QPen(Qt::black, 5, Qt::DotLine));
    Shape rounded = shapeOf(
        ShapeType::RoundedRect, QLine(20, 180, 280, 20), QPen(Qt::black, 3, Qt::DashDotLine));
    rounded.radiusX = 30;
    rounded.radiusY = 12;
    QTest::newRow("dash-dot rounded rectangle, dragged up") << rounded;
}

// A free-hand stroke across a dashed or dotted outline repaints what each
// move changed and a few pixels more, not the outline's whole area, and the
// screen stays what a whole repaint shows.
void TestDrawWidget::aMoveAcrossADashedOutlineRepaintsLittle()
{
    QFETCH(Shape, outline);
    DrawWidget canvas;
    canvas.resize(300, 200);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    // Drawn as a user draws it, so that the canvas learns of it as it does then.
    canvas.current = outline;
    const QPoint corner(outline.x2, outline.y2);
    sendMouse(&canvas, QEvent::MouseButtonPress, QPoint(outline.x1, outline.y1), Qt::LeftButton,
        Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseMove, corner, Qt::NoButton, Qt::LeftButton);
    sendMouse(&canvas, QEvent::MouseButtonRelease, corner, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(canvas.shapes.size(), 1);
    // The outline is finished, and from here on the same canvas draws free-hand across it.
    canvas.current.type = ShapeType::Point;
    canvas.current.pen = QPen(Qt::blue, 5);
    RepaintWatch watch(&canvas);
    PaintCounter counter;
    canvas.installEventFilter(&counter);

    // The area a single dot of the current pen may paint, worked out by the canvas's own
    // paintedArea(). Both points are set to the same place.
    const auto dotAt = [&](QPoint at) {
        Shape dot = canvas.current;
        dot.x1 = dot.x2 = at.x();
        dot.y1 = dot.y2 = at.y();
        return paintedArea(dot);
    };
    QPoint last(150, 2);
    sendMouse(&canvas, QEvent::MouseButtonPress, last, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(watch.check(RepaintWatch::Step::Press).isEmpty());
    // Down through the middle, across the outlines' top and bottom edges.
    for (int y = 6; y < 200; y += 5) {
        const QPoint at(150 + (y % 3), y);
        // The watch's own pictures are paints too.
        counter.painted = QRegion();
        counter.paints = 0;
        sendMouse(&canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        // The paint must take place before the watch is asked, so that the counter holds just what
        // the canvas itself asked for.
        QApplication::processEvents();
        QCOMPARE(counter.paints, 1);
        // The two far corners of the outline's area, a pixel each.
        const QRegion beyond = counter.painted - dotAt(last) - dotAt(at);
        const QString problem = watch.check(RepaintWatch::Step::Change);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("at y %1: ").arg(y) + problem));
        int pixels = 0;
        // The rectangles of a QRegion do not overlap, so their areas can be added up.
        for (const QRect &rect : beyond)
            pixels += rect.width() * rect.height();
        QVERIFY2(pixels <= 2,
            qPrintable(QStringLiteral("at y %1, %2 pixels repainted beyond the move's own area")
                           .arg(y)
                           .arg(pixels)));
        last = at;
    }
}

// Where Qt paints less of a region than the canvas asked for, as where a
// parent cuts the canvas off, the canvas does not ask again without end.
void TestDrawWidget::aRegionQtCutsShortIsAskedForOnce()
{
    QWidget frame;
    frame.resize(200, 150);
    // The canvas is 300 by 200 in a frame of 200 by 150, so its right and bottom parts can never
    // be painted. The frame owns it and deletes it.
    auto *canvas = new DrawWidget(&frame);
    canvas->resize(300, 200);
    canvas->shapes = { shapeOf(
        ShapeType::Ellipse, QLine(150, 100, 270, 180), QPen(Qt::black, 5, Qt::DotLine)) };
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The first expose is such a region too.
    for (int pass = 0; pass < 5; ++pass)
        QApplication::processEvents();
    PaintCounter counter;
    canvas->installEventFilter(&counter);
    // Across the ellipse's left edge, whose area reaches far out of sight.
    canvas->update(QRect(25, 95, 10, 10));
    for (int pass = 0; pass < 5; ++pass)
        QApplication::processEvents();
    // One paint for the square and one for the rest of the ellipse, as far as it is visible. A
    // canvas that waited for the whole area to be painted would go on asking.
    QCOMPARE(counter.paints, 2);
}

void TestDrawWidget::paperBehindTheDrawing_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette: the window's background") << false;
    QTest::newRow("dark palette: white paper") << true;
}

// On a dark desktop the drawing goes on white paper, in whole and partial
// repaints alike; on a light one the window's background shows through.
void TestDrawWidget::paperBehindTheDrawing()
{
    QFETCH(bool, dark);
    const QPalette light = QApplication::palette();
    // The palette belongs to the application. The guard puts it back even when a failed check
    // leaves the function early, so the tests after this one do not run on a dark desktop.
    const auto restore = qScopeGuard([&light] { QApplication::setPalette(light); });
    if (dark)
        QApplication::setPalette(TestSupport::darkPalette());
    const QColor paper = dark ? QColor(Qt::white) : light.color(QPalette::Window);

    DrawWidget canvas;
    canvas.resize(canvasSize);
    canvas.shapes = { shapeOf(ShapeType::Rect, { 10, 10, 90, 60 }, QPen(Qt::black, 1)),
        shapeOf(ShapeType::Ellipse, { 120, 80, 160, 110 }, QPen(Qt::black, 1),
            QBrush(blue, Qt::Dense4Pattern)) };
    QImage expected(canvasSize, QImage::Format_ARGB32_Premultiplied);
    expected.fill(paper);
    {
        // The block ends the painter before the picture is compared. Its shapes are those of the
        // list: the rectangle from (10, 10) to (90, 60) is 80 by 50, and the ellipse around (120,
        // 80) with half axes of 40 and 30 has its box at (80, 50), 80 by 60.
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawRect(QRect(10, 10, 80, 50));
        painter.setBrush(QBrush(blue, Qt::Dense4Pattern));
        painter.drawEllipse(QRectF(80, 50, 80, 60));
    }
    // The grabbed picture is converted first, because images of different formats do not compare
    // as equal.
    QCOMPARE(canvas.grab().toImage().convertToFormat(expected.format()), expected);

    // Two pieces of a repaint, across the shapes' edges and in bare paper.
    const QRegion region = QRegion(5, 5, 40, 30) + QRegion(100, 40, 90, 100);
    QImage partial(canvasSize, QImage::Format_ARGB32_Premultiplied);
    // Starting from transparent pixels shows where the repaint painted: outside the region they
    // must still be 0.
    partial.fill(Qt::transparent);
    {
        QPainter painter(&partial);
        // render() puts the top left corner of the region's bounds at the given offset. Passing
        // that same corner, here (5, 5), keeps each pixel at its place on the canvas, so the two
        // pictures can be compared by the same coordinates.
        canvas.render(&painter, region.boundingRect().topLeft(), region);
    }
    for (int y = 0; y < canvasSize.height(); ++y) {
        for (int x = 0; x < canvasSize.width(); ++x) {
            const QRgb want = region.contains(QPoint(x, y)) ? expected.pixel(x, y) : 0;
            if (partial.pixel(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) of the partial repaint is #%3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(partial.pixel(x, y), 8, 16, QLatin1Char('0'))));
        }
    }

    // What a drag changes is repainted, paper and all.
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    canvas.current.type = ShapeType::RoundedRect;
    RepaintWatch watch(&canvas);
    // The drag turns from down and right to up and left and back again, so the preview leaves
    // areas where the paper has to be restored, under the earlier shapes as well.
    for (const MouseStep &step :
        { press(30, 100), move(60, 120), move(20, 90), release(70, 140) }) {
        sendMouse(&canvas, step.type, step.pos, step.button, step.buttons);
        const QString problem
            = watch.check(step.type == QEvent::MouseButtonPress ? RepaintWatch::Step::Press
                                                                : RepaintWatch::Step::Change);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

// The main function made here sets up the screen density before it creates the QApplication, as Qt
// reads such settings at that moment. The moc file is included because the class with Q_OBJECT
// stands in this source file and not in a header.
MIRVALE_TEST_MAIN(TestDrawWidget)
#include "tst_drawwidget.moc"
