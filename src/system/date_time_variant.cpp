// Everything of qzVariant that knows about dates.
#include <qz/system/date_time_variant.h>

#include "core/variant_access.h"

QZ_DYNAMIC_CLASS(qzVariantDataDateTime, qzVariantData)

bool qzVariantDataDateTime::Write(qzString& text) const {
    text = m_value.Format("%c");
    return true;
}

bool qzVariantDataDateTime::Read(qzString& text) {
    return m_value.ParseDateTime(text) != nullptr;
}

qzVariant::qzVariant(const qzDateTime& value, const qzString& name)
    : qzVariant(new qzVariantDataDateTime(value), name) {}

qzVariant& qzVariant::operator=(const qzDateTime& value) {
    return qz::AssignValue<qzVariantDataDateTime>(*this, value);
}

bool qzVariant::operator==(const qzDateTime& value) const {
    return qz::EqualsConverted(*this, value);
}

bool qzVariant::Convert(qzDateTime* value) const {
    qzDateTime date;
    if (const auto* const data = qz::DataOf<qzVariantDataDateTime>(*this))
        date = data->GetValue();
    else if (!date.ParseDate(MakeString()))
        return false;
    if (value)
        *value = date;
    return value != nullptr;
}

qzDateTime qzVariant::GetDateTime() const {
    return qz::ConvertedOrDefault<qzDateTime>(*this);
}
