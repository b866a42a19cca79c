// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

// Draws a sample picture through the window's own tools and boxes and saves
// the window as the README's screenshot: docs/make_screenshot OUTPUT.png

#include "screendensity.h"
#include "windowprobe.h"

#include <QAction>
#include <QApplication>
#include <QSpinBox>

#include <cmath>

int main(int argc, char *argv[])
{
    followScreenDensity();
    QApplication app(argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    using namespace PropertyPairs;
    WindowProbe p;
    // Every box used is on the tool bar when the picture is drawn as planned.
    // Items by their text, swatches by their colour's name.
    const auto choose = [&p](int pair, const char *item) {
        if (!p.choose(pair, QString::fromUtf8(item))) {
            fprintf(stderr, "no item %s in a box for %s\n", item, qPrintable(label(pair)));
            exit(1);
        }
    };
    const auto set = [&p](int pair, int value) { p.spin(pair)->setValue(value); };

    p.tool(ShapeType::Rect)->trigger();
    choose(PenColor, "blue");
    set(PenWidth, 3);
    choose(BrushStyle, "固体图案");
    choose(BrushColor, "lightskyblue");
    p.drag({ { 40, 40 }, { 150, 100 }, { 230, 170 } });

    p.tool(ShapeType::RoundedRect)->trigger();
    choose(PenColor, "crimson");
    choose(PenStyle, "虚线");
    choose(BrushStyle, "纵横交叉模式");
    choose(BrushColor, "gold");
    set(RadiusX, 24);
    set(RadiusY, 18);
    p.drag({ { 270, 40 }, { 400, 120 }, { 470, 170 } });

    p.tool(ShapeType::Ellipse)->trigger();
    choose(PenColor, "forestgreen");
    set(PenWidth, 4);
    choose(PenStyle, "实线");
    choose(BrushStyle, "固体图案");
    choose(BrushColor, "orchid");
    p.drag({ { 130, 300 }, { 170, 330 }, { 210, 360 } });
    choose(Anchor, "对角");
    choose(BrushStyle, "斜线模式");
    choose(BrushColor, "darkorange");
    p.drag({ { 270, 230 }, { 400, 300 }, { 470, 380 } });

    p.tool(ShapeType::Line)->trigger();
    choose(PenColor, "mediumpurple");
    set(PenWidth, 5);
    choose(PenStyle, "划点线");
    p.drag({ { 40, 440 }, { 300, 420 }, { 530, 470 } });

    p.tool(ShapeType::Point)->trigger();
    choose(PenColor, "tomato");
    set(PenWidth, 6);
    QVector<QPoint> stroke;
    for (int i = 0; i <= 40; ++i)
        stroke << QPoint(520 + i * 2, 120 + int(60 * std::sin(i / 5.0)));
    p.drag(stroke);

    p.tool(ShapeType::Ellipse)->trigger();
    choose(PenColor, "black");
    set(PenWidth, 2);
    choose(BrushStyle, "固体图案");
    choose(BrushColor, "seagreen");
    choose(Anchor, "圆心");

    app.processEvents();
    return p.window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
