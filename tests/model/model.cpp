// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "model.h"

#include <QColor>
#include <QStringList>

#include <algorithm>

namespace Model {

namespace {

    // Replays a drawing board on plain values: tool clicks decide which property pairs are shown,
    // changes to those pairs go into current, and mouse events copy current into shapes. A tool
    // must be selected first, since the mouse handlers do nothing while current has no type and
    // the property setters ignore pairs that are not shown. Selecting and resetting tools share
    // two helpers that keep shown, value and saved in step, so a pair that disappears later
    // returns with its old value.
    const std::initializer_list<int> penPairs = { PenColor, PenWidth, PenStyle };
    const std::initializer_list<int> brushPairs = { BrushColor, BrushStyle };
    const std::initializer_list<int> anchorPairs = { Anchor };
    const std::initializer_list<int> radiusPairs = { RadiusX, RadiusY };

    // The colour a swatch shows: the named colour, transparency included.
    quint32 namedColour(int position)
    {
        static const QStringList names = QColor::colorNames();
        return QColor(names.at(position)).rgba();
    }

} // namespace

QString Shape::toString() const
{
    // Each arg() fills the lowest marker left, so the calls must follow the marker numbers.
    // Colours are padded to eight hex digits: a transparent brush prints as 00000000.
    return QStringLiteral(
        "{type %1, (%2, %3)-(%4, %5), pen #%6 w%7 s%8, brush #%9 s%10, anchor %11, "
        "radii %12 %13}")
        .arg(type)
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2)
        .arg(pen.rgba, 8, 16, QLatin1Char('0'))
        .arg(pen.width)
        .arg(pen.style)
        .arg(brush.rgba, 8, 16, QLatin1Char('0'))
        .arg(brush.style)
        .arg(anchor)
        .arg(radiusX)
        .arg(radiusY);
}

bool isCombo(int pair)
{
    return pair != PenWidth && pair != RadiusX && pair != RadiusY;
}

int itemCount(int pair)
{
    switch (pair) {
    case PenColor:
        return 148;
    case PenStyle:
        return 6;
    case BrushColor:
        // One more than the pen's colours, because index 0 is the transparent entry.
        return 149;
    case BrushStyle:
        return 15;
    case Anchor:
        return 2;
    default:
        return 0;
    }
}

int minimum(int pair)
{
    return pair == PenWidth ? 1 : 0;
}

int maximum(int)
{
    return 99;
}

bool Board::isShown(int pair) const
{
    return std::find(shown.begin(), shown.end(), pair) != shown.end();
}

void Board::clickTool(int tool)
{
    checked[tool] = !checked[tool];
    if (checked[tool])
        selectTool(tool);
    else
        resetTools();
}

void Board::selectTool(int tool)
{
    currentTool = tool;
    // Read before the pen group is added, so it is true only if the previous tool already showed
    // the pen style; after a reset, a saved style of 0 does not count.
    const bool noPen = isShown(PenStyle) && value[PenStyle] == 0;
    if ((tool == 0 || tool == 4) && noPen)
        tip = 1;
    else if (tool == 4)
        tip = 2;
    else if (tool == 2)
        tip = 3;

    addGroup(penPairs);
    if (tool == 1 || tool == 2 || tool == 3)
        addGroup(brushPairs);
    else
        removeGroup(brushPairs);
    if (tool == 2)
        addGroup(radiusPairs);
    else
        removeGroup(radiusPairs);
    if (tool == 3)
        addGroup(anchorPairs);
    else
        removeGroup(anchorPairs);

    for (int other = 0; other < 5; ++other) {
        if (other != tool)
            checked[other] = false;
    }
    // Kind starts with None at 0, so tool 0 gives Line and tool 4 gives Point.
    current.type = tool + 1;
}

void Board::resetTools()
{
    std::fill(std::begin(checked), std::end(checked), false);
    current.type = None;
    // Both coordinates of the first point at -1 mean no press yet, which move and release test.
    // Pen, brush, anchor and radii stay in current for the next tool.
    current.x1 = current.y1 = current.x2 = current.y2 = -1;
    removeGroup(penPairs);
    removeGroup(brushPairs);
    removeGroup(anchorPairs);
    removeGroup(radiusPairs);
    tip = 0;
}

void Board::addGroup(std::initializer_list<int> pairs)
{
    for (int pair : pairs) {
        if (isShown(pair))
            continue;
        shown.push_back(pair);
        // A new pen width box starts at 1; showing another saved width is a
        // change of its value, which its handler sees.
        value[pair] = pair == PenWidth ? 1 : saved[pair];
        if (pair == PenWidth)
            applySpin(pair, saved[pair]);
    }
}

void Board::removeGroup(std::initializer_list<int> pairs)
{
    for (int pair : pairs) {
        const auto at = std::find(shown.begin(), shown.end(), pair);
        // Without this skip, the first tool click would overwrite the saved radii of 9 with the 0
        // that value starts with.
        if (at == shown.end())
            continue;
        saved[pair] = value[pair];
        shown.erase(at);
    }
}

void Board::press(int x, int y)
{
    if (current.type == None)
        return;
    current.x1 = x;
    current.y1 = y;
    // A point is complete on the press; other kinds are stored on release.
    if (current.type == Point) {
        current.x2 = x;
        current.y2 = y;
        shapes.push_back(current);
    }
}

void Board::move(int x, int y)
{
    if (current.type == None || (current.x1 == -1 && current.y1 == -1))
        return;
    current.x2 = x;
    current.y2 = y;
    // Every move stores another point, so a press, three moves and a release leave five shapes.
    if (current.type == Point)
        shapes.push_back(current);
}

void Board::release(int x, int y)
{
    if (current.type == None || (current.x1 == -1 && current.y1 == -1))
        return;
    current.x2 = x;
    current.y2 = y;
    shapes.push_back(current);
    current.x2 = current.y2 = -1;
}

void Board::choose(int pair, int index)
{
    if (!isShown(pair) || !isCombo(pair))
        return;
    value[pair] = index;
    switch (pair) {
    case PenColor:
        current.pen.rgba = namedColour(index);
        break;
    case PenStyle:
        current.pen.style = index;
        if (currentTool == 0 || currentTool == 4)
            tip = 1;
        break;
    case BrushColor:
        // Index 0 is transparent, so index 1 takes the name at position 0.
        current.brush.rgba = index > 0 ? namedColour(index - 1) : qRgba(0, 0, 0, 0);
        if (isShown(BrushStyle) && value[BrushStyle] == 0)
            tip = 5;
        break;
    case BrushStyle:
        current.brush.style = index;
        break;
    case Anchor:
        current.anchor = index;
        break;
    }
}

void Board::setSpin(int pair, int newValue)
{
    if (!isShown(pair) || isCombo(pair))
        return;
    // A pen width of 0 becomes 1, a radius of 0 stays, and 150 becomes 99 for either.
    applySpin(pair, std::clamp(newValue, minimum(pair), maximum(pair)));
}

void Board::applySpin(int pair, int newValue)
{
    if (newValue == value[pair])
        return;
    value[pair] = newValue;
    if (pair == PenWidth)
        current.pen.width = newValue;
    else if (pair == RadiusX)
        current.radiusX = newValue;
    else
        current.radiusY = newValue;
}

void Board::undo()
{
    resetTools();
    if (shapes.empty())
        return;
    if (shapes.back().type != Point) {
        shapes.pop_back();
        return;
    }
    // Takes back at most ten trailing points: of twelve, two remain, while a line beneath four
    // points stops the loop after those four.
    for (int left = 10; left > 0 && !shapes.empty() && shapes.back().type == Point; --left)
        shapes.pop_back();
}

void Board::clear()
{
    resetTools();
    shapes.clear();
    current.type = None;
}

} // namespace Model
