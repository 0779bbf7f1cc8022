/// \file
/// Questions about the primary screen. Outputs that are null are skipped.
#pragma once

#include <qz/core/geometry.h>

/// Whether the screen shows more than black and white.
QZ_API bool qzColourDisplay();
/// Bits per pixel.
QZ_API int qzDisplayDepth();

QZ_API void qzDisplaySize(int* width, int* height);
QZ_API qzSize qzGetDisplaySize();

QZ_API void qzDisplaySizeMM(int* width, int* height);
QZ_API qzSize qzGetDisplaySizeMM();

/// The work area: the screen less the task bar.
QZ_API void qzClientDisplayRect(int* x, int* y, int* width, int* height);
QZ_API qzRect qzGetClientDisplayRect();

// Convert a size in place, between screen pixels and hundredths of a millimetre.
QZ_API void qzPixelToHimetric(int* x, int* y);
QZ_API void qzHimetricToPixel(int* x, int* y);
