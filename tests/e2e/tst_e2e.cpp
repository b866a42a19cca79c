// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "drawwidget.h"
#include "testsupport.h"
#include "windowprobe.h"
#include "xsession.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

using namespace PropertyPairs;

namespace {

// What differs between the runs of the end-to-end test, which run_e2e.sh names.
struct Run
{
    const char *name;
    // The platform plugin the program runs on.
    const char *platform;
    // A Wayland compositor chooses where the window opens, draws nothing
    // until its desktop shows, and leaves the title bar and its close button
    // to Qt. An X client with no window manager places its own window and is
    // closed as a window manager asks.
    bool compositorPlacesTheWindow;
    // A program that takes the keyboard in the middle of a drag, or none: X
    // has no window manager here to hand the keyboard on.
    const char *interruptingClient;
    // The app id the program gives the compositor, read from the protocol
    // log, or none.
    const char *appId;
};

const Run runs[] = {
    { "x11", "xcb", false, nullptr, nullptr },
    { "wayland", "wayland", true, "weston-flower", "mirvale" },
    // The theme is set by the launcher for the program and the twin alike.
    { "dark", "xcb", false, nullptr, nullptr },
};

} // namespace

// Drives the real program in a real X server with real pointer and key
// input, and judges it by screenshots. The program runs as an X client, or as
// a native Wayland client of a compositor that shows its output as a window
// in the same X server, so that the same input and screenshots reach it.
// Where things are on the screen comes from a twin window built from the
// same code in this process and never shown: the same style, fonts and
// screen give it the same layout, and with the same choices made in it, its
// tool bars and status bar must look the same as the real ones. Every step
// is one user action, mirrored on the twin, and one look at the screen.
class EndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsEmpty();
    void opensAtTheDesktopsDensity();
    void theDrawingAndTheIconsStandOut();
    void drawsARectangleWithChosenPenAndBrush();
    void drawsAnEllipseWithTheRightButton();
    void drawsFreeHand();
    void undoTakesTheStrokeBack();
    void clearEmptiesTheDrawing();
    void picksASwatchWithThePointerAndUndoesByKey();
    void aDragInterruptedByAnotherWindowLeavesOnlyTheDrawing();
    void clickingTheCheckedToolPutsItDown();
    void closesCleanly();
    void cleanupTestCase();

private:
    // What the screen must show after a step. The checked tool and the number
    // of pairs are stated here, apart from the twin, which shares the
    // program's code; the tool bars and the status bar must look like the
    // twin's.
    struct Screen
    {
        ShapeType checkedTool = ShapeType::None;
        int pairs = 0;
        QVector<QPair<QPoint, QColor>> ink;
        QVector<QPoint> bare;
    };
    bool expectScreen(const QString &step, const Screen &expected);

    QPoint onScreen(const QWidget *twinWidget, QPoint local) const;
    QPoint onCanvas(QPoint canvasPos) const { return onScreen(twin->canvas(), canvasPos); }

    bool startProgram();
    bool findWindowOnX11();
    bool enterTheCompositor(QImage &desktop);
    bool findWindowOnWayland(const QImage &desktop);
    bool closeWindow();
    // Moves the pointer off the window, so that no control shows the hover
    // look and no pointer shows in a screenshot of the window.
    bool park() { return x.pointTo(restingPlace); }

    // Clicks an action's button; a tool chosen adds its line to the output
    // the program must write.
    bool clickAction(QAction *twinAction);
    bool chooseInCombo(int pair, const QString &item);
    bool pickSwatch(int pair, const QString &colourName);
    bool typeInSpinBox(int pair, int value);
    bool drag(QPoint from, QPoint to, int button, int steps);
    bool settle(const QString &step);

    QString looksLikeTwin(const QImage &shot, QWidget *twinWidget) const;
    QString toolsShow(const QImage &shot, ShapeType checkedTool, int pairs) const;
    QString canvasShows(const QImage &shot, const Screen &expected) const;

    XSession x;
    QProcess program;
    const Run *run = nullptr;
    QStringList expectedOutput;
    unsigned long windowId = 0;
    // The window with its frame, its contents, and where they begin.
    QRect frame;
    QRect contents;
    QPoint windowOrigin;
    // The device pixels to one of the twin's, which lays out at the density
    // the program's screen has.
    qreal scale = 1;
    QPoint restingPlace;
    std::unique_ptr<WindowProbe> twin;
    QColor background;
    // The right edge of the window's top, as it looks with no pairs shown.
    QRect emptyPropertyBarArea;
    QImage emptyPropertyBar;
};

QPoint EndToEnd::onScreen(const QWidget *twinWidget, QPoint local) const
{
    return windowOrigin + twinWidget->mapTo(&twin->window, local) * scale;
}

// The property tool bar is laid out after the event that changed it, so the
// next action waits until it stands where the twin's does.
bool EndToEnd::settle(const QString &step)
{
    return x.waitFor(
        step, [this](const QImage &shot) { return looksLikeTwin(shot, twin->propertyBar()); });
}

bool EndToEnd::clickAction(QAction *twinAction)
{
    QWidget *button = twin->button(twinAction);
    if (!x.pointTo(onScreen(button, button->rect().center())) || !x.click() || !park())
        return false;
    twinAction->trigger();
    const auto tool = std::find_if(WindowProbe::tools.cbegin(), WindowProbe::tools.cend(),
        [&](ShapeType shape) { return twin->tool(shape) == twinAction; });
    if (tool != WindowProbe::tools.cend() && twinAction->isChecked())
        expectedOutput << WindowProbe::debugLine(*tool);
    return settle(twinAction->text() + QStringLiteral(" clicked"));
}

// Opens the combo box's list with a click and walks it with the keyboard to
// the item, as its swatches carry no text to type.
bool EndToEnd::chooseInCombo(int pair, const QString &item)
{
    QComboBox *box = twin->combo(pair);
    const int index = box ? WindowProbe::itemIndex(box, item) : -1;
    if (index < 0 || !x.pointTo(onScreen(box, box->rect().center())) || !x.click())
        return false;
    QTest::qWait(300);
    const int steps = index - box->currentIndex();
    if (steps != 0
        && !x.xdotool({ "key", "--delay", "20", "--repeat", QString::number(std::abs(steps)),
            steps > 0 ? "Down" : "Up" }))
        return false;
    if (!x.key(QStringLiteral("Return")) || !park())
        return false;
    WindowProbe::choose(box, index);
    return settle(label(pair) + QStringLiteral(" chosen"));
}

bool EndToEnd::typeInSpinBox(int pair, int value)
{
    QSpinBox *box = twin->spin(pair);
    if (!box || !x.pointTo(onScreen(box, QPoint(10, box->height() / 2))) || !x.click()
        || !x.key(QStringLiteral("ctrl+a")) || !x.type(QString::number(value)) || !park())
        return false;
    box->setValue(value);
    return settle(label(pair) + QStringLiteral(" typed"));
}

bool EndToEnd::drag(QPoint from, QPoint to, int button, int steps)
{
    if (!x.pointTo(onCanvas(from)) || !x.press(button))
        return false;
    for (int i = 1; i <= steps; ++i) {
        if (!x.pointTo(onCanvas(from + (to - from) * i / steps)))
            return false;
    }
    return x.release(button) && park();
}

// Opens the box's list with a click and clicks the swatch of the named
// colour, found on the screen by its colour below or above the box. A list
// that shows only some of its items, as some themes have it, is scrolled with
// the wheel until the swatch shows.
bool EndToEnd::pickSwatch(int pair, const QString &colourName)
{
    QComboBox *box = twin->combo(pair);
    const int index = box ? WindowProbe::itemIndex(box, colourName) : -1;
    if (index < 0 || !x.pointTo(onScreen(box, box->rect().center())) || !x.click())
        return false;
    const QRgb colour = QColor(colourName).rgb();
    const QRect shown(onScreen(box, QPoint(0, 0)), box->size() * scale);
    const QPoint inList = shown.bottomLeft() + QPoint(shown.width() / 2, qRound(60 * scale));
    QPoint swatch;
    const bool found
        = x.waitFor(colourName + QStringLiteral(" in the list"), [&](const QImage &shot) {
              for (int row = 0; row < shot.height(); ++row) {
                  for (int column = shown.left(); column <= shown.right(); ++column) {
                      if (!shown.contains(column, row)
                          && TestSupport::pixelAt(shot, { column, row }).rgb() == colour) {
                          swatch = QPoint(column, row);
                          return QString();
                      }
                  }
              }
              // Only once the list covers the tool bar does the wheel turn the
              // list and not a box of the tool bar.
              if (looksLikeTwin(shot, twin->propertyBar()).isEmpty())
                  return QStringLiteral("the list does not open");
              x.pointTo(inList);
              x.click(5);
              return QStringLiteral("no swatch of that colour shows");
          });
    if (!found)
        return false;
    // The swatch's first pixel is its top left corner.
    if (!x.pointTo(swatch + QPoint(5, 5) * scale) || !x.click() || !park())
        return false;
    WindowProbe::choose(box, index);
    return settle(label(pair) + QStringLiteral(" picked"));
}

namespace {

QImage grabOf(QWidget *twinWidget)
{
    return twinWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of the picture that differ from the screen at origin, counted
// up to one past most. A focus frame or a hover highlight may differ, a
// missing or extra control may not: up to one in fifty is allowed.
int differing(const QImage &shot, const QImage &expected, QPoint origin,
    int most = std::numeric_limits<int>::max() - 1)
{
    int count = 0;
    for (int row = 0; row < expected.height() && count <= most; ++row) {
        for (int column = 0; column < expected.width(); ++column) {
            const QColor actual = TestSupport::pixelAt(shot, origin + QPoint(column, row));
            if (!TestSupport::isNear(actual, expected.pixelColor(column, row), 40))
                ++count;
        }
    }
    return count;
}

// Stops counting at the first pixel too many: the search for the window on
// Wayland tries every place in the compositor's window, at a density of 2
// four times the pixels at each of four times the places.
bool alike(const QImage &shot, const QImage &expected, QPoint origin)
{
    const int allowed = expected.width() * expected.height() / 50;
    return differing(shot, expected, origin, allowed) <= allowed;
}

} // namespace

// Compares a widget of the twin with the same place on the screen.
QString EndToEnd::looksLikeTwin(const QImage &shot, QWidget *twinWidget) const
{
    const QImage expected = grabOf(twinWidget);
    const QPoint origin = onScreen(twinWidget, QPoint(0, 0));
    if (!alike(shot, expected, origin))
        return QStringLiteral("%1 differs from the twin in %2 of %3 pixels")
            .arg(twinWidget->objectName().isEmpty()
                    ? QLatin1String(twinWidget->metaObject()->className())
                    : twinWidget->objectName())
            .arg(differing(shot, expected, origin))
            .arg(expected.width() * expected.height());
    return QString();
}

// The tool expected checked must be the only one that looks pressed, and the
// property tool bar must hold the expected number of pairs, or look as it did
// at start-up when none is shown.
QString EndToEnd::toolsShow(const QImage &shot, ShapeType checkedTool, int pairs) const
{
    QToolBar *tools = twin->toolBar();
    const int bareY = twin->button(twin->clear())->geometry().bottom() + 20;
    for (ShapeType tool : WindowProbe::tools) {
        QWidget *button = twin->button(twin->tool(tool));
        const QPoint inside = button->mapTo(tools, QPoint(3, button->height() / 2));
        // The tool bar's gradient runs across it, so the bare tool bar below
        // the buttons shows the ground colour of the same column.
        const QColor look = TestSupport::pixelAt(shot, onScreen(tools, inside));
        const QColor ground
            = TestSupport::pixelAt(shot, onScreen(tools, QPoint(inside.x(), bareY)));
        if ((look != ground) != (tool == checkedTool))
            return QStringLiteral("%1 looks %2")
                .arg(WindowProbe::toolText(tool),
                    QLatin1String(look != ground ? "checked" : "unchecked"));
    }
    const int shown = twin->propertyBar()->actions().size();
    if (shown != 2 * pairs)
        return QStringLiteral("the property tool bar holds %1 widgets, not %2")
            .arg(shown)
            .arg(2 * pairs);
    if (pairs == 0) {
        if (shot.copy(emptyPropertyBarArea) != emptyPropertyBar)
            return QStringLiteral("the property tool bar is not empty");
    }
    return QString();
}

QString EndToEnd::canvasShows(const QImage &shot, const Screen &expected) const
{
    for (const auto &[at, colour] : expected.ink) {
        const QColor actual = TestSupport::pixelAt(shot, onCanvas(at));
        if (!TestSupport::isNear(actual, colour))
            return QStringLiteral("canvas %1, %2 is %3, not %4")
                .arg(at.x())
                .arg(at.y())
                .arg(actual.name(), colour.name());
    }
    for (QPoint at : expected.bare) {
        const QColor actual = TestSupport::pixelAt(shot, onCanvas(at));
        if (actual != background)
            return QStringLiteral("canvas %1, %2 is %3, not the background")
                .arg(at.x())
                .arg(at.y())
                .arg(actual.name());
    }
    return QString();
}

bool EndToEnd::expectScreen(const QString &step, const Screen &expected)
{
    return x.waitFor(step, [&](const QImage &shot) {
        for (QWidget *part :
            { static_cast<QWidget *>(twin->toolBar()), static_cast<QWidget *>(twin->propertyBar()),
                static_cast<QWidget *>(twin->window.statusBar()) }) {
            const QString problem = looksLikeTwin(shot, part);
            if (!problem.isEmpty())
                return problem;
        }
        const QString problem = toolsShow(shot, expected.checkedTool, expected.pairs);
        return problem.isEmpty() ? canvasShows(shot, expected) : problem;
    });
}

namespace {

const QColor blue(0, 0, 255);
const QColor chartreuse(127, 255, 0);
const QColor blueViolet(138, 43, 226);

// Where the shapes of the walk-through stand, in canvas coordinates.
const QPoint rectFrom(60, 60), rectTo(260, 180);
const QPoint rectMiddle = (rectFrom + rectTo) / 2;
const QPoint ellipseCentre(420, 150), ellipseCorner(500, 210);
const QPoint strokeFrom(80, 320), strokeTo(380, 320);
const QPoint lineFrom(100, 420), lineTo(500, 420);
const QPoint lineMiddle = (lineFrom + lineTo) / 2;

// The smallest rectangle holding every pixel in which the two pictures differ.
QRect changedArea(const QImage &before, const QImage &after)
{
    QRect changed;
    for (int row = 0; row < std::min(before.height(), after.height()); ++row) {
        const auto *was = reinterpret_cast<const QRgb *>(before.constScanLine(row));
        const auto *now = reinterpret_cast<const QRgb *>(after.constScanLine(row));
        for (int column = 0; column < std::min(before.width(), after.width()); ++column) {
            if (was[column] != now[column])
                changed |= QRect(column, row, 1, 1);
        }
    }
    return changed;
}

} // namespace

bool EndToEnd::findWindowOnX11()
{
    windowId = x.findWindow(QStringLiteral("^VeloranMirvale2D"));
    if (!windowId) {
        qCritical("the program's window did not appear");
        return false;
    }
    frame = x.geometry(windowId);
    windowOrigin = frame.topLeft();
    return true;
}

// Wayland lets no client place its own window: the compositor chooses where
// it opens. The window is what changed on the screen since the empty
// desktop, and its contents lie inside Qt's own title bar and borders, where
// the twin's tool bar and status bar match.
bool EndToEnd::findWindowOnWayland(const QImage &desktop)
{
    const QSize size = twin->window.size() * scale;
    QWidget *landmarks[] = { twin->toolBar(), twin->window.statusBar() };
    QVector<QPair<QImage, QPoint>> expected;
    for (QWidget *landmark : landmarks)
        expected.append({ grabOf(landmark), landmark->mapTo(&twin->window, QPoint(0, 0)) * scale });
    return x.waitFor(QStringLiteral("window shown"), [&](const QImage &shot) {
        frame = changedArea(desktop, shot);
        for (int top = 0; top <= frame.height() - size.height(); ++top) {
            for (int left = 0; left <= frame.width() - size.width(); ++left) {
                const QPoint origin = frame.topLeft() + QPoint(left, top);
                if (std::all_of(expected.cbegin(), expected.cend(), [&](const auto &landmark) {
                        return alike(shot, landmark.first, origin + landmark.second);
                    })) {
                    windowOrigin = origin;
                    return QString();
                }
            }
        }
        return QStringLiteral("nothing on the screen looks like the window");
    });
}

// On X11 as a window manager asks for it; on Wayland with a click on the
// close button of Qt's title bar, the rightmost mark on it.
bool EndToEnd::closeWindow()
{
    if (!run->compositorPlacesTheWindow)
        return XSession::close(windowId);
    const QImage shot = x.screenshot();
    const int titleRow = (frame.top() + windowOrigin.y()) / 2;
    for (int column = frame.right(); column > frame.right() - 60 * scale; --column) {
        if (TestSupport::pixelAt(shot, { column, titleRow }).lightness() < 100)
            return x.pointTo({ column, titleRow }) && x.click();
    }
    qCritical("no close button on the title bar");
    return false;
}

// Weston's X11 backend moves its pointer by how far the X pointer moved since
// it entered the compositor's window. A pointer that rested there when the
// window mapped never entered it, and weston's pointer then strays from the
// real one by however the events happened to fall. So the pointer enters from
// outside once the desktop shows, before any input. Between inputs it rests
// on the output's last pixel, where weston places no window (it keeps a new
// window short of the output's last column and row): weston draws its cursor
// into every screenshot, and there it stays off the window and unchanged.
bool EndToEnd::enterTheCompositor(QImage &desktop)
{
    // Weston names its window in a way xdotool cannot match; its class it can.
    QString compositor;
    if (!x.xdotool(
            { "search", "--sync", "--onlyvisible", "--class", "^Weston Compositor$" }, &compositor))
        return false;
    const QRect output = x.geometry(compositor.split(QLatin1Char('\n')).value(0).toULong());
    const QPoint outside = output.bottomRight() + QPoint(1, 1);
    if (!x.screenshot().rect().contains(outside)) {
        qCritical("the compositor's window %s leaves no room beside it to enter it from",
            qPrintable(QStringLiteral("%1x%2").arg(output.width()).arg(output.height())));
        return false;
    }
    // The compositor shows black until its desktop is drawn.
    if (!x.waitFor(QStringLiteral("compositor shown"), [](const QImage &shot) {
            return shot.pixelColor(shot.rect().center()) != QColor(Qt::black)
                ? QString()
                : QStringLiteral("the desktop is not drawn yet");
        }))
        return false;
    restingPlace = output.bottomRight();
    if (!x.pointTo(outside) || !park())
        return false;
    return x.waitFor(QStringLiteral("desktop shown"), [&desktop](const QImage &shot) {
        const bool settled = shot == desktop;
        desktop = shot;
        return settled ? QString() : QStringLiteral("the desktop is still changing");
    });
}

// Starts the program and finds its window: where the program put it on
// X11, where the compositor did on Wayland.
bool EndToEnd::startProgram()
{
    QImage desktop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(run->platform));
    if (run->compositorPlacesTheWindow && !enterTheCompositor(desktop))
        return false;
    if (run->appId) {
        // The protocol log, to read the app id the window gives the compositor.
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
    }
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(qEnvironmentVariable("MIRVALE_PROGRAM"), QStringList());
    if (!program.waitForStarted())
        return false;
    return run->compositorPlacesTheWindow ? findWindowOnWayland(desktop) : findWindowOnX11();
}

void EndToEnd::initTestCase()
{
    TestSupport::installMessageLog();
    x.shotDir = qEnvironmentVariable("MIRVALE_E2E_SHOTS", QStringLiteral("."));
    QVERIFY2(!qEnvironmentVariableIsEmpty("MIRVALE_PROGRAM"),
        "MIRVALE_PROGRAM names the program to drive");
    const QString runName = qEnvironmentVariable("MIRVALE_E2E_RUN", QStringLiteral("x11"));
    for (const Run &known : runs) {
        if (runName == QLatin1String(known.name))
            run = &known;
    }
    QVERIFY2(run, qPrintable(QStringLiteral("no run is named %1").arg(runName)));
    twin = std::make_unique<WindowProbe>(WindowProbe::Show::OffScreen);
    // Some themes dim an inactive window's text. The twin is never shown and
    // never active, so it takes the active look, which the program's window
    // has from its first click on.
    QPalette activeLook = twin->window.palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        activeLook.setBrush(QPalette::Inactive, QPalette::ColorRole(role),
            activeLook.brush(QPalette::Active, QPalette::ColorRole(role)));
    }
    twin->window.setPalette(activeLook);
    scale = twin->window.devicePixelRatioF();

    QVERIFY(startProgram());
    // 800 × 600 at the density of the screen.
    const QSize size = QSize(800, 600) * scale;
    if (run->compositorPlacesTheWindow) {
        // Only the size is the program's to choose: inside even borders below
        // a title bar.
        const int border = windowOrigin.x() - frame.left();
        contents = frame.adjusted(border, windowOrigin.y() - frame.top(), -border, -border);
        QCOMPARE(contents.size(), size);
        QVERIFY2(!frame.contains(restingPlace), "the window covers the pointer's resting place");
    } else {
        // The window's first state: where the program put it, at its size, and
        // neither maximised nor full screen.
        contents = frame;
        QCOMPARE(frame, QRect(QPoint(150, 150) * scale, size));
        QCOMPARE(XSession::windowStates(windowId), QStringList());
    }
    if (!run->compositorPlacesTheWindow)
        restingPlace = frame.contains(2, 2) ? frame.bottomRight() + QPoint(10, 10) : QPoint(2, 2);
    // A click on the status bar's text, where it does nothing, makes the
    // window active.
    QWidget *statusBar = twin->window.statusBar();
    QVERIFY(x.pointTo(onScreen(statusBar, { 20, statusBar->height() / 2 })) && x.click());
    QVERIFY(park());

    // Every mark on the canvas is judged against the colour it shows when empty.
    QVERIFY(x.waitFor(QStringLiteral("window shown"),
        [this](const QImage &shot) { return looksLikeTwin(shot, twin->toolBar()); }));
    const QImage first = x.screenshot();
    background = first.pixelColor(onCanvas(QPoint(5, 5)));
    const QSize emptyBar = QSize(150, 560) * scale;
    emptyPropertyBarArea = QRect(contents.topRight() + QPoint(1 - emptyBar.width(), 0), emptyBar);
    emptyPropertyBar = first.copy(emptyPropertyBarArea);
}

void EndToEnd::startsEmpty()
{
    QVERIFY(expectScreen(QStringLiteral("start-up"),
        { ShapeType::None, 0, {}, { { 100, 100 }, { 0, 0 }, { 400, 300 } } }));
}

// The program lays its window out at the density the desktop sets (on X11
// its Xft.dpi, which the launcher sets to weston's output scale on Wayland),
// as at 100 % with every length scaled: its 800 × 600 of contents take as
// many device pixels as the density makes of them, and every part of it
// stands and looks as the twin's at that density does.
void EndToEnd::opensAtTheDesktopsDensity()
{
    const qreal density = XSession::desktopDpi() / 96.0;
    QCOMPARE(scale, density);
    if (!run->compositorPlacesTheWindow)
        contents = x.geometry(windowId);
    QCOMPARE(contents.size(), QSize(800, 600) * density);
    const QSize canvas = twin->canvas()->size();
    QVERIFY(expectScreen(QStringLiteral("opened"),
        { ShapeType::None, 0, {},
            { { 0, 0 }, { canvas.width() - 1, 0 }, { 0, canvas.height() - 1 },
                { canvas.width() - 1, canvas.height() - 1 } } }));
}

namespace {

// WCAG's relative luminance and contrast ratio.
qreal luminance(QColor colour)
{
    const auto linear = [](qreal channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

qreal contrast(QColor a, QColor b)
{
    const qreal la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast against the ground colour that at least the given number of
// pixels in the area reach.
qreal standsOut(const QImage &shot, const QRect &area, QColor ground, int pixels)
{
    QVector<qreal> contrasts;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        for (int column = area.left(); column <= area.right(); ++column)
            contrasts << contrast(TestSupport::pixelAt(shot, { column, row }), ground);
    }
    if (contrasts.size() < pixels)
        return 1;
    std::nth_element(
        contrasts.begin(), contrasts.begin() + pixels - 1, contrasts.end(), std::greater<qreal>());
    return contrasts.at(pixels - 1);
}

} // namespace

// Whatever the desktop's theme, a shape drawn with the default pen and every
// icon of the tool bar stand out from what lies behind them by at least 3:1,
// the least contrast WCAG allows for graphics.
void EndToEnd::theDrawingAndTheIconsStandOut()
{
    const QPoint from(60, 60), to(260, 180);
    QVERIFY(clickAction(twin->tool(ShapeType::Rect)));
    QVERIFY(drag(from, to, 1, 3));
    QVERIFY(expectScreen(QStringLiteral("rectangle with the default pen"),
        { ShapeType::Rect, 5, {}, { from - QPoint(10, 10), (from + to) / 2 } }));
    const QImage shot = x.screenshot();
    // Across each side of the 1 px outline, away from the corners.
    const QPoint middle = (from + to) / 2;
    const QRect across[] = { { middle.x(), from.y() - 2, 1, 5 }, { from.x() - 2, middle.y(), 5, 1 },
        { middle.x(), to.y() - 3, 1, 5 }, { to.x() - 3, middle.y(), 5, 1 } };
    for (const QRect &side : across) {
        const QRect onShot(onCanvas(side.topLeft()), side.size() * scale);
        const qreal ratio = standsOut(shot, onShot, background, 1);
        QVERIFY2(ratio >= 3,
            qPrintable(QStringLiteral("the outline at (%1, %2) stands out by %3:1")
                           .arg(side.x())
                           .arg(side.y())
                           .arg(ratio)));
    }

    QVERIFY(clickAction(twin->undo()));
    QVERIFY(expectScreen(QStringLiteral("undone"), { ShapeType::None, 0, {}, { middle } }));
    const QImage bare = x.screenshot();
    for (QAction *action : twin->actions()) {
        if (action->isSeparator())
            continue;
        // The button's ground is the tool bar's, beside the icon.
        QWidget *button = twin->button(action);
        const QColor ground
            = TestSupport::pixelAt(bare, onScreen(button, { 1, button->height() / 2 }));
        // The icon, not the button's frame, must stand out, and by more than
        // a stray pixel or two.
        QRect icon(QPoint(0, 0), twin->toolBar()->iconSize() * scale);
        icon.moveCenter(onScreen(button, button->rect().center()));
        const qreal ratio = standsOut(bare, icon, ground, 12);
        QVERIFY2(ratio >= 3,
            qPrintable(QStringLiteral("the icon of %1 stands out by %2:1")
                           .arg(action->text())
                           .arg(ratio)));
    }
}

void EndToEnd::drawsARectangleWithChosenPenAndBrush()
{
    QVERIFY(clickAction(twin->tool(ShapeType::Rect)));
    QVERIFY(typeInSpinBox(PenWidth, 5));
    QVERIFY(chooseInCombo(PenColor, QStringLiteral("blue")));
    QVERIFY(chooseInCombo(BrushStyle, QStringLiteral("固体图案")));
    QVERIFY(chooseInCombo(BrushColor, QStringLiteral("chartreuse")));
    QVERIFY(drag(rectFrom, rectTo, 1, 4));
    QVERIFY(expectScreen(QStringLiteral("rectangle"),
        { ShapeType::Rect, 5,
            { { { rectMiddle.x(), rectFrom.y() }, blue },
                { { rectFrom.x(), rectMiddle.y() }, blue }, { rectMiddle, chartreuse } },
            { rectFrom - QPoint(10, 10), rectTo + QPoint(10, 10) } }));
}

void EndToEnd::drawsAnEllipseWithTheRightButton()
{
    QVERIFY(clickAction(twin->tool(ShapeType::Ellipse)));
    QVERIFY(drag(ellipseCentre, ellipseCorner, 3, 3));
    const QPoint half = ellipseCorner - ellipseCentre;
    QVERIFY(expectScreen(QStringLiteral("ellipse"),
        { ShapeType::Ellipse, 6,
            { { ellipseCentre, chartreuse }, { ellipseCentre - QPoint(half.x(), 0), blue },
                { ellipseCentre + QPoint(0, half.y()), blue }, { rectMiddle, chartreuse } },
            { ellipseCentre - half + QPoint(3, 3) } }));
}

void EndToEnd::drawsFreeHand()
{
    QVERIFY(clickAction(twin->tool(ShapeType::Point)));
    QVERIFY(drag(strokeFrom, strokeTo, 1, 3));
    QVERIFY(expectScreen(QStringLiteral("free-hand"),
        { ShapeType::Point, 3,
            { { strokeFrom, blue }, { strokeTo, blue },
                { (strokeFrom + strokeTo) / 3 * 2 - strokeFrom / 3, blue } },
            { strokeFrom + QPoint(0, 20) } }));
}

void EndToEnd::undoTakesTheStrokeBack()
{
    QVERIFY(clickAction(twin->undo()));
    QVERIFY(expectScreen(QStringLiteral("undo"),
        { ShapeType::None, 0, { { ellipseCentre, chartreuse }, { rectMiddle, chartreuse } },
            { strokeFrom, strokeTo } }));
}

void EndToEnd::clearEmptiesTheDrawing()
{
    QVERIFY(clickAction(twin->clear()));
    QVERIFY(expectScreen(QStringLiteral("clear"),
        { ShapeType::None, 0, {},
            { ellipseCentre, rectMiddle, { rectMiddle.x(), rectFrom.y() } } }));
}

void EndToEnd::picksASwatchWithThePointerAndUndoesByKey()
{
    QVERIFY(clickAction(twin->tool(ShapeType::Line)));
    QVERIFY(typeInSpinBox(PenWidth, 3));
    QVERIFY(pickSwatch(PenColor, QStringLiteral("blueviolet")));
    QVERIFY(drag(lineFrom, lineTo, 1, 3));
    QVERIFY(expectScreen(QStringLiteral("line"),
        { ShapeType::Line, 3,
            { { lineFrom + QPoint(5, 0), blueViolet }, { lineMiddle, blueViolet } },
            { lineMiddle + QPoint(0, 10) } }));

    QVERIFY(x.key(QStringLiteral("ctrl+z")));
    twin->undo()->trigger();
    QVERIFY(expectScreen(
        QStringLiteral("undone by its key"), { ShapeType::None, 0, {}, { lineMiddle } }));
}

// Another window that takes the keyboard in the middle of a drag ends the
// drag: the preview leaves the screen before the button is let go, and the
// release records nothing. Tested under a window manager on X11 by the
// desktop test.
void EndToEnd::aDragInterruptedByAnotherWindowLeavesOnlyTheDrawing()
{
    if (!run->interruptingClient)
        QSKIP("nothing here can take the keyboard from the program");
    const QPoint from(200, 100), to(450, 300);
    const QPoint topMiddle((from.x() + to.x()) / 2, from.y());
    const QPoint leftMiddle(from.x(), (from.y() + to.y()) / 2);
    QVERIFY(clickAction(twin->tool(ShapeType::Rect)));
    QVERIFY(x.pointTo(onCanvas(from)) && x.press());
    QVERIFY(x.pointTo(onCanvas((from + to) / 2)) && x.pointTo(onCanvas(to)));
    QVERIFY(expectScreen(QStringLiteral("rectangle previewed"),
        { ShapeType::Rect, 5, { { topMiddle, blueViolet }, { leftMiddle, blueViolet } }, {} }));

    const QImage before = x.screenshot();
    QProcess other;
    other.start(QLatin1String(run->interruptingClient), QStringList());
    QVERIFY(other.waitForStarted());
    QVERIFY(x.waitFor(QStringLiteral("another window shown"), [&before](const QImage &shot) {
        return shot == before ? QStringLiteral("nothing new shows") : QString();
    }));
    other.terminate();
    QVERIFY(other.waitForFinished(10000));
    QVERIFY(expectScreen(
        QStringLiteral("drag interrupted"), { ShapeType::Rect, 5, {}, { topMiddle, leftMiddle } }));
    QVERIFY(x.release() && park());
    QVERIFY(expectScreen(QStringLiteral("released after the interruption"),
        { ShapeType::Rect, 5, {}, { topMiddle, leftMiddle } }));

    // The tool stays armed, and the next drag draws.
    QVERIFY(drag(from, to, 1, 2));
    QVERIFY(expectScreen(QStringLiteral("rectangle after the interruption"),
        { ShapeType::Rect, 5, { { topMiddle, blueViolet }, { leftMiddle, blueViolet } }, {} }));
    QVERIFY(clickAction(twin->clear()));
    QVERIFY(expectScreen(QStringLiteral("cleared after the interruption"),
        { ShapeType::None, 0, {}, { topMiddle, leftMiddle } }));
}

void EndToEnd::clickingTheCheckedToolPutsItDown()
{
    QVERIFY(clickAction(twin->tool(ShapeType::RoundedRect)));
    QVERIFY(expectScreen(
        QStringLiteral("rounded rectangle chosen"), { ShapeType::RoundedRect, 7, {}, {} }));
    QVERIFY(clickAction(twin->tool(ShapeType::RoundedRect)));
    QVERIFY(drag({ 100, 100 }, { 200, 200 }, 1, 2));
    QVERIFY(expectScreen(QStringLiteral("rounded rectangle put down"),
        { ShapeType::None, 0, {}, { { 150, 100 }, { 100, 150 } } }));
}

// On Wayland with Qt 5 the program ends its process once its window is gone,
// without taking its application object down (Qt 5's Wayland client could
// hang there), so there this sees no fault of that teardown.
void EndToEnd::closesCleanly()
{
    QVERIFY(closeWindow());
    QVERIFY(program.waitForFinished(10000));

    // The program's only output is one debug line per tool selection, beside
    // the Wayland protocol log, whose lines begin with a time in brackets.
    const QStringList lines = QString::fromUtf8(program.readAllStandardError())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QRegularExpression protocol(QStringLiteral("^\\[ *[0-9]+\\.[0-9]+\\]"));
    QStringList output, protocolLog;
    for (const QString &line : lines)
        (protocol.match(line).hasMatch() ? protocolLog : output) << line;
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0,
        qPrintable(QStringLiteral("exit status %1, output:\n%2")
                       .arg(program.exitCode())
                       .arg(output.join(QLatin1Char('\n')))));
    QCOMPARE(output, expectedOutput);

    // The compositor matches the window to the desktop entry by its app id.
    if (run->appId) {
        const QStringList appIds = protocolLog.filter(QStringLiteral(".set_app_id("));
        QCOMPARE(appIds.size(), 1);
        QVERIFY2(appIds.at(0).endsWith(QStringLiteral(".set_app_id(\"%1\")").arg(run->appId)),
            qPrintable(appIds.at(0)));
    }
}

void EndToEnd::cleanupTestCase()
{
    twin.reset();
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}

MIRVALE_TEST_MAIN(EndToEnd)
#include "tst_e2e.moc"
