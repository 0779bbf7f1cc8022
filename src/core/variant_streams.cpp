// The bridge from variants to the text streams. Writing says whether the stream took all of the
// value, and reading whether the stream could be read.
#include <qz/core/variant_data.h>

#include <qz/streams/text_stream.h>

#include "core/number_text.h"

namespace {

// The end of the data is no failure: the text form of the last value runs up to it.
bool ReadWorked(const qzInputStream& stream) {
    return stream.GetStreamError() != qzSTREAM_READ_FAILED;
}

} // namespace

bool qzVariantDataLong::Read(qzInputStream& stream) {
    const auto value = static_cast<long>(qzTextInputStream(stream).Read32());
    if (!ReadWorked(stream))
        return false;
    m_value = value;
    return true;
}

bool qzVariantDataLong::Write(qzOutputStream& stream) const {
    // Signed, so that -5 is written as -5 and not as the unsigned 4294967291.
    qzTextOutputStream(stream).WriteString(qz::IntegerText(m_value));
    return stream.IsStreamOk();
}

bool qzVariantDataReal::Read(qzInputStream& stream) {
    const auto value = qzTextInputStream(stream).ReadDouble();
    if (!ReadWorked(stream))
        return false;
    m_value = value;
    return true;
}

bool qzVariantDataReal::Write(qzOutputStream& stream) const {
    qzTextOutputStream(stream).WriteDouble(m_value);
    return stream.IsStreamOk();
}

bool qzVariantDataBool::Read(qzInputStream& stream) {
    const auto value = qzTextInputStream(stream).Read8() != 0;
    if (!ReadWorked(stream))
        return false;
    m_value = value;
    return true;
}

bool qzVariantDataBool::Write(qzOutputStream& stream) const {
    qzTextOutputStream(stream).Write8(m_value);
    return stream.IsStreamOk();
}

bool qzVariantDataChar::Read(qzInputStream& stream) {
    const auto value = static_cast<char>(qzTextInputStream(stream).Read8());
    if (!ReadWorked(stream))
        return false;
    m_value = value;
    return true;
}

bool qzVariantDataChar::Write(qzOutputStream& stream) const {
    qzTextOutputStream(stream).Write8(m_value);
    return stream.IsStreamOk();
}

bool qzVariantDataString::Read(qzInputStream& stream) {
    const auto value = qzTextInputStream(stream).ReadString();
    if (!ReadWorked(stream))
        return false;
    m_value = value;
    return true;
}

bool qzVariantDataString::Write(qzOutputStream& stream) const {
    qzTextOutputStream(stream).WriteString(m_value);
    return stream.IsStreamOk();
}
