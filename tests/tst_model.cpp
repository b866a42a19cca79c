// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "drawwidget.h"
#include "model/model.h"
#include "repaintwatch.h"
#include "testsupport.h"
#include "windowprobe.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QToolBar>

#include <functional>

// Random user sessions played on a real window and on the reference model
// side by side, comparing everything observable after every step, the
// canvas's partial repaints included. A
// mismatch is reported with its seed and the shortest sequence found that
// still shows it.
//
// MIRVALE_MODEL_SEQUENCES, MIRVALE_MODEL_STEPS and MIRVALE_MODEL_SEED set how
// many sessions of how many steps run, and from which seed.

namespace {

// Plays random editing sessions, made up a batch at a time from the reference model's current
// state. Each action goes to the window through its widgets and mouse events and then to the
// model; the repaint check comes next, and the state comparison follows if that finds nothing. The
// live session and replay() share apply() and compare(), so both judge an action the same way.
// When a session fails, its recorded actions are cut down by replaying shorter lists on new
// windows and models, and what remains is printed through Action::describe().
struct Action
{
    // The order matters: isMouse() tests the range from Press to DoubleClick, SessionMaker adds 0
    // to 3 to Press to pick a mouse action, and describe() indexes its names by kind.
    enum Kind { Tool, Press, Move, Release, DoubleClick, Choose, SetSpin, TypeSpin, Undo, Clear };
    Kind kind;
    // What a and b hold depends on the kind: a tool's number in a alone, a canvas position for
    // mouse actions, or a property pair and its value. Undo and Clear use neither.
    int a = 0;
    int b = 0;
    // Sent to the canvas only. The model's mouse calls take no button, so every button is expected
    // to have the same effect.
    Qt::MouseButton button = Qt::LeftButton;

    bool isMouse() const { return kind >= Press && kind <= DoubleClick; }
    // Whether the canvas repaints all the action changes on it.
    bool repaintsChanges() const { return isMouse() || kind == Undo || kind == Clear; }
    bool isPress() const { return kind == Press || kind == DoubleClick; }

    QString describe() const
    {
        // One name for each Kind, in the order of the enumeration; a new kind needs its name at
        // the same place.
        static const char *const names[] = { "tool", "press", "move", "release", "double-click",
            "choose", "set spin", "type in spin", "undo", "clear" };
        QString text = QLatin1String(names[kind]);
        switch (kind) {
        case Tool:
            return text + QStringLiteral(" %1").arg(a);
        case Press:
        case Move:
        case Release:
        case DoubleClick:
            return text + QStringLiteral(" (%1, %2) button %3").arg(a).arg(b).arg(int(button));
        case Choose:
        case SetSpin:
        case TypeSpin:
            return text + QStringLiteral(" pair %1 value %2").arg(a).arg(b);
        case Undo:
        case Clear:
            return text;
        }
        return text;
    }
};

// Reduces a canvas shape to the model's plain numbers, so that one == compares them. Enumerations
// become ints, so the model's numbers must follow the order of the enumerators. Of the pen only
// colour, width and style are carried over; cap and join are not compared.
Model::Shape observed(const Shape &shape)
{
    Model::Shape s;
    s.type = int(shape.type);
    s.x1 = shape.x1;
    s.y1 = shape.y1;
    s.x2 = shape.x2;
    s.y2 = shape.y2;
    s.pen = { shape.pen.color().rgba(), shape.pen.width(), int(shape.pen.style()) };
    s.brush = { shape.brush.color().rgba(), int(shape.brush.style()) };
    s.anchor = int(shape.ellipseAnchor);
    s.radiusX = shape.radiusX;
    s.radiusY = shape.radiusY;
    return s;
}

// Everything a user can observe, compared; an empty answer means they agree.
QString compare(const Model::Board &model, const WindowProbe &window)
{
    const DrawWidget *canvas = window.canvas();
    // Has to come before the loop, which indexes both lists by the canvas's count.
    if (canvas->shapes.size() != int(model.shapes.size()))
        return QStringLiteral("the drawing holds %1 shapes, the model %2")
            .arg(canvas->shapes.size())
            .arg(model.shapes.size());
    for (int i = 0; i < canvas->shapes.size(); ++i) {
        const Model::Shape actual = observed(canvas->shapes.at(i));
        if (!(actual == model.shapes.at(size_t(i))))
            return QStringLiteral("shape %1 is %2, the model's %3")
                .arg(i)
                .arg(actual.toString(), model.shapes.at(size_t(i)).toString());
    }
    const Model::Shape current = observed(canvas->current);
    if (!(current == model.current))
        return QStringLiteral("current is %1, the model's %2")
            .arg(current.toString(), model.current.toString());
    // The model numbers the tools in their order on the tool bar.
    for (int tool = 0; tool < 5; ++tool) {
        // The text tells the window's state, which on a mismatch is the opposite of the model's:
        // if the model has tool 2 checked, the report reads "tool 2 is not checked".
        if (window.tool(WindowProbe::tools[tool])->isChecked() != model.checked[tool])
            return QStringLiteral("tool %1 is %2checked")
                .arg(tool)
                .arg(QLatin1String(model.checked[tool] ? "not " : ""));
    }

    const QList<QWidget *> widgets = window.propertyWidgets();
    // Each shown pair takes two widgets, a label and then its box, so the box of the pair at index
    // 1 is widget 3. The count is settled here because the loop below indexes by it.
    if (widgets.size() != 2 * int(model.shown.size()) || widgets.contains(nullptr))
        return QStringLiteral("the property tool bar holds %1 widgets for %2 pairs")
            .arg(widgets.size())
            .arg(model.shown.size());
    const QStringList labels = window.propertyLabels();
    for (size_t i = 0; i < model.shown.size(); ++i) {
        const int pair = model.shown[i];
        if (labels.value(int(i)) != PropertyPairs::label(pair))
            return QStringLiteral("pair %1 on the tool bar reads '%2', not '%3'")
                .arg(i)
                .arg(labels.value(int(i)), PropertyPairs::label(pair));
        QWidget *box = widgets.at(int(2 * i + 1));
        // Stays in place if the box is neither a combo box nor a spin box. It can't be -1, which a
        // combo box gives when no item is selected.
        int value = -1000;
        if (auto *combo = qobject_cast<QComboBox *>(box)) {
            value = combo->currentIndex();
            if (combo->count() != Model::itemCount(pair))
                return QStringLiteral("box of pair %1 holds %2 items")
                    .arg(pair)
                    .arg(combo->count());
        } else if (auto *spin = qobject_cast<QSpinBox *>(box)) {
            value = spin->value();
        }
        if (value != model.value[pair])
            return QStringLiteral("box of pair %1 shows %2, the model %3")
                .arg(pair)
                .arg(value)
                .arg(model.value[pair]);
    }
    if (window.message() != TestSupport::tipText(model.tip))
        return QStringLiteral("the status bar reads '%1', the model tip %2")
            .arg(window.message())
            .arg(model.tip);
    return QString();
}

// Plays one action on both; what went wrong with the canvas's repaints, or nothing.
QString apply(
    const Action &action, Model::Board &model, WindowProbe &window, RepaintWatch &repaints)
{
    DrawWidget *canvas = window.canvas();
    // Means a position only for the mouse kinds; the other cases use a and b directly.
    const QPoint at(action.a, action.b);
    switch (action.kind) {
    case Action::Tool:
        window.tool(WindowProbe::tools[action.a])->trigger();
        model.clickTool(action.a);
        break;
    case Action::Press:
        TestSupport::sendMouse(canvas, QEvent::MouseButtonPress, at, action.button, action.button);
        model.press(at.x(), at.y());
        break;
    case Action::Move:
        // As in Qt's own mouse events, a move is caused by no button but carries the one held
        // down, while a release names its button and leaves none held.
        TestSupport::sendMouse(canvas, QEvent::MouseMove, at, Qt::NoButton, action.button);
        model.move(at.x(), at.y());
        break;
    case Action::Release:
        TestSupport::sendMouse(canvas, QEvent::MouseButtonRelease, at, action.button, Qt::NoButton);
        model.release(at.x(), at.y());
        break;
    case Action::DoubleClick:
        TestSupport::sendMouse(
            canvas, QEvent::MouseButtonDblClick, at, action.button, action.button);
        model.doubleClick(at.x(), at.y());
        break;
    case Action::Choose:
        // The box can be missing in a replay: once shrink() has left out the click on a tool, the
        // pair may not be shown. The window is then left alone, but the model still gets the call.
        if (QComboBox *box = window.combo(action.a))
            WindowProbe::choose(box, action.b);
        model.choose(action.a, action.b);
        break;
    case Action::SetSpin:
        // QSpinBox::setValue() brings a number outside the box's range to the nearest end, so the
        // model has to arrive at the same number from the raw one.
        if (QSpinBox *spin = window.spin(action.a))
            spin->setValue(action.b);
        model.setSpin(action.a, action.b);
        break;
    case Action::TypeSpin:
        if (QSpinBox *spin = window.spin(action.a)) {
            // With the old number selected, the first digit replaces it. Typing 42 thus enters 4
            // and then 42, which are the two calls the model gets below.
            spin->selectAll();
            QTest::keyClicks(spin, QString::number(action.b));
        }
        // Each keystroke that leaves a number in the box sets that number.
        for (int digits = 1; digits <= QString::number(action.b).size(); ++digits)
            model.setSpin(action.a, QString::number(action.b).left(digits).toInt());
        break;
    case Action::Undo:
        window.undo()->trigger();
        model.undo();
        break;
    case Action::Clear:
        window.clear()->trigger();
        model.clear();
        break;
    }
    using Step = RepaintWatch::Step;
    // A press or double-click also counts as a change, so it has to be tested first to be checked
    // as Step::Press. Tool clicks and property edits end up as Step::Other.
    return repaints.check(action.isPress() ? Step::Press
            : action.repaintsChanges()     ? Step::Change
                                           : Step::Other);
}

// A session, made up as it goes from the model's state, so that choices go to
// boxes that are shown.
class SessionMaker
{
public:
    // The seed fixes the row of random draws, but the actions also depend on the canvas size and
    // on the model's state at each call.
    SessionMaker(quint32 seed, QSize canvas)
        : random(seed)
        , area(canvas)
    { }

    // Returns one action or a whole drag. With pairs shown, 30 rolls in 100 click a tool, 28 drag,
    // 15 send a lone mouse event, 17 edit a property, 7 undo and 3 clear.
    QVector<Action> next(const Model::Board &model)
    {
        const int roll = pick(100);
        if (roll < 12)
            return { { Action::Tool, pick(5) } };
        if (roll < 40)
            return drag();
        // A lone event out of any order, such as a release without a press. Its x and y come from
        // two separate calls of position(), so one may lie inside the canvas and the other far
        // outside.
        if (roll < 55)
            return { { Action::Kind(Action::Press + pick(4)), position().x(), position().y(),
                button() } };
        // When no pair is shown, rolls 55 to 71 fall through to the tool click below, which raises
        // its share from 30 to 47 in 100.
        if (roll < 72 && !model.shown.empty()) {
            const int pair = model.shown[size_t(pick(int(model.shown.size())))];
            if (Model::isCombo(pair)) {
                // Now and then the item the box shows already.
                const int index = pick(5) == 0 ? model.value[pair] : pick(Model::itemCount(pair));
                return { { Action::Choose, pair, index } };
            }
            // A typed number stays within the pair's range, both ends included: for 1 to 99,
            // pick(99) gives 0 to 98, and adding the minimum gives 1 to 99.
            if (pick(3) == 0)
                return { { Action::TypeSpin, pair,
                    Model::minimum(pair)
                        + pick(Model::maximum(pair) - Model::minimum(pair) + 1) } };
            // Gives -10 to 119 whatever the pair's own minimum and maximum are, so that limiting a
            // value is tested too.
            return { { Action::SetSpin, pair, pick(130) - 10 } };
        }
        if (roll < 90)
            return { { Action::Tool, pick(5) } };
        if (roll < 97)
            return { { Action::Undo } };
        return { { Action::Clear } };
    }

private:
    // Gives 0 to bound - 1, so bound must be positive; next() therefore checks that some pair is
    // shown before it picks one.
    int pick(int bound) { return int(random.bounded(quint32(bound))); }

    Qt::MouseButton button()
    {
        // The left button is listed twice, so it comes up half the time and the other two a
        // quarter each.
        const Qt::MouseButton buttons[]
            = { Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton };
        return buttons[pick(4)];
    }

    QPoint position()
    {
        // Of 20 rolls, 12 land on the canvas, 4 within about 100 pixels around it or on it, 2
        // exactly at its corners or just past them, and 2 far away.
        const int roll = pick(20);
        if (roll < 12)
            return { pick(area.width()), pick(area.height()) };
        if (roll < 16)
            return { pick(area.width() + 200) - 100, pick(area.height() + 200) - 100 };
        if (roll < 18) {
            const QPoint edges[]
                = { { -1, -1 }, { 0, 0 }, { -1, 5 }, { area.width(), area.height() } };
            return edges[pick(4)];
        }
        // As far as a pointer reaches on a wide desktop. At 30000, past any
        // screen, Qt 6 anti-aliases the cut edge of a wide line by where the
        // repaint clips it, up to 25 levels.
        const int far[] = { -8000, 8000 };
        // The x is far off each time; the y is far off in half the cases and level with the canvas
        // in the rest.
        return { far[pick(2)], pick(2) ? far[pick(2)] : pick(area.height()) };
    }

    QVector<Action> drag()
    {
        const Qt::MouseButton b = button();
        QVector<Action> steps;
        QPoint at = position();
        steps.push_back({ Action::Press, at.x(), at.y(), b });
        // Up to five moves, or none, which makes a plain click. Seven in eight go at most 20
        // pixels along each axis from the last point, and the rest jump to a new position.
        for (int i = pick(6); i > 0; --i) {
            at = pick(8) ? at + QPoint(pick(41) - 20, pick(41) - 20) : position();
            steps.push_back({ Action::Move, at.x(), at.y(), b });
        }
        steps.push_back({ Action::Release, at.x(), at.y(), b });
        return steps;
    }

    QRandomGenerator random;
    QSize area;
};

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    // An unset variable, text that is no number, zero and negative numbers all give the fallback,
    // so a seed of 0 can't be asked for.
    return ok && value > 0 ? value : fallback;
}

} // namespace

class TestModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::installMessageLog(); }
    void cleanup() { VERIFY_NO_WARNINGS(); }
    void randomSessionsAgreeWithTheModel();

private:
    // Plays the actions on a fresh window and model; the first disagreement, or nothing.
    QString replay(const QVector<Action> &actions, int *failedStep = nullptr);
    QVector<Action> shrink(QVector<Action> actions);
};

// Stops at the first problem and stores its step, counted from 0, in failedStep. Without a problem
// failedStep keeps the caller's value.
QString TestModel::replay(const QVector<Action> &actions, int *failedStep)
{
    WindowProbe window;
    Model::Board model;
    // Declared after the window, so it is destroyed before the window whose canvas it was given.
    RepaintWatch repaints(window.canvas());
    for (int step = 0; step < actions.size(); ++step) {
        QString problem = apply(actions.at(step), model, window, repaints);
        if (problem.isEmpty())
            problem = compare(model, window);
        if (!problem.isEmpty()) {
            if (failedStep)
                *failedStep = step;
            return problem;
        }
    }
    TestSupport::takeDebugLines();
    return QString();
}

// Leaves out ever smaller runs of actions as long as a disagreement remains.
QVector<Action> TestModel::shrink(QVector<Action> actions)
{
    // Any subset of the actions can be replayed, since each carries its own numbers. The run
    // length is halved each round: 200 actions are tried in runs of 100, 50, 25, 12, 6, 3 and 1.
    // Any disagreement counts, even another than the first one, and each length gets a single
    // pass, so the result may not be the shortest possible.
    for (int chunk = actions.size() / 2; chunk >= 1; chunk /= 2) {
        // After a run is removed, start stays, because the next actions have moved into its place.
        // A tail shorter than the run is left for smaller ones: with 7 actions and runs of 3, the
        // last action is tried only at length 1.
        for (int start = 0; start + chunk <= actions.size();) {
            QVector<Action> shorter = actions;
            shorter.remove(start, chunk);
            if (!replay(shorter).isEmpty())
                actions = shorter;
            else
                start += chunk;
        }
    }
    return actions;
}

void TestModel::randomSessionsAgreeWithTheModel()
{
    // Thirty sessions catch every fault seeded against the model so far, the
    // last of them in the fifteenth; a soak sets more.
    const int sequences = environmentNumber("MIRVALE_MODEL_SEQUENCES", 30);
    const int steps = environmentNumber("MIRVALE_MODEL_STEPS", 200);
    const int firstSeed = environmentNumber("MIRVALE_MODEL_SEED", 20261216);

    for (int sequence = 0; sequence < sequences; ++sequence) {
        // Each session has its own seed, so a failing one can be played alone by setting
        // MIRVALE_MODEL_SEED to the reported seed and MIRVALE_MODEL_SEQUENCES to 1, with the
        // number of steps unchanged.
        const quint32 seed = quint32(firstSeed + sequence);
        WindowProbe window;
        Model::Board model;
        RepaintWatch repaints(window.canvas());
        SessionMaker maker(seed, window.canvas()->size());
        QVector<Action> played;
        // The untouched window must already agree with a new model, or no action is played.
        QString problem = compare(model, window);
        // The limit is tested between batches only. A drag has up to seven actions, so a session
        // can run up to six past it.
        while (problem.isEmpty() && played.size() < steps) {
            for (const Action &action : maker.next(model)) {
                // Recorded before it is played, so that a failing action is the last in the list
                // and replay() gets to it.
                played.push_back(action);
                problem = apply(action, model, window, repaints);
                if (problem.isEmpty())
                    problem = compare(model, window);
                if (!problem.isEmpty())
                    break;
            }
        }
        TestSupport::takeDebugLines();
        if (problem.isEmpty())
            continue;

        const QVector<Action> shortest = shrink(played);
        int failedStep = -1;
        // Played once more for the step and text of the shortened list, which may differ from the
        // problem first seen; the report gives both.
        const QString shrunkProblem = replay(shortest, &failedStep);
        QStringList report;
        report << QStringLiteral("seed %1, after %2 steps: %3")
                      .arg(seed)
                      .arg(played.size())
                      .arg(problem)
               << QStringLiteral("shortest sequence found (%1 steps, fails at step %2: %3):")
                      .arg(shortest.size())
                      .arg(failedStep + 1)
                      .arg(shrunkProblem);
        for (int i = 0; i < shortest.size(); ++i)
            report << QStringLiteral("  %1. %2").arg(i + 1).arg(shortest.at(i).describe());
        // QFAIL returns from the test, so the sessions after the first failing one are not played.
        QFAIL(qPrintable(report.join(QLatin1Char('\n'))));
    }
}

MIRVALE_TEST_MAIN(TestModel)
#include "tst_model.moc"
