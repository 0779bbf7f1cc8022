#pragma once

#include <qz/core/string.h>

/// Named options with which an application switches behaviours of the library. Names ignore case.
/// The library reads "no-maskblt": when not 0, masked bitmaps are drawn without MaskBlt.
class QZ_API qzSystemOptions {
public:
    static void SetOption(const qzString& name, const qzString& value);
    static void SetOption(const qzString& name, int value);

    /// Empty for an option that is not set.
    static qzString GetOption(const qzString& name);

    /// 0 for an option that is not set or is no number.
    static int GetOptionInt(const qzString& name);

    static bool HasOption(const qzString& name);
};
