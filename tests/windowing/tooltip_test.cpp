#include "support/window_fixture.h"

#include <qz/controls/combo_box.h>
#include <qz/controls/control.h>
#include <qz/controls/list_ctrl.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/static_text.h>
#include <qz/controls/tool_bar.h>
#include <qz/generic/calendar_ctrl.h>
#include <qz/graphics/memory_dc.h>
#include <qz/windowing/tooltip.h>

#include <commctrl.h>

#include <utility>

using namespace qz::test;

namespace {

using ToolTip = PanelTest;
using Texts = std::vector<std::string>;

LRESULT AskShared(UINT message, WPARAM wParam = 0, void* lParam = nullptr) {
    return ::SendMessageA(qzToolTip::ms_hwndTT, message, wParam, reinterpret_cast<LPARAM>(lParam));
}

Texts ToolTexts() {
    Texts texts;
    char text[1024] = "";
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.lpszText = text;
    while (AskShared(TTM_ENUMTOOLSA, texts.size(), &tool))
        texts.push_back(text);
    return texts;
}

/// Has a sub-control beside it, as a radio box has, and a field inside, as a combo box has.
class Composite : public qzControl {
public:
    explicit Composite(qzWindow* parent) : qzControl(parent, qzID_ANY) {
        m_subControls.Add((new qzWindow(parent, qzID_ANY))->GetId());
    }
    QZHWND MSWGetToolTipPart() const override { return m_field->GetHWND(); }

private:
    qzWindow* m_field = new qzWindow(this, qzID_ANY);
};

} // namespace

TEST_F(ToolTip, EveryPartOfAControlFollowsTheTextAndGoesWithIt) {
    AddWindow()->SetToolTip("other");
    auto* control = new Composite(panel);
    control->SetToolTip("first");
    EXPECT_EQ(ToolTexts(), (Texts{"other", "first", "first", "first"}));
    control->SetToolTip("second");
    EXPECT_EQ(ToolTexts(), (Texts{"other", "second", "second", "second"}));
    control->SetToolTip(new qzToolTip("third"));
    EXPECT_EQ(ToolTexts(), (Texts{"other", "third", "third", "third"}));
    control->Destroy();
    EXPECT_EQ(ToolTexts(), Texts{"other"});
}

namespace {

/// The text of the tip that the mouse shows when it rests on `point` of a native window.
std::string TipShownAt(HWND hwnd, POINT point) {
    ParkMouse();
    EXPECT_TRUE(WaitUntil([] { return !::IsWindowVisible(qzToolTip::ms_hwndTT); }));
    ::ClientToScreen(hwnd, &point);
    QueueMouseMove(qzPoint(point.x, point.y));
    Settle();
    if (!WaitUntil([] { return ::IsWindowVisible(qzToolTip::ms_hwndTT); }))
        return "(none)";
    char text[256] = "";
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.lpszText = text;
    AskShared(TTM_GETCURRENTTOOLA, 0, &tool);
    return text;
}

qzBitmap Square() {
    qzBitmap square(16, 15);
    qzMemoryDC dc;
    dc.SelectObject(square);
    dc.SetBackground(*qzRED_BRUSH);
    dc.Clear();
    dc.SelectObject(qzNullBitmap);
    return square;
}

/// A native window of a control that is not the control's own.
struct PartCase {
    const char* name;
    qzControl* (*make)(qzWindow* parent);
    HWND (*part)(const qzControl* control);
    POINT on;
};

const PartCase kPartCases[] = {
    {"the text field of a spin control",
     [](qzWindow* parent) -> qzControl* {
         return new qzSpinCtrl(parent, qzID_ANY, "5", qzPoint(20, 20), qzSize(120, 24));
     },
     [](const qzControl* control) {
         return ::FindWindowExA(control->GetParent()->GetHWND(), nullptr, "Edit", nullptr);
     },
     {10, 8}},
    {"the heading of a list control",
     [](qzWindow* parent) -> qzControl* {
         auto* list = new qzListCtrl(parent, qzID_ANY, qzPoint(20, 20), qzSize(200, 120),
                                     qzLIST_REPORT_VIEW);
         list->InsertColumn(0, "Name");
         return list;
     },
     [](const qzControl* control) { return reinterpret_cast<HWND>(Send(control, LVM_GETHEADER)); },
     {10, 5}},
    {"the edit field of a combo box",
     [](qzWindow* parent) -> qzControl* {
         return new qzComboBox(parent, qzID_ANY, "text", qzPoint(20, 20), qzSize(150, -1));
     },
     [](const qzControl* control) {
         return ::FindWindowExA(control->GetHWND(), nullptr, "Edit", nullptr);
     },
     {10, 5}},
    {"the text field of the calendar's year",
     [](qzWindow* parent) -> qzControl* {
         return new qzCalendarCtrl(parent, qzID_ANY, qzDateTime(1, qzDateTime::May, 2024),
                                   qzPoint(20, 20));
     },
     [](const qzControl* control) {
         const qzControl* year = static_cast<const qzCalendarCtrl*>(control)->GetYearControl();
         return static_cast<HWND>(static_cast<const qzSpinCtrl*>(year)->GetBuddyHWND());
     },
     {10, 8}},
    {"the calendar's month",
     [](qzWindow* parent) -> qzControl* {
         return new qzCalendarCtrl(parent, qzID_ANY, qzDateTime(1, qzDateTime::May, 2024),
                                   qzPoint(20, 20));
     },
     [](const qzControl* control) {
         return static_cast<HWND>(
             static_cast<const qzCalendarCtrl*>(control)->GetMonthControl()->GetHWND());
     },
     {10, 8}},
    {"a tool bar made again to show its labels",
     [](qzWindow* parent) -> qzControl* {
         auto* bar = new qzToolBar(parent, qzID_ANY, qzPoint(0, 0), qzSize(300, -1));
         bar->AddTool(1, "One", Square());
         bar->Realize();
         bar->SetToolTip("old");
         bar->SetWindowStyleFlag(bar->GetWindowStyleFlag() | qzTOOLBAR_TEXT);
         return bar;
     },
     [](const qzControl* control) { return control->GetHWND(); },
     {250, 8}},
};

} // namespace

TEST_F(ToolTip, ShowsOverEveryNativeWindowOfAControl) {
    qzToolTip::SetDelay(20);
    for (const PartCase& row : kPartCases) {
        SCOPED_TRACE(row.name);
        qzControl* control = row.make(panel);
        control->SetToolTip("whole");
        Settle();
        const HWND part = row.part(control);
        ASSERT_TRUE(part);
        EXPECT_EQ(TipShownAt(part, row.on), "whole");
        control->SetToolTip("changed");
        EXPECT_EQ(TipShownAt(part, row.on), "changed");
        control->Destroy();
        Settle();
    }
}

TEST_F(ToolTip, AppearsWhenTheMouseRests) {
    qzWindow* window = AddWindow();
    window->SetToolTip("tip");
    qzToolTip::SetDelay(20);
    EXPECT_EQ(AskShared(TTM_GETDELAYTIME, TTDT_INITIAL), 20);
    MoveMouse(window, qzPoint(5, 5));
    EXPECT_TRUE(WaitUntil([] { return ::IsWindowVisible(qzToolTip::ms_hwndTT); }));
}

// Windows sends the mouse moves over a disabled window, or a label that lets the mouse through, to
// its parent, which has no tip.
TEST_F(ToolTip, AppearsOverADisabledWindowOrALabelAndGoesWhenTheMouseLeaves) {
    qzToolTip::SetDelay(20);
    qzWindow* disabled = AddWindow();
    disabled->SetToolTip("Needs a file");
    disabled->Disable();
    auto* label = new qzStaticText(panel, qzID_ANY, "Label", qzPoint(10, 100));
    label->SetToolTip("What it names");
    for (const qzWindow* window : {disabled, static_cast<qzWindow*>(label)}) {
        ParkMouse();
        EXPECT_TRUE(WaitUntil([] { return !::IsWindowVisible(qzToolTip::ms_hwndTT); }));
        MoveMouse(window, qzPoint(3, 3));
        EXPECT_TRUE(WaitUntil([] { return ::IsWindowVisible(qzToolTip::ms_hwndTT); }));
        MoveMouse(panel, qzPoint(200, 200));
        EXPECT_TRUE(WaitUntil([] { return !::IsWindowVisible(qzToolTip::ms_hwndTT); }));
    }
}

// As a program that reads the user's wishes before it makes its windows does.
TEST_F(ToolTip, SettingsMadeBeforeAnyTipHoldForTheFirst) {
    ::DestroyWindow(std::exchange(qzToolTip::ms_hwndTT, nullptr));
    qzToolTip::Enable(false);
    qzToolTip::SetDelay(20);
    ASSERT_EQ(qzToolTip::ms_hwndTT, nullptr);

    qzWindow* window = AddWindow();
    window->SetToolTip("tip");
    EXPECT_EQ(AskShared(TTM_GETDELAYTIME, TTDT_INITIAL), 20);
    MoveMouse(window, qzPoint(5, 5));
    EXPECT_FALSE(WaitUntil([] { return ::IsWindowVisible(qzToolTip::ms_hwndTT); }, 500));

    qzToolTip::Enable(true);
    MoveMouse(window, qzPoint(6, 6));
    EXPECT_TRUE(WaitUntil([] { return ::IsWindowVisible(qzToolTip::ms_hwndTT); }));
}

TEST_F(ToolTip, ShowsAnAmpersandAsItStands) {
    qzToolTip::SetDelay(20);
    const auto shownWidth = [&](const char* tip) {
        ParkMouse();
        EXPECT_TRUE(WaitUntil([] { return !::IsWindowVisible(qzToolTip::ms_hwndTT); }));
        const std::unique_ptr<qzWindow> window(AddWindow());
        window->SetToolTip(tip);
        MoveMouse(window.get(), qzPoint(5, 5));
        EXPECT_TRUE(WaitUntil([] { return ::IsWindowVisible(qzToolTip::ms_hwndTT); }));
        RECT rect = {};
        ::GetWindowRect(qzToolTip::ms_hwndTT, &rect);
        return rect.right - rect.left;
    };
    EXPECT_GT(shownWidth("Save & close"), shownWidth("Save  close"));
}

TEST_F(ToolTip, TheFirstLineSetsTheWidthOfAMultiLineTip) {
    qzWindow* window = AddWindow();
    window->SetToolTip("ii\nrest");
    const LRESULT narrow = AskShared(TTM_GETMAXTIPWIDTH);
    EXPECT_EQ(ToolTexts(), Texts{"ii\nrest"});
    EXPECT_EQ(window->GetToolTip()->GetTip(), "ii rest");

    AddWindow()->SetToolTip("iiiiiiii\nrest");
    EXPECT_EQ(AskShared(TTM_GETMAXTIPWIDTH), 4 * narrow);
}

TEST_F(ToolTip, ANewTextOfSeveralLinesIsBrokenAsTheFirstWas) {
    qzWindow* window = AddWindow();
    window->SetToolTip("ii\nrest");
    const LRESULT narrow = AskShared(TTM_GETMAXTIPWIDTH);
    window->SetToolTip("plain");
    AskShared(TTM_SETMAXTIPWIDTH, 0, reinterpret_cast<void*>(-1));

    window->SetToolTip("iiii\nrest");
    EXPECT_EQ(AskShared(TTM_GETMAXTIPWIDTH), 2 * narrow);
    EXPECT_EQ(ToolTexts(), Texts{"iiii\nrest"});
    EXPECT_EQ(window->GetToolTip()->GetTip(), "iiii rest");
}

// The native window has one width for breaking lines; each tip is to be shown with its own.
TEST_F(ToolTip, EachTipIsBrokenAtTheWidthOfItsOwnFirstLine) {
    qzToolTip::SetDelay(20);
    const auto shownHeight = [&](const qzWindow* window) {
        ParkMouse();
        EXPECT_TRUE(WaitUntil([] { return !::IsWindowVisible(qzToolTip::ms_hwndTT); }));
        MoveMouse(window, qzPoint(5, 5));
        EXPECT_TRUE(WaitUntil([] { return ::IsWindowVisible(qzToolTip::ms_hwndTT); }));
        RECT rect = {};
        ::GetWindowRect(qzToolTip::ms_hwndTT, &rect);
        return rect.bottom - rect.top;
    };
    qzWindow* plain = AddWindow();
    plain->SetToolTip("i");
    const int oneLine = shownHeight(plain);
    plain->SetToolTip("A tip of one line");
    EXPECT_EQ(shownHeight(plain), oneLine);

    qzWindow* lines = AddWindow(qzRect(10, 100, 100, 50));
    lines->SetToolTip("ii\nrest");
    EXPECT_EQ(shownHeight(plain), oneLine);
    EXPECT_GT(shownHeight(lines), oneLine);

    lines->SetToolTip("A new tip of one line");
    EXPECT_EQ(shownHeight(lines), oneLine);
}

TEST_F(ToolTip, TextRequestsGetTheWholeText) {
    qzWindow* window = AddWindow();
    window->SetToolTip(qzString('x', 200));
    NMTTDISPINFOW wide = {};
    wide.hdr = {qzToolTip::ms_hwndTT, 0, static_cast<UINT>(TTN_NEEDTEXTW)};
    Send(window, WM_NOTIFY, 0, &wide);
    NMTTDISPINFOA narrow = {};
    narrow.hdr = {qzToolTip::ms_hwndTT, 0, static_cast<UINT>(TTN_NEEDTEXTA)};
    Send(window, WM_NOTIFY, 0, &narrow);

    window->Destroy();
    EXPECT_EQ(wide.lpszText, std::wstring(200, L'x'));
    EXPECT_EQ(narrow.lpszText, std::string(200, 'x'));
}
