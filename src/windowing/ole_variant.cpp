#include "windowing/ole_variant.h"

#include <qz/core/log.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace qz {
namespace {

constexpr VARTYPE kVariantArray = VT_ARRAY | VT_VARIANT;
constexpr int kMostBytesOfAPair = 4;     // in UTF-8
constexpr double kCurrencyScale = 10000; // a currency value counts ten-thousandths

/// The elements of an array of VARIANTs, in all its dimensions, locked for a scope.
class ArrayElements {
public:
    explicit ArrayElements(SAFEARRAY* array) {
        if (!array || FAILED(::SafeArrayAccessData(array, reinterpret_cast<void**>(&m_elements))))
            return;
        m_array = array;
        m_count = array->cDims != 0 && m_elements;
        const SAFEARRAYBOUND* bounds = array->rgsabound;
        for (USHORT dimension = 0; dimension < array->cDims; ++dimension)
            m_count *= bounds[dimension].cElements;
    }
    ArrayElements(const ArrayElements&) = delete;
    ArrayElements& operator=(const ArrayElements&) = delete;
    ~ArrayElements() {
        if (m_array)
            ::SafeArrayUnaccessData(m_array);
    }

    explicit operator bool() const { return m_array != nullptr; }
    VARIANT* begin() const { return m_elements; }
    VARIANT* end() const { return m_elements + m_count; }

private:
    SAFEARRAY* m_array = nullptr;
    VARIANT* m_elements = nullptr;
    size_t m_count = 0;
};

/// In the "C" locale the run time reads bytes as Latin-1, whereas the library's text, like that of
/// the Windows calls that it makes, is in the ANSI code page.
bool HasChosenLocale() {
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    return name && std::strcmp(name, "C") != 0;
}

/// The bytes of one character, or none if the code page lacks it.
int NarrowCharacter(const wchar_t* character, int units, char* bytes, int room) {
    if (HasChosenLocale())
        return units == 1 ? std::wctomb(bytes, *character) : -1;
    // UTF-8 has every character, and no default character to report.
    const bool isUtf8 = ::GetACP() == CP_UTF8;
    BOOL usedDefault = FALSE;
    const int count =
        ::WideCharToMultiByte(CP_ACP, isUtf8 ? 0 : WC_NO_BEST_FIT_CHARS, character, units, bytes,
                              room, nullptr, isUtf8 ? nullptr : &usedDefault);
    return usedDefault ? -1 : count;
}

qzString Narrow(BSTR wide) {
    std::string text;
    for (const wchar_t* next = wide; next && *next;) {
        const int units = IS_SURROGATE_PAIR(next[0], next[1]) ? 2 : 1; // a pair is one character
        char bytes[std::max(MB_LEN_MAX, kMostBytesOfAPair)];
        const int count = NarrowCharacter(next, units, bytes, sizeof bytes);
        if (count > 0)
            text.append(bytes, count);
        else
            text.push_back('?');
        next += units;
    }
    return text.c_str();
}

bool ConvertListToOle(const qzVariant& list, VARIANT& ole) {
    ole.parray = ::SafeArrayCreateVector(VT_VARIANT, 0, list.GetCount());
    ole.vt = ole.parray ? kVariantArray : VARTYPE{VT_NULL};
    const ArrayElements elements(ole.parray);
    if (!elements)
        return false;

    VARIANT* next = elements.begin();
    if (list.IsType("stringlist")) {
        for (const char* text : list.GetStringList())
            if (!ConvertVariantToOle(text, *next++))
                return false;
        return true;
    }
    for (const qzObject* element : list.GetList())
        if (!ConvertVariantToOle(*static_cast<const qzVariant*>(element), *next++))
            return false;
    return true;
}

bool ConvertArrayToList(SAFEARRAY* array, qzVariant& list) {
    list.NullList();
    const ArrayElements elements(array);
    bool converted = static_cast<bool>(elements);
    for (const VARIANT* next = elements.begin(); converted && next != elements.end(); ++next) {
        qzVariant element;
        converted = ConvertOleToVariant(*next, element);
        list.Append(element);
    }
    if (!converted) {
        ReleaseObjects(list);
        list.MakeNull();
    }
    return converted;
}

/// A whole number of any width: a long where one holds it, as a double otherwise.
template <typename Whole>
void SetWholeNumber(qzVariant& variant, Whole value) {
    bool fits = false;
    if constexpr (std::is_signed_v<Whole>)
        fits = value >= LONG_MIN && value <= LONG_MAX;
    else
        fits = value <= static_cast<unsigned long>(LONG_MAX);
    if (fits)
        variant = static_cast<long>(value);
    else
        variant = static_cast<double>(value);
}

bool IsKnownType(VARTYPE type) {
    for (const VARTYPE known :
         {VT_EMPTY,   VT_NULL, VT_I1,   VT_UI1,  VT_I2,       VT_UI2,   VT_I4,
          VT_UI4,     VT_INT,  VT_UINT, VT_I8,   VT_UI8,      VT_R4,    VT_CY,
          VT_DECIMAL, VT_R8,   VT_DATE, VT_BSTR, VT_DISPATCH, VT_ERROR, VT_BOOL})
        if (type == known)
            return true;
    return false;
}

/// False for a decimal whose scale is out of range.
bool SetDecimal(qzVariant& variant, DECIMAL decimal) {
    double value = 0;
    if (FAILED(::VarR8FromDec(&decimal, &value)))
        return false;
    variant = value;
    return true;
}

} // namespace

BasicString::BasicString(const qzString& text) {
    if (!HasChosenLocale()) {
        const auto convert = [&text](wchar_t* wide, int room) {
            return ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.c_str(),
                                         static_cast<int>(std::strlen(text.c_str())), wide, room);
        };
        m_wide.resize(convert(nullptr, 0));
        convert(m_wide.data(), static_cast<int>(m_wide.size()));
        return;
    }
    const size_t length = std::mbstowcs(nullptr, text.c_str(), 0);
    if (length != static_cast<size_t>(-1)) {
        m_wide.resize(length);
        std::mbstowcs(m_wide.data(), text.c_str(), length);
    }
}

bool ConvertVariantToOle(const qzVariant& variant, VARIANT& ole) {
    const qzString type = variant.GetType();
    if (type == "long") {
        ole.vt = VT_I4;
        ole.lVal = variant.GetInteger();
    } else if (type == "char") {
        ole.vt = VT_I1;
        ole.cVal = variant.GetChar();
    } else if (type == "double") {
        ole.vt = VT_R8;
        ole.dblVal = variant.GetReal();
    } else if (type == "bool") {
        ole.vt = VT_BOOL;
        ole.boolVal = variant.GetBool() ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (type == "string") {
        ole.vt = VT_BSTR;
        ole.bstrVal = BasicString(variant.GetString()).MakeBSTR();
        return ole.bstrVal || variant.GetString().IsEmpty();
    } else if (type == "void*") {
        ole.vt = VT_DISPATCH;
        ole.pdispVal = WithReference(static_cast<IDispatch*>(variant.GetVoidPtr()));
    } else if (type == "list" || type == "stringlist") {
        return ConvertListToOle(variant, ole);
    } else {
        ole.vt = VT_NULL;
        return variant.IsNull();
    }
    return true;
}

bool ConvertOleToVariant(const VARIANT& ole, qzVariant& variant) {
    switch (ole.vt) {
    case VT_EMPTY:
    case VT_DATE: break;
    case VT_NULL: variant.MakeNull(); break;
    case VT_I1: variant = ole.cVal; break;
    case VT_UI1: variant = long{ole.bVal}; break;
    case VT_I2: variant = long{ole.iVal}; break;
    case VT_UI2: variant = long{ole.uiVal}; break;
    case VT_I4: variant = long{ole.lVal}; break;
    case VT_INT: variant = long{ole.intVal}; break;
    case VT_UI4: SetWholeNumber(variant, ole.ulVal); break;
    case VT_UINT: SetWholeNumber(variant, ole.uintVal); break;
    case VT_I8: SetWholeNumber(variant, ole.llVal); break;
    case VT_UI8: SetWholeNumber(variant, ole.ullVal); break;
    // Servers give sizes and positions in single precision, and sums of money as currency or as
    // decimals.
    case VT_R4: variant = double{ole.fltVal}; break;
    case VT_CY: variant = static_cast<double>(ole.cyVal.int64) / kCurrencyScale; break;
    case VT_R8: variant = ole.dblVal; break;
    case VT_BOOL: variant = ole.boolVal != VARIANT_FALSE; break;
    case VT_BSTR: variant = Narrow(ole.bstrVal); break;
    case VT_DISPATCH: variant = static_cast<void*>(WithReference(ole.pdispVal)); break;
    case kVariantArray: return ConvertArrayToList(ole.parray, variant);
    case VT_DECIMAL:
        if (SetDecimal(variant, ole.decVal))
            break;
        [[fallthrough]];
    default:
        qzLogError("qzAutomationObject::ConvertOleToVariant: Unknown variant value type");
        variant.MakeNull();
        return false;
    }
    return true;
}

void ReleaseObjects(const qzVariant& variant) {
    if (auto* object = static_cast<IDispatch*>(variant.GetVoidPtr()))
        object->Release();
    else if (variant.IsType("list"))
        for (const qzObject* element : variant.GetList())
            ReleaseObjects(*static_cast<const qzVariant*>(element));
}

void ReleaseVariant(VARIANT& ole) {
    if (ole.vt == kVariantArray) {
        for (VARIANT& element : ArrayElements(ole.parray))
            ReleaseVariant(element);
    } else if (ole.vt & VT_ARRAY) {
        qzLogWarning("ReleaseVariant: Array contains non-variant type");
    } else if (!IsKnownType(ole.vt)) {
        qzLogWarning("ReleaseVariant: Unknown type");
    }
    ::VariantClear(&ole);
    ole = {};
}

} // namespace qz
