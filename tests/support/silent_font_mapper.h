#pragma once

#include <qz/graphics/font_mapper.h>

namespace qz::test {

/// The process's font mapper for its lifetime. It asks nobody about character sets or fonts.
class SilentFontMapper : public qzFontMapper {
public:
    ~SilentFontMapper() override { Set(m_previous); }

    qzFontEncoding CharsetToEncoding(const qzString& charset, bool) override {
        return qzFontMapper::CharsetToEncoding(charset, false);
    }

    bool GetAltForEncoding(qzFontEncoding encoding, qzNativeEncodingInfo* info,
                           const qzString& face, bool) override {
        return qzFontMapper::GetAltForEncoding(encoding, info, face, false);
    }

private:
    qzFontMapper* const m_previous = Set(this);
};

} // namespace qz::test
