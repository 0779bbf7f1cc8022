/// \file
/// The styles that pens and brushes share. A style that means nothing to a tool draws solid.
#pragma once

constexpr int qzSOLID = 100;
constexpr int qzDOT = 101;
constexpr int qzLONG_DASH = 102;
constexpr int qzSHORT_DASH = 103;
constexpr int qzDOT_DASH = 104;
constexpr int qzUSER_DASH = 105;
constexpr int qzTRANSPARENT = 106;
/// Brushes only: the stipple's mask, painted in the context's text colours.
constexpr int qzSTIPPLE_MASK_OPAQUE = 107;
constexpr int qzSTIPPLE = 110;
constexpr int qzBDIAGONAL_HATCH = 111;
constexpr int qzCROSSDIAG_HATCH = 112;
constexpr int qzFDIAGONAL_HATCH = 113;
constexpr int qzCROSS_HATCH = 114;
constexpr int qzHORIZONTAL_HATCH = 115;
constexpr int qzVERTICAL_HATCH = 116;
