// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "report.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QTextStream>
#include <QThread>

#include <algorithm>

// Collects result rows, judges them against their targets and renders them as a Markdown table,
// alone or in a results file with details of the machine. Rows can also pass between processes:
// writeRows() stores them in binary form and addRowsFrom() appends them to another report, so the
// two must agree on the order and type of each field. The worst paint ratio is kept apart from the
// rows and printed below the table.
bool Target::metBy(double value) const
{
    return rule == Rule::AtMost ? value <= limit : value == limit;
}

QString Target::text() const
{
    // Six significant digits without trailing zeros: a limit of 1.10 with no unit and the AtMost
    // rule reads "≤ 1.1".
    const QString number = QString::number(limit, 'g', 6);
    return (rule == Rule::AtMost ? QStringLiteral("≤ ") : QStringLiteral("= ")) + number
        + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
}

QString ms(double ns)
{
    // 1,234,567 ns becomes "1.235 ms".
    return QString::number(ns / 1e6, 'f', 3) + QStringLiteral(" ms");
}

QString ns(double ns, int decimals)
{
    return QString::number(ns, 'f', decimals) + QStringLiteral(" ns");
}

void Report::add(Row row)
{
    // The suffix in force now becomes part of the name, so changing it later leaves earlier rows
    // as they are.
    row.name += nameSuffix;
    rows.push_back(std::move(row));
}

bool Report::writeRows(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    // The count goes first, as a fixed 32-bit type, so the reader knows how many rows follow.
    out << quint32(rows.size());
    for (const Row &row : rows) {
        out << row.name << row.ours << row.baseline << row.ratio << row.judged
            << row.target.has_value();
        // The target's three fields are written only after a true flag; the reader uses that flag
        // to decide whether to expect them.
        if (row.target)
            out << int(row.target->rule) << row.target->limit << row.target->unit;
    }
    // The file buffers its writes, so flushing here lets an error such as a full disk show in the
    // result.
    return out.status() == QDataStream::Ok && file.flush();
}

bool Report::addRowsFrom(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    quint32 count = 0;
    in >> count;
    // Rows gather here first, so input that breaks off midway leaves the report unchanged.
    std::vector<Row> read;
    // Checking the status in each pass ends the loop at the first failed read, however large the
    // count claims to be.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Row row;
        bool hasTarget = false;
        in >> row.name >> row.ours >> row.baseline >> row.ratio >> row.judged >> hasTarget;
        if (hasTarget) {
            Target target;
            int rule = 0;
            in >> rule >> target.limit >> target.unit;
            target.rule = Target::Rule(rule);
            row.target = target;
        }
        read.push_back(std::move(row));
    }
    if (in.status() != QDataStream::Ok)
        return false;
    // These bypass add(): their names already carry the suffix of the report that wrote them, and
    // this report's suffix is not added.
    rows.insert(rows.end(), read.begin(), read.end());
    return true;
}

void Report::notePaintRatio(double ratio)
{
    worstPaintRatio = std::max(worstPaintRatio, ratio);
}

QString Report::table() const
{
    QString table;
    QTextStream out(&table);
    out << "| case | ours | baseline | ratio | target | |\n|---|---:|---:|---:|---|---|\n";
    for (const Row &row : rows) {
        // The verdict comes from the judged number, not from the formatted ratio text, so rounding
        // for display cannot change it. A row without a target leaves both last cells empty.
        out << "| " << row.name << " | " << row.ours << " | " << row.baseline << " | " << row.ratio
            << " | " << (row.target ? row.target->text() : QString()) << " | "
            << (!row.target                            ? ""
                       : row.target->metBy(row.judged) ? "met"
                                                       : "MISSED")
            << " |\n";
    }
    out << "\nworst paint ratio: " << QString::number(worstPaintRatio, 'f', 2) << "\n";
    out.flush();
    return table;
}

bool Report::write(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Stays empty where /proc/cpuinfo cannot be opened or has no "model name" line; the report is
    // written all the same.
    QString cpu;
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (info.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : info.readAll().split('\n')) {
            // The line repeats for each logical processor, so the first one is enough. The name is
            // what follows the colon, with the surrounding blanks trimmed.
            if (line.startsWith("model name")) {
                cpu = QString::fromLatin1(line.mid(line.indexOf(':') + 1)).trimmed();
                break;
            }
        }
    }
    QTextStream results(&file);
    results << "# Benchmark results\n\n"
            << "- date: " << QDateTime::currentDateTimeUtc().toString(Qt::ISODate) << "\n"
            << "- machine: " << QSysInfo::prettyProductName() << ", "
            << QSysInfo::currentCpuArchitecture() << ", " << cpu << ", "
            << QThread::idealThreadCount() << " cores\n"
            << "- Qt: " << qVersion() << "\n\n"
            << "Times are medians of interleaved repetitions, in this thread's CPU time "
               "(start-up: wall-clock time of the processes); a ratio is the median of the "
               "ratios of neighbouring runs. Paint rows: our canvas painting its list into an "
               "image of the canvas's size against the same QPainter calls issued from a plain "
               "array; ratios of 10,000 and 100,000 entries are judged. Heap per shape: the "
               "bytes malloc has handed out, mapped blocks included (uordblks + hblkhd), "
               "before and after the drawing grows by that many shapes, in the same process.\n\n"
            << table() << "\nRows that miss their target are explained in NOTES.md.\n";
    return true;
}
