// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_DARKPALETTE_H
#define MIRVALE_DARKPALETTE_H

#include <QPalette>

// A dark desktop's palette: its window colour lies below mid grey. The
// drawing's colours are absolute, a black pen by default, so on such a
// desktop it goes on white paper, and the black tool icons take the
// palette's colours.
inline bool isDarkPalette(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

#endif
