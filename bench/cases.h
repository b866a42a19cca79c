// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_BENCH_CASES_H
#define MIRVALE_BENCH_CASES_H

#include "harness.h"
#include "mainwindow.h"
#include "report.h"

#include <QString>
#include <QStringList>

#include <functional>

class DrawWidget;
class QAction;

struct Options
{
    bool smoke = false;
    QString probe;
    // A scale was chosen: the repaint group runs at it alone.
    bool scaled = false;
};

// The benchmark's cases, in groups that can be run alone.
class Cases
{
public:
    explicit Cases(const Options &options);

    // The groups' names, in the order a full run takes them.
    static QStringList groups();
    void run(const QString &group);

    Report report;

    // The groups, each a set of rows.
    void paint();
    void moveEvents();
    void repaints();
    void memory();
    void toolSwitch();
    void undoAndClear();
    void startup();
    void callgrind();

private:
    // The tool bar's action that shows the text.
    QAction *action(const QString &text) const;
    // A mouse move over the drawing with its repaint, against a repaint of
    // the whole canvas; the drawing and the armed template are set up first.
    Comparison moveAgainstWholeRepaint(int repetitions, const std::function<QPoint(int)> &path);
    // The repaint group again at 150 % and 200 %, each in a process of its own.
    void repaintsAtDenserScales();

    Options options;
    MainWindow window;
    DrawWidget *canvas = nullptr;
};

// One 10,000-shape mixed paint by our canvas or by the baseline, for callgrind.
int callgrindPaint(const QString &side);

// Over 100,000 points of 5 px, for callgrind: free-hand moves with their
// repaints (move), the undo of a rectangle with its repaint (undo) or one
// whole repaint (whole).
constexpr int callgrindRepaintPoints = 100000;
constexpr int callgrindMoves = 20;
int callgrindRepaint(const QString &side);

#endif
