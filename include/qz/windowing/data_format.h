#pragma once

#include <qz/core/string.h>

/// The standard formats that the library treats specially, under Windows' own numbers.
enum qzDataFormatId {
    qzDF_INVALID = 0,
    qzDF_TEXT = 1,
    qzDF_BITMAP = 2,
    qzDF_METAFILE = 3,
    qzDF_OEMTEXT = 7,
    qzDF_DIB = 8,
    qzDF_UNICODETEXT = 13,
    qzDF_ENHMETAFILE = 14,
    qzDF_FILENAME = 15,
    qzDF_LAST_STANDARD = 30
};

/// A clipboard format: a standard one, or one that programs register under an agreed name.
class QZ_API qzDataFormat {
public:
    constexpr qzDataFormat(unsigned number = qzDF_INVALID)
        : m_number(static_cast<qzUint16>(number)) {}
    explicit qzDataFormat(const qzString& id) { SetId(id.c_str()); }

    constexpr operator qzUint16() const { return m_number; }
    constexpr bool IsStandard() const {
        return m_number != qzDF_INVALID && m_number <= qzDF_LAST_STANDARD;
    }

    /// Registers the name. If that fails, logs an error and becomes invalid.
    void SetId(const char* id);
    /// The registered name; empty for a standard format. Logs an error if there is none.
    qzString GetId() const;

private:
    qzUint16 m_number = qzDF_INVALID;
};

extern QZ_API const qzDataFormat& qzFormatInvalid;
