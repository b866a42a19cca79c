// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "mainwindow.h"
#include "screendensity.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>

int main(int argc, char *argv[])
{
    followScreenDensity();
    QApplication app(argc, argv);
    // Qt's own texts, such as a text box's context menu, in the user's
    // language where Qt's translations are installed. The program's own texts
    // are Chinese in every locale.
    QTranslator qtTexts;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    const QString translations = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), translations))
        QCoreApplication::installTranslator(&qtTexts);
    // Lets a task bar or a Wayland compositor match the window to the
    // installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("mirvale"));
    const QIcon icon = QIcon::fromTheme(QStringLiteral("mirvale"));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    int result = 0;
    {
        MainWindow window;
        window.show();
        result = app.exec();
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5's Wayland client can hang for good as it takes its connection down:
    // an event thread left waiting in wl_display_read_events() for a read
    // that never comes, and the application's destructor waiting for that
    // thread. A busy machine makes it likely; the user sees the window close
    // and the process stay. With the window gone the program holds nothing
    // that needs taking down, so on Wayland the process ends here.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        std::_Exit(result);
#endif
    return result;
}
