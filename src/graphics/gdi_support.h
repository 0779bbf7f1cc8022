// Small helpers of the code that talks to GDI.
#pragma once

#include <qz/core/geometry.h>
#include <qz/graphics/tool_styles.h>
#include <qz/win32.h>

#include <climits>
#include <optional>

namespace qz {

/// Devices of at most so many bits per pixel show their colours through a palette.
constexpr int kMaxPaletteDepth = 8;

/// Toward zero, and to the nearest limit where a cast would be undefined.
inline int Truncate(double value) {
    if (value >= INT_MAX)
        return INT_MAX;
    return value > INT_MIN ? static_cast<int>(value) : INT_MIN;
}

template <typename T>
struct TypeOf {
    using Type = T;
};

/// Fills an output that the caller may have left out. The output alone decides the type.
template <typename T>
void Store(T* output, typename TypeOf<T>::Type value) {
    if (output)
        *output = value;
}

template <typename T, typename Pair>
void Store(T* first, T* second, const Pair& pair) {
    const auto& [a, b] = pair;
    Store(first, a);
    Store(second, b);
}

inline RECT ToRECT(const qzRect& rect) {
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

inline qzRect FromRECT(const RECT& rect) {
    return qzRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

inline const POINT* ToPOINTs(const qzPoint* points) {
    static_assert(sizeof(qzPoint) == sizeof(POINT));
    return reinterpret_cast<const POINT*>(points);
}

/// A horizontal and a vertical capability of a device, such as HORZRES and VERTRES.
inline qzSize GetCaps(HDC dc, int horizontal, int vertical) {
    return {::GetDeviceCaps(dc, horizontal), ::GetDeviceCaps(dc, vertical)};
}

inline TEXTMETRICA TextMetricsOf(HDC dc) {
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    return metrics;
}

inline int DepthOf(HDC dc) {
    return ::GetDeviceCaps(dc, PLANES) * ::GetDeviceCaps(dc, BITSPIXEL);
}

/// The Windows hatch of a pen or brush style, if that is a hatch.
inline std::optional<int> HatchOf(int style) {
    switch (style) {
    case qzBDIAGONAL_HATCH: return HS_BDIAGONAL;
    case qzCROSSDIAG_HATCH: return HS_DIAGCROSS;
    case qzFDIAGONAL_HATCH: return HS_FDIAGONAL;
    case qzCROSS_HATCH: return HS_CROSS;
    case qzHORIZONTAL_HATCH: return HS_HORIZONTAL;
    case qzVERTICAL_HATCH: return HS_VERTICAL;
    default: return std::nullopt;
    }
}

} // namespace qz
