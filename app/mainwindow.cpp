// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "mainwindow.h"

#include "announcer.h"
#include "drawwidget.h"
#include "toolbaricon.h"
#include "ui_mainwindow.h"
#include "version.h"
#include "windowplacement.h"

#include <QAbstractButton>
#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QStatusBar>
#include <QToolBar>

#include <iterator>

// Q_INIT_RESOURCE must not stand inside a namespace or a member function.
static void initIconResources()
{
    Q_INIT_RESOURCE(mirvale);
}

namespace {

// A placeholder: no real contact number ships with the program.
constexpr char contactNumber[] = "000000000";

const char *const tipTexts[] = {
    "欢迎来到Mirvale!在画图之前,先选一下要画的图形吧!",
    "在画【线】或【点】时,画笔样式为【无】,画的线时看不到的哦!",
    "在连续画【点】时,鼠标移动速度越快,点的布局就越稀疏!",
    ("选择该工具,往↖拖动为【圆形】,往↙拖动为【上下弧边矩形】,往↗拖动为【左右弧边矩形】,往↘拖动为【"
     "圆角矩形】!"),
    "",
    "选择画刷颜色,画刷样式不能选择【无】,否则无效果!",
};

} // namespace

struct MainWindow::ActionRow
{
    QAction *MainWindow::*member;
    const char *icon;
    const char *text;
};

// The seven actions in their order on the tool bar, with their icons and texts.
const MainWindow::ActionRow MainWindow::actionRows[] = {
    { &MainWindow::lineAction, ":/png/Line.png", "&直线、点" },
    { &MainWindow::rectAction, ":/png/Rect.png", "&矩形" },
    { &MainWindow::roundedRectAction, ":/png/ElRect.png", "&圆角矩形、圆、弧对边矩形" },
    { &MainWindow::ellipseAction, ":/png/El.png", "&圆形" },
    { &MainWindow::pointAction, "://png/Point.png", "&点、自由画" },
    { &MainWindow::undoAction, "://png/Undo.png", "&撤消" },
    { &MainWindow::clearAction, "://png/clear.png", "&清空" },
};

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    static const bool iconsRegistered = (initIconResources(), true);
    Q_UNUSED(iconsRegistered)

    ui->setupUi(this);
    // Opens maximised where the screen has less room than that, on a small
    // screen or one scaled up.
    new WindowPlacement(this, QRect(150, 150, 800, 600));
    // The brush colour box starts at "无", no colour, and the brush agrees:
    // a fill style chosen alone fills nothing, as with "无" chosen by hand.
    ui->widget->current.brush.setColor(Qt::transparent);
    setWindowTitle(QStringLiteral("VeloranMirvale2D画板 V" MIRVALE_VERSION " BY Quessin QQ:")
        + QLatin1String(contactNumber));

    // Parentless on purpose: the actions belong to the window, not to the
    // tool bar, and the destructor deletes them.
    for (const ActionRow &row : actionRows)
        this->*row.member = new QAction(QString::fromUtf8(row.text));
    setActionIcons();
    undoAction->setShortcut(QKeySequence::Undo);

    for (int tool = 0; tool < int(toolActions().size()); ++tool)
        setUpTool(tool);
    // The main window's own menu of its tool bars would let a right click hide
    // them, and with them every tool, with no way to bring them back.
    ui->mainToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    ui->mainToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    fitPropertyBar();
    connect(ui->mainToolBar1, &QToolBar::orientationChanged, ui->mainToolBar1,
        [this] { fitPropertyBar(); });
    // Dragged out, the tool bar takes the size it had where it stood; it is
    // fitted once it is on its own.
    connect(ui->mainToolBar1, &QToolBar::topLevelChanged, ui->mainToolBar1, [this] {
        QMetaObject::invokeMethod(
            ui->mainToolBar1, [this] { fitFloatingPropertyBar(); }, Qt::QueuedConnection);
    });
    ui->mainToolBar->addSeparator();
    ui->mainToolBar->addAction(undoAction);
    ui->mainToolBar->addAction(clearAction);
    connect(undoAction, &QAction::triggered, undoAction, [this] { undo(); });
    connect(clearAction, &QAction::triggered, clearAction, [this] { clear(); });

    // A key works while the window of a widget that holds its action is
    // active, or a tool window of it, and a floating tool bar is a window of
    // its own. The main window holds the actions too, so that their keys
    // work while it or any of its floating tool bars is active.
    addActions({ lineAction, rectAction, roundedRectAction, ellipseAction, pointAction, undoAction,
        clearAction });

    announcer = new Announcer(ui->statusBar);
    showTip(0);
}

// Puts a tool on the tool bar with its key, its tip and its handler.
void MainWindow::setUpTool(int tool)
{
    QAction *action = toolActions()[tool];
    ui->mainToolBar->addAction(action);
    action->setCheckable(true);
    // Keys 1 to 5 choose the tools in their order on the tool bar.
    const QString key = QString::number(tool + 1);
    action->setShortcut(QKeySequence(key));
    action->setToolTip(QStringLiteral("%1 (%2)").arg(action->text().remove(QLatin1Char('&')), key));
    connect(action, &QAction::triggered, action, [this, tool](bool checked) {
        if (checked)
            selectTool(tool);
        else
            resetTools();
    });
    followAccessibleToggles(tool);
}

// A screen reader or an automation tool toggles a tool's button through the
// accessibility interface, which checks the button (on Qt 6 the action too)
// but triggers nothing. Once the toggle has settled, a button that disagrees
// with the armed tool is taken as a click on it.
void MainWindow::followAccessibleToggles(int tool)
{
    auto *button
        = qobject_cast<QAbstractButton *>(ui->mainToolBar->widgetForAction(toolActions()[tool]));
    // A tool bar shows an action as a tool button; without one there is no
    // toggle to follow.
    Q_ASSERT(button);
    if (!button)
        return;
    connect(button, &QAbstractButton::toggled, button, [this, button, tool] {
        QMetaObject::invokeMethod(
            button, [this, button, tool] { settleToggledTool(button, tool); },
            Qt::QueuedConnection);
    });
}

MainWindow::~MainWindow()
{
    delete ui;
    delete lineAction;
    delete rectAction;
    delete roundedRectAction;
    delete ellipseAction;
    delete pointAction;
    delete undoAction;
    delete clearAction;
}

void MainWindow::setActionIcons()
{
    for (const ActionRow &row : actionRows)
        (this->*row.member)->setIcon(toolBarIcon(QString::fromLatin1(row.icon), palette()));
}

// A desktop can switch between light and dark while the program runs.
void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        setActionIcons();
    // Another style or font gives the pairs another size.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        fitPropertyBarLater();
    QMainWindow::changeEvent(event);
}

void MainWindow::showTip(int tip)
{
    if (tip < 0 || tip >= int(std::size(tipTexts)))
        return;
    ui->statusBar->showMessage(QString::fromUtf8(tipTexts[tip]), 0);
}
