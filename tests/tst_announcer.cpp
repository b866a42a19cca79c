// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "announcer.h"
#include "drawwidget.h"
#include "testsupport.h"
#include "windowprobe.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QStatusBar>

using TestSupport::tipText;

namespace {

// Counts the times a widget starts showing, which is when a screen reader
// speaks a notification.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget *widget) { widget->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// What the window tells a screen reader as tools are chosen and put down,
// whatever has the keyboard focus.
class TestAnnouncer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::installMessageLog(); }
    void cleanup()
    {
        TestSupport::takeDebugLines();
        VERIFY_NO_WARNINGS();
    }
    void aNotificationInTheStatusBar();
    void told_data();
    void told();
};

void TestAnnouncer::aNotificationInTheStatusBar()
{
    WindowProbe w;
    auto *announcer = w.window.findChild<Announcer *>();
    QVERIFY(announcer);
    QCOMPARE(announcer->parentWidget(), w.window.statusBar());
    // Nothing to tell yet, and nothing to see ever.
    QVERIFY(!announcer->isVisible());
    QCOMPARE(announcer->size(), QSize(0, 0));
    QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);

    w.tool(ShapeType::Rect)->trigger();
    QVERIFY(announcer->isVisible());
    QAccessibleInterface *notification = QAccessible::queryAccessibleInterface(announcer);
    QVERIFY(notification);
    QCOMPARE(notification->role(), QAccessible::Notification);
    // The text is the notification's content, in a label a screen reader reads.
    QCOMPARE(notification->childCount(), 1);
    QCOMPARE(notification->child(0)->role(), QAccessible::StaticText);
    QCOMPARE(notification->child(0)->text(QAccessible::Name), QStringLiteral("矩形"));
}

void TestAnnouncer::told_data()
{
    // Steps: a tool's name (line, rect, rounded, ellipse, point) clicks it,
    // "sN" chooses pen style N, "drag" drags across the canvas, "u" undo,
    // "x" clear.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("times");

    const auto steps = [](const char *text) {
        return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    const auto putDown = [](const char *tool) {
        return QStringLiteral("已取消选择%1。%2").arg(QString::fromUtf8(tool), tipText(0));
    };
    const QString rounded = QStringLiteral("圆角矩形、圆、弧对边矩形");
    QTest::newRow("start-up") << steps("") << QString() << 0;
    QTest::newRow("a tool alone") << steps("rect") << "矩形" << 1;
    QTest::newRow("a tool with its tip") << steps("rounded") << rounded + "。" + tipText(3) << 1;
    QTest::newRow("the point tool's tip") << steps("point") << "点、自由画。" + tipText(2) << 1;
    QTest::newRow("a tip that stays") << steps("rounded rect") << "矩形" << 2;
    // The no-pen warning stands already when the point tool comes back.
    QTest::newRow("the same tip again") << steps("point line s0 point") << "点、自由画" << 3;
    QTest::newRow("no pen under the line")
        << steps("rect s0 line") << "直线、点。" + tipText(1) << 2;
    QTest::newRow("another tool over one chosen") << steps("rect ellipse") << "圆形" << 2;
    QTest::newRow("put down by a second click") << steps("rect rect") << putDown("矩形") << 2;
    QTest::newRow("put down by undo") << steps("ellipse drag u") << putDown("圆形") << 2;
    QTest::newRow("put down by clear")
        << steps("rounded drag x") << putDown("圆角矩形、圆、弧对边矩形") << 2;
    QTest::newRow("undo and clear with no tool") << steps("u x") << QString() << 0;
    QTest::newRow("undo after a tool was put down")
        << steps("line line u") << putDown("直线、点") << 2;
    QTest::newRow("mouse moves tell nothing")
        << steps("point drag drag") << "点、自由画。" + tipText(2) << 1;
    QTest::newRow("a pen style tells nothing")
        << steps("point s3") << "点、自由画。" + tipText(2) << 1;
}

void TestAnnouncer::told()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, told);
    QFETCH(int, times);
    WindowProbe w;
    auto *announcer = w.window.findChild<Announcer *>();
    QVERIFY(announcer);
    const ShowCounter counter(announcer);
    const QMap<QString, ShapeType> tools = { { "line", ShapeType::Line },
        { "rect", ShapeType::Rect }, { "rounded", ShapeType::RoundedRect },
        { "ellipse", ShapeType::Ellipse }, { "point", ShapeType::Point } };
    for (const QString &step : steps) {
        if (tools.contains(step))
            w.tool(tools.value(step))->trigger();
        else if (step == QLatin1String("drag"))
            w.drag({ { 30, 40 }, { 60, 50 }, { 90, 80 }, { 120, 100 } });
        else if (step.startsWith(QLatin1Char('s')))
            QVERIFY(w.choose(PropertyPairs::PenStyle, step.mid(1).toInt()));
        else if (step == QLatin1String("u"))
            w.undo()->trigger();
        else if (step == QLatin1String("x"))
            w.clear()->trigger();
    }
    QCOMPARE(announcer->text(), told);
    QCOMPARE(counter.shows, times);
}

MIRVALE_TEST_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
