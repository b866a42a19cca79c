// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_WINDOWPROBE_H
#define MIRVALE_WINDOWPROBE_H

#include "drawwidget.h"
#include "mainwindow.h"
#include "propertypairs.h"

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QVector>

#include <array>

class QAction;
class QComboBox;
class QSpinBox;
class QToolBar;

// A shown main window, reached only through its widgets, as a user meets it.
// An off-screen one is laid out like a shown one but never appears: the
// end-to-end driver's twin of the program's window.
struct WindowProbe
{
    enum class Show { OnScreen, OffScreen };
    explicit WindowProbe(Show show = Show::OnScreen);

    // False when the window did not come up.
    bool exposed = false;

    DrawWidget *canvas() const;
    QToolBar *toolBar(const char *name) const;
    QToolBar *toolBar() const { return toolBar("mainToolBar"); }
    QToolBar *propertyBar() const { return toolBar("mainToolBar1"); }
    QList<QAction *> actions() const;
    // The left tool bar's action that shows the text, or null.
    QAction *action(const QString &text) const { return action(toolBar(), text); }
    // A tool bar's action that shows the text (its mnemonic marks aside), or null.
    static QAction *action(const QToolBar *bar, const QString &text);
    // The tool that draws the shape.
    QAction *tool(ShapeType shape) const { return action(toolText(shape)); }
    QAction *undo() const { return action(QStringLiteral("撤消")); }
    QAction *clear() const { return action(QStringLiteral("清空")); }
    // The button a user clicks for an action of the left tool bar.
    QWidget *button(QAction *action) const;
    // The shapes of the checked tools: none, or one.
    QList<ShapeType> checkedTools() const;

    // The tools by the shape each draws, in the order of their buttons and keys.
    static constexpr std::array<ShapeType, 5> tools { ShapeType::Line, ShapeType::Rect,
        ShapeType::RoundedRect, ShapeType::Ellipse, ShapeType::Point };
    // The tools' names in the steps of play(), in the same order.
    static const QStringList toolNames;
    // The places of the tools, from the first through every change from
    // one tool to another: stepping by one place, then two, three and four
    // around, and back to the first.
    static QVector<int> everyToolChange();
    // The text a user reads on a tool.
    static QString toolText(ShapeType shape);
    // The line the program writes when the tool is chosen, which numbers the
    // tools in their order from 0.
    static QString debugLine(ShapeType tool);

    QString message() const;

    QList<QWidget *> propertyWidgets() const;
    QStringList propertyLabels() const;
    // The box of a pair, or null while the pair is not shown.
    QWidget *box(int pair) const;
    QComboBox *combo(int pair) const;
    QSpinBox *spin(int pair) const;

    // A choice in a combo box, as the box itself reports a user's choice;
    // false when the pair's box is not shown.
    [[nodiscard]] bool choose(int pair, int index) const;
    // The same by the item's text, or a swatch by its colour's name; false
    // also when the box has no such item.
    [[nodiscard]] bool choose(int pair, const QString &item) const;
    static void choose(QComboBox *box, int index);
    // The index of an item by its text, or of a swatch by the name of its
    // colour ("blue"); -1 if the box has neither.
    static int itemIndex(const QComboBox *box, const QString &item);
    // Plays steps as a user takes them, each followed by a pass of the event
    // loop: a tool's name ("line", "rect", "rounded", "ellipse", "point")
    // triggers its action, "key:NAME" presses its key and "click:NAME" clicks
    // its button; "sN" chooses pen style N, "bN" brush style N, "c:NAME" the
    // brush colour item or swatch by name; "drag" drags across the canvas;
    // "u" and "ctrl+z" undo, "x" clears. The first step that could not be
    // taken, or nothing.
    QString play(const QStringList &steps);
    // The first box of the property tool bar that does not stand whole on it,
    // or its extension button when that shows; nothing when all is in view.
    QString hiddenBox() const;
    // A left-button drag through the points of path, from its first to its last.
    void drag(const QVector<QPoint> &path) const;
    void drag(QPoint from, QPoint to) const { drag({ from, (from + to) / 2, to }); }

    MainWindow window;
};

// How QCOMPARE names a shape: by its tool's text.
char *toString(ShapeType shape);

#endif
