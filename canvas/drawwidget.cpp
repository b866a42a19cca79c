// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "drawwidget.h"

#include "darkpalette.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <utility>

DrawWidget::DrawWidget(QWidget *parent)
    : QWidget(parent)
{
    // A click on the canvas takes the keyboard from the property boxes, so
    // that Ctrl+Z undoes the drawing and a half-typed box settles again.
    setFocusPolicy(Qt::ClickFocus);
    // However small the window is made, the drawing stays in sight.
    setMinimumSize(200, 150);
}

DrawWidget::~DrawWidget() = default;

void DrawWidget::clearShapes()
{
    shapes = QList<Shape>();
    index.clear();
    current.type = ShapeType::None;
    unsetCursor();
    update();
}

void DrawWidget::removeLastShape()
{
    Q_ASSERT(!shapes.isEmpty());
    if (shapes.isEmpty())
        return;
    index.catchUp(shapes, size());
    const QRect area = paintedArea(shapes.constLast());
    index.removingLast(shapes);
    shapes.removeLast();
    requestRepaint(area);
}

void DrawWidget::appendCurrent()
{
    index.catchUp(shapes, size());
    shapes.append(current);
    index.appended(shapes);
}

bool DrawWidget::previewShown() const
{
    return current.type != ShapeType::None && current.hasBothPoints();
}

QRect DrawWidget::previewArea() const
{
    return previewShown() ? paintedArea(current) : QRect();
}

void DrawWidget::paintEvent(QPaintEvent *event)
{
    // Qt clips the painter to the repainted region. A partial repaint draws
    // only the entries that the index finds reaching into it, so that the
    // repaint after a mouse event costs what lies under it however long the
    // drawing is; a whole repaint draws every entry without asking.
    const QRect area = event->rect();
    const bool partial = !area.contains(rect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // On a light desktop the window's own background shows behind the drawing.
    if (isDarkPalette(palette()))
        painter.fillRect(area, Qt::white);
    const auto paint = [&painter](const Shape &shape) { paintShape(painter, shape); };
    if (partial) {
        for (int entry : index.entriesReaching(shapes, size(), event->region()))
            paint(shapes.at(entry));
    } else {
        for (const Shape &shape : std::as_const(shapes))
            paint(shape);
    }
    if (previewShown())
        paint(current);
    // A partial render() lays dashes out within its own bounding rectangle
    // and cannot be mended; what it asks for again only repaints the screen.
    const QRegion asked = std::exchange(askedFor, QRegion());
    if (partial && !(event->region() - asked).isEmpty())
        completeCutOutlines(event->region());
}

void DrawWidget::completeCutOutlines(const QRegion &painted)
{
    const QRegion spanning = spanningOutlines(painted);
    if (spanning != (painted & rect()))
        askFor(spanning);
}

QRegion DrawWidget::spanningOutlines(const QRegion &region)
{
    return index.spanningDashedOutlines(
        shapes, size(), region, hasDashedOutline(current) ? previewArea() : QRect());
}

void DrawWidget::requestRepaint(const QRegion &region)
{
    askFor(spanningOutlines(region));
}

void DrawWidget::askFor(const QRegion &spanning)
{
    askedFor += spanning;
    update(spanning);
}

void DrawWidget::repaintAfterMouse(const QRect &previewBefore, const QRect &appended)
{
    const QRect previewAfter = previewArea();
    QRegion changed;
    for (const QRect &area : { previewToClear, previewBefore, previewAfter, appended })
        changed += area;
    requestRepaint(changed);
    previewToClear = previewAfter;
}

void DrawWidget::mousePressEvent(QMouseEvent *event)
{
    if (current.type == ShapeType::None)
        return;
    const QRect previewBefore = previewArea();
    current.x1 = event->pos().x();
    current.y1 = event->pos().y();
    // Other shapes keep their old second point until the first move, so their
    // preview appears only once the drag has begun. A second button pressed
    // during a drag moves the first point; the screen catches up at the next
    // move or release, whose repaint also covers the preview as it was.
    if (current.type == ShapeType::Point) {
        current.x2 = current.x1;
        current.y2 = current.y1;
        appendCurrent();
        repaintAfterMouse(previewBefore, paintedArea(current));
    } else if (previewShown() || previewBefore.isNull()) {
        previewToClear |= previewBefore;
    } else {
        // A press at (-1, -1) unsets the first point, which ends the drag:
        // no later event would take its preview off the screen.
        repaintAfterMouse(previewBefore);
    }
}

void DrawWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Without a first point there is no drag: none has begun since the canvas
    // was armed, or the last one was abandoned.
    if (current.type == ShapeType::None || !current.hasFirstPoint())
        return;
    const QRect previewBefore = previewArea();
    current.x2 = event->pos().x();
    current.y2 = event->pos().y();
    QRect appended;
    if (current.type == ShapeType::Point) {
        appendCurrent();
        appended = paintedArea(current);
    }
    repaintAfterMouse(previewBefore, appended);
}

void DrawWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (current.type == ShapeType::None || !current.hasFirstPoint())
        return;
    const QRect previewBefore = previewArea();
    current.x2 = event->pos().x();
    current.y2 = event->pos().y();
    appendCurrent();
    const QRect appended = paintedArea(current);
    // The finished shape now lives in the list; with its second point unset
    // it is not painted again on top of it with whatever pen and tool come
    // next. The first point stays for the release of a second button.
    current.x2 = current.y2 = -1;
    repaintAfterMouse(previewBefore, appended);
}

// A drag can end without its release ever reaching the canvas: the window
// loses the keyboard to another desktop or window, a popup takes the pointer,
// or the window is hidden. The user may also give it up with Esc. The shape
// being drawn is then dropped, so that the canvas shows nothing that is not
// in the drawing; the tool stays armed.
void DrawWidget::abandonDrag()
{
    if (!current.hasFirstPoint())
        return;
    const QRect previewBefore = previewArea();
    current.x1 = current.y1 = current.x2 = current.y2 = -1;
    repaintAfterMouse(previewBefore);
}

void DrawWidget::keyPressEvent(QKeyEvent *event)
{
    // Esc lets go of the shape being drawn. After a release the first point
    // stays for a second button, and nothing shows, so only a held button
    // makes a drag.
    if (event->key() == Qt::Key_Escape && QGuiApplication::mouseButtons() != Qt::NoButton) {
        abandonDrag();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DrawWidget::focusOutEvent(QFocusEvent *event)
{
    abandonDrag();
    QWidget::focusOutEvent(event);
}

void DrawWidget::hideEvent(QHideEvent *event)
{
    abandonDrag();
    QWidget::hideEvent(event);
}

void DrawWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        abandonDrag();
    QWidget::changeEvent(event);
}
