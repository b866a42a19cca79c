// Draws a sample picture through the window's own tools and boxes and saves
// the window as the README's screenshot: docs/make_screenshot OUTPUT.png

#include "windowprobe.h"

#include <QAction>
#include <QApplication>
#include <QSpinBox>

#include <cmath>

namespace {

// Position of a named colour in the pen colour box; the brush colour box
// lists the same colours one further down, after its "无".
int pen(const char *name)
{
    return QColor::colorNames().indexOf(QLatin1String(name));
}

int brush(const char *name)
{
    return pen(name) + 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    using namespace PropertyPairs;
    WindowProbe p;
    // Every box used is on the tool bar when the picture is drawn as planned.
    const auto choose = [&p](int pair, int index) {
        if (!p.choose(pair, index)) {
            fprintf(stderr, "no box for %s\n", qPrintable(label(pair)));
            exit(1);
        }
    };
    const auto set = [&p](int pair, int value) { p.spin(pair)->setValue(value); };

    p.tool(1)->trigger();
    choose(PenColor, pen("blue"));
    set(PenWidth, 3);
    choose(BrushStyle, 1);
    choose(BrushColor, brush("lightskyblue"));
    p.drag({ { 40, 40 }, { 150, 100 }, { 230, 170 } });

    p.tool(2)->trigger();
    choose(PenColor, pen("crimson"));
    choose(PenStyle, 2);
    choose(BrushStyle, 11);
    choose(BrushColor, brush("gold"));
    set(RadiusX, 24);
    set(RadiusY, 18);
    p.drag({ { 270, 40 }, { 400, 120 }, { 470, 170 } });

    p.tool(3)->trigger();
    choose(PenColor, pen("forestgreen"));
    set(PenWidth, 4);
    choose(PenStyle, 1);
    choose(BrushStyle, 1);
    choose(BrushColor, brush("orchid"));
    p.drag({ { 130, 300 }, { 170, 330 }, { 210, 360 } });
    choose(Anchor, 1);
    choose(BrushStyle, 12);
    choose(BrushColor, brush("darkorange"));
    p.drag({ { 270, 230 }, { 400, 300 }, { 470, 380 } });

    p.tool(0)->trigger();
    choose(PenColor, pen("mediumpurple"));
    set(PenWidth, 5);
    choose(PenStyle, 4);
    p.drag({ { 40, 440 }, { 300, 420 }, { 530, 470 } });

    p.tool(4)->trigger();
    choose(PenColor, pen("tomato"));
    set(PenWidth, 6);
    QVector<QPoint> stroke;
    for (int i = 0; i <= 40; ++i)
        stroke << QPoint(520 + i * 2, 120 + int(60 * std::sin(i / 5.0)));
    p.drag(stroke);

    p.tool(3)->trigger();
    choose(PenColor, pen("black"));
    set(PenWidth, 2);
    choose(BrushStyle, 1);
    choose(BrushColor, brush("seagreen"));
    choose(Anchor, 0);

    app.processEvents();
    return p.window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
