// From a font's attributes to what Windows is asked for.
#pragma once

#include <qz/graphics/font.h>
#include <qz/win32.h>

namespace qz {

/// The part of lfPitchAndFamily that is not the family.
constexpr int kPitchBits = FIXED_PITCH | VARIABLE_PITCH;

/// The size of qzNORMAL_FONT, also while that does not exist.
int GetNormalPointSize();

/// The description that a font created with these arguments gets, and reports from then on.
qzNativeFontInfo DescribeFont(int pointSize, int family, int style, int weight, bool underlined,
                              const qzString& face, qzFontEncoding encoding);

/// A LOGFONT that is zero but for these two fields.
LOGFONTA DescribeFace(const qzString& face, int charset);

} // namespace qz
