// The life of a window, its state and the objects that it owns.
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/graphics/stock.h>
#include <qz/graphics/window_dc.h>
#include <qz/windowing/app.h>
#include <qz/windowing/caret.h>
#include <qz/windowing/drag_drop.h>
#include <qz/windowing/help_provider.h>
#include <qz/windowing/sizer.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/tooltip.h>

#include <utility>

QZ_ABSTRACT_CLASS(qzWindowBase, qzEvtHandler)

QZ_EVENT_TABLE(qzWindowBase, qzEvtHandler,
               qzOn(qzEVT_SYS_COLOUR_CHANGED, &qzWindowBase::OnSysColourChanged),
               qzOn(qzEVT_INIT_DIALOG, &qzWindowBase::OnInitDialog),
               qzOn(qzEVT_MIDDLE_DOWN, &qzWindowBase::OnMiddleClick),
               qzOn(qzEVT_HELP, &qzWindowBase::OnHelp))

int qzWindowBase::ms_lastControlId = -200;

namespace {

template <typename T>
void ReplaceOwned(T*& held, T* replacement) {
    if (held != replacement)
        delete std::exchange(held, replacement);
}

bool ChangeColour(qzColour& colour, bool& isExplicit, const qzColour& wanted) {
    if (!wanted.Ok() || wanted == colour)
        return false;
    colour = wanted;
    isExplicit = true;
    return true;
}

} // namespace

qzWindowBase::qzWindowBase() = default;

void qzWindowBase::InitBase() {
    m_backgroundColour = qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE);
    m_foregroundColour = qzSystemSettings::GetColour(qzSYS_COLOUR_WINDOW_TEXT);
}

bool qzWindowBase::CreateBase(qzWindowBase* parent, qzWindowID id, const qzPoint&, const qzSize&,
                              long style, const qzValidator& validator, const qzString& name) {
    m_windowId = id == -1 ? NewControlId() : id;
    SetName(name);
    SetWindowStyleFlag(style);
    SetParent(parent);
    SetValidator(validator);
    if (parent && (parent->GetExtraStyle() & qzEX_VALIDATE_RECURSIVELY))
        SetExtraStyle(GetExtraStyle() | qzEX_VALIDATE_RECURSIVELY);
    return true;
}

qzWindowBase::~qzWindowBase() {
    qzPendingDelete.DeleteObject(this);
    qzTopLevelWindows.DeleteObject(AsWindow());
    LeaveCaptureStack();
    if (qzHelpProvider* provider = qzHelpProvider::Get())
        provider->RemoveHelp(this);

    delete m_caret;
    delete m_windowValidator;
    DeleteRelatedConstraints();
    SetConstraints(nullptr);
    if (m_containingSizer)
        m_containingSizer->Remove(AsWindow());
    delete m_windowSizer;
    delete m_dropTarget;
    delete m_tooltip;

    if (m_parent && m_parent->GetDefaultItem() == this)
        m_parent->SetDefaultItem(nullptr);
    while (m_firstWatch)
        m_firstWatch->Reset();
}

qzWindow* qzWindowBase::AsWindow() const {
    return static_cast<qzWindow*>(const_cast<qzWindowBase*>(this));
}

bool qzWindowBase::Destroy() {
    // A handler of an event that the destruction itself sends may ask again.
    if (!m_isBeingDeleted)
        delete this;
    return true;
}

bool qzWindowBase::Close(bool force) {
    qzCloseEvent event(qzEVT_CLOSE_WINDOW, m_windowId);
    event.SetCanVeto(!force);
    return SendOwnEvent(event) && !event.GetVeto();
}

void qzWindowBase::SetTitle(const qzString&) {}

qzString qzWindowBase::GetTitle() const {
    return qzString();
}

void qzWindowBase::SetLabel(const qzString& label) {
    SetTitle(label);
}

qzString qzWindowBase::GetLabel() const {
    return GetTitle();
}

void qzWindowBase::SetName(const qzString& name) {
    m_windowName = name;
}

qzString qzWindowBase::GetName() const {
    return m_windowName;
}

bool qzWindowBase::Show(bool show) {
    return std::exchange(m_isShown, show) != show;
}

bool qzWindowBase::Enable(bool enable) {
    return std::exchange(m_isEnabled, enable) != enable;
}

void qzWindowBase::SetWindowStyleFlag(long style) {
    m_windowStyle = style;
}

long qzWindowBase::GetWindowStyleFlag() const {
    return m_windowStyle;
}

bool qzWindowBase::IsRetained() const {
    return HasFlag(qzRETAINED);
}

long qzWindowBase::GetBorder() const {
    const long border = m_windowStyle & qzBORDER_MASK;
    return border ? border : GetDefaultBorder();
}

long qzWindowBase::GetDefaultBorder() const {
    return qzNO_BORDER;
}

void qzWindowBase::SetExtraStyle(long exStyle) {
    m_exStyle = exStyle;
}

void qzWindowBase::SetThemeEnabled(bool enable) {
    m_themeEnabled = enable;
}

bool qzWindowBase::GetThemeEnabled() const {
    return m_themeEnabled;
}

void qzWindowBase::SetFocusFromKbd() {
    SetFocus();
}

bool qzWindowBase::AcceptsFocus() const {
    return IsShown() && IsEnabled();
}

bool qzWindowBase::AcceptsFocusFromKeyboard() const {
    return AcceptsFocus();
}

qzWindow* qzWindowBase::GetDefaultItem() const {
    return nullptr;
}

qzWindow* qzWindowBase::SetDefaultItem(qzWindow*) {
    return nullptr;
}

void qzWindowBase::SetTmpDefaultItem(qzWindow*) {}

void qzWindowBase::SetValidator(const qzValidator& validator) {
    if (&validator == m_windowValidator)
        return;
    ReplaceOwned(m_windowValidator, static_cast<qzValidator*>(validator.Clone()));
    if (m_windowValidator)
        m_windowValidator->SetWindow(this);
}

qzValidator* qzWindowBase::GetValidator() const {
    return m_windowValidator;
}

void qzWindowBase::SetAcceleratorTable(const qzAcceleratorTable& table) {
    m_acceleratorTable = table;
}

void qzWindowBase::Update() {}

void qzWindowBase::Freeze() {}

void qzWindowBase::Thaw() {}

void qzWindowBase::PrepareDC(qzDC&) {}

qzRect qzWindowBase::GetUpdateClientRect() const {
    const qzRect client = GetClientRect();
    qzRegion region = GetUpdateRegion();
    region.Combine(client, qzRGN_AND);
    qzRect box = region.GetBox();
    box.Offset(-client.x, -client.y);
    return box;
}

bool qzWindowBase::IsExposed(int x, int y) const {
    return m_updateRegion.Contains(x, y) != qzOutRegion;
}

bool qzWindowBase::IsExposed(int x, int y, int width, int height) const {
    return m_updateRegion.Contains(x, y, width, height) != qzOutRegion;
}

bool qzWindowBase::SetBackgroundColour(const qzColour& colour) {
    return ChangeColour(m_backgroundColour, m_hasBgCol, colour);
}

bool qzWindowBase::SetForegroundColour(const qzColour& colour) {
    return ChangeColour(m_foregroundColour, m_hasFgCol, colour);
}

bool qzWindowBase::SetCursor(const qzCursor& cursor) {
    if (cursor == m_cursor)
        return false;
    m_cursor = cursor;
    return true;
}

bool qzWindowBase::SetFont(const qzFont& font) {
    const qzFont& wanted = font.Ok() || !qzSWISS_FONT ? font : *qzSWISS_FONT;
    if (wanted == m_font)
        return false;
    m_font = wanted;
    m_hasFont = true;
    return true;
}

void qzWindowBase::SetPalette(const qzPalette& palette) {
    m_hasCustomPalette = true;
    m_palette = palette;
    qzWindowDC dc(AsWindow());
    dc.SetPalette(palette);
}

qzWindow* qzWindowBase::GetAncestorWithCustomPalette() const {
    qzWindow* window = AsWindow();
    while (window && !window->HasCustomPalette())
        window = window->GetParent();
    return window;
}

void qzWindowBase::SetCaret(qzCaret* caret) {
    ReplaceOwned(m_caret, caret);
}

void qzWindowBase::SetToolTip(const qzString& tip) {
    if (m_tooltip)
        m_tooltip->SetTip(tip);
    else
        DoSetToolTip(new qzToolTip(tip));
}

void qzWindowBase::DoSetToolTip(qzToolTip* tooltip) {
    ReplaceOwned(m_tooltip, tooltip);
}

void qzWindowBase::SetHelpText(const qzString& text) {
    if (qzHelpProvider* provider = qzHelpProvider::Get())
        provider->AddHelp(this, text);
    for (const qz::WindowWatch& part : qz::FindPartWindows(*AsWindow()))
        part->SetHelpText(text);
}

void qzWindowBase::SetHelpTextForId(const qzString& text) {
    if (qzHelpProvider* provider = qzHelpProvider::Get())
        provider->AddHelp(GetId(), text);
}

qzString qzWindowBase::GetHelpText() const {
    qzHelpProvider* provider = qzHelpProvider::Get();
    return provider ? provider->GetHelp(this) : qzString();
}

bool qzWindowBase::ScrollLines(int) {
    return false;
}

bool qzWindowBase::ScrollPages(int) {
    return false;
}
