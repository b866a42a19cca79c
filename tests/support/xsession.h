// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_XSESSION_H
#define MIRVALE_XSESSION_H

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

// Real input to, and pictures of, the X server named by DISPLAY: the pointer
// and keys through xdotool, the screen, windows found and their state, the
// desktop through wmctrl, and a window's closing as a window manager asks for
// it. Positions are in the server's pixels. Every
// call says whether it worked, so that a test stops at the first failure.
class XSession
{
public:
    // Runs xdotool or wmctrl; what they print goes to output when one is given.
    bool xdotool(const QStringList &arguments, QString *output = nullptr);
    bool wmctrl(const QStringList &arguments, QString *output = nullptr);
    // The first visible window whose title matches, waiting for it to appear;
    // 0 if none did.
    unsigned long findWindow(const QString &titlePattern);
    // Where a window stands on the screen, frame excluded.
    QRect geometry(unsigned long window);
    // Where a window's contents begin on the screen; the same place as
    // geometry's, read without a helper program.
    static QPoint origin(unsigned long window);
    // The density the desktop sets for X clients, its Xft.dpi in the
    // server's resources: 96 at 100 %, and when none is set.
    static int desktopDpi();
    bool pointTo(QPoint at);
    // Button 1 left, 2 middle, 3 right, 4 and 5 the wheel.
    bool click(int button = 1) { return xdotool({ "click", QString::number(button) }); }
    bool press(int button = 1) { return xdotool({ "mousedown", QString::number(button) }); }
    bool release(int button = 1) { return xdotool({ "mouseup", QString::number(button) }); }
    // Not --clearmodifiers: it would also let go of a held mouse button.
    bool key(const QString &keys) { return xdotool({ "key", keys }); }
    bool type(const QString &text) { return xdotool({ "type", text }); }

    // The whole screen, as the server shows it.
    QImage screenshot() const;
    // The pointer's picture, as the server shows it.
    static QImage cursor();
    // The atoms of a window's _NET_WM_STATE: maximised, full screen and so on.
    static QStringList windowStates(unsigned long window);
    // Where a window stands on the screen with the frame a window manager
    // put around it (its _NET_FRAME_EXTENTS); a null rectangle while it has
    // no frame.
    static QRect frameGeometry(unsigned long window);
    // How far that frame reaches past the window on each side.
    static QMargins frameExtents(unsigned long window);
    // The work area of the first desktop, the screen less its panels, as the
    // window manager gives it (_NET_WORKAREA); a null rectangle without one.
    static QRect workArea();
    // What a window manager sends when the user clicks the close button.
    static bool close(unsigned long window);
    // Whether no client holds the pointer. A drag of a window holds it,
    // Qt's or the window manager's, until the holder has taken the button's
    // release; a click sent before then goes to the holder, wherever the
    // pointer is.
    static bool pointerFree();

    // Takes screenshots until check finds nothing wrong with one, for up to
    // ten seconds; then says what was wrong and keeps the last shot in
    // shotDir. The program handles input in its own time.
    bool waitFor(const QString &step, const std::function<QString(const QImage &)> &check);
    QString shotDir = QStringLiteral(".");

private:
    static bool run(const QString &program, const QStringList &arguments, QString *output);

    QPoint pointer { -1, -1 };
};

#endif
