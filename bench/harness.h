// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_BENCH_HARNESS_H
#define MIRVALE_BENCH_HARNESS_H

#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <vector>

class QProcess;

// Clocks and statistics: every figure in the table is a median of repeated,
// interleaved runs.

double median(std::vector<double> values);

// The shared machines this runs on lend their cores to others now and then;
// the time this thread spent on a core leaves those gaps out. Start-up,
// which happens in other processes, is timed by the wall clock.
enum class Clock { Thread, Wall };

qint64 nanoseconds(const std::function<void()> &work, Clock clock = Clock::Thread);

// The median of the ratios of neighbouring runs, which a slow drift in the
// machine's speed shifts less than the ratio of the two medians.
double pairedRatio(const std::vector<double> &ours, const std::vector<double> &baseline);

struct Comparison
{
    double ours;
    double baseline;
    double ratio;
};

// Runs the two sides in turns, so both see the same state of the machine.
Comparison interleaved(int repetitions, const std::function<void()> &ours,
    const std::function<void()> &baseline, Clock clock = Clock::Thread);

// The environment of a child process: Qt's offscreen platform, with its
// runtime directory in runtimeDir.
QProcessEnvironment offscreenEnvironment(const QString &runtimeDir);

// Whether a started child process ends within msecs, by itself and with
// exit code 0.
bool finishedCleanly(QProcess &process, int msecs);

#endif
