// What the members of qzVariant do alike for every type.
#pragma once

#include <qz/core/variant.h>

namespace qz {

/// The variant's datum if it is of class Data, else null.
template <typename Data>
Data* DataOf(const qzVariant& variant) {
    return qzDynamicCast<Data>(variant.GetData());
}

/// Stores the value in the present datum if that is of class Data, else in a new one.
template <typename Data, typename Value>
qzVariant& AssignValue(qzVariant& variant, const Value& value) {
    if (Data* const data = DataOf<Data>(variant))
        data->SetValue(value);
    else
        variant.SetData(new Data(value));
    return variant;
}

template <typename Value>
Value ConvertedOrDefault(const qzVariant& variant) {
    Value value{};
    variant.Convert(&value);
    return value;
}

template <typename Value>
bool EqualsConverted(const qzVariant& variant, const Value& other) {
    Value value{};
    return variant.Convert(&value) && value == other;
}

} // namespace qz
