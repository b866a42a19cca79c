// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_SHAPEINDEX_H
#define MIRVALE_SHAPEINDEX_H

#include <QList>
#include <QRect>
#include <QSize>

#include <vector>

class QRegion;
struct Shape;

// Where the entries of a drawing list lie on the canvas, so that a partial
// repaint finds the entries that reach into it without visiting the others.
//
// The canvas is cut into square cells, 32 px a side and, for larger entries,
// 256 px. A cell holds one 32-bit word for each entry filed in it, in list
// order: the entry's number and which quarters of the cell its painted area
// covers. An entry goes to the fine cells when its area spans at most two of
// them each way, and to the coarse cells otherwise. Entries wholly off the
// canvas are filed nowhere, entries partly off it in the border cells.
// Entries beyond the index's capacity, which a word's number bounds, are
// filed nowhere either: every query tests them all.
//
// The index keeps up with the changes it is told of. Before trusting itself
// it compares the list's length and the areas of its first and last entries
// with what it last saw, and files the whole list afresh when they differ, as
// they do after a change made to the list behind its back.
class ShapeIndex
{
public:
    // The most entries a cell's word can number.
    static constexpr qsizetype largestCapacity = qsizetype(1) << 28;

    // Files the first entries of a list, up to capacity; a smaller capacity
    // lets a test reach the entries beyond it without a drawing of 20 GB.
    explicit ShapeIndex(qsizetype capacity = largestCapacity);

    // Files every entry of shapes afresh, for a canvas of that size, unless
    // the index holds them already.
    void catchUp(const QList<Shape> &shapes, QSize canvasSize);
    // The list, caught up with before, has gained a last entry.
    void appended(const QList<Shape> &shapes);
    // The list, caught up with before, is about to lose its last entry.
    void removingLast(const QList<Shape> &shapes);
    // The list has been emptied; the cells' memory is given back.
    void clear();

    // The entries of shapes whose painted area reaches into the region, in
    // list order, after catching up with the list. Valid until the next call.
    const std::vector<int> &entriesReaching(
        const QList<Shape> &shapes, QSize canvasSize, const QRegion &region);
    // The region, on the canvas, with what it takes for every outline laid
    // out dash by dash that it cuts to come out as in a whole repaint. Qt lays
    // an outline's dashes out within the bounding rectangle of the repainted
    // region, so that rectangle must hold the outline's painted area; the
    // region need not cover it. Where it falls short, the two far corners of
    // what it must hold are added, one pixel each, and the entries those
    // reach are asked again. The extra area is that of one more such outline
    // that is not in the list, the shape being drawn. Asks nothing of the
    // cells when neither the list nor the extra area holds such an outline.
    QRegion spanningDashedOutlines(const QList<Shape> &shapes, QSize canvasSize,
        const QRegion &region, const QRect &extraOutline = QRect());

private:
    struct Level
    {
        explicit Level(int size)
            : cellSize(size)
        { }

        int cellSize;
        int columns = 0;
        int rows = 0;
        std::vector<std::vector<quint32>> cells;
    };

    bool inStepWith(const QList<Shape> &shapes, QSize canvasSize) const;
    // Calls visit(cell, word) for each cell the entry's area covers, with the
    // word that files the entry there.
    template<typename Visit> void forEachCell(int entry, const QRect &area, Visit visit);
    void add(int entry, const QRect &area);
    void see(const QList<Shape> &shapes, qsizetype count);
    // Sets the bit of every entry filed where the rectangle reaches.
    void markCandidates(const QRect &rect);
    void mark(int entry);

    // Entries from this one on are filed nowhere.
    qsizetype capacity;
    QSize bounds;
    Level levels[2] = { Level(32), Level(256) };
    // How many entries have an outline laid out dash by dash.
    qsizetype dashed = 0;
    // What the index last saw of the list: its length, and the areas of its
    // first and last entries.
    qsizetype seenCount = 0;
    QRect seenFirst;
    QRect seenLast;

    // A query's working memory: one bit per entry, set while the cells'
    // lists are merged and cleared as they are read back in list order.
    std::vector<quint64> marks;
    size_t firstMark = 0;
    size_t lastMark = 0;
    std::vector<int> found;
};

#endif
