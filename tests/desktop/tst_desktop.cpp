// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "drawwidget.h"
#include "testsupport.h"
#include "windowplacement.h"
#include "windowprobe.h"
#include "xsession.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QToolTip>
#include <QtMath>

#include <memory>

// The window in a real X server under a real window manager (openbox), driven
// by real pointer and key input from xdotool: what depends on keyboard focus,
// grabs and the window manager is judged here, on what the screen shows.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlZUndoesAfterABoxWasUsed_data();
    void controlZUndoesAfterABoxWasUsed();
    void controlZWhileTypingIsTheBoxsOwn();
    void anEmptiedBoxShowsTheWidthInEffect();
    void anInterruptedDragLeavesOnlyTheDrawing_data();
    void anInterruptedDragLeavesOnlyTheDrawing();
    void keysChooseTools();
    void keysWorkWhileABarFloats_data();
    void keysWorkWhileABarFloats();
    void toolBarsCannotBeHidden();
    void aFloatingPenAndBrushBarShowsEveryBox_data();
    void aFloatingPenAndBrushBarShowsEveryBox();
    void anArmedCanvasShowsACrossHair();
    void aSwatchShowsItsName();
    void noBrushColourFillsNothing_data();
    void noBrushColourFillsNothing();
    void atTheScreensDensity();
    void theWholeWindowLiesOnTheScreen();

private:
    bool pointTo(QPoint global);
    bool pointTo(const QWidget *widget, QPoint local);
    bool click(QWidget *widget, QPoint local, int button = 1);
    bool clickCentre(QWidget *widget, int button = 1)
    {
        return click(widget, widget->rect().center(), button);
    }
    bool key(const QString &keys) { return x.key(keys); }
    bool drag(QPoint from, QPoint to);
    // Drags a tool bar out by its grip, across the top of the upright bar, to
    // below the window, where it covers none of the canvas; true once it floats.
    bool dragOut(QToolBar *bar, QPoint belowTheWindow);
    bool chooseTool(ShapeType tool);
    // Each tool's key chooses it, and again puts it down: the first
    // difference, or nothing.
    QString keysChooseEachTool();
    QSpinBox *enterWidthBox();
    int currentDesktop();

    QImage canvasOnScreen() const;
    bool screenShows(const QList<Shape> &drawing) const;
    bool typeInto(QSpinBox *box, int value);

    XSession x;
    std::unique_ptr<WindowProbe> w;
};

// Positions are Qt's, in device-independent pixels; X counts device pixels.
bool TestDesktop::pointTo(QPoint global)
{
    return x.pointTo(global * w->window.devicePixelRatioF());
}

// A point of a widget, counted from where its window's contents stand in the
// server. Qt keeps that place in its own pixels, rounded: at a fractional
// density a window the window manager put where no whole number of them
// lies, such as a floating tool bar, has global positions that, scaled back,
// stray from the point by a device pixel.
bool TestDesktop::pointTo(const QWidget *widget, QPoint local)
{
    const QWidget *window = widget->window();
    return x.pointTo(XSession::origin(window->winId())
        + widget->mapTo(window, local) * window->devicePixelRatioF());
}

bool TestDesktop::click(QWidget *widget, QPoint local, int button)
{
    return pointTo(widget, local) && x.click(button);
}

bool TestDesktop::drag(QPoint from, QPoint to)
{
    DrawWidget *canvas = w->canvas();
    if (!pointTo(canvas, from) || !x.press())
        return false;
    for (int i = 1; i <= 3; ++i) {
        if (!pointTo(canvas, from + (to - from) * i / 3))
            return false;
    }
    return x.release();
}

bool TestDesktop::dragOut(QToolBar *bar, QPoint belowTheWindow)
{
    const QPoint handle = bar->mapToGlobal(QPoint(bar->width() / 2, 6));
    const QPoint drop = w->window.frameGeometry().bottomLeft() + belowTheWindow;
    if (!pointTo(handle) || !x.press())
        return false;
    for (int i = 1; i <= 10; ++i) {
        if (!pointTo(handle + (drop - handle) * i / 10))
            return false;
    }
    // The bar floats from the drag's start; the drag ends once its holder
    // lets the pointer go.
    return x.release() && QTest::qWaitFor([bar] { return bar->isFloating(); })
        && QTest::qWaitFor([] { return XSession::pointerFree(); });
}

// Clicks a tool's button and waits until the window has taken the click.
bool TestDesktop::chooseTool(ShapeType tool)
{
    QAction *action = w->tool(tool);
    const bool wasChecked = action->isChecked();
    if (!clickCentre(w->toolBar("mainToolBar")->widgetForAction(action)))
        return false;
    const bool taken = QTest::qWaitFor([&] { return action->isChecked() != wasChecked; });
    // The property tool bar is laid out after the event that built it.
    QTest::qWait(100);
    return taken;
}

// Clicks into the pen width box and waits until it has the keyboard.
QSpinBox *TestDesktop::enterWidthBox()
{
    QSpinBox *width = w->spin(PropertyPairs::PenWidth);
    if (!width || !clickCentre(width) || !QTest::qWaitFor([width] { return width->hasFocus(); }))
        return nullptr;
    return width;
}

QString TestDesktop::keysChooseEachTool()
{
    DrawWidget *canvas = w->canvas();
    TestSupport::takeDebugLines();
    // The keys follow the tools' order on the tool bar.
    for (int place = 0; place < int(WindowProbe::tools.size()); ++place) {
        const ShapeType tool = WindowProbe::tools[place];
        const QString digit = QString::number(place + 1);
        if (!key(digit)
            || !QTest::qWaitFor([&] { return w->checkedTools() == QList<ShapeType> { tool }; }))
            return QStringLiteral("key %1 chose no tool").arg(digit);
        if (canvas->current.type != tool)
            return QStringLiteral("key %1 left the canvas unarmed").arg(digit);
        // The tool's key again puts it down, as a second click does.
        if (!key(digit) || !QTest::qWaitFor([&] { return w->checkedTools().isEmpty(); }))
            return QStringLiteral("key %1 again did not put the tool down").arg(digit);
        if (canvas->current.type != ShapeType::None || !w->propertyWidgets().isEmpty())
            return QStringLiteral("key %1 again left the tool's state behind").arg(digit);
    }
    return QString();
}

int TestDesktop::currentDesktop()
{
    QString output;
    bool ok = false;
    const int desktop = x.xdotool({ "get_desktop" }, &output) ? output.trimmed().toInt(&ok) : -1;
    return ok ? desktop : -1;
}

// Read from the X server, so it is what the user sees.
// The canvas as the X server shows it, in device pixels.
QImage TestDesktop::canvasOnScreen() const
{
    DrawWidget *canvas = w->canvas();
    const qreal scale = w->window.devicePixelRatioF();
    const QPoint at = XSession::origin(w->window.winId())
        + (QPointF(canvas->mapTo(&w->window, QPoint(0, 0))) * scale).toPoint();
    return x.screenshot().copy(QRect(at, canvas->size() * scale));
}

// Waits until the canvas on the screen shows exactly the drawing, painted
// afresh where the canvas lies in the window: at 150 % a canvas at an odd
// place in its window lies half a device pixel off one of its own, and its
// shapes' edges fall otherwise on the device pixels.
bool TestDesktop::screenShows(const QList<Shape> &drawing) const
{
    DrawWidget *canvas = w->canvas();
    const qreal scale = w->window.devicePixelRatioF();
    const QPoint offset = canvas->mapTo(&w->window, QPoint(0, 0));
    QImage window(w->window.size() * scale, QImage::Format_RGB32);
    window.setDevicePixelRatio(scale);
    DrawWidget fresh;
    fresh.resize(canvas->size());
    fresh.shapes = drawing;
    {
        QPainter painter(&window);
        fresh.render(&painter, offset);
    }
    const QImage expected
        = window.copy(QRect((QPointF(offset) * scale).toPoint(), canvas->size() * scale));
    return QTest::qWaitFor([&] { return canvasOnScreen() == expected; });
}

// Replaces a box's text by a typed number and waits until the box has it.
bool TestDesktop::typeInto(QSpinBox *box, int value)
{
    return key(QStringLiteral("ctrl+a")) && x.type(QString::number(value))
        && QTest::qWaitFor([box, value] { return box->value() == value; });
}

void TestDesktop::initTestCase()
{
    TestSupport::installMessageLog();
    QVERIFY2(x.wmctrl({ "-m" }), "no window manager is running");
}

void TestDesktop::init()
{
    w = std::make_unique<WindowProbe>();
    QVERIFY(w->exposed);
    w->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w->window));
    // Away from every control, so that nothing shows the hover look.
    QVERIFY(pointTo(w->window.geometry().bottomRight() + QPoint(40, 40)));
}

void TestDesktop::cleanup()
{
    w.reset();
    QTest::qWait(50);
    VERIFY_NO_WARNINGS();
}

void TestDesktop::controlZUndoesAfterABoxWasUsed_data()
{
    QTest::addColumn<QString>("use");
    QTest::newRow("width typed") << "type";
    QTest::newRow("one wheel notch") << "wheel";
}

void TestDesktop::controlZUndoesAfterABoxWasUsed()
{
    QFETCH(QString, use);
    QVERIFY(chooseTool(ShapeType::Rect));
    QSpinBox *width = enterWidthBox();
    QVERIFY(width);
    if (use == QLatin1String("type")) {
        QVERIFY(typeInto(width, 5));
    } else {
        QVERIFY(x.click(4));
        QTRY_COMPARE(width->value(), 2);
    }
    const int drawnWidth = width->value();

    QVERIFY(drag({ 40, 40 }, { 200, 150 }));
    QTRY_COMPARE(w->canvas()->shapes.size(), 1);
    QCOMPARE(w->canvas()->shapes.constFirst().pen.width(), drawnWidth);
    QVERIFY(screenShows(w->canvas()->shapes));

    QVERIFY(key("ctrl+z"));
    QTRY_VERIFY(w->canvas()->shapes.isEmpty());
    QVERIFY(screenShows({}));
}

void TestDesktop::controlZWhileTypingIsTheBoxsOwn()
{
    QVERIFY(chooseTool(ShapeType::Rect));
    QVERIFY(drag({ 40, 40 }, { 200, 150 }));
    QTRY_COMPARE(w->canvas()->shapes.size(), 1);

    QSpinBox *width = enterWidthBox();
    QVERIFY(width);
    QVERIFY(typeInto(width, 7));
    QVERIFY(key("ctrl+z"));
    QTRY_COMPARE(width->value(), 1);
    QTest::qWait(200);
    QCOMPARE(w->canvas()->shapes.size(), 1);
    QVERIFY(w->tool(ShapeType::Rect)->isChecked());
}

void TestDesktop::anEmptiedBoxShowsTheWidthInEffect()
{
    QVERIFY(chooseTool(ShapeType::Rect));
    QSpinBox *width = enterWidthBox();
    QVERIFY(width);
    QVERIFY(typeInto(width, 4));
    QVERIFY(key("ctrl+a"));
    QVERIFY(key("BackSpace"));
    QTRY_COMPARE(width->text(), QStringLiteral("px"));

    QVERIFY(drag({ 40, 40 }, { 200, 150 }));
    QTRY_COMPARE(w->canvas()->shapes.size(), 1);
    QCOMPARE(w->canvas()->shapes.constFirst().pen.width(), 4);
    QTRY_COMPARE(width->text(), QStringLiteral("4px"));
}

void TestDesktop::anInterruptedDragLeavesOnlyTheDrawing_data()
{
    QTest::addColumn<QString>("interruption");
    QTest::addColumn<bool>("armed");
    QTest::newRow("switch to another desktop") << "desktop" << true;
    QTest::newRow("list opened from the keyboard") << "popup" << true;
    QTest::newRow("Esc") << "escape" << true;
    QTest::newRow("the tool put down by its key") << "key" << false;
}

void TestDesktop::anInterruptedDragLeavesOnlyTheDrawing()
{
    QFETCH(QString, interruption);
    QFETCH(bool, armed);
    DrawWidget *canvas = w->canvas();
    QVERIFY(chooseTool(ShapeType::Rect));
    QVERIFY(drag({ 40, 40 }, { 200, 150 }));
    QTRY_COMPARE(canvas->shapes.size(), 1);
    const QList<Shape> drawing = canvas->shapes;

    // A second rectangle, dragged until its preview shows.
    QVERIFY(pointTo(canvas, QPoint(250, 60)));
    QVERIFY(x.press());
    QVERIFY(pointTo(canvas, QPoint(300, 120)));
    QVERIFY(pointTo(canvas, QPoint(350, 200)));
    QTRY_COMPARE(canvas->current.x2, 350);
    QVERIFY(screenShows(drawing + QList<Shape> { canvas->current }));

    if (interruption == QLatin1String("desktop")) {
        QVERIFY(key("ctrl+alt+Right"));
        QTRY_COMPARE(currentDesktop(), 1);
        // The program must see each step before the next, as it does when a
        // person switches; a busy program's X connection can merge the focus
        // going and coming back into nothing.
        QTRY_VERIFY(!w->window.isActiveWindow());
        QVERIFY(x.release());
        QVERIFY(key("ctrl+alt+Left"));
        QTRY_COMPARE(currentDesktop(), 0);
        QTRY_VERIFY(w->window.isActiveWindow());
    } else if (interruption == QLatin1String("escape")) {
        QVERIFY(key("Escape"));
        QVERIFY(screenShows(drawing));
        QVERIFY(x.release());
    } else if (interruption == QLatin1String("key")) {
        QVERIFY(key("2"));
        QTRY_COMPARE(w->checkedTools(), QList<ShapeType>());
        QVERIFY(screenShows(drawing));
        // The release that follows records nothing.
        QVERIFY(x.release());
        QTest::qWait(100);
    } else {
        QVERIFY(key("Tab"));
        QVERIFY(key("F4"));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QVERIFY(x.release());
        QVERIFY(key("Escape"));
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    QVERIFY(screenShows(drawing));
    QCOMPARE(canvas->shapes.size(), 1);
    QCOMPARE(w->tool(ShapeType::Rect)->isChecked(), armed);
    TestSupport::takeDebugLines();

    // The tool stays armed, or is chosen again, and the next drag draws as usual.
    if (!armed)
        QVERIFY(chooseTool(ShapeType::Rect));
    QVERIFY(drag({ 60, 250 }, { 160, 330 }));
    QTRY_COMPARE(canvas->shapes.size(), 2);
    const Shape &next = canvas->shapes.constLast();
    QCOMPARE(QLine(next.x1, next.y1, next.x2, next.y2), QLine(60, 250, 160, 330));
    QVERIFY(screenShows(canvas->shapes));

    // One undo takes back exactly the last shape.
    QVERIFY(clickCentre(w->toolBar("mainToolBar")->widgetForAction(w->undo())));
    QTRY_COMPARE(canvas->shapes.size(), 1);
    QVERIFY(screenShows(drawing));
}

void TestDesktop::keysChooseTools()
{
    const QString problem = keysChooseEachTool();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // A digit typed into a box goes into the box.
    QVERIFY(key("2"));
    QTRY_COMPARE(w->checkedTools(), QList<ShapeType> { ShapeType::Rect });
    QTest::qWait(100);
    QSpinBox *width = enterWidthBox();
    QVERIFY(width);
    QVERIFY(typeInto(width, 4));
    QCOMPARE(w->checkedTools(), QList<ShapeType> { ShapeType::Rect });
    QCOMPARE(w->canvas()->current.pen.width(), 4);
    TestSupport::takeDebugLines();
}

void TestDesktop::keysWorkWhileABarFloats_data()
{
    QTest::addColumn<QString>("bar");
    QTest::newRow("tools") << "mainToolBar";
    QTest::newRow("pen and brush") << "mainToolBar1";
}

// A floating tool bar is a window of its own; the keys work while it or the
// main window is active, and in no other window.
void TestDesktop::keysWorkWhileABarFloats()
{
    QFETCH(QString, bar);
    DrawWidget *canvas = w->canvas();
    QToolBar *floating = w->toolBar(qPrintable(bar));

    QVERIFY(dragOut(floating, QPoint(100, 100)));

    const auto keysWork = [&](const char *where) {
        const QString problem = keysChooseEachTool();
        return problem.isEmpty() ? problem
                                 : problem + QStringLiteral(" with the %1 active").arg(where);
    };

    // The main window active, as after a click on the canvas.
    QVERIFY(click(canvas, { 20, 20 }));
    QTRY_COMPARE(QApplication::activeWindow(), &w->window);
    QString problem = keysWork("main window");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(key("2"));
    QTRY_VERIFY(w->tool(ShapeType::Rect)->isChecked());
    QVERIFY(drag({ 20, 20 }, { 120, 90 }));
    QTRY_COMPARE(canvas->shapes.size(), 1);
    QVERIFY(key("ctrl+z"));
    QTRY_VERIFY(canvas->shapes.isEmpty());
    QVERIFY(screenShows({}));

    // The floating bar active.
    QVERIFY(key("2"));
    QTRY_VERIFY(w->tool(ShapeType::Rect)->isChecked());
    QVERIFY(drag({ 20, 20 }, { 120, 90 }));
    QTRY_COMPARE(canvas->shapes.size(), 1);
    floating->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), floating);
    QVERIFY(key("ctrl+z"));
    QTRY_VERIFY(canvas->shapes.isEmpty());
    QVERIFY(screenShows({}));
    problem = keysWork("floating bar");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Another window of the same program active: the keys are its own.
    QWidget other;
    other.setGeometry(60, 60, 200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(key("3"));
    QVERIFY(key("ctrl+z"));
    QTest::qWait(300);
    QVERIFY(w->checkedTools().isEmpty());
    TestSupport::takeDebugLines();
}

void TestDesktop::toolBarsCannotBeHidden()
{
    // With a tool selected both tool bars hold controls.
    QVERIFY(chooseTool(ShapeType::Rect));
    for (const char *name : { "mainToolBar", "mainToolBar1" }) {
        QToolBar *bar = w->toolBar(name);
        // The bare lower end of the tool bar, below every control.
        const QPoint bare(bar->width() / 2, bar->height() - 10);
        for (int item = 0;; ++item) {
            QVERIFY(click(bar, bare, 3));
            QTest::qWait(300);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                break;
            // Whatever the menu offers is chosen, one item at a time.
            const QList<QAction *> offered = menu->actions();
            if (item >= offered.size()) {
                QVERIFY(key("Escape"));
                break;
            }
            QVERIFY(click(menu, menu->actionGeometry(offered.at(item)).center()));
            QTest::qWait(200);
        }
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
    for (const char *name : { "mainToolBar", "mainToolBar1" })
        QVERIFY2(w->toolBar(name)->isVisible(), name);
}

void TestDesktop::aFloatingPenAndBrushBarShowsEveryBox_data()
{
    QTest::addColumn<ShapeType>("whileDragged");
    QTest::newRow("dragged out bare") << ShapeType::None;
    QTest::newRow("dragged out showing the line's pairs") << ShapeType::Line;
    QTest::newRow("dragged out showing the rounded rectangle's pairs") << ShapeType::RoundedRect;
}

// Dragged out, the pen and brush bar is a window of its own, which holds the
// pairs of whatever tool is chosen: none is put away behind its extension
// button, whose list would stay empty.
void TestDesktop::aFloatingPenAndBrushBarShowsEveryBox()
{
    QFETCH(ShapeType, whileDragged);
    QMainWindow &window = w->window;
    if (whileDragged != ShapeType::None)
        QVERIFY(chooseTool(whileDragged));
    QToolBar *bar = w->propertyBar();

    QVERIFY(dragOut(bar, QPoint(100, 60)));
    QVERIFY(pointTo(window.geometry().bottomRight() + QPoint(40, 40)));

    // Whether every box stands whole on the bar, and the bar as large on the
    // screen as Qt has it, within the device pixel that a fractional density
    // rounds away; what is wrong otherwise.
    const auto everyBoxShows = [&] {
        const QRect onScreen = x.geometry(bar->winId());
        const QSizeF scaled = QSizeF(bar->size()) * window.devicePixelRatioF();
        if (qAbs(onScreen.width() - scaled.width()) >= 1
            || qAbs(onScreen.height() - scaled.height()) >= 1)
            return QStringLiteral("the bar is %1 x %2 on the screen, %3 x %4 to Qt")
                .arg(onScreen.width())
                .arg(onScreen.height())
                .arg(bar->width())
                .arg(bar->height());
        const QString hidden = w->hiddenBox();
        return hidden.isEmpty() ? hidden : hidden + QStringLiteral(" is hidden");
    };
    // Across itself the bar keeps one size, that of its widest pair.
    const auto across
        = [bar] { return bar->orientation() == Qt::Vertical ? bar->width() : bar->height(); };
    const int thickness = across();
    using S = ShapeType;
    for (ShapeType tool : { S::RoundedRect, S::Ellipse, S::Rect, S::Line, S::Point, S::Ellipse }) {
        if (!w->tool(tool)->isChecked())
            QVERIFY(chooseTool(tool));
        QTRY_COMPARE(w->checkedTools(), QList<ShapeType> { tool });
        QString problem;
        QVERIFY2(QTest::qWaitFor([&] { return (problem = everyBoxShows()).isEmpty(); }),
            qPrintable(WindowProbe::toolText(tool) + QStringLiteral(": ") + problem));
        QCOMPARE(across(), thickness);
        QVERIFY(bar->isFloating());
    }
    // Put down, the bar still floats, ready for the next tool.
    QVERIFY(chooseTool(S::Ellipse));
    QTRY_VERIFY(w->propertyWidgets().isEmpty());
    QVERIFY(bar->isFloating());
    QVERIFY(chooseTool(S::RoundedRect));
    QString problem;
    QVERIFY2(QTest::qWaitFor([&] { return (problem = everyBoxShows()).isEmpty(); }),
        qPrintable(problem));
    TestSupport::takeDebugLines();
}

void TestDesktop::anArmedCanvasShowsACrossHair()
{
    // What Qt's cross-hair looks like on this screen, from a window of its own.
    QWidget sample;
    sample.setCursor(Qt::CrossCursor);
    sample.setGeometry(1000, 700, 100, 100);
    sample.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sample));
    QVERIFY(pointTo(&sample, QPoint(50, 50)));
    QImage crossHair;
    QTRY_VERIFY((crossHair = XSession::cursor(), !crossHair.isNull()));
    QTest::qWait(200);
    crossHair = XSession::cursor();
    sample.hide();

    DrawWidget *canvas = w->canvas();
    QVERIFY(pointTo(canvas, QPoint(100, 100)));
    QTest::qWait(200);
    QVERIFY(XSession::cursor() != crossHair);

    QVERIFY(chooseTool(ShapeType::Ellipse));
    QVERIFY(pointTo(canvas, QPoint(120, 120)));
    QTRY_COMPARE(XSession::cursor(), crossHair);

    QVERIFY(key("ctrl+z"));
    QTRY_VERIFY(!w->tool(ShapeType::Ellipse)->isChecked());
    QTRY_VERIFY(XSession::cursor() != crossHair);
}

void TestDesktop::aSwatchShowsItsName()
{
    using namespace PropertyPairs;
    QVERIFY(chooseTool(ShapeType::Line));
    QComboBox *colours = w->combo(PenColor);
    QVERIFY(clickCentre(colours));
    QTRY_VERIFY(colours->view()->isVisible());
    QTest::qWait(300);

    QAbstractItemView *list = colours->view();
    // On the swatch bar at the item's left, as the row reaches past the list.
    const QRect black = list->visualRect(colours->model()->index(7, 0));
    QVERIFY(pointTo(list->viewport(), QPoint(30, black.center().y())));
    QVERIFY(pointTo(list->viewport(), QPoint(35, black.center().y())));
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
    QCOMPARE(QToolTip::text(), QStringLiteral("black #000000"));
    if (!qEnvironmentVariableIsEmpty("MIRVALE_DESKTOP_SHOT"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            qEnvironmentVariable("MIRVALE_DESKTOP_SHOT"));
    QVERIFY(key("Escape"));
    QTRY_VERIFY(!colours->view()->isVisible());
}

void TestDesktop::noBrushColourFillsNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("click in the list") << "click";
    QTest::newRow("key") << "key";
    QTest::newRow("wheel") << "wheel";
    QTest::newRow("never chosen") << "never";
}

void TestDesktop::noBrushColourFillsNothing()
{
    using namespace PropertyPairs;
    QFETCH(QString, way);
    DrawWidget *canvas = w->canvas();
    QVERIFY(chooseTool(ShapeType::Rect));
    QVERIFY(w->choose(BrushStyle, QStringLiteral("固体图案")));
    QComboBox *colours = w->combo(BrushColor);
    // The box shows "无" from the start; the other ways go there from blue.
    if (way != QLatin1String("never"))
        QVERIFY(w->choose(BrushColor, QStringLiteral("blue")));

    if (way == QLatin1String("click")) {
        QVERIFY(clickCentre(colours));
        QAbstractItemView *list = colours->view();
        QTRY_VERIFY(list->isVisible());
        QTest::qWait(300);
        const QModelIndex none = colours->model()->index(0, 0);
        list->scrollTo(none);
        // At the item's left, as the row reaches past the list.
        QVERIFY(click(list->viewport(), QPoint(30, list->visualRect(none).center().y())));
    } else if (way == QLatin1String("key")) {
        colours->setFocus();
        QTRY_VERIFY(colours->hasFocus());
        QVERIFY(key("Home"));
    } else if (way == QLatin1String("wheel")) {
        // One notch an item, through the swatches before blue.
        QVERIFY(pointTo(colours, colours->rect().center()));
        for (int notch = 0; notch < colours->currentIndex(); ++notch)
            QVERIFY(x.click(4));
    }
    QTRY_COMPARE(colours->currentIndex(), 0);
    QTRY_VERIFY(!colours->view()->isVisible());

    // The next rectangle is an outline, as with no brush at all.
    QVERIFY(drag({ 40, 40 }, { 200, 150 }));
    QTRY_COMPARE(canvas->shapes.size(), 1);
    Shape outline = canvas->shapes.constFirst();
    QCOMPARE(outline.brush.style(), Qt::SolidPattern);
    outline.brush = QBrush();
    QVERIFY(screenShows({ outline }));

    // A colour chosen again fills again.
    QVERIFY(w->choose(BrushColor, QStringLiteral("red")));
    QVERIFY(drag({ 220, 60 }, { 320, 160 }));
    QTRY_COMPARE(canvas->shapes.size(), 2);
    QCOMPARE(canvas->shapes.constLast().brush, QBrush(Qt::red));
    QVERIFY(screenShows({ outline, canvas->shapes.constLast() }));
}

// Run as it comes, with QT_SCALE_FACTOR=2, and on a desktop at 150 %
// (Xft.dpi 144).
void TestDesktop::atTheScreensDensity()
{
    using namespace PropertyPairs;
    QVERIFY(w->window.isVisible());
    // QT_SCALE_FACTOR where the user sets it, the desktop's density otherwise.
    const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR");
    const qreal density = factor.isEmpty() ? XSession::desktopDpi() / 96.0 : factor.toDouble();
    QCOMPARE(w->window.devicePixelRatioF(), density);
    // The window's contents take 800 × 600 at that density, in the server's
    // own pixels.
    QTRY_COMPARE(x.geometry(w->window.winId()).size(), QSize(800, 600) * density);
    QVERIFY(chooseTool(ShapeType::RoundedRect));

    // Every control stands whole on its tool bar.
    for (const char *name : { "mainToolBar", "mainToolBar1" }) {
        QToolBar *bar = w->toolBar(name);
        for (QAction *action : bar->actions()) {
            QWidget *control = bar->widgetForAction(action);
            if (!control)
                continue;
            QVERIFY2(control->isVisible() && bar->rect().contains(control->geometry()),
                qPrintable(action->text() + QLatin1Char(' ') + QLatin1String(name)));
        }
    }
    QCOMPARE(w->propertyLabels().size(), 7);

    // A drag lands under the pointer, within a device pixel.
    const QPoint from(40, 50), to(230, 170);
    QVERIFY(drag(from, to));
    QTRY_COMPARE(w->canvas()->shapes.size(), 1);
    const Shape &shape = w->canvas()->shapes.constFirst();
    const qreal tolerance = 1 / w->window.devicePixelRatioF();
    QVERIFY(qAbs(shape.x1 - from.x()) <= tolerance && qAbs(shape.y1 - from.y()) <= tolerance);
    QVERIFY(qAbs(shape.x2 - to.x()) <= tolerance && qAbs(shape.y2 - to.y()) <= tolerance);

    // The swatches read back their own colours at this density.
    QVERIFY(w->choose(PenColor, QStringLiteral("red")));
    QCOMPARE(w->canvas()->current.pen.color(), QColor(255, 0, 0));
    QVERIFY(w->choose(BrushColor, QStringLiteral("blue")));
    QCOMPARE(w->canvas()->current.brush.color(), QColor(0, 0, 255));
    QVERIFY(w->choose(PenColor, QStringLiteral("yellowgreen")));
    QCOMPARE(w->canvas()->current.pen.color(), QColor(154, 205, 50));
}

// Run on a screen that holds the window, on one whose panel leaves too little
// room below the place the window asks for, and on two that do not hold it:
// one smaller than the window and one whose density halves the room it has.
void TestDesktop::theWholeWindowLiesOnTheScreen()
{
    QMainWindow &window = w->window;
    const unsigned long id = window.winId();
    const QSize room = window.screen()->availableGeometry().size();
    if (room.width() < 800 || room.height() < 600) {
        QTRY_VERIFY(window.isMaximized());
        // A user un-maximises a window seen maximised: once the window manager
        // has acted and Qt has read its answer. Qt takes the state it asks
        // for at once and reads the window manager's state only as its notice
        // comes in, so an un-maximise sent ahead of that reading leaves both
        // notices reading un-maximised, and Qt believing the window maximised.
        QTRY_VERIFY(
            XSession::windowStates(id).contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")));
        QGuiApplication::sync();
        // Un-maximised as by the button on the title bar.
        QVERIFY(x.wmctrl(
            { "-i", "-r", QString::number(id), "-b", "remove,maximized_vert,maximized_horz" }));
        QTRY_VERIFY(!window.isMaximized());
    }

    // The frame, with the title bar and its buttons, in the X server's own
    // pixels, which no rounding of the scaled ones blurs. It stands where the
    // placement's own arithmetic puts it, checked row by row on its own: as
    // asked, or moved the least way into the work area, cut to its size.
    const QRect workArea = XSession::workArea();
    QVERIFY(!workArea.isEmpty());
    const qreal ratio = window.devicePixelRatioF();
    const QRect asked(QPoint(150, 150) * ratio, QSize(800, 600) * ratio);
    const auto expected = [&] {
        const QMargins frame = XSession::frameExtents(id);
        return WindowPlacement::fitted(asked, frame, workArea).marginsAdded(frame);
    };
    // Scaled, the program sees the frame in its own pixels, rounded.
    const int slack = qCeil(ratio) - 1;
    const auto near = [slack](const QRect &a, const QRect &b) {
        return qAbs(a.left() - b.left()) <= slack && qAbs(a.top() - b.top()) <= slack
            && qAbs(a.right() - b.right()) <= slack && qAbs(a.bottom() - b.bottom()) <= slack;
    };
    QRect framed;
    QTRY_VERIFY2(near(framed = XSession::frameGeometry(id), expected()),
        qPrintable(QStringLiteral("the frame stands at (%1, %2, %3 x %4), expected (%5, %6, %7 "
                                  "x %8), in a work area of (%9, %10, %11 x %12)")
                       .arg(framed.x())
                       .arg(framed.y())
                       .arg(framed.width())
                       .arg(framed.height())
                       .arg(expected().x())
                       .arg(expected().y())
                       .arg(expected().width())
                       .arg(expected().height())
                       .arg(workArea.x())
                       .arg(workArea.y())
                       .arg(workArea.width())
                       .arg(workArea.height())));
    QVERIFY(workArea.contains(framed));
    QVERIFY(!window.isMaximized());
}

MIRVALE_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
