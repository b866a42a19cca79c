// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_MAINWINDOW_H
#define MIRVALE_MAINWINDOW_H

#include <QMainWindow>

#include <array>

class Announcer;
class QAbstractButton;
class QAction;
class QColor;
class QComboBox;
class QLabel;
class QSpinBox;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Tool index: 0 line, 1 rectangle, 2 rounded rectangle, 3 ellipse, 4 point.
    void selectTool(int tool);
    void resetTools();

    // Tip number 0..5; any other number leaves the status bar as it is.
    void showTip(int tip);

    // Appends one icon-only swatch per named colour after the box's items.
    static void fillColorSwatches(QComboBox *box);
    // The colour that item index of a swatch box shows, taken from its icon;
    // an invalid colour for an item without one.
    static QColor swatchColor(const QComboBox *box, int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    struct ActionRow;
    static const ActionRow actionRows[];
    struct PropertyPair;
    enum class ControlGroup { Pen, Brush, Anchor, Radius };

    void addPenControls();
    void addBrushControls();
    void addRadiusControls();
    void addAnchorControls();
    void removePenControls();
    void removeBrushControls();
    void removeAnchorControls();
    void removeRadiusControls();
    void addControls(ControlGroup group);
    void removeControls(ControlGroup group);
    void removeToolBarWidget(QWidget *widget);
    void fitPropertyBar();
    void fitPropertyBarLater();
    void fitFloatingPropertyBar();

    void setPenColor(int index);
    void setPenWidth(int width);
    void setPenStyle(int index);
    void setBrushColor(int index);
    void setBrushStyle(int index);
    void setEllipseAnchor(int index);
    void setRadiusX(int radius);
    void setRadiusY(int radius);

    std::array<QAction *, 5> toolActions() const;
    void setUpTool(int tool);
    void followAccessibleToggles(int tool);
    // Runs the tool handler for a toggle of the tool's button that no
    // trigger of its action followed.
    void settleToggledTool(QAbstractButton *button, int tool);

    // The actions' icons in the colours of the window's palette.
    void setActionIcons();

    void undo();
    void clear();

    // The name a user reads on a tool's button.
    QString toolName(int tool) const;

    Ui::MainWindow *ui = nullptr;
    QAction *lineAction = nullptr;
    QAction *rectAction = nullptr;
    QAction *roundedRectAction = nullptr;
    QAction *ellipseAction = nullptr;
    QAction *pointAction = nullptr;
    QAction *undoAction = nullptr;
    QAction *clearAction = nullptr;
    QLabel *penColorLabel = nullptr;
    QComboBox *penColorBox = nullptr;
    QLabel *penWidthLabel = nullptr;
    QSpinBox *penWidthBox = nullptr;
    QLabel *penStyleLabel = nullptr;
    QComboBox *penStyleBox = nullptr;
    QLabel *brushColorLabel = nullptr;
    QComboBox *brushColorBox = nullptr;
    QLabel *brushStyleLabel = nullptr;
    QComboBox *brushStyleBox = nullptr;
    // Nothing reads it before the first selection writes it.
    int currentTool = -1;
    // A fit of the property tool bar is queued.
    bool propertyBarFitPending = false;
    // The saved values keep a box's value while its pair is not shown.
    int savedPenColor = 7;
    int savedPenWidth = 1;
    int savedPenStyle = 1;
    int savedBrushColor = 0;
    int savedBrushStyle = 0;
    QLabel *anchorLabel = nullptr;
    QComboBox *anchorBox = nullptr;
    int savedAnchor = 0;
    QLabel *radiusXLabel = nullptr;
    QSpinBox *radiusXBox = nullptr;
    QLabel *radiusYLabel = nullptr;
    QSpinBox *radiusYBox = nullptr;
    int savedRadiusX = 9;
    int savedRadiusY = 9;
    // Tells a screen reader which tool is chosen, and the tip that comes with it.
    Announcer *announcer = nullptr;
};

#endif
