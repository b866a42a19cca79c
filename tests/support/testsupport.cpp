// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "testsupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Routes Qt's messages into two lists that the tests empty, and supplies the mouse events, colour
// checks, palette and tip texts they share. The recording handler, once installed, sorts each
// message by type and hands on what it does not swallow. Taking the warnings empties their list
// but not the count for the run, which decides the final result in the test runner.
QStringList debugLines;
QStringList warnings;
int warningsInRun = 0;
QtMessageHandler previousHandler = nullptr;

// The offscreen platform plugin says this whenever a main window is shown;
// it concerns the plugin, not the program.
bool isPlatformNoise(const QString &message)
{
    return message == QLatin1String("This plugin does not support propagateSizeHints()");
}

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg) {
        // Recorded for the tests to read, and kept out of the log.
        debugLines << message;
        return;
    }
    if (isPlatformNoise(message))
        return;
    if (type != QtInfoMsg) {
        warnings << message;
        ++warningsInRun;
    }
    previousHandler(type, context, message);
}

} // namespace

namespace TestSupport {

void installMessageLog()
{
    // Must run once only: a second call would make the handler its own predecessor, and passing a
    // message on would never end.
    previousHandler = qInstallMessageHandler(recordMessage);
}

QStringList takeDebugLines()
{
    return std::exchange(debugLines, {});
}

QStringList takeWarnings()
{
    return std::exchange(warnings, {});
}

void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

bool isNear(QColor actual, QColor expected, int tolerance)
{
    // An invalid colour, such as pixelAt gives outside the image, is near nothing. Alpha is not
    // compared. At tolerance 60, a red of 200 is near 255, while 190 is not.
    return actual.isValid() && qAbs(actual.red() - expected.red()) <= tolerance
        && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

QColor pixelAt(const QImage &image, QPoint pos)
{
    if (!image.rect().contains(pos))
        return QColor();
    return image.pixelColor(pos);
}

QImage drawingPicture(const QList<Shape> &shapes, QSize size)
{
    DrawWidget canvas;
    canvas.resize(size);
    canvas.shapes = shapes;
    return canvas.grab().toImage();
}

QPalette darkPalette()
{
    const QColor window(53, 53, 53);
    const QColor text(238, 238, 236);
    // The arguments are, in order, window text, button, light, dark, mid, text, bright text, base
    // and window.
    QPalette palette(text, window, window.lighter(130), window.darker(130), window.darker(110),
        text, text, QColor(45, 45, 45), window);
    palette.setColor(QPalette::ButtonText, text);
    return palette;
}

QString tipText(int number)
{
    // The number indexes this table unchecked, so it must lie from 0 to 5. The two adjacent
    // literals join into the single tip 3.
    static const char *const tips[] = {
        "欢迎来到Mirvale!在画图之前,先选一下要画的图形吧!",
        "在画【线】或【点】时,画笔样式为【无】,画的线时看不到的哦!",
        "在连续画【点】时,鼠标移动速度越快,点的布局就越稀疏!",
        "选择该工具,往↖拖动为【圆形】,往↙拖动为【上下弧边矩形】,往↗拖动为【左右弧边矩形】,往↘拖动为"
        "【圆角矩形】!",
        "",
        "选择画刷颜色,画刷样式不能选择【无】,否则无效果!",
    };
    return QString::fromUtf8(tips[number]);
}

int runTests(QObject *test, int argc, char **argv)
{
    const int failures = QTest::qExec(test, argc, argv);
    if (warningsInRun > 0) {
        fprintf(stderr, "FAIL: Qt printed %d warning(s) during the run\n", warningsInRun);
        // Adding one makes the exit code nonzero even when every test passed.
        return failures + 1;
    }
    return failures;
}

} // namespace TestSupport
