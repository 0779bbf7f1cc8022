// The dialog in which the user chooses the viewer's fonts.
#include <qz/help/help_frame.h>

#include <qz/controls/button.h>
#include <qz/controls/combo_box.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/static_text.h>
#include <qz/core/translate.h>
#include <qz/graphics/font_enumerator.h>
#include <qz/html/html_window.h>
#include <qz/windowing/dialog.h>
#include <qz/windowing/sizer.h>
#include <qz/windowing/window_utils.h>

#include "windowing/window_watch.h"

namespace {

// With a base of 2 the smallest HTML size is 2 * 6 / 10 = 1; a base of 1 would round it down to 0.
constexpr int kMinFontSize = 2;
constexpr int kMaxFontSize = 100;
/// The sizes of HTML in tenths of the base size.
constexpr int kSizeScale[qzHTML_FONT_SIZE_COUNT] = {6, 8, 10, 12, 14, 16, 18};

constexpr int kMargin = 10;
constexpr int kRowGap = 2;
constexpr int kColumnGap = 5;
constexpr qzSize kFaceBoxSize(200, 200);
constexpr qzSize kPreviewSize(20, 150);
constexpr int kLeftAndTop = qzSF_LEFT_BORDER | qzSF_TOP_BORDER;

// Takes the fonts into the dialog and the answer out again. It is filled by brace lists in member
// order, and as both faces are strings, swapping them here would compile and exchange the fonts.
struct FontChoice {
    void ApplyTo(qzHtmlWindow& window) const {
        int sizes[qzHTML_FONT_SIZE_COUNT];
        // Multiplying before dividing keeps the tenths: a base of 12 gives 7, 9, 12, 14, 16, 19
        // and 21.
        for (int i = 0; i < qzHTML_FONT_SIZE_COUNT; ++i)
            sizes[i] = baseSize * kSizeScale[i] / 10;
        window.SetFonts(normalFace, fixedFace, sizes);
    }

    qzString normalFace;
    qzString fixedFace;
    int baseSize;
};

// Both columns run from -2 to +4, which makes seven steps, as many as there are factors in
// kSizeScale.
const char* GetPreviewText() {
    return qzTranslate(
        "<html><body><table><tr><td>Normal face<br>(and <u>underlined</u>. <i>Italic face.</i> "
        "<b>Bold face.</b> <b><i>Bold italic face.</i></b><br>"
        "<font size=-2>font size -2</font><br><font size=-1>font size -1</font><br>"
        "<font size=+0>font size +0</font><br><font size=+1>font size +1</font><br>"
        "<font size=+2>font size +2</font><br><font size=+3>font size +3</font><br>"
        "<font size=+4>font size +4</font><br>"
        "<td><p><tt>Fixed size face.<br> <b>bold</b> <i>italic</i> "
        "<b><i>bold italic <u>underlined</u></i></b><br>"
        "<font size=-2>font size -2</font><br><font size=-1>font size -1</font><br>"
        "<font size=+0>font size +0</font><br><font size=+1>font size +1</font><br>"
        "<font size=+2>font size +2</font><br><font size=+3>font size +3</font><br>"
        "<font size=+4>font size +4</font></tt></table></body></html>");
}

// The names are reached through a pointer that may be null, so they are copied into a list that
// outlives the enumerator; null becomes an empty list.
qzArrayString ListFaces(bool fixedWidthOnly) {
    qzFontEnumerator enumerator;
    enumerator.EnumerateFacenames(qzFONTENCODING_SYSTEM, fixedWidthOnly);
    qzArrayString faces = enumerator.GetFacenames() ? *enumerator.GetFacenames() : qzArrayString();
    faces.Sort();
    return faces;
}

// An empty face means that none was chosen yet. A font is then made from the family, and the name
// of the face it ended up with is returned.
qzString FaceOrDefault(const qzString& face, int size, qzFontFamily family) {
    return face.IsEmpty() ? qzFont(size, family, qzNORMAL, qzNORMAL).GetFaceName() : face;
}

// The controls are both the state and the result: the preview and the caller read them through
// GetChoice, and no copy is stored beside them. The constructor makes the controls first, then the
// preview, and fills the preview last.
class qzHtmlHelpFrameOptionsDialog : public qzDialog {
    QZ_HAS_EVENT_TABLE

public:
    qzHtmlHelpFrameOptionsDialog(qzWindow* parent, const qzArrayString& normalFaces,
                                 const qzArrayString& fixedFaces, const FontChoice& choice)
        : qzDialog(parent, qzID_ANY, qzTranslate("Help Browser Options"), qzDefaultPosition,
                   qzDefaultSize, qzCAPTION | qzSYSTEM_MENU) {
        auto* column = new qzBoxSizer(qzVERTICAL);
        column->Add(CreateFontControls(normalFaces, fixedFaces, choice), 0,
                    kLeftAndTop | qzSF_RIGHT_BORDER, kMargin);
        column->Add(MakeLabel(qzTranslate("Preview:")), 0, kLeftAndTop, kMargin);
        m_preview = new qzHtmlWindow(this, qzID_ANY, qzDefaultPosition, kPreviewSize,
                                     qzHTML_AUTO_SCROLLBARS | qzSUNKEN_BORDER);
        column->Add(m_preview, 1, qzSF_EXPAND | kLeftAndTop | qzSF_RIGHT_BORDER, kMargin);
        column->Add(CreateButtons(), 0, qzSF_RIGHT);

        SetAutoLayout(true);
        SetSizer(column);
        // Fit measures the rows, so it has to come after the last of them was added.
        column->Fit(this);
        Centre();
        UpdatePreview();
    }

    FontChoice GetChoice() const {
        return {m_normalFace->GetStringSelection(), m_fixedFace->GetStringSelection(),
                m_size->GetValue()};
    }

private:
    qzWindow* MakeLabel(const char* text) { return new qzStaticText(this, qzID_ANY, text); }

    qzComboBox* MakeFaceBox(const qzArrayString& faces, const qzString& selected) {
        auto* box = new qzComboBox(this, qzID_ANY, qzString(), qzDefaultPosition, kFaceBoxSize, 0,
                                   nullptr, qzCOMBO_DROP_DOWN | qzCOMBO_READ_ONLY);
        box->Append(faces);
        // A face that is not in the list has a negative index, which max raises to 0, so the box
        // starts with the first face.
        box->SetSelection(std::max(faces.Index(selected, false), 0));
        return box;
    }

    qzSizer* CreateFontControls(const qzArrayString& normalFaces, const qzArrayString& fixedFaces,
                                const FontChoice& choice) {
        // The grid fills row by row, so the three labels go in first and their controls follow in
        // the same order.
        auto* grid = new qzFlexGridSizer(2, 3, kRowGap, kColumnGap);
        grid->Add(MakeLabel(qzTranslate("Normal font:")));
        grid->Add(MakeLabel(qzTranslate("Fixed font:")));
        grid->Add(MakeLabel(qzTranslate("Font size:")));

        m_normalFace = MakeFaceBox(normalFaces, choice.normalFace);
        m_fixedFace = MakeFaceBox(fixedFaces, choice.fixedFace);
        m_size = new qzSpinCtrl(this);
        // The range goes in before the value, so that the value is measured by these limits and
        // not by the control's own.
        m_size->SetRange(kMinFontSize, kMaxFontSize);
        m_size->SetValue(choice.baseSize);
        grid->Add(m_normalFace);
        grid->Add(m_fixedFace);
        grid->Add(m_size);
        return grid;
    }

    qzSizer* CreateButtons() {
        auto* ok = new qzButton(this, qzID_OK, qzTranslate("OK"));
        ok->SetDefault();
        auto* row = new qzBoxSizer(qzHORIZONTAL);
        row->Add(ok, 0, qzSF_ALL_BORDERS, kMargin);
        row->Add(new qzButton(this, qzID_CANCEL, qzTranslate("Cancel")), 0, qzSF_ALL_BORDERS,
                 kMargin);
        return row;
    }

    void UpdatePreview() {
        const qzBusyCursor busy;
        // The fonts come first, so that the page set next is laid out with them.
        GetChoice().ApplyTo(*m_preview);
        m_preview->SetPage(GetPreviewText());
    }

    // Setting up the controls may already raise these events, while m_preview is still null
    // because it is created after them.
    void OnChange(qzCommandEvent&) {
        if (m_preview)
            UpdatePreview();
    }

    qzComboBox* m_normalFace = nullptr;
    qzComboBox* m_fixedFace = nullptr;
    qzSpinCtrl* m_size = nullptr;
    qzHtmlWindow* m_preview = nullptr;
};

QZ_EVENT_TABLE(qzHtmlHelpFrameOptionsDialog, qzDialog,
               qzOn(qzEVT_COMMAND_COMBOBOX_SELECTED, &qzHtmlHelpFrameOptionsDialog::OnChange),
               qzOn(qzEVT_COMMAND_SPINCTRL_UPDATED, &qzHtmlHelpFrameOptionsDialog::OnChange))

} // namespace

void qzHtmlHelpFrame::OptionsDialog() {
    // The lists are made at the first use and kept by the frame. Only m_normalFaces is tested, so
    // both have to be filled together.
    if (!m_normalFaces) {
        m_normalFaces = ListFaces(false);
        m_fixedFaces = ListFaces(true);
    }
    // The dialog needs real names to select in its boxes. The names filled in here stay even if
    // the user cancels.
    m_normalFace = FaceOrDefault(m_normalFace, m_fontSize, qzSWISS);
    m_fixedFace = FaceOrDefault(m_fixedFace, m_fontSize, qzMODERN);

    // Not on the stack: should the frame be destroyed meanwhile, it takes the dialog with it.
    const qz::WindowWatch self(this);
    auto* const dialog = new qzHtmlHelpFrameOptionsDialog(this, *m_normalFaces, *m_fixedFaces,
                                                          {m_normalFace, m_fixedFace, m_fontSize});
    const int answer = dialog->ShowModal();
    if (!self)
        return;
    // The answer lives in the dialog's controls, so it is copied before they are deleted.
    const FontChoice choice = dialog->GetChoice();
    delete dialog;
    if (answer != qzID_OK)
        return;

    // The members keep the choice for SaveSettings and for the next dialog, while ApplyTo gives
    // the open window the same fonts.
    m_normalFace = choice.normalFace;
    m_fixedFace = choice.fixedFace;
    m_fontSize = choice.baseSize;
    choice.ApplyTo(*m_htmlWindow);
}
