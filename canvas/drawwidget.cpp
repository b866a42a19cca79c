#include "drawwidget.h"

#include <QMouseEvent>
#include <QPainter>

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
    current.type = ShapeType::None;
    unsetCursor();
    update();
}

void DrawWidget::drawShape(QPainter &painter, const Shape &shape)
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

void DrawWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Shape &shape : std::as_const(shapes)) {
        painter.setPen(shape.pen);
        painter.setBrush(shape.brush);
        drawShape(painter, shape);
    }
    if (current.type != ShapeType::None && current.hasBothPoints()) {
        painter.setPen(current.pen);
        painter.setBrush(current.brush);
        drawShape(painter, current);
    }
}

void DrawWidget::mousePressEvent(QMouseEvent *event)
{
    if (current.type == ShapeType::None)
        return;
    current.x1 = event->pos().x();
    current.y1 = event->pos().y();
    // Other shapes keep their old second point until the first move, so their
    // preview appears only once the drag has begun.
    if (current.type == ShapeType::Point) {
        current.x2 = current.x1;
        current.y2 = current.y1;
        shapes.append(current);
        update();
    }
}

void DrawWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Without a first point there is no drag: none has begun since the canvas
    // was armed, or the last one was abandoned.
    if (current.type == ShapeType::None || !current.hasFirstPoint())
        return;
    current.x2 = event->pos().x();
    current.y2 = event->pos().y();
    if (current.type == ShapeType::Point)
        shapes.append(current);
    update();
}

void DrawWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (current.type == ShapeType::None || !current.hasFirstPoint())
        return;
    current.x2 = event->pos().x();
    current.y2 = event->pos().y();
    shapes.append(current);
    // The finished shape now lives in the list; with its second point unset
    // it is not painted again on top of it with whatever pen and tool come
    // next. The first point stays for the release of a second button.
    current.x2 = current.y2 = -1;
    update();
}

// A drag can end without its release ever reaching the canvas: the window
// loses the keyboard to another desktop or window, a popup takes the pointer,
// or the window is hidden. The shape being drawn is then dropped, so that
// the canvas shows nothing that is not in the drawing; the tool stays armed.
void DrawWidget::abandonDrag()
{
    if (!current.hasFirstPoint())
        return;
    current.x1 = current.y1 = current.x2 = current.y2 = -1;
    update();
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
