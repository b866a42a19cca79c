// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "drawwidget.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolBar>
#include <QWidgetAction>

#include <initializer_list>
#include <utility>

// One label and box pair of the property tool bar. Every pair is built,
// restored, saved and removed by the same code, driven by this table. A row
// is made by combo() or spin(), so that exactly one of its box members is set.
struct MainWindow::PropertyPair
{
    using Label = QLabel *MainWindow::*;
    using Saved = int MainWindow::*;
    using Apply = void (MainWindow::*)(int);

    ControlGroup group;
    const char *labelText;
    Label label;
    QComboBox *MainWindow::*comboBox = nullptr;
    QSpinBox *MainWindow::*spinBox = nullptr;
    Saved saved;
    Apply apply;
    // Text items, placed before the swatches when a box has both.
    QStringList items;
    bool swatches = false;
    int minimum = 0;
    int maximum = 0;
    // A restored radius must not run its handler; the pen width box restores
    // through its handler, which only writes the width the pen already has.
    bool restoreBeforeConnect = false;

    enum class Swatches { No, After };
    enum class Restore { ThroughHandler, Quietly };

    static PropertyPair combo(ControlGroup group, const char *labelText, Label label,
        QComboBox *MainWindow::*box, Saved saved, Apply apply, QStringList items,
        Swatches swatches = Swatches::No)
    {
        PropertyPair pair { group, labelText, label, box, nullptr, saved, apply, std::move(items) };
        pair.swatches = swatches == Swatches::After;
        return pair;
    }

    static PropertyPair spin(ControlGroup group, const char *labelText, Label label,
        QSpinBox *MainWindow::*box, Saved saved, Apply apply, int minimum, int maximum,
        Restore restore)
    {
        PropertyPair pair { group, labelText, label, nullptr, box, saved, apply, {} };
        pair.minimum = minimum;
        pair.maximum = maximum;
        pair.restoreBeforeConnect = restore == Restore::Quietly;
        return pair;
    }

    static const std::array<PropertyPair, 8> &all();

    // What a box is filled for: to be shown, or only to take the pair's size.
    enum class Purpose { Show, Measure };

    // Into an empty box.
    void fill(QComboBox *box, Purpose purpose) const;
    void fill(QSpinBox *box) const;
    // The label's text, and the label's box named by it.
    void fill(QLabel *labelWidget, QWidget *box) const;

    // The pair's label and box, filled, named, but neither connected nor
    // restored, and on no tool bar yet.
    std::pair<QLabel *, QWidget *> build() const;

    class StandIns;
};

// A label and a box of each kind on a tool bar, which take on one pair after
// another, so that the bar can be measured with each pair on it alone.
class MainWindow::PropertyPair::StandIns
{
public:
    explicit StandIns(QToolBar *toolBar);
    ~StandIns();
    StandIns(const StandIns &) = delete;
    StandIns &operator=(const StandIns &) = delete;

    // The bar's size with this pair's label and box on it, beside the pairs
    // it shows, and no other stand-in.
    QSize measure(const PropertyPair &pair);

private:
    QToolBar *bar = nullptr;
    QLabel *label = new QLabel;
    QSpinBox *spinBox = new QSpinBox;
    QComboBox *comboBox = new QComboBox;
    QAction *labelAction = nullptr;
    QAction *spinAction = nullptr;
    QAction *comboAction = nullptr;
};

const std::array<MainWindow::PropertyPair, 8> &MainWindow::PropertyPair::all()
{
    using P = PropertyPair;
    using G = ControlGroup;
    using M = MainWindow;
    static const std::array<PropertyPair, 8> pairs = {
        P::combo(G::Pen, " 画笔颜色:", &M::penColorLabel, &M::penColorBox, &M::savedPenColor,
            &M::setPenColor, {}, P::Swatches::After),
        P::spin(G::Pen, " 画笔粗细:", &M::penWidthLabel, &M::penWidthBox, &M::savedPenWidth,
            &M::setPenWidth, 1, 99, P::Restore::ThroughHandler),
        P::combo(G::Pen, " 画笔样式:", &M::penStyleLabel, &M::penStyleBox, &M::savedPenStyle,
            &M::setPenStyle, { "无", "实线", "虚线", "点线", "划点线", "划点点线" }),
        P::combo(G::Brush, " 画刷颜色:", &M::brushColorLabel, &M::brushColorBox,
            &M::savedBrushColor, &M::setBrushColor, { "无" }, P::Swatches::After),
        P::combo(G::Brush, " 画刷样式:", &M::brushStyleLabel, &M::brushStyleBox,
            &M::savedBrushStyle, &M::setBrushStyle,
            { "无", "固体图案", "DENSE1模式", "DENSE2模式", "DENSE3模式", "DENSE4模式",
                "DENSE5模式", "DENSE6模式", "DENSE7模式", "横线模式", "纵线模式", "纵横交叉模式",
                "斜线模式", "反斜线模式", "斜线交叉模式" }),
        P::combo(G::Anchor, " 圆首笔位置:", &M::anchorLabel, &M::anchorBox, &M::savedAnchor,
            &M::setEllipseAnchor, { "圆心", "对角" }),
        P::spin(G::Radius, " 圆角半径x:", &M::radiusXLabel, &M::radiusXBox, &M::savedRadiusX,
            &M::setRadiusX, 0, 99, P::Restore::Quietly),
        P::spin(G::Radius, " 圆角半径y:", &M::radiusYLabel, &M::radiusYBox, &M::savedRadiusY,
            &M::setRadiusY, 0, 99, P::Restore::Quietly),
    };
    return pairs;
}

void MainWindow::addPenControls()
{
    addControls(ControlGroup::Pen);
}

void MainWindow::addBrushControls()
{
    addControls(ControlGroup::Brush);
}

void MainWindow::addRadiusControls()
{
    addControls(ControlGroup::Radius);
}

void MainWindow::addAnchorControls()
{
    addControls(ControlGroup::Anchor);
}

void MainWindow::removePenControls()
{
    removeControls(ControlGroup::Pen);
}

void MainWindow::removeBrushControls()
{
    removeControls(ControlGroup::Brush);
}

void MainWindow::removeAnchorControls()
{
    removeControls(ControlGroup::Anchor);
}

void MainWindow::removeRadiusControls()
{
    removeControls(ControlGroup::Radius);
}

namespace {

constexpr QSize swatchSize(70, 20);

// A box of swatches is as wide as its widest item, a bar beside no text.
void showSwatchBars(QComboBox *box)
{
    box->setIconSize(swatchSize);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

// An item of a swatch's size and no colour, in place of all the swatches.
void addSwatchSizedItem(QComboBox *box)
{
    QPixmap bar(swatchSize);
    bar.fill(Qt::transparent);
    box->addItem(QIcon(bar), QString());
    showSwatchBars(box);
}

} // namespace

void MainWindow::PropertyPair::fill(QComboBox *box, Purpose purpose) const
{
    box->addItems(items);
    // Every swatch is a bar of one size without text, so one gives a box
    // the width of all of them, without the cost of making them.
    if (swatches && purpose == Purpose::Measure)
        addSwatchSizedItem(box);
    else if (swatches)
        fillColorSwatches(box);
}

void MainWindow::PropertyPair::fill(QSpinBox *box) const
{
    box->setSuffix(QStringLiteral("px"));
    box->setRange(minimum, maximum);
}

void MainWindow::PropertyPair::fill(QLabel *labelWidget, QWidget *box) const
{
    labelWidget->setText(QString::fromUtf8(labelText));
    // The label names its box for a screen reader: by the buddy relation,
    // and as the box's own name, without the blank and the colon.
    labelWidget->setBuddy(box);
    box->setAccessibleName(labelWidget->text().trimmed().chopped(1));
}

std::pair<QLabel *, QWidget *> MainWindow::PropertyPair::build() const
{
    auto *labelWidget = new QLabel;
    QWidget *box = nullptr;
    if (comboBox) {
        auto *combo = new QComboBox;
        fill(combo, Purpose::Show);
        box = combo;
    } else {
        auto *spin = new QSpinBox;
        fill(spin);
        box = spin;
    }
    fill(labelWidget, box);
    return { labelWidget, box };
}

MainWindow::PropertyPair::StandIns::StandIns(QToolBar *toolBar)
    : bar(toolBar)
{
    // A box of text items is sized to its contents when first shown; the
    // stand-in is sized to each pair's in turn.
    comboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    labelAction = bar->addWidget(label);
    spinAction = bar->addWidget(spinBox);
    comboAction = bar->addWidget(comboBox);
    // A bar polished before polishes no widget that comes later.
    for (QWidget *widget : std::initializer_list<QWidget *> { label, spinBox, comboBox })
        widget->ensurePolished();
}

MainWindow::PropertyPair::StandIns::~StandIns()
{
    // A widget action deletes its widget with it.
    delete labelAction;
    delete spinAction;
    delete comboAction;
}

QSize MainWindow::PropertyPair::StandIns::measure(const PropertyPair &pair)
{
    QWidget *box = spinBox;
    if (pair.comboBox) {
        comboBox->clear();
        // A box of text items has Qt's own icon size, not the swatches'.
        comboBox->setIconSize(QSize());
        pair.fill(comboBox, Purpose::Measure);
        box = comboBox;
    } else {
        pair.fill(spinBox);
    }
    pair.fill(label, box);
    spinAction->setVisible(box == spinBox);
    comboAction->setVisible(box == comboBox);
    // A style sheet's rules that pick a widget by its text or name are
    // matched when the widget is polished, as a built pair's are once it is
    // filled. The boxes show their first items, not the values a pair
    // restores.
    for (QWidget *widget : std::initializer_list<QWidget *> { label, box }) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    // A widget never shown tells the bar nothing of its new size.
    bar->layout()->invalidate();
    return bar->sizeHint();
}

void MainWindow::addControls(ControlGroup group)
{
    // A group is built whole before any of it goes on the tool bar, so its
    // pairs stand together, label before box, after the groups already shown.
    QList<QWidget *> built;
    for (const PropertyPair &pair : PropertyPair::all()) {
        if (pair.group != group || this->*pair.label)
            continue;
        const auto [label, box] = pair.build();
        this->*pair.label = label;
        const auto apply = pair.apply;
        const auto handler = [this, apply](int value) { (this->*apply)(value); };
        if (pair.comboBox) {
            auto *combo = static_cast<QComboBox *>(box);
            this->*pair.comboBox = combo;
            connect(combo, qOverload<int>(&QComboBox::activated), combo, handler);
            combo->setCurrentIndex(this->*pair.saved);
        } else {
            auto *spin = static_cast<QSpinBox *>(box);
            this->*pair.spinBox = spin;
            if (pair.restoreBeforeConnect)
                spin->setValue(this->*pair.saved);
            connect(spin, qOverload<int>(&QSpinBox::valueChanged), spin, handler);
            if (!pair.restoreBeforeConnect)
                spin->setValue(this->*pair.saved);
        }
        built << label << box;
    }
    for (QWidget *widget : std::as_const(built))
        ui->mainToolBar1->addWidget(widget);
}

// The tool bar takes, across itself, the room of its widest pair, whether it
// shows that pair, others or none: a tool change then leaves the canvas
// beside it as it is, and a floating tool bar holds every tool's pairs.
// Stand-ins take on every pair in turn on the bar itself, so that the bar's
// style, font, style sheet and layout decide the room as they do for the
// pairs it shows; three widgets filled again and again cost start-up less
// than sixteen built once. They are taken off again before any event is
// handled, so none is ever shown.
void MainWindow::fitPropertyBar()
{
    QToolBar *bar = ui->mainToolBar1;
    QSize widest;
    {
        PropertyPair::StandIns standIns(bar);
        for (const PropertyPair &pair : PropertyPair::all())
            widest = widest.expandedTo(standIns.measure(pair));
    }
    if (bar->orientation() == Qt::Vertical)
        bar->setMinimumSize(widest.width(), 0);
    else
        bar->setMinimumSize(0, widest.height());
    // A larger minimum only resizes the bar where it stands; the window lays
    // out the canvas beside it again when told.
    bar->updateGeometry();
    fitFloatingPropertyBar();
}

// The window, the bar and the pairs on it hear of another style or font one
// by one, in no set order; the bar is fitted once all of them have, before
// the window is painted again.
void MainWindow::fitPropertyBarLater()
{
    if (propertyBarFitPending)
        return;
    propertyBarFitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            propertyBarFitPending = false;
            fitPropertyBar();
        },
        Qt::QueuedConnection);
}

// A floating tool bar is a window of its own that keeps its size as its
// pairs come and go; it grows and shrinks to show all of them. At a
// fractional density Qt can read the window's size back a pixel short,
// which hides the last box behind the extension button; a pixel more
// along its length keeps it.
void MainWindow::fitFloatingPropertyBar()
{
    QToolBar *bar = ui->mainToolBar1;
    if (!bar->isFloating())
        return;
    const qreal ratio = bar->devicePixelRatioF();
    const int slack = qFuzzyCompare(ratio, qreal(qRound(ratio))) ? 0 : 1;
    const bool upright = bar->orientation() == Qt::Vertical;
    bar->resize(bar->sizeHint().expandedTo(bar->minimumSize())
        + QSize(upright ? 0 : slack, upright ? slack : 0));
}

void MainWindow::removeControls(ControlGroup group)
{
    for (const PropertyPair &pair : PropertyPair::all()) {
        if (pair.group != group)
            continue;
        if (QLabel *&label = this->*pair.label) {
            removeToolBarWidget(label);
            label = nullptr;
        }
        if (pair.comboBox) {
            if (QComboBox *&box = this->*pair.comboBox) {
                this->*pair.saved = box->currentIndex();
                removeToolBarWidget(box);
                box = nullptr;
            }
        } else if (QSpinBox *&box = this->*pair.spinBox) {
            this->*pair.saved = box->value();
            removeToolBarWidget(box);
            box = nullptr;
        }
    }
}

void MainWindow::removeToolBarWidget(QWidget *widget)
{
    // addWidget wrapped the widget in an action of the tool bar's own; it
    // would outlive the widget and pile up with every tool change.
    QWidgetAction *holder = nullptr;
    const QList<QAction *> toolBarActions = ui->mainToolBar1->actions();
    for (QAction *action : toolBarActions) {
        auto *widgetAction = qobject_cast<QWidgetAction *>(action);
        if (widgetAction && widgetAction->defaultWidget() == widget) {
            holder = widgetAction;
            break;
        }
    }
    delete widget;
    delete holder;
}

void MainWindow::fillColorSwatches(QComboBox *box)
{
    // The bar alone does not tell gray from grey or one near-white from
    // another; its name does, for the eye and for a screen reader. Named once,
    // as every colour box is filled from the same list.
    struct Swatch
    {
        QColor color;
        QString title;
    };
    static const QVector<Swatch> named = [] {
        QVector<Swatch> list;
        const QStringList names = QColor::colorNames();
        for (const QString &name : names) {
            const QColor color(name);
            list.append({ color,
                name + QLatin1Char(' ')
                    + color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) });
        }
        return list;
    }();
    QList<QStandardItem *> swatches;
    swatches.reserve(named.size());
    for (const Swatch &entry : named) {
        QPixmap swatch(swatchSize);
        swatch.fill(entry.color);
        auto *item = new QStandardItem(QIcon(swatch), QString());
        item->setToolTip(entry.title);
        item->setData(entry.title, Qt::AccessibleTextRole);
        swatches << item;
    }
    // One insertion for all of them: the box then updates itself once, not
    // once per swatch, which made up most of the cost of selecting a tool.
    auto *model = qobject_cast<QStandardItemModel *>(box->model());
    Q_ASSERT(model);
    model->invisibleRootItem()->appendRows(swatches);
    showSwatchBars(box);
}

QColor MainWindow::swatchColor(const QComboBox *box, int index)
{
    const QIcon icon = box->itemIcon(index);
    if (icon.isNull())
        return QColor();
    const QImage image = icon.pixmap(QSize(5, 5), QIcon::Normal, QIcon::Off).toImage();
    // Keeps the swatch's alpha, so "transparent" reads back as transparent.
    return QColor::fromRgba(image.pixel(0, 0));
}

void MainWindow::setPenColor(int index)
{
    const QColor color = swatchColor(penColorBox, index);
    if (color.isValid())
        ui->widget->current.pen.setColor(color);
}

void MainWindow::setPenWidth(int width)
{
    ui->widget->current.pen.setWidth(width);
}

void MainWindow::setPenStyle(int index)
{
    ui->widget->current.pen.setStyle(static_cast<Qt::PenStyle>(index));
    // Shown whatever the style: the warning concerns the tool, not the choice.
    if (currentTool == 0 || currentTool == 4)
        showTip(1);
}

void MainWindow::setBrushColor(int index)
{
    // "无" has no swatch. It means no fill: a transparent colour keeps the
    // brush style the user chose and fills nothing until a colour comes back.
    const QColor color = swatchColor(brushColorBox, index);
    ui->widget->current.brush.setColor(color.isValid() ? color : QColor(Qt::transparent));
    if (brushStyleBox && brushStyleBox->currentIndex() == 0)
        showTip(5);
}

void MainWindow::setBrushStyle(int index)
{
    ui->widget->current.brush.setStyle(static_cast<Qt::BrushStyle>(index));
}

void MainWindow::setEllipseAnchor(int index)
{
    ui->widget->current.ellipseAnchor = static_cast<EllipseAnchor>(index);
}

void MainWindow::setRadiusX(int radius)
{
    ui->widget->current.radiusX = radius;
}

void MainWindow::setRadiusY(int radius)
{
    ui->widget->current.radiusY = radius;
}
