// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_ANNOUNCER_H
#define MIRVALE_ANNOUNCER_H

#include <QWidget>

class QLabel;

// Tells a screen reader of a change wherever the keyboard focus is. A screen
// reader presents changes of the focused object only, and the focus rightly
// stays where the user left it; a notification that starts showing, though,
// it speaks at once. So this is an accessible notification of no size,
// carrying the text in a label of its own, hidden and shown again for each
// change.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);
    // What was told last.
    QString text() const;

private:
    QLabel *label = nullptr;
};

#endif
