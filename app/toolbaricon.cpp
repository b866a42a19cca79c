// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "toolbaricon.h"

#include "darkpalette.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

QIcon toolBarIcon(const QString &resource, const QPalette &palette)
{
    // What Qt's own look-up finds: the resource and, on a scaled screen, the
    // denser drawing beside it.
    const QIcon found(resource);
    QList<QSize> sizes = found.availableSizes();
    // Densest first: halfway between two densities, at 150 %, Qt 6 takes the
    // one added first, and the denser one shrunk stays sharper than the
    // other stretched.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() > b.width(); });
    // Painted at its own density, each drawing hands over its pixels unscaled.
    const QRect logical(QPoint(), sizes.isEmpty() ? QSize() : sizes.constLast());
    QIcon icon;
    for (const QSize &size : sizes) {
        QImage ink(size, QImage::Format_ARGB32_Premultiplied);
        ink.setDevicePixelRatio(qreal(size.width()) / logical.width());
        ink.fill(Qt::transparent);
        QPainter painter(&ink);
        found.paint(&painter, logical);
        if (isDarkPalette(palette)) {
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(logical, palette.color(QPalette::ButtonText));
        }
        painter.end();
        icon.addPixmap(QPixmap::fromImage(ink));
    }
    return icon;
}
