// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_MODEL_H
#define MIRVALE_MODEL_H

#include "propertypairs.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// What a user of the drawing board can observe, and how each of their actions
// changes it, written from the behaviour the program promises and apart from
// its widget code: plain values, no widgets.
namespace Model {

struct Pen
{
    quint32 rgba = 0xff000000;
    int width = 1;
    int style = 1; // solid line
    bool operator==(const Pen &o) const
    {
        return rgba == o.rgba && width == o.width && style == o.style;
    }
};

struct Brush
{
    quint32 rgba = 0; // transparent, as the brush colour box's "无"
    int style = 0; // no brush
    bool operator==(const Brush &o) const { return rgba == o.rgba && style == o.style; }
};

enum Kind { None, Line, Rect, RoundedRect, Ellipse, Point };

struct Shape
{
    int type = None;
    int x1 = -1;
    int y1 = -1;
    int x2 = -1;
    int y2 = -1;
    Pen pen;
    Brush brush;
    int anchor = 0;
    int radiusX = 9;
    int radiusY = 9;
    bool operator==(const Shape &o) const
    {
        return type == o.type && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2
            && pen == o.pen && brush == o.brush && anchor == o.anchor && radiusX == o.radiusX
            && radiusY == o.radiusY;
    }
    QString toString() const;
};

using namespace PropertyPairs;
constexpr int pairCount = PropertyPairs::count;

// Items of a combo box pair, or the range of a spin box pair.
bool isCombo(int pair);
int itemCount(int pair);
int minimum(int pair);
int maximum(int pair);

struct Board
{
    std::vector<Shape> shapes;
    Shape current;
    bool checked[5] = {};
    int currentTool = -1;
    // The pairs on the property tool bar, in tool bar order, with their values.
    std::vector<int> shown;
    int value[pairCount] = {};
    int saved[pairCount] = { 7, 1, 1, 0, 0, 0, 9, 9 };
    int tip = 0;

    void clickTool(int tool);
    void press(int x, int y);
    void move(int x, int y);
    void release(int x, int y);
    void doubleClick(int x, int y) { press(x, y); }
    // A choice in a combo box, also of the item it shows already.
    void choose(int pair, int index);
    // A spin box's value set to value, clamped to the box's range.
    void setSpin(int pair, int value);
    void undo();
    void clear();

    bool isShown(int pair) const;

private:
    void selectTool(int tool);
    void resetTools();
    void addGroup(std::initializer_list<int> pairs);
    void removeGroup(std::initializer_list<int> pairs);
    void applySpin(int pair, int value);
};

} // namespace Model

#endif
