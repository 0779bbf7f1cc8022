/*
 * Builds modal dialogs that offer a list of strings, for one choice or for several, and wraps them
 * in functions that show a dialog and return the answer. The shared Create lays out the message,
 * the list box and the buttons; the derived classes add their list style and copy the selection
 * into members before the dialog object goes away. The functions read those members only after
 * ShowModal has returned qzID_OK, and otherwise give back an empty result.
 */
#include <qz/dialogs/choice_dialog.h>

#include <qz/controls/list_box.h>
#include <qz/windowing/sizer.h>

#include "dialogs/prompt_layout.h"

namespace {

// Ties the list box to the double-click entry in the event table of qzSingleChoiceDialog.
constexpr qzWindowID kListId = 3000;

} // namespace

bool qzAnyChoiceDialog::Create(qzWindow* parent, const qzString& message, const qzString& caption,
                               int count, const qzString* choices, long style, const qzPoint& pos,
                               long listStyle) {
    // On failure m_listbox is left untouched, which is why the selection setters test it before
    // use.
    if (!qzDialog::Create(parent, qzID_ANY, caption, pos, qzDefaultSize, style))
        return false;

    // The layout is opened with the message, takes the list next and is closed with the buttons,
    // so these three steps must keep their order.
    qzSizer* column = qz::BeginPromptLayout(*this, message);
    m_listbox =
        new qzListBox(this, kListId, qzDefaultPosition, qzDefaultSize, count, choices, listStyle);
    column->Add(m_listbox, 1, qzSF_EXPAND | qzSF_LEFT_BORDER | qzSF_RIGHT_BORDER,
                qz::kPromptIndent);
    // Only the OK and Cancel bits are passed on here; the whole style has already gone to the
    // dialog itself.
    qz::EndPromptLayout(*this, style & (qzOK | qzCANCEL), m_listbox);
    return true;
}

QZ_DYNAMIC_CLASS(qzSingleChoiceDialog, qzDialog)

QZ_EVENT_TABLE(qzSingleChoiceDialog, qzDialog,
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_OK, &qzSingleChoiceDialog::OnOK),
               qzOn(qzEVT_COMMAND_LISTBOX_DOUBLECLICKED, kListId,
                    &qzSingleChoiceDialog::OnListBoxDClick))

qzSingleChoiceDialog::qzSingleChoiceDialog(qzWindow* parent, const qzString& message,
                                           const qzString& caption, int count,
                                           const qzString* choices, void* const* clientData,
                                           long style, const qzPoint& pos) {
    Create(parent, message, caption, count, choices, clientData, style, pos);
}

bool qzSingleChoiceDialog::Create(qzWindow* parent, const qzString& message,
                                  const qzString& caption, int count, const qzString* choices,
                                  void* const* clientData, long style, const qzPoint& pos) {
    if (!qzAnyChoiceDialog::Create(parent, message, caption, count, choices, style, pos,
                                   qzLIST_BOX_ALWAYS_SCROLL_BAR))
        return false;

    // The first row starts out selected, so pressing OK at once returns it. An empty list has no
    // row to select.
    if (count > 0)
        SetSelection(0);
    // A null clientData means that the rows carry no data. Otherwise it must hold at least count
    // entries, matched to the choices by position.
    for (int i = 0; clientData && i < count; ++i)
        m_listbox->SetClientData(i, clientData[i]);
    return true;
}

// Works before the list box exists too, and then only records the index. The text and client data
// of the row are not updated here; OnOK fetches them.
void qzSingleChoiceDialog::SetSelection(int index) {
    if (m_listbox)
        m_listbox->SetSelection(index);
    m_selection = index;
}

void qzSingleChoiceDialog::OnOK(qzCommandEvent&) {
    // Overwrites whatever SetSelection recorded, since the user may have moved to another row in
    // the meantime.
    m_selection = m_listbox->GetSelection();
    m_stringSelection = m_listbox->GetStringSelection();
    // Without a selected row there is no item to ask for data, and a list filled without
    // clientData has none to give. The dialog still ends with qzID_OK in both cases.
    if (m_listbox->HasClientUntypedData() && m_selection != qzNOT_FOUND)
        SetClientData(m_listbox->GetClientData(m_selection));
    EndModal(qzID_OK);
}

// A double click counts as choosing the row and pressing OK. It can share the handler because OnOK
// reads the list box and ignores the event.
void qzSingleChoiceDialog::OnListBoxDClick(qzCommandEvent& event) {
    OnOK(event);
}

QZ_DYNAMIC_CLASS(qzMultiChoiceDialog, qzDialog)

qzMultiChoiceDialog::qzMultiChoiceDialog(qzWindow* parent, const qzString& message,
                                         const qzString& caption, int count,
                                         const qzString* choices, long style, const qzPoint& pos) {
    Create(parent, message, caption, count, choices, style, pos);
}

bool qzMultiChoiceDialog::Create(qzWindow* parent, const qzString& message, const qzString& caption,
                                 int count, const qzString* choices, long style,
                                 const qzPoint& pos) {
    return qzAnyChoiceDialog::Create(parent, message, caption, count, choices, style, pos,
                                     qzLIST_BOX_ALWAYS_SCROLL_BAR | qzLIST_BOX_EXTENDED);
}

// Indices outside the list are skipped: with five rows, {1, 7, -1} selects only row 1. Nothing
// here deselects rows that were selected before.
void qzMultiChoiceDialog::SetSelections(const qzArrayInt& indices) {
    for (const int index : indices) {
        if (m_listbox && index >= 0 && index < m_listbox->GetCount())
            m_listbox->SetSelection(index);
    }
}

bool qzMultiChoiceDialog::TransferDataFromWindow() {
    // Emptied first, so that without a list box the result is empty and not left over from an
    // earlier call.
    m_selections.Empty();
    if (m_listbox)
        m_listbox->GetSelections(m_selections);
    return true;
}

// Returns an empty string on cancel, which a caller cannot tell from choosing an empty row. The
// unnamed parameters are accepted but have no effect.
qzString qzGetSingleChoice(const qzString& message, const qzString& caption, int count,
                           const qzString* choices, qzWindow* parent, int, int, bool, int, int) {
    qzSingleChoiceDialog dialog(parent, message, caption, count, choices);
    return dialog.ShowModal() == qzID_OK ? dialog.GetStringSelection() : qzString();
}

qzString qzGetSingleChoice(const qzString& message, const qzString& caption,
                           const qzArrayString& choices, qzWindow* parent, int, int, bool, int,
                           int) {
    return qzGetSingleChoice(message, caption, choices.GetCount(), choices.begin(), parent);
}

// Returns qzNOT_FOUND on cancel, and also when OK is pressed with no row selected.
int qzGetSingleChoiceIndex(const qzString& message, const qzString& caption, int count,
                           const qzString* choices, qzWindow* parent, int, int, bool, int, int) {
    qzSingleChoiceDialog dialog(parent, message, caption, count, choices);
    return dialog.ShowModal() == qzID_OK ? dialog.GetSelection() : qzNOT_FOUND;
}

int qzGetSingleChoiceIndex(const qzString& message, const qzString& caption,
                           const qzArrayString& choices, qzWindow* parent, int, int, bool, int,
                           int) {
    return qzGetSingleChoiceIndex(message, caption, choices.GetCount(), choices.begin(), parent);
}

// Returns null on cancel, so a row whose own data is null looks the same to the caller.
void* qzGetSingleChoiceData(const qzString& message, const qzString& caption, int count,
                            const qzString* choices, void* const* clientData, qzWindow* parent, int,
                            int, bool, int, int) {
    qzSingleChoiceDialog dialog(parent, message, caption, count, choices, clientData);
    return dialog.ShowModal() == qzID_OK ? dialog.GetSelectionClientData() : nullptr;
}

void* qzGetSingleChoiceData(const qzString& message, const qzString& caption,
                            const qzArrayString& choices, void* const* clientData, qzWindow* parent,
                            int, int, bool, int, int) {
    return qzGetSingleChoiceData(message, caption, choices.GetCount(), choices.begin(), clientData,
                                 parent);
}

// The array works in both directions: its indices are selected when the dialog opens, and it then
// receives the user's choice.
unsigned qzGetMultipleChoices(qzArrayInt& selections, const qzString& message,
                              const qzString& caption, int count, const qzString* choices,
                              qzWindow* parent, int, int, bool, int, int) {
    qzMultiChoiceDialog dialog(parent, message, caption, count, choices);
    dialog.SetSelections(selections);
    // A cancel empties the caller's array and does not restore the indices it came with. The
    // result is then 0, just as when OK is pressed with nothing selected.
    selections = dialog.ShowModal() == qzID_OK ? dialog.GetSelections() : qzArrayInt();
    return selections.GetCount();
}

unsigned qzGetMultipleChoices(qzArrayInt& selections, const qzString& message,
                              const qzString& caption, const qzArrayString& choices,
                              qzWindow* parent, int, int, bool, int, int) {
    return qzGetMultipleChoices(selections, message, caption, choices.GetCount(), choices.begin(),
                                parent);
}
