// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_REPAINTWATCH_H
#define MIRVALE_REPAINTWATCH_H

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QString>

#include <memory>

class DrawWidget;
class WholeDrawing;

// Holds a canvas to what its partial repaints promise, step by step:
//  1. every pixel that a mouse event, undo or clear changes in a whole
//     repaint of the canvas lies in the area the canvas repainted for it, and
//  2. the screen, as the window's backing store holds it after all the
//     partial repaints so far, equals the whole drawing painted afresh,
//     cut by no repainted region, but for what Qt's rasterizer does at a
//     clip's edge.
// A further check holds the canvas's repaint of any region to its whole
// drawing painted through the same clip: the entries a partial repaint
// finds are all it needs. Those pictures are painted at the canvas's place
// in an image of the window's size, as on screen, where the raster engine
// cuts strokes at the same edges.

class RepaintWatch : public QObject
{
public:
    explicit RepaintWatch(DrawWidget *canvas);
    ~RepaintWatch() override;

    // What made a step. Mouse events, undo and clear promise to repaint
    // all they change in one paint, a press perhaps leaving it to the next
    // mouse event; other steps, such as a property handler, promise nothing.
    enum class Step { Other, Press, Change };

    // Called after every step; an empty answer means both promises hold.
    // After a step that promises nothing and changes what a whole repaint
    // shows, the canvas is repainted whole, so that the next step starts
    // from a true screen.
    QString check(Step step);
    // Holds the screen to the second promise now, after the event loop has
    // settled; an empty answer means it holds.
    QString checkScreen();
    // Holds the canvas to the second promise for one region, whatever was
    // repainted; an empty answer means it holds.
    QString checkRegion(const QRegion &region);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Picture { Whole, LastWhole, Partial, Clipped, PictureCount };
    QImage &blankImage(Picture picture);
    QPoint canvasOffset() const;
    // Paints the whole canvas; the one before stays as LastWhole.
    const QImage &wholeRepaint();
    const QImage &repaintOf(const QRegion &region, Picture picture);
    // The canvas's whole drawing painted through the same clip.
    const QImage &clippedDrawing(const QRegion &region);
    QString changesOutside(const QImage &before, const QImage &after, const QRegion &area) const;
    const QImage *screen() const;
    // Holds the screen to the drawing just painted afresh at its density,
    // which is kept as the last the screen was found to show.
    QString screenAgainstFresh(const QImage &shown);
    // Runs the event loop until no more paints come.
    void settle();
    // What a whole repaint of the canvas shows, painted afresh at the
    // canvas's place in the window, clipped by nothing but the canvas's bounds.
    const QImage &freshDrawing(QImage::Format format, qreal scale);

    DrawWidget *canvas;
    std::unique_ptr<WholeDrawing> wholeDrawing;
    bool watching = true;
    QImage pictures[PictureCount];
    QImage fresh;
    QImage lastTrue;
    QRect lastGeometry;
    QRegion repainted;
    QImage pendingBefore;
    QRegion pendingFromPress;
    bool pressPending = false;
    int paints = 0;
    int paintsSeen = 0;
};

#endif
