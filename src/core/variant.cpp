#include <qz/core/variant.h>

#include <qz/core/variant_data.h>

#include "core/number_text.h"
#include "core/variant_access.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

using qz::AssignValue;
using qz::ConvertedOrDefault;
using qz::DataOf;
using qz::EqualsConverted;

namespace {

qzVariantData* CloneData(qzVariantData* data) {
    qzObject* const object = data ? data->GetClassInfo()->CreateObject() : nullptr;
    auto* const clone = static_cast<qzVariantData*>(object);
    if (clone)
        data->Copy(*clone);
    return clone;
}

/// Copy() and Eq() may only be given such a pair.
bool AreOfOneType(const qzVariantData* first, const qzVariantData* second) {
    return first && second && first->GetClassInfo() == second->GetClassInfo() &&
           first->GetType() == second->GetType();
}

/// The value of a "long" or "bool".
std::optional<long> WholeNumberOf(const qzVariant& variant) {
    if (const auto* const data = DataOf<qzVariantDataLong>(variant))
        return data->GetValue();
    if (const auto* const data = DataOf<qzVariantDataBool>(variant))
        return data->GetValue();
    return std::nullopt;
}

/// The value of a "double", "long" or "bool".
std::optional<double> NumberOf(const qzVariant& variant) {
    if (const auto* const data = DataOf<qzVariantDataReal>(variant))
        return data->GetValue();
    return WholeNumberOf(variant);
}

std::optional<bool> ParseBool(const qzString& text) {
    const qzString word = text.Lower();
    if (word == "true" || word == "yes")
        return true;
    if (word == "false" || word == "no")
        return false;
    return std::nullopt;
}

template <typename Target, typename Value>
bool Store(Target* target, const Value& value) {
    if (target)
        *target = static_cast<Target>(value);
    return target != nullptr;
}

qzVariant& AsVariant(qzObject* element) {
    return *static_cast<qzVariant*>(element);
}

} // namespace

QZ_DYNAMIC_CLASS(qzVariant, qzObject)

const qzVariant qzNullVariant;

qzVariant::qzVariant(const qzVariant& other) : qzVariant(CloneData(other.m_data), other.m_name) {}

qzVariant::qzVariant(long value, const qzString& name)
    : qzVariant(new qzVariantDataLong(value), name) {}

qzVariant::qzVariant(double value, const qzString& name)
    : qzVariant(new qzVariantDataReal(value), name) {}

qzVariant::qzVariant(bool value, const qzString& name)
    : qzVariant(new qzVariantDataBool(value), name) {}

qzVariant::qzVariant(char value, const qzString& name)
    : qzVariant(new qzVariantDataChar(value), name) {}

qzVariant::qzVariant(const qzString& value, const qzString& name)
    : qzVariant(new qzVariantDataString(value), name) {}

qzVariant::qzVariant(const char* value, const qzString& name) : qzVariant(qzString(value), name) {}

qzVariant::qzVariant(const qzList& value, const qzString& name)
    : qzVariant(new qzVariantDataList(value), name) {}

qzVariant::qzVariant(const qzStringList& value, const qzString& name)
    : qzVariant(new qzVariantDataStringList(value), name) {}

qzVariant::qzVariant(void* value, const qzString& name)
    : qzVariant(new qzVariantDataVoidPtr(value), name) {}

qzVariant::qzVariant(const qzArrayString& value, const qzString& name)
    : qzVariant(new qzVariantDataArrayString(value), name) {}

qzVariant::~qzVariant() {
    delete m_data;
}

void qzVariant::SetData(qzVariantData* data) {
    if (data != m_data)
        delete std::exchange(m_data, data);
}

// `other` may be an element of this variant, and is gone once the value has changed.
qzVariant& qzVariant::operator=(const qzVariant& other) & {
    if (this == &other)
        return *this;
    if (!other.IsNull())
        m_name = other.m_name;
    if (AreOfOneType(m_data, other.m_data))
        other.m_data->Copy(*m_data);
    else
        SetData(CloneData(other.m_data));
    return *this;
}

qzVariant& qzVariant::operator=(long value) & {
    return AssignValue<qzVariantDataLong>(*this, value);
}

qzVariant& qzVariant::operator=(double value) & {
    return AssignValue<qzVariantDataReal>(*this, value);
}

qzVariant& qzVariant::operator=(bool value) & {
    return AssignValue<qzVariantDataBool>(*this, value);
}

qzVariant& qzVariant::operator=(char value) & {
    return AssignValue<qzVariantDataChar>(*this, value);
}

qzVariant& qzVariant::operator=(const qzString& value) & {
    return AssignValue<qzVariantDataString>(*this, value);
}

qzVariant& qzVariant::operator=(const qzList& value) & {
    return AssignValue<qzVariantDataList>(*this, value);
}

qzVariant& qzVariant::operator=(const qzStringList& value) & {
    return AssignValue<qzVariantDataStringList>(*this, value);
}

qzVariant& qzVariant::operator=(void* value) & {
    return AssignValue<qzVariantDataVoidPtr>(*this, value);
}

qzVariant& qzVariant::operator=(const qzArrayString& value) & {
    return AssignValue<qzVariantDataArrayString>(*this, value);
}

bool qzVariant::operator==(const qzVariant& other) const {
    if (IsNull() || other.IsNull())
        return IsNull() && other.IsNull();
    return AreOfOneType(m_data, other.m_data) && m_data->Eq(*other.m_data);
}

bool qzVariant::operator==(long value) const {
    return EqualsConverted(*this, value);
}

bool qzVariant::operator==(double value) const {
    return EqualsConverted(*this, value);
}

bool qzVariant::operator==(bool value) const {
    return EqualsConverted(*this, value);
}

bool qzVariant::operator==(char value) const {
    return EqualsConverted(*this, value);
}

qzString qzVariant::GetType() const {
    return m_data ? m_data->GetType() : qzString("null");
}

bool qzVariant::Convert(long* value) const {
    if (const auto* const text = DataOf<qzVariantDataString>(*this))
        return Store(value, std::atol(text->GetValue()));
    const auto number = NumberOf(*this);
    return number && *number > LONG_MIN - 1.0 && *number < LONG_MAX + 1.0 && Store(value, *number);
}

bool qzVariant::Convert(double* value) const {
    if (const auto* const text = DataOf<qzVariantDataString>(*this))
        return Store(value, qz::RealOrZero(text->GetValue()));
    const auto number = NumberOf(*this);
    return number && Store(value, *number);
}

bool qzVariant::Convert(bool* value) const {
    if (const auto* const text = DataOf<qzVariantDataString>(*this)) {
        const auto truth = ParseBool(text->GetValue());
        return truth && Store(value, *truth);
    }
    const auto number = NumberOf(*this);
    return number && Store(value, std::trunc(*number) != 0);
}

bool qzVariant::Convert(char* value) const {
    if (const auto* const character = DataOf<qzVariantDataChar>(*this))
        return Store(value, character->GetValue());
    const auto number = WholeNumberOf(*this);
    return number && Store(value, *number);
}

bool qzVariant::Convert(qzString* value) const {
    return Store(value, MakeString());
}

long qzVariant::GetInteger() const {
    return ConvertedOrDefault<long>(*this);
}

double qzVariant::GetReal() const {
    return ConvertedOrDefault<double>(*this);
}

bool qzVariant::GetBool() const {
    return ConvertedOrDefault<bool>(*this);
}

char qzVariant::GetChar() const {
    return ConvertedOrDefault<char>(*this);
}

qzString qzVariant::MakeString() const {
    qzString text;
    if (m_data)
        m_data->Write(text);
    return text;
}

void* qzVariant::GetVoidPtr() const {
    const auto* const data = DataOf<qzVariantDataVoidPtr>(*this);
    return data ? data->GetValue() : nullptr;
}

qzArrayString qzVariant::GetArrayString() const {
    const auto* const data = DataOf<qzVariantDataArrayString>(*this);
    return data ? data->GetValue() : qzArrayString();
}

// What a variant of another kind hands out. It is emptied at each call, so that nothing put in
// it is seen by the next caller, and it is no part of any variant.
qzList& qzVariant::GetList() const {
    if (auto* const data = DataOf<qzVariantDataList>(*this))
        return data->GetValue();
    static qzVariantDataList stray;
    stray.Clear();
    return stray.GetValue();
}

qzStringList& qzVariant::GetStringList() const {
    if (auto* const data = DataOf<qzVariantDataStringList>(*this))
        return data->GetValue();
    static qzVariantDataStringList stray;
    stray.GetValue().Clear();
    return stray.GetValue();
}

void qzVariant::NullList() {
    SetData(new qzVariantDataList);
}

void qzVariant::ClearList() {
    *this = qzList();
}

unsigned qzVariant::GetCount() const {
    if (DataOf<qzVariantDataList>(*this))
        return GetList().GetCount();
    const auto* const strings = DataOf<qzVariantDataStringList>(*this);
    return strings ? strings->GetCount() : 0;
}

qzVariant qzVariant::operator[](unsigned index) const {
    if (index >= GetCount())
        return qzNullVariant;
    if (DataOf<qzVariantDataList>(*this))
        return AsVariant(GetList().Item(index)->GetData());
    return DataOf<qzVariantDataStringList>(*this)->GetString(index);
}

qzVariant& qzVariant::operator[](unsigned index) {
    if (index < GetCount()) {
        if (DataOf<qzVariantDataList>(*this))
            return AsVariant(GetList().Item(index)->GetData());
        return DataOf<qzVariantDataStringList>(*this)->GetElement(index);
    }
    static qzVariant stray;
    stray.MakeNull();
    return stray;
}

void qzVariant::Append(const qzVariant& value) {
    if (DataOf<qzVariantDataList>(*this))
        GetList().Append(new qzVariant(value));
}

void qzVariant::Insert(const qzVariant& value) {
    if (DataOf<qzVariantDataList>(*this))
        GetList().Insert(new qzVariant(value));
}

bool qzVariant::Member(const qzVariant& value) const {
    return DataOf<qzVariantDataList>(*this) &&
           GetList().FirstThat([&](qzObject* element) { return AsVariant(element) == value; });
}

bool qzVariant::Delete(int index) {
    qzNode* const node = DataOf<qzVariantDataList>(*this) ? GetList().Item(index) : nullptr;
    if (!node)
        return false;
    delete node->GetData();
    delete node;
    return true;
}
