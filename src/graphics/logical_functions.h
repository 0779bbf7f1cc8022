#pragma once

#include <qz/win32.h>

#include <iterator>

namespace qz {

/// What a logical function is to Windows: one code for pens and brushes, another for blits.
struct RasterOperations {
    int drawing;
    DWORD blit;
};

// The blit operations that the Windows headers leave unnamed.
constexpr DWORD kSourceOrNotDestination = 0x00DD0228;
constexpr DWORD kNotSourceAndDestination = 0x00220326;
constexpr DWORD kKeepDestination = 0x00AA0029;
constexpr DWORD kNotXor = 0x00990066;
constexpr DWORD kNotAnd = 0x007700E6;

/// Null for a number that is no logical function.
inline const RasterOperations* FindRasterOperations(int function) {
    static constexpr RasterOperations kTable[] = {
        {R2_BLACK, BLACKNESS},                     // qzCLEAR
        {R2_XORPEN, SRCINVERT},                    // qzXOR
        {R2_NOT, DSTINVERT},                       // qzINVERT
        {R2_MERGEPENNOT, kSourceOrNotDestination}, // qzOR_REVERSE
        {R2_MASKPENNOT, SRCERASE},                 // qzAND_REVERSE
        {R2_COPYPEN, SRCCOPY},                     // qzCOPY
        {R2_MASKPEN, SRCAND},                      // qzAND
        {R2_MASKNOTPEN, kNotSourceAndDestination}, // qzAND_INVERT
        {R2_NOP, kKeepDestination},                // qzNO_OP
        {R2_NOTMERGEPEN, NOTSRCERASE},             // qzNOR
        {R2_NOTXORPEN, kNotXor},                   // qzEQUIV
        {R2_NOTCOPYPEN, NOTSRCCOPY},               // qzSRC_INVERT
        {R2_MERGENOTPEN, MERGEPAINT},              // qzOR_INVERT
        {R2_NOTMASKPEN, kNotAnd},                  // qzNAND
        {R2_MERGEPEN, SRCPAINT},                   // qzOR
        {R2_WHITE, WHITENESS},                     // qzSET
    };
    return static_cast<size_t>(function) < std::size(kTable) ? &kTable[function] : nullptr;
}

} // namespace qz
