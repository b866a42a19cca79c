// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "screendensity.h"

#include <QGuiApplication>

void followScreenDensity()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 does all this by itself. Qt 5 otherwise lays the window out in
    // device pixels and only its text follows the desktop's density: on an
    // X11 desktop at 200 % (Xft.dpi 192) a postcard of a window with text
    // twice the size of its one-pixel icons and pens.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#endif
}
