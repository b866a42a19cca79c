// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "drawwidget.h"
#include "testsupport.h"
#include "windowprobe.h"

#include <QAction>
#include <QApplication>

// A drawing of a million entries goes through painting, undo and clear like a
// small one.
class TestScale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::installMessageLog(); }
    void cleanup() { VERIFY_NO_WARNINGS(); }
    void aMillionEntries();
};

void TestScale::aMillionEntries()
{
    WindowProbe window;
    DrawWidget *canvas = window.canvas();
    const QSize area = canvas->size();

    // Free-hand strokes of 99 points, each after a rectangle, as the handlers record them.
    Shape point;
    point.type = ShapeType::Point;
    point.pen = QPen(Qt::darkGreen, 2);
    Shape rect = point;
    rect.type = ShapeType::Rect;
    QList<Shape> &shapes = canvas->shapes;
    shapes.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
        Shape &shape = i % 100 == 0 ? rect : point;
        shape.x1 = i % area.width();
        shape.y1 = (i / 7) % area.height();
        shape.x2 = (i * 13) % area.width();
        shape.y2 = (i * 7) % area.height();
        shapes.append(shape);
    }

    const QImage painted = canvas->grab().toImage();
    QCOMPARE(painted.size(), area);

    // Ten undos of ten points, then the rectangle that began the stroke.
    for (int i = 0; i < 10; ++i)
        window.undo()->trigger();
    QCOMPARE(shapes.size(), 1000000 - 99);
    QCOMPARE(shapes.constLast().type, ShapeType::Rect);
    window.undo()->trigger();
    QCOMPARE(shapes.size(), 1000000 - 100);
    QCOMPARE(shapes.constLast().type, ShapeType::Point);
    canvas->grab();

    window.clear()->trigger();
    QVERIFY(shapes.isEmpty());
    canvas->grab();
}

MIRVALE_TEST_MAIN(TestScale)
#include "tst_scale.moc"
