/*
 * Shows the last message of a batch with an icon, and below it, on request, a list of the whole
 * batch that can be saved. The constructor splits the messages into m_lines and lays out the
 * summary. The first press of the details button builds the list from m_lines, and later presses
 * show or hide it. After each press FitHeight() adapts the window, whose height is fixed while the
 * list is hidden. Saving works from m_lines too, not from the list control.
 */
#include "dialogs/log_dialog.h"

#include <qz/controls/button.h>
#include <qz/controls/list_ctrl.h>
#include <qz/controls/static_bitmap.h>
#include <qz/controls/static_line.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/art_provider.h>
#include <qz/graphics/display.h>
#include <qz/graphics/image_list.h>
#include <qz/windowing/sizer.h>

#include "dialogs/log_file.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr int kMargin = 10;
constexpr int kSideBorders = qzSF_LEFT_BORDER | qzSF_RIGHT_BORDER;
constexpr qzSize kRowIconSize(16, 16);
constexpr int kSpareListLines = 4;
constexpr long kIconMask = qzICON_WARNING | qzICON_ERROR | qzICON_QUESTION | qzICON_INFORMATION;
/// The summary shows no more lines of the last message: the list holds all of it.
constexpr int kMaxSummaryLines = 20;

enum Column { kMessageColumn, kTimeColumn };
// The values from kErrorIcon on are positions in the image list, so they must keep the order in
// which AddRowIcons() adds the bitmaps.
enum RowIcon { kNoIcon = -1, kErrorIcon, kWarningIcon, kInformationIcon };

// Gives "&Details >>" while the list is hidden and "<< &Details" while it is shown. The
// translation is looked up once, at the first call.
qzString GetDetailsLabel(bool showingDetails) {
    static const qzString s_detailsLabel = qzTranslate("&Details");
    return showingDetails ? "<< " + s_detailsLabel : s_detailsLabel + " >>";
}

qzString FormatLogTime(long time) {
    const char* format = qzLog::GetTimestamp();
    // _localtime64() takes a 64-bit time, and returns null for one it can't convert, such as a
    // negative one. The text is then empty.
    const __time64_t moment = time;
    const std::tm* local = ::_localtime64(&moment);
    if (!local)
        return {};

    char text[4096];
    // strftime() returns 0 if the text doesn't fit, and leaves the buffer undefined. Passing the
    // length on makes that an empty string.
    const size_t length =
        std::strftime(text, sizeof text, format && *format ? format : "%c", local);
    return qzString(text, length);
}

// Each pass moves `end` behind one more line end. With 21 lines it stops at the start of the 21st,
// so 20 lines stay and "..." takes the place of the last. A message with fewer than 20 line ends
// comes back whole, as does one that stops right after its 20th.
qzString GetSummaryText(const qzString& message) {
    unsigned end = 0;
    for (int line = 0; line < kMaxSummaryLines; ++line) {
        end = message.find('\n', end);
        if (end == qzString::npos)
            return message;
        ++end;
    }
    return end < message.Length() ? message.Left(end) + "..." : message;
}

/// A dialog larger than the display would have its buttons or its list beyond the edge.
qzSize FitOnDisplay(const qzSize& size) {
    const qzRect display = qzGetClientDisplayRect();
    return qzSize(std::min(size.width, display.width), std::min(size.height, display.height));
}

qzIcon GetSummaryIcon(long style) {
    switch (style & kIconMask) {
    case qzICON_WARNING: return qzArtProvider::GetIcon(qzART_WARNING, qzART_MESSAGE_BOX_C);
    case qzICON_ERROR: return qzArtProvider::GetIcon(qzART_ERROR, qzART_MESSAGE_BOX_C);
    case qzICON_INFORMATION: return qzArtProvider::GetIcon(qzART_INFORMATION, qzART_MESSAGE_BOX_C);
    // A question style, or one without an icon flag, ends up here with an empty icon.
    default: return {};
    }
}

/// False unless all of them could be had.
bool AddRowIcons(qzImageList& images) {
    for (const char* id : {qzART_ERROR, qzART_WARNING, qzART_INFORMATION}) {
        const qzBitmap bitmap = qzArtProvider::GetBitmap(id, qzART_MESSAGE_BOX_C, kRowIconSize);
        // A gap would shift the positions of the images after it, so one missing bitmap makes
        // CreateList() show no icons in any row.
        if (!bitmap.Ok())
            return false;
        images.Add(bitmap);
    }
    return true;
}

RowIcon GetRowIcon(qzLogLevel level) {
    switch (level) {
    case qzLOG_ERROR: return kErrorIcon;
    case qzLOG_WARNING: return kWarningIcon;
    default: return kInformationIcon;
    }
}

} // namespace

// The OK button has the id of Cancel, so that Escape and the close box press it.
QZ_EVENT_TABLE(qzLogDialog, qzDialog,
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_CANCEL, &qzLogDialog::OnOkButton),
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_MORE, &qzLogDialog::OnToggleDetails),
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_SAVE, &qzLogDialog::OnSaveButton),
               qzOn(qzEVT_COMMAND_LIST_ITEM_SELECTED, &qzLogDialog::OnListItemSelected))

qzLogDialog::qzLogDialog(qzWindow* parent, const qzArrayString& messages, const qzArrayInt& levels,
                         const qzArrayLong& times, const qzString& caption, long style)
    : qzDialog(parent, qzID_ANY, caption, qzDefaultPosition, qzDefaultSize,
               qzDEFAULT_DIALOG_STYLE | qzRESIZE_BORDER) {
    for (unsigned i = 0; i < messages.GetCount(); ++i)
        AddLines(messages[i], levels[i], times[i]);

    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(CreateSummary(messages.Last(), style), 0, qzSF_EXPAND | qzSF_ALL_BORDERS, kMargin);
    SetSizer(column);
    const qzSize size = FitOnDisplay(column->Fit(this));
    // Least and greatest height are the same, so the user can change just the width until the list
    // is shown.
    SetSizeHints(size.width, size.height, GetMaxWidth(), size.height);
    SetSize(size);

    // Finds the OK button, so this has to follow CreateSummary().
    FindWindow(qzID_CANCEL)->SetFocus();
    Centre();
}

void qzLogDialog::AddLines(const qzString& message, int level, long time) {
    qzString rest = message;
    // The body runs at least once, so an empty message still gets a row. "a\nb\n" gives the rows
    // "a" and "b", without an empty one for the final line end. The rows of a message share its
    // level and time.
    do {
        m_lines.push_back({rest.BeforeFirst('\n'), level, time});
        rest = rest.AfterFirst('\n');
    } while (!rest.IsEmpty());
}

qzSizer* qzLogDialog::CreateSummary(const qzString& message, long style) {
    auto* buttons = new qzBoxSizer(qzVERTICAL);
    buttons->Add(new qzButton(this, qzID_CANCEL, qzTranslate("OK")), 0,
                 qzSF_CENTRE | qzSF_BOTTOM_BORDER, kMargin / 2);
    m_detailsButton = new qzButton(this, qzID_MORE, GetDetailsLabel(false));
    buttons->Add(m_detailsButton, 0, qzSF_CENTRE | qzSF_TOP_BORDER, kMargin / 2 - 1);

    auto* row = new qzBoxSizer(qzHORIZONTAL);
    row->Add(new qzStaticBitmap(this, qzID_ANY, GetSummaryIcon(style)));
    row->Add(CreateTextSizer(GetSummaryText(message)), 1, qzSF_CENTRE_Y | kSideBorders, kMargin);
    row->Add(buttons, 0, qzSF_RIGHT | qzSF_LEFT_BORDER, kMargin);
    return row;
}

void qzLogDialog::BuildDetailsControls() {
    auto* save = new qzButton(this, qzID_SAVE, qzTranslate("&Save..."));
    auto* separator = new qzStaticLine(this);
    CreateList();

    constexpr int borders = kSideBorders | qzSF_BOTTOM_BORDER;
    m_details = new qzBoxSizer(qzVERTICAL);
    m_details->Add(separator, 0, qzSF_EXPAND | borders, kMargin);
    m_details->Add(m_listCtrl, 1, qzSF_EXPAND | borders, kMargin);
    m_details->Add(save, 0, qzSF_RIGHT | borders, kMargin);
    // Stays in the sizer from now on: OnToggleDetails() shows and hides it, and doesn't build it
    // again.
    GetSizer()->Add(m_details, 1, qzSF_EXPAND);
}

void qzLogDialog::CreateList() {
    m_listCtrl = new qzListCtrl(this, qzID_ANY, qzDefaultPosition, qzDefaultSize,
                                qzLIST_REPORT_VIEW | qzLIST_NO_HEADINGS | qzLIST_SINGLE_SELECT |
                                    qzSUNKEN_BORDER,
                                qzDefaultValidator, "qzListCtrl");
    m_listCtrl->InsertColumn(kMessageColumn, "Message");
    m_listCtrl->InsertColumn(kTimeColumn, "Time");

    auto* images = new qzImageList(kRowIconSize.width, kRowIconSize.height);
    const bool hasIcons = AddRowIcons(*images);
    m_listCtrl->AssignImageList(images, qzLIST_IMAGES_SMALL);

    long row = 0;
    for (const Line& line : m_lines) {
        m_listCtrl->InsertItem(row, line.text, hasIcons ? GetRowIcon(line.level) : kNoIcon);
        // The increment comes with the second column, so both calls address the same row.
        m_listCtrl->SetItem(row++, kTimeColumn, FormatLogTime(line.time));
    }
    // The widths are taken from the contents, so the rows must be there already.
    m_listCtrl->SetColumnWidth(kMessageColumn, qzLIST_FIT_CONTENTS);
    m_listCtrl->SetColumnWidth(kTimeColumn, qzLIST_FIT_CONTENTS);
    m_listCtrl->SetSize(-1, ChooseListHeight());
}

// The list wants a line of height for each row and four to spare, but gets at most nine tenths of
// the room left on the display. With a character height of 16 and 10 rows, `least` is 64 and
// `wanted` 224. On a display 768 high, with the dialog at 300 and a minimum height of 150, `room`
// is 168 * 9 / 10 = 151, which is the result. A negative `room` gives `least`, which can't exceed
// `wanted`, as std::clamp() requires.
int qzLogDialog::ChooseListHeight() const {
    const int least = GetCharHeight() * kSpareListLines;
    const int wanted = least + GetCharHeight() * static_cast<int>(m_lines.size());
    const int room = (qzGetDisplaySize().height - GetPosition().y - 2 * GetMinHeight()) * 9 / 10;
    return std::clamp(room, least, wanted);
}

// Without the list there is nothing that could use more height.
void qzLogDialog::FitHeight() {
    // The sizer knows just the client area, so the difference adds the title bar and borders.
    const qzSize size = FitOnDisplay(GetSizer()->GetMinSize() + (GetSize() - GetClientSize()));
    SetSizeHints(size.width, size.height, GetMaxWidth(), m_showingDetails ? -1 : size.height);
    SetSize(-1, size.height);

    const qzRect display = qzGetClientDisplayRect();
    const qzRect rect = GetRect();
    // Moves the window up if its bottom would leave the display: with a display from 0 to 768, a
    // window 500 high at 400 goes to 268. The outer max() keeps the top edge visible if both can't
    // be.
    const int top = std::max(display.y, std::min(rect.y, display.y + display.height - rect.height));
    if (top != rect.y)
        Move(rect.x, top);
}

void qzLogDialog::OnToggleDetails(qzCommandEvent&) {
    if (!m_details)
        BuildDetailsControls();

    m_showingDetails = !m_showingDetails;
    m_detailsButton->SetLabel(GetDetailsLabel(m_showingDetails));
    GetSizer()->Show(m_details, m_showingDetails);
    // Has to come after the flag and the sizer have changed, because it reads both.
    FitHeight();
}

void qzLogDialog::OnOkButton(qzCommandEvent&) {
    // Escape and the close box therefore end with qzID_OK as well.
    EndModal(qzID_OK);
}

void qzLogDialog::OnSaveButton(qzCommandEvent&) {
    qzArrayString records;
    for (const Line& line : m_lines)
        records.Add(FormatLogTime(line.time) + ": " + line.text);
    // The returned name isn't needed, as a failure has been logged by then.
    qz::SaveLogLines(records);
}

// Nothing can be done with a row, so none should look as if it could.
void qzLogDialog::OnListItemSelected(qzListEvent& event) {
    m_listCtrl->SetItemState(event.GetIndex(), 0, qzLIST_SELECTED);
}
