/*
 * Collects what Qt logs while a test program runs, and offers small helpers to send mouse events
 * and compare pixels. Once installed, the handler sorts messages into two file-wide lists, one for
 * debug lines and one for warnings, which tests empty by taking them. A separate count of warnings
 * is left alone by that, so runTests fails the program even for a warning that a test took.
 */
#include "testsupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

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
    // Call this once: a second call would store recordMessage as its own previous handler, and
    // forwarding would then never end.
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
    return actual.isValid() && qAbs(actual.red() - expected.red()) <= tolerance
        && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

QColor pixelAt(const QImage &image, QPoint pos)
{
    // Outside the image the colour is invalid, which isNear refuses whatever it expects.
    if (!image.rect().contains(pos))
        return QColor();
    return image.pixelColor(pos);
}

int runTests(QObject *test, int argc, char **argv)
{
    const int failures = QTest::qExec(test, argc, argv);
    if (warningsInRun > 0) {
        fprintf(stderr, "FAIL: Qt printed %d warning(s) during the run\n", warningsInRun);
        return failures + 1;
    }
    return failures;
}

} // namespace TestSupport
