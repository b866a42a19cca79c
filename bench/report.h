// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_BENCH_REPORT_H
#define MIRVALE_BENCH_REPORT_H

#include <QString>

#include <optional>
#include <vector>

// A target is written once, as the number checked; its text is made from it.
struct Target
{
    enum class Rule { AtMost, Exactly };
    Rule rule = Rule::AtMost;
    double limit = 0;
    QString unit;

    static Target atMost(double limit, const QString &unit = QString())
    {
        return { Rule::AtMost, limit, unit };
    }
    static Target exactly(double value) { return { Rule::Exactly, value, QString() }; }

    bool metBy(double value) const;
    QString text() const;
};

struct Row
{
    QString name;
    QString ours;
    QString baseline;
    QString ratio;
    // The figure the target judges, with the target; none for a row that is
    // only reported.
    double judged = 0;
    std::optional<Target> target;
};

QString ms(double ns);
QString ns(double ns, int decimals = 0);

class Report
{
public:
    // Rows added from now on have the text appended to their names.
    void setNameSuffix(const QString &suffix) { nameSuffix = suffix; }
    void add(Row row);
    void notePaintRatio(double ratio);

    // Rows pass from a run of the benchmark in another process, such as one
    // at another scale, to the run that reports them; false when the file
    // cannot be written or read.
    bool writeRows(const QString &path) const;
    bool addRowsFrom(const QString &path);

    // The table as markdown, ending with the worst judged paint ratio.
    QString table() const;
    // The table with the date, the machine and the Qt version; false when
    // the file cannot be written.
    bool write(const QString &path) const;

private:
    std::vector<Row> rows;
    QString nameSuffix;
    double worstPaintRatio = 0;
};

#endif
