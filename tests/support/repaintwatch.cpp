// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "repaintwatch.h"

#include "darkpalette.h"
#include "drawwidget.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>
#include <utility>

// The drawing of a canvas with every entry handed to the painter, whatever
// part of it is repainted. Rendered the same way as the canvas, so that both
// go through the same clip and the same offset.
class WholeDrawing : public QWidget
{
public:
    explicit WholeDrawing(const DrawWidget *drawing)
        : canvas(drawing)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (isDarkPalette(canvas->palette()))
            painter.fillRect(rect(), Qt::white);
        const auto draw = [&painter](const Shape &shape) {
            painter.setPen(shape.pen);
            painter.setBrush(shape.brush);
            drawShape(painter, shape);
        };
        for (const Shape &shape : std::as_const(canvas->shapes))
            draw(shape);
        const Shape &current = canvas->current;
        if (current.type != ShapeType::None && current.hasBothPoints())
            draw(current);
    }

private:
    const DrawWidget *canvas;
};

RepaintWatch::RepaintWatch(DrawWidget *watched)
    : canvas(watched)
    , wholeDrawing(std::make_unique<WholeDrawing>(watched))
{
    QApplication::processEvents();
    canvas->installEventFilter(this);
    wholeRepaint();
    lastGeometry = canvas->geometry();
}

RepaintWatch::~RepaintWatch()
{
    canvas->removeEventFilter(this);
}

bool RepaintWatch::eventFilter(QObject *, QEvent *event)
{
    if (watching && event->type() == QEvent::Paint) {
        repainted += static_cast<QPaintEvent *>(event)->region();
        ++paints;
    }
    return false;
}

// Four images are kept and painted over, which spares the system a fresh
// mapping of memory for each of the many pictures a session takes.
QImage &RepaintWatch::blankImage(Picture picture)
{
    QImage &image = pictures[picture];
    if (image.size() != canvas->window()->size())
        image = QImage(canvas->window()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QPoint RepaintWatch::canvasOffset() const
{
    return canvas->mapTo(canvas->window(), QPoint(0, 0));
}

const QImage &RepaintWatch::wholeRepaint()
{
    std::swap(pictures[Whole], pictures[LastWhole]);
    return repaintOf(QRegion(canvas->rect()), Whole);
}

const QImage &RepaintWatch::repaintOf(const QRegion &region, Picture picture)
{
    QImage &image = blankImage(picture);
    QPainter painter(&image);
    watching = false;
    canvas->render(
        &painter, canvasOffset() + region.boundingRect().topLeft(), region, QWidget::RenderFlags());
    watching = true;
    return image;
}

const QImage &RepaintWatch::clippedDrawing(const QRegion &region)
{
    QImage &image = blankImage(Clipped);
    QPainter painter(&image);
    wholeDrawing->resize(canvas->size());
    wholeDrawing->render(
        &painter, canvasOffset() + region.boundingRect().topLeft(), region, QWidget::RenderFlags());
    return image;
}

QString RepaintWatch::changesOutside(
    const QImage &before, const QImage &after, const QRegion &area) const
{
    const QRegion inWindow = area.translated(canvasOffset());
    const size_t rowBytes = size_t(before.width()) * sizeof(QRgb);
    for (int y = 0; y < before.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        if (std::memcmp(a, b, rowBytes) == 0)
            continue;
        for (int x = 0; x < before.width(); ++x) {
            if (a[x] != b[x] && !inWindow.contains(QPoint(x, y)))
                return QStringLiteral("pixel (%1, %2) of the canvas changed from #%3 to #%4 "
                                      "outside the %5 repainted rectangle(s) around %6")
                    .arg(x - canvasOffset().x())
                    .arg(y - canvasOffset().y())
                    .arg(a[x], 8, 16, QLatin1Char('0'))
                    .arg(b[x], 8, 16, QLatin1Char('0'))
                    .arg(area.rectCount())
                    .arg(QStringLiteral("(%1, %2, %3 x %4)")
                             .arg(area.boundingRect().x())
                             .arg(area.boundingRect().y())
                             .arg(area.boundingRect().width())
                             .arg(area.boundingRect().height()));
        }
    }
    return QString();
}

QString RepaintWatch::checkRegion(const QRegion &region)
{
    if (region.isEmpty() || repaintOf(region, Partial) == clippedDrawing(region))
        return QString();
    return QStringLiteral("the repaint of %1 rectangle(s) within (%2, %3, %4 x %5) differs "
                          "from the drawing painted through the same clip")
        .arg(region.rectCount())
        .arg(region.boundingRect().x())
        .arg(region.boundingRect().y())
        .arg(region.boundingRect().width())
        .arg(region.boundingRect().height());
}

QString RepaintWatch::check(Step step)
{
    const bool promised = step != Step::Other;
    const bool press = step == Step::Press;
    QApplication::processEvents();
    const QRegion region = std::exchange(repainted, QRegion()) & canvas->rect();
    const int paintCount = std::exchange(paints, 0);
    const QImage &whole = wholeRepaint();
    const QImage &before = pictures[LastWhole];

    if (promised && paintCount > 1)
        return QStringLiteral("one step gave %1 paints").arg(paintCount);

    const QString differs = checkRegion(region);
    if (!differs.isEmpty())
        return differs;

    // A tool bar that grew or shrank moves the canvas, which Qt repaints whole.
    const bool moved = std::exchange(lastGeometry, canvas->geometry()) != canvas->geometry();
    if (!promised || moved) {
        // Only mouse events, undo and clear promise to repaint what they
        // change; the property handlers, for one, repaint nothing.
        pressPending = false;
        pendingFromPress = QRegion();
        return QString();
    }
    // A second button pressed during a drag moves the first point without a
    // repaint; the next move or release catches up, so they count together.
    const QRegion area = pendingFromPress + region;
    const QString problem = changesOutside(pressPending ? pendingBefore : before, whole, area);
    if (!problem.isEmpty() && press && paintCount == 0) {
        if (!pressPending)
            pendingBefore = before;
        pressPending = true;
        pendingFromPress = area;
        return QString();
    }
    pressPending = false;
    pendingFromPress = QRegion();
    return problem;
}
