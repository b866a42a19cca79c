// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "testsupport.h"
#include "windowplacement.h"

#include <QMargins>
#include <QRect>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// Qt 5 needs QMargins declared as a metatype before addColumn and QFETCH can carry it; Qt 6 does
// this without the macro.
Q_DECLARE_METATYPE(QMargins)
#endif

// Where the window goes once its frame is known; the desktop test holds the
// real window under a real window manager to the same answer.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::installMessageLog(); }
    // Qt Test calls this after each data row, so the check is made row by row.
    void cleanup() { VERIFY_NO_WARNINGS(); }
    void fitted_data();
    void fitted();
};

// geometry and expected leave the frame out, while workArea has to hold the window with its frame.
void TestWindowPlacement::fitted_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("expected");

    // A title bar 25 px high and 3 px borders: the frame of the window the
    // program asks for is (147, 125, 806 x 628).
    const QMargins frame(3, 25, 3, 3);
    const QRect asked(150, 150, 800, 600);
    QTest::newRow("fits where it asks") << asked << frame << QRect(0, 0, 1280, 1024) << asked;
    // The frame starts at (0, 0) and measures 1274 + 6 by 996 + 28, exactly 1280 x 1024, so
    // touching the edges moves nothing.
    QTest::newRow("the frame on every edge of the work area")
        << QRect(3, 25, 1274, 996) << frame << QRect(0, 0, 1280, 1024) << QRect(3, 25, 1274, 996);
    // The frame ends at 147 + 806 = 953 against a width of 952, so x drops by one and the size
    // stays.
    QTest::newRow("one pixel past the right edge")
        << asked << frame << QRect(0, 0, 952, 1024) << QRect(149, 150, 800, 600);
    QTest::newRow("one pixel past the bottom edge")
        << asked << frame << QRect(0, 0, 1280, 752) << QRect(150, 149, 800, 600);
    // The 628 px frame must start at 728 - 628 = 100, which puts the content at 100 + 25 = 125.
    QTest::newRow("a panel below leaves too little room")
        << asked << frame << QRect(0, 0, 1366, 728) << QRect(150, 125, 800, 600);
    QTest::newRow("panels on the left and above")
        << QRect(10, 10, 800, 600) << frame << QRect(64, 40, 1216, 984) << QRect(67, 65, 800, 600);
    QTest::newRow("past the left and top edges")
        << QRect(-50, -30, 400, 300) << frame << QRect(0, 0, 1280, 1024) << QRect(3, 25, 400, 300);
    // Only the height gives way: 560 - 25 - 3 = 532, with the title bar at the top; x stays
    // because 953 is within 1024.
    QTest::newRow("too tall: cut to the work area's height")
        << asked << frame << QRect(0, 0, 1024, 560) << QRect(150, 25, 800, 532);
    QTest::newRow("too wide and too tall")
        << asked << frame << QRect(0, 0, 640, 480) << QRect(3, 25, 634, 452);
    // The work area's origin counts too: 100 + 3 and 50 + 25 give the position, 500 - 6 and 400 -
    // 28 the size.
    QTest::newRow("too large for a work area away from the corner")
        << QRect(0, 0, 800, 600) << frame << QRect(100, 50, 500, 400) << QRect(103, 75, 494, 372);
    QTest::newRow("no frame") << asked << QMargins() << QRect(0, 0, 1024, 560)
                              << QRect(150, 0, 800, 560);
}

void TestWindowPlacement::fitted()
{
    // QFETCH looks columns up by variable name, so names and types must match those in
    // fitted_data().
    QFETCH(QRect, geometry);
    QFETCH(QMargins, frame);
    QFETCH(QRect, workArea);
    QFETCH(QRect, expected);
    QCOMPARE(WindowPlacement::fitted(geometry, frame, workArea), expected);
}

MIRVALE_TEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
