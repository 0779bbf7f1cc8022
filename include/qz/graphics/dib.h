/// \file
/// Windows bitmap files, and the packed device-independent bitmap that they share with the
/// clipboard: a header, a colour table and the bits in one block of global memory.
#pragma once

#include <qz/core/string.h>

class qzBitmap;
class qzPalette;

/// Reads a file into a bitmap for the screen and a palette, both of which the caller deletes.
/// Only a file that cannot be opened is logged.
QZ_API bool qzBMPFileToHandles(const qzString& name, QZHBITMAP* bitmap, QZHPALETTE* palette);

/// `palette`, when given, receives a new palette that the caller deletes, or null.
QZ_API bool qzBMPFileToBitmap(const qzString& name, qzBitmap* bitmap,
                              qzPalette** palette = nullptr);

/// Writes 1, 4, 8 or 24 bits a pixel, whichever is the least that holds the bitmap's depth.
QZ_API bool qzBitmapToBMPFile(const qzString& name, const qzBitmap* bitmap,
                              const qzPalette* palette = nullptr);

/// A packed DIB of that depth, which the caller frees; null on failure.
QZ_API QZHGLOBAL qzBitmapToDIB(QZHBITMAP bitmap, QZHPALETTE palette = nullptr);

/// The block stays the caller's.
QZ_API bool qzDIBToBMPFile(const qzString& name, QZHGLOBAL dib);

/// The caller deletes both results. False for a block that is shorter than its header says.
QZ_API bool qzDIBToHandles(QZHDC screen, QZHGLOBAL dib, QZHPALETTE* palette, QZHBITMAP* bitmap);

/// A palette of the colour table, or the stock palette when the header counts no colours.
QZ_API QZHPALETTE qzPaletteFromDIB(const void* dib);
