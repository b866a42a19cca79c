// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "repaintwatch.h"

#include "darkpalette.h"
#include "drawwidget.h"

#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// What Qt's rasterizer paints differently at the edge of a clip, for a
// solid stroke too, so that no repaint of part of a drawing can avoid it:
// anti-aliasing levels along a cut edge (at most 5 of the 239 between a
// black stroke and the grey window on Qt 5 and Qt 6, so 6 on white paper),
// and, on Qt 5, lone spots where a thin stroke is cut, at most two pixels in
// one column with no other within two pixels.
constexpr int edgeLevels = 6;
constexpr int spotReach = 2;

int levelsApart(QRgb a, QRgb b)
{
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
        std::abs(qBlue(a) - qBlue(b)) });
}

// Where the screen differs from the fresh drawing by more than the edge of a
// clip explains, or nothing.
QString beyondClipEdges(const QImage &screen, const QImage &fresh, const QRect &area)
{
    std::vector<QPoint> spots;
    const size_t rowBytes = size_t(area.width()) * sizeof(QRgb);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(fresh.constScanLine(y));
        if (std::memcmp(a + area.left(), b + area.left(), rowBytes) == 0)
            continue;
        for (int x = area.left(); x <= area.right(); ++x) {
            if (a[x] == b[x])
                continue;
            if (levelsApart(a[x], b[x]) > edgeLevels)
                spots.push_back({ x, y });
        }
    }
    for (const QPoint &spot : spots) {
        int near = 0;
        bool inColumn = true;
        for (const QPoint &other : spots) {
            const QPoint apart = other - spot;
            if (apart.isNull() || std::abs(apart.x()) > spotReach
                || std::abs(apart.y()) > spotReach)
                continue;
            ++near;
            inColumn = inColumn && apart.x() == 0;
        }
        if (near > 1 || !inColumn) {
            return QStringLiteral("the screen differs from a whole repaint at (%1, %2), #%3 "
                                  "against #%4, among %5 pixels more than %6 levels apart")
                .arg(spot.x() - area.left())
                .arg(spot.y() - area.top())
                .arg(screen.pixel(spot), 8, 16, QLatin1Char('0'))
                .arg(fresh.pixel(spot), 8, 16, QLatin1Char('0'))
                .arg(spots.size())
                .arg(edgeLevels);
        }
    }
    return QString();
}

} // namespace

// The drawing of a canvas with every entry handed to the painter, whatever
// part of it is repainted. Rendered the same way as the canvas, so that both
// go through the same clip and the same offset. Rendered whole, it is what a
// whole repaint of the canvas shows, painted afresh: Qt's stroker lays out
// the dashes of an outline by where the window's edges and the canvas's own
// bounds cut it too, as it does in every whole repaint.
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
        const auto draw = [&painter](const Shape &shape) { paintShape(painter, shape); };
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
    paintsSeen += event->type() == QEvent::Paint;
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
    const bool same = region.isEmpty() || repaintOf(region, Partial) == clippedDrawing(region);
    // A repaint of part of a dashed outline asks for the rest of it on
    // screen; that is not a step's.
    watching = false;
    QApplication::processEvents();
    watching = true;
    if (same)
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
    settle();
    const QRegion region = std::exchange(repainted, QRegion()) & canvas->rect();
    const int paintCount = std::exchange(paints, 0);
    const QImage &whole = wholeRepaint();
    const QImage &before = pictures[LastWhole];

    // A tool bar that grew or shrank moves the canvas, which Qt repaints whole.
    const bool moved = std::exchange(lastGeometry, canvas->geometry()) != canvas->geometry();
    if (!promised || moved) {
        // Only mouse events, undo and clear promise to repaint what they
        // change; the property handlers, for one, repaint nothing. Where
        // such a step changes nothing, or a press left the screen to the
        // next mouse event, the screen must still be true; otherwise the
        // canvas is repainted whole, as the next step starts from a true screen.
        const bool stale = whole != before || moved || pressPending;
        pressPending = false;
        pendingFromPress = QRegion();
        // The pictures above are at 100 %; on a denser screen a change may
        // show only there, as a click's square changed into a dot.
        const QImage *shown = screen();
        if (!stale && shown) {
            const QImage &drawing = freshDrawing(shown->format(), shown->devicePixelRatio());
            if (drawing == lastTrue)
                return screenAgainstFresh(*shown);
        }
        watching = false;
        canvas->repaint();
        watching = true;
        return checkScreen();
    }
    if (paintCount > 1)
        return QStringLiteral("one step gave %1 paints").arg(paintCount);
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
    return problem.isEmpty() ? checkScreen() : problem;
}

const QImage &RepaintWatch::freshDrawing(QImage::Format format, qreal scale)
{
    QWidget *window = canvas->window();
    const QSize size = window->size() * scale;
    if (fresh.size() != size || fresh.format() != format)
        fresh = QImage(size, format);
    fresh.setDevicePixelRatio(scale);
    fresh.fill(window->palette().color(window->backgroundRole()));
    QPainter painter(&fresh);
    wholeDrawing->resize(canvas->size());
    wholeDrawing->render(&painter, canvasOffset(), QRegion(canvas->rect()), QWidget::RenderFlags());
    return fresh;
}

void RepaintWatch::settle()
{
    // A repaint may ask for another, of the outlines it cut, and a tool bar
    // that changes its width lays the window out again over a few passes.
    for (int quiet = 0, passes = 0; quiet < 2 && passes < 20; ++passes) {
        const int seen = paintsSeen;
        const QRect geometry = canvas->geometry();
        QApplication::processEvents();
        quiet = paintsSeen == seen && canvas->geometry() == geometry ? quiet + 1 : 0;
    }
}

const QImage *RepaintWatch::screen() const
{
    // The window's backing store is the screen: partial repaints paint into
    // it, and whatever they left there is what the user sees. On a screen of
    // a higher density it holds device pixels.
    return dynamic_cast<const QImage *>(canvas->window()->backingStore()->paintDevice());
}

QString RepaintWatch::checkScreen()
{
    settle();
    const QImage *shown = screen();
    if (!shown)
        return QStringLiteral("the window's backing store holds no image to read the screen from");
    freshDrawing(shown->format(), shown->devicePixelRatio());
    return screenAgainstFresh(*shown);
}

QString RepaintWatch::screenAgainstFresh(const QImage &shown)
{
    const qreal scale = shown.devicePixelRatio();
    const QRect area(canvasOffset() * scale, canvas->size() * scale);
    const QString problem = beyondClipEdges(shown, fresh, area);
    // Kept by a swap, whose other half the next fresh drawing paints over,
    // rather than by a copy.
    if (problem.isEmpty())
        std::swap(fresh, lastTrue);
    else
        lastTrue = QImage();
    return problem;
}
