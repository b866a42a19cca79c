// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMap>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QVector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <memory>

namespace {

// A connection of this process's own to the X server, closed when it goes.
using Connection = std::unique_ptr<Display, int (*)(Display *)>;

// Each caller opens its own connection and drops it on return, so no X state is carried from one
// call to the next. A null name means the display that DISPLAY names. When the server cannot be
// reached the pointer is null, the deleter is not run, and the callers test for it.
Connection connect()
{
    return Connection(XOpenDisplay(nullptr), XCloseDisplay);
}

// The items of a window's property of 32-bit items, up to the given number;
// Xlib hands them over as longs.
QVector<long> windowProperty(
    Display *display, unsigned long window, const char *name, Atom type, long most)
{
    // The list stays empty when the property is missing or has another type, so callers compare
    // its size with the number of items they need.
    QVector<long> items;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, most, False, type,
            &actualType, &format, &count, &after, &data)
            == Success
        && data) {
        // For 32-bit items Xlib fills an array of long, whose elements take eight bytes on 64-bit
        // Linux; reading them as 32-bit integers would mix up neighbouring values.
        const auto *values = reinterpret_cast<const long *>(data);
        items = QVector<long>(values, values + count);
        XFree(data);
    }
    return items;
}

} // namespace

bool XSession::run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess tool;
    tool.start(program, arguments);
    // The limit of 20 seconds also bounds helpers that wait by themselves, such as findWindow's
    // search with --sync. On failure output is left untouched, and what the helper wrote to its
    // error stream goes into the message.
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0) {
        qCritical("%s %s failed: %s", qPrintable(program),
            qPrintable(arguments.join(QLatin1Char(' '))), tool.readAllStandardError().constData());
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput());
    return true;
}

bool XSession::xdotool(const QStringList &arguments, QString *output)
{
    return run(QStringLiteral("xdotool"), arguments, output);
}

bool XSession::wmctrl(const QStringList &arguments, QString *output)
{
    return run(QStringLiteral("wmctrl"), arguments, output);
}

unsigned long XSession::findWindow(const QString &titlePattern)
{
    QString found;
    if (!xdotool({ "search", "--sync", "--onlyvisible", "--name", titlePattern }, &found))
        return 0;
    // The search prints one window id a line: "123\n456\n" gives 123. Empty output or text that is
    // no number gives 0, the same value as a failed search.
    return found.split(QLatin1Char('\n')).value(0).toULong();
}

QRect XSession::geometry(unsigned long window)
{
    QString shell;
    if (!xdotool({ "getwindowgeometry", "--shell", QString::number(window) }, &shell))
        return QRect();
    QMap<QString, int> values;
    // The shell format is one NAME=value a line. A line that does not split into two parts, such
    // as the empty one after the last newline, is passed over, and a name that was not printed
    // reads as 0 below.
    for (const QString &line : shell.split(QLatin1Char('\n'))) {
        const QStringList pair = line.split(QLatin1Char('='));
        if (pair.size() == 2)
            values[pair.at(0)] = pair.at(1).toInt();
    }
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
        values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

QPoint XSession::origin(unsigned long window)
{
    const Connection connection = connect();
    Display *display = connection.get();
    int x = 0, y = 0;
    Window child = None;
    // The window's own corner (0, 0) is translated to root coordinates, because a window manager
    // may have put the window inside a frame, and its stored position then counts from that frame.
    if (!display
        || !XTranslateCoordinates(
            display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return QPoint();
    return QPoint(x, y);
}

int XSession::desktopDpi()
{
    const Connection connection = connect();
    // The string belongs to the connection, so the connection must live until the text has been
    // copied, and the string is not freed here.
    const char *resources = connection ? XResourceManagerString(connection.get()) : nullptr;
    // One resource a line, its name and value parted by a colon and blanks.
    const QRegularExpression dpi(
        QStringLiteral("^Xft\\.dpi:\\s*([0-9]+)\\s*$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found = dpi.match(QString::fromLatin1(resources));
    return found.hasMatch() ? found.captured(1).toInt() : 96;
}

// xdotool's --sync waits for the pointer to move, and so forever when it
// stands there already.
bool XSession::pointTo(QPoint at)
{
    if (at == pointer)
        return true;
    if (!xdotool({ "mousemove", "--sync", QString::number(at.x()), QString::number(at.y()) }))
        return false;
    // Remembered only after xdotool has succeeded, so a failed move is tried again by the next
    // call for the same place.
    pointer = at;
    return true;
}

QImage XSession::screenshot() const
{
    // Window 0 stands for the whole screen. The fixed format drops any alpha, so checks can
    // compare pixels whatever the server's own format is.
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

QImage XSession::cursor()
{
    const Connection display = connect();
    if (!display)
        return QImage();
    QImage image;
    if (XFixesCursorImage *shown = XFixesGetCursorImage(display.get())) {
        image = QImage(shown->width, shown->height, QImage::Format_ARGB32);
        for (int y = 0; y < shown->height; ++y) {
            // Each pixel comes in an unsigned long of its own, so the pixels are narrowed one by
            // one; the buffer could not be wrapped as an image on 64-bit systems.
            for (int x = 0; x < shown->width; ++x)
                image.setPixel(x, y, QRgb(shown->pixels[y * shown->width + x]));
        }
        XFree(shown);
    }
    return image;
}

QStringList XSession::windowStates(unsigned long window)
{
    const Connection connection = connect();
    Display *display = connection.get();
    // A missing connection gives an entry of its own, so that it is not taken for a window without
    // any state.
    if (!display)
        return { QStringLiteral("no display") };
    QStringList states;
    for (long atom : windowProperty(display, window, "_NET_WM_STATE", XA_ATOM, 64)) {
        char *name = XGetAtomName(display, Atom(atom));
        states << QString::fromLatin1(name);
        XFree(name);
    }
    return states;
}

QMargins XSession::frameExtents(unsigned long window)
{
    const Connection connection = connect();
    Display *display = connection.get();
    if (!display)
        return QMargins();
    // Left, right, top, bottom.
    const QVector<long> sides
        = windowProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (sides.size() != 4)
        return QMargins();
    // The property's order differs from that of QMargins, which takes left, top, right, bottom:
    // sides 1, 2, 30, 4 become left 1, top 30, right 2, bottom 4.
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

QRect XSession::frameGeometry(unsigned long window)
{
    const Connection connection = connect();
    Display *display = connection.get();
    if (!display)
        return QRect();
    const QMargins extents = frameExtents(window);
    XWindowAttributes attributes {};
    int x = 0, y = 0;
    Window child = None;
    if (extents.isNull() || !XGetWindowAttributes(display, window, &attributes)
        || !XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child))
        return QRect();
    // A window of 400 by 300 at (101, 130) with margins of 1 on the left, right and bottom and 30
    // on top gives (100, 100), 402 by 331.
    return QRect(x, y, attributes.width, attributes.height).marginsAdded(extents);
}

QRect XSession::workArea()
{
    const Connection connection = connect();
    Display *display = connection.get();
    if (!display)
        return QRect();
    // The property holds four numbers for each desktop, so reading four takes the first desktop's.
    const QVector<long> area
        = windowProperty(display, DefaultRootWindow(display), "_NET_WORKAREA", XA_CARDINAL, 4);
    if (area.size() != 4)
        return QRect();
    return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
}

bool XSession::pointerFree()
{
    const Connection connection = connect();
    Display *display = connection.get();
    if (!display)
        return false;
    // A trial grab tells whether another client holds the pointer. It goes through a separate
    // connection, so that a grab by Qt in this same process counts as another client's too. A grab
    // that succeeds is given back at once.
    const int grabbed = XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync,
        GrabModeAsync, None, None, CurrentTime);
    if (grabbed == GrabSuccess)
        XUngrabPointer(display, CurrentTime);
    return grabbed == GrabSuccess;
}

bool XSession::close(unsigned long window)
{
    const Connection connection = connect();
    Display *display = connection.get();
    if (!display)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. True means
    // the request was sent; the program may still take its time to close, or stay open.
    return XSendEvent(display, window, False, NoEventMask, &event) != 0;
}

bool XSession::waitFor(const QString &step, const std::function<QString(const QImage &)> &check)
{
    QElapsedTimer timer;
    timer.start();
    QImage shot;
    QString problem;
    while (timer.elapsed() < 10000) {
        // The wait comes before each picture and runs this process's event loop, so the first
        // check already gives the program 100 ms to react.
        QTest::qWait(100);
        shot = screenshot();
        problem = check(shot);
        if (problem.isEmpty())
            return true;
    }
    // Blanks in the step's name become dashes: "after click" is kept as after-click.png. A later
    // failure of the same step overwrites the picture.
    const QString keep = QDir(shotDir).filePath(
        QString(step).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".png"));
    shot.save(keep);
    qCritical("%s: %s (screenshot: %s)", qPrintable(step), qPrintable(problem), qPrintable(keep));
    return false;
}
