/*
 * Translates between clipboard format names and numbers, logging failures.
 */
#include <qz/windowing/data_format.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/win32.h>

namespace {

constexpr qzDataFormat kInvalid;

} // namespace

const qzDataFormat& qzFormatInvalid = kInvalid;

void qzDataFormat::SetId(const char* id) {
    // A name that is already registered yields its existing number.
    m_number = static_cast<qzUint16>(::RegisterClipboardFormatA(id));
    if (m_number == qzDF_INVALID)
        qzLogError(qzTranslate("Couldn't register clipboard format '%s'."), id);
}

qzString qzDataFormat::GetId() const {
    // Standard formats have no registered name, so they give an empty text.
    char name[256] = "";
    if (!IsStandard() && !::GetClipboardFormatNameA(m_number, name, sizeof name))
        qzLogError(qzTranslate("The clipboard format '%d' doesn't exist."), m_number);
    return name;
}
