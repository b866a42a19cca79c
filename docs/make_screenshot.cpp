// Draws a sample picture through the window's own tools and boxes and saves
// the window as the README's screenshot: docs/make_screenshot OUTPUT.png

#include "drawwidget.h"
#include "mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QToolBar>

#include <cmath>

namespace {

struct Painter
{
    MainWindow &window;

    QToolBar *bar(const char *name) const
    {
        return window.findChild<QToolBar *>(QLatin1String(name));
    }
    DrawWidget *canvas() const { return window.findChild<DrawWidget *>(QStringLiteral("widget")); }

    void tool(int index) const { bar("mainToolBar")->actions().at(index)->trigger(); }

    QWidget *box(const char *label) const
    {
        QToolBar *properties = bar("mainToolBar1");
        const QList<QAction *> actions = properties->actions();
        for (int i = 0; i + 1 < actions.size(); ++i) {
            auto *text = qobject_cast<QLabel *>(properties->widgetForAction(actions.at(i)));
            if (text && text->text() == QString::fromUtf8(label))
                return properties->widgetForAction(actions.at(i + 1));
        }
        return nullptr;
    }

    void choose(const char *label, int index) const
    {
        auto *combo = qobject_cast<QComboBox *>(box(label));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    void set(const char *label, int value) const
    {
        qobject_cast<QSpinBox *>(box(label))->setValue(value);
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) const
    {
        QMouseEvent event(
            type, at, canvas()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &event);
    }

    void drag(const QVector<QPoint> &path) const
    {
        mouse(QEvent::MouseButtonPress, path.constFirst(), Qt::LeftButton);
        for (QPoint at : path.mid(1))
            mouse(QEvent::MouseMove, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, path.constLast(), Qt::NoButton);
    }
};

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
    MainWindow window;
    window.show();
    const Painter p { window };

    p.tool(1);
    p.choose(" 画笔颜色:", pen("blue"));
    p.set(" 画笔粗细:", 3);
    p.choose(" 画刷样式:", 1);
    p.choose(" 画刷颜色:", brush("lightskyblue"));
    p.drag({ { 40, 40 }, { 150, 100 }, { 230, 170 } });

    p.tool(2);
    p.choose(" 画笔颜色:", pen("crimson"));
    p.choose(" 画笔样式:", 2);
    p.choose(" 画刷样式:", 11);
    p.choose(" 画刷颜色:", brush("gold"));
    p.set(" 圆角半径x:", 24);
    p.set(" 圆角半径y:", 18);
    p.drag({ { 270, 40 }, { 400, 120 }, { 470, 170 } });

    p.tool(3);
    p.choose(" 画笔颜色:", pen("forestgreen"));
    p.set(" 画笔粗细:", 4);
    p.choose(" 画笔样式:", 1);
    p.choose(" 画刷样式:", 1);
    p.choose(" 画刷颜色:", brush("orchid"));
    p.drag({ { 130, 300 }, { 170, 330 }, { 210, 360 } });
    p.choose(" 圆首笔位置:", 1);
    p.choose(" 画刷样式:", 12);
    p.choose(" 画刷颜色:", brush("darkorange"));
    p.drag({ { 270, 230 }, { 400, 300 }, { 470, 380 } });

    p.tool(0);
    p.choose(" 画笔颜色:", pen("mediumpurple"));
    p.set(" 画笔粗细:", 5);
    p.choose(" 画笔样式:", 4);
    p.drag({ { 40, 440 }, { 300, 420 }, { 530, 470 } });

    p.tool(4);
    p.choose(" 画笔颜色:", pen("tomato"));
    p.set(" 画笔粗细:", 6);
    QVector<QPoint> stroke;
    for (int i = 0; i <= 40; ++i)
        stroke << QPoint(520 + i * 2, 120 + int(60 * std::sin(i / 5.0)));
    p.drag(stroke);

    p.tool(3);
    p.choose(" 画笔颜色:", pen("black"));
    p.set(" 画笔粗细:", 2);
    p.choose(" 画刷样式:", 1);
    p.choose(" 画刷颜色:", brush("seagreen"));
    p.choose(" 圆首笔位置:", 0);

    app.processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
