// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_PAINTCOUNTER_H
#define MIRVALE_PAINTCOUNTER_H

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

// Installed as an event filter, counts the paint events a widget receives
// and gathers the regions they repaint.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    QRegion painted;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

#endif
