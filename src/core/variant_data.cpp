#include <qz/core/variant_data.h>

#include <qz/core/tokenizer.h>

#include "core/number_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kArraySeparator[] = ";";
constexpr char kListSeparator[] = " ";

const qzVariant& AsVariant(const qzObject* element) {
    return *static_cast<const qzVariant*>(element);
}

qzString TextOf(const qzObject* element) {
    return AsVariant(element).MakeString();
}

qzString TextOf(const qzString& element) {
    return element;
}

template <typename Range>
qzString Join(const Range& elements, const char* separator) {
    qzString text;
    const char* before = "";
    for (const auto& element : elements) {
        text << before << TextOf(element);
        before = separator;
    }
    return text;
}

} // namespace

QZ_ABSTRACT_CLASS(qzVariantData, qzObject)
QZ_DYNAMIC_CLASS(qzVariantDataList, qzVariantData)
QZ_DYNAMIC_CLASS(qzVariantDataStringList, qzVariantData)
QZ_DYNAMIC_CLASS(qzVariantDataLong, qzVariantData)
QZ_DYNAMIC_CLASS(qzVariantDataReal, qzVariantData)
QZ_DYNAMIC_CLASS(qzVariantDataBool, qzVariantData)
QZ_DYNAMIC_CLASS(qzVariantDataChar, qzVariantData)
QZ_DYNAMIC_CLASS(qzVariantDataString, qzVariantData)
QZ_DYNAMIC_CLASS(qzVariantDataVoidPtr, qzVariantData)
QZ_DYNAMIC_CLASS(qzVariantDataArrayString, qzVariantData)

bool qzVariantDataLong::Write(qzString& text) const {
    text = qz::IntegerText(m_value);
    return true;
}

bool qzVariantDataLong::Read(qzString& text) {
    m_value = std::atol(text);
    return true;
}

bool qzVariantDataReal::Write(qzString& text) const {
    text = qz::RealText(m_value);
    return true;
}

bool qzVariantDataReal::Read(qzString& text) {
    m_value = qz::RealOrZero(text);
    return true;
}

bool qzVariantDataBool::Write(qzString& text) const {
    return text.Printf("%d", m_value) >= 0;
}

bool qzVariantDataBool::Read(qzString& text) {
    m_value = std::atol(text) != 0;
    return true;
}

bool qzVariantDataChar::Write(qzString& text) const {
    return text.Printf("%c", m_value) >= 0;
}

bool qzVariantDataChar::Read(qzString& text) {
    m_value = text.GetChar(0);
    return true;
}

bool qzVariantDataString::Write(qzString& text) const {
    text = m_value;
    return true;
}

bool qzVariantDataString::Read(qzString& text) {
    m_value = text;
    return true;
}

bool qzVariantDataVoidPtr::Write(qzString& text) const {
    text = qzString() << reinterpret_cast<qzIntPtr>(m_value);
    return true;
}

bool qzVariantDataVoidPtr::Read(qzString&) {
    return false;
}

bool qzVariantDataArrayString::Write(qzString& text) const {
    text += Join(m_value, kArraySeparator);
    return true;
}

bool qzVariantDataArrayString::Read(qzString& text) {
    for (const qzString& token : qzStringTokenize(text, kArraySeparator))
        m_value.Add(token);
    return true;
}

// The copies are made first, because `variants` may be this list or lie inside it.
void qzVariantDataList::SetValue(const qzList& variants) {
    qzList copies;
    for (const qzObject* element : variants)
        copies.Append(new qzVariant(AsVariant(element)));
    Clear();
    m_variants = copies;
}

void qzVariantDataList::Clear() {
    m_variants.DeleteContents(true);
    m_variants.Clear();
    m_variants.DeleteContents(false);
}

void qzVariantDataList::Copy(qzVariantData& target) {
    if (auto* const list = qzDynamicCast<qzVariantDataList>(&target))
        list->SetValue(m_variants);
}

bool qzVariantDataList::Eq(qzVariantData& other) const {
    const auto* const list = qzDynamicCast<qzVariantDataList>(&other);
    if (!list)
        return false;
    const qzList& others = list->m_variants;
    return std::equal(m_variants.begin(), m_variants.end(), others.begin(), others.end(),
                      [](qzObject* a, qzObject* b) { return AsVariant(a) == AsVariant(b); });
}

bool qzVariantDataList::Write(qzString& text) const {
    text = Join(m_variants, kListSeparator);
    return true;
}

// A program writes `names[2] = "x"` and expects the list to change, as it does for a list of
// variants. The strings are the value, so an element hands its change back to them whenever they
// are read; an element left as it was given leaves its string alone, whatever came in meanwhile.
void qzVariantDataStringList::TakeBack(Element& element, qzStringList::Node& node) const {
    if (!element.variant)
        return;
    const qzCriticalSectionLocker locked(m_takingBack);
    const qzString now = element.variant->MakeString();
    if (now == element.given)
        return;
    char* const old = node.GetData();
    node.SetData(copystring(now.c_str()));
    delete[] old;
    element.given = now;
}

void qzVariantDataStringList::TakeBack() const {
    qzStringList::Node* node = m_strings.GetFirst();
    for (size_t i = 0; node && i < m_elements.size(); ++i, node = node->GetNext())
        TakeBack(m_elements[i], *node);
}

qzStringList& qzVariantDataStringList::GetValue() {
    TakeBack();
    return m_strings;
}

void qzVariantDataStringList::SetValue(const qzStringList& strings) {
    m_strings = strings;
    for (Element& element : m_elements) {
        if (element.variant)
            element.given = element.variant->MakeString();
    }
}

qzString qzVariantDataStringList::GetString(unsigned index) const {
    qzStringList::Node* const node = m_strings.Item(index);
    if (index < m_elements.size())
        TakeBack(m_elements[index], *node);
    return node->GetData();
}

qzVariant& qzVariantDataStringList::GetElement(unsigned index) {
    if (m_elements.size() <= index)
        m_elements.resize(index + 1);
    Element& element = m_elements[index];
    const qzString text = GetString(index);
    if (!element.variant)
        element.variant = std::make_unique<qzVariant>();
    *element.variant = text;
    element.given = text;
    return *element.variant;
}

void qzVariantDataStringList::Copy(qzVariantData& target) {
    if (auto* const list = qzDynamicCast<qzVariantDataStringList>(&target))
        list->SetValue(GetValue());
}

bool qzVariantDataStringList::Eq(qzVariantData& other) const {
    const auto* const list = qzDynamicCast<qzVariantDataStringList>(&other);
    if (!list)
        return false;
    TakeBack();
    list->TakeBack();
    const qzStringList& others = list->m_strings;
    return std::equal(m_strings.begin(), m_strings.end(), others.begin(), others.end(),
                      [](const char* a, const char* b) { return std::strcmp(a, b) == 0; });
}

bool qzVariantDataStringList::Write(qzString& text) const {
    TakeBack();
    text = Join(m_strings, kListSeparator);
    return true;
}
