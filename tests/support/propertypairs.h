// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#ifndef MIRVALE_PROPERTYPAIRS_H
#define MIRVALE_PROPERTYPAIRS_H

#include <QString>

// The property pairs in the order the program lists them, with their labels:
// the one numbering that the tests, the model and the end-to-end driver share.
namespace PropertyPairs {
enum Pair { PenColor, PenWidth, PenStyle, BrushColor, BrushStyle, Anchor, RadiusX, RadiusY };
constexpr int count = 8;
QString label(int pair);
} // namespace PropertyPairs

#endif
