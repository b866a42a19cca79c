// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "windowplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Where the program may place its window itself: not on a platform with no
// real screen, and not on Wayland, where only the compositor places windows.
bool placesItsWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")
        && !platform.startsWith(QLatin1String("wayland"));
}

constexpr Qt::WindowStates notNormal
    = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

} // namespace

WindowPlacement::WindowPlacement(QWidget *window, const QRect &geometry)
    : QObject(window)
    , placed(window)
{
    window->setGeometry(geometry);
    const QScreen *opensOn = QGuiApplication::screenAt(geometry.topLeft());
    const QSize room = (opensOn ? opensOn : window->screen())->availableGeometry().size();
    const bool tooLarge = room.width() < geometry.width() || room.height() < geometry.height();
    if (!placesItsWindows()) {
        if (tooLarge)
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    // Maximised only once fitted: the window manager gives back the geometry
    // a window had before it was maximised, and that one must fit too.
    maximiseWhenFitted = tooLarge;
    window->installEventFilter(this);
}

QRect WindowPlacement::fitted(const QRect &geometry, const QMargins &frame, const QRect &workArea)
{
    QRect outer = geometry.marginsAdded(frame);
    outer.setWidth(qMin(outer.width(), workArea.width()));
    outer.setHeight(qMin(outer.height(), workArea.height()));
    outer.moveLeft(qBound(workArea.left(), outer.left(), workArea.right() - outer.width() + 1));
    outer.moveTop(qBound(workArea.top(), outer.top(), workArea.bottom() - outer.height() + 1));
    return outer.marginsRemoved(frame);
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == placed) {
        // The native window exists from the first show on.
        if (event->type() == QEvent::Show)
            placed->windowHandle()->installEventFilter(this);
    } else if (event->type() == QEvent::Expose && !exposed && placed->windowHandle()->isExposed()) {
        // The first moment the window manager's frame is known.
        exposed = true;
        if (!(placed->windowState() & notNormal)) {
            const QRect workArea = placed->screen()->availableGeometry();
            const QRect place
                = fitted(placed->geometry(), placed->windowHandle()->frameMargins(), workArea);
            if (place != placed->geometry())
                placed->setGeometry(place);
            if (maximiseWhenFitted)
                placed->setWindowState(placed->windowState() | Qt::WindowMaximized);
        }
    }
    return QObject::eventFilter(watched, event);
}
