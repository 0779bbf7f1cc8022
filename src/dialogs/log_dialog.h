#pragma once

#include <qz/core/array.h>
#include <qz/core/string_array.h>
#include <qz/windowing/dialog.h>

#include <vector>

class qzButton;
class qzListCtrl;
class qzListEvent;

/// Shows the last of several messages, and on request a list of them all.
class qzLogDialog : public qzDialog {
    QZ_HAS_EVENT_TABLE

public:
    /// The three arrays are parallel and not empty. `style` is one of the qzICON_ flags.
    qzLogDialog(qzWindow* parent, const qzArrayString& messages, const qzArrayInt& levels,
                const qzArrayLong& times, const qzString& caption, long style);

private:
    struct Line {
        qzString text;
        int level;
        long time;
    };

    void AddLines(const qzString& message, int level, long time);
    qzSizer* CreateSummary(const qzString& message, long style);
    void BuildDetailsControls();
    void CreateList();
    int ChooseListHeight() const;
    void FitHeight();

    void OnOkButton(qzCommandEvent& event);
    void OnToggleDetails(qzCommandEvent& event);
    void OnSaveButton(qzCommandEvent& event);
    void OnListItemSelected(qzListEvent& event);

    std::vector<Line> m_lines;
    qzButton* m_detailsButton = nullptr;
    bool m_showingDetails = false;
    /// Both null until the details are first shown.
    qzSizer* m_details = nullptr;
    qzListCtrl* m_listCtrl = nullptr;
};
