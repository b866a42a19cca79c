// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "shape.h"

#include <QImage>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A click with the line tool. Qt strokes a line of no length with a square
// cap as the cap's square around the point, but under a painter scaled by
// anything but 1, as on a dense screen, it stretches that square across by
// the scale. The square is filled as Qt strokes it at 100 %, so that a click
// looks alike at every scale and stays inside its painted area: centred on
// the point, or, for a pen of one pixel, the pixel right of and below it.
// Other caps are not direction-bound and are stroked as they are.
void drawLineOfNoLength(QPainter &painter, QPoint at)
{
    const QPen pen = painter.pen();
    if (pen.capStyle() != Qt::SquareCap) {
        painter.drawLine(QLine(at, at));
        return;
    }
    if (pen.style() == Qt::NoPen)
        return;
    const qreal width = pen.widthF();
    const QRectF square = width > 1 ? QRectF(at.x() - width / 2, at.y() - width / 2, width, width)
                                    : QRectF(at, QSizeF(1, 1));
    painter.fillRect(square, pen.brush());
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// Qt 5 fills a pattern brush under a scale, such as 150 % or 200 %, by
// stepping through the pattern from where each run of pixels begins, and the
// steps drift: a repaint of part of a shape, whose runs begin at the
// repainted region's edge, shows the pattern shifted against a whole
// repaint. A texture of whole device pixels is filled alike wherever a run
// begins. It holds as many of the pattern's 8-pixel tiles as make a whole
// number of device pixels; where none do, the pattern stays Qt's. Qt 6
// steps exactly. The last texture is kept, as the shapes of a drawing
// mostly share their brush.
QBrush brushOfWholeDevicePixels(const QBrush &brush, qreal scale)
{
    const Qt::BrushStyle style = brush.style();
    if (style < Qt::Dense1Pattern || style > Qt::DiagCrossPattern || scale == 1)
        return brush;
    static QBrush lastPattern;
    static qreal lastScale = 1;
    static QBrush lastTexture;
    if (brush == lastPattern && scale == lastScale)
        return lastTexture;
    for (int tile = 8; tile <= 8 * 16; tile += 8) {
        const qreal side = tile * scale;
        if (std::abs(side - std::round(side)) > 1e-6)
            continue;
        QImage texture(
            int(std::round(side)), int(std::round(side)), QImage::Format_ARGB32_Premultiplied);
        texture.fill(Qt::transparent);
        QPainter painter(&texture);
        painter.scale(scale, scale);
        painter.fillRect(QRectF(0, 0, tile, tile), brush);
        painter.end();
        texture.setDevicePixelRatio(scale);
        lastPattern = brush;
        lastScale = scale;
        lastTexture = QBrush(texture);
        return lastTexture;
    }
    return brush;
}
#endif

} // namespace

void paintShape(QPainter &painter, const Shape &shape)
{
    painter.setPen(shape.pen);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // The scale the painter draws at, which for a widget rendered into an
    // image of another density is not the widget's own.
    const QTransform &scale = painter.deviceTransform();
    painter.setBrush(scale.type() == QTransform::TxScale && scale.m11() == scale.m22()
            ? brushOfWholeDevicePixels(shape.brush, scale.m11())
            : shape.brush);
#else
    painter.setBrush(shape.brush);
#endif
    drawShape(painter, shape);
}

void drawShape(QPainter &painter, const Shape &shape)
{
    // Rectangles go to the painter unnormalised: a drag up or to the left
    // gives a negative width or height. A plain rectangle comes out the same
    // either way; a rounded one dragged up, left or both has its radii
    // stretched by QPainter, which gives the tool its circles and arc-sided
    // rectangles.
    const int dx = shape.x2 - shape.x1;
    const int dy = shape.y2 - shape.y1;
    switch (shape.type) {
    case ShapeType::Line:
        if (dx == 0 && dy == 0)
            drawLineOfNoLength(painter, QPoint(shape.x1, shape.y1));
        else
            painter.drawLine(QLine(shape.x1, shape.y1, shape.x2, shape.y2));
        break;
    case ShapeType::Rect:
        painter.drawRect(QRect(shape.x1, shape.y1, dx, dy));
        break;
    case ShapeType::RoundedRect:
        painter.drawRoundedRect(
            QRectF(shape.x1, shape.y1, dx, dy), shape.radiusX, shape.radiusY, Qt::AbsoluteSize);
        break;
    case ShapeType::Ellipse:
        // In floating point: QPainter normalises an integer QRect, which makes
        // an ellipse dragged up or to the left two pixels too large.
        if (shape.ellipseAnchor == EllipseAnchor::Center)
            painter.drawEllipse(QRectF(shape.x1 - dx, shape.y1 - dy, 2 * dx, 2 * dy));
        else
            painter.drawEllipse(QRectF(shape.x1, shape.y1, dx, dy));
        break;
    case ShapeType::Point:
        painter.drawPoint(QPoint(shape.x2, shape.y2));
        break;
    case ShapeType::None:
        break;
    }
}

QRect paintedArea(const Shape &shape)
{
    int left = std::min(shape.x1, shape.x2);
    int right = std::max(shape.x1, shape.x2);
    int top = std::min(shape.y1, shape.y2);
    int bottom = std::max(shape.y1, shape.y2);
    switch (shape.type) {
    case ShapeType::Line:
    case ShapeType::Rect:
    case ShapeType::RoundedRect:
        break;
    case ShapeType::Ellipse:
        if (shape.ellipseAnchor == EllipseAnchor::Center) {
            const int rx = std::abs(shape.x2 - shape.x1);
            const int ry = std::abs(shape.y2 - shape.y1);
            left = shape.x1 - rx;
            right = shape.x1 + rx;
            top = shape.y1 - ry;
            bottom = shape.y1 + ry;
        }
        break;
    case ShapeType::Point:
        left = right = shape.x2;
        top = bottom = shape.y2;
        break;
    case ShapeType::None:
        return QRect();
    }

    // The stroke reaches half the pen's width beyond the geometry, and a
    // square cap's corner (also at the ends of every dash) half a diagonal;
    // rounded up, that covers the anti-aliased fringe. The program's pens
    // have square caps and bevel joins; a bevel or round join reaches no
    // further, a miter join would, and the program makes none. One more
    // pixel holds the pixel by which QPainter grows an integer rectangle of
    // negative size.
    const qreal width = std::max<qreal>(shape.pen.widthF(), 1);
    const int margin = int(width * M_SQRT1_2) + 2;
    return QRect(QPoint(left - margin, top - margin), QPoint(right + margin, bottom + margin));
}

bool hasDashedOutline(const Shape &shape)
{
    const Qt::PenStyle style = shape.pen.style();
    return style != Qt::SolidLine && style != Qt::NoPen && shape.type != ShapeType::Point
        && shape.type != ShapeType::None;
}
