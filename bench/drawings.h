// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_BENCH_DRAWINGS_H
#define MIRVALE_BENCH_DRAWINGS_H

#include "drawwidget.h"

#include <QList>
#include <QSize>

#include <vector>

class QImage;

// The kinds of drawing the paint rows measure. A kind is one row of the
// table in drawings.cpp: its name and the template its shapes are copied
// from, as the mouse handlers copy theirs.
struct DrawingKind
{
    const char *name;
    Shape shape;
    // A mixed drawing: the closed kinds at random, and one in four a free-hand
    // stroke of twenty points drawn with this kind's template.
    bool mixed = false;
};

const std::vector<DrawingKind> &drawingKinds();
const DrawingKind &mixedKind();

// A drawing of count entries spread over area, the same at every run.
QList<Shape> makeDrawing(const DrawingKind &kind, int count, QSize area);

// The baseline's side: the geometry as QPainter takes it, worked out in
// advance, with the same pen and brush values, and painted from a plain array.
struct RawShape
{
    ShapeType type;
    QRect rect;
    QRectF rectF;
    QLine line;
    QPoint point;
    QPen pen;
    QBrush brush;
    qreal radiusX;
    qreal radiusY;
};

std::vector<RawShape> toRaw(const QList<Shape> &shapes);
void paintRaw(const std::vector<RawShape> &shapes, QImage &image);
void paintOurs(DrawWidget &canvas, QImage &image);

#endif
