// The bridge from variants to the text streams.
#include <qz/core/variant_data.h>

#include <qz/streams/text_stream.h>

#include "core/number_text.h"

bool qzVariantDataLong::Read(qzInputStream& stream) {
    m_value = static_cast<long>(qzTextInputStream(stream).Read32());
    return true;
}

bool qzVariantDataLong::Write(qzOutputStream& stream) const {
    // Signed, so that -5 is written as -5 and not as the unsigned 4294967291.
    qzTextOutputStream(stream).WriteString(qz::IntegerText(m_value));
    return true;
}

bool qzVariantDataReal::Read(qzInputStream& stream) {
    m_value = qzTextInputStream(stream).ReadDouble();
    return true;
}

bool qzVariantDataReal::Write(qzOutputStream& stream) const {
    qzTextOutputStream(stream).WriteDouble(m_value);
    return true;
}

bool qzVariantDataBool::Read(qzInputStream& stream) {
    m_value = qzTextInputStream(stream).Read8() != 0;
    return true;
}

bool qzVariantDataBool::Write(qzOutputStream& stream) const {
    qzTextOutputStream(stream).Write8(m_value);
    return true;
}

bool qzVariantDataChar::Read(qzInputStream& stream) {
    m_value = static_cast<char>(qzTextInputStream(stream).Read8());
    return true;
}

bool qzVariantDataChar::Write(qzOutputStream& stream) const {
    qzTextOutputStream(stream).Write8(m_value);
    return true;
}

bool qzVariantDataString::Read(qzInputStream& stream) {
    m_value = qzTextInputStream(stream).ReadString();
    return true;
}

bool qzVariantDataString::Write(qzOutputStream& stream) const {
    qzTextOutputStream(stream).WriteString(m_value);
    return true;
}
