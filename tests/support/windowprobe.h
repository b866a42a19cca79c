#ifndef MIRVALE_WINDOWPROBE_H
#define MIRVALE_WINDOWPROBE_H

#include "mainwindow.h"
#include "propertypairs.h"

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QVector>

class DrawWidget;
class QAction;
class QComboBox;
class QSpinBox;
class QToolBar;

// A shown main window, reached only through its widgets, as a user meets it.
// An off-screen one is laid out like a shown one but never appears: the
// end-to-end driver's twin of the program's window.
struct WindowProbe
{
    enum class Show { OnScreen, OffScreen };
    explicit WindowProbe(Show show = Show::OnScreen);

    // False when the window did not come up.
    bool exposed = false;

    DrawWidget *canvas() const;
    QToolBar *toolBar(const char *name) const;
    QToolBar *toolBar() const { return toolBar("mainToolBar"); }
    QToolBar *propertyBar() const { return toolBar("mainToolBar1"); }
    QList<QAction *> actions() const;
    QAction *tool(int index) const { return actions().at(index); }
    QAction *undo() const { return actions().at(6); }
    QAction *clear() const { return actions().at(7); }
    // The button a user clicks for an action of the left tool bar.
    QWidget *button(QAction *action) const;
    // The checked tool's index, or -1 while none is; -2 if more than one is.
    int checkedTool() const;
    QString message() const;

    QList<QWidget *> propertyWidgets() const;
    QStringList propertyLabels() const;
    // The box of a pair, or null while the pair is not shown.
    QWidget *box(int pair) const;
    QComboBox *combo(int pair) const;
    QSpinBox *spin(int pair) const;

    // A choice in a combo box, as the box itself reports a user's choice;
    // false when the pair's box is not shown.
    [[nodiscard]] bool choose(int pair, int index) const;
    static void choose(QComboBox *box, int index);
    // The index of the swatch of a colour by its name ("blue"), or -1.
    static int swatchIndex(const QComboBox *box, const QString &colourName);
    // A left-button drag through the points of path, from its first to its last.
    void drag(const QVector<QPoint> &path) const;
    void drag(QPoint from, QPoint to) const { drag({ from, (from + to) / 2, to }); }

    MainWindow window;
};

#endif
