// The generic tree's creation and settings, and the properties of its items.
#include <qz/generic/generic_tree_ctrl.h>

#include <qz/system/timer.h>
#include <qz/windowing/system_settings.h>

#include "generic/label_ruler.h"
#include "generic/mouse_entries.h"
#include "generic/tree_item.h"

namespace {

/// Both indent and spacing of a tree that has lines but no buttons.
constexpr unsigned short kNarrowIndent = 10;

// clang-format off
const char* const kRightArrow[] = {
    "13 11 4 1", "  c None", "b c #C0C0C0", "c c #707070", "d c #A0A0A0",
    "    b        ",
    "    ddb      ",
    "    cccdb    ",
    "    cccccd   ",
    "    ccccccdb ",
    "    ccccccccd",
    "    ccccccdb ",
    "    cccccb   ",
    "    cccdb    ",
    "    ddb      ",
    "    b        "};

// XPM data: the first string promises 13 columns, 11 rows, 4 colours and one character per pixel,
// so rows must keep that width and number. The size matches the right arrow.
const char* const kDownArrow[] = {
    "13 11 4 1", "  c None", "b c #C0C0C0", "c c #707070", "d c #A0A0A0",
    "             ",
    "             ",
    " bdcccccccdb ",
    "  dcccccccd  ",
    "  bcccccccb  ",
    "   dcccccd   ",
    "   bcccccb   ",
    "    bcccd    ",
    "     dcd     ",
    "     bcb     ",
    "      d      "};
// clang-format on

const qzTreeItemAttr* AttributesOf(const qzTreeItemId& id) {
    // Null covers both an invalid id and an item that has no attributes of its own, so the getters
    // need only one test.
    return id ? qzGenericTreeItem::From(id)->GetAttributes() : nullptr;
}

} // namespace

QZ_DYNAMIC_CLASS(qzGenericTreeCtrl, qzScrolledWindow)

QZ_EVENT_TABLE(qzGenericTreeCtrl, qzGenericScrolledWindow,
               qzOn(qzEVT_PAINT, &qzGenericTreeCtrl::OnPaint),
               QZ_ON_MOUSE_EVENTS(&qzGenericTreeCtrl::OnMouse),
               qzOn(qzEVT_CHAR, &qzGenericTreeCtrl::OnChar),
               qzOn(qzEVT_SET_FOCUS, &qzGenericTreeCtrl::OnSetFocus),
               qzOn(qzEVT_KILL_FOCUS, &qzGenericTreeCtrl::OnKillFocus),
               qzOn(qzEVT_IDLE, &qzGenericTreeCtrl::OnIdle))

qzGenericTreeCtrl::qzGenericTreeCtrl() {
    Init();
}

qzGenericTreeCtrl::qzGenericTreeCtrl(qzWindow* parent, qzWindowID id, const qzPoint& pos,
                                     const qzSize& size, long style, const qzValidator& validator,
                                     const qzString& name)
    : qzGenericTreeCtrl() {
    Create(parent, id, pos, size, style, validator, name);
}

qzGenericTreeCtrl::~qzGenericTreeCtrl() {
    // Set before the items go, because an open editor asks IsBeingDeleted when it finishes and
    // must not give the focus to a tree that is being destroyed.
    m_isBeingDeleted = true;
    DeleteAllItems();
}

void qzGenericTreeCtrl::Init() {
    m_highlightBrush = qzBrush(qzSystemSettings::GetColour(qzSYS_COLOUR_HIGHLIGHT));
    m_unfocusedHighlightBrush = qzBrush(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_SHADOW));
    // Sets up the fonts only. The public SetFont would also walk the items and go through the
    // window, which hasn't been created yet.
    SetNormalFont(qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI));
}

bool qzGenericTreeCtrl::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos,
                               const qzSize& size, long style, const qzValidator& validator,
                               const qzString& name) {
    // Both scroll bar styles are added whatever the caller passes.
    if (!qzScrolledWindow::Create(parent, id, pos, size, style | qzHSCROLL | qzVSCROLL, name))
        return false;

    // Has to wait for the base class Create, since both tests depend on the window's style. In
    // other cases the indent and spacing keep the values they had.
    if (!HasButtons() && !HasFlag(qzTR_NO_CONNECTING_LINES))
        m_indent = m_spacing = kNarrowIndent;
    SetValidator(validator);
    SetForegroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_WINDOW_TEXT));
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_LIST_BOX));
    m_linePen = qzPen(qzColour("grey"), 0);
    // Looks redundant, but it runs the tree's own handling for the creation style, such as making
    // the arrow bitmaps.
    SetWindowStyle(GetWindowStyle());
    return true;
}

void qzGenericTreeCtrl::SetWindowStyle(long style) {
    // Stored first, because the tests below are about the new style and not the old one.
    m_windowStyle = style;
    // A hidden root shows no button to open it with, so it is kept expanded; otherwise its
    // children could not be reached.
    if (IsHiddenRoot(m_root))
        m_root->promisesChildren = m_root->isExpanded = true;
    // The bitmaps are made when first needed and kept afterwards, even if the style is later
    // dropped.
    if (HasFlag(qzTR_ARROW_BUTTONS) && !m_rightArrow.Ok()) {
        m_rightArrow = qzBitmap(kRightArrow);
        m_downArrow = qzBitmap(kDownArrow);
    }
    MarkDirty();
}

bool qzGenericTreeCtrl::HasButtons() const {
    // A list of button images is enough by itself, whatever the style says.
    return GetButtonsImageList() || HasFlag(qzTR_PLUS_BUTTONS | qzTR_TRIANGLE_BUTTONS);
}

bool qzGenericTreeCtrl::IsHiddenRoot(const Item* item) const {
    // Accepts null, so SetWindowStyle may pass m_root while the tree is still empty.
    return item && item == m_root && HasFlag(qzTR_HIDDEN_ROOT);
}

bool qzGenericTreeCtrl::SetBackgroundColour(const qzColour& colour) {
    // A false result from the base class ends the call without a repaint.
    if (!qzScrolledWindow::SetBackgroundColour(colour))
        return false;
    Refresh();
    return true;
}

bool qzGenericTreeCtrl::SetForegroundColour(const qzColour& colour) {
    if (!qzScrolledWindow::SetForegroundColour(colour))
        return false;
    Refresh();
    return true;
}

bool qzGenericTreeCtrl::SetFont(const qzFont& font) {
    qzScrolledWindow::SetFont(font);
    // Reads the font back from the window instead of using the argument, so the tree follows
    // whatever the window has settled on.
    SetNormalFont(GetFont());
    // Label sizes depend on the font, so each item reached from the root has to be measured again
    // before the next layout.
    for (Item* item = m_root; item; item = item->GetNext())
        item->isMeasured = false;
    // The least height of a row with images follows the font, up or down.
    if (GetImageList() || GetButtonsImageList())
        CalculateLineHeight();
    MarkDirty();
    return true;
}

void qzGenericTreeCtrl::SetNormalFont(const qzFont& font) {
    m_normalFont = font;
    // Dropped together with the font, so that one made for the old font isn't used for new
    // measurements.
    m_ruler.reset();
    // Copies all the listed properties of the normal font and replaces just the weight. Bold items
    // need this second font, so the two must change together.
    m_boldFont = qzFont(font.GetPointSize(), font.GetFamily(), font.GetStyle(), qzBOLD,
                        font.GetUnderlined(), font.GetFaceName(), font.GetEncoding());
}

void qzGenericTreeCtrl::SetIndent(unsigned pixels) {
    // The value has to fit an unsigned short; a larger one is reduced by the conversion, so with
    // 16 bits 65546 would become 10.
    m_indent = static_cast<unsigned short>(pixels);
    MarkDirty();
}

void qzGenericTreeCtrl::SetSpacing(unsigned pixels) {
    m_spacing = static_cast<unsigned short>(pixels);
    MarkDirty();
}

void qzGenericTreeCtrl::SetImageList(qzImageList* list) {
    // The caller keeps ownership of the list and must keep it alive while the tree uses it.
    // AssignImageList is the variant that hands it over.
    m_imageList.Borrow(list);
    MarkDirty();
    // Passing null takes the images away but doesn't compute the line height again.
    if (list)
        CalculateLineHeight();
}

void qzGenericTreeCtrl::SetStateImageList(qzImageList* list) {
    m_stateImageList.Borrow(list);
}

void qzGenericTreeCtrl::SetButtonsImageList(qzImageList* list) {
    m_buttonsImageList.Borrow(list);
    MarkDirty();
    // Unlike in SetImageList, this also happens for null, so the height is computed again when the
    // button images are taken away.
    CalculateLineHeight();
}

void qzGenericTreeCtrl::AssignImageList(qzImageList* list) {
    // The order matters: TakeOwnership has no argument and applies to the list held at that
    // moment, so the new one must be in place first.
    SetImageList(list);
    m_imageList.TakeOwnership();
}

void qzGenericTreeCtrl::AssignStateImageList(qzImageList* list) {
    SetStateImageList(list);
    m_stateImageList.TakeOwnership();
}

void qzGenericTreeCtrl::AssignButtonsImageList(qzImageList* list) {
    SetButtonsImageList(list);
    m_buttonsImageList.TakeOwnership();
}

qzString qzGenericTreeCtrl::GetItemText(const qzTreeItemId& id) const {
    // The getters answer an invalid id with a neutral value, here an empty string, and the setters
    // ignore one.
    return id ? Item::From(id)->GetText() : qzString();
}

void qzGenericTreeCtrl::SetItemText(const qzTreeItemId& id, const qzString& text) {
    if (Item* item = Item::From(id)) {
        item->SetText(text);
        // New text may change the width of the label, so repainting the row alone would not be
        // enough.
        ResizeItem(item);
    }
}

int qzGenericTreeCtrl::GetItemImage(const qzTreeItemId& id, qzTreeItemIcon which) const {
    // An icon kind out of range gives kNoImage, the same as an invalid id.
    return id && which < qzTREE_ICON_COUNT ? Item::From(id)->GetImage(which) : Item::kNoImage;
}

void qzGenericTreeCtrl::SetItemImage(const qzTreeItemId& id, int image, qzTreeItemIcon which) {
    if (Item* item = Item::From(id); item && which < qzTREE_ICON_COUNT) {
        item->SetImage(which, image);
        ResizeItem(item);
    }
}

qzTreeItemData* qzGenericTreeCtrl::GetItemData(const qzTreeItemId& id) const {
    return id ? Item::From(id)->GetData() : nullptr;
}

void qzGenericTreeCtrl::SetItemData(const qzTreeItemId& id, qzTreeItemData* data) {
    if (id)
        Item::From(id)->SetData(data);
}

bool qzGenericTreeCtrl::ItemHasChildren(const qzTreeItemId& id) const {
    return id && Item::From(id)->HasChildren();
}

void qzGenericTreeCtrl::SetItemHasChildren(const qzTreeItemId& id, bool has) {
    if (Item* item = Item::From(id)) {
        // Lets an item claim children before any are added, for example to fill a branch only when
        // it is opened. The label keeps its size, so its row is simply redrawn.
        item->promisesChildren = has;
        RefreshLine(item);
    }
}

bool qzGenericTreeCtrl::IsBold(const qzTreeItemId& id) const {
    return id && Item::From(id)->isBold;
}

void qzGenericTreeCtrl::SetItemBold(const qzTreeItemId& id, bool bold) {
    // Setting the same weight again costs nothing. A real change alters the width of the label,
    // hence the new measurement and layout.
    if (Item* item = Item::From(id); item && item->isBold != bold) {
        item->isBold = bold;
        item->isMeasured = false;
        MarkDirty();
    }
}

qzColour qzGenericTreeCtrl::GetItemTextColour(const qzTreeItemId& id) const {
    // The null colour tells the caller that the item has no attributes; the colour of the tree
    // isn't substituted.
    return AttributesOf(id) ? AttributesOf(id)->GetTextColour() : qzNullColour;
}

qzColour qzGenericTreeCtrl::GetItemBackgroundColour(const qzTreeItemId& id) const {
    return AttributesOf(id) ? AttributesOf(id)->GetBackgroundColour() : qzNullColour;
}

qzFont qzGenericTreeCtrl::GetItemFont(const qzTreeItemId& id) const {
    return AttributesOf(id) ? AttributesOf(id)->GetFont() : qzNullFont;
}

void qzGenericTreeCtrl::SetItemTextColour(const qzTreeItemId& id, const qzColour& colour) {
    if (Item* item = Item::From(id)) {
        // Attributes are created on demand, so items that were never customised have none. A
        // colour doesn't affect the size, and redrawing the row is enough.
        item->MakeAttributes().SetTextColour(colour);
        RefreshLine(item);
    }
}

void qzGenericTreeCtrl::SetItemBackgroundColour(const qzTreeItemId& id, const qzColour& colour) {
    if (Item* item = Item::From(id)) {
        item->MakeAttributes().SetBackgroundColour(colour);
        RefreshLine(item);
    }
}

void qzGenericTreeCtrl::SetItemFont(const qzTreeItemId& id, const qzFont& font) {
    if (Item* item = Item::From(id)) {
        item->MakeAttributes().SetFont(font);
        // In contrast to the colours, a font changes the size of the label, so the item must be
        // measured and the tree laid out again.
        item->isMeasured = false;
        MarkDirty();
    }
}

// Fills in what the tree's events have in common; callers add details such as the label or the
// cancelled flag before sending.
qzTreeEvent qzGenericTreeCtrl::MakeEvent(qzEventType type, Item* item) {
    qzTreeEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetItem(qzTreeItemId(item));
    return event;
}

// False if the event was vetoed.
bool qzGenericTreeCtrl::SendAndAsk(qzTreeEvent& event) {
    // When SendOwnEvent returns false, the answer is yes without a look at IsAllowed, so a program
    // that doesn't handle the event lets the action go on.
    return !SendOwnEvent(event) || event.IsAllowed();
}

void qzGenericTreeCtrl::SetFocus() {
    // Calls qzWindow directly and so passes over any handling of the focus in qzScrolledWindow.
    qzWindow::SetFocus();
}

void qzGenericTreeCtrl::OnSetFocus(qzFocusEvent& event) {
    // Must change before the refresh, so that the selected rows are redrawn for the new state of
    // the focus.
    m_hasFocus = true;
    RefreshSelected();
    event.Skip();
}

void qzGenericTreeCtrl::OnKillFocus(qzFocusEvent& event) {
    m_hasFocus = false;
    RefreshSelected();
    event.Skip();
}
