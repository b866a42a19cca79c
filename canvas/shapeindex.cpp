// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "shapeindex.h"

#include "shape.h"

#include <QRegion>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// A cell's word holds the entry's number above four bits of quarters.
constexpr int quarterBits = 4;
static_assert(ShapeIndex::largestCapacity == qsizetype(1) << (32 - quarterBits));

// Each entry of Qt 5's QList is a block of its own: asking for the next
// entries ahead of time overlaps their cache misses with the work on this one.
constexpr qsizetype lookAhead = 8;

void prefetch(const QList<Shape> &shapes, qsizetype entry)
{
#if defined(__GNUC__)
    __builtin_prefetch(&shapes.at(entry));
#else
    Q_UNUSED(shapes);
    Q_UNUSED(entry);
#endif
}

// Which quarters of the cell whose corner is (left, top) the rectangle, which
// overlaps the cell, covers: top left, top right, bottom left, bottom right.
quint32 quarters(const QRect &rect, int left, int top, int half)
{
    const bool westward = rect.left() < left + half;
    const bool eastward = rect.right() >= left + half;
    const bool northward = rect.top() < top + half;
    const bool southward = rect.bottom() >= top + half;
    return quint32(northward && westward) | quint32(northward && eastward) << 1
        | quint32(southward && westward) << 2 | quint32(southward && eastward) << 3;
}

// The opposite of QRect::intersects, inline: asked of every candidate.
bool apart(const QRect &a, const QRect &b)
{
    return a.right() < b.left() || a.left() > b.right() || a.bottom() < b.top()
        || a.top() > b.bottom();
}

} // namespace

ShapeIndex::ShapeIndex(qsizetype entries)
    : capacity(entries)
{
    Q_ASSERT(entries >= 0 && entries <= largestCapacity);
}

bool ShapeIndex::inStepWith(const QList<Shape> &shapes, QSize canvasSize) const
{
    return seenCount == shapes.size() && bounds == canvasSize
        && (shapes.isEmpty()
            || (paintedArea(shapes.constFirst()) == seenFirst
                && paintedArea(shapes.constLast()) == seenLast));
}

void ShapeIndex::catchUp(const QList<Shape> &shapes, QSize canvasSize)
{
    if (inStepWith(shapes, canvasSize))
        return;
    bounds = canvasSize;
    for (Level &level : levels) {
        level.columns = (bounds.width() + level.cellSize - 1) / level.cellSize;
        level.rows = (bounds.height() + level.cellSize - 1) / level.cellSize;
        level.cells = std::vector<std::vector<quint32>>(size_t(level.columns) * size_t(level.rows));
    }
    dashed = 0;
    for (qsizetype entry = 0; entry < shapes.size(); ++entry) {
        if (entry + lookAhead < shapes.size())
            prefetch(shapes, entry + lookAhead);
        add(int(entry), paintedArea(shapes.at(entry)));
        dashed += hasDashedOutline(shapes.at(entry));
    }
    see(shapes, shapes.size());
}

void ShapeIndex::appended(const QList<Shape> &shapes)
{
    add(int(shapes.size() - 1), paintedArea(shapes.constLast()));
    dashed += hasDashedOutline(shapes.constLast());
    see(shapes, shapes.size());
}

void ShapeIndex::removingLast(const QList<Shape> &shapes)
{
    const qsizetype last = shapes.size() - 1;
    // The last entry's words are the last of each of its cells.
    forEachCell(
        int(last), paintedArea(shapes.constLast()), [](std::vector<quint32> &cell, quint32 word) {
            Q_ASSERT(!cell.empty() && cell.back() == word);
            Q_UNUSED(word);
            cell.pop_back();
        });
    dashed -= hasDashedOutline(shapes.constLast());
    see(shapes, last);
}

void ShapeIndex::clear()
{
    for (Level &level : levels)
        level.cells = std::vector<std::vector<quint32>>(level.cells.size());
    dashed = 0;
    marks = std::vector<quint64>();
    found = std::vector<int>();
    seenCount = 0;
    seenFirst = seenLast = QRect();
}

template<typename Visit> void ShapeIndex::forEachCell(int entry, const QRect &area, Visit visit)
{
    if (entry >= capacity)
        return;
    const QRect onCanvas = area & QRect(QPoint(0, 0), bounds);
    if (onCanvas.isEmpty())
        return;
    const int fine = levels[0].cellSize;
    const bool small = onCanvas.right() / fine - onCanvas.left() / fine < 2
        && onCanvas.bottom() / fine - onCanvas.top() / fine < 2;
    Level &level = levels[small ? 0 : 1];
    const int size = level.cellSize;
    for (int row = onCanvas.top() / size; row <= onCanvas.bottom() / size; ++row) {
        for (int column = onCanvas.left() / size; column <= onCanvas.right() / size; ++column) {
            const quint32 covered = quarters(onCanvas, column * size, row * size, size / 2);
            visit(level.cells[size_t(row) * size_t(level.columns) + size_t(column)],
                quint32(entry) << quarterBits | covered);
        }
    }
}

void ShapeIndex::add(int entry, const QRect &area)
{
    forEachCell(
        entry, area, [](std::vector<quint32> &cell, quint32 word) { cell.push_back(word); });
}

void ShapeIndex::see(const QList<Shape> &shapes, qsizetype count)
{
    seenCount = count;
    seenFirst = count > 0 ? paintedArea(shapes.constFirst()) : QRect();
    seenLast = count > 0 ? paintedArea(shapes.at(count - 1)) : QRect();
}

void ShapeIndex::mark(int entry)
{
    const size_t word = size_t(entry) / 64;
    marks[word] |= quint64(1) << (entry % 64);
    firstMark = std::min(firstMark, word);
    lastMark = std::max(lastMark, word);
}

void ShapeIndex::markCandidates(const QRect &rect)
{
    for (const Level &level : levels) {
        const int size = level.cellSize;
        for (int row = rect.top() / size; row <= rect.bottom() / size; ++row) {
            for (int column = rect.left() / size; column <= rect.right() / size; ++column) {
                const quint32 wanted = quarters(rect, column * size, row * size, size / 2);
                const auto &cell
                    = level.cells[size_t(row) * size_t(level.columns) + size_t(column)];
                for (quint32 word : cell) {
                    if (word & wanted)
                        mark(int(word >> quarterBits));
                }
            }
        }
    }
}

const std::vector<int> &ShapeIndex::entriesReaching(
    const QList<Shape> &shapes, QSize canvasSize, const QRegion &region)
{
    catchUp(shapes, canvasSize);
    QVarLengthArray<QRect, 8> rects;
    for (const QRect &rect : region) {
        const QRect onCanvas = rect & QRect(QPoint(0, 0), bounds);
        if (!onCanvas.isEmpty())
            rects.append(onCanvas);
    }

    // The cells' lists are each in list order; a bit per entry merges them
    // and drops the entries filed in more than one of the cells.
    marks.resize(std::max(marks.size(), size_t(std::min(seenCount, capacity) + 63) / 64));
    firstMark = std::numeric_limits<size_t>::max();
    lastMark = 0;
    for (const QRect &rect : rects)
        markCandidates(rect);
    found.clear();
    for (size_t word = firstMark; word <= lastMark && word < marks.size(); ++word) {
        for (quint64 bits = std::exchange(marks[word], 0); bits != 0; bits &= bits - 1)
            found.push_back(int(word * 64 + qCountTrailingZeroBits(bits)));
    }
    for (qsizetype entry = capacity; entry < seenCount; ++entry)
        found.push_back(int(entry));

    // A cell's quarter is larger than most areas asked for: each candidate
    // is tested against the rectangles themselves.
    size_t kept = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        if (i + lookAhead < found.size())
            prefetch(shapes, found[i + lookAhead]);
        const QRect area = paintedArea(shapes.at(found[i]));
        if (std::any_of(rects.cbegin(), rects.cend(),
                [&area](const QRect &rect) { return !apart(area, rect); }))
            found[kept++] = found[i];
    }
    found.resize(kept);
    return found;
}

QRegion ShapeIndex::spanningDashedOutlines(
    const QList<Shape> &shapes, QSize canvasSize, const QRegion &region, const QRect &extraOutline)
{
    catchUp(shapes, canvasSize);
    const QRect canvas(QPoint(0, 0), bounds);
    QRegion grown = region & canvas;
    const QRect extra = extraOutline & canvas;
    if (dashed == 0 && extra.isEmpty())
        return grown;
    // Only what a round added can reach entries not yet seen; the bounding
    // rectangle only grows, so what held an outline before still holds it.
    QRegion added = grown;
    while (!added.isEmpty()) {
        const QRect spanned = grown.boundingRect();
        QRect needed = spanned;
        if (added.intersects(extra))
            needed |= extra;
        if (dashed > 0) {
            for (int entry : entriesReaching(shapes, canvasSize, added)) {
                const Shape &shape = shapes.at(entry);
                if (hasDashedOutline(shape))
                    needed |= paintedArea(shape) & canvas;
            }
        }
        if (needed == spanned)
            break;
        added = QRegion();
        for (const QPoint corner : { needed.topLeft(), needed.bottomRight() }) {
            if (!spanned.contains(corner))
                added += QRect(corner, QSize(1, 1));
        }
        grown += added;
    }
    return grown;
}
