// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_SHAPE_H
#define MIRVALE_SHAPE_H

#include <QBrush>
#include <QPen>
#include <QRect>

class QPainter;

enum class ShapeType : qint32 { None, Line, Rect, RoundedRect, Ellipse, Point };

// Only Center is told apart when painting; every other value reads as Diagonal.
enum class EllipseAnchor : qint32 { Center, Diagonal };

struct Shape
{
    ShapeType type = ShapeType::None;
    // A point whose two coordinates are both -1 is unset; the canvas never
    // previews a shape with an unset point, so the record starts unset.
    int x1 = -1;
    int y1 = -1;
    int x2 = -1;
    int y2 = -1;
    QPen pen;
    QBrush brush;
    EllipseAnchor ellipseAnchor = EllipseAnchor::Center;
    int radiusX = 9;
    int radiusY = 9;

    bool hasFirstPoint() const { return !(x1 == -1 && y1 == -1); }
    bool hasBothPoints() const { return hasFirstPoint() && !(x2 == -1 && y2 == -1); }
};

// Draws one shape with the painter's present pen and brush.
void drawShape(QPainter &painter, const Shape &shape);
// Gives the painter the shape's pen and brush, as the painter's device shows
// them, and draws the shape.
void paintShape(QPainter &painter, const Shape &shape);
// Every pixel that drawing the shape with its own pen and brush may touch,
// for a pen of any cap and of any join but a miter join, which the program
// never makes.
QRect paintedArea(const Shape &shape);
// Whether Qt lays the shape's outline out dash by dash. Qt's stroker places
// the dashes by where the repainted region cuts the outline, so a repaint
// that cuts one must take it whole. A point is one dab whatever its pen.
bool hasDashedOutline(const Shape &shape);

#endif
