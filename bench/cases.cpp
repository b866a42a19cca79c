// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "cases.h"

#include "drawings.h"
#include "drawwidget.h"
#include "harness.h"
#include "paintcounter.h"
#include "windowprobe.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>

#include <cmath>
#include <malloc.h>

namespace {

// What a row's name says of the scale it was measured at: nothing at 100 %.
QString atScale(qreal scale)
{
    return scale == 1 ? QString() : QStringLiteral(" at %1 %").arg(qRound(scale * 100));
}

// Drives the main window's canvas with synthetic mouse events, direct paints and tool bar actions,
// and turns the timings and counts into report rows, some with a target to meet. One window and
// its canvas serve the groups in turn, so a group sets the shapes and the current template it
// needs before it measures. Mouse events are handled at once while repaints wait for
// processEvents, so whether that call stands inside or outside a timed function decides if
// painting is part of the cost. Start-up times and instruction counts come from child processes
// instead.
void sendMouse(
    QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent returns only after the handler has run, so a timer around it covers the handling.
    // Repaints asked for with update() stay pending until events are processed.
    QApplication::sendEvent(target, &event);
}

// A move with the left button held, as during a free-hand stroke.
void sendMove(QWidget *target, QPoint at)
{
    // A move is caused by no button, so the left one appears only among those held.
    sendMouse(target, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}

// Arms the canvas with the shape, its drag begun at a point.
void arm(DrawWidget *canvas, const Shape &shape, QPoint from)
{
    canvas->current = shape;
    canvas->current.x1 = from.x();
    canvas->current.y1 = from.y();
}

// A small rectangle dragged from the point with the tool the canvas is armed for.
void dragRectangle(DrawWidget *canvas, QPoint from)
{
    sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMove(canvas, from + QPoint(20, 15));
    sendMouse(
        canvas, QEvent::MouseButtonRelease, from + QPoint(40, 30), Qt::LeftButton, Qt::NoButton);
}

// The scales the repaint rows are measured at, 100 % first.
const char *const repaintScales[] = { "1", "1.5", "2" };

// Three decimals are for reading only. The rows carry the unrounded number beside this text:
// 0.0104 shows as 0.010 yet lies above a limit of 0.01.
QString ratioText(double ratio)
{
    return QString::number(ratio, 'f', 3);
}

// A hand's free-hand stroke from a point: steps of 3 to 20 px that turn as
// they go, turned back at the edges of a box reach px around the start.
std::function<QPoint(int)> stroke(QPoint from, int reach)
{
    // The position lives in the closure and moves on with each call, so calls build on one another
    // and a copy walks on by itself. Nothing is random: two strokes with the same start and reach
    // give the same points.
    return [from, reach, at = from](int step) mutable {
        // Step 0 is 3 px at angle 0, which gives (3, 0). Step 1 is 10 px at 2.4 radians, about
        // (-7, 7), and so leads to (-4, 7) from the start.
        const int length = 3 + step * 7 % 18;
        const double angle = step * 2.4;
        QPoint by(qRound(length * std::cos(angle)), qRound(length * std::sin(angle)));
        // The axes are turned back separately. With a reach of 80, an offset of 75 and a step of
        // 12 would come to 87, so the step becomes -12 and the offset 63.
        if (std::abs(at.x() + by.x() - from.x()) > reach)
            by.rx() = -by.x();
        if (std::abs(at.y() + by.y() - from.y()) > reach)
            by.ry() = -by.y();
        at += by;
        return at;
    };
}

const DrawingKind &kindNamed(const char *name)
{
    for (const DrawingKind &kind : drawingKinds()) {
        if (qstrcmp(kind.name, name) == 0)
            return kind;
    }
    qFatal("no drawing kind %s", name);
}

// The offscreen screen has the same device pixels at every scale: at 200 % a
// window of 800 × 600 would not fit, and it would be maximised into a quarter
// of the room, its canvas 200 × 250 instead of 595 × 552 on Qt 5, and the same
// drawing would lie six times as dense under each repaint. A dense desktop has
// the pixels for its scale, so the window keeps the size it opens at.
void showAtOwnSize(QWidget &window)
{
    window.show();
    // The platform fits the window to the screen once it handles the show.
    QApplication::processEvents();
    const QRect normal = window.normalGeometry();
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(normal);
    QApplication::processEvents();
}

} // namespace

Cases::Cases(const Options &chosen)
    : options(chosen)
{
    showAtOwnSize(window);
    canvas = window.findChild<DrawWidget *>(QStringLiteral("widget"));
    const qreal scale = canvas->devicePixelRatioF();
    report.setNameSuffix(atScale(scale));
}

namespace {

// The groups by name, in the order a full run takes them.
const std::pair<const char *, void (Cases::*)()> groupTable[] = {
    { "paint", &Cases::paint },
    { "move", &Cases::moveEvents },
    { "repaint", &Cases::repaints },
    { "memory", &Cases::memory },
    { "tool", &Cases::toolSwitch },
    { "scale", &Cases::undoAndClear },
    { "startup", &Cases::startup },
    { "callgrind", &Cases::callgrind },
};

} // namespace

// Read from the same table that run() searches, so a group added there is both listed and
// runnable.
QStringList Cases::groups()
{
    QStringList names;
    for (const auto &entry : groupTable)
        names << QLatin1String(entry.first);
    return names;
}

// Calls the member function whose table name equals the group. A name that is not in the table
// runs nothing and reports nothing.
void Cases::run(const QString &group)
{
    for (const auto &[name, cases] : groupTable) {
        if (group == QLatin1String(name))
            (this->*cases)();
    }
}

QAction *Cases::action(const QString &text) const
{
    QAction *found
        = WindowProbe::action(window.findChild<QToolBar *>(QStringLiteral("mainToolBar")), text);
    // A missing action ends the program here, so callers use the result without a null check. The
    // texts they pass must therefore change together with those on the tool bar.
    if (!found)
        qFatal("no action %s on the tool bar", qPrintable(text));
    return found;
}

// Paints each kind of drawing at each size into an image, once by the canvas's code and once from
// the raw shapes, and compares the two.
void Cases::paint()
{
    const QSize area = canvas->size();
    const QList<int> counts
        = options.smoke ? QList<int> { 100 } : QList<int> { 1000, 10000, 100000 };
    const Target target = Target::atMost(1.05);
    for (int count : counts) {
        for (const DrawingKind &kind : drawingKinds()) {
            canvas->shapes = makeDrawing(kind, count, area);
            // The raw side is built from the shapes list alone, so the canvas must have no shape
            // in hand that it could draw on top.
            canvas->current.type = ShapeType::None;
            const std::vector<RawShape> raw = toRaw(canvas->shapes);
            QImage image(area, QImage::Format_ARGB32_Premultiplied);
            // Fewer repetitions at 100,000 shapes keep the run short, as one paint there costs far
            // more than at 1,000.
            const int repetitions = options.smoke ? 1 : count >= 100000 ? 7 : 15;
            const auto times = interleaved(
                repetitions,
                [&] {
                    // Both sides clear the same image within their timed part, so each starts from
                    // the same pixels and bears the same extra cost.
                    image.fill(Qt::transparent);
                    paintOurs(*canvas, image);
                },
                [&] {
                    image.fill(Qt::transparent);
                    paintRaw(raw, image);
                });
            // Drawings of 1,000 shapes, and the 100 of a smoke run, are reported without a target
            // and stay out of the noted paint ratios.
            const bool judged = count >= 10000;
            if (judged)
                report.notePaintRatio(times.ratio);
            Row row { QStringLiteral("paint %1 × %2").arg(count).arg(QLatin1String(kind.name)),
                ms(times.ours), ms(times.baseline), ratioText(times.ratio), times.ratio,
                judged ? std::optional(target) : std::nullopt };
            report.add(row);
        }
    }
    canvas->shapes.clear();
}

// Checks that a free-hand move costs much the same however long the drawing already is, then that
// a burst of moves leads to a single paint. The timed moves run without an event-loop pass, so
// painting is not in the first figure.
void Cases::moveEvents()
{
    canvas->current.type = ShapeType::Point;
    canvas->current.x1 = canvas->current.y1 = 10;
    const int batch = options.smoke ? 100 : 2000;
    const auto moveAt = [this](int i) { sendMove(canvas, QPoint(20 + i % 300, 30 + i % 200)); };
    const auto moves = [&moveAt, batch] {
        for (int i = 0; i < batch; ++i)
            moveAt(i);
    };
    // The drawing grows by the same events, as it does under a user's hand,
    // and the cost is taken as it passes 1,000 entries and then 100,000.
    const int small = 1000;
    const int large = options.smoke ? 2000 : 100000;
    // Counts on one new entry per move: the loop starts at the current size and sends as many
    // moves as are lacking. Events are processed at the end so that repaints left from the growth
    // do not run into what follows.
    const auto growTo = [this, &moveAt](int entries) {
        for (int i = canvas->shapes.size(); i < entries; ++i)
            moveAt(i);
        QApplication::processEvents();
    };
    std::vector<double> atSmall, atLarge;
    // The timed batches add entries too. In a full run the first takes the drawing from 1,000 to
    // 3,000, growTo then continues from 3,000, and the second batch runs from 100,000 to 102,000.
    // Each repetition adds one value to both lists, which keeps them in pairs.
    for (int rep = 0; rep < (options.smoke ? 1 : 15); ++rep) {
        canvas->shapes.clear();
        growTo(small);
        atSmall.push_back(double(nanoseconds(moves)) / batch);
        growTo(large);
        atLarge.push_back(double(nanoseconds(moves)) / batch);
    }
    const double ratio = pairedRatio(atLarge, atSmall);
    report.add({ QStringLiteral("free-hand move event, 100,000 vs 1,000 entries"),
        ns(median(atLarge)), ns(median(atSmall)), ratioText(ratio), ratio, Target::atMost(1.2) });

    // Repaints are requested, not made: a burst of moves costs one paint.
    PaintCounter counter;
    canvas->shapes.clear();
    // Repaints still pending from the timing are delivered before the counter is installed, or
    // they would be counted as the burst's own.
    QApplication::processEvents();
    canvas->installEventFilter(&counter);
    for (int i = 0; i < 100; ++i)
        sendMove(canvas, QPoint(50 + i, 60));
    QApplication::processEvents();
    canvas->removeEventFilter(&counter);
    report.add({ QStringLiteral("paints after 100 moves between two event-loop passes"),
        QString::number(counter.paints), QStringLiteral("1"), QString(), double(counter.paints),
        Target::exactly(1) });
    // Leaves an empty canvas with no shape in hand to the next group.
    canvas->shapes.clear();
    canvas->current.type = ShapeType::None;
}

// Both sides include processEvents, so each time covers the request and the paint it leads to. The
// step number runs on over the repetitions, so the path continues instead of starting again. Where
// the armed shape is a point, the drawing grows a little as the moves are timed.
Comparison Cases::moveAgainstWholeRepaint(int repetitions, const std::function<QPoint(int)> &path)
{
    // Layout and painting left over from the set-up are finished here, not in the first timed
    // call.
    QApplication::processEvents();
    int step = 0;
    return interleaved(
        repetitions,
        [&] {
            sendMove(canvas, path(step++));
            QApplication::processEvents();
        },
        [this] {
            canvas->update();
            QApplication::processEvents();
        });
}

void Cases::repaints()
{
    const QSize area = canvas->size();

    // A stroke's dot lands among the others, the canvas full of them.
    const DrawingKind points = kindNamed("points 5 px");
    const QPoint centre(area.width() / 2, area.height() / 2);
    const QList<int> counts
        = options.smoke ? QList<int> { 100 } : QList<int> { 1000, 100000, 1000000 };
    for (int count : counts) {
        canvas->shapes = makeDrawing(points, count, area);
        arm(canvas, points.shape, centre);
        const auto times = moveAgainstWholeRepaint(options.smoke ? 1
                : count >= 1000000                               ? 7
                                                                 : 15,
            stroke(centre, 80));
        const std::optional<Target> target = count >= 1000000 ? Target::atMost(0.0075)
            : count >= 100000                                 ? Target::atMost(0.01)
                                                              : std::optional<Target>();
        report.add({ QStringLiteral("one free-hand move and its repaint, %1 points 5 px vs the "
                                    "whole repaint")
                         .arg(count),
            ms(times.ours), ms(times.baseline), ratioText(times.ratio), times.ratio, target });
    }

    // A stroke's dots cross a dashed outline among the points: each repaint
    // draws the outline once, which the region's bounding rectangle spans so
    // that Qt lays its dashes out as a whole repaint does, and the points
    // under the dot.
    const auto acrossOutline = [&](const char *outlineName, int count, Shape outline,
                                   QPoint onOutline, int repetitions, double target) {
        canvas->shapes = makeDrawing(points, count, area);
        canvas->shapes.prepend(outline);
        arm(canvas, points.shape, onOutline);
        const auto times = moveAgainstWholeRepaint(repetitions, stroke(onOutline, 15));
        report.add({ QStringLiteral("one free-hand move and its repaint across a dashed %1, %2 "
                                    "points 5 px vs the whole repaint")
                         .arg(QLatin1String(outlineName))
                         .arg(count),
            ms(times.ours), ms(times.baseline), ratioText(times.ratio), times.ratio,
            Target::atMost(target) });
    };
    Shape ellipse = kindNamed("ellipses, centre").shape;
    ellipse.pen = QPen(ellipse.pen.color(), 5, Qt::DashLine);
    ellipse.x1 = centre.x();
    ellipse.y1 = centre.y();
    ellipse.x2 = centre.x() + 120;
    ellipse.y2 = centre.y() + 80;
    acrossOutline("ellipse", options.smoke ? 100 : 100000, ellipse, centre + QPoint(120, 0),
        options.smoke ? 1 : 15, 0.03);
    // A frame drawn around the whole canvas reaches every repaint.
    Shape frame = points.shape;
    frame.type = ShapeType::Rect;
    frame.pen = QPen(Qt::black, 2, Qt::DashLine);
    frame.brush = QBrush();
    frame.x1 = frame.y1 = 4;
    frame.x2 = area.width() - 5;
    frame.y2 = area.height() - 5;
    acrossOutline("frame around the canvas", options.smoke ? 100 : 1000000, frame,
        QPoint(frame.x1, centre.y()), options.smoke ? 1 : 7, 0.01);

    // The same stroke in a corner that no entry reaches within 100 px, over a
    // million points elsewhere and, in a second window, over none.
    {
        const int count = options.smoke ? 100 : 1000000;
        canvas->shapes = makeDrawing(points, count, area - QSize(300, 300));
        const QPoint corner(area.width() - 60, area.height() - 60);
        arm(canvas, points.shape, corner);
        MainWindow bare;
        showAtOwnSize(bare);
        auto *empty = bare.findChild<DrawWidget *>(QStringLiteral("widget"));
        empty->current = canvas->current;
        QApplication::processEvents();
        const auto over = [](DrawWidget *target, std::function<QPoint(int)> path) {
            return [target, path, step = 0]() mutable {
                sendMove(target, path(step++));
                QApplication::processEvents();
            };
        };
        const auto times = interleaved(options.smoke ? 1 : 31, over(canvas, stroke(corner, 40)),
            over(empty, stroke(corner, 40)));
        report.add({ QStringLiteral("one free-hand move and its repaint in an empty corner, %1 "
                                    "points elsewhere vs none")
                         .arg(count),
            ms(times.ours), ms(times.baseline), ratioText(times.ratio), times.ratio,
            Target::atMost(2) });
    }

    // Undo takes back a rectangle drawn over the points and repaints where it was.
    {
        const int count = options.smoke ? 100 : 100000;
        QAction *undo = action(QStringLiteral("撤消"));
        canvas->shapes = makeDrawing(points, count, area);
        // Medians of the undo and of a whole repaint, and their paired ratio,
        // for a rectangle drawn once the canvas is armed as given.
        const auto undoAgainstWhole = [&](const std::function<void()> &armCanvas) {
            std::vector<double> undos, wholes;
            for (int rep = 0; rep < (options.smoke ? 1 : 21); ++rep) {
                armCanvas();
                QApplication::processEvents();
                dragRectangle(canvas, centre);
                QApplication::processEvents();
                undos.push_back(double(nanoseconds([undo] {
                    undo->trigger();
                    QApplication::processEvents();
                })));
                wholes.push_back(double(nanoseconds([this] {
                    canvas->update();
                    QApplication::processEvents();
                })));
            }
            const double ratio = pairedRatio(undos, wholes);
            return Row { QString(), ms(median(undos)), ms(median(wholes)), ratioText(ratio), ratio,
                std::nullopt };
        };

        Row direct = undoAgainstWhole([&] { arm(canvas, kindNamed("rectangles").shape, centre); });
        direct.name = QStringLiteral("undo of one rectangle and its repaint, %1 points 5 px vs the "
                                     "whole repaint")
                          .arg(count);
        direct.target = Target::atMost(0.02);
        report.add(direct);

        // The same as a user does it: the rectangle drawn with the rectangle
        // tool, whose pairs the undo takes off the property tool bar as it
        // puts the tool down.
        QAction *rectTool = action(QStringLiteral("矩形"));
        Row byAction = undoAgainstWhole([rectTool] { rectTool->trigger(); });
        byAction.name
            = QStringLiteral("undo through its action of a rectangle drawn with its tool, "
                             "and the repaint, %1 points 5 px vs the whole repaint")
                  .arg(count);
        byAction.target = Target::atMost(0.05);
        report.add(byAction);
    }

    // A rectangle's preview follows the pointer over a mixed drawing.
    const int mixed = options.smoke ? 100 : 10000;
    canvas->shapes = makeDrawing(mixedKind(), mixed, area);
    Shape rect = mixedKind().shape;
    rect.type = ShapeType::Rect;
    arm(canvas, rect, QPoint(area.width() / 3, area.height() / 3));
    const auto times = moveAgainstWholeRepaint(options.smoke ? 1 : 15, stroke(centre, 80));
    report.add({ QStringLiteral("one rectangle-preview move and its repaint, %1 mixed vs the "
                                "whole repaint")
                     .arg(mixed),
        ms(times.ours), ms(times.baseline), ratioText(times.ratio), times.ratio, std::nullopt });

    canvas->shapes = QList<Shape>();
    canvas->current = Shape();
    QApplication::processEvents();
    if (!options.scaled)
        repaintsAtDenserScales();
}

void Cases::repaintsAtDenserScales()
{
    // Qt takes its scale as a process starts.
    QTemporaryDir dir;
    for (const char *scale : repaintScales) {
        // 100 % is this run's own.
        if (qstrcmp(scale, "1") == 0)
            continue;
        const QString rows = dir.filePath(QStringLiteral("rows-%1").arg(QLatin1String(scale)));
        QStringList arguments { QStringLiteral("--only"), QStringLiteral("repaint"),
            QStringLiteral("--scale"), QLatin1String(scale), QStringLiteral("--rows"), rows };
        if (options.smoke)
            arguments << QStringLiteral("--smoke");
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QCoreApplication::applicationFilePath(), arguments);
        if (!finishedCleanly(run, 600000) || !report.addRowsFrom(rows))
            qFatal("the repaint group failed at scale %s", scale);
    }
}

// Grows a drawing through move events and divides the growth of the heap by the number of shapes.
// Spare room that the list allocates ahead counts as well, being part of what a user's drawing
// takes.
void Cases::memory()
{
    const int count = options.smoke ? 10000 : 1000000;
    // The canvas is hidden here: only the entries' cost is wanted, not the paints.
    DrawWidget hidden;
    hidden.current.type = ShapeType::Point;
    hidden.current.pen = QPen(Qt::blue, 3);
    hidden.current.x1 = hidden.current.y1 = 0;
    // Blocks that malloc maps on their own count too: a large drawing may be
    // one such block. Measured as the difference around the drawing's growth.
    const auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    // The canvas files each shape in its index as it comes, so the index is
    // counted too.
    const auto perShape = [&](bool changePen) {
        // The shapes of an earlier measurement go before the first reading, so that the difference
        // covers this drawing alone. Growth by 90,000,000 bytes over a million shapes would be 90
        // B each, just the limit.
        hidden.clearShapes();
        hidden.current.type = ShapeType::Point;
        malloc_trim(0);
        const size_t before = heapInUse();
        for (int i = 0; i < count; ++i) {
            if (changePen)
                hidden.current.pen = QPen(QColor::fromRgb(quint32(i)), 1 + i % 5);
            sendMove(&hidden, QPoint(i % 500, i % 400));
        }
        const size_t after = heapInUse();
        return double(after - before) / count;
    };
    const auto bytes
        = [](double b) -> QString { return QString::number(b, 'f', 1) + QStringLiteral(" B"); };
    const double shared = perShape(false);
    report.add({ QStringLiteral("heap per shape at %1 shapes, shared pen, index built").arg(count),
        bytes(shared), QString(), QString(), shared, Target::atMost(90, QStringLiteral("B")) });
    const double own = perShape(true);
    report.add({ QStringLiteral("heap per shape at %1 shapes, pen changed every shape, index built")
                     .arg(count),
        bytes(own), QString(), QString(), own, std::nullopt });
    hidden.clearShapes();
}

// Times the choice of a tool alone, then with the layout that follows over a large drawing, and
// counts the canvas paints that tool changes cause.
void Cases::toolSwitch()
{
    QAction *rect = action(QStringLiteral("矩形"));
    std::vector<double> times;
    const int repetitions = options.smoke ? 1 : 21;
    for (int rep = 0; rep < repetitions; ++rep) {
        times.push_back(double(nanoseconds([&] { rect->trigger(); })));
        // The second trigger puts the tool down again, untimed, so that the next timed one is once
        // more a selection.
        rect->trigger();
        QApplication::processEvents();
    }
    // Reported, not judged: building the pairs' combo boxes, spin box and
    // labels is Qt's widgets' work, not our code's.
    report.add({ QStringLiteral("select the rectangle tool (297 swatches)"), ms(median(times)),
        QString(), QString(), median(times), std::nullopt });

    // Over a large drawing, with the window laid out again after each step:
    // the pairs come and go beside the canvas, which keeps its size and is
    // not repainted.
    const int count = options.smoke ? 1000 : 1000000;
    canvas->shapes = makeDrawing(drawingKinds().front(), count, canvas->size());
    canvas->update();
    QApplication::processEvents();
    QAction *line = action(QStringLiteral("直线、点"));
    PaintCounter counter;
    std::vector<double> choices, wholes;
    for (int rep = 0; rep < (options.smoke ? 1 : 7); ++rep) {
        // The counter is on only for the tool steps, as the whole repaints timed below would be
        // counted too. It adds up over the repetitions, so a single paint in any of them misses
        // the target of 0.
        canvas->installEventFilter(&counter);
        choices.push_back(double(nanoseconds([rect] {
            rect->trigger();
            QApplication::processEvents();
        })));
        // The first trigger changes from the rectangle to the line tool and the second puts that
        // down, so each repetition starts with no tool chosen.
        line->trigger();
        QApplication::processEvents();
        line->trigger();
        QApplication::processEvents();
        canvas->removeEventFilter(&counter);
        wholes.push_back(double(nanoseconds([this] {
            canvas->update();
            QApplication::processEvents();
        })));
    }
    const double ratio = pairedRatio(choices, wholes);
    report.add(
        { QStringLiteral("select the rectangle tool and lay the window out, %1 points 1 px vs "
                         "the whole repaint")
                .arg(count),
            ms(median(choices)), ms(median(wholes)), ratioText(ratio), ratio, std::nullopt });
    report.add(
        { QStringLiteral("canvas paints as a tool is chosen, changed and put down, %1 points "
                         "1 px")
                .arg(count),
            QString::number(counter.paints), QStringLiteral("0"), QString(), double(counter.paints),
            Target::exactly(0) });
    canvas->shapes = QList<Shape>();
    canvas->update();
    QApplication::processEvents();
}

// Compares undo and clear on a short and a long list of equal rectangles. Undo should cost the
// same whatever the length, clear the same per entry, so both ratios should be near 1.
void Cases::undoAndClear()
{
    QAction *undo = action(QStringLiteral("撤消"));
    QAction *clear = action(QStringLiteral("清空"));
    const int small = options.smoke ? 1000 : 10000;
    const int large = options.smoke ? 10000 : 1000000;
    const int undos = options.smoke ? 10 : 1000;
    Shape rect;
    rect.type = ShapeType::Rect;
    const auto fill = [this, &rect](int entries) {
        canvas->shapes = QList<Shape>();
        canvas->shapes.reserve(entries);
        for (int i = 0; i < entries; ++i)
            canvas->shapes.append(rect);
        // A repaint still pending from the last round is delivered first, or it would merge with
        // the one-pixel request below, which would then no longer be a small partial repaint.
        QApplication::processEvents();
        // The index catches up with the list at the next partial repaint,
        // here of a pixel away from the rectangles and before anything is timed.
        canvas->update(QRect(canvas->width() - 1, canvas->height() - 1, 1, 1));
        QApplication::processEvents();
    };
    std::vector<double> undoSmall, undoLarge, clearSmall, clearLarge;
    for (int rep = 0; rep < (options.smoke ? 1 : 9); ++rep) {
        // Every undo takes back one shape and asks for a repaint; the
        // repaints are left out, as they are the painting rows' business.
        for (auto [entries, times] :
            { std::pair(small, &undoSmall), std::pair(large, &undoLarge) }) {
            fill(entries);
            // The undos must not outnumber the entries: 1,000 of them leave 9,000 of 10,000, so
            // each one has a shape to take back.
            times->push_back(double(nanoseconds([&] {
                for (int i = 0; i < undos; ++i)
                    undo->trigger();
            })) / undos);
        }
        // Clearing is compared at 100,000 and 1,000,000 entries, not at the undo's sizes. Divided
        // by the entries, 2,000,000 ns for a million is 2 ns each, hence the extra decimal in the
        // report.
        for (auto [entries, times] :
            { std::pair(large / 10, &clearSmall), std::pair(large, &clearLarge) }) {
            fill(entries);
            times->push_back(double(nanoseconds([&] { clear->trigger(); })) / entries);
        }
    }
    QApplication::processEvents();
    const double undoRatio = pairedRatio(undoLarge, undoSmall);
    report.add({ QStringLiteral("undo one shape, %1 vs %2 entries").arg(large).arg(small),
        ns(median(undoLarge)), ns(median(undoSmall)), ratioText(undoRatio), undoRatio,
        Target::atMost(1.2) });
    const double clearRatio = pairedRatio(clearLarge, clearSmall);
    report.add({ QStringLiteral("clear, per entry, %1 vs %2 entries").arg(large).arg(large / 10),
        ns(median(clearLarge), 1), ns(median(clearSmall), 1), ratioText(clearRatio), clearRatio,
        Target::atMost(1.2) });
}

void Cases::startup()
{
    if (options.probe.isEmpty())
        return;
    QTemporaryDir runtime;
    const QProcessEnvironment environment = offscreenEnvironment(runtime.path());
    const auto launch = [&](const QStringList &arguments) {
        return [&, arguments] {
            QProcess probe;
            probe.setProcessEnvironment(environment);
            probe.start(options.probe, arguments);
            // A probe that fails would be timed as a quick start.
            if (!finishedCleanly(probe, 30000))
                qFatal(
                    "the start-up probe %s failed", qPrintable(arguments.join(QLatin1Char(' '))));
        };
    };
    const int repetitions = options.smoke ? 1 : 21;
    const auto times
        = interleaved(repetitions, launch({}), launch({ QStringLiteral("--plain") }), Clock::Wall);
    // Reported, not judged: Qt's menu bar and tool bars alone take the bare
    // window a good part of the way to the program.
    report.add({ QStringLiteral("start-up to the first frame (offscreen)"), ms(times.ours),
        ms(times.baseline), ratioText(times.ratio), times.ratio, std::nullopt });
    // Against a window with the same menu bar and tool bars: what the
    // program's own code adds.
    const auto framed
        = interleaved(repetitions, launch({}), launch({ QStringLiteral("--frame") }), Clock::Wall);
    report.add(
        { QStringLiteral(
              "start-up to the first frame, against the same menu and tool bars (offscreen)"),
            ms(framed.ours), ms(framed.baseline), ratioText(framed.ratio), framed.ratio,
            Target::atMost(1.15) });
}

void Cases::callgrind()
{
    if (options.smoke || QStandardPaths::findExecutable(QStringLiteral("valgrind")).isEmpty())
        return;
    QTemporaryDir dir;
    int runs = 0;
    const auto count = [&](const QStringList &command) -> double {
        const QString out = dir.filePath(QStringLiteral("%1.callgrind").arg(++runs));
        QProcess valgrind;
        valgrind.setProcessEnvironment(offscreenEnvironment(dir.path()));
        valgrind.start(QStringLiteral("valgrind"),
            QStringList {
                QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + out }
                + command);
        // A run that fails would be counted as a cheap one.
        if (!finishedCleanly(valgrind, 600000))
            qFatal("valgrind failed to count %s", qPrintable(command.join(QLatin1Char(' '))));
        QFile file(out);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QRegularExpression summary(QStringLiteral("^(summary|totals): (\\d+)"));
        for (const QByteArray &line : file.readAll().split('\n')) {
            const auto match = summary.match(QString::fromLatin1(line));
            if (match.hasMatch())
                return match.captured(2).toDouble();
        }
        return 0;
    };
    const auto add = [&](const QString &name, double ours, double baseline) {
        if (ours <= 0 || baseline <= 0)
            return;
        report.add({ name, QString::number(ours, 'f', 0), QString::number(baseline, 'f', 0),
            QString::number(ours / baseline, 'f', 4), ours / baseline, std::nullopt });
    };
    // This program run again, its instructions counted only within the function.
    const auto counted = [&](const QString &function, const QStringList &arguments) {
        return count(QStringList { QStringLiteral("--collect-atstart=no"),
                         QStringLiteral("--toggle-collect=") + function,
                         QCoreApplication::applicationFilePath() }
            + arguments);
    };
    const auto paint = [&](const QString &side, const QString &function) {
        return counted(function, { QStringLiteral("--callgrind-paint"), side });
    };
    add(QStringLiteral("instructions, paint 10000 × mixed (callgrind)"),
        paint(QStringLiteral("ours"), QStringLiteral("*paintOurs*")),
        paint(QStringLiteral("raw"), QStringLiteral("*paintRaw*")));
    // A partial repaint against a whole one at each scale, each side in a
    // run of its own: their ratio should not depend on the scale.
    for (const char *scale : repaintScales) {
        const auto repaint = [&](const QString &side, const QString &function) {
            return counted(function,
                { QStringLiteral("--scale"), QLatin1String(scale),
                    QStringLiteral("--callgrind-repaint"), side });
        };
        const double whole
            = repaint(QStringLiteral("whole"), QStringLiteral("*countedWholeRepaint*"));
        const QString at = atScale(QByteArray(scale).toDouble());
        add(QStringLiteral("instructions, one free-hand move and its repaint, %1 points 5 px vs "
                           "the whole repaint%2 (callgrind)")
                .arg(callgrindRepaintPoints)
                .arg(at),
            repaint(QStringLiteral("move"), QStringLiteral("*countedMoves*")) / callgrindMoves,
            whole);
        add(QStringLiteral("instructions, undo of one rectangle and its repaint, %1 points 5 px "
                           "vs the whole repaint%2 (callgrind)")
                .arg(callgrindRepaintPoints)
                .arg(at),
            repaint(QStringLiteral("undo"), QStringLiteral("*countedUndo*")), whole);
    }
    // The whole process, every thread, so that what a start-up costs can be
    // compared without the noise of the wall-clock rows.
    if (options.probe.isEmpty())
        return;
    const double startup = count({ options.probe });
    add(QStringLiteral("instructions, start-up to the first frame (callgrind)"), startup,
        count({ options.probe, QStringLiteral("--plain") }));
    add(QStringLiteral(
            "instructions, start-up to the first frame, against the same menu and tool bars "
            "(callgrind)"),
        startup, count({ options.probe, QStringLiteral("--frame") }));
}

// Runs in the child process: it prepares the same drawing and image for either side and paints
// once. Any side other than "ours" paints the raw shapes.
int callgrindPaint(const QString &side)
{
    MainWindow window;
    window.show();
    QApplication::processEvents();
    auto *canvas = window.findChild<DrawWidget *>(QStringLiteral("widget"));
    canvas->shapes = makeDrawing(mixedKind(), 10000, canvas->size());
    const std::vector<RawShape> raw = toRaw(canvas->shapes);
    QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (side == QLatin1String("ours"))
        paintOurs(*canvas, image);
    else
        paintRaw(raw, image);
    return 0;
}

namespace {

Q_NEVER_INLINE void countedMoves(DrawWidget *canvas, const std::function<QPoint(int)> &path)
{
    for (int i = 0; i < callgrindMoves; ++i) {
        sendMove(canvas, path(i));
        QApplication::processEvents();
    }
}

Q_NEVER_INLINE void countedUndo(QAction *undo)
{
    undo->trigger();
    QApplication::processEvents();
}

Q_NEVER_INLINE void countedWholeRepaint(DrawWidget *canvas)
{
    canvas->update();
    QApplication::processEvents();
}

} // namespace

int callgrindRepaint(const QString &side)
{
    MainWindow window;
    showAtOwnSize(window);
    auto *canvas = window.findChild<DrawWidget *>(QStringLiteral("widget"));
    const QSize area = canvas->size();
    const QPoint centre(area.width() / 2, area.height() / 2);
    const DrawingKind &points = kindNamed("points 5 px");
    canvas->shapes = makeDrawing(points, callgrindRepaintPoints, area);
    // What a first repaint or query sets up once is not counted.
    canvas->update();
    QApplication::processEvents();
    if (side == QLatin1String("move")) {
        arm(canvas, points.shape, centre);
        sendMove(canvas, centre);
        QApplication::processEvents();
        countedMoves(canvas, stroke(centre, 80));
    } else if (side == QLatin1String("undo")) {
        QAction *undo = WindowProbe::action(
            window.findChild<QToolBar *>(QStringLiteral("mainToolBar")), QStringLiteral("撤消"));
        for (bool counted : { false, true }) {
            canvas->current = kindNamed("rectangles").shape;
            dragRectangle(canvas, centre);
            QApplication::processEvents();
            if (counted) {
                countedUndo(undo);
            } else {
                undo->trigger();
                QApplication::processEvents();
            }
        }
    } else {
        countedWholeRepaint(canvas);
    }
    return 0;
}
