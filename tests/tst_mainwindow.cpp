// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "drawwidget.h"
#include "mainwindow.h"
#include "paintcounter.h"
#include "testsupport.h"
#include "version.h"
#include "windowprobe.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>

#include <iterator>

using TestSupport::sendMouse;

// A click on a tool's button, or a toggle through the accessibility interface.
struct Trigger
{
    ShapeType tool;
    // True sends the choice through the button's accessibility toggle action; false triggers the
    // QAction directly, as choosingTools does for a plain click.
    bool accessibly;
};
using Triggers = QVector<Trigger>;
// Lets QTest::addColumn and QFETCH carry a whole list of triggers in one data column. The macro
// specialises a template of Qt's, so it has to stay at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(Triggers)

namespace {

QString tip(int number)
{
    return TestSupport::tipText(number);
}

using Window = WindowProbe;
using namespace PropertyPairs;

// The order inside these lists matters: tests compare them element by element with the labels read
// from the bar. They are filled during static initialisation, before main() runs, so label() must
// work without an application object.
const QStringList penLabels = { label(PenColor), label(PenWidth), label(PenStyle) };
const QStringList brushLabels = { label(BrushColor), label(BrushStyle) };
const QStringList radiusLabels = { label(RadiusX), label(RadiusY) };
const QStringList anchorLabels = { label(Anchor) };
// The labels the property tool bar shows for a tool.
QStringList labelsOf(ShapeType tool)
{
    switch (tool) {
    case ShapeType::Rect:
        return penLabels + brushLabels;
    case ShapeType::RoundedRect:
        return penLabels + brushLabels + radiusLabels;
    case ShapeType::Ellipse:
        return penLabels + brushLabels + anchorLabels;
    case ShapeType::Line:
    case ShapeType::Point:
        return penLabels;
    // An empty list lets choosingTools make the same comparisons after a tool is put down as after
    // one is chosen.
    case ShapeType::None:
        break;
    }
    return {};
}

// Whether the window is as a reset leaves it: no tool checked, an empty
// property tool bar, tip 0 and an unarmed canvas with both points unset; the
// first difference found, or nothing.
QString afterReset(const WindowProbe &w)
{
    // A reference to the canvas's live template, so the checks below read its state at the moment
    // of the call.
    const Shape &current = w.canvas()->current;
    if (!w.checkedTools().isEmpty())
        return WindowProbe::toolText(w.checkedTools().constFirst()) + QStringLiteral(" is checked");
    if (!w.propertyBar()->actions().isEmpty())
        return QStringLiteral("the property tool bar is not empty");
    if (w.message() != TestSupport::tipText(0))
        return QStringLiteral("the status bar reads '%1'").arg(w.message());
    if (current.type != ShapeType::None)
        return QStringLiteral("the canvas is armed");
    // Packing the four coordinates into a QLine compares both points at once; -1 in a coordinate
    // stands for unset.
    if (QLine(current.x1, current.y1, current.x2, current.y2) != QLine(-1, -1, -1, -1))
        return QStringLiteral("a point of the template is still set");
    // VERIFY_RESET takes the empty string as success, so each check above has to return some text
    // when it fails.
    return QString();
}

// This is a macro because QVERIFY2 leaves the function it is expanded in: inside a helper, a
// failure would end only the helper and the test would go on. The do-while makes it one statement,
// so it can stand in an unbraced if and take a semicolon.
#define VERIFY_RESET(w)                                                                            \
    do {                                                                                           \
        const QString problem = afterReset(w);                                                     \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                          \
    } while (false)

QList<Shape> repeated(int count, const Shape &shape)
{
    QList<Shape> shapes;
    for (int i = 0; i < count; ++i)
        shapes << shape;
    return shapes;
}

// The rest of the shape stays as its constructor sets it. That is enough for the undo rows, which
// differ only in the kinds, number and order of their shapes.
Shape shapeOfType(ShapeType type)
{
    Shape shape;
    shape.type = type;
    return shape;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test, so the message log is in place before any
    // window is built.
    void initTestCase() { TestSupport::installMessageLog(); }
    // QtTest calls this after each test function and each data row, so a warning is reported
    // against the row that raised it.
    void cleanup() { VERIFY_NO_WARNINGS(); }

    void startupFrame();
    void iconsLoad_data();
    void iconsLoad();
    void theButtonsShowTheArtOfTheScreensDensity_data();
    void theButtonsShowTheArtOfTheScreensDensity();
    void destroyingTheWindowDeletesItsActions();
    void unknownTipNumbersChangeNothing();

    void choosingTools_data();
    void choosingTools();
    void namesForScreenReaders();
    void uncheckingResetsEverything();

    void freshBoxes_data();
    void freshBoxes();
    void valuesSurviveToolChanges();
    void radiusAndAnchorGroupsTakeTurns();
    void colourReadBack_data();
    void colourReadBack();
    void editsReachOnlyTheNextShape();
    void labelsNameTheirBoxes();
    void cursorShowsAnArmedCanvas();
    void theCanvasCannotVanish();
    void theCanvasKeepsItsSizeAsToolsChange_data();
    void theCanvasKeepsItsSizeAsToolsChange();
    void theBarFollowsAnotherFontOrStyle_data();
    void theBarFollowsAnotherFontOrStyle();

    void undo_data();
    void undo();
    void clear_data();
    void clear();
    void commandsRepaintTheCanvasOnce_data();
    void commandsRepaintTheCanvasOnce();
    void controlZUndoes();
    void followsTheDesktopBetweenLightAndDark();
};

void TestMainWindow::startupFrame()
{
    Window w;
    QCOMPARE(w.window.geometry(), QRect(150, 150, 800, 600));
    // MIRVALE_VERSION is a string literal joined to its neighbours at compile time, so the
    // expected title follows the version header without an edit here.
    QCOMPARE(w.window.windowTitle(),
        QStringLiteral("VeloranMirvale2D画板 V" MIRVALE_VERSION " BY Quessin QQ:000000000"));
    QVERIFY(w.window.menuBar()->actions().isEmpty());
    QCOMPARE(w.window.toolBarArea(w.toolBar("mainToolBar")), Qt::LeftToolBarArea);
    QCOMPARE(w.window.toolBarArea(w.propertyBar()), Qt::RightToolBarArea);
    VERIFY_RESET(w);

    // One entry per action in tool-bar order: five tools, a separator, undo and clear. The empty
    // string at index 5 only holds the separator's place, so that the indexes match those of the
    // actions.
    const QStringList texts = { "&直线、点", "&矩形", "&圆角矩形、圆、弧对边矩形", "&圆形",
        "&点、自由画", QString(), "&撤消", "&清空" };
    const QList<QAction *> actions = w.actions();
    QCOMPARE(actions.size(), texts.size());
    for (int i = 0; i < actions.size(); ++i) {
        QAction *action = actions.at(i);
        QCOMPARE(action->isSeparator(), i == 5);
        if (i == 5)
            continue;
        QCOMPARE(action->text(), texts.at(i));
        // A tool's tip names its key, 1 to 5 in tool-bar order.
        const QString key = i < 5 ? QStringLiteral(" (%1)").arg(i + 1) : QString();
        // The ampersand marks the mnemonic in the text and must not reach the tool tip. For index
        // 1, "&矩形" becomes "矩形" and gains " (2)"; undo and clear gain nothing.
        QCOMPARE(action->toolTip(), QString(texts.at(i)).remove(QLatin1Char('&')) + key);
        QCOMPARE(action->isCheckable(), i < 5);
        QVERIFY(!action->isChecked());
        QVERIFY(!action->icon().isNull());
        // An icon built from a file name is not null even when the file cannot be read, so the
        // test also has to ask for a pixmap.
        QVERIFY(!action->icon().pixmap(24, 24).isNull());
        // Tools answer to the keys 1 to 5, undo to the platform's standard undo shortcut, and
        // clear has none, so that no single key can wipe the drawing by way of this action.
        QCOMPARE(action->shortcut(),
            i < 5        ? QKeySequence(QString::number(i + 1))
                : i == 6 ? QKeySequence(QKeySequence::Undo)
                         : QKeySequence());
    }
}

// The expected size is a column because the rectangle's picture is 24 by 16, while the others are
// 24 by 24.
void TestMainWindow::iconsLoad_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("line") << "Line.png" << QSize(24, 24);
    QTest::newRow("rectangle") << "Rect.png" << QSize(24, 16);
    QTest::newRow("rounded rectangle") << "ElRect.png" << QSize(24, 24);
    QTest::newRow("ellipse") << "El.png" << QSize(24, 24);
    QTest::newRow("point") << "Point.png" << QSize(24, 24);
    QTest::newRow("undo") << "Undo.png" << QSize(24, 24);
    QTest::newRow("clear") << "clear.png" << QSize(24, 24);
}

void TestMainWindow::iconsLoad()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    Window w; // registers the icons, as any program linking the library would
    // Both spellings of the resource path have to lead to the same pictures.
    for (const QString &prefix : { QStringLiteral(":/png/"), QStringLiteral("://png/") }) {
        const QImage image(prefix + name);
        // An image that failed to load is 0 by 0, so this comparison also catches a missing
        // resource, before the pixel loop would run over nothing.
        QCOMPARE(image.size(), size);
        // Black ink with soft edges on a transparent ground.
        int clear = 0, solid = 0, soft = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // A fully transparent pixel is exempt from the colour check, since its colour
                // cannot be seen.
                if (pixel.alpha() > 0)
                    QCOMPARE(pixel.rgb(), qRgb(0, 0, 0));
                // The nested conditional yields one of the three counters itself, not a copy, so
                // the increment lands on the matching one: alpha 0 is clear, 255 is solid and
                // anything between is soft.
                ++(pixel.alpha() == 0 ? clear : pixel.alpha() == 255 ? solid : soft);
            }
        }
        QVERIFY(clear > 0);
        QVERIFY(solid > 0);
        // The rectangle's picture may do without soft edges; each other picture needs at least one
        // partly transparent pixel.
        QVERIFY(name == QLatin1String("Rect.png") || soft > 0);
    }
}

namespace {

// An icon of one drawing of a tool bar icon alone, as the palette shows it.
QIcon iconOfArt(const QString &file, const QPalette &palette, bool dark)
{
    QImage ink = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (dark) {
        QPainter painter(&ink);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(ink.rect(), palette.color(QPalette::ButtonText));
    }
    return QIcon(QPixmap::fromImage(ink));
}

} // namespace

void TestMainWindow::theButtonsShowTheArtOfTheScreensDensity_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("art");
    QTest::addColumn<bool>("dark");
    const char *const arts[]
        = { "Line", "Rect", "ElRect", "El", "Point", nullptr, "Undo", "clear" };
    for (bool dark : { false, true }) {
        for (int place = 0; place < int(std::size(arts)); ++place) {
            if (arts[place])
                QTest::addRow("%s, %s", arts[place], dark ? "dark" : "light")
                    << place << QString::fromLatin1(arts[place]) << dark;
        }
    }
}

// On a screen at 150 % or 200 % a button paints the icon drawn for twice the
// density, not the one drawn for 100 % stretched, in a dark palette too; at
// 100 % the icon drawn for it. The button's own picture with an icon of that one
// drawing alone is what it must show.
void TestMainWindow::theButtonsShowTheArtOfTheScreensDensity()
{
    QFETCH(int, place);
    QFETCH(QString, art);
    QFETCH(bool, dark);
    const QPalette light = QApplication::palette();
    const auto restore = qScopeGuard([&light] { QApplication::setPalette(light); });
    if (dark)
        QApplication::setPalette(TestSupport::darkPalette());
    Window w;
    QAction *action = w.actions().at(place);
    QWidget *button = w.button(action);
    QVERIFY(button->isVisible());
    const qreal ratio = button->devicePixelRatioF();
    const QString base = QStringLiteral(":/png/") + art;
    const QString wanted = base + (ratio > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
    QVERIFY2(QFile::exists(wanted), qPrintable(wanted));

    const QImage shown = button->grab().toImage();
    action->setIcon(iconOfArt(wanted, QApplication::palette(), dark));
    const QImage ofTheArt = button->grab().toImage();
    QCOMPARE(shown, ofTheArt);
    if (ratio > 1) {
        // The comparison tells the two drawings apart.
        action->setIcon(iconOfArt(base + QStringLiteral(".png"), QApplication::palette(), dark));
        QVERIFY(button->grab().toImage() != ofTheArt);
    }
}

void TestMainWindow::destroyingTheWindowDeletesItsActions()
{
    // A QPointer turns null when its object is destroyed. The list lives outside the inner block
    // so that it can still be examined once the window has gone.
    QList<QPointer<QAction>> actions;
    {
        Window w;
        for (QAction *action : w.actions())
            actions << action;
    }
    for (const QPointer<QAction> &action : actions)
        QVERIFY(action.isNull());
}

void TestMainWindow::unknownTipNumbersChangeNothing()
{
    Window w;
    // The window starts on tip 0, so an unknown number that cleared or replaced the message would
    // show up here.
    for (int number : { -1, 6, 100 }) {
        w.window.showTip(number);
        QCOMPARE(w.message(), tip(0));
    }
    // Unlike the numbers above, 4 is accepted and leaves the status bar empty.
    w.window.showTip(4);
    QCOMPARE(w.message(), QString());
}

void TestMainWindow::choosingTools_data()
{
    QTest::addColumn<Triggers>("triggers");
    const auto click = [](ShapeType tool) { return Trigger { tool, false }; };
    const auto toggle = [](ShapeType tool) { return Trigger { tool, true }; };

    for (ShapeType tool : WindowProbe::tools) {
        const QByteArray name = WindowProbe::toolText(tool).toUtf8();
        QTest::addRow("%s", name.constData()) << Triggers { click(tool) };
        // Toggled on, off, and on again after another tool.
        const ShapeType other = tool == ShapeType::Rect ? ShapeType::Ellipse : ShapeType::Rect;
        // For the rectangle the four toggles choose it, put it down, choose the ellipse, then move
        // from the ellipse to the rectangle. This covers both ways of arriving at a tool: from
        // none and from another one.
        QTest::addRow("%s, toggled through the accessibility interface", name.constData())
            << Triggers { toggle(tool), toggle(tool), toggle(other), toggle(tool) };
    }
    Triggers everyChange;
    // everyToolChange() yields positions in WindowProbe::tools, which are turned into clicks here.
    for (int place : WindowProbe::everyToolChange())
        everyChange << click(WindowProbe::tools.at(place));
    QTest::newRow("from each tool to each other one") << everyChange;
    using S = ShapeType;
    // A tool named twice in a row is chosen and then put down. The last six clicks are three such
    // pairs, so the run ends with no tool chosen.
    Triggers run;
    for (ShapeType tool : { S::RoundedRect, S::Ellipse, S::RoundedRect, S::Line, S::Rect,
             S::Ellipse, S::Point, S::RoundedRect, S::RoundedRect, S::Rect, S::Rect, S::Line,
             S::Line, S::Ellipse, S::Ellipse })
        run << click(tool);
    QTest::newRow("a run of clicks, some on the checked tool") << run;
}

// How a screen reader presses a tool: the button's toggle action, which
// checks the button but triggers nothing by itself.
static void toggleAccessibly(WindowProbe &w, ShapeType tool)
{
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(w.button(w.tool(tool)));
    // A failure here is recorded but returns only from this helper; the calling test goes on to
    // its own checks of the window.
    QVERIFY(button && button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Lets anything the window has queued in answer to the toggle run before the caller looks at
    // its state.
    QApplication::processEvents();
}

// After each click or toggle, the tool it chose is the only one checked, the
// property tool bar holds its pairs and nothing else, the status bar gives
// its tip and the canvas draws its kind; or, when it put the checked tool
// down, the window is as a reset leaves it.
void TestMainWindow::choosingTools()
{
    QFETCH(Triggers, triggers);
    Window w;
    // The test's own model of the window: the tool that should be checked now. Each trigger
    // updates it by the rule that choosing the checked tool again puts it down.
    ShapeType chosen = ShapeType::None;
    // Kept outside the loop because most tools leave the message alone. After the rounded
    // rectangle sets tip 3, a click on the ellipse still expects tip 3; putting the tool down
    // brings back tip 0.
    QString message = tip(0);
    for (const Trigger &trigger : std::as_const(triggers)) {
        if (trigger.accessibly)
            toggleAccessibly(w, trigger.tool);
        else
            w.tool(trigger.tool)->trigger();
        const bool putDown = trigger.tool == chosen;
        chosen = putDown ? ShapeType::None : trigger.tool;

        if (putDown) {
            // Putting a tool down must log nothing, while choosing one logs exactly one line.
            // Since the lines are taken on each round, a line logged by the previous round's drag
            // would also fail here.
            QCOMPARE(TestSupport::takeDebugLines(), QStringList());
            VERIFY_RESET(w);
            message = tip(0);
        } else {
            QCOMPARE(TestSupport::takeDebugLines(), QStringList(WindowProbe::debugLine(chosen)));
            QCOMPARE(w.checkedTools(), QList<ShapeType> { chosen });
            if (chosen == ShapeType::RoundedRect)
                message = tip(3);
            else if (chosen == ShapeType::Point)
                message = tip(2);
        }
        // The button is checked apart from its action, because the accessibility toggle acts on
        // the button and the two states could drift apart.
        for (ShapeType tool : WindowProbe::tools) {
            QCOMPARE(qobject_cast<QAbstractButton *>(w.button(w.tool(tool)))->isChecked(),
                tool == chosen);
        }
        QCOMPARE(w.propertyLabels(), labelsOf(chosen));
        // Each pair takes two actions on the bar, one for the label and one for the box. A rounded
        // rectangle has 3 + 2 + 2 = 7 labels and so 14 actions; with no tool the bar holds none.
        QCOMPARE(w.propertyBar()->actions().size(), 2 * labelsOf(chosen).size());
        QCOMPARE(w.propertyWidgets().count(nullptr), 0);
        QCOMPARE(w.message(), message);
        QCOMPARE(w.canvas()->current.type, chosen);

        // The canvas is armed: a drag records a shape of the tool's kind.
        if (chosen != ShapeType::None) {
            // Shapes pile up over the rounds, so only the last one tells what this drag recorded.
            w.drag({ 10, 10 }, { 60, 40 });
            QVERIFY(!w.canvas()->shapes.isEmpty());
            QCOMPARE(w.canvas()->shapes.constLast().type, chosen);
        }
    }
}

// Names a screen reader reads out.
void TestMainWindow::namesForScreenReaders()
{
    Window w;
    QCOMPARE(w.toolBar()->windowTitle(), QStringLiteral("绘图工具"));
    QCOMPARE(w.propertyBar()->windowTitle(), QStringLiteral("画笔与画刷"));
    QCOMPARE(w.canvas()->accessibleName(), QStringLiteral("画布"));
}

// A reset clears the tool, the points and the bar, but keeps the drawing and the pen settings.
// This test checks both sides of that line.
void TestMainWindow::uncheckingResetsEverything()
{
    Window w;
    w.tool(ShapeType::Ellipse)->trigger();
    w.spin(PenWidth)->setValue(4);
    w.drag({ 10, 10 }, { 50, 50 });
    w.canvas()->current.x1 = 3; // as left by a press
    w.tool(ShapeType::Ellipse)->trigger();

    VERIFY_RESET(w);
    // The width set before the reset stays in the template, ready for the next tool.
    QCOMPARE(w.canvas()->current.pen.width(), 4);
    QCOMPARE(w.canvas()->shapes.size(), 1);

    // With no tool chosen the canvas ignores a drag, so the count stays at 1.
    w.drag({ 10, 10 }, { 50, 50 });
    QCOMPARE(w.canvas()->shapes.size(), 1);

    // A second button pressed at (-1, -1) unsets the first point of a drag
    // and leaves its second; the reset unsets that one too.
    w.tool(ShapeType::Rect)->trigger();
    DrawWidget *canvas = w.canvas();
    sendMouse(canvas, QEvent::MouseButtonPress, { 10, 10 }, Qt::LeftButton, Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseMove, { 50, 50 }, Qt::NoButton, Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseButtonPress, { -1, -1 }, Qt::RightButton,
        Qt::LeftButton | Qt::RightButton);
    // Makes sure the presses and the move really left the second point set; without that, the
    // reset check below would prove nothing about it.
    QCOMPARE(canvas->current.x2, 50);
    w.tool(ShapeType::Rect)->trigger();
    VERIFY_RESET(w);
    // Takes the lines that choosing tools has logged, so that they do not carry over into a later
    // comparison.
    TestSupport::takeDebugLines();
}

void TestMainWindow::freshBoxes_data()
{
    // A combo box's text items come first, then its swatches, if any; a spin
    // box shows its value with the suffix "px" within its range.
    QTest::addColumn<int>("pair");
    QTest::addColumn<QStringList>("texts");
    // The swatch count is added to the number of texts to give the length of a combo box. The
    // brush colour box has 1 + 148 = 149 items, the pen colour box 148.
    QTest::addColumn<int>("swatches");
    // The current index for a combo box, the value for a spin box. The minimum and maximum count
    // only for spin boxes, so combo rows fill them with 0.
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    const QStringList none;
    // Index 7 is black, the colour of a default pen; colourReadBack_data gives black the same
    // position.
    QTest::newRow("pen colour") << int(PenColor) << none << 148 << 7 << 0 << 0;
    QTest::newRow("pen width") << int(PenWidth) << none << 0 << 1 << 1 << 99;
    QTest::newRow("pen style") << int(PenStyle)
                               << QStringList { "无", "实线", "虚线", "点线", "划点线", "划点点线" }
                               << 0 << 1 << 0 << 0;
    QTest::newRow("brush colour") << int(BrushColor) << QStringList { "无" } << 148 << 0 << 0 << 0;
    QTest::newRow("brush style") << int(BrushStyle)
                                 << QStringList { "无", "固体图案", "DENSE1模式", "DENSE2模式",
                                        "DENSE3模式", "DENSE4模式", "DENSE5模式", "DENSE6模式",
                                        "DENSE7模式", "横线模式", "纵线模式", "纵横交叉模式",
                                        "斜线模式", "反斜线模式", "斜线交叉模式" }
                                 << 0 << 0 << 0 << 0;
    QTest::newRow("anchor") << int(Anchor) << QStringList { "圆心", "对角" } << 0 << 0 << 0 << 0;
    QTest::newRow("radius x") << int(RadiusX) << none << 0 << 9 << 0 << 99;
    QTest::newRow("radius y") << int(RadiusY) << none << 0 << 9 << 0 << 99;
}

void TestMainWindow::freshBoxes()
{
    QFETCH(int, pair);
    QFETCH(QStringList, texts);
    QFETCH(int, swatches);
    QFETCH(int, shown);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    Window w;
    // The anchor pair appears only with the ellipse. The rounded rectangle shows all the other
    // pairs, so two tools are enough for all the rows.
    w.tool(pair == Anchor ? ShapeType::Ellipse : ShapeType::RoundedRect)->trigger();

    // A null result means that the pair's box is not a combo box, which sends the row to the spin
    // box checks.
    if (QComboBox *box = w.combo(pair)) {
        QCOMPARE(box->count(), texts.size() + swatches);
        for (int i = 0; i < box->count(); ++i) {
            // Items before texts.size() are plain text without an icon, the rest are icons without
            // text. In the brush colour box item 0 is "无" and items 1 to 148 are swatches.
            const bool swatch = i >= texts.size();
            QCOMPARE(box->itemText(i), swatch ? QString() : texts.at(i));
            QCOMPARE(box->itemIcon(i).isNull(), !swatch);
        }
        if (swatches) {
            QCOMPARE(box->iconSize(), QSize(70, 20));
            QCOMPARE(box->sizeAdjustPolicy(), QComboBox::AdjustToContents);
        }
        QCOMPARE(box->currentIndex(), shown);
    } else {
        QSpinBox *spin = w.spin(pair);
        QVERIFY(spin);
        QCOMPARE(spin->value(), shown);
        QCOMPARE(spin->suffix(), QStringLiteral("px"));
        QCOMPARE(spin->minimum(), minimum);
        QCOMPARE(spin->maximum(), maximum);
    }

    // Building the boxes leaves the canvas's template as it started.
    const Shape &current = w.canvas()->current;
    // Filling a box changes its current item or value, which could run its handler and write to
    // the template. The template must still hold a default pen, no fill, a centre anchor and radii
    // of 9.
    QCOMPARE(current.pen, QPen());
    QCOMPARE(current.brush, QBrush(Qt::transparent, Qt::NoBrush));
    QCOMPARE(current.ellipseAnchor, EllipseAnchor::Center);
    QCOMPARE(current.radiusX, 9);
    QCOMPARE(current.radiusY, 9);
}

void TestMainWindow::valuesSurviveToolChanges()
{
    Window w;
    w.tool(ShapeType::Rect)->trigger();
    w.spin(PenWidth)->setValue(5);
    QVERIFY(w.choose(PenColor, QStringLiteral("red")));
    QVERIFY(w.choose(PenStyle, 2));
    QVERIFY(w.choose(BrushColor, QStringLiteral("blue")));
    QVERIFY(w.choose(BrushStyle, 4));
    w.tool(ShapeType::Line)->trigger(); // the brush pairs go
    QVERIFY(!w.combo(BrushStyle));
    w.tool(ShapeType::Line)->trigger(); // and so do the pen pairs
    // Neither undo nor clear may forget the saved values, even with no tool chosen and nothing
    // drawn.
    w.undo()->trigger();
    w.clear()->trigger();

    // The rebuilt width box writes its value back through its handler.
    w.canvas()->current.pen.setWidth(3);
    w.tool(ShapeType::RoundedRect)->trigger();
    // The saved 5 wins over the 3 written straight into the template: the box comes back with 5,
    // and its handler copies that to the pen.
    QCOMPARE(w.spin(PenWidth)->value(), 5);
    QCOMPARE(w.canvas()->current.pen.width(), 5);
    // The position is looked up in the box itself, since the same colour stands one place further
    // on in the brush box, after that box's text item.
    QCOMPARE(w.combo(PenColor)->currentIndex(), WindowProbe::itemIndex(w.combo(PenColor), "red"));
    QCOMPARE(w.combo(PenStyle)->currentIndex(), 2);
    QCOMPARE(
        w.combo(BrushColor)->currentIndex(), WindowProbe::itemIndex(w.combo(BrushColor), "blue"));
    QCOMPARE(w.combo(BrushStyle)->currentIndex(), 4);
    QCOMPARE(w.propertyLabels(), labelsOf(ShapeType::RoundedRect));
}

void TestMainWindow::radiusAndAnchorGroupsTakeTurns()
{
    Window w;
    w.tool(ShapeType::Ellipse)->trigger();
    // Item 1 is "对角", which the handler turns into EllipseAnchor::Diagonal.
    QVERIFY(w.choose(Anchor, 1));
    QCOMPARE(w.canvas()->current.ellipseAnchor, EllipseAnchor::Diagonal);

    w.tool(ShapeType::RoundedRect)->trigger();
    QCOMPARE(w.propertyLabels(), labelsOf(ShapeType::RoundedRect));
    w.spin(RadiusX)->setValue(7);
    w.spin(RadiusY)->setValue(30);
    QCOMPARE(w.canvas()->current.radiusX, 7);
    QCOMPARE(w.canvas()->current.radiusY, 30);

    w.tool(ShapeType::Ellipse)->trigger();
    QCOMPARE(w.propertyLabels(), labelsOf(ShapeType::Ellipse));
    // The anchor box was taken off the bar while the rounded rectangle was chosen, yet its choice
    // is back.
    QCOMPARE(w.combo(Anchor)->currentIndex(), 1);

    // Restoring a radius does not run its handler, though the new box's
    // value changes from 0 to the saved one.
    w.canvas()->current.radiusX = 5;
    w.tool(ShapeType::RoundedRect)->trigger();
    QCOMPARE(w.spin(RadiusX)->value(), 7);
    QCOMPARE(w.spin(RadiusY)->value(), 30);
    // The template keeps 5 although the box shows 7. The pen width behaves the other way round, as
    // valuesSurviveToolChanges shows, so the two restores cannot be treated alike.
    QCOMPARE(w.canvas()->current.radiusX, 5);
}

void TestMainWindow::colourReadBack_data()
{
    QTest::addColumn<int>("pair");
    QTest::addColumn<QString>("name");
    // The index expected in the box the row is about, which is not the same number for pen and
    // brush.
    QTest::addColumn<int>("position");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("title");

    const struct
    {
        const char *name;
        int position;
        QColor color;
        // The expected tool tip and accessible text. Opaque colours are written with six hex
        // digits, while transparent has eight, so that its zero alpha shows.
        const char *title;
    } swatches[] = {
        { "aliceblue", 0, QColor(240, 248, 255), "aliceblue #f0f8ff" },
        { "black", 7, QColor(0, 0, 0), "black #000000" },
        { "red", 119, QColor(255, 0, 0), "red #ff0000" },
        { "white", 144, QColor(255, 255, 255), "white #ffffff" },
        { "yellowgreen", 147, QColor(154, 205, 50), "yellowgreen #9acd32" },
        { "transparent", 140, QColor(0, 0, 0, 0), "transparent #00000000" },
    };
    for (const auto &swatch : swatches) {
        QTest::addRow("pen %s", swatch.name) << int(PenColor) << QString::fromLatin1(swatch.name)
                                             << swatch.position << swatch.color << swatch.title;
        // The brush box begins with the text "无", which moves each swatch on by one: red is at 119
        // in the pen box and at 120 here.
        QTest::addRow("brush %s", swatch.name)
            << int(BrushColor) << QString::fromLatin1(swatch.name) << swatch.position + 1
            << swatch.color << swatch.title;
    }
}

void TestMainWindow::colourReadBack()
{
    QFETCH(int, pair);
    QFETCH(QString, name);
    QFETCH(int, position);
    QFETCH(QColor, color);
    QFETCH(QString, title);
    Window w;
    w.tool(ShapeType::Rect)->trigger();

    // The swatches stand in the order of Qt's colour names, after the box's
    // text items. Each is named for the eye and for a screen reader, and is
    // still an icon with no text and no data.
    QComboBox *box = w.combo(pair);
    const int index = WindowProbe::itemIndex(box, name);
    QCOMPARE(index, position);
    QCOMPARE(box->itemData(index, Qt::ToolTipRole).toString(), title);
    QCOMPARE(box->itemData(index, Qt::AccessibleTextRole).toString(), title);
    QCOMPARE(box->itemText(index), QString());
    QVERIFY(!box->itemData(index).isValid());

    QVERIFY(w.choose(pair, index));
    // This refers to the live template, so it also sees the brush choices made further down.
    const Shape &current = w.canvas()->current;
    // The comparison includes alpha, because black and transparent share the same red, green and
    // blue and differ only there.
    QCOMPARE((pair == PenColor ? current.pen.color() : current.brush.color()).rgba(), color.rgba());

    // "无" takes the fill away and leaves the brush style as it was.
    if (pair == BrushColor) {
        QVERIFY(w.choose(BrushStyle, 1));
        QVERIFY(w.choose(BrushColor, 0));
        // No fill is expressed by a colour with zero alpha, not by the brush style, which is why
        // the style chosen just before must still be solid.
        QCOMPARE(current.brush.color().alpha(), 0);
        QCOMPARE(current.brush.style(), Qt::SolidPattern);
    }
}

void TestMainWindow::editsReachOnlyTheNextShape()
{
    Window w;
    w.tool(ShapeType::Rect)->trigger();
    QVERIFY(w.choose(PenColor, QStringLiteral("red")));
    w.spin(PenWidth)->setValue(6);
    QVERIFY(w.choose(PenStyle, 2));
    QVERIFY(w.choose(BrushColor, QStringLiteral("blue")));
    QVERIFY(w.choose(BrushStyle, 1));
    // The finished shape has to hold its own copy of the settings. All the edits that follow are
    // there to show that they cannot reach it.
    w.drag({ 20, 20 }, { 120, 80 });

    w.tool(ShapeType::RoundedRect)->trigger();
    // The ellipse's bar has no radius boxes, so the radii are set while the rounded rectangle is
    // chosen. The template still hands them to the ellipse, as the last checks show.
    w.spin(RadiusX)->setValue(3);
    w.spin(RadiusY)->setValue(4);
    w.tool(ShapeType::Ellipse)->trigger();
    QVERIFY(w.choose(Anchor, 1));
    QVERIFY(w.choose(PenColor, QStringLiteral("blue")));
    w.spin(PenWidth)->setValue(2);
    QVERIFY(w.choose(PenStyle, 5));
    // The brush colour is left alone on purpose: the ellipse should inherit the blue picked for
    // the rectangle, now with the diagonal cross pattern.
    QVERIFY(w.choose(BrushStyle, 14));
    w.drag({ 200, 200 }, { 260, 240 });

    const QList<Shape> &shapes = w.canvas()->shapes;
    QCOMPARE(shapes.size(), 2);
    const Shape &rect = shapes.at(0);
    QCOMPARE(rect.type, ShapeType::Rect);
    QCOMPARE(rect.pen, QPen(QBrush(QColor(255, 0, 0)), 6, Qt::DashLine));
    QCOMPARE(rect.brush, QBrush(QColor(0, 0, 255), Qt::SolidPattern));
    // Still the starting radius, although the template's was set to 3 after this shape was drawn.
    QCOMPARE(rect.radiusX, 9);
    QCOMPARE(rect.ellipseAnchor, EllipseAnchor::Center);

    const Shape &ellipse = shapes.at(1);
    QCOMPARE(ellipse.type, ShapeType::Ellipse);
    QCOMPARE(ellipse.pen, QPen(QBrush(QColor(0, 0, 255)), 2, Qt::DashDotDotLine));
    QCOMPARE(ellipse.brush, QBrush(QColor(0, 0, 255), Qt::DiagCrossPattern));
    QCOMPARE(ellipse.ellipseAnchor, EllipseAnchor::Diagonal);
    QCOMPARE(ellipse.radiusX, 3);
    QCOMPARE(ellipse.radiusY, 4);

    // The filled rectangle shows on the canvas in its own colours.
    const QImage image = w.canvas()->grab().toImage();
    // The point (70, 50) is the middle of the rectangle dragged from (20, 20) to (120, 80), well
    // away from its outline and from the ellipse.
    QVERIFY(TestSupport::isNear(image.pixelColor(70, 50), QColor(0, 0, 255)));
}

void TestMainWindow::labelsNameTheirBoxes()
{
    Window w;
    // Between them these two tools show every pair: the ellipse adds the anchor to what the
    // rounded rectangle has.
    for (ShapeType tool : { ShapeType::RoundedRect, ShapeType::Ellipse }) {
        w.tool(tool)->trigger();
        const QList<QWidget *> widgets = w.propertyWidgets();
        // Labels and boxes alternate on the bar, so each step of two lands on a label with its box
        // right after it.
        for (int i = 0; i < widgets.size(); i += 2) {
            auto *label = qobject_cast<QLabel *>(widgets.at(i));
            QWidget *box = widgets.at(i + 1);
            QVERIFY(label);
            QCOMPARE(label->buddy(), box);
            // Drops the first and the last character of the label, so a text such as " A:" gives
            // the name "A". The check two lines on confirms that no leading space or trailing
            // colon is left.
            const QString name = label->text().mid(1).chopped(1);
            QCOMPARE(box->accessibleName(), name);
            QVERIFY(!name.startsWith(QLatin1Char(' ')) && !name.endsWith(QLatin1Char(':')));

            // What a screen reader on Linux reads: the label relation.
            QAccessibleInterface *boxInterface = QAccessible::queryAccessibleInterface(box);
            QVERIFY(boxInterface);
            QAccessibleInterface *labelInterface = QAccessible::queryAccessibleInterface(label);
            bool labelled = false;
            // A box may have several relations of this kind; it is enough that one of them leads
            // to the label beside it.
            for (const auto &relation : boxInterface->relations(QAccessible::Label))
                labelled = labelled || relation.first == labelInterface;
            QVERIFY2(labelled, qPrintable(name));
        }
    }
}

void TestMainWindow::cursorShowsAnArmedCanvas()
{
    Window w;
    DrawWidget *canvas = w.canvas();
    // A widget without a cursor of its own reports the inherited one, so the attribute is tested
    // as well as the shape: the cross has to be set on the canvas itself.
    const auto armed = [canvas] {
        return canvas->testAttribute(Qt::WA_SetCursor)
            && canvas->cursor().shape() == Qt::CrossCursor;
    };
    QVERIFY(!canvas->testAttribute(Qt::WA_SetCursor));
    w.tool(ShapeType::Rect)->trigger();
    QVERIFY(armed());
    w.tool(ShapeType::Ellipse)->trigger();
    QVERIFY(armed());
    w.tool(ShapeType::Ellipse)->trigger(); // unchecked
    QVERIFY(!canvas->testAttribute(Qt::WA_SetCursor));
    w.tool(ShapeType::Point)->trigger();
    QVERIFY(armed());
    // Undo disarms the canvas even though nothing has been drawn.
    w.undo()->trigger();
    QVERIFY(!canvas->testAttribute(Qt::WA_SetCursor));
    w.tool(ShapeType::Line)->trigger();
    QVERIFY(armed());
    w.clear()->trigger();
    QVERIFY(!canvas->testAttribute(Qt::WA_SetCursor));
}

void TestMainWindow::theCanvasCannotVanish()
{
    Window w;
    const QSize canvasAtStart = w.canvas()->size();
    // Far smaller than the contents can shrink to. The window's minimum has to hold the canvas at
    // 200 by 150 or more instead of letting the bars squeeze it out.
    w.window.resize(50, 40);
    QApplication::processEvents();
    QVERIFY2(w.canvas()->width() >= 200 && w.canvas()->height() >= 150,
        qPrintable(QStringLiteral("%1 x %2").arg(w.canvas()->width()).arg(w.canvas()->height())));
    w.window.resize(800, 600);
    QApplication::processEvents();
    // The squeeze must leave nothing behind: back at its first size, the window gives the canvas
    // exactly the size it had.
    QCOMPARE(w.canvas()->size(), canvasAtStart);
}

namespace {

// What a step may repaint of the canvas.
enum class Repaint { Nothing, TheUndoneShape, Everything };

} // namespace

// Needed for the data column of this type. It stands between two namespace blocks because the
// macro has to be used at global scope, and before the first addColumn with the type.
Q_DECLARE_METATYPE(Repaint)

void TestMainWindow::theCanvasKeepsItsSizeAsToolsChange_data()
{
    // Steps as WindowProbe::play takes them.
    QTest::addColumn<QStringList>("setUp");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Repaint>("repaint");

    // From no tool to the first, then from each tool to each other one.
    QStringList everyChange;
    for (int place : WindowProbe::everyToolChange())
        everyChange << WindowProbe::toolNames.at(place);
    QTest::newRow("from each tool to each other one")
        << QStringList() << everyChange << Repaint::Nothing;
    // Each tool from no tool, chosen and put down by its key or button.
    for (const char *way : { "key", "click" }) {
        // Each tool appears twice in a row: the first step chooses it and the second puts it down,
        // so the next tool always starts from none.
        QStringList steps;
        for (const QString &tool : WindowProbe::toolNames)
            steps << QLatin1String(way) + QLatin1Char(':') + tool
                  << QLatin1String(way) + QLatin1Char(':') + tool;
        QTest::addRow("each tool chosen and put down by %s", way)
            << QStringList() << steps << Repaint::Nothing;
    }
    // Mixes the ways of choosing. The last two steps choose the ellipse by its button and put it
    // down by its key, so both must share one state.
    QTest::newRow("a round of every tool")
        << QStringList()
        << QStringList { "rounded", "ellipse", "line", "rect", "point", "key:rounded",
               "click:ellipse", "key:ellipse" }
        << Repaint::Nothing;

    QTest::newRow("put down by undo of nothing")
        << QStringList { "rounded" } << QStringList { "u" } << Repaint::Nothing;
    // The undone drawing is one shape of the tool's kind, or one short stroke
    // that one undo takes back whole.
    for (const QString &tool : WindowProbe::toolNames) {
        QTest::addRow("%s put down by undo of a shape", qPrintable(tool))
            << QStringList { tool, "drag" } << QStringList { "u" } << Repaint::TheUndoneShape;
    }
    QTest::newRow("put down by Ctrl+Z")
        << QStringList { "ellipse", "drag" } << QStringList { "ctrl+z" } << Repaint::TheUndoneShape;
    // Clear may repaint the whole canvas, but only in a single paint.
    QTest::newRow("put down by clear")
        << QStringList { "rect", "drag" } << QStringList { "x" } << Repaint::Everything;
}

// The property tool bar keeps one width whatever it shows, so the canvas
// beside it never moves, and choosing or putting down a tool leaves every
// pixel of it as it is.
void TestMainWindow::theCanvasKeepsItsSizeAsToolsChange()
{
    QFETCH(QStringList, setUp);
    QFETCH(QStringList, steps);
    QFETCH(Repaint, repaint);
    Window w;
    // Steps that press keys rely on shortcuts, which work only in an active window.
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    DrawWidget *canvas = w.canvas();
    const QSize atStart = canvas->size();
    // The set-up runs before the counter is installed, so its own paints are not counted.
    QString problem = w.play(setUp);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(canvas->size(), atStart);
    // The union of what the set-up's shapes cover, collected now because the shapes are gone once
    // the undo step has run.
    QRegion undone;
    for (const Shape &shape : std::as_const(canvas->shapes))
        undone += paintedArea(shape);

    PaintCounter counter;
    canvas->installEventFilter(&counter);
    // The steps are played one at a time so that a size that changes and then changes back is
    // still caught.
    for (const QString &step : steps) {
        problem = w.play({ step });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(canvas->size(), atStart);
        // Every box the tool bar shows stands whole on it, none put away
        // behind its extension button.
        problem = w.hiddenBox();
        QVERIFY2(problem.isEmpty(), qPrintable(step + QStringLiteral(": ") + problem));
    }
    canvas->removeEventFilter(&counter);
    switch (repaint) {
    case Repaint::Nothing:
        QVERIFY2(
            counter.painted.isEmpty(), qPrintable(QStringLiteral("%1 paints").arg(counter.paints)));
        break;
    case Repaint::TheUndoneShape:
        QVERIFY(canvas->shapes.isEmpty());
        // Without this check the next one would pass even if nothing had been repainted, since an
        // empty region lies within any other.
        QVERIFY(!counter.painted.isEmpty());
        // Subtracting the undone shapes' area leaves only what was painted outside it, so an empty
        // rest means that the repaint stayed within bounds.
        QVERIFY((counter.painted - undone).isEmpty());
        break;
    case Repaint::Everything:
        QCOMPARE(counter.paints, 1);
        break;
    }
    TestSupport::takeDebugLines();
}

void TestMainWindow::theBarFollowsAnotherFontOrStyle_data()
{
    QTest::addColumn<QString>("styleBefore");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("style");
    QTest::addColumn<Qt::ToolBarArea>("area");
    QTest::addColumn<QString>("styleSheet");
    const int size = QApplication::font().pointSize();
    const auto right = Qt::RightToolBarArea;
    const QString none;
    QTest::newRow("a larger font") << none << size * 3 / 2 << none << right << none;
    QTest::newRow("a smaller font") << none << size * 2 / 3 << none << right << none;
    QTest::newRow("a style sheet")
        << none << 0 << none << right << QStringLiteral("QLabel, QComboBox { font-size: 30px }");
    // A label, not a box, is then the widest of a pair.
    QTest::newRow("a style sheet for the labels")
        << none << 0 << none << right << QStringLiteral("QLabel { font-size: 30px }");
    QTest::newRow("a style sheet for one label, picked by its text")
        << none << 0 << none << right
        << QStringLiteral("QLabel[text=\" 圆首笔位置:\"] { font-size: 40px }");
    // Either way round: the bars of the two styles take different room.
    const QString fusion = QStringLiteral("Fusion");
    const QString windows = QStringLiteral("Windows");
    QTest::newRow("Fusion to Windows") << fusion << 0 << windows << right << none;
    QTest::newRow("Windows to Fusion") << windows << 0 << fusion << right << none;
    QTest::newRow("docked across the top") << none << 0 << none << Qt::TopToolBarArea << none;
}

// A font or style that the desktop changes while the program runs gives the
// pairs another size, and a bar docked across the window lies the other way;
// the bar takes the new widest pair, as a window opened under the change
// does, and again keeps it, holding nothing but the pairs it shows.
void TestMainWindow::theBarFollowsAnotherFontOrStyle()
{
    QFETCH(QString, styleBefore);
    QFETCH(int, pointSize);
    QFETCH(QString, style);
    QFETCH(Qt::ToolBarArea, area);
    QFETCH(QString, styleSheet);
    const QFont font = QApplication::font();
    const QString styleAtStart = QApplication::style()->objectName();
    const auto restore = qScopeGuard([&] {
        QApplication::setFont(font);
        QApplication::setStyle(styleAtStart);
        qApp->setStyleSheet(QString());
    });
    for (const QString &name : { styleBefore, style })
        QVERIFY(name.isEmpty() || QStyleFactory::keys().contains(name, Qt::CaseInsensitive));
    if (!styleBefore.isEmpty())
        QApplication::setStyle(styleBefore);
    Window w;
    w.tool(ShapeType::Line)->trigger();
    QApplication::processEvents();
    QToolBar *bar = w.propertyBar();
    if (pointSize > 0) {
        QFont changed = font;
        changed.setPointSize(pointSize);
        QApplication::setFont(changed);
    } else if (!style.isEmpty()) {
        QApplication::setStyle(style);
    } else if (!styleSheet.isEmpty()) {
        qApp->setStyleSheet(styleSheet);
    } else {
        w.window.addToolBar(area, bar);
    }
    // The window hears of the change in the next pass of the event loop, and
    // lays itself out again over a pass or two more.
    QApplication::processEvents();
    const auto laidOut = [&] {
        const QWidget *middle = w.window.centralWidget();
        const bool besideTheMiddle = area == Qt::TopToolBarArea
            ? bar->geometry().bottom() + 1 == middle->y()
            : middle->geometry().right() + 1 == bar->x()
                && bar->geometry().right() + 1 == w.window.width();
        return besideTheMiddle && w.canvas()->geometry() == middle->layout()->contentsRect();
    };
    QTRY_VERIFY(laidOut());
    const auto across = [bar](QSize size) {
        return bar->orientation() == Qt::Vertical ? size.width() : size.height();
    };
    {
        Window opened;
        if (area != Qt::RightToolBarArea)
            opened.window.addToolBar(area, opened.propertyBar());
        QCOMPARE(across(bar->minimumSize()), across(opened.propertyBar()->minimumSize()));
    }

    // Across the bar: the status bar below takes the new font's height only
    // with its next message.
    DrawWidget *canvas = w.canvas();
    const QSize canvasSize = canvas->size();
    int widestShown = 0;
    using S = ShapeType;
    for (ShapeType tool : { S::RoundedRect, S::Ellipse, S::Rect, S::Point, S::Point }) {
        w.tool(tool)->trigger();
        QApplication::processEvents();
        QCOMPARE(across(canvas->size()), across(canvasSize));
        widestShown = qMax(widestShown, across(bar->sizeHint()));
        // Along a bar across the window the pairs may be more than its width
        // holds, and the rest go behind its extension button.
        const QString hidden = bar->orientation() == Qt::Vertical ? w.hiddenBox() : QString();
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
        const QList<QWidget *> shown = w.propertyWidgets();
        for (QWidget *control : shown)
            QVERIFY(control->width() >= control->sizeHint().width());
        QCOMPARE(bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).size(),
            shown.size() / 2);
    }
    // Between them the tools show every pair: the bar takes the room the
    // widest needs, no more and no less.
    QCOMPARE(across(bar->minimumSize()), widestShown);
    TestSupport::takeDebugLines();
}

void TestMainWindow::undo_data()
{
    QTest::addColumn<QList<Shape>>("drawing");
    QTest::addColumn<QList<int>>("sizesAfterEachUndo");

    const Shape line = shapeOfType(ShapeType::Line);
    const Shape rect = shapeOfType(ShapeType::Rect);
    const Shape point = shapeOfType(ShapeType::Point);
    // Undo on an empty drawing does nothing, however often it is repeated.
    QTest::newRow("empty") << QList<Shape>() << QList<int> { 0, 0 };
    // One undo takes at most 10 points from the end of a run: 26 shapes become 16, then 6. The
    // next takes the 5 points left and stops at the line, leaving 1, and the last takes the line.
    QTest::newRow("line and 25 points")
        << (QList<Shape> { line } + repeated(25, point)) << QList<int> { 16, 6, 1, 0 };
    QTest::newRow("rectangle and 10 points")
        << (QList<Shape> { rect } + repeated(10, point)) << QList<int> { 1, 0 };
    // Neighbouring points carry no mark of where one stroke ends, so both strokes count as one run
    // of 7 and go together.
    QTest::newRow("strokes of 4 and 3 points") << repeated(7, point) << QList<int> { 0 };
    // A shape that is not a point goes alone, leaving the 3 points behind it for the second undo.
    QTest::newRow("points before a rectangle")
        << QList<Shape> { point, point, point, rect } << QList<int> { 3, 0 };
    QTest::newRow("each kind") << QList<Shape> { shapeOfType(ShapeType::Ellipse), line, rect,
        shapeOfType(ShapeType::RoundedRect) }
                               << QList<int> { 3, 2, 1, 0 };
}

void TestMainWindow::undo()
{
    QFETCH(QList<Shape>, drawing);
    QFETCH(QList<int>, sizesAfterEachUndo);
    Window w;
    // The drawing is put in place directly, which gives exact runs of points without depending on
    // how many a drag would record.
    w.canvas()->shapes = drawing;
    for (int size : sizesAfterEachUndo) {
        // Each undo puts the tool down, so a tool is chosen again every time; otherwise the reset
        // check would have nothing to prove after the first round.
        w.tool(ShapeType::Point)->trigger();
        w.undo()->trigger();
        QCOMPARE(w.canvas()->shapes.size(), size);
        VERIFY_RESET(w);
    }
}

void TestMainWindow::clear_data()
{
    QTest::addColumn<int>("shapes");
    QTest::newRow("empty drawing") << 0;
    QTest::newRow("full drawing") << 300;
}

void TestMainWindow::clear()
{
    QFETCH(int, shapes);
    Window w;
    w.tool(ShapeType::Rect)->trigger();
    // The starting x runs through 0 to 199 and then begins again, so each drag still covers some
    // distance to (300, 200).
    for (int i = 0; i < shapes; ++i)
        w.drag({ i % 200, 10 }, { 300, 200 });
    w.tool(ShapeType::Point)->trigger();
    w.clear()->trigger();

    QVERIFY(w.canvas()->shapes.isEmpty());
    VERIFY_RESET(w);
    // Clear also disarms the canvas, so this drag must leave the drawing empty.
    w.drag({ 10, 10 }, { 50, 50 });
    QVERIFY(w.canvas()->shapes.isEmpty());
}

void TestMainWindow::commandsRepaintTheCanvasOnce_data()
{
    QTest::addColumn<bool>("undo");
    QTest::newRow("undo") << true;
    QTest::newRow("clear") << false;
}

void TestMainWindow::commandsRepaintTheCanvasOnce()
{
    QFETCH(bool, undo);
    Window w;
    w.tool(ShapeType::Rect)->trigger();
    w.drag({ 10, 10 }, { 50, 50 });
    // With no tool selected the command leaves the tool bars as they are, so
    // nothing but the command itself can repaint the canvas.
    w.tool(ShapeType::Rect)->trigger();
    // Delivers the paints still pending from the drag and the tool change, so that the counter
    // starts from a quiet canvas.
    QApplication::processEvents();
    PaintCounter counter;
    w.canvas()->installEventFilter(&counter);

    (undo ? w.undo() : w.clear())->trigger();
    QVERIFY(w.canvas()->shapes.isEmpty());
    // The shapes are gone at once, but painting waits for the event loop. A count above 0 here
    // would mean that the command paints synchronously.
    QCOMPARE(counter.paints, 0);
    QApplication::processEvents();
    // Several requests made by one command are merged into a single paint event.
    QCOMPARE(counter.paints, 1);
}

void TestMainWindow::controlZUndoes()
{
    Window w;
    w.window.activateWindow();
    // The shortcut is delivered only to the active window, so the test waits for it before
    // pressing a key.
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.tool(ShapeType::Rect)->trigger();
    w.drag({ 10, 10 }, { 50, 50 });
    w.drag({ 60, 60 }, { 90, 90 });
    QTest::keyClick(&w.window, Qt::Key_Z, Qt::ControlModifier);
    // Only the second rectangle is taken back, and the next check shows that the shortcut also
    // puts the tool down, as the undo button does.
    QCOMPARE(w.canvas()->shapes.size(), 1);
    QVERIFY(w.checkedTools().isEmpty());
}

namespace {

// What the user sees of each action: its icon at the tool bar's size.
QVector<QImage> iconPictures(const WindowProbe &w)
{
    QVector<QImage> pictures;
    // The separator has no picture and is skipped. The fixed image format lets the caller compare
    // alpha and colour pixel by pixel, whatever format the pixmaps use.
    for (QAction *action : w.actions()) {
        if (!action->isSeparator())
            pictures << action->icon()
                            .pixmap(w.toolBar()->iconSize())
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    }
    return pictures;
}

} // namespace

// A desktop switched to dark mode and back while the program runs: the
// canvas and the icons follow at once, both ways, and the drawing stays.
void TestMainWindow::followsTheDesktopBetweenLightAndDark()
{
    const QPalette light = QApplication::palette();
    // Puts the light palette back even when a check fails halfway, so later tests do not run in
    // the dark one.
    const auto restore = qScopeGuard([&light] { QApplication::setPalette(light); });
    Window w;
    w.tool(ShapeType::Rect)->trigger();
    w.drag({ 20, 20 }, { 120, 90 });
    // Putting the tool down empties the property bar and disarms the canvas, so the pictures below
    // differ only by palette.
    w.tool(ShapeType::Rect)->trigger();
    QApplication::processEvents();
    const QList<Shape> drawing = w.canvas()->shapes;
    const QImage lightCanvas = w.canvas()->grab().toImage();
    const QVector<QImage> lightIcons = iconPictures(w);
    // The point (5, 5) lies outside the rectangle that starts at (20, 20), so it shows the bare
    // ground.
    QCOMPARE(lightCanvas.pixelColor(5, 5), light.color(QPalette::Window));
    PaintCounter counter;
    w.canvas()->installEventFilter(&counter);

    const QPalette dark = TestSupport::darkPalette();
    QApplication::setPalette(dark);
    QApplication::processEvents();
    // The change may need more than one pass of the event loop to reach the canvas, so this waits
    // for a paint instead of expecting it at once.
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(w.canvas()->shapes.size(), drawing.size());
    const QImage darkCanvas = w.canvas()->grab().toImage();
    // Under the dark palette the ground turns white instead of following the window colour, which
    // keeps the drawing's black lines readable.
    QCOMPARE(darkCanvas.pixelColor(5, 5), QColor(Qt::white));
    // The black 1 px outline still shows, half covering two rows of pixels.
    QVERIFY(darkCanvas.pixelColor(70, 20).lightness() < 140);
    // The top edge runs along y = 20, so with soft edges it darkens rows 19 and 20 by half each.
    // Half black on white is a lightness of about 127, under the limit of 140.
    QVERIFY(darkCanvas.pixelColor(70, 19).lightness() < 140);
    const QVector<QImage> darkIcons = iconPictures(w);
    QCOMPARE(darkIcons.size(), lightIcons.size());
    const QRgb ink = dark.color(QPalette::ButtonText).rgb();
    for (int i = 0; i < darkIcons.size(); ++i) {
        const QImage &was = lightIcons.at(i);
        const QImage &now = darkIcons.at(i);
        QCOMPARE(now.size(), was.size());
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                // The same shape and soft edges, in the palette's text colour.
                QVERIFY(qAbs(qAlpha(now.pixel(x, y)) - qAlpha(was.pixel(x, y))) <= 1);
                // Colour is compared only where the pixel is at least half opaque: with low alpha,
                // rounding distorts the stored colour too much for a tolerance of 2.
                if (qAlpha(now.pixel(x, y)) >= 128)
                    QVERIFY(TestSupport::isNear(QColor(now.pixel(x, y)).toRgb(), QColor(ink), 2));
            }
        }
    }

    // Starts the count afresh, or the paints from the dark phase would satisfy the wait below
    // straight away.
    counter.paints = 0;
    QApplication::setPalette(light);
    QApplication::processEvents();
    QTRY_VERIFY(counter.paints > 0);
    // The way back has to be exact: the canvas and the icons must match the first pictures pixel
    // for pixel, with no tolerance.
    QCOMPARE(w.canvas()->grab().toImage(), lightCanvas);
    QCOMPARE(iconPictures(w), lightIcons);
}

// The generated .moc file is included after this because the Q_OBJECT class is defined in a source
// file and not in a header; its meta-object code needs the full class above.
MIRVALE_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
