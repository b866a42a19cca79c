// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "mainwindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Lets a task bar or a Wayland compositor match the window to the
    // installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("mirvale"));
    const QIcon icon = QIcon::fromTheme(QStringLiteral("mirvale"));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    MainWindow window;
    window.show();
    return app.exec();
}
