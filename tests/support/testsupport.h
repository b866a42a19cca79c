// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_TESTSUPPORT_H
#define MIRVALE_TESTSUPPORT_H

#include "drawwidget.h"
#include "screendensity.h"

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QStringList>
#include <QtTest>

class QWidget;

Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(ShapeType)

namespace TestSupport {

// Installs a message handler that records every message; tests read the
// debug lines from it and fail on any warning they did not expect. QTest
// puts its own handler in place when the run starts, so this goes in
// initTestCase and passes everything on to it but debug lines and the
// offscreen plugin's one known notice.
void installMessageLog();
QStringList takeDebugLines();
QStringList takeWarnings();

// Qt 5's QTest::mouseMove carries no button state, so the events are built here.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
    Qt::MouseButtons buttons);

// True when every channel of actual lies within tolerance of expected.
bool isNear(QColor actual, QColor expected, int tolerance = 60);

// The pixel at pos, or an invalid colour outside the image.
QColor pixelAt(const QImage &image, QPoint pos);

// What a canvas of the given size shows of a drawing, painted off screen.
QImage drawingPicture(const QList<Shape> &shapes, QSize size);

// A dark desktop's palette, for QApplication::setPalette: light text on
// dark grey, as dark themes have it.
QPalette darkPalette();

// The status-bar tips by number, as the user reads them.
QString tipText(int number);

int runTests(QObject *test, int argc, char **argv);

} // namespace TestSupport

// Fails the running test when Qt printed a warning since the last check.
#define VERIFY_NO_WARNINGS()                                                                       \
    do {                                                                                           \
        const QStringList warnings = TestSupport::takeWarnings();                                  \
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));                \
    } while (false)

#define MIRVALE_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        followScreenDensity();                                                                     \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return TestSupport::runTests(&test, argc, argv);                                           \
    }

#endif
