// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "shape.h"
#include "shapeindex.h"
#include "testsupport.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QRegion>
#include <QtMath>

#include <vector>

namespace {

const char *styleName(Qt::PenStyle style)
{
    switch (style) {
    case Qt::NoPen:
        return "no pen";
    case Qt::SolidLine:
        return "solid";
    default:
        return "dash-dot";
    }
}

// A rectangle drawn with a 1 px pen whose painted area is the given one.
Shape shapeCovering(const QRect &area)
{
    Shape shape;
    shape.type = ShapeType::Rect;
    shape.x1 = area.left();
    shape.y1 = area.top();
    shape.x2 = area.right();
    shape.y2 = area.bottom();
    const int margin = area.left() - paintedArea(shape).left();
    shape.x1 += margin;
    shape.y1 += margin;
    shape.x2 -= margin;
    shape.y2 -= margin;
    return shape;
}

// Room around a shape's geometry in the image it is drawn into, beyond
// anything its pen can reach.
int marginFor(const QPen &pen)
{
    return 2 * pen.width() + 8;
}

// Borders of the index's quarters and cells, fine and coarse.
const int borders[] = { 15, 16, 31, 32, 127, 128, 255, 256 };

// Small areas and large ones, which go to different cells, with each of
// their edges on the border, along both axes.
QList<Shape> areasWithAnEdgeOn(int border)
{
    QList<Shape> shapes;
    for (QSize size : { QSize(6, 9), QSize(40, 25), QSize(300, 140) }) {
        for (int across : { 40, 300 }) {
            const int w = size.width();
            const int h = size.height();
            for (const QRect &area :
                { QRect(border, across, w, h), QRect(border - w + 1, across, w, h),
                    QRect(across, border, w, h), QRect(across, border - h + 1, w, h),
                    QRect(border, border, w, h), QRect(border - w + 1, border - h + 1, w, h) })
                shapes << shapeCovering(area);
        }
    }
    return shapes;
}

// What a partial repaint of the region needs, found by looking at every entry.
std::vector<int> scan(const QList<Shape> &shapes, QSize canvas, const QRegion &region)
{
    const QRegion onCanvas = region & QRect(QPoint(0, 0), canvas);
    std::vector<int> entries;
    for (int entry = 0; entry < shapes.size(); ++entry) {
        if (onCanvas.intersects(paintedArea(shapes.at(entry))))
            entries.push_back(entry);
    }
    return entries;
}

QString listed(const std::vector<int> &entries)
{
    QStringList numbers;
    for (int entry : entries)
        numbers << QString::number(entry);
    return numbers.join(QLatin1Char(' '));
}

} // namespace

class TestShape : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::installMessageLog(); }
    void cleanup() { VERIFY_NO_WARNINGS(); }

    void paintedAreaHoldsTheDrawing_data();
    void paintedAreaHoldsTheDrawing();
    void aClickLooksAlikeAtEveryScale_data();
    void aClickLooksAlikeAtEveryScale();
    void aPatternLooksAsQtFillsIt_data();
    void aPatternLooksAsQtFillsIt();
    void indexFindsWhatAScanFinds_data();
    void indexFindsWhatAScanFinds();

private:
    // Every region the index is asked about in a drawing: the first
    // difference from a scan of the list, or nothing.
    static QString differences(ShapeIndex &index, const QList<Shape> &shapes, QSize canvas);
};

void TestShape::paintedAreaHoldsTheDrawing_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<qreal>("scale");

    const struct
    {
        ShapeType type;
        EllipseAnchor anchor;
        const char *name;
    } kinds[] = {
        { ShapeType::Line, EllipseAnchor::Center, "line" },
        { ShapeType::Rect, EllipseAnchor::Center, "rectangle" },
        { ShapeType::RoundedRect, EllipseAnchor::Center, "rounded rectangle" },
        { ShapeType::Ellipse, EllipseAnchor::Center, "ellipse from its centre" },
        { ShapeType::Ellipse, EllipseAnchor::Diagonal, "ellipse across its diagonal" },
        { ShapeType::Point, EllipseAnchor::Center, "point" },
    };
    const auto shapeOf = [](ShapeType type, EllipseAnchor anchor, const QPen &pen, QPoint drag) {
        Shape shape;
        shape.type = type;
        shape.ellipseAnchor = anchor;
        shape.radiusX = 12;
        shape.radiusY = 5;
        shape.pen = pen;
        shape.brush = QBrush(QColor(200, 120, 20, 160));
        // The first point in the middle of an image that holds twice the
        // drag each way and twice the pen's width around it.
        const int margin = marginFor(pen);
        shape.x1 = margin + 71;
        shape.y1 = margin + 45;
        shape.x2 = shape.x1 + drag.x();
        shape.y2 = shape.y1 + drag.y();
        return shape;
    };
    // Without a pen a line or a point draws nothing.
    const auto drawsNothing = [](ShapeType type, const QPen &pen) {
        return pen.style() == Qt::NoPen && (type == ShapeType::Line || type == ShapeType::Point);
    };

    // Long and short drags each way, along an axis and none at all; a short
    // one makes the rounded rectangle's radii larger than its sides.
    const QPoint drags[] = { { 71, 45 }, { -71, 45 }, { 71, -45 }, { -71, -45 }, { 13, 13 },
        { -13, 13 }, { 13, -13 }, { -13, -13 }, { 40, 0 }, { 0, -40 }, { 0, 0 } };
    // The pens the property tool bar makes: a default QPen (square cap, bevel
    // join) given a colour, a width from 1 to 99 and a style. No pen still
    // lets the brush fill; a dash-dot pen has square caps at every dash's end.
    QVector<QPen> pens;
    for (int width : { 1, 2, 7, 30, 99 }) {
        for (Qt::PenStyle style : { Qt::NoPen, Qt::SolidLine, Qt::DashDotLine }) {
            QPen pen(QColor(20, 40, 200));
            pen.setWidth(width);
            pen.setStyle(style);
            pens << pen;
        }
    }
    for (const auto &kind : kinds) {
        for (const QPen &pen : std::as_const(pens)) {
            if (drawsNothing(kind.type, pen))
                continue;
            for (QPoint drag : drags) {
                QTest::addRow("%s, pen %d, %s, drag (%d, %d)", kind.name, pen.width(),
                    styleName(pen.style()), drag.x(), drag.y())
                    << shapeOf(kind.type, kind.anchor, pen, drag) << qreal(1);
            }
        }
    }
    // The area holds for other caps and for round joins too, which reach no
    // further than a square cap's corner; only a miter join would.
    QTest::newRow("rounded rectangle, pen 30, dash-dot, round cap and join, drag (13, -13)")
        << shapeOf(ShapeType::RoundedRect, EllipseAnchor::Center,
               QPen(QColor(20, 40, 200), 30, Qt::DashDotLine, Qt::RoundCap, Qt::RoundJoin),
               QPoint(13, -13))
        << qreal(1);

    // On a dense screen the painter is scaled, and Qt strokes some geometry
    // otherwise there: random shapes of every kind and pen style at the
    // common densities, half of their drags of no length or of a pixel or
    // two, which is where Qt's stroker differs.
    QRandomGenerator random(41);
    const auto component = [&random](int reach) {
        return random.bounded(2) == 0 ? random.bounded(-2, 3) : random.bounded(-reach, reach + 1);
    };
    for (qreal scale : { 1.0, 1.25, 1.5, 1.75, 2.0 }) {
        for (const auto &kind : kinds) {
            for (int style = Qt::NoPen; style <= Qt::DashDotDotLine; ++style) {
                for (int i = 0; i < 3; ++i) {
                    QPen pen(QColor(20, 40, 200));
                    pen.setStyle(Qt::PenStyle(style));
                    pen.setWidth(
                        random.bounded(2) == 0 ? random.bounded(1, 8) : random.bounded(1, 100));
                    if (drawsNothing(kind.type, pen))
                        continue;
                    const QPoint drag(component(71), component(45));
                    QTest::addRow("at %g, %s, pen %d, style %d, drag (%d, %d)", scale, kind.name,
                        pen.width(), style, drag.x(), drag.y())
                        << shapeOf(kind.type, kind.anchor, pen, drag) << scale;
                }
            }
        }
        // A click with the line tool, whose square Qt draws stretched across.
        for (int width : { 1, 2, 40 }) {
            QTest::addRow("at %g, line, pen %d, solid, a click", scale, width) << shapeOf(
                ShapeType::Line, EllipseAnchor::Center, QPen(QColor(20, 40, 200), width),
                QPoint(0, 0)) << scale;
        }
    }
}

// The canvas repaints only the areas of what changed and hands a partial
// repaint only the entries whose areas reach into it: a pixel drawn outside
// the area would stay on the screen, or be missing from it. On a dense
// screen the area covers device pixels, each of which must lie wholly in it.
void TestShape::paintedAreaHoldsTheDrawing()
{
    QFETCH(Shape, shape);
    QFETCH(qreal, scale);
    const int margin = marginFor(shape.pen);
    const QSize logical(2 * (margin + 71), 2 * (margin + 45));
    QImage image(logical * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setPen(shape.pen);
        painter.setBrush(shape.brush);
        drawShape(painter, shape);
    }

    const QRect area = paintedArea(shape);
    const QRect devicePixels(QPoint(qCeil(area.left() * scale), qCeil(area.top() * scale)),
        QPoint(qFloor((area.right() + 1) * scale) - 1, qFloor((area.bottom() + 1) * scale) - 1));
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            ++inked;
            if (!devicePixels.contains(x, y))
                QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) is drawn outside the "
                                                "area (%3, %4) to (%5, %6)")
                                     .arg(x)
                                     .arg(y)
                                     .arg(area.left())
                                     .arg(area.top())
                                     .arg(area.right())
                                     .arg(area.bottom())));
        }
    }
    QVERIFY(inked > 0 || shape.x1 == shape.x2 || shape.y1 == shape.y2);
}

// A click with the line tool looks at every scale as at 100 %: a square of
// the pen's width, in the pen's colour, scaled as the screen is.
void TestShape::aClickLooksAlikeAtEveryScale_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Qt::PenStyle>("style");
    QTest::addColumn<qreal>("scale");
    for (qreal scale : { 1.0, 1.25, 1.5, 2.0 }) {
        for (int width : { 1, 2, 5, 40 })
            QTest::addRow("pen %d at %g", width, scale) << width << Qt::SolidLine << scale;
        // A dash begins where the line does, so a click is one square too.
        QTest::addRow("pen 5, dash-dot, at %g", scale) << 5 << Qt::DashDotLine << scale;
    }
}

void TestShape::aClickLooksAlikeAtEveryScale()
{
    QFETCH(int, width);
    QFETCH(Qt::PenStyle, style);
    QFETCH(qreal, scale);
    Shape click;
    click.type = ShapeType::Line;
    click.x1 = click.x2 = 60;
    click.y1 = click.y2 = 50;
    click.pen = QPen(Qt::black, width, style);
    QImage image(QSize(120, 100) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(click.pen);
        drawShape(painter, click);
    }
    // The device pixels the ink covers wholly, and those it touches at all.
    QRect solid;
    QRect touched;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha > 0)
                touched |= QRect(x, y, 1, 1);
            if (alpha == 255)
                solid |= QRect(x, y, 1, 1);
        }
    }
    // At 100 % Qt draws a pen of one pixel into the pixel right of and below
    // the point, a wider pen's square centred on it.
    const QPointF centre = width == 1 ? QPointF(60.5, 50.5) : QPointF(60, 50);
    const QRectF square((centre - QPointF(width, width) / 2) * scale, QSizeF(width, width) * scale);
    const QRect inner(QPoint(qCeil(square.left()), qCeil(square.top())),
        QPoint(qFloor(square.right()) - 1, qFloor(square.bottom()) - 1));
    const QRect outer(QPoint(qFloor(square.left()), qFloor(square.top())),
        QPoint(qCeil(square.right()) - 1, qCeil(square.bottom()) - 1));
    QCOMPARE(solid, inner.isEmpty() ? QRect() : inner);
    QCOMPARE(touched, outer);
}

// However a patterned fill is made at a scale, a shape filled whole shows the
// pattern as Qt fills it.
void TestShape::aPatternLooksAsQtFillsIt_data()
{
    QTest::addColumn<Qt::BrushStyle>("style");
    QTest::addColumn<qreal>("scale");
    for (qreal scale : { 1.25, 1.5, 1.75, 2.0 }) {
        for (Qt::BrushStyle style :
            { Qt::Dense1Pattern, Qt::Dense6Pattern, Qt::HorPattern, Qt::DiagCrossPattern })
            QTest::addRow("style %d at %g", int(style), scale) << style << scale;
    }
}

void TestShape::aPatternLooksAsQtFillsIt()
{
    QFETCH(Qt::BrushStyle, style);
    QFETCH(qreal, scale);
    Shape shape;
    shape.type = ShapeType::Rect;
    shape.x1 = shape.y1 = 0;
    shape.x2 = 40;
    shape.y2 = 24;
    shape.pen = QPen(Qt::NoPen);
    shape.brush = QBrush(QColor(120, 20, 160), style);
    const auto fill = [&](bool asTheCanvas) {
        QImage image(QSize(48, 32) * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (asTheCanvas) {
            paintShape(painter, shape);
        } else {
            painter.setPen(shape.pen);
            painter.setBrush(shape.brush);
            drawShape(painter, shape);
        }
        return image;
    };
    QCOMPARE(fill(true), fill(false));
}

void TestShape::indexFindsWhatAScanFinds_data()
{
    QTest::addColumn<QList<Shape>>("drawing");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<qsizetype>("capacity");

    QVector<QPair<QByteArray, QList<Shape>>> drawings;
    for (int border : borders)
        drawings.append(
            { "areas with an edge on " + QByteArray::number(border), areasWithAnEdgeOn(border) });

    QList<Shape> offCanvas;
    // Partly off: past each edge and corner, and over the whole canvas.
    for (const QRect &area : { QRect(-20, 100, 50, 30), QRect(580, 100, 50, 30),
             QRect(100, -20, 30, 50), QRect(100, 400, 30, 50), QRect(-300, -200, 340, 240),
             QRect(590, 410, 300, 300), QRect(-10, -10, 620, 440), QRect(-50, 60, 700, 8) })
        offCanvas << shapeCovering(area);
    // Wholly off: beside each edge and beyond a corner.
    for (const QRect &area :
        { QRect(-40, 100, 30, 30), QRect(600, 100, 30, 30), QRect(100, -31, 30, 30),
            QRect(100, 420, 30, 30), QRect(-500, -500, 400, 400), QRect(700, 500, 10, 10) })
        offCanvas << shapeCovering(area);
    // An entry of no kind, which draws nothing and has no area.
    Shape nothing = offCanvas.constFirst();
    nothing.type = ShapeType::None;
    offCanvas.insert(3, nothing);
    drawings.append({ "areas partly and wholly off the canvas", offCanvas });

    // A free-hand stroke of dots, more than a word of the query's bits.
    QList<Shape> stroke;
    for (int i = 0; i < 300; ++i) {
        Shape dot;
        dot.type = ShapeType::Point;
        dot.pen = QPen(Qt::black, 1 + i % 23);
        dot.x2 = (i * 37) % 640 - 20;
        dot.y2 = (i * 53) % 460 - 20;
        stroke << dot;
    }
    drawings.append({ "a free-hand stroke", stroke });

    for (const auto &drawing : std::as_const(drawings)) {
        // A canvas that ends inside a cell, and one that ends on a coarse
        // cell's border; and an index that files only the first entries.
        for (QSize canvas : { QSize(600, 420), QSize(512, 256) }) {
            for (qsizetype capacity : { ShapeIndex::largestCapacity, qsizetype(5) }) {
                QTest::addRow("%s, canvas %d x %d, capacity %lld", drawing.first.constData(),
                    canvas.width(), canvas.height(), qint64(capacity))
                    << drawing.second << canvas << capacity;
            }
        }
    }
}

QString TestShape::differences(ShapeIndex &index, const QList<Shape> &shapes, QSize canvas)
{
    QVector<QRegion> probes;
    // Small areas at and across the borders, along both axes and at the
    // canvas's far edges; larger ones; and regions of many rectangles.
    for (int border : borders) {
        for (int across : { 0, 45, 300 }) {
            probes << QRect(border - 1, across, 3, 3) << QRect(border, across, 1, 1)
                   << QRect(across, border - 1, 3, 3) << QRect(across, border, 1, 1)
                   << QRect(border - 1, border - 1, 2, 2) << QRect(border, border, 1, 1)
                   << QRect(canvas.width() - 1 - border, canvas.height() - 1 - border, 2, 2);
        }
    }
    probes << QRect(QPoint(0, 0), canvas) << QRect(-50, -50, 100, 100)
           << QRect(canvas.width() - 5, canvas.height() - 5, 100, 100) << QRect(20, 20, 400, 300)
           << QRect(0, 200, canvas.width(), 3) << QRect(200, 0, 3, canvas.height())
           << QRect(700, 50, 20, 20);
    QRegion squares;
    for (int y = 3; y + 9 < canvas.height(); y += 23) {
        for (int x = 3; x + 9 < canvas.width(); x += 23)
            squares += QRect(x, y, 9, 9);
    }
    probes << squares << (QRegion(10, 10, 5, 5) + QRegion(300, 200, 40, 40));

    for (const QRegion &probe : std::as_const(probes)) {
        const std::vector<int> found = index.entriesReaching(shapes, canvas, probe);
        const std::vector<int> wanted = scan(shapes, canvas, probe);
        if (found != wanted) {
            const QRect bounds = probe.boundingRect();
            return QStringLiteral("in (%1, %2, %3 x %4) of %5 entries the index finds [%6], "
                                  "a scan [%7]")
                .arg(bounds.x())
                .arg(bounds.y())
                .arg(bounds.width())
                .arg(bounds.height())
                .arg(shapes.size())
                .arg(listed(found), listed(wanted));
        }
    }
    return QString();
}

// The index follows every change it is told of, and catches up with those
// made behind its back; at each step it finds exactly the entries a scan of
// the whole list finds, in list order.
void TestShape::indexFindsWhatAScanFinds()
{
    QFETCH(QList<Shape>, drawing);
    QFETCH(QSize, canvas);
    QFETCH(qsizetype, capacity);
#define VERIFY_HOLDS(index, shapes, size, step)                                                    \
    do {                                                                                           \
        const QString problem = differences(index, shapes, size);                                  \
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral(step ": ") + problem));              \
    } while (false)

    // Filed as the canvas's mouse handlers and undo tell it.
    ShapeIndex index(capacity);
    QList<Shape> shapes;
    index.catchUp(shapes, canvas);
    for (const Shape &shape : std::as_const(drawing)) {
        shapes.append(shape);
        index.appended(shapes);
    }
    VERIFY_HOLDS(index, shapes, canvas, "appended one by one");
    while (shapes.size() > drawing.size() / 3) {
        index.removingLast(shapes);
        shapes.removeLast();
    }
    VERIFY_HOLDS(index, shapes, canvas, "two thirds taken back");
    while (shapes.size() < drawing.size()) {
        shapes.append(drawing.at(shapes.size()));
        index.appended(shapes);
    }
    VERIFY_HOLDS(index, shapes, canvas, "appended again");

    // Filed afresh: by a new index, after changes to the list behind the
    // index's back, and for another size of the canvas.
    ShapeIndex fresh(capacity);
    VERIFY_HOLDS(fresh, shapes, canvas, "filed in one pass");
    shapes.first() = shapes.last();
    VERIFY_HOLDS(index, shapes, canvas, "the first entry changed directly");
    shapes.last() = drawing.first();
    VERIFY_HOLDS(index, shapes, canvas, "the last entry changed directly");
    shapes.removeLast();
    VERIFY_HOLDS(index, shapes, canvas, "the last entry removed directly");
    VERIFY_HOLDS(index, shapes, canvas + QSize(100, 40), "a larger canvas");

    // Emptied, and filled again.
    index.clear();
    shapes.clear();
    VERIFY_HOLDS(index, shapes, canvas, "cleared");
    for (const Shape &shape : std::as_const(drawing)) {
        shapes.append(shape);
        index.appended(shapes);
    }
    VERIFY_HOLDS(index, shapes, canvas, "appended after a clear");
#undef VERIFY_HOLDS
}

MIRVALE_TEST_MAIN(TestShape)
#include "tst_shape.moc"
