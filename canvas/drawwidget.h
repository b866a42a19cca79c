// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_DRAWWIDGET_H
#define MIRVALE_DRAWWIDGET_H

#include "shape.h"
#include "shapeindex.h"

#include <QList>
#include <QRect>
#include <QWidget>

class DrawWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DrawWidget(QWidget *parent = nullptr);
    ~DrawWidget() override;

    void clearShapes();
    // Takes back the last entry of a list that has one, and repaints where
    // it showed.
    void removeLastShape();
    // Drops the shape being drawn and takes its preview off the screen.
    void abandonDrag();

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
    // The region, on the canvas, with what it takes for every outline laid
    // out dash by dash that it cuts, the preview's included, to come out as
    // in a whole repaint.
    QRegion spanningOutlines(const QRegion &region);
    // Asks for a repaint of the region and what its outlines take.
    void requestRepaint(const QRegion &region);
    // Asks for a repaint of a region that spans every outline it cuts.
    void askFor(const QRegion &spanning);
    // Qt asks for regions of its own too (a popup or a tool tip closing, an
    // expose): where one of them cut a dashed outline without spanning it,
    // it is asked for again with what the outline takes.
    void completeCutOutlines(const QRegion &painted);

    // Where the preview may still show, on screen or in a whole repaint, until
    // the next repaint a mouse event asks for.
    QRect previewToClear;
    // What the canvas asked for since the last paint, its own requests and
    // what a paint asked for again. It spans every outline it cuts, so a
    // paint of it, or of less of it where Qt paints less than asked, needs
    // no second look, and the asking ends. A paint that holds more than it,
    // a region Qt joined to it, is completed as any other.
    QRegion askedFor;
    // Where the entries of shapes lie, for the partial repaints.
    ShapeIndex index;
};

#endif
