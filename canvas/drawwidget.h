// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_DRAWWIDGET_H
#define MIRVALE_DRAWWIDGET_H

#include "shapeindex.h"

#include <QBrush>
#include <QList>
#include <QPen>
#include <QRect>
#include <QWidget>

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

class DrawWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DrawWidget(QWidget *parent = nullptr);
    ~DrawWidget() override;

    void clearShapes();
    // Takes back the last entry and repaints where it showed.
    void removeLastShape();
    // Drops the shape being drawn and takes its preview off the screen.
    void abandonDrag();

    // Draws one shape with the painter's present pen and brush.
    static void drawShape(QPainter &painter, const Shape &shape);
    // Every pixel that drawing the shape with its own pen and brush may touch.
    static QRect paintedArea(const Shape &shape);

    // The template of the next shape and, during a drag, the shape being drawn.
    Shape current;
    QList<Shape> shapes;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Appends a copy of the shape being drawn.
    void appendCurrent();
    bool previewShown() const;
    // Where the shape being drawn shows now, or an empty rectangle.
    QRect previewArea() const;
    // Asks for a repaint of what a mouse event changed: the preview before
    // and after it, where the preview may still show from earlier, and the
    // entry it appended.
    void repaintAfterMouse(const QRect &previewBefore, const QRect &appended = QRect());

    // Where the preview may still show, on screen or in a whole repaint, until
    // the next repaint a mouse event asks for.
    QRect previewToClear;
    // Where the entries of shapes lie, for the partial repaints.
    ShapeIndex index;
};

#endif
