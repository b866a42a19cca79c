// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

// Starts like the program does and ends the process once the window's first
// frame is painted, status bar and all. With --plain it opens a bare
// QMainWindow of the same size with the same status-bar text instead: the
// least any Qt program showing such a window must do. The text counts because
// Qt 6 loads its font database at the first text a window measures, and any
// window that shows Chinese text loads a font for it and shapes it before the
// user sees it. With --frame that window also has an empty menu bar and two
// empty upright tool bars, as the program's window has, which cost Qt itself
// something at start-up: the menu bar's extension button reads its icon,
// and the first image read loads every image plugin, and on Qt 6 the tool
// bars' gradients are filled by worker threads. So what the program's own
// code adds stands apart.

#include "mainwindow.h"
#include "screendensity.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The window paints its frame first and its children after it, in the
        // same pass; what is posted now runs once the pass is over.
        if (event->type() == QEvent::Paint && !ending) {
            ending = true;
            QMetaObject::invokeMethod(
                this, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool ending = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const bool plain = argc > 1 && std::strcmp(argv[1], "--plain") == 0;
    const bool frame = argc > 1 && std::strcmp(argv[1], "--frame") == 0;
    followScreenDensity();
    QApplication app(argc, argv);
    FirstPaint firstPaint;
    std::unique_ptr<QMainWindow> window;
    if (plain || frame) {
        window = std::make_unique<QMainWindow>();
        window->setGeometry(150, 150, 800, 600);
        if (frame) {
            window->menuBar();
            window->addToolBar(Qt::LeftToolBarArea, new QToolBar(window.get()));
            window->addToolBar(Qt::RightToolBarArea, new QToolBar(window.get()));
        }
        window->statusBar()->showMessage(
            QStringLiteral("欢迎来到Mirvale!在画图之前,先选一下要画的图形吧!"));
    } else {
        window = std::make_unique<MainWindow>();
    }
    window->installEventFilter(&firstPaint);
    window->show();
    return app.exec();
}
