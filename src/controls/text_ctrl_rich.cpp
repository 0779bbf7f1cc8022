// What only the rich kinds of text control do: formats, encodings and links.
#include <qz/controls/text_ctrl.h>

#include "controls/control_support.h"

#include <qz/core/code_page.h>

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Rich edit measures heights in twips, so a font of 12 points gets a height of 240.
constexpr int kTwipsPerPoint = 20;
/// Where the font's own weight turns bold; heavier faces are bold too.
constexpr LONG kLeastBoldWeight = FW_SEMIBOLD;

/// The cookie points to the text that is still to be read.
DWORD CALLBACK RichEditStreamInCallback(DWORD_PTR cookie, BYTE* buffer, LONG size,
                                        LONG* transferred) {
    // This is the view in StreamIn itself, not a copy: what one call takes off the front is gone
    // for the next.
    auto& rest = *reinterpret_cast<std::wstring_view*>(cookie);
    // The size is in bytes, so an odd one is rounded down: 4095 bytes hold 2047 characters. A CR
    // is held back only if something goes before it, as a count of 0 would end the stream early.
    size_t count = std::min<size_t>(rest.size(), size / sizeof(wchar_t));
    // A CR LF that came in two pieces could make two line ends.
    if (count > 1 && count < rest.size() && rest[count - 1] == L'\r')
        --count;
    *transferred = static_cast<LONG>(count * sizeof(wchar_t));
    std::memcpy(buffer, rest.data(), *transferred);
    rest.remove_prefix(count);
    // Zero means no error. The end of the text is told by a transferred count of 0, once the view
    // is empty.
    return 0;
}

/// Empty if the text cannot be converted.
std::wstring ToUnicode(const qzString& text, UINT codePage) {
    // The length leaves out the final null, so the result has none to be streamed. The first
    // conversion only measures and the second fills. Both give 0 on failure, and for an empty text
    // too, which StreamIn therefore turns down.
    const int length = static_cast<int>(std::strlen(text.c_str()));
    std::wstring wide(::MultiByteToWideChar(codePage, 0, text.c_str(), length, nullptr, 0), L'\0');
    wide.resize(::MultiByteToWideChar(codePage, 0, text.c_str(), length, wide.data(),
                                      static_cast<int>(wide.size())));
    return wide;
}

// The effects are assigned whole, not added, so this must come before anything else that sets
// them. A mask bit without its effect turns the effect off: a font of weight 400 makes bold text
// plain, and one of 600 makes it bold.
void AddFont(CHARFORMAT2A& format, const qzFont& font) {
    LOGFONTA native = {};
    qzFillLogFont(&native, &font);
    format.dwMask |= CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
    format.yHeight = font.GetPointSize() * kTwipsPerPoint;
    format.bCharSet = native.lfCharSet;
    format.bPitchAndFamily = native.lfPitchAndFamily;
    std::memcpy(format.szFaceName, native.lfFaceName, sizeof format.szFaceName);
    format.dwEffects = (native.lfItalic ? CFE_ITALIC : 0) |
                       (native.lfWeight >= kLeastBoldWeight ? CFE_BOLD : 0) |
                       (native.lfUnderline ? CFE_UNDERLINE : 0);
}

CHARFORMAT2A FormatOf(const qzTextAttr& style, int version) {
    CHARFORMAT2A format = {};
    // The size tells the control which structure it is given. Version 1 knows just the shorter
    // one, whose fields the longer one begins with; the background colour lies past its end and is
    // left out below.
    format.cbSize = version == 1 ? sizeof(CHARFORMATA) : sizeof(CHARFORMAT2A);
    if (style.HasFont())
        AddFont(format, style.GetFont());
    if (style.HasTextColour()) {
        format.dwMask |= CFM_COLOR;
        format.crTextColor = style.GetTextColour().GetRGB();
    }
    if (version != 1 && style.HasBackgroundColour()) {
        format.dwMask |= CFM_BACKCOLOR;
        format.crBackColor = style.GetBackgroundColour().GetRGB();
    }
    return format;
}

} // namespace

// A rich control sends EN_CHANGE only when asked, and MSWCommand needs it for the update event.
// Mouse events lead to HandleFilteredMessage and links to HandleLinkNotification. The message
// replaces the whole mask, so all the bits go in one value.
void qzTextCtrl::RequestRichNotifications() {
    LPARAM mask = ENM_CHANGE;
    if (m_richVersion == 1) {
        mask |= ENM_MOUSEEVENTS;
    } else if (HasFlag(qzTEXT_AUTO_URL)) {
        qz::SendTo(m_hWnd, EM_AUTOURLDETECT, TRUE);
        mask |= ENM_LINK;
    }
    qz::SendTo(m_hWnd, EM_SETEVENTMASK, 0, mask);
}

// OR adds the one bit and AND with its complement takes it away, so the other options stay as they
// are.
void qzTextCtrl::KeepRichSelectionShown(bool keep) {
    qz::SendTo(m_hWnd, EM_SETOPTIONS, keep ? ECOOP_OR : ECOOP_AND,
               keep ? ECO_NOHIDESEL : ~ECO_NOHIDESEL);
}

// The default style's font goes before the control's own. The result is false whenever nothing was
// streamed, be it for the version, the font or a failed conversion.
bool qzTextCtrl::WriteInFontEncoding(const qzString& text, bool selectionOnly) {
    const qzFont& font = m_defaultStyle.HasFont() ? m_defaultStyle.GetFont() : GetFont();
    return m_richVersion == 2 && font.Ok() && font.GetEncoding() != qzFONTENCODING_SYSTEM &&
           StreamIn(text, font.GetEncoding(), selectionOnly);
}

bool qzTextCtrl::StreamIn(const qzString& text, qzFontEncoding encoding, bool selectionOnly) {
    const long codePage = qzEncodingToCodepage(encoding);
    const std::wstring wide = codePage == qzNOT_FOUND ? std::wstring() : ToUnicode(text, codePage);
    if (wide.empty())
        return false;

    // The stream points to `rest`, which points into `wide`; both must last until EM_STREAMIN
    // returns, as the callback runs within it.
    std::wstring_view rest = wide;
    EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&rest), 0, RichEditStreamInCallback};
    // Set before the message, because SendUpdateEvent swallows the next change and clears the
    // flag. It is set only when selected text is being replaced.
    m_suppressNextUpdate = selectionOnly && HasSelection();
    const WPARAM format = SF_TEXT | SF_UNICODE | (selectionOnly ? SFF_SELECTION : 0);
    // The message returns the number of characters read, so 0 counts as failure.
    return qz::SendTo<int>(m_hWnd, EM_STREAMIN, format, &stream) > 0;
}

bool qzTextCtrl::SetStyle(long from, long to, const qzTextAttr& style) {
    if (!IsRich())
        return false;
    // Version 1 has no background colour for text. A style with only that fails, while an empty
    // style has nothing to do and succeeds.
    if (m_richVersion == 1 && !style.HasFont() && !style.HasTextColour())
        return !style.HasBackgroundColour();
    if (to < from)
        std::swap(from, to);

    // The format can be set only for the selection, so the range is selected for a moment and the
    // old selection put back, unless the two are the same.
    long oldFrom = 0;
    long oldTo = 0;
    GetSelection(&oldFrom, &oldTo);
    const bool elsewhere = from != oldFrom || to != oldTo;
    if (elsewhere)
        DoSetSelection(from, to, false);

    // A handler that runs during the message may destroy the control; the selection is then not
    // restored.
    const qz::WindowWatch self(this);
    const CHARFORMAT2A format = FormatOf(style, m_richVersion);
    const bool accepted = qz::SendTo(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION, &format);
    if (elsewhere && self)
        DoSetSelection(oldFrom, oldTo, false);
    return accepted;
}

bool qzTextCtrl::SetDefaultStyle(const qzTextAttr& style) {
    if (!qzTextCtrlBase::SetDefaultStyle(style))
        return false;
    // The base class has already merged the new style into m_defaultStyle, and the merged one is
    // applied to the empty range at the end. A plain control refuses it but still keeps the style,
    // so the result is true.
    const long last = GetLastPosition();
    SetStyle(last, last, m_defaultStyle);
    return true;
}

bool qzTextCtrl::SetForegroundColour(const qzColour& colour) {
    if (!qzControl::SetForegroundColour(colour))
        return false;
    if (IsRich()) {
        // The short form is enough for every version, as only the text colour is set; fonts are
        // outside the mask and stay.
        const CHARFORMAT2A format = FormatOf(qzTextAttr(colour), 1);
        qz::SendTo(m_hWnd, EM_SETCHARFORMAT, SCF_ALL, &format);
    }
    return true;
}

bool qzTextCtrl::SetBackgroundColour(const qzColour& colour) {
    if (!qzControl::SetBackgroundColour(colour))
        return false;
    // FALSE makes the control use the given colour instead of the system's window colour.
    if (IsRich())
        qz::SendTo(m_hWnd, EM_SETBKGNDCOLOR, FALSE, colour.GetRGB());
    return true;
}

bool qzTextCtrl::MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) {
    switch (reinterpret_cast<NMHDR*>(lParam)->code) {
    case EN_MSGFILTER: HandleFilteredMessage(lParam); return true;
    case EN_LINK: *result = HandleLinkNotification(lParam); return true;
    default: return qzControl::MSWOnNotify(id, lParam, result);
    }
}

void qzTextCtrl::HandleFilteredMessage(QZLPARAM lParam) {
    // Rich edit 1.0 tracks a click in a loop of its own, which keeps the release to itself.
    const MSGFILTER& filtered = *reinterpret_cast<MSGFILTER*>(lParam);
    const qzPoint point = qz::UnpackPoint(filtered.lParam);
    // Only the release of the left button is passed on as a mouse event; the other filtered
    // messages end here.
    if (filtered.msg == WM_LBUTTONUP)
        HandleMouseEvent(filtered.msg, point.x, point.y, static_cast<UINT>(filtered.wParam));
}

bool qzTextCtrl::HandleLinkNotification(QZLPARAM lParam) {
    const ENLINK& link = *reinterpret_cast<ENLINK*>(lParam);
    if (link.msg == WM_SETCURSOR) {
        // The cursor is made when the mouse is first over a link. The true result keeps the
        // control from setting its own cursor over it.
        if (!m_linkCursor.Ok())
            m_linkCursor = qzCursor(qzCURSOR_HAND);
        ::SetCursor(m_linkCursor.GetHCURSOR());
        return true;
    }

    // The range takes in moves and the left and right buttons; anything else is left to the
    // control.
    if (link.msg < WM_MOUSEMOVE || link.msg > WM_RBUTTONDBLCLK)
        return false;
    qzMouseEvent mouse(qz::EventTypeOfMouseMessage(link.msg));
    const qzPoint point = qz::UnpackPoint(link.lParam);
    InitMouseEvent(mouse, point.x, point.y, static_cast<UINT>(link.wParam));
    qzTextUrlEvent event(GetId(), mouse, link.chrg.cpMin, link.chrg.cpMax);
    InitCommandEvent(event);
    // The event carries the link's range and the mouse event that led to it. If a handler takes
    // it, the control does not act on the mouse message itself.
    return ProcessCommand(event);
}
