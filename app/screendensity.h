// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_SCREENDENSITY_H
#define MIRVALE_SCREENDENSITY_H

// Has Qt lay the program out at the density the desktop sets for its screens,
// fractional factors such as 125 % or 150 % included, with icons and canvas
// in device pixels. Called before the application object is made; Qt's own
// variables (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS,
// QT_ENABLE_HIGHDPI_SCALING) still rule where the user sets them.
void followScreenDensity();

#endif
