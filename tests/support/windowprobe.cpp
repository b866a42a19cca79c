// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "windowprobe.h"

#include "drawwidget.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

// Drives a main window through its tool bars, combo boxes and canvas, and reads back what they
// show. Widgets are looked up anew at each call, by object name or by the text on them, so a
// property tool bar that changes its contents is followed without any stored pointers. A property
// box is found through the label in front of it, which is why the label texts here must match the
// window's exactly, leading space included. Scripted steps go through the same lookups and let the
// event loop run after each one.
QString PropertyPairs::label(int pair)
{
    static const char *const labels[count] = { " 画笔颜色:", " 画笔粗细:", " 画笔样式:",
        " 画刷颜色:", " 画刷样式:", " 圆首笔位置:", " 圆角半径x:", " 圆角半径y:" };
    return QString::fromUtf8(labels[pair]);
}

WindowProbe::WindowProbe(Show show)
{
    // The attribute has to be set before show(), which would otherwise put the window on the
    // screen.
    if (show == Show::OffScreen)
        window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    // An off-screen window is never exposed, so it counts as up without waiting.
    exposed = show == Show::OffScreen || QTest::qWaitForWindowExposed(&window);
    QApplication::processEvents();
    // Drops the debug lines written while the window started, so that a test reads only those its
    // own steps cause.
    TestSupport::takeDebugLines();
}

QWidget *WindowProbe::button(QAction *action) const
{
    return toolBar()->widgetForAction(action);
}

QAction *WindowProbe::action(const QToolBar *bar, const QString &text)
{
    for (QAction *candidate : bar->actions()) {
        // text() returns a copy, so removing the marks leaves the action itself unchanged: "&Open"
        // matches "Open" and keeps its mnemonic.
        if (candidate->text().remove(QLatin1Char('&')) == text)
            return candidate;
    }
    return nullptr;
}

QString WindowProbe::toolText(ShapeType shape)
{
    switch (shape) {
    case ShapeType::Line:
        return QStringLiteral("直线、点");
    case ShapeType::Rect:
        return QStringLiteral("矩形");
    case ShapeType::RoundedRect:
        return QStringLiteral("圆角矩形、圆、弧对边矩形");
    case ShapeType::Ellipse:
        return QStringLiteral("圆形");
    case ShapeType::Point:
        return QStringLiteral("点、自由画");
    case ShapeType::None:
        break;
    }
    return QString();
}

QString WindowProbe::debugLine(ShapeType tool)
{
    // The distance from the start of tools is the number in the line: Rect gives 1. A shape
    // without a tool, such as None, is not found and gives 5, the size of the array.
    const auto place = std::find(tools.begin(), tools.end(), tool);
    return QStringLiteral("图形索引: %1").arg(place - tools.begin());
}

char *toString(ShapeType shape)
{
    const QString text = WindowProbe::toolText(shape);
    // QTest releases the result with delete[], which fits the array that qstrdup allocates.
    return qstrdup(text.isEmpty() ? "no shape" : text.toUtf8().constData());
}

QList<ShapeType> WindowProbe::checkedTools() const
{
    QList<ShapeType> checked;
    for (ShapeType shape : tools) {
        if (tool(shape)->isChecked())
            checked << shape;
    }
    return checked;
}

DrawWidget *WindowProbe::canvas() const
{
    return window.findChild<DrawWidget *>(QStringLiteral("widget"));
}

QToolBar *WindowProbe::toolBar(const char *name) const
{
    return window.findChild<QToolBar *>(QLatin1String(name));
}

QList<QAction *> WindowProbe::actions() const
{
    return toolBar("mainToolBar")->actions();
}

QString WindowProbe::message() const
{
    return window.statusBar()->currentMessage();
}

QList<QWidget *> WindowProbe::propertyWidgets() const
{
    QList<QWidget *> widgets;
    // The widgets come in the order of the bar's actions, which box() relies on to step from a
    // label to its neighbour.
    QToolBar *bar = toolBar("mainToolBar1");
    for (QAction *action : bar->actions())
        widgets << bar->widgetForAction(action);
    return widgets;
}

QStringList WindowProbe::propertyLabels() const
{
    QStringList texts;
    for (QWidget *widget : propertyWidgets()) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
    }
    return texts;
}

QWidget *WindowProbe::box(int pair) const
{
    const QString text = PropertyPairs::label(pair);
    const QList<QWidget *> widgets = propertyWidgets();
    // Stops one short of the end, since a label in last place has no box after it.
    for (int i = 0; i + 1 < widgets.size(); ++i) {
        auto *label = qobject_cast<QLabel *>(widgets.at(i));
        if (label && label->text() == text)
            return widgets.at(i + 1);
    }
    return nullptr;
}

QComboBox *WindowProbe::combo(int pair) const
{
    return qobject_cast<QComboBox *>(box(pair));
}

QSpinBox *WindowProbe::spin(int pair) const
{
    return qobject_cast<QSpinBox *>(box(pair));
}

bool WindowProbe::choose(int pair, int index) const
{
    QComboBox *target = combo(pair);
    if (target)
        choose(target, index);
    return target;
}

bool WindowProbe::choose(int pair, const QString &item) const
{
    QComboBox *target = combo(pair);
    // A missing box and a missing item both end as -1, so neither leads to a choice.
    const int index = target ? itemIndex(target, item) : -1;
    if (index >= 0)
        choose(target, index);
    return index >= 0;
}

void WindowProbe::choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so it is
    // emitted by hand. This also reports choosing the item that is already current, as a user can
    // do.
    emit box->activated(index);
}

// A swatch shows no text; it is named for screen readers by its colour's
// name and value.
int WindowProbe::itemIndex(const QComboBox *box, const QString &item)
{
    // The trailing space makes the whole name count: "blue" does not match a swatch whose name
    // merely starts with those letters.
    const QString swatch = item + QLatin1Char(' ');
    for (int index = 0; index < box->count(); ++index) {
        if (box->itemText(index) == item
            || box->itemData(index, Qt::AccessibleTextRole).toString().startsWith(swatch))
            return index;
    }
    return -1;
}

void WindowProbe::drag(const QVector<QPoint> &path) const
{
    using TestSupport::sendMouse;
    sendMouse(
        canvas(), QEvent::MouseButtonPress, path.constFirst(), Qt::LeftButton, Qt::LeftButton);
    // The moves include the last point, so the release comes where the pointer already is. A move
    // names no button of its own but reports the left one as held. Three points give a press, two
    // moves and a release. The path must not be empty.
    for (QPoint at : path.mid(1))
        sendMouse(canvas(), QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    sendMouse(canvas(), QEvent::MouseButtonRelease, path.constLast(), Qt::LeftButton, Qt::NoButton);
}

const QStringList WindowProbe::toolNames = { "line", "rect", "rounded", "ellipse", "point" };

QVector<int> WindowProbe::everyToolChange()
{
    // Step 1 gives 0 1 2 3 4, step 2 gives 0 2 4 1 3, and so on. As 5 is prime, each round visits
    // every tool once and then returns to 0, where the next begins. The closing 0 completes the
    // last round: 21 places, with each of the 20 ordered changes made once.
    QVector<int> places;
    for (int step = 1; step <= 4; ++step) {
        for (int i = 0; i < 5; ++i)
            places << i * step % 5;
    }
    places << 0;
    return places;
}

QString WindowProbe::play(const QStringList &steps)
{
    for (const QString &step : steps) {
        const QString kind = step.section(QLatin1Char(':'), 0, 0);
        const QString named = step.section(QLatin1Char(':'), 1);
        // For "key:rect" the part after the colon is looked up, giving 1 and so the key 2. For a
        // step that names no tool this is -1, which the first three branches refuse.
        const int tool = toolNames.indexOf(step.contains(QLatin1Char(':')) ? named : step);
        bool taken = true;
        if (!step.contains(QLatin1Char(':')) && tool >= 0)
            this->tool(tools.at(tool))->trigger();
        else if (kind == QLatin1String("key") && tool >= 0)
            QTest::keyClick(&window, Qt::Key(Qt::Key_1 + tool));
        else if (kind == QLatin1String("click") && tool >= 0)
            QTest::mouseClick(button(this->tool(tools.at(tool))), Qt::LeftButton);
        else if (kind == QLatin1String("c"))
            taken = choose(PropertyPairs::BrushColor, named);
        else if (step == QLatin1String("drag"))
            drag({ { 30, 40 }, { 60, 50 }, { 90, 80 }, { 120, 100 } });
        else if (step == QLatin1String("u"))
            undo()->trigger();
        else if (step == QLatin1String("ctrl+z"))
            QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        else if (step == QLatin1String("x"))
            clear()->trigger();
        else if (step.startsWith(QLatin1Char('s')))
            taken = choose(PropertyPairs::PenStyle, step.mid(1).toInt());
        else if (step.startsWith(QLatin1Char('b')))
            taken = choose(PropertyPairs::BrushStyle, step.mid(1).toInt());
        else
            return QStringLiteral("unknown step ") + step;
        // Stops at the first failed choice, leaving the steps before it in effect.
        if (!taken)
            return QStringLiteral("no box or item for step ") + step;
        QApplication::processEvents();
    }
    return QString();
}

QString WindowProbe::hiddenBox() const
{
    QToolBar *bar = propertyBar();
    for (QWidget *box : propertyWidgets()) {
        // Both rectangles are in the bar's coordinates, as a child's geometry is relative to its
        // parent. A box that is only partly cut off counts as hidden too.
        if (!box->isVisible() || !bar->rect().contains(box->geometry())) {
            const auto *label = qobject_cast<QLabel *>(box);
            return label ? label->text() : box->accessibleName();
        }
    }
    // Qt shows this button, a child of the bar, when the actions do not all fit.
    for (auto *button : bar->findChildren<QToolButton *>()) {
        if (button->isVisible())
            return QStringLiteral("the extension button");
    }
    return QString();
}
