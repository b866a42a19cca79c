#include "drawwidget.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <functional>

// Drives the real program in a real X server with real pointer and key
// input, and judges it by screenshots. Where things are on the screen comes
// from a twin window built from the same code in this process and never
// shown: the same style, fonts and screen give it the same layout, and with
// the same choices made in it, its tool bars and status bar must look the
// same as the real ones.
class EndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsEmpty();
    void drawsARectangleWithChosenPenAndBrush();
    void drawsAnEllipseWithTheRightButton();
    void drawsFreeHand();
    void undoTakesTheStrokeBack();
    void clearEmptiesTheDrawing();
    void clickingTheCheckedToolPutsItDown();
    void closesCleanly();
    void cleanupTestCase();

private:
    void xdotool(const QStringList &arguments);
    void movePointer(QPoint to);
    QImage screenshot();
    QStringList windowStates() const;
    bool waitFor(const QString &step, const std::function<QString(const QImage &)> &check);

    QAction *twinAction(int index) const;
    QToolBar *twinToolBar(const char *name) const;
    QWidget *twinPropertyBox(int index) const;
    DrawWidget *twinCanvas() const;
    QPoint onScreen(const QWidget *twinWidget, QPoint local) const;
    QPoint onCanvas(QPoint canvasPos) const { return onScreen(twinCanvas(), canvasPos); }

    void clickTool(int tool);
    void settle(const QString &step);
    void chooseInCombo(int boxIndex, int downs);
    void typeInSpinBox(int boxIndex, int value);
    void drag(QPoint from, QPoint to, int button, int steps);

    QString looksLikeTwin(const QImage &shot, QWidget *twinWidget) const;
    QString colourAt(const QImage &shot, QPoint canvasPos, QColor expected) const;
    QString backgroundAt(const QImage &shot, QPoint canvasPos) const;
    QString toolsShow(const QImage &shot, int checkedTool, int pairs) const;

    QProcess program;
    QString windowId;
    QPoint windowOrigin;
    QTemporaryDir shots;
    MainWindow *twin = nullptr;
    QColor background;
    QImage emptyPropertyBar;
    int shotNumber = 0;
    QPoint pointer;
};

void EndToEnd::xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    QVERIFY(tool.waitForFinished(10000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
}

// xdotool's --sync waits for the pointer to move, and so forever when it
// stands there already.
void EndToEnd::movePointer(QPoint to)
{
    if (to == pointer)
        return;
    xdotool({ "mousemove", "--sync", QString::number(to.x()), QString::number(to.y()) });
    pointer = to;
}

QImage EndToEnd::screenshot()
{
    const QString file = shots.filePath(QStringLiteral("shot%1.png").arg(shotNumber++));
    QProcess::execute(
        QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), file });
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// The states the program asked of the window manager for its window, such as
// maximised or full screen, from the window's _NET_WM_STATE.
QStringList EndToEnd::windowStates() const
{
    QStringList states;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return { QStringLiteral("no display") };
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, windowId.toULong(),
            XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
            &count, &after, &data)
            == Success
        && data) {
        const auto *atoms = reinterpret_cast<const Atom *>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char *name = XGetAtomName(display, atoms[i]);
            states << QString::fromLatin1(name);
            XFree(name);
        }
        XFree(data);
    }
    XCloseDisplay(display);
    return states;
}

// Screenshots until the check passes, since the program handles the input in
// its own time; on a timeout the last shot is kept for a look.
bool EndToEnd::waitFor(const QString &step, const std::function<QString(const QImage &)> &check)
{
    QElapsedTimer timer;
    timer.start();
    QImage shot;
    QString problem;
    while (timer.elapsed() < 10000) {
        QTest::qWait(100);
        shot = screenshot();
        problem = check(shot);
        if (problem.isEmpty())
            return true;
    }
    const QString keep = QDir(qEnvironmentVariable("MIRVALE_E2E_SHOTS", QStringLiteral(".")))
                             .filePath(QString(step).replace(QLatin1Char(' '), QLatin1Char('-'))
                                 + QStringLiteral(".png"));
    shot.save(keep);
    qCritical("%s: %s (screenshot: %s)", qPrintable(step), qPrintable(problem), qPrintable(keep));
    return false;
}

QAction *EndToEnd::twinAction(int index) const
{
    return twinToolBar("mainToolBar")->actions().at(index);
}

QToolBar *EndToEnd::twinToolBar(const char *name) const
{
    return twin->findChild<QToolBar *>(QLatin1String(name));
}

// The index counts the widgets of the property tool bar, labels included.
QWidget *EndToEnd::twinPropertyBox(int index) const
{
    QToolBar *bar = twinToolBar("mainToolBar1");
    return bar->widgetForAction(bar->actions().at(index));
}

DrawWidget *EndToEnd::twinCanvas() const
{
    return twin->findChild<DrawWidget *>(QStringLiteral("widget"));
}

QPoint EndToEnd::onScreen(const QWidget *twinWidget, QPoint local) const
{
    return windowOrigin + twinWidget->mapTo(twin, local);
}

void EndToEnd::clickTool(int tool)
{
    QWidget *button = twinToolBar("mainToolBar")->widgetForAction(twinAction(tool));
    const QPoint at = onScreen(button, button->rect().center());
    movePointer(at);
    xdotool({ "click", "1" });
    // Off the tool bar, so that no button shows the hover look.
    movePointer(onScreen(twin->statusBar(), twin->statusBar()->rect().center()));
    twinAction(tool)->trigger();
    settle(QStringLiteral("tool %1 clicked").arg(tool));
}

// The property tool bar is laid out after the event that changed it, so the
// next click waits until it stands where the twin's does.
void EndToEnd::settle(const QString &step)
{
    QVERIFY(waitFor(step,
        [this](const QImage &shot) { return looksLikeTwin(shot, twinToolBar("mainToolBar1")); }));
}

// Opens the combo box's list with a click and walks it with the keyboard,
// as its swatches carry no text to type.
void EndToEnd::chooseInCombo(int boxIndex, int downs)
{
    auto *box = qobject_cast<QComboBox *>(twinPropertyBox(boxIndex));
    QVERIFY(box);
    const QPoint at = onScreen(box, box->rect().center());
    movePointer(at);
    xdotool({ "click", "1" });
    QTest::qWait(300);
    if (downs > 0)
        xdotool({ "key", "--delay", "20", "--repeat", QString::number(downs), "Down" });
    xdotool({ "key", "Return" });
    const int index = box->currentIndex() + downs;
    box->setCurrentIndex(index);
    emit box->activated(index);
    settle(QStringLiteral("item %1 chosen").arg(index));
}

void EndToEnd::typeInSpinBox(int boxIndex, int value)
{
    auto *box = qobject_cast<QSpinBox *>(twinPropertyBox(boxIndex));
    QVERIFY(box);
    const QPoint at = onScreen(box, QPoint(10, box->height() / 2));
    movePointer(at);
    xdotool({ "click", "1" });
    xdotool({ "key", "ctrl+a" });
    xdotool({ "type", QString::number(value) });
    box->setValue(value);
    settle(QStringLiteral("%1 typed").arg(value));
}

void EndToEnd::drag(QPoint from, QPoint to, int button, int steps)
{
    const QPoint start = onCanvas(from);
    movePointer(start);
    xdotool({ "mousedown", QString::number(button) });
    for (int i = 1; i <= steps; ++i)
        movePointer(onCanvas(from + (to - from) * i / steps));
    xdotool({ "mouseup", QString::number(button) });
}

// Compares a widget of the twin with the same place on the screen; a focus
// frame or a hover highlight may differ, a missing or extra control may not.
QString EndToEnd::looksLikeTwin(const QImage &shot, QWidget *twinWidget) const
{
    const QImage expected = twinWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = onScreen(twinWidget, QPoint(0, 0));
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QColor actual = TestSupport::pixelAt(shot, origin + QPoint(x, y));
            if (!TestSupport::isNear(actual, expected.pixelColor(x, y), 40))
                ++differing;
        }
    }
    const int allowed = expected.width() * expected.height() / 50;
    if (differing > allowed)
        return QStringLiteral("%1 differs from the twin in %2 of %3 pixels")
            .arg(twinWidget->objectName().isEmpty()
                    ? QLatin1String(twinWidget->metaObject()->className())
                    : twinWidget->objectName())
            .arg(differing)
            .arg(expected.width() * expected.height());
    return QString();
}

QString EndToEnd::colourAt(const QImage &shot, QPoint canvasPos, QColor expected) const
{
    const QColor actual = TestSupport::pixelAt(shot, onCanvas(canvasPos));
    if (TestSupport::isNear(actual, expected))
        return QString();
    return QStringLiteral("canvas %1, %2 is %3, not %4")
        .arg(canvasPos.x())
        .arg(canvasPos.y())
        .arg(actual.name(), expected.name());
}

QString EndToEnd::backgroundAt(const QImage &shot, QPoint canvasPos) const
{
    const QColor actual = TestSupport::pixelAt(shot, onCanvas(canvasPos));
    if (actual == background)
        return QString();
    return QStringLiteral("canvas %1, %2 is %3, not the background")
        .arg(canvasPos.x())
        .arg(canvasPos.y())
        .arg(actual.name());
}

// Judged apart from the twin, which shares the program's code: the tool
// expected checked must be the only one that looks pressed, and the property
// tool bar must hold the expected number of pairs, or look as it did at
// start-up when no tool is selected.
QString EndToEnd::toolsShow(const QImage &shot, int checkedTool, int pairs) const
{
    QToolBar *tools = twinToolBar("mainToolBar");
    QWidget *last = tools->widgetForAction(twinAction(7));
    const int bareY = last->geometry().bottom() + 20;
    for (int tool = 0; tool < 5; ++tool) {
        QWidget *button = tools->widgetForAction(twinAction(tool));
        const QPoint inside = button->mapTo(tools, QPoint(3, button->height() / 2));
        // The tool bar's gradient runs across it, so the bare tool bar below
        // the buttons shows the ground colour of the same column.
        const QColor look = TestSupport::pixelAt(shot, onScreen(tools, inside));
        const QColor ground
            = TestSupport::pixelAt(shot, onScreen(tools, QPoint(inside.x(), bareY)));
        if ((look != ground) != (tool == checkedTool))
            return QStringLiteral("tool %1 looks %2")
                .arg(tool)
                .arg(QLatin1String(look != ground ? "checked" : "unchecked"));
    }
    if (twinToolBar("mainToolBar1")->actions().size() != 2 * pairs)
        return QStringLiteral("the property tool bar holds %1 widgets, not %2")
            .arg(twinToolBar("mainToolBar1")->actions().size())
            .arg(2 * pairs);
    if (pairs == 0) {
        const QImage now = shot.copy(QRect(
            windowOrigin + QPoint(800 - emptyPropertyBar.width(), 0), emptyPropertyBar.size()));
        if (now != emptyPropertyBar)
            return QStringLiteral("the property tool bar is not empty");
    }
    return QString();
}

namespace {

const QColor blue(0, 0, 255);
const QColor chartreuse(127, 255, 0);

// Checks run in order; the first problem found is the answer.
QString firstProblem(std::initializer_list<QString> problems)
{
    for (const QString &problem : problems) {
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// Where the shapes of the walk-through stand, in canvas coordinates.
const QPoint rectFrom(60, 60), rectTo(260, 180);
const QPoint ellipseCentre(420, 150), ellipseCorner(500, 210);
const QPoint strokeFrom(80, 320), strokeTo(380, 320);

} // namespace

void EndToEnd::initTestCase()
{
    TestSupport::installMessageLog();
    QVERIFY(shots.isValid());
    const QString path = qEnvironmentVariable("MIRVALE_PROGRAM");
    QVERIFY2(!path.isEmpty(), "MIRVALE_PROGRAM names the program to drive");

    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(path, QStringList());
    QVERIFY(program.waitForStarted());

    QProcess search;
    search.start(QStringLiteral("xdotool"),
        { "search", "--sync", "--onlyvisible", "--name", "^VeloranMirvale2D" });
    QVERIFY(search.waitForFinished(20000));
    windowId
        = QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).value(0);
    QVERIFY2(!windowId.isEmpty(), "the program's window did not appear");

    QProcess geometry;
    geometry.start(QStringLiteral("xdotool"), { "getwindowgeometry", "--shell", windowId });
    QVERIFY(geometry.waitForFinished(10000));
    QMap<QString, int> values;
    for (const QString &line :
        QString::fromLatin1(geometry.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList pair = line.split(QLatin1Char('='));
        if (pair.size() == 2)
            values[pair.at(0)] = pair.at(1).toInt();
    }
    windowOrigin = QPoint(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")));
    QCOMPARE(windowOrigin, QPoint(150, 150));
    QCOMPARE(QSize(values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT"))),
        QSize(800, 600));
    QCOMPARE(windowStates(), QStringList());

    twin = new MainWindow;
    twin->setAttribute(Qt::WA_DontShowOnScreen);
    twin->show();
    QTest::qWait(50);
    TestSupport::takeDebugLines();

    // Every mark on the canvas is judged against the colour it shows when empty.
    QVERIFY(waitFor(QStringLiteral("window shown"),
        [this](const QImage &shot) { return looksLikeTwin(shot, twinToolBar("mainToolBar")); }));
    const QImage first = screenshot();
    background = first.pixelColor(onCanvas(QPoint(5, 5)));
    emptyPropertyBar = first.copy(QRect(windowOrigin + QPoint(800 - 150, 0), QSize(150, 560)));
}

void EndToEnd::startsEmpty()
{
    QVERIFY(waitFor(QStringLiteral("start-up"), [this](const QImage &shot) {
        return firstProblem({ looksLikeTwin(shot, twinToolBar("mainToolBar")),
            looksLikeTwin(shot, twinToolBar("mainToolBar1")),
            looksLikeTwin(shot, twin->statusBar()), toolsShow(shot, -1, 0),
            backgroundAt(shot, { 100, 100 }), backgroundAt(shot, { 0, 0 }),
            backgroundAt(shot, { 400, 300 }) });
    }));
}

void EndToEnd::drawsARectangleWithChosenPenAndBrush()
{
    clickTool(1);
    typeInSpinBox(3, 5);
    chooseInCombo(1, 2); // from black to blue
    chooseInCombo(9, 1); // from no brush to solid
    chooseInCombo(7, 15); // from no colour to chartreuse
    drag(rectFrom, rectTo, 1, 4);
    QVERIFY(waitFor(QStringLiteral("rectangle"), [this](const QImage &shot) {
        const QPoint middle = (rectFrom + rectTo) / 2;
        return firstProblem({ looksLikeTwin(shot, twinToolBar("mainToolBar1")),
            looksLikeTwin(shot, twinToolBar("mainToolBar")), toolsShow(shot, 1, 5),
            colourAt(shot, { middle.x(), rectFrom.y() }, blue),
            colourAt(shot, { rectFrom.x(), middle.y() }, blue), colourAt(shot, middle, chartreuse),
            backgroundAt(shot, rectFrom - QPoint(10, 10)),
            backgroundAt(shot, rectTo + QPoint(10, 10)) });
    }));
}

void EndToEnd::drawsAnEllipseWithTheRightButton()
{
    clickTool(3);
    drag(ellipseCentre, ellipseCorner, 3, 3);
    QVERIFY(waitFor(QStringLiteral("ellipse"), [this](const QImage &shot) {
        const QPoint half = ellipseCorner - ellipseCentre;
        return firstProblem({ looksLikeTwin(shot, twinToolBar("mainToolBar1")),
            looksLikeTwin(shot, twinToolBar("mainToolBar")), toolsShow(shot, 3, 6),
            colourAt(shot, ellipseCentre, chartreuse),
            colourAt(shot, ellipseCentre - QPoint(half.x(), 0), blue),
            colourAt(shot, ellipseCentre + QPoint(0, half.y()), blue),
            backgroundAt(shot, ellipseCentre - half + QPoint(3, 3)),
            colourAt(shot, (rectFrom + rectTo) / 2, chartreuse) });
    }));
}

void EndToEnd::drawsFreeHand()
{
    clickTool(4);
    drag(strokeFrom, strokeTo, 1, 3);
    QVERIFY(waitFor(QStringLiteral("free-hand"), [this](const QImage &shot) {
        return firstProblem({ looksLikeTwin(shot, twinToolBar("mainToolBar1")),
            looksLikeTwin(shot, twinToolBar("mainToolBar")), looksLikeTwin(shot, twin->statusBar()),
            toolsShow(shot, 4, 3), colourAt(shot, strokeFrom, blue), colourAt(shot, strokeTo, blue),
            colourAt(shot, (strokeFrom + strokeTo) / 3 * 2 - strokeFrom / 3, blue),
            backgroundAt(shot, strokeFrom + QPoint(0, 20)) });
    }));
}

void EndToEnd::undoTakesTheStrokeBack()
{
    clickTool(6);
    QVERIFY(waitFor(QStringLiteral("undo"), [this](const QImage &shot) {
        return firstProblem({ looksLikeTwin(shot, twinToolBar("mainToolBar1")),
            looksLikeTwin(shot, twinToolBar("mainToolBar")), looksLikeTwin(shot, twin->statusBar()),
            toolsShow(shot, -1, 0), backgroundAt(shot, strokeFrom), backgroundAt(shot, strokeTo),
            colourAt(shot, ellipseCentre, chartreuse),
            colourAt(shot, (rectFrom + rectTo) / 2, chartreuse) });
    }));
}

void EndToEnd::clearEmptiesTheDrawing()
{
    clickTool(7);
    QVERIFY(waitFor(QStringLiteral("clear"), [this](const QImage &shot) {
        return firstProblem({ looksLikeTwin(shot, twinToolBar("mainToolBar1")),
            looksLikeTwin(shot, twinToolBar("mainToolBar")), toolsShow(shot, -1, 0),
            backgroundAt(shot, ellipseCentre), backgroundAt(shot, (rectFrom + rectTo) / 2),
            backgroundAt(shot, { (rectFrom.x() + rectTo.x()) / 2, rectFrom.y() }) });
    }));
}

void EndToEnd::clickingTheCheckedToolPutsItDown()
{
    clickTool(2);
    QVERIFY(waitFor(QStringLiteral("rounded rectangle chosen"), [this](const QImage &shot) {
        return firstProblem({ looksLikeTwin(shot, twinToolBar("mainToolBar1")),
            looksLikeTwin(shot, twinToolBar("mainToolBar")), looksLikeTwin(shot, twin->statusBar()),
            toolsShow(shot, 2, 7) });
    }));
    clickTool(2);
    drag({ 100, 100 }, { 200, 200 }, 1, 2);
    QVERIFY(waitFor(QStringLiteral("rounded rectangle put down"), [this](const QImage &shot) {
        return firstProblem({ looksLikeTwin(shot, twinToolBar("mainToolBar1")),
            looksLikeTwin(shot, twinToolBar("mainToolBar")), looksLikeTwin(shot, twin->statusBar()),
            toolsShow(shot, -1, 0), backgroundAt(shot, { 150, 100 }),
            backgroundAt(shot, { 100, 150 }) });
    }));
}

void EndToEnd::closesCleanly()
{
    // What a window manager sends when the user clicks the close button.
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = windowId.toULong();
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);

    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    // The program's only output is one debug line per tool selection.
    const QStringList lines = QString::fromUtf8(program.readAllStandardError())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList expected = { "图形索引: 1", "图形索引: 3", "图形索引: 4", "图形索引: 2" };
    QCOMPARE(lines, expected);
}

void EndToEnd::cleanupTestCase()
{
    delete twin;
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}

MIRVALE_TEST_MAIN(EndToEnd)
#include "tst_e2e.moc"
