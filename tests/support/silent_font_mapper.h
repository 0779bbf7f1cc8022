#pragma once

#include <qz/graphics/font_mapper.h>

namespace qz::test {

/// The process's font mapper for its lifetime. It asks nobody about unknown character sets.
class SilentFontMapper : public qzFontMapper {
public:
    ~SilentFontMapper() override { Set(m_previous); }

    qzFontEncoding CharsetToEncoding(const qzString& charset, bool) override {
        return qzFontMapper::CharsetToEncoding(charset, false);
    }

private:
    qzFontMapper* const m_previous = Set(this);
};

} // namespace qz::test
