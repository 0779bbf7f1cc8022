// Between the library's variants and strings and those of OLE automation.
#pragma once

#include <qz/core/variant.h>

#include "windowing/com_object.h"

#include <string>

namespace qz {

/// A text in wide characters, converted by the locale of the C run time, or from the ANSI code page
/// while the program has chosen no locale.
class BasicString {
public:
    explicit BasicString(const qzString& text);

    const wchar_t* Get() const { return m_wide.c_str(); }
    /// For the caller to free; null for a text that is empty or that the locale cannot read.
    BSTR MakeBSTR() const { return m_wide.empty() ? nullptr : ::SysAllocString(Get()); }

private:
    std::wstring m_wide;
};

/// Fills a cleared VARIANT, which must be released even when this fails. It takes references of
/// its own to the objects.
bool ConvertVariantToOle(const qzVariant& variant, VARIANT& ole);

/// Every object in the result carries a reference. On failure, the result is null.
bool ConvertOleToVariant(const VARIANT& ole, qzVariant& variant);

/// Gives up the references that ConvertOleToVariant() took.
void ReleaseObjects(const qzVariant& variant);

/// Frees what the VARIANT holds, and clears it.
void ReleaseVariant(VARIANT& ole);

} // namespace qz
