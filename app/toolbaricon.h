// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_TOOLBARICON_H
#define MIRVALE_TOOLBARICON_H

class QIcon;
class QPalette;
class QString;

// A tool bar icon as the palette shows it, with each of its drawings for
// the screen's density. The icons are black ink whose alpha holds the shape
// and its soft edges: a light palette shows them as they are, a dark one in
// its button text colour through the same alpha.
QIcon toolBarIcon(const QString &resource, const QPalette &palette);

#endif
