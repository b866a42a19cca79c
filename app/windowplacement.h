// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_WINDOWPLACEMENT_H
#define MIRVALE_WINDOWPLACEMENT_H

#include <QObject>

class QMargins;
class QRect;
class QWidget;

// Opens a top-level window where its whole frame, title bar included, lies in
// the work area of its screen (the screen less its panels), or maximised where
// the work area cannot hold its size; un-maximised, it then fits too. The
// frame is known only once a window manager has put it around the window, so
// the window is fitted when it is first exposed.
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    // Gives the window the geometry asked for, to be fitted when it shows.
    WindowPlacement(QWidget *window, const QRect &geometry);

    // The window's geometry with the frame around it lying whole in the work
    // area: as asked where it does, else moved the least way that makes it so,
    // with the size cut to the work area where it is too large.
    static QRect fitted(const QRect &geometry, const QMargins &frame, const QRect &workArea);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *placed = nullptr;
    bool maximiseWhenFitted = false;
    bool exposed = false;
};

#endif
