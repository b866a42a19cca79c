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

// Holds a canvas to what a partial repaint promises, step by step:
//  1. every pixel that a mouse event changes in a whole repaint of the canvas
//     lies in the area the canvas repainted for it, and
//  2. the canvas's repaint of an area equals its whole drawing painted
//     through a painter clipped to that area.
// Pictures are painted at the canvas's place in an image of the window's
// size, as on screen, where the raster engine cuts strokes at the same edges.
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
    QString check(Step step);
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

    DrawWidget *canvas;
    std::unique_ptr<WholeDrawing> wholeDrawing;
    bool watching = true;
    QImage pictures[PictureCount];
    QRect lastGeometry;
    QRegion repainted;
    QImage pendingBefore;
    QRegion pendingFromPress;
    bool pressPending = false;
    int paints = 0;
};

#endif
