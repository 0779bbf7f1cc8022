/// \file
/// Modal dialogs for choosing from a list of strings.
#pragma once

#include <qz/core/array.h>
#include <qz/core/string_array.h>
#include <qz/windowing/dialog.h>

class qzListBox;

constexpr long qzCHOICEDLG_STYLE =
    qzDEFAULT_DIALOG_STYLE | qzRESIZE_BORDER | qzOK | qzCANCEL | qzCENTRE;

constexpr int qzCHOICE_WIDTH = 200;
constexpr int qzCHOICE_HEIGHT = 150;

/// A message, a list and the buttons.
class QZ_API qzAnyChoiceDialog : public qzDialog {
public:
    /// `style` is the dialog's, with qzOK and qzCANCEL for its buttons.
    bool Create(qzWindow* parent, const qzString& message, const qzString& caption, int count,
                const qzString* choices, long style, const qzPoint& pos, long listStyle);

protected:
    qzAnyChoiceDialog() = default;

    qzListBox* m_listbox = nullptr;
};

/// Opens with the first item selected. A double click on an item counts as OK.
class QZ_API qzSingleChoiceDialog : public qzAnyChoiceDialog {
    QZ_CLASS(qzSingleChoiceDialog)
    QZ_HAS_EVENT_TABLE

public:
    qzSingleChoiceDialog() = default;
    qzSingleChoiceDialog(qzWindow* parent, const qzString& message, const qzString& caption,
                         int count, const qzString* choices, void* const* clientData = nullptr,
                         long style = qzCHOICEDLG_STYLE, const qzPoint& pos = qzDefaultPosition);

    /// `clientData`, if given, has one pointer for each choice.
    bool Create(qzWindow* parent, const qzString& message, const qzString& caption, int count,
                const qzString* choices, void* const* clientData = nullptr,
                long style = qzCHOICEDLG_STYLE, const qzPoint& pos = qzDefaultPosition);

    void SetSelection(int index);

    // What the user last accepted. Cancelling changes none of them.
    int GetSelection() const { return m_selection; }
    const qzString& GetStringSelection() const { return m_stringSelection; }
    void* GetSelectionClientData() const { return GetClientData(); }

    void OnOK(qzCommandEvent& event);
    void OnListBoxDClick(qzCommandEvent& event);

private:
    int m_selection = qzNOT_FOUND;
    qzString m_stringSelection;
};

/// Opens with nothing selected.
class QZ_API qzMultiChoiceDialog : public qzAnyChoiceDialog {
    QZ_CLASS(qzMultiChoiceDialog)

public:
    qzMultiChoiceDialog() = default;
    qzMultiChoiceDialog(qzWindow* parent, const qzString& message, const qzString& caption,
                        int count, const qzString* choices, long style = qzCHOICEDLG_STYLE,
                        const qzPoint& pos = qzDefaultPosition);

    bool Create(qzWindow* parent, const qzString& message, const qzString& caption, int count,
                const qzString* choices, long style = qzCHOICEDLG_STYLE,
                const qzPoint& pos = qzDefaultPosition);

    /// Adds to what is selected in the list.
    void SetSelections(const qzArrayInt& indices);
    /// What the user last accepted, in ascending order.
    const qzArrayInt& GetSelections() const { return m_selections; }

    bool TransferDataFromWindow() override;

private:
    qzArrayInt m_selections;
};

// Each of these runs a dialog that centres and sizes itself, so the arguments after `parent` have
// no effect.

/// Empty if the user cancels.
QZ_API qzString qzGetSingleChoice(const qzString& message, const qzString& caption, int count,
                                  const qzString* choices, qzWindow* parent = nullptr, int x = -1,
                                  int y = -1, bool centre = true, int width = qzCHOICE_WIDTH,
                                  int height = qzCHOICE_HEIGHT);
QZ_API qzString qzGetSingleChoice(const qzString& message, const qzString& caption,
                                  const qzArrayString& choices, qzWindow* parent = nullptr,
                                  int x = -1, int y = -1, bool centre = true,
                                  int width = qzCHOICE_WIDTH, int height = qzCHOICE_HEIGHT);

/// qzNOT_FOUND if the user cancels.
QZ_API int qzGetSingleChoiceIndex(const qzString& message, const qzString& caption, int count,
                                  const qzString* choices, qzWindow* parent = nullptr, int x = -1,
                                  int y = -1, bool centre = true, int width = qzCHOICE_WIDTH,
                                  int height = qzCHOICE_HEIGHT);
QZ_API int qzGetSingleChoiceIndex(const qzString& message, const qzString& caption,
                                  const qzArrayString& choices, qzWindow* parent = nullptr,
                                  int x = -1, int y = -1, bool centre = true,
                                  int width = qzCHOICE_WIDTH, int height = qzCHOICE_HEIGHT);

/// The pointer that goes with the chosen string; null if the user cancels.
QZ_API void* qzGetSingleChoiceData(const qzString& message, const qzString& caption, int count,
                                   const qzString* choices, void* const* clientData,
                                   qzWindow* parent = nullptr, int x = -1, int y = -1,
                                   bool centre = true, int width = qzCHOICE_WIDTH,
                                   int height = qzCHOICE_HEIGHT);
QZ_API void* qzGetSingleChoiceData(const qzString& message, const qzString& caption,
                                   const qzArrayString& choices, void* const* clientData,
                                   qzWindow* parent = nullptr, int x = -1, int y = -1,
                                   bool centre = true, int width = qzCHOICE_WIDTH,
                                   int height = qzCHOICE_HEIGHT);

/// `selections` has the items to start with and receives the chosen ones, none if the user cancels.
/// Returns their number.
QZ_API unsigned qzGetMultipleChoices(qzArrayInt& selections, const qzString& message,
                                     const qzString& caption, int count, const qzString* choices,
                                     qzWindow* parent = nullptr, int x = -1, int y = -1,
                                     bool centre = true, int width = qzCHOICE_WIDTH,
                                     int height = qzCHOICE_HEIGHT);
QZ_API unsigned qzGetMultipleChoices(qzArrayInt& selections, const qzString& message,
                                     const qzString& caption, const qzArrayString& choices,
                                     qzWindow* parent = nullptr, int x = -1, int y = -1,
                                     bool centre = true, int width = qzCHOICE_WIDTH,
                                     int height = qzCHOICE_HEIGHT);
