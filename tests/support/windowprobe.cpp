#include "windowprobe.h"

#include "drawwidget.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

QString PropertyPairs::label(int pair)
{
    static const char *const labels[count] = { " 画笔颜色:", " 画笔粗细:", " 画笔样式:",
        " 画刷颜色:", " 画刷样式:", " 圆首笔位置:", " 圆角半径x:", " 圆角半径y:" };
    return QString::fromUtf8(labels[pair]);
}

WindowProbe::WindowProbe(Show show)
{
    if (show == Show::OffScreen)
        window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    exposed = show == Show::OffScreen || QTest::qWaitForWindowExposed(&window);
    QApplication::processEvents();
    TestSupport::takeDebugLines();
}

QWidget *WindowProbe::button(QAction *action) const
{
    return toolBar()->widgetForAction(action);
}

int WindowProbe::checkedTool() const
{
    int checked = -1;
    for (int i = 0; i < 5; ++i) {
        if (tool(i)->isChecked())
            checked = checked == -1 ? i : -2;
    }
    return checked;
}

DrawWidget *WindowProbe::canvas() const
{
    return window.findChild<DrawWidget *>(QStringLiteral("widget"));
}

QToolBar *WindowProbe::toolBar(const char *name) const
{
    return window.findChild<QToolBar *>(QLatin1String(name));
}

QList<QAction *> WindowProbe::actions() const
{
    return toolBar("mainToolBar")->actions();
}

QString WindowProbe::message() const
{
    return window.statusBar()->currentMessage();
}

QList<QWidget *> WindowProbe::propertyWidgets() const
{
    QList<QWidget *> widgets;
    QToolBar *bar = toolBar("mainToolBar1");
    for (QAction *action : bar->actions())
        widgets << bar->widgetForAction(action);
    return widgets;
}

QStringList WindowProbe::propertyLabels() const
{
    QStringList texts;
    for (QWidget *widget : propertyWidgets()) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
    }
    return texts;
}

QWidget *WindowProbe::box(int pair) const
{
    const QString text = PropertyPairs::label(pair);
    const QList<QWidget *> widgets = propertyWidgets();
    for (int i = 0; i + 1 < widgets.size(); ++i) {
        auto *label = qobject_cast<QLabel *>(widgets.at(i));
        if (label && label->text() == text)
            return widgets.at(i + 1);
    }
    return nullptr;
}

QComboBox *WindowProbe::combo(int pair) const
{
    return qobject_cast<QComboBox *>(box(pair));
}

QSpinBox *WindowProbe::spin(int pair) const
{
    return qobject_cast<QSpinBox *>(box(pair));
}

bool WindowProbe::choose(int pair, int index) const
{
    QComboBox *target = combo(pair);
    if (target)
        choose(target, index);
    return target;
}

void WindowProbe::choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// A swatch is named for screen readers by its colour's name and value.
int WindowProbe::swatchIndex(const QComboBox *box, const QString &colourName)
{
    const QString prefix = colourName + QLatin1Char(' ');
    for (int index = 0; index < box->count(); ++index) {
        if (box->itemData(index, Qt::AccessibleTextRole).toString().startsWith(prefix))
            return index;
    }
    return -1;
}

void WindowProbe::drag(const QVector<QPoint> &path) const
{
    using TestSupport::sendMouse;
    sendMouse(
        canvas(), QEvent::MouseButtonPress, path.constFirst(), Qt::LeftButton, Qt::LeftButton);
    for (QPoint at : path.mid(1))
        sendMouse(canvas(), QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    sendMouse(canvas(), QEvent::MouseButtonRelease, path.constLast(), Qt::LeftButton, Qt::NoButton);
}
