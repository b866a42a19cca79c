#ifndef MIRVALE_WINDOWPROBE_H
#define MIRVALE_WINDOWPROBE_H

#include "mainwindow.h"

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QVector>

class DrawWidget;
class QAction;
class QComboBox;
class QSpinBox;
class QToolBar;

// The property pairs in the order the program lists them, with their labels.
namespace PropertyPairs {
enum Pair { PenColor, PenWidth, PenStyle, BrushColor, BrushStyle, Anchor, RadiusX, RadiusY };
constexpr int count = 8;
QString label(int pair);
} // namespace PropertyPairs

// A shown main window, reached only through its widgets, as a user meets it.
struct WindowProbe
{
    WindowProbe();

    DrawWidget *canvas() const;
    QToolBar *toolBar(const char *name) const;
    QList<QAction *> actions() const;
    QAction *tool(int index) const { return actions().at(index); }
    QAction *undo() const { return actions().at(6); }
    QAction *clear() const { return actions().at(7); }
    QString message() const;

    QList<QWidget *> propertyWidgets() const;
    QStringList propertyLabels() const;
    // The box of a pair, or null while the pair is not shown.
    QWidget *box(int pair) const;
    QComboBox *combo(int pair) const;
    QSpinBox *spin(int pair) const;

    // A choice in a combo box, as the box itself reports a user's choice.
    void choose(int pair, int index) const;
    // A left-button drag through the points of path, from its first to its last.
    void drag(const QVector<QPoint> &path) const;
    void drag(QPoint from, QPoint to) const { drag({ from, (from + to) / 2, to }); }

    MainWindow window;
};

#endif
