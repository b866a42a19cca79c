// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "announcer.h"
#include "drawwidget.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QStatusBar>

namespace {

// A tip as it follows what is told before it.
QString told(const QString &tip)
{
    return tip.isEmpty() ? QString() : QStringLiteral("。") + tip;
}

} // namespace

void MainWindow::selectTool(int tool)
{
    qDebug() << "图形索引:" << tool;
    currentTool = tool;
    const QString tipBefore = ui->statusBar->currentMessage();

    // Decided before the controls are built, so a pen style box that does not
    // exist yet never counts as showing "no pen".
    const bool noPen = penStyleBox && penStyleBox->currentIndex() == 0;
    if ((tool == 0 || tool == 4) && noPen)
        showTip(1);
    else if (tool == 4)
        showTip(2);
    else if (tool == 2)
        showTip(3);

    addPenControls();
    switch (tool) {
    case 1:
        addBrushControls();
        removeRadiusControls();
        removeAnchorControls();
        break;
    case 2:
        addBrushControls();
        addRadiusControls();
        removeAnchorControls();
        break;
    case 3:
        addBrushControls();
        removeRadiusControls();
        addAnchorControls();
        break;
    default:
        removeBrushControls();
        removeRadiusControls();
        removeAnchorControls();
        break;
    }

    // The tools form no action group: exclusivity is kept here by hand, so
    // that clicking the checked tool again can uncheck it.
    const auto tools = toolActions();
    for (int other = 0; other < int(tools.size()); ++other) {
        if (other != tool)
            tools[other]->setChecked(false);
    }

    ui->widget->current.type = static_cast<ShapeType>(tool + 1);
    ui->widget->setCursor(Qt::CrossCursor);
    fitFloatingPropertyBar();

    const QString tip = ui->statusBar->currentMessage();
    announcer->announce(tip == tipBefore ? toolName(tool) : toolName(tool) + told(tip));
}

void MainWindow::settleToggledTool(QAbstractButton *button, int tool)
{
    const bool armed = ui->widget->current.type == static_cast<ShapeType>(tool + 1);
    if (button->isChecked() == armed)
        return;
    toolActions()[tool]->setChecked(button->isChecked());
    if (button->isChecked())
        selectTool(tool);
    else
        resetTools();
}

QString MainWindow::toolName(int tool) const
{
    return toolActions()[tool]->text().remove(QLatin1Char('&'));
}

std::array<QAction *, 5> MainWindow::toolActions() const
{
    return { lineAction, rectAction, roundedRectAction, ellipseAction, pointAction };
}

void MainWindow::resetTools()
{
    // The tool the canvas is armed for, which this puts down; -1 for none.
    const int putDown = int(ui->widget->current.type) - 1;
    // A tool can be put down by its key in the middle of a drag, and nothing
    // after that would repaint where its preview shows.
    ui->widget->abandonDrag();
    for (QAction *tool : toolActions())
        tool->setChecked(false);

    Shape &current = ui->widget->current;
    current.type = ShapeType::None;
    // Not left to abandonDrag: after a press at (-1, -1), which unsets the
    // first point, there is no drag for it to drop, yet the second point may
    // still be set.
    current.x1 = current.y1 = current.x2 = current.y2 = -1;
    ui->widget->unsetCursor();

    removePenControls();
    removeBrushControls();
    removeAnchorControls();
    removeRadiusControls();
    fitFloatingPropertyBar();
    showTip(0);
    if (putDown >= 0) {
        announcer->announce(QStringLiteral("已取消选择") + toolName(putDown)
            + told(ui->statusBar->currentMessage()));
    }
}

void MainWindow::undo()
{
    resetTools();
    DrawWidget *canvas = ui->widget;
    const QList<Shape> &shapes = canvas->shapes;
    // The list keeps no stroke boundaries, so trailing points go back in runs
    // of at most ten, never together with the shape before them. The canvas
    // repaints where each entry it takes back showed.
    if (!shapes.isEmpty() && shapes.constLast().type != ShapeType::Point) {
        canvas->removeLastShape();
    } else {
        for (int left = 10;
             left > 0 && !shapes.isEmpty() && shapes.constLast().type == ShapeType::Point; --left)
            canvas->removeLastShape();
    }
}

void MainWindow::clear()
{
    resetTools();
    ui->widget->clearShapes();
}
