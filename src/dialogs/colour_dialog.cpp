/*
 * Wraps the system colour dialog. ShowModal copies the colours from m_colourData into a
 * CHOOSECOLORA request, runs the dialog and copies them back. Title and position have no field in
 * that request, so a hook procedure applies them once the system window exists.
 */
#include <qz/dialogs/colour_dialog.h>

#include "dialogs/system_dialog.h"
#include "graphics/gdi_support.h"

#include <commdlg.h>

namespace {

constexpr int kCustomCount = qzColourData::CustomColourCount;

// Guards both custom colour accessors: reading a bad index gives black, writing to one does
// nothing.
bool IsCustomIndex(int index) {
    return index >= 0 && index < kCustomCount;
}

UINT_PTR CALLBACK qzColourDialogHookProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG)
        return 0;

    // For WM_INITDIALOG, lParam points to the request that ShowModal filled in, and lCustData
    // there holds the dialog object.
    const auto* request = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    const auto* dialog = reinterpret_cast<const qzColourDialog*>(request->lCustData);
    // An empty title keeps the caption that the system gives the window.
    if (const qzString title = dialog->GetTitle(); !title.IsEmpty())
        ::SetWindowTextA(window, title.c_str());
    if (const qzPoint pos = dialog->GetPosition(); pos != qzDefaultPosition)
        ::SetWindowPos(window, nullptr, pos.x, pos.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    // Zero leaves the message to the default processing of the dialog.
    return 0;
}

} // namespace

QZ_DYNAMIC_CLASS(qzColourData, qzObject)

// Defined here so that the DLL exports it: a program that binds it to a reference imports it.
constexpr int qzColourData::CustomColourCount;

qzColourData::qzColourData() : m_dataColour(0, 0, 0) {
    for (qzColour& colour : m_custColours)
        colour.Set(255, 255, 255);
}

qzColour qzColourData::GetCustomColour(int index) const {
    return IsCustomIndex(index) ? m_custColours[index] : qzColour(0, 0, 0);
}

void qzColourData::SetCustomColour(int index, const qzColour& colour) {
    if (IsCustomIndex(index))
        m_custColours[index] = colour;
}

QZ_DYNAMIC_CLASS(qzColourDialog, qzDialog)

qzColourDialog::qzColourDialog(qzWindow* parent, const qzColourData* data) {
    Create(parent, data);
}

// Creates no window; it stores the parent and a copy of the data for ShowModal. Null data keeps
// the current colours.
bool qzColourDialog::Create(qzWindow* parent, const qzColourData* data) {
    SetParent(parent);
    if (data)
        m_colourData = *data;
    return true;
}

int qzColourDialog::ShowModal() {
    // Windows reads and writes sixteen entries through lpCustColors, so the array must not be
    // shorter than that.
    COLORREF custom[kCustomCount];
    for (int i = 0; i < kCustomCount; ++i)
        custom[i] = m_colourData.GetCustomColour(i).GetRGB();

    CHOOSECOLORA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = qz::HandleOrNull(GetParent());
    request.rgbResult = m_colourData.GetColour().GetRGB();
    request.lpCustColors = custom;
    // Without CC_RGBINIT the initial colour would be ignored, and without CC_ENABLEHOOK the hook
    // would never run.
    request.Flags = CC_RGBINIT | CC_ENABLEHOOK | (m_colourData.GetChooseFull() ? CC_FULLOPEN : 0);
    request.lCustData = reinterpret_cast<LPARAM>(this);
    request.lpfnHook = qzColourDialogHookProc;

    const bool accepted = ::ChooseColorA(&request);
    if (request.hwndOwner)
        ::BringWindowToTop(request.hwndOwner);

    // Both copies are made after a cancel as well, so callers must go by the returned id and not
    // by the colour.
    for (int i = 0; i < kCustomCount; ++i)
        m_colourData.SetCustomColour(i, qzColour::FromRGB(custom[i]));
    m_colourData.SetColour(qzColour::FromRGB(request.rgbResult));
    return accepted ? qzID_OK : qzID_CANCEL;
}

void qzColourDialog::DoGetPosition(int* x, int* y) const {
    qz::Store(x, y, m_pos);
}

void qzColourDialog::DoGetSize(int* width, int* height) const {
    qz::Store(width, height, qz::kSystemDialogSize);
}

void qzColourDialog::DoGetClientSize(int* width, int* height) const {
    qz::Store(width, height, qz::kSystemDialogClientSize);
}

// A coordinate of -1 keeps the old value: (-1, 50) moves only y. The size is ignored.
void qzColourDialog::DoSetSize(int x, int y, int, int, int) {
    if (x != -1)
        m_pos.x = x;
    if (y != -1)
        m_pos.y = y;
}

qzColour qzGetColourFromUser(qzWindow* parent, const qzColour& initial) {
    qzColourData data;
    data.SetChooseFull(true);
    // An invalid initial colour leaves the black that qzColourData starts with.
    if (initial.Ok())
        data.SetColour(initial);

    qzColourDialog dialog(parent, &data);
    return dialog.ShowModal() == qzID_OK ? dialog.GetColourData().GetColour() : qzColour();
}
