/*
 * Shows tips one at a time in a dialog, with a button for the next one and a check box for showing
 * them at startup. The dialog asks its provider for a text when it is built and at each press of
 * the button. The file provider walks through the lines of a file from a given index, passes over
 * comments and blank lines, and starts again after the last line. The state of the check box goes
 * back to the caller.
 */
#include <qz/dialogs/tip_dialog.h>

#include <qz/controls/button.h>
#include <qz/controls/check_box.h>
#include <qz/controls/static_bitmap.h>
#include <qz/controls/static_text.h>
#include <qz/controls/text_ctrl.h>
#include <qz/core/conversion.h>
#include <qz/core/translate.h>
#include <qz/graphics/art_provider.h>
#include <qz/windowing/sizer.h>

namespace {

constexpr qzWindowID kNextTipId = -100;
constexpr int kMargin = 10;
constexpr qzSize kHeadingSize(-1, 30);
constexpr qzSize kTextSize(200, 160);
constexpr int kHeadingPoints = 16;
constexpr int kTextPoints = 12;

/// Tip files may mark their lines for the tools that collect texts to translate.
qzString Unwrap(const qzString& tip) {
    // The line _("Say \"hi\"") comes out as Say "hi": the prefix goes, then the text is cut at the
    // last quote, then the escaped quotes are restored.
    qzString rest;
    if (!tip.StartsWith("_(\"", &rest))
        return tip;

    rest = rest.BeforeLast('"');
    rest.Replace("\\\"", "\"");
    return rest;
}

} // namespace

qzFileTipProvider::qzFileTipProvider(const qzString& fileName, unsigned tipIndex)
    : qzTipProvider(tipIndex), m_tipFile(fileName) {
    m_tipFile.Open(qzConvISO8859_1);
}

qzString qzFileTipProvider::GetTip() {
    const unsigned count = m_tipFile.LineCount();
    // Also keeps NextLine from reading a line of an empty file.
    if (count == 0)
        return qzTranslate("Tips not available, sorry!");

    qzString tip;
    // One pass at most, so a file of nothing but comments and blank lines cannot keep the loop
    // running.
    for (unsigned tried = 0; tried < count; ++tried) {
        // The tests below see the line as PreprocessTip returns it, not as it stands in the file.
        tip = PreprocessTip(NextLine());
        if (!tip.StartsWith("#") && !tip.Trim().IsEmpty())
            break;
    }
    return Unwrap(tip);
}

qzString qzFileTipProvider::NextLine() {
    // Checked before the read, so a start index beyond the end of the file wraps too. With 3
    // lines, index 2 reads the last one and leaves 3, which the next call turns into 0.
    if (m_tipIndex >= m_tipFile.LineCount())
        m_tipIndex = 0;
    return m_tipFile.GetLineAt(m_tipIndex++);
}

QZ_EVENT_TABLE(qzTipDialog, qzDialog,
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, kNextTipId, &qzTipDialog::OnNextTip))

qzTipDialog::qzTipDialog(qzWindow* parent, qzTipProvider* provider, bool showAtStartup)
    : qzDialog(parent, qzID_ANY, qzTranslate("Tip of the Day"), qzDefaultPosition, qzDefaultSize,
               qzDEFAULT_DIALOG_STYLE | qzRESIZE_BORDER),
      m_provider(provider) {
    // Close is created first, so that it starts with the focus.
    qzSizer* bottomRow = CreateBottomRow(showAtStartup);
    qzSizer* heading = CreateHeading();
    // Takes the first tip from the provider, which moves it on by at least one line if its file
    // has any.
    CreateTipText();

    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(heading, 0, qzSF_EXPAND | qzSF_ALL_BORDERS, kMargin);
    // The tip alone has a share of the spare height, so it grows with the dialog while the rows
    // above and below keep theirs.
    column->Add(m_tipText, 1, qzSF_EXPAND | qzSF_LEFT_BORDER | qzSF_RIGHT_BORDER, kMargin);
    column->Add(bottomRow, 0, qzSF_EXPAND | qzSF_ALL_BORDERS, kMargin);
    SetSizerAndFit(column);
    Centre();
}

qzSizer* qzTipDialog::CreateBottomRow(bool showAtStartup) {
    // The event table has no entry for this button: its id leaves the closing to the base dialog.
    auto* close = new qzButton(this, qzID_CANCEL, qzTranslate("&Close"));
    m_startupCheck = new qzCheckBox(this, qzID_ANY, qzTranslate("&Show tips at startup"));
    m_startupCheck->SetValue(showAtStartup);
    auto* next = new qzButton(this, kNextTipId, qzTranslate("&Next Tip"));

    auto* row = new qzBoxSizer(qzHORIZONTAL);
    row->Add(m_startupCheck, 0, qzSF_CENTRE);
    // A stretching gap that keeps the check box at the left and pushes the buttons to the right.
    row->Add(kMargin, kMargin, 1);
    // The order on screen is the order of adding, so Next stands before Close although it was
    // created after it.
    row->Add(next, 0, qzSF_CENTRE | qzSF_LEFT_BORDER, kMargin);
    row->Add(close, 0, qzSF_CENTRE | qzSF_LEFT_BORDER, kMargin);
    return row;
}

qzSizer* qzTipDialog::CreateHeading() {
    auto* text = new qzStaticText(this, qzID_ANY, qzTranslate("Did you know..."), qzDefaultPosition,
                                  kHeadingSize);
    text->SetFont(qzFont(kHeadingPoints, qzSWISS, qzNORMAL, qzBOLD));
    const qzIcon icon = qzArtProvider::GetIcon(qzART_TIP, qzART_CMN_DIALOG_C);

    auto* row = new qzBoxSizer(qzHORIZONTAL);
    row->Add(new qzStaticBitmap(this, qzID_ANY, icon));
    row->Add(text, 1, qzSF_CENTRE | qzSF_LEFT_BORDER, 2 * kMargin);
    return row;
}

void qzTipDialog::CreateTipText() {
    m_tipText = new qzTextCtrl(this, qzID_ANY, qzString(), qzDefaultPosition, kTextSize,
                               qzSUNKEN_BORDER | qzTEXT_RICH | qzTEXT_MULTILINE | qzTEXT_READ_ONLY |
                                   qzTEXT_NO_VSCROLL);
    m_tipText->SetFont(qzFont(kTextPoints, qzSWISS, qzNORMAL, qzNORMAL));
    m_tipText->SetValue(m_provider->GetTip());
}

bool qzTipDialog::ShowsTipsAtStartup() const {
    return m_startupCheck->GetValue();
}

void qzTipDialog::OnNextTip(qzCommandEvent&) {
    m_tipText->SetValue(m_provider->GetTip());
}

qzTipProvider* qzCreateFileTipProvider(const qzString& fileName, unsigned tipIndex) {
    return new qzFileTipProvider(fileName, tipIndex);
}

bool qzShowTip(qzWindow* parent, qzTipProvider* provider, bool showAtStartup) {
    qzTipDialog dialog(parent, provider, showAtStartup);
    dialog.ShowModal();
    // The dialog is closed but still exists, so its check box can be read.
    return dialog.ShowsTipsAtStartup();
}
