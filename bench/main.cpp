// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

// Measures the canvas's painting against the same QPainter calls issued from
// a plain array, the cost of a free-hand move event as the drawing grows, the
// heap taken per shape, a tool switch against making its swatches alone, undo
// and clear on a large drawing, and start-up against a bare Qt window.
//
//   mirvale_bench [--smoke] [--only GROUP] [--output FILE] [--probe PATH] [--scale FACTOR]
//   mirvale_bench --callgrind-paint ours|raw   (one 10,000-shape mixed paint)
//   mirvale_bench --callgrind-repaint move|undo|whole [--scale FACTOR]

#include "cases.h"
#include "screendensity.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstring>

namespace {

const char scaleName[] = "scale";

// Qt takes the scale factor from its environment as the application starts,
// before the command line is parsed: the factor is looked for here, and
// checked by the parser later.
QByteArray scaleAsked(int argc, char *argv[])
{
    const QByteArray option = QByteArray("--") + scaleName;
    for (int i = 1; i < argc; ++i) {
        if (option == argv[i])
            return i + 1 < argc ? QByteArray(argv[i + 1]) : QByteArray();
        if (std::strncmp(argv[i], option.constData(), size_t(option.size())) == 0
            && argv[i][option.size()] == '=')
            return QByteArray(argv[i] + option.size() + 1);
    }
    return QByteArray();
}

bool isScale(const QByteArray &text)
{
    bool ok = false;
    const double factor = text.toDouble(&ok);
    return ok && factor >= 1 && factor <= 4;
}

// The tool switch runs selection many times; its debug line is not wanted here.
QtMessageHandler standardHandler = nullptr;

void dropDebugLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg)
        standardHandler(type, context, message);
}

int usageError(const QCommandLineParser &parser, const QString &message)
{
    fprintf(stderr, "%s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    standardHandler = qInstallMessageHandler(dropDebugLines);
    // The benchmark and the runs it starts are offscreen, where Qt 5's screen
    // claims 100 dpi, which Qt would lay out at 104 %: the screen's own factor
    // is rounded to 1, and a scale asked for is the factor alone.
    qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "Round");
    const QByteArray scale = scaleAsked(argc, argv);
    if (isScale(scale))
        qputenv("QT_SCALE_FACTOR", scale);
    followScreenDensity();
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Mirvale's benchmarks"));
    parser.addHelpOption();
    const QCommandLineOption smoke(
        QStringLiteral("smoke"), QStringLiteral("Run every case once with tiny sizes."));
    const QCommandLineOption only(QStringLiteral("only"),
        QStringLiteral("Run one group: %1.").arg(Cases::groups().join(QStringLiteral(", "))),
        QStringLiteral("group"));
    const QCommandLineOption output(QStringLiteral("output"),
        QStringLiteral("Write the results with the machine and Qt version to file."),
        QStringLiteral("file"));
    const QCommandLineOption probe(QStringLiteral("probe"),
        QStringLiteral("The start-up probe program; without it start-up is not measured."),
        QStringLiteral("path"));
    const QCommandLineOption callgrindPaintOption(QStringLiteral("callgrind-paint"),
        QStringLiteral("Paint one mixed drawing of 10,000 shapes, ours or raw, and end."),
        QStringLiteral("side"));
    const QCommandLineOption callgrindRepaintOption(QStringLiteral("callgrind-repaint"),
        QStringLiteral("Over 100,000 points, make free-hand moves, undo a rectangle or repaint "
                       "the whole canvas (move, undo or whole), and end."),
        QStringLiteral("side"));
    const QCommandLineOption scaleOption(QLatin1String(scaleName),
        QStringLiteral("Run at this scale factor, from 1 to 4, such as 1.5 for 150 %; without it "
                       "the repaint group runs at 100 % and again at 150 % and 200 %."),
        QStringLiteral("factor"));
    QCommandLineOption rows(QStringLiteral("rows"),
        QStringLiteral("Write the rows for another run of the benchmark to file."),
        QStringLiteral("file"));
    rows.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({ smoke, only, output, probe, callgrindPaintOption, callgrindRepaintOption,
        scaleOption, rows });
    if (!parser.parse(app.arguments()))
        return usageError(parser, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(parser,
            QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));

    if (parser.isSet(scaleOption) && !isScale(parser.value(scaleOption).toLatin1()))
        return usageError(
            parser, QStringLiteral("Not a scale factor: %1").arg(parser.value(scaleOption)));

    if (parser.isSet(callgrindPaintOption)) {
        const QString side = parser.value(callgrindPaintOption);
        if (side != QLatin1String("ours") && side != QLatin1String("raw"))
            return usageError(parser, QStringLiteral("Unknown side: %1").arg(side));
        return callgrindPaint(side);
    }
    if (parser.isSet(callgrindRepaintOption)) {
        const QString side = parser.value(callgrindRepaintOption);
        if (side != QLatin1String("move") && side != QLatin1String("undo")
            && side != QLatin1String("whole"))
            return usageError(parser, QStringLiteral("Unknown side: %1").arg(side));
        return callgrindRepaint(side);
    }

    QStringList groups = Cases::groups();
    if (parser.isSet(only)) {
        const QString group = parser.value(only);
        if (!groups.contains(group))
            return usageError(parser, QStringLiteral("Unknown group: %1").arg(group));
        groups = QStringList { group };
    }

    Cases cases({ parser.isSet(smoke), parser.value(probe), parser.isSet(scaleOption) });
    for (const QString &group : groups)
        cases.run(group);
    if (parser.isSet(rows)) {
        if (!cases.report.writeRows(parser.value(rows))) {
            fprintf(stderr, "cannot write %s\n", qPrintable(parser.value(rows)));
            return 1;
        }
        return 0;
    }
    fputs(cases.report.table().toUtf8().constData(), stdout);
    if (parser.isSet(output) && !cases.report.write(parser.value(output))) {
        fprintf(stderr, "cannot write %s\n", qPrintable(parser.value(output)));
        return 1;
    }
    return 0;
}
