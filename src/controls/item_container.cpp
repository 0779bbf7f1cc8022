#include <qz/controls/item_container.h>

#include "controls/control_support.h"

#include <algorithm>

namespace {

constexpr int kWidthWithoutText = 100;

} // namespace

qzItemContainer::~qzItemContainer() = default;

qzString qzItemContainer::GetStringSelection() const {
    const int selection = GetSelection();
    return selection == qzNOT_FOUND ? qzString() : GetString(selection);
}

int qzItemContainer::Append(const qzString& text, void* data) {
    const int n = DoAppend(text);
    SetClientData(n, data);
    return n;
}

int qzItemContainer::Append(const qzString& text, qzClientData* object) {
    const int n = DoAppend(text);
    SetClientObject(n, object);
    return n;
}

void qzItemContainer::Append(const qzArrayString& strings) {
    for (const qzString& text : strings)
        DoAppend(text);
}

void qzItemContainer::SetClientObject(int n, qzClientData* object) {
    if (!HasItem(n) || HasClientUntypedData()) {
        delete object;
        return;
    }
    if (qzClientData* previous = GetClientObject(n); previous != object)
        delete previous;
    m_itemDataType = qzCLIENT_DATA_OBJECT;
    DoSetItemClientObject(n, object);
}

qzClientData* qzItemContainer::GetClientObject(int n) const {
    return HasClientObjectData() ? DoGetItemClientObject(n) : nullptr;
}

void qzItemContainer::SetClientData(int n, void* data) {
    if (!HasItem(n) || HasClientObjectData())
        return;
    DoSetItemClientData(n, data);
    m_itemDataType = qzCLIENT_DATA_UNTYPED;
}

void* qzItemContainer::GetClientData(int n) const {
    return HasClientObjectData() ? nullptr : DoGetItemClientData(n);
}

void qzItemContainer::DeleteClientObjects() {
    if (!HasClientObjectData())
        return;
    for (int n = 0, count = GetCount(); n < count; ++n) {
        delete DoGetItemClientObject(n);
        DoSetItemClientObject(n, nullptr);
    }
}

bool qzControlWithItems::SendItemEvent(qzCommandEvent& event, int n) {
    event.SetInt(n);
    if (n != qzNOT_FOUND) {
        event.SetString(GetString(n));
        event.SetClientObject(GetClientObject(n));
        event.SetClientData(HasClientUntypedData() ? GetClientData(n) : nullptr);
    }
    return SendOwnEvent(event);
}

int qzControlWithItems::GetWidestItemWidth() const {
    int widest = 0;
    for (int n = 0, count = GetCount(); n < count; ++n)
        widest = std::max(widest, qz::MeasureText(*this, GetString(n)).width);
    return widest == 0 ? kWidthWithoutText : widest;
}
