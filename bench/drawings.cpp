// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "drawings.h"

#include <QImage>
#include <QPainter>

namespace {

// Makes repeatable test drawings and paints each one in two ways, so that the two costs can be
// compared. A table of kinds supplies a name and a template shape; makeDrawing copies templates
// and gives the copies coordinates from a generator with a fixed seed. toRaw turns the finished
// list into records of ready-made Qt geometry. paintOurs then has the widget draw its own list,
// while paintRaw issues the QPainter calls from those records.
Shape templateOf(ShapeType type, int penWidth = 2, Qt::BrushStyle fill = Qt::NoBrush,
    EllipseAnchor anchor = EllipseAnchor::Center)
{
    Shape shape;
    shape.type = type;
    shape.pen = QPen(QColor(30, 60, 200), penWidth);
    shape.brush = QBrush(QColor(200, 220, 80), fill);
    shape.ellipseAnchor = anchor;
    return shape;
}

// A small deterministic generator, so every run paints the same drawing.
struct Random
{
    quint32 state = 12345;
    int next(int bound)
    {
        // The arithmetic wraps modulo 2^32, and the shift drops the low bits, which repeat in
        // short cycles. bound must be positive. From the seed 12345 the first next(4) gives 342300
        // % 4 = 0.
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(bound));
    }
};

} // namespace

const std::vector<DrawingKind> &drawingKinds()
{
    static const std::vector<DrawingKind> kinds = [] {
        Shape stroke = templateOf(ShapeType::Point);
        stroke.pen = QPen(QColor(200, 40, 40), 3);
        return std::vector<DrawingKind> {
            { "points 1 px", templateOf(ShapeType::Point, 1) },
            { "points 5 px", templateOf(ShapeType::Point, 5) },
            { "lines", templateOf(ShapeType::Line) },
            { "rectangles", templateOf(ShapeType::Rect) },
            { "filled rectangles", templateOf(ShapeType::Rect, 2, Qt::SolidPattern) },
            { "rounded rectangles", templateOf(ShapeType::RoundedRect) },
            { "ellipses, centre", templateOf(ShapeType::Ellipse) },
            { "ellipses, diagonal",
                templateOf(ShapeType::Ellipse, 2, Qt::NoBrush, EllipseAnchor::Diagonal) },
            { "mixed with strokes", stroke, true },
        };
    }();
    return kinds;
}

const DrawingKind &mixedKind()
{
    // The mixed kind is found by position, so it has to stay the last row of the table.
    return drawingKinds().back();
}

QList<Shape> makeDrawing(const DrawingKind &kind, int count, QSize area)
{
    Random random;
    QList<Shape> shapes;
    shapes.reserve(count);
    const auto place = [&](Shape &shape, int reach) {
        shape.x1 = random.next(area.width());
        shape.y1 = random.next(area.height());
        // The offset runs from -reach to reach - 1, so x2 may lie left of x1 or outside the area.
        shape.x2 = shape.x1 + random.next(2 * reach) - reach;
        shape.y2 = shape.y1 + random.next(2 * reach) - reach;
    };
    // Gathers the six unmixed templates that are not points. A row added to the table joins the
    // mixed drawing too and changes which template a random number picks.
    std::vector<Shape> closed;
    for (const DrawingKind &other : drawingKinds()) {
        if (!other.mixed && other.shape.type != ShapeType::Point)
            closed.push_back(other.shape);
    }
    while (shapes.size() < count) {
        if (kind.mixed && random.next(4) == 0) {
            Shape point = kind.shape;
            place(point, 40);
            // The second condition cuts the last stroke short, so the list ends with exactly count
            // entries.
            for (int i = 0; i < 20 && shapes.size() < count; ++i) {
                point.x2 += random.next(7) - 3;
                point.y2 += random.next(7) - 3;
                shapes.append(point);
            }
            continue;
        }
        Shape shape = kind.mixed ? closed[size_t(random.next(int(closed.size())))] : kind.shape;
        place(shape, 60);
        shapes.append(shape);
    }
    return shapes;
}

std::vector<RawShape> toRaw(const QList<Shape> &shapes)
{
    std::vector<RawShape> raw;
    raw.reserve(size_t(shapes.size()));
    for (const Shape &s : shapes) {
        const int dx = s.x2 - s.x1, dy = s.y2 - s.y1;
        RawShape r { s.type, QRect(s.x1, s.y1, dx, dy), QRectF(s.x1, s.y1, dx, dy),
            QLine(s.x1, s.y1, s.x2, s.y2), QPoint(s.x2, s.y2), s.pen, s.brush, qreal(s.radiusX),
            qreal(s.radiusY) };
        // A centre ellipse extends equally to both sides of its first point: from (100, 100) to
        // (130, 120), dx is 30 and dy is 20, which gives a rectangle at (70, 80) of 60 by 40.
        if (s.type == ShapeType::Ellipse && s.ellipseAnchor == EllipseAnchor::Center)
            r.rectF = QRectF(s.x1 - dx, s.y1 - dy, 2 * dx, 2 * dy);
        raw.push_back(r);
    }
    return raw;
}

Q_NEVER_INLINE void paintOurs(DrawWidget &canvas, QImage &image)
{
    // Empty flags leave out the window background and child widgets, which the baseline does not
    // paint either.
    canvas.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
}

Q_NEVER_INLINE void paintRaw(const std::vector<RawShape> &shapes, QImage &image)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const RawShape &s : shapes) {
        painter.setPen(s.pen);
        painter.setBrush(s.brush);
        switch (s.type) {
        case ShapeType::Line:
            painter.drawLine(s.line);
            break;
        case ShapeType::Rect:
            painter.drawRect(s.rect);
            break;
        case ShapeType::RoundedRect:
            painter.drawRoundedRect(s.rectF, s.radiusX, s.radiusY, Qt::AbsoluteSize);
            break;
        case ShapeType::Ellipse:
            painter.drawEllipse(s.rectF);
            break;
        case ShapeType::Point:
            painter.drawPoint(s.point);
            break;
        case ShapeType::None:
            break;
        }
    }
}
