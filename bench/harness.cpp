// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "harness.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <time.h>

// Times two pieces of work against each other, reduces the samples to medians, and sets up and
// judges child processes. interleaved() drives the timing: it gathers samples through
// nanoseconds() and hands them to median() and pairedRatio(). Nothing is kept between calls, and
// median() needs at least one value, so interleaved() needs at least one repetition.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

qint64 nanoseconds(const std::function<void()> &work, Clock clock)
{
    if (clock == Clock::Wall) {
        QElapsedTimer timer;
        timer.start();
        work();
        return timer.nsecsElapsed();
    }
    timespec start {}, end {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    // The nanosecond part may be negative: from 1.9 s to 2.1 s gives 1,000,000,000 - 800,000,000 =
    // 200,000,000.
    return qint64(end.tv_sec - start.tv_sec) * 1000000000 + (end.tv_nsec - start.tv_nsec);
}

double pairedRatio(const std::vector<double> &ours, const std::vector<double> &baseline)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / baseline[i]);
    return median(ratios);
}

Comparison interleaved(int repetitions, const std::function<void()> &ours,
    const std::function<void()> &baseline, Clock clock)
{
    std::vector<double> a, b;
    // One untimed run of each side keeps first-run costs out of the samples.
    ours();
    baseline();
    for (int i = 0; i < repetitions; ++i) {
        double x, y;
        // Odd passes time ours first, even passes the baseline, so neither side always runs
        // second.
        if (i % 2) {
            x = double(nanoseconds(ours, clock));
            y = double(nanoseconds(baseline, clock));
        } else {
            y = double(nanoseconds(baseline, clock));
            x = double(nanoseconds(ours, clock));
        }
        a.push_back(x);
        b.push_back(y);
    }
    return { median(a), median(b), pairedRatio(a, b) };
}

QProcessEnvironment offscreenEnvironment(const QString &runtimeDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    return environment;
}

bool finishedCleanly(QProcess &process, int msecs)
{
    // The exit code is meaningful only after a normal exit. A timeout leaves the child running.
    return process.waitForFinished(msecs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}
