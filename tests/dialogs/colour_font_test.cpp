/*
 * Drives the colour and font dialogs of Windows through the library's wrappers and checks what
 * comes back. Most tests set up an answer object first and then open the dialog, because the
 * opening call is modal and returns after the answer has pressed a button. The answers look at the
 * native controls and change them, and the test then compares the colour or font returned. The
 * last test opens no dialog: a hook on ChooseFontA records the flags that the font data lead to.
 */
#include <qz/controls/button.h>
#include <qz/dialogs/colour_dialog.h>
#include <qz/dialogs/font_dialog.h>

#include "core/handles.h"
#include "dialog_support.h"
#include "support/import_hook.h"

#include <commdlg.h>
#include <dlgs.h>

namespace {

using namespace qz::test;

using ColourDialog = FrameTest;
using FontDialog = FrameTest;

// The edit field for red in the colour dialog. It shows 10 for the colour {10, 20, 30}, and typing
// 200 makes the result RGB(200, 20, 30).
constexpr int kRedField = 706;

TEST(ColourData, IgnoresIndicesOutOfRange) {
    qzColourData data;
    // The sixteen custom colours have the indices 0 to 15, so these two lie just outside. Setting
    // them does nothing and reading them gives black, while an untouched colour inside the range
    // is white.
    for (const int index : {-1, 16}) {
        data.SetCustomColour(index, {255, 0, 0});
        EXPECT_EQ(data.GetCustomColour(index).GetRGB(), RGB(0, 0, 0));
    }
    EXPECT_EQ(data.GetColour(), qzColour(0, 0, 0));
    EXPECT_EQ(data.GetCustomColour(15).GetRGB(), RGB(255, 255, 255));
}

TEST_F(ColourDialog, ReturnsWhatTheUserMixed) {
    const DialogAnswer answer([&](HWND dialog) {
        EXPECT_EQ(::GetWindow(dialog, GW_OWNER), frame->GetHWND());
        EXPECT_NE(TextOf(dialog), "");
        EXPECT_EQ(::GetDlgItemInt(dialog, kRedField, nullptr, FALSE), 10u);
        ::SetDlgItemInt(dialog, kRedField, 200, FALSE);
        PostButtonPress(dialog, IDOK);
    });
    EXPECT_EQ(qzGetColourFromUser(frame, {10, 20, 30}).GetRGB(), RGB(200, 20, 30));

    const DialogAnswer cancel(IDCANCEL);
    // Cancelling is reported by a colour that is not Ok, not by the initial colour.
    EXPECT_FALSE(qzGetColourFromUser(frame, {10, 20, 30}).Ok());
}

TEST_F(ColourDialog, OpensWithItsTitleAtItsPositionAndKeepsItsDataOnCancel) {
    qzColourData data;
    data.SetColour({1, 2, 3});
    data.SetCustomColour(15, {4, 5, 6});
    qzColourDialog dialog(frame, &data);
    dialog.SetTitle("Ink");
    dialog.Move(100, 50);

    const TitledAnswer answer("Ink", [](HWND native) {
        RECT rect;
        ::GetWindowRect(native, &rect);
        EXPECT_EQ(qzPoint(rect.left, rect.top), qzPoint(100, 50));
        PostButtonPress(native, IDCANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), qzID_CANCEL);
    // Colour 15 is the last custom colour, so a copy that stops one short would be noticed.
    EXPECT_EQ(dialog.GetColourData().GetColour(), data.GetColour());
    EXPECT_EQ(dialog.GetColourData().GetCustomColour(15), data.GetCustomColour(15));
}

TEST_F(FontDialog, ReturnsWhatTheUserChose) {
    // Not underlined, so the click on chx2, the underline box, is what turns it on.
    const qzFont initial(12, qzSWISS, qzNORMAL, qzNORMAL, false, "Tahoma");
    const DialogAnswer answer([](HWND dialog) {
        ::SendDlgItemMessageA(dialog, chx2, BM_CLICK, 0, 0);
        PostButtonPress(dialog, IDOK);
    });
    const qzFont chosen = qzGetFontFromUser(frame, initial);
    ASSERT_TRUE(chosen.Ok());
    EXPECT_EQ(chosen.GetFaceName(), "Tahoma");
    EXPECT_EQ(chosen.GetPointSize(), 12);
    EXPECT_TRUE(chosen.GetUnderlined());

    const DialogAnswer cancel(IDCANCEL);
    EXPECT_FALSE(qzGetFontFromUser(frame, initial).Ok());
}

// Measures a fixed text of 11 characters on the screen in the given font. The old object is
// selected again before the device context is released and native is destroyed, because a font
// cannot be deleted while it is selected.
qzSize ExtentIn(const qzFont& font) {
    LOGFONTA description{};
    qzFillLogFont(&description, &font);
    const qz::UniqueFont native(::CreateFontIndirectA(&description));
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(screen, native);
    SIZE extent{};
    ::GetTextExtentPoint32A(screen, "Font sample", 11, &extent);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    return {extent.cx, extent.cy};
}

// A program offers the font of a control that it never gave one, as a Font button beside it would.
TEST_F(FontDialog, OpensAtTheFontThatAControlShows) {
    const qzFont shown = (new qzButton(frame, qzID_ANY, "Font..."))->GetFont();
    char face[LF_FACESIZE] = "";
    DWORD size = sizeof face;
    // The control's font may carry a face name that Windows maps to another face, and the dialog
    // shows the real one. The registry gives that real name; without an entry for it the test
    // stops here, since there would be nothing to compare.
    ASSERT_EQ(::RegGetValueA(HKEY_LOCAL_MACHINE,
                             "Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
                             shown.GetFaceName().c_str(), RRF_RT_REG_SZ, nullptr, face, &size),
              ERROR_SUCCESS)
        << shown.GetFaceName() << " is a face of its own here";

    const DialogAnswer answer([&](HWND dialog) {
        EXPECT_EQ(TextOf(::GetDlgItem(dialog, cmb1)), face);
        EXPECT_EQ(TextOf(::GetDlgItem(dialog, cmb3)), std::to_string(shown.GetPointSize()));
        PostButtonPress(dialog, IDOK);
    });
    const qzFont chosen = qzGetFontFromUser(frame, shown);
    ASSERT_TRUE(chosen.Ok());
    EXPECT_EQ(chosen.GetFaceName(), face);
    EXPECT_EQ(chosen.GetPointSize(), shown.GetPointSize());
    // The face names may differ, so equal extents show that both fonts come out at the same size.
    EXPECT_EQ(ExtentIn(chosen), ExtentIn(shown));
}

TEST_F(FontDialog, AMinimumAloneLeavesAllLargerSizes) {
    qzFontData data;
    data.SetInitialFont(qzFont(24, qzSWISS, qzNORMAL, qzNORMAL, false, "Tahoma"));
    // A maximum of 0 sets no upper limit: 72 must be offered, and 12 must not because it is below
    // 20.
    data.SetSizeRange(20, 0);
    data.SetEnableEffects(false);
    qzFontDialog dialog(frame, data);

    const DialogAnswer answer([](HWND native) {
        const auto offers = [native](const char* size) {
            // Starting at -1 searches the whole list; the answer is negative when no entry matches
            // exactly.
            return ::SendDlgItemMessageA(native, cmb3, CB_FINDSTRINGEXACT, -1, (LPARAM)size) >= 0;
        };
        EXPECT_TRUE(offers("72"));
        EXPECT_FALSE(offers("12"));
        PostButtonPress(native, IDOK);
    });
    ASSERT_EQ(dialog.ShowModal(), qzID_OK);
    EXPECT_EQ(dialog.GetFontData().GetColour(), qzColour(0, 0, 0));
    EXPECT_EQ(dialog.GetFontData().GetEncodingInfo().facename, "Tahoma");
}

// Kept outside the test because the hook is a plain function and has no other way to hand back
// what it saw.
DWORD fontFlags;

// Takes out two flags that the cases do not examine. Returning FALSE looks like a cancelled
// dialog, so ShowModal gives qzID_CANCEL without opening a window.
BOOL WINAPI NoteFontFlags(CHOOSEFONTA* request) {
    fontFlags = request->Flags & ~(CF_SCREENFONTS | CF_NOSIMULATIONS);
    return FALSE;
}

TEST_F(FontDialog, AsksWindowsForWhatTheDataSays) {
    const ImportHook hook(kLibrary, "ChooseFontA", NoteFontFlags);
    const std::pair<void (*)(qzFontData&), DWORD> cases[] = {
        {[](qzFontData&) {}, 0},
        {[](qzFontData& data) { data.SetEnableEffects(true); }, CF_EFFECTS},
        {[](qzFontData& data) { data.SetColour(qzColour(1, 2, 3)); }, CF_EFFECTS},
        {[](qzFontData& data) { data.SetAllowSymbols(false); }, CF_SELECTSCRIPT},
        {[](qzFontData& data) { data.SetShowHelp(true); }, CF_SHOWHELP},
        {[](qzFontData& data) { data.SetSizeRange(0, 30); }, CF_LIMITSIZE}};
    for (const auto& [prepare, flags] : cases) {
        qzFontData data;
        // Effects are switched off before the case's own change, so the first case expects no
        // flags at all. Setting a colour must then bring CF_EFFECTS back, and a maximum without a
        // minimum is enough for CF_LIMITSIZE.
        data.SetEnableEffects(false);
        prepare(data);
        EXPECT_EQ(qzFontDialog(frame, data).ShowModal(), qzID_CANCEL);
        EXPECT_EQ(fontFlags, flags);
    }
}

} // namespace
