// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "toolbaricon.h"

#include "darkpalette.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

// Loads the icon directly for a light palette, otherwise repaints a copy of its pixels in one
// colour.
QIcon toolBarIcon(const QString &resource, const QPalette &palette)
{
    if (!isDarkPalette(palette))
        return QIcon(resource);
    QImage ink = QImage(resource).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&ink);
    // SourceIn scales the fill by the alpha already in the image: a clear pixel stays clear, one
    // at half alpha gets the colour at half strength.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(ink.rect(), palette.color(QPalette::ButtonText));
    painter.end();
    return QIcon(QPixmap::fromImage(ink));
}
