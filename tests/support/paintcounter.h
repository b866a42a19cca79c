// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_PAINTCOUNTER_H
#define MIRVALE_PAINTCOUNTER_H

#include <QEvent>
#include <QObject>

// Installed as an event filter, counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

#endif
