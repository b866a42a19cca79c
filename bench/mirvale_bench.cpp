// Measures the canvas's painting against the same QPainter calls issued from
// a plain array, the cost of a free-hand move event as the drawing grows, the
// heap taken per shape, a tool switch against making its swatches alone, and
// start-up against a bare Qt window. Each ratio comes from runs of the two
// sides interleaved in one process, as medians of several repetitions.
//
//   mirvale_bench [--smoke] [--only paint|move|memory|tool|scale|startup|callgrind]
//                 [--output FILE] [--probe PATH]
//   mirvale_bench --callgrind-paint ours|raw   (one 10,000-shape mixed paint)

#include "drawwidget.h"
#include "mainwindow.h"
#include "paintcounter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <malloc.h>
#include <time.h>
#include <vector>

namespace {

// Runs groups of benchmark cases on a live main window and prints the results as a Markdown table.
// main reads the options, builds a Bench and calls the wanted groups in a fixed order; their
// methods append text rows to a shared list, which report prints last and can also write to a
// file. Most groups change the canvas's shape list directly or by synthetic mouse events and
// toolbar actions, so each sets up the state it needs first. The start-up and callgrind groups
// launch child processes instead, and callgrind starts this same program again in a mode that
// paints one drawing and ends.
struct Options
{
    // Cuts sizes and repetitions to a minimum and leaves out the callgrind row altogether.
    bool smoke = false;
    // Empty runs every group. A name that matches no group runs none, and the report then has no
    // rows.
    QString only;
    QString output;
    // Path of the program that the start-up row launches; when empty, that row is skipped.
    QString probe;
};

// Takes its own copy because sorting reorders the values, and pairedRatio needs the callers' lists
// in run order. At least one value is required. An even count averages the middle two: 1, 2, 4, 10
// gives 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The shared machines this runs on lend their cores to others now and then;
// the time this thread spent on a core leaves those gaps out. Start-up,
// which happens in other processes, is timed by the wall clock.
enum class Clock { Thread, Wall };

// The thread clock counts only work done on the calling thread. Work handed to other threads or
// processes needs Clock::Wall.
qint64 nanoseconds(const std::function<void()> &work, Clock clock = Clock::Thread)
{
    if (clock == Clock::Wall) {
        QElapsedTimer timer;
        timer.start();
        work();
        return timer.nsecsElapsed();
    }
    timespec start {}, end {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    // The two fields are subtracted separately, and a negative nanosecond part is made up by the
    // seconds: 1.9 s to 2.1 s gives 1000000000 - 800000000 = 200000000.
    return qint64(end.tv_sec - start.tv_sec) * 1000000000 + (end.tv_nsec - start.tv_nsec);
}

// The median of the ratios of neighbouring runs, which a slow drift in the
// machine's speed shifts less than the ratio of the two medians.
double pairedRatio(const std::vector<double> &ours, const std::vector<double> &baseline)
{
    std::vector<double> ratios;
    // Entries with the same index must come from the same repetition, and baseline must be at
    // least as long as ours.
    for (size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / baseline[i]);
    return median(ratios);
}

struct Comparison
{
    double ours;
    double baseline;
    double ratio;
};

// Runs the two sides in turns, so both see the same state of the machine.
Comparison interleaved(int repetitions, const std::function<void()> &ours,
    const std::function<void()> &baseline, Clock clock = Clock::Thread)
{
    std::vector<double> a, b;
    // Both sides run once untimed, so that caches and lazy set-up do not weigh on the first
    // sample.
    ours();
    baseline();
    for (int i = 0; i < repetitions; ++i) {
        double x, y;
        // Even repetitions start with the baseline and odd ones with ours, which spreads any
        // advantage of running second over both sides.
        if (i % 2) {
            x = double(nanoseconds(ours, clock));
            y = double(nanoseconds(baseline, clock));
        } else {
            y = double(nanoseconds(baseline, clock));
            x = double(nanoseconds(ours, clock));
        }
        a.push_back(x);
        b.push_back(y);
    }
    // The ratio is not ours divided by baseline from this same result. With samples 10, 20, 60
    // against 10, 10, 40 the medians give 20 / 10 = 2, but the paired ratios 1, 2, 1.5 give 1.5.
    return { median(a), median(b), pairedRatio(a, b) };
}

// A small deterministic generator, so every run paints the same drawing.
struct Random
{
    // Each Random starts from this same seed, so a drawing depends only on its kind, count and
    // area.
    quint32 state = 12345;
    int next(int bound)
    {
        // Unsigned overflow wraps, which the generator relies on. The shift discards the low bits,
        // whose cycles are short, before the remainder is taken; bound must be greater than zero.
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(bound));
    }
};

// A new kind needs a name in kindName, a template in templateFor and a place in the list that
// paintRows goes through. To appear in mixed drawings it must also join the array in makeDrawing.
enum class Kind {
    Point1,
    Point5,
    Line,
    Rect,
    FilledRect,
    RoundedRect,
    EllipseCenter,
    EllipseDiagonal,
    Mixed
};

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Point1:
        return "points 1 px";
    case Kind::Point5:
        return "points 5 px";
    case Kind::Line:
        return "lines";
    case Kind::Rect:
        return "rectangles";
    case Kind::FilledRect:
        return "filled rectangles";
    case Kind::RoundedRect:
        return "rounded rectangles";
    case Kind::EllipseCenter:
        return "ellipses, centre";
    case Kind::EllipseDiagonal:
        return "ellipses, diagonal";
    case Kind::Mixed:
        return "mixed with strokes";
    }
    return "";
}

// The template a kind's shapes are copied from.
Shape templateFor(Kind kind)
{
    Shape shape;
    shape.pen = QPen(QColor(30, 60, 200), 2);
    // The brush has a colour but no pattern, so shapes stay unfilled until a case sets a style, as
    // FilledRect does.
    shape.brush = QBrush(QColor(200, 220, 80), Qt::NoBrush);
    switch (kind) {
    case Kind::Point1:
    case Kind::Point5:
        shape.type = ShapeType::Point;
        // setWidth changes only the width, so both point kinds keep the common pen colour.
        shape.pen.setWidth(kind == Kind::Point1 ? 1 : 5);
        break;
    case Kind::Line:
        shape.type = ShapeType::Line;
        break;
    case Kind::Rect:
        shape.type = ShapeType::Rect;
        break;
    case Kind::FilledRect:
        shape.type = ShapeType::Rect;
        shape.brush.setStyle(Qt::SolidPattern);
        break;
    case Kind::RoundedRect:
        shape.type = ShapeType::RoundedRect;
        break;
    case Kind::EllipseCenter:
        shape.type = ShapeType::Ellipse;
        break;
    case Kind::EllipseDiagonal:
        shape.type = ShapeType::Ellipse;
        shape.ellipseAnchor = EllipseAnchor::Diagonal;
        break;
    case Kind::Mixed:
        // The free-hand strokes of a mixed drawing.
        shape.type = ShapeType::Point;
        shape.pen = QPen(QColor(200, 40, 40), 3);
        break;
    }
    return shape;
}

// Builds a drawing the way the mouse handlers do: every entry is a copy of
// its kind's template and shares that template's pen and brush.
QList<Shape> makeDrawing(Kind kind, int count, QSize area)
{
    // Local to the call, so earlier drawings do not affect this one. Unmixed kinds draw the same
    // numbers in the same order, which puts their shapes at the same coordinates for an equal
    // count and area.
    Random random;
    QList<Shape> shapes;
    shapes.reserve(count);
    // Four numbers are drawn for each placement, in a fixed order. Changing that order would
    // change every drawing. Both sides of the area must be at least 1, as next divides by them.
    const auto place = [&](Shape &shape, int reach) {
        shape.x1 = random.next(area.width());
        shape.y1 = random.next(area.height());
        // With a reach of 60 the offset lies between -60 and 59, so widths and heights may be zero
        // or negative and the end point may leave the area.
        shape.x2 = shape.x1 + random.next(2 * reach) - reach;
        shape.y2 = shape.y1 + random.next(2 * reach) - reach;
    };
    const Shape own = templateFor(kind);
    // The order of this array is part of what makes a mixed drawing repeatable, because a random
    // index selects from it.
    const Shape mixed[] = { templateFor(Kind::Line), templateFor(Kind::Rect),
        templateFor(Kind::FilledRect), templateFor(Kind::RoundedRect),
        templateFor(Kind::EllipseCenter), templateFor(Kind::EllipseDiagonal) };
    while (shapes.size() < count) {
        // One in four of a mixed drawing is a free-hand stroke of twenty points.
        if (kind == Kind::Mixed && random.next(4) == 0) {
            Shape point = own;
            place(point, 40);
            // The size check stops a stroke at the end of the drawing: with 990 of 1000 entries
            // present, only 10 points are added.
            for (int i = 0; i < 20 && shapes.size() < count; ++i) {
                // Each point moves at most 3 pixels per axis from the one before. Only x2 and y2
                // change, the pair that toRaw uses for points, while x1 and y1 stay where place
                // put them.
                point.x2 += random.next(7) - 3;
                point.y2 += random.next(7) - 3;
                shapes.append(point);
            }
            // The size must be tested again before another shape is added, since the stroke may
            // have filled the list.
            continue;
        }
        // The bound 6 is the length of the mixed array and has to change with it.
        Shape shape = kind == Kind::Mixed ? mixed[random.next(6)] : own;
        place(shape, 60);
        shapes.append(shape);
    }
    return shapes;
}

// The baseline's record: the geometry as QPainter takes it, worked out in
// advance, with the same pen and brush values.
struct RawShape
{
    // Selects the drawing call in paintRaw and with it the geometry field that is read. The other
    // geometry fields are filled in all the same but stay unused for that shape.
    ShapeType type;
    // Used for rectangles and ellipses; rounded rectangles take rectF instead.
    QRect rect;
    QRectF rectF;
    QLine line;
    QPoint point;
    QPen pen;
    QBrush brush;
    qreal radiusX;
    qreal radiusY;
};

std::vector<RawShape> toRaw(const QList<Shape> &shapes)
{
    std::vector<RawShape> raw;
    raw.reserve(size_t(shapes.size()));
    for (const Shape &s : shapes) {
        // These are plain differences, so a shape drawn to the left or upwards has a negative
        // width or height, and the rectangles are passed on without being normalised.
        const int dx = s.x2 - s.x1, dy = s.y2 - s.y1;
        RawShape r { s.type, QRect(s.x1, s.y1, dx, dy), QRectF(s.x1, s.y1, dx, dy),
            QLine(s.x1, s.y1, s.x2, s.y2), QPoint(s.x2, s.y2), s.pen, s.brush, qreal(s.radiusX),
            qreal(s.radiusY) };
        // Here the first point is the centre and the second a corner of the bounding rectangle.
        // From (100, 100) to (130, 120), dx = 30 and dy = 20 give a rectangle at (70, 80), 60 wide
        // and 40 high. A diagonal ellipse keeps the rectangle at (100, 100), 30 by 20.
        if (s.type == ShapeType::Ellipse && s.ellipseAnchor == EllipseAnchor::Center)
            r.rect = QRect(s.x1 - dx, s.y1 - dy, 2 * dx, 2 * dy);
        raw.push_back(r);
    }
    return raw;
}

// Must stay a function of its own under this name: callgrindRow switches instruction counting on
// and off by matching paintOurs, and inlining would leave nothing to match.
Q_NEVER_INLINE void paintOurs(DrawWidget &canvas, QImage &image)
{
    // Without DrawWindowBackground and DrawChildren, render adds neither a background nor child
    // widgets to the comparison.
    canvas.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
}

// Kept out of line for the same reason as paintOurs; callgrindRow matches its name as well.
Q_NEVER_INLINE void paintRaw(const std::vector<RawShape> &shapes, QImage &image)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const RawShape &s : shapes) {
        // Pen and brush are set for every shape, even when they equal the previous ones, so this
        // cost is part of the baseline.
        painter.setPen(s.pen);
        painter.setBrush(s.brush);
        switch (s.type) {
        case ShapeType::Line:
            painter.drawLine(s.line);
            break;
        case ShapeType::Rect:
            painter.drawRect(s.rect);
            break;
        case ShapeType::RoundedRect:
            // AbsoluteSize makes the radii lengths in drawing units, not percentages of the
            // rectangle.
            painter.drawRoundedRect(s.rectF, s.radiusX, s.radiusY, Qt::AbsoluteSize);
            break;
        case ShapeType::Ellipse:
            painter.drawEllipse(s.rect);
            break;
        case ShapeType::Point:
            painter.drawPoint(s.point);
            break;
        case ShapeType::None:
            break;
        }
    }
}

// Holds finished text, so rows in different units can share one table. An empty field prints as an
// empty cell.
struct Row
{
    QString name;
    QString ours;
    QString baseline;
    QString ratio;
    QString target;
    // Printed only when target is not empty; rows without a target pass true as a filler.
    bool met;
};

QString ms(double ns)
{
    // Shows three decimals, that is whole microseconds: 1234567 ns becomes "1.235 ms".
    return QString::number(ns / 1e6, 'f', 3) + QStringLiteral(" ms");
}

class Bench
{
public:
    explicit Bench(const Options &chosen)
        : options(chosen)
    {
        // Showing the window and handling its events lets the layout settle before canvas->size()
        // is used as the drawing area.
        window.show();
        QApplication::processEvents();
        // The lookup goes by object name and yields null if no DrawWidget in the window is called
        // "widget".
        canvas = window.findChild<DrawWidget *>(QStringLiteral("widget"));
    }

    void paintRows();
    void moveEventRows();
    void memoryRows();
    void toolSwitchRow();
    void undoAndClearRows();
    void startupRow();
    void callgrindRow();
    int report();

private:
    // A move with the left button held, as during a free-hand stroke.
    static void sendMove(QWidget *target, QPoint at)
    {
        // A move is not caused by a button, hence NoButton first; the held left button goes into
        // the second argument. sendEvent delivers at once and does not take ownership, so the
        // event can live on the stack.
        QMouseEvent event(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    QAction *action(int index) const
    {
        // The index is a position in the toolbar, where separators count too. Callers use 1 for
        // rectangle, 6 for undo and 7 for clear, so reordering the toolbar means changing those
        // numbers.
        return window.findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions().at(index);
    }

    Options options;
    MainWindow window;
    DrawWidget *canvas = nullptr;
    std::vector<Row> rows;
    // The highest ratio among the judged paint rows. It stays 0 when no such row has run, as in a
    // smoke run.
    double worstPaintRatio = 0;
};

void Bench::paintRows()
{
    const QSize area = canvas->size();
    const QList<int> counts
        = options.smoke ? QList<int> { 100 } : QList<int> { 1000, 10000, 100000 };
    for (int count : counts) {
        for (Kind kind : { Kind::Point1, Kind::Point5, Kind::Line, Kind::Rect, Kind::FilledRect,
                 Kind::RoundedRect, Kind::EllipseCenter, Kind::EllipseDiagonal, Kind::Mixed }) {
            canvas->shapes = makeDrawing(kind, count, area);
            canvas->current.type = ShapeType::None;
            // Converted before timing starts, so the baseline pays only for painting.
            const std::vector<RawShape> raw = toRaw(canvas->shapes);
            QImage image(area, QImage::Format_ARGB32_Premultiplied);
            // All repetition counts are odd, which makes each median a value that was really
            // measured.
            const int repetitions = options.smoke ? 1 : count >= 100000 ? 7 : 15;
            const auto times = interleaved(
                repetitions,
                [&] {
                    // Both sides clear the image inside the timed work, so each starts from the
                    // same pixels and bears the same extra cost.
                    image.fill(Qt::transparent);
                    paintOurs(*canvas, image);
                },
                [&] {
                    image.fill(Qt::transparent);
                    paintRaw(raw, image);
                });
            const double ratio = times.ratio;
            // Drawings below 10,000 entries are listed without a target and do not affect the
            // worst ratio.
            const bool judged = count >= 10000;
            if (judged)
                worstPaintRatio = std::max(worstPaintRatio, ratio);
            rows.push_back(
                { QStringLiteral("paint %1 × %2").arg(count).arg(QLatin1String(kindName(kind))),
                    ms(times.ours), ms(times.baseline), QString::number(ratio, 'f', 3),
                    judged ? QStringLiteral("≤ 1.05") : QString(), !judged || ratio <= 1.05 });
        }
    }
    // The last drawing would otherwise stay in the canvas for the groups that follow.
    canvas->shapes.clear();
}

void Bench::moveEventRows()
{
    // With the point tool each move event is expected to add one entry, which growTo relies on to
    // reach its size.
    canvas->current.type = ShapeType::Point;
    canvas->current.x1 = canvas->current.y1 = 10;
    const int batch = options.smoke ? 100 : 2000;
    // Positions cycle inside a 300 by 200 field: event 0 goes to (20, 30), event 299 to (319, 129)
    // and event 300 to (20, 130).
    const auto moveAt = [this](int i) { sendMove(canvas, QPoint(20 + i % 300, 30 + i % 200)); };
    const auto moves = [&moveAt, batch] {
        for (int i = 0; i < batch; ++i)
            moveAt(i);
    };
    // The drawing grows by the same events, as it does under a user's hand,
    // and the cost is taken as it passes 1,000 entries and then 100,000.
    const int small = 1000;
    const int large = options.smoke ? 2000 : 100000;
    const auto growTo = [this, &moveAt](int entries) {
        // Counting starts at the present size, because the timed moves add entries as well. After
        // the first batch the list holds 1000 + 2000 = 3000 entries, so 97,000 more moves follow.
        for (int i = canvas->shapes.size(); i < entries; ++i)
            moveAt(i);
        // Pending repaints are handled here, before the caller starts its clock.
        QApplication::processEvents();
    };
    std::vector<double> atSmall, atLarge;
    for (int rep = 0; rep < (options.smoke ? 1 : 15); ++rep) {
        canvas->shapes.clear();
        growTo(small);
        // Dividing by the batch gives nanoseconds per event.
        atSmall.push_back(double(nanoseconds(moves)) / batch);
        growTo(large);
        atLarge.push_back(double(nanoseconds(moves)) / batch);
    }
    // The large drawing takes the place of "ours", so a ratio of 1 means the cost does not depend
    // on the drawing's size.
    const double ratio = pairedRatio(atLarge, atSmall);
    rows.push_back({ QStringLiteral("free-hand move event, 100,000 vs 1,000 entries"),
        QString::number(median(atLarge), 'f', 0) + QStringLiteral(" ns"),
        QString::number(median(atSmall), 'f', 0) + QStringLiteral(" ns"),
        QString::number(ratio, 'f', 3), QStringLiteral("≤ 1.2"), ratio <= 1.2 });

    // Repaints are requested, not made: a burst of moves costs one paint.
    PaintCounter counter;
    canvas->shapes.clear();
    // Repaints still pending from the earlier moves must be delivered before the filter is
    // installed, or they would be counted too.
    QApplication::processEvents();
    canvas->installEventFilter(&counter);
    for (int i = 0; i < 100; ++i)
        sendMove(canvas, QPoint(50 + i, 60));
    // Only this pass lets the posted repaints through; the moves above were sent without returning
    // to the event loop.
    QApplication::processEvents();
    canvas->removeEventFilter(&counter);
    rows.push_back({ QStringLiteral("paints after 100 moves between two event-loop passes"),
        QString::number(counter.paints), QStringLiteral("1"), QString(), QStringLiteral("= 1"),
        counter.paints == 1 });
    canvas->shapes.clear();
    canvas->current.type = ShapeType::None;
}

void Bench::memoryRows()
{
    const int count = options.smoke ? 10000 : 1000000;
    // The canvas is hidden here: only the entries' cost is wanted, not the paints.
    DrawWidget hidden;
    hidden.current.type = ShapeType::Point;
    hidden.current.pen = QPen(Qt::blue, 3);
    // Blocks that malloc maps on their own count too: a large drawing may be
    // one such block. Measured as the difference around the drawing's growth.
    const auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        // uordblks counts the bytes in use from the ordinary heap and hblkhd those in separately
        // mapped blocks.
        return info.uordblks + info.hblkhd;
    };
    const auto perShape = [&](bool changePen) {
        // Assigning a new list gives up the old storage, whereas clear() may keep its capacity and
        // hide it from the measurement.
        hidden.shapes = QList<Shape>();
        malloc_trim(0);
        const size_t before = heapInUse();
        for (int i = 0; i < count; ++i) {
            // Colours differ for every i below 2^24 and widths run from 1 to 5, as in 1 + 7 % 5 =
            // 3. Each shape therefore holds pen data of its own instead of sharing one block.
            if (changePen)
                hidden.current.pen = QPen(QColor::fromRgb(quint32(i)), 1 + i % 5);
            sendMove(&hidden, QPoint(i % 500, i % 400));
        }
        const size_t after = heapInUse();
        // The difference includes spare capacity in the list, so the result may exceed the size of
        // an entry.
        return double(after - before) / count;
    };
    const double shared = perShape(false);
    rows.push_back({ QStringLiteral("heap per shape at %1 shapes, shared pen").arg(count),
        QString::number(shared, 'f', 1) + QStringLiteral(" B"), QString(), QString(),
        QStringLiteral("≤ 80 B"), shared <= 80 });
    const double own = perShape(true);
    rows.push_back(
        { QStringLiteral("heap per shape at %1 shapes, pen changed every shape").arg(count),
            QString::number(own, 'f', 1) + QStringLiteral(" B"), QString(), QString(), QString(),
            true });
    hidden.shapes = QList<Shape>();
}

void Bench::toolSwitchRow()
{
    QAction *rect = action(1);
    const QStringList names = QColor::colorNames();
    std::vector<double> ours, baseline;
    const int repetitions = options.smoke ? 1 : 21;
    for (int rep = 0; rep < repetitions; ++rep) {
        ours.push_back(double(nanoseconds([&] { rect->trigger(); })));
        // This second trigger is not timed. The event pass after it finishes queued work before
        // the baseline's clock starts.
        rect->trigger();
        QApplication::processEvents();
        baseline.push_back(double(nanoseconds([&] {
            // Pen box and brush box: 148 swatches each, 297 items with the brush box's "无".
            QList<QIcon> icons;
            for (int box = 0; box < 2; ++box) {
                for (const QString &name : names) {
                    QPixmap swatch(70, 20);
                    swatch.fill(QColor(name));
                    icons << QIcon(swatch);
                }
            }
        })));
    }
    const double ratio = pairedRatio(ours, baseline);
    rows.push_back({ QStringLiteral("select the rectangle tool (297 swatches)"), ms(median(ours)),
        ms(median(baseline)), QString::number(ratio, 'f', 3), QStringLiteral("≤ 1.5"),
        ratio <= 1.5 });
}

void Bench::undoAndClearRows()
{
    QAction *undo = action(6);
    QAction *clear = action(7);
    const int small = options.smoke ? 1000 : 10000;
    const int large = options.smoke ? 10000 : 1000000;
    // Must stay below the small size, so that every undo finds a shape: 1000 of 10,000, or 10 of
    // 1000 in a smoke run.
    const int undos = options.smoke ? 10 : 1000;
    Shape rect;
    rect.type = ShapeType::Rect;
    const auto fill = [this, &rect](int entries) {
        // A new list with its space reserved gives every repetition one block of known size, with
        // no spare room left over from a larger fill.
        canvas->shapes = QList<Shape>();
        canvas->shapes.reserve(entries);
        for (int i = 0; i < entries; ++i)
            canvas->shapes.append(rect);
        // Clears the repaints left by the previous measurement, so they do not run into the next
        // one.
        QApplication::processEvents();
    };
    std::vector<double> undoSmall, undoLarge, clearSmall, clearLarge;
    for (int rep = 0; rep < (options.smoke ? 1 : 9); ++rep) {
        // Every undo takes back one shape and asks for a repaint; the
        // repaints are left out, as they are the painting rows' business.
        for (auto [entries, times] :
            { std::pair(small, &undoSmall), std::pair(large, &undoLarge) }) {
            fill(entries);
            times->push_back(double(nanoseconds([&] {
                for (int i = 0; i < undos; ++i)
                    undo->trigger();
            })) / undos);
        }
        // Clearing compares the large size with a tenth of it, 1,000,000 and 100,000, not with the
        // small size used for undo.
        for (auto [entries, times] :
            { std::pair(large / 10, &clearSmall), std::pair(large, &clearLarge) }) {
            fill(entries);
            // Time per entry: if clearing grows in step with the number of entries, the ratio is
            // near 1.
            times->push_back(double(nanoseconds([&] { clear->trigger(); })) / entries);
        }
    }
    QApplication::processEvents();
    const double undoRatio = pairedRatio(undoLarge, undoSmall);
    rows.push_back({ QStringLiteral("undo one shape, %1 vs %2 entries").arg(large).arg(small),
        QString::number(median(undoLarge), 'f', 0) + QStringLiteral(" ns"),
        QString::number(median(undoSmall), 'f', 0) + QStringLiteral(" ns"),
        QString::number(undoRatio, 'f', 3), QStringLiteral("≤ 1.2"), undoRatio <= 1.2 });
    const double clearRatio = pairedRatio(clearLarge, clearSmall);
    rows.push_back(
        { QStringLiteral("clear, per entry, %1 vs %2 entries").arg(large).arg(large / 10),
            QString::number(median(clearLarge), 'f', 1) + QStringLiteral(" ns"),
            QString::number(median(clearSmall), 'f', 1) + QStringLiteral(" ns"),
            QString::number(clearRatio, 'f', 3), QStringLiteral("≤ 1.2"), clearRatio <= 1.2 });
}

void Bench::startupRow()
{
    if (options.probe.isEmpty())
        return;
    // Lives until the method returns and then removes the directory, so the child processes must
    // have ended by then.
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    const auto launch = [&](const QStringList &arguments) {
        // The arguments are captured by value because launch's parameter is gone when the returned
        // function runs. The environment and options outlive it and are captured by reference.
        return [&, arguments] {
            QProcess probe;
            probe.setProcessEnvironment(environment);
            probe.start(options.probe, arguments);
            // The measured time lasts until the process ends, with an upper limit of 30 seconds.
            probe.waitForFinished(30000);
        };
    };
    // The wall clock is needed since this thread mostly waits while the probe works. The --plain
    // launch is the baseline.
    const auto times = interleaved(
        options.smoke ? 1 : 21, launch({}), launch({ QStringLiteral("--plain") }), Clock::Wall);
    const double ratio = times.ratio;
    rows.push_back(
        { QStringLiteral("start-up to first paint (offscreen)"), ms(times.ours), ms(times.baseline),
            QString::number(ratio, 'f', 3), QStringLiteral("≤ 1.2"), ratio <= 1.2 });
}

void Bench::callgrindRow()
{
    // The row is optional: without valgrind on the search path the table simply lacks it.
    if (options.smoke || QStandardPaths::findExecutable(QStringLiteral("valgrind")).isEmpty())
        return;
    QTemporaryDir dir;
    const auto count = [&](const QString &side) -> double {
        const QString out = dir.filePath(side + QStringLiteral(".callgrind"));
        QProcess valgrind;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        valgrind.setProcessEnvironment(environment);
        const QString function = side == QLatin1String("ours") ? QStringLiteral("*paintOurs*")
                                                               : QStringLiteral("*paintRaw*");
        // Collection starts switched off and toggles on entering and leaving the named function,
        // so start-up and building the drawing are not counted. The program under valgrind is this
        // executable in its --callgrind-paint mode.
        valgrind.start(QStringLiteral("valgrind"),
            { QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + out,
                QStringLiteral("--collect-atstart=no"),
                QStringLiteral("--toggle-collect=") + function,
                QCoreApplication::applicationFilePath(), QStringLiteral("--callgrind-paint"),
                side });
        // Allows ten minutes, as programs run many times slower under valgrind.
        valgrind.waitForFinished(600000);
        QFile file(out);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        // Takes the total from the first matching line: "summary: 123456" yields 123456 through
        // the second group.
        const QRegularExpression summary(QStringLiteral("^(summary|totals): (\\d+)"));
        for (const QByteArray &line : file.readAll().split('\n')) {
            const auto match = summary.match(QString::fromLatin1(line));
            if (match.hasMatch())
                return match.captured(2).toDouble();
        }
        return 0;
    };
    const double ours = count(QStringLiteral("ours"));
    const double raw = count(QStringLiteral("raw"));
    // count returns 0 when the output file cannot be opened or has no total, and a ratio from that
    // would mean nothing, so no row is added.
    if (ours <= 0 || raw <= 0)
        return;
    rows.push_back({ QStringLiteral("instructions, paint 10000 × mixed (callgrind)"),
        QString::number(ours, 'f', 0), QString::number(raw, 'f', 0),
        QString::number(ours / raw, 'f', 4), QString(), true });
}

int Bench::report()
{
    QString table;
    QTextStream out(&table);
    out << "| case | ours | baseline | ratio | target | |\n|---|---:|---:|---:|---|---|\n";
    for (const Row &row : rows)
        out << "| " << row.name << " | " << row.ours << " | " << row.baseline << " | " << row.ratio
            << " | " << row.target << " | "
            << (row.target.isEmpty() ? ""
                       : row.met     ? "met"
                                     : "MISSED")
            << " |\n";
    out << "\nworst paint ratio: " << QString::number(worstPaintRatio, 'f', 2) << "\n";
    out.flush();
    // Printed before the file is tried, so the figures are not lost if it cannot be opened.
    fputs(table.toUtf8().constData(), stdout);

    if (!options.output.isEmpty()) {
        QFile file(options.output);
        // The result becomes the exit code of the program. Only this failure gives 1; a missed
        // target shows in the table but still ends with 0.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        QString cpu;
        QFile info(QStringLiteral("/proc/cpuinfo"));
        if (info.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : info.readAll().split('\n')) {
                if (line.startsWith("model name")) {
                    // Keeps the text after the colon of the first "model name" line. On systems
                    // without such a line cpu stays empty.
                    cpu = QString::fromLatin1(line.mid(line.indexOf(':') + 1)).trimmed();
                    break;
                }
            }
        }
        QTextStream results(&file);
        results << "# Benchmark results\n\n"
                << "- date: " << QDateTime::currentDateTimeUtc().toString(Qt::ISODate) << "\n"
                << "- machine: " << QSysInfo::prettyProductName() << ", "
                << QSysInfo::currentCpuArchitecture() << ", " << cpu << ", "
                << QThread::idealThreadCount() << " cores\n"
                << "- Qt: " << qVersion() << "\n\n"
                << "Times are medians of interleaved repetitions, in this thread's CPU time "
                   "(start-up: wall-clock time of the processes); a ratio is the median of the "
                   "ratios of neighbouring runs. Paint rows: our canvas painting "
                   "its list "
                   "into an image of the canvas's size against the same QPainter calls issued from "
                   "a plain "
                   "array; ratios of 10,000 and 100,000 entries are judged.\n\n"
                << table;
    }
    return 0;
}

// Sets up the same drawing and image for either side, and prepares the raw records even when they
// are not painted, so the two runs differ only in the paint call. Any side other than "ours"
// paints the raw records.
int callgrindPaint(const QString &side)
{
    MainWindow window;
    window.show();
    QApplication::processEvents();
    auto *canvas = window.findChild<DrawWidget *>(QStringLiteral("widget"));
    canvas->shapes = makeDrawing(Kind::Mixed, 10000, canvas->size());
    const std::vector<RawShape> raw = toRaw(canvas->shapes);
    QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (side == QLatin1String("ours"))
        paintOurs(*canvas, image);
    else
        paintRaw(raw, image);
    return 0;
}

// The tool switch runs selection many times; its debug line is not wanted here.
QtMessageHandler standardHandler = nullptr;

void dropDebugLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Relies on main having stored the previous handler, which still receives warnings and errors.
    if (type != QtDebugMsg)
        standardHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    // Installed before QApplication exists, so messages from its construction pass through the
    // filter too.
    standardHandler = qInstallMessageHandler(dropDebugLines);
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Handled before a Bench is made, because callgrindPaint creates its own window. It applies
    // only when the option and its side are the only arguments.
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--callgrind-paint"))
        return callgrindPaint(arguments.at(2));

    Options options;
    // The value of an option is taken with ++i, so it is not read again as an option: in "--only
    // paint", i moves from 1 to 2. Unknown arguments, and an option lacking its value at the end,
    // are passed over.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--smoke"))
            options.smoke = true;
        else if (arguments.at(i) == QLatin1String("--only") && i + 1 < arguments.size())
            options.only = arguments.at(++i);
        else if (arguments.at(i) == QLatin1String("--output") && i + 1 < arguments.size())
            options.output = arguments.at(++i);
        else if (arguments.at(i) == QLatin1String("--probe") && i + 1 < arguments.size())
            options.probe = arguments.at(++i);
    }
    // Creates widgets, so it has to come after the QApplication.
    Bench bench(options);
    const auto wanted = [&](const char *group) {
        return options.only.isEmpty() || options.only == QLatin1String(group);
    };
    // The order of these calls is the order of the rows in the table.
    if (wanted("paint"))
        bench.paintRows();
    if (wanted("move"))
        bench.moveEventRows();
    if (wanted("memory"))
        bench.memoryRows();
    if (wanted("tool"))
        bench.toolSwitchRow();
    if (wanted("scale"))
        bench.undoAndClearRows();
    if (wanted("startup"))
        bench.startupRow();
    if (wanted("callgrind"))
        bench.callgrindRow();
    return bench.report();
}
