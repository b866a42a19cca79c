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
    // Steps as WindowProbe::play takes them; then the status bar's tip, what
    // a screen reader was told last and how many times it was told.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("times");

    const auto putDown = [](const char *tool) {
        return QStringLiteral("已取消选择%1。%2").arg(QString::fromUtf8(tool), tipText(0));
    };
    const QString rounded = QStringLiteral("圆角矩形、圆、弧对边矩形");
    QTest::newRow("start-up") << "" << tipText(0) << QString() << 0;
    QTest::newRow("the point tool's tip")
        << "point" << tipText(2) << "点、自由画。" + tipText(2) << 1;
    QTest::newRow("the rounded rectangle's tip, which no pen leaves alone")
        << "rounded s0" << tipText(3) << rounded + "。" + tipText(3) << 1;
    QTest::newRow("a rectangle after a rounded one keeps tip 3")
        << "rounded rect" << tipText(3) << "矩形" << 2;
    QTest::newRow("an ellipse after a rounded rectangle keeps tip 3")
        << "rounded ellipse" << tipText(3) << "圆形" << 2;
    QTest::newRow("a line after a rectangle keeps the tip")
        << "rounded rect line" << tipText(3) << "直线、点" << 3;
    // The no-pen warning stands already when the point tool comes back.
    QTest::newRow("no pen, then the point tool: the same tip again")
        << "point line s0 point" << tipText(1) << "点、自由画" << 3;
    QTest::newRow("no pen under a rectangle, then the line")
        << "rect s0 line" << tipText(1) << "直线、点。" + tipText(1) << 2;
    QTest::newRow("no pen under a rectangle, then the ellipse")
        << "rect s0 ellipse" << tipText(0) << "圆形" << 2;
    QTest::newRow("a solid line under the line still warns")
        << "line s1" << tipText(1) << "直线、点" << 1;
    QTest::newRow("any style under the point tool warns, and tells nothing")
        << "point s3" << tipText(1) << "点、自由画。" + tipText(2) << 1;
    QTest::newRow("no pen is not seen after a reset")
        << "line s0 line point" << tipText(2) << "点、自由画。" + tipText(2) << 3;
    QTest::newRow("no pen is not seen after undo")
        << "line s0 u line" << tipText(0) << "直线、点" << 3;
    QTest::newRow("a brush colour without a style") << "rect c:azure" << tipText(5) << "矩形" << 1;
    QTest::newRow("a brush colour with a style") << "rect b1 c:azure" << tipText(0) << "矩形" << 1;
    QTest::newRow("the brush's none item without a style")
        << "ellipse c:无" << tipText(5) << "圆形" << 1;
    QTest::newRow("put down by a second click")
        << "rounded rounded" << tipText(0) << putDown("圆角矩形、圆、弧对边矩形") << 2;
    QTest::newRow("put down by undo") << "point drag u" << tipText(0) << putDown("点、自由画") << 2;
    QTest::newRow("put down by clear")
        << "rounded drag x" << tipText(0) << putDown("圆角矩形、圆、弧对边矩形") << 2;
    QTest::newRow("undo and clear with no tool") << "u x" << tipText(0) << QString() << 0;
    QTest::newRow("undo after a tool was put down")
        << "line line u" << tipText(0) << putDown("直线、点") << 2;
    QTest::newRow("mouse moves tell nothing")
        << "point drag drag" << tipText(2) << "点、自由画。" + tipText(2) << 1;
}

// What the window tells as tools are chosen and put down: the tip in the
// status bar, and what a screen reader hears, whatever has the keyboard focus.
void TestAnnouncer::told()
{
    QFETCH(QString, steps);
    QFETCH(QString, tip);
    QFETCH(QString, told);
    QFETCH(int, times);
    WindowProbe w;
    auto *announcer = w.window.findChild<Announcer *>();
    QVERIFY(announcer);
    const ShowCounter counter(announcer);
    const QString problem = w.play(steps.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(w.message(), tip);
    QCOMPARE(announcer->text(), told);
    QCOMPARE(counter.shows, times);
}

MIRVALE_TEST_MAIN(TestAnnouncer)
#include "tst_announcer.moc"
