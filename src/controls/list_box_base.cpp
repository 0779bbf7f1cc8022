#include <qz/controls/list_box.h>

namespace {

qzArrayString ToArray(int count, const qzString items[]) {
    qzArrayString array;
    for (int n = 0; n < count; ++n)
        array.Add(items[n]);
    return array;
}

} // namespace

void qzListBoxBase::Select(int n) {
    SetSelection(n, true);
}

bool qzListBoxBase::SetStringSelection(const qzString& text, bool select) {
    const int n = FindString(text);
    if (n == qzNOT_FOUND)
        return false;
    SetSelection(n, select);
    return true;
}

void qzListBoxBase::EnsureVisible(int) {}

void qzListBoxBase::DeselectAll(int itemToLeaveSelected) {
    qzArrayInt selections;
    GetSelections(selections);
    for (const int n : selections)
        if (n != itemToLeaveSelected)
            Deselect(n);
}

void qzListBoxBase::InsertItems(int count, const qzString items[], int pos) {
    DoInsertItems(ToArray(count, items), pos);
}

void qzListBoxBase::Set(int count, const qzString items[], void** clientData) {
    DoSetItems(ToArray(count, items), clientData);
}

void qzListBoxBase::AppendAndEnsureVisible(const qzString& text) {
    // A sorted list puts the item in its place, which need not be the end.
    EnsureVisible(DoAppend(text));
}

void qzListBoxBase::SetFirstItem(const qzString& text) {
    if (const int n = FindString(text); n != qzNOT_FOUND)
        DoSetFirstItem(n);
}

void qzListBoxBase::Command(qzCommandEvent& event) {
    SetSelection(event.GetInt(), event.IsSelection());
    ProcessEvent(event);
}
