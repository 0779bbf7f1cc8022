/*
 * Manages the items of a sizer, which hold windows, nested sizers or blank space, and fits windows
 * to the minimum size that the items need. The sizer owns its items, and a window item also links
 * its window back to the sizer; InsertItem and RemoveItem keep list and link in step, so changes
 * go through them. Layout works out minimum sizes before it places anything. Showing, resizing or
 * deleting windows can run handlers that change the list or destroy a window, which is why
 * snapshots and watches surround those calls.
 */
#include <qz/windowing/sizer.h>

#include <qz/windowing/window.h>

#include "windowing/sizer_placement.h"
#include "windowing/window_watch.h"

#include <algorithm>

namespace {

constexpr int kNoLimit = -1;

// Each axis is limited on its own: 800 x 600 with a limit of -1 x 400 gives 800 x 400.
qzSize LimitedTo(const qzSize& size, const qzSize& limit) {
    return {limit.width == kNoLimit ? size.width : std::min(size.width, limit.width),
            limit.height == kNoLimit ? size.height : std::min(size.height, limit.height)};
}

/// What borders, caption, menu and bars add to the client area.
qzSize DecorationsOf(const qzWindow* window) {
    return window->GetSize() - window->GetClientSize();
}

} // namespace

QZ_ABSTRACT_CLASS(qzSizer, qzObject)

qzSizer::qzSizer() {
    // The list deletes an item when it is taken out with DeleteObject, which RemoveItem depends
    // on.
    m_children.DeleteContents(true);
}

qzSizer::~qzSizer() {
    // Unlinks the windows without destroying them, so none keeps a pointer to a sizer that is
    // gone.
    Clear(false);
}

int qzSizer::GetItemCount() const {
    return static_cast<int>(m_children.GetCount());
}

// A position out of range gives null, which also ends the loop in Clear.
qzSizerItem* qzSizer::FindItem(int position) const {
    return position >= 0 && position < GetItemCount() ? m_children.Item(position)->GetData()
                                                      : nullptr;
}

// Looks only at this sizer's own items, not into nested sizers.
qzSizerItem* qzSizer::FindItem(const qzWindow* window) const {
    for (qzSizerItem* item : m_children)
        if (item->IsWindow() && item->GetWindow() == window)
            return item;
    return nullptr;
}

qzSizerItem* qzSizer::FindItem(const qzSizer* sizer) const {
    for (qzSizerItem* item : m_children)
        if (item->IsSizer() && item->GetSizer() == sizer)
            return item;
    return nullptr;
}

// A position out of range puts the item first. With three items, 3 appends, 1 goes before the
// second item, and 0, -1 or 7 go to the front.
void qzSizer::InsertItem(int before, qzSizerItem* item) {
    if (before == GetItemCount())
        m_children.Append(item);
    else if (before > 0 && before < GetItemCount())
        m_children.Insert(m_children.Item(before), item);
    else
        m_children.Insert(item);

    // Through this link the window's sizer can be told when the window dies.
    if (item->IsWindow())
        item->GetWindow()->SetContainingSizer(this);
}

void qzSizer::Add(qzWindow* window, int option, int flag, int border, qzObject* userData) {
    InsertItem(GetItemCount(), new qzSizerItem(window, option, flag, border, userData));
}

void qzSizer::Add(qzSizer* sizer, int option, int flag, int border, qzObject* userData) {
    InsertItem(GetItemCount(), new qzSizerItem(sizer, option, flag, border, userData));
}

void qzSizer::Add(int width, int height, int option, int flag, int border, qzObject* userData) {
    InsertItem(GetItemCount(), new qzSizerItem(width, height, option, flag, border, userData));
}

void qzSizer::Insert(int before, qzWindow* window, int option, int flag, int border,
                     qzObject* userData) {
    InsertItem(before, new qzSizerItem(window, option, flag, border, userData));
}

void qzSizer::Insert(int before, qzSizer* sizer, int option, int flag, int border,
                     qzObject* userData) {
    InsertItem(before, new qzSizerItem(sizer, option, flag, border, userData));
}

void qzSizer::Insert(int before, int width, int height, int option, int flag, int border,
                     qzObject* userData) {
    InsertItem(before, new qzSizerItem(width, height, option, flag, border, userData));
}

void qzSizer::Prepend(qzWindow* window, int option, int flag, int border, qzObject* userData) {
    InsertItem(0, new qzSizerItem(window, option, flag, border, userData));
}

void qzSizer::Prepend(qzSizer* sizer, int option, int flag, int border, qzObject* userData) {
    InsertItem(0, new qzSizerItem(sizer, option, flag, border, userData));
}

void qzSizer::Prepend(int width, int height, int option, int flag, int border, qzObject* userData) {
    InsertItem(0, new qzSizerItem(width, height, option, flag, border, userData));
}

// Accepts null, so the Remove overloads can pass on a failed search and return false.
bool qzSizer::RemoveItem(qzSizerItem* item) {
    if (!item)
        return false;

    // The window may have been added to another sizer since, which must still hear of its death.
    qzWindow* window = item->GetWindow();
    if (window && window->GetContainingSizer() == this)
        window->SetContainingSizer(nullptr);
    // Deletes the item as well, so the pointer must not be used afterwards.
    return m_children.DeleteObject(item);
}

// Takes the window out of the layout; the window itself is not destroyed here.
bool qzSizer::Remove(qzWindow* window) {
    return RemoveItem(FindItem(window));
}

bool qzSizer::Remove(qzSizer* sizer) {
    return RemoveItem(FindItem(sizer));
}

bool qzSizer::Remove(int position) {
    return RemoveItem(FindItem(position));
}

// The windows are deleted while their items still exist, since the items are the way to reach
// them. The loop then removes from the front until the list is empty.
void qzSizer::Clear(bool deleteWindows) {
    if (deleteWindows)
        DeleteWindows();
    while (qzSizerItem* first = FindItem(0))
        RemoveItem(first);
}

void qzSizer::DeleteWindows() {
    // A dying window may destroy others, which remove their items.
    const qz::ItemSnapshot items(*this);
    // Refers to the snapshot's own entry, which becomes null when the item is removed. A copied
    // pointer would still look valid after the item was deleted.
    for (qzSizerItem* const& item : items) {
        if (!item)
            continue;
        // Noted beforehand, because the item may no longer report a window once that has been
        // deleted.
        const bool heldWindow = item->IsWindow();
        item->DeleteWindows();
        // The window's death may already have removed the item. Items that held a sizer or space
        // stay in the list.
        if (item && heldWindow)
            RemoveItem(item);
    }
}

void qzSizer::Layout() {
    // RecalcSizes works with the minimum sizes, so they have to be current first.
    CalcMin();
    RecalcSizes();
}

void qzSizer::SetDimension(int x, int y, int width, int height) {
    m_position = qzPoint(x, y);
    m_size = qzSize(width, height);
    Layout();
}

void qzSizer::DoSetMinSize(int width, int height) {
    m_minSize = qzSize(width, height);
}

// Tries its own items first and then goes down into nested sizers, stopping at the first that
// holds the window. False means that no level has it.
bool qzSizer::DoSetItemMinSize(qzWindow* window, int width, int height) {
    if (qzSizerItem* item = FindItem(window)) {
        item->SetMinSize(qzSize(width, height));
        return true;
    }
    for (const qzSizerItem* item : m_children)
        if (item->IsSizer() && item->GetSizer()->DoSetItemMinSize(window, width, height))
            return true;
    return false;
}

bool qzSizer::DoSetItemMinSize(qzSizer* sizer, int width, int height) {
    if (FindItem(sizer)) {
        // The minimum goes to the nested sizer itself, not to the item that holds it.
        sizer->DoSetMinSize(width, height);
        return true;
    }
    for (const qzSizerItem* item : m_children)
        if (item->IsSizer() && item->GetSizer()->DoSetItemMinSize(sizer, width, height))
            return true;
    return false;
}

bool qzSizer::DoSetItemMinSize(int position, int width, int height) {
    qzSizerItem* item = FindItem(position);
    if (!item)
        return false;

    if (item->IsSizer())
        item->GetSizer()->DoSetMinSize(width, height);
    else
        item->SetMinSize(qzSize(width, height));
    return true;
}

// If the items need 200 x 100 and the decorations take 16 x 39, the window has to be 216 x 139.
qzSize qzSizer::GetMinWindowSize(qzWindow* window) {
    return GetMinSize() + DecorationsOf(window);
}

qzSize qzSizer::GetMaxWindowSize(qzWindow* window) const {
    return window->GetMaxSize();
}

qzSize qzSizer::FitSize(qzWindow* window) {
    return LimitedTo(GetMinWindowSize(window), GetMaxWindowSize(window));
}

qzSize qzSizer::Fit(qzWindow* window) {
    // Only a top-level window is held to its maximum size; a child gets the full minimum even if
    // that is larger.
    const qzSize size = window->IsTopLevel() ? FitSize(window) : GetMinWindowSize(window);
    window->SetSize(size);
    return size;
}

void qzSizer::SetSizeHints(qzWindow* window) {
    // Fit resizes the window, and a size handler may destroy it before the hints are set.
    const qz::WindowWatch alive(window);
    const qzSize size = Fit(window);
    if (alive)
        window->SetSizeHints(size.width, size.height, window->GetMaxWidth(),
                             window->GetMaxHeight());
}

qzSize qzSizer::GetMinClientSize(qzWindow*) {
    return GetMinSize();
}

// "No limit" has to pass through unchanged: taking decorations of 16 from -1 would give -17, which
// LimitedTo would treat as a real limit.
qzSize qzSizer::GetMaxClientSize(qzWindow* window) const {
    const qzSize limit = GetMaxWindowSize(window);
    const qzSize decorations = DecorationsOf(window);
    return {limit.width == kNoLimit ? kNoLimit : limit.width - decorations.width,
            limit.height == kNoLimit ? kNoLimit : limit.height - decorations.height};
}

qzSize qzSizer::VirtualFitSize(qzWindow* window) {
    return LimitedTo(GetMinClientSize(window), GetMaxClientSize(window));
}

// Sets the virtual size and leaves the window's real size alone, so contents larger than the
// window can be scrolled.
void qzSizer::FitInside(qzWindow* window) {
    window->SetVirtualSize(window->IsTopLevel() ? VirtualFitSize(window)
                                                : GetMinClientSize(window));
}

void qzSizer::SetVirtualSizeHints(qzWindow* window) {
    const qz::WindowWatch alive(window);
    FitInside(window);
    if (!alive)
        return;

    // Read back from the window, so that the hints follow the virtual size it has now.
    const qzSize size = window->GetVirtualSize();
    window->SetVirtualSizeHints(size.width, size.height, window->GetMaxWidth(),
                                window->GetMaxHeight());
}

// The item's flag and the window change together, so that the layout agrees with what is visible.
// A window that is not a direct item is left alone.
void qzSizer::Show(qzWindow* window, bool show) {
    if (qzSizerItem* item = FindItem(window)) {
        item->Show(show);
        window->Show(show);
    }
}

void qzSizer::Show(qzSizer* sizer, bool show) {
    if (qzSizerItem* item = FindItem(sizer)) {
        item->Show(show);
        sizer->ShowItems(show);
    }
}

void qzSizer::ShowItems(bool show) {
    // A handler run by Show may remove items; their entries in the snapshot turn null and are
    // passed over.
    for (const qzSizerItem* item : qz::ItemSnapshot(*this)) {
        if (item && item->IsWindow())
            item->GetWindow()->Show(show);
        else if (item && item->IsSizer())
            item->GetSizer()->ShowItems(show);
    }
}

// Answers from the item's flag, not from the window, and gives false for a window that is not a
// direct item.
bool qzSizer::IsShown(const qzWindow* window) const {
    const qzSizerItem* item = FindItem(window);
    return item && item->IsShown();
}

bool qzSizer::IsShown(const qzSizer* sizer) const {
    const qzSizerItem* item = FindItem(sizer);
    return item && item->IsShown();
}
