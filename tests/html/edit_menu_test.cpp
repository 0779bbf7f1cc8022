// An ordinary Edit menu over every kind of control that edits, driven with real keys and menus.
// It lives here because it needs every such control, up to the HTML window.
#include <qz/controls/button.h>
#include <qz/controls/combo_box.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/tool_bar.h>
#include <qz/images/image.h>
#include <qz/grid/grid.h>
#include <qz/html/html_window.h>
#include <qz/windowing/menu.h>

#include "support/clipboard_text.h"
#include "support/gui.h"

#include <functional>
#include <string>

namespace {

using namespace qz::test;

const struct {
    int id;
    const char* label;
} kEditItems[] = {
    {qzID_UNDO, "&Undo\tCtrl+Z"},
    {qzID_REDO, "&Redo\tCtrl+Y"},
    {qzID_CUT, "Cu&t\tCtrl+X"},
    {qzID_COPY, "&Copy\tCtrl+C"},
    {qzID_PASTE, "&Paste\tCtrl+V"},
    {qzID_CLEAR, "&Delete"},
    {qzID_SELECT_ALL, "Select &All\tCtrl+A"},
};

/// The native edit field that a control of the table edits in, and the control that has the focus.
struct Editing {
    HWND field = nullptr;
    qzWindow* focus = nullptr;
    qzWindow* owner = nullptr;
};

struct ControlCase {
    const char* name;
    std::function<Editing(qzFrame* frame)> make;
};

Editing Field(qzWindow* control) {
    control->SetFocus();
    return {control->GetHWND(), control, control};
}

const ControlCase kControls[] = {
    {"text", [](qzFrame* frame) { return Field(new qzTextCtrl(frame, qzID_ANY)); }},
    {"multi-line rich text",
     [](qzFrame* frame) {
         return Field(new qzTextCtrl(frame, qzID_ANY, "", qzDefaultPosition, qzDefaultSize,
                                     qzTEXT_MULTILINE | qzTEXT_RICH2));
     }},
    {"combo box",
     [](qzFrame* frame) {
         auto* box = new qzComboBox(frame, qzID_ANY);
         box->SetFocus();
         return Editing{box->GetEditHWND(), box, box};
     }},
    {"grid cell",
     [](qzFrame* frame) {
         auto* grid = new qzGrid(frame, qzID_ANY, qzPoint(), qzSize(300, 150));
         grid->CreateGrid(2, 2);
         ShowAndActivate(frame);
         Settle();
         grid->SetCurrentCell({0, 0});
         grid->GetGridWindow()->SetFocus();
         grid->EnableCellEditControl();
         qzGridCellEditor* cellEditor = grid->GetCellEditor(0, 0);
         qzControl* editor = cellEditor->GetControl();
         cellEditor->Release();
         editor->SetFocus();
         return Editing{editor->GetHWND(), editor, grid};
     }},
};

std::string TextOf(HWND field) {
    char text[256] = {};
    ::GetWindowTextA(field, text, sizeof text);
    return text;
}

std::string WithoutParagraphEnd(std::string text) {
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    return text;
}

std::string SelectedIn(HWND field) {
    DWORD from = 0;
    DWORD to = 0;
    ::SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                   reinterpret_cast<LPARAM>(&to));
    return TextOf(field).substr(from, to - from);
}

class EditMenu : public FrameTest {
protected:
    EditMenu() {
        auto* menu = new qzMenu;
        for (const auto& item : kEditItems)
            menu->Append(item.id, item.label);
        auto* bar = new qzMenuBar;
        bar->Append(menu, "&Edit");
        frame->SetMenuBar(bar);
    }

    bool IsEnabled(int id) const {
        return !(::GetMenuState(::GetMenu(frame->GetHWND()), id, MF_BYCOMMAND) & MF_GRAYED);
    }

    /// Chooses an item of the Edit menu with the mouse-free road of a user: Alt+E and its letter.
    void Choose(int letter) {
        const When open(IsMenuOpen, [letter] { QueueKey(letter); });
        PressKey('E', {VK_MENU});
        Settle();
    }

    void Type(HWND field, const char* text) {
        ::SetFocus(field);
        TypeText(text);
        Settle();
    }
};

TEST_F(EditMenu, EveryCommandReachesTheFocusedControlAndAsksItFirst) {
    for (const ControlCase& control : kControls) {
        SCOPED_TRACE(control.name);
        const Editing editing = control.make(frame);
        ShowAndActivate(frame);
        editing.focus->SetFocus();
        Type(editing.field, "alpha beta");
        ASSERT_EQ(TextOf(editing.field), "alpha beta");

        ::SendMessageA(editing.field, EM_SETSEL, 0, 0);
        Settle();
        EXPECT_FALSE(IsEnabled(qzID_COPY));
        EXPECT_FALSE(IsEnabled(qzID_CUT));
        Choose('A');
        EXPECT_EQ(SelectedIn(editing.field), "alpha beta");
        EXPECT_TRUE(IsEnabled(qzID_COPY));

        Choose('C');
        EXPECT_EQ(ClipboardText(), "alpha beta");
        Choose('T');
        EXPECT_EQ(TextOf(editing.field), "");
        Choose('U');
        EXPECT_EQ(TextOf(editing.field), "alpha beta");

        ::SendMessageA(editing.field, EM_SETSEL, 0, 6);
        Choose('D');
        EXPECT_EQ(TextOf(editing.field), "beta");
        ::SendMessageA(editing.field, EM_SETSEL, 4, 4);
        Choose('P');
        // A rich edit field pastes the text that it cut as a paragraph of its own.
        EXPECT_EQ(WithoutParagraphEnd(TextOf(editing.field)), "betaalpha beta");
        editing.owner->Destroy();
        Settle();
    }
}

// The keys of the menu's shortcuts are the control's own keys, which it knows how to do even where
// the program handles the same command for its document.
TEST_F(EditMenu, TheShortcutsAreTheControlsOwnKeys) {
    int programsUndos = 0;
    const OnEvent<qzCommandEvent> undo(frame, qzEVT_COMMAND_MENU_SELECTED,
                                       [&](qzCommandEvent& event) {
                                           programsUndos += event.GetId() == qzID_UNDO;
                                           event.Skip(event.GetId() != qzID_UNDO);
                                       });
    for (const ControlCase& control : kControls) {
        SCOPED_TRACE(control.name);
        const Editing editing = control.make(frame);
        ShowAndActivate(frame);
        editing.focus->SetFocus();
        Type(editing.field, "alpha beta");

        PressKey('A', {VK_CONTROL});
        EXPECT_EQ(SelectedIn(editing.field), "alpha beta");
        PressKey('C', {VK_CONTROL});
        EXPECT_EQ(ClipboardText(), "alpha beta");
        PressKey('X', {VK_CONTROL});
        EXPECT_EQ(TextOf(editing.field), "");
        PressKey('Z', {VK_CONTROL});
        EXPECT_EQ(TextOf(editing.field), "alpha beta");
        ::SendMessageA(editing.field, EM_SETSEL, 10, 10);
        PressKey('V', {VK_CONTROL});
        EXPECT_EQ(WithoutParagraphEnd(TextOf(editing.field)), "alpha betaalpha beta");
        Settle();
        editing.owner->Destroy();
        Settle();
    }
    EXPECT_EQ(programsUndos, 0);
}

TEST_F(EditMenu, TheProgramsOwnHandlerComesFirst) {
    const Editing editing = kControls[0].make(frame);
    ShowAndActivate(frame);
    Type(editing.field, "alpha");
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::CloseClipboard();

    int programsCopies = 0;
    const OnEvent<qzCommandEvent> copy(frame, qzEVT_COMMAND_MENU_SELECTED,
                                       [&](qzCommandEvent& event) {
                                           programsCopies += event.GetId() == qzID_COPY;
                                           event.Skip(event.GetId() != qzID_COPY);
                                       });
    Choose('A');
    Choose('C');
    EXPECT_EQ(programsCopies, 1);
    EXPECT_EQ(ClipboardText(), "");

    // A control that is no part of the frame, or no control that edits, is not asked.
    editing.owner->Destroy();
    auto* other = new qzWindow(frame, qzID_ANY);
    other->SetFocus();
    EXPECT_TRUE(frame->ProcessCommand(qzID_SELECT_ALL));
}

/// A program's own Paste, pushed in front of the frame as programs do, with an answer for its menu
/// item only where it is given one.
class ProgramsPaste : public qzEvtHandler {
public:
    explicit ProgramsPaste(bool answers) {
        Connect(qzID_PASTE, qzEVT_COMMAND_MENU_SELECTED, &ProgramsPaste::OnPaste);
        if (answers)
            Connect(qzID_PASTE, qzEVT_UPDATE_UI, &ProgramsPaste::OnUpdatePaste);
    }

    int pastes = 0;
    bool allowed = false;

private:
    void OnPaste(qzCommandEvent&) { ++pastes; }
    void OnUpdatePaste(qzUpdateUIEvent& event) { event.Enable(allowed); }
};

// Where the focus moves to a control that does not edit, the items that would now do nothing are
// disabled, as are their tools; an item that the program carries out itself is not.
TEST_F(EditMenu, AnItemThatWouldDoNothingIsDisabled) {
    qzToolBar* tools = frame->CreateToolBar();
    qzImage red(16, 15);
    tools->AddTool(qzID_PASTE, "Paste", qzBitmap(red));
    tools->Realize();
    const Editing editing = kControls[0].make(frame);
    auto* button = new qzButton(frame, qzID_ANY, "Go", qzPoint(0, 40));
    ShowAndActivate(frame);
    Type(editing.field, "alpha");
    Choose('A');
    Choose('C');
    ASSERT_TRUE(IsEnabled(qzID_PASTE));
    ASSERT_TRUE(tools->GetToolEnabled(qzID_PASTE));

    button->SetFocus();
    Settle();
    for (const auto& item : kEditItems)
        EXPECT_FALSE(IsEnabled(item.id)) << item.label;
    EXPECT_FALSE(tools->GetToolEnabled(qzID_PASTE));
    Choose('P');
    PressKey('V', {VK_CONTROL});
    EXPECT_EQ(TextOf(editing.field), "alpha");

    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "the program answers for its item" : "the program has no answer");
        ProgramsPaste program(answers);
        frame->PushEventHandler(&program);
        for (const bool allowed : {true, false}) {
            program.allowed = allowed;
            program.pastes = 0;
            Settle();
            const bool expected = !answers || allowed;
            EXPECT_EQ(IsEnabled(qzID_PASTE), expected);
            EXPECT_EQ(tools->GetToolEnabled(qzID_PASTE), expected);
            EXPECT_FALSE(IsEnabled(qzID_COPY));
            Choose('P');
            EXPECT_EQ(program.pastes, expected ? 1 : 0);
        }
        frame->RemoveEventHandler(&program);
    }

    editing.focus->SetFocus();
    Settle();
    EXPECT_TRUE(IsEnabled(qzID_PASTE));
    EXPECT_TRUE(IsEnabled(qzID_SELECT_ALL));
}

// A menu that the program pops up over its window carries out and updates the standard edit items
// as the frame's Edit menu does.
TEST_F(EditMenu, APopupMenusEditItemsGoToTheFocusToo) {
    const Editing editing = kControls[0].make(frame);
    auto* button = new qzButton(frame, qzID_ANY, "Go", qzPoint(0, 40));
    ShowAndActivate(frame);
    Type(editing.field, "alpha");
    ::SendMessageA(editing.field, EM_SETSEL, 0, -1);
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::CloseClipboard();

    qzMenu popup;
    popup.Append(qzID_COPY, "&Copy");
    popup.Append(qzID_PASTE, "&Paste");
    {
        const When open(IsMenuOpen, [] { QueueKey('C'); });
        frame->PopupMenu(&popup, 10, 10);
        Settle();
    }
    EXPECT_EQ(ClipboardText(), "alpha");

    button->SetFocus();
    Settle();
    {
        const When open(IsMenuOpen, [] { QueueKey(VK_ESCAPE); });
        frame->PopupMenu(&popup, 10, 10);
        Settle();
    }
    EXPECT_FALSE(popup.IsEnabled(qzID_COPY));
    EXPECT_FALSE(popup.IsEnabled(qzID_PASTE));
}

// A tool for a standard command follows the focus as the menu item does.
TEST_F(EditMenu, AToolBarsEditToolFollowsTheFocus) {
    qzToolBar* tools = frame->CreateToolBar();
    qzImage red(16, 15);
    for (int i = 0; i < 16 * 15; ++i)
        red.SetRGB(i % 16, i / 16, 255, 0, 0);
    tools->AddTool(qzID_COPY, "Copy", qzBitmap(red));
    tools->Realize();
    const Editing editing = kControls[0].make(frame);
    ShowAndActivate(frame);
    Type(editing.field, "alpha");
    Settle();
    EXPECT_FALSE(tools->GetToolEnabled(qzID_COPY));
    Choose('A');
    EXPECT_TRUE(tools->GetToolEnabled(qzID_COPY));
    tools->OnLeftClick(qzID_COPY, false);
    EXPECT_EQ(ClipboardText(), "alpha");
}

TEST_F(EditMenu, AnHtmlWindowCopiesItsText) {
    auto* page = new qzHtmlWindow(frame, qzID_ANY, qzPoint(), qzSize(300, 200));
    page->SetPage("<h1>Title</h1><p>First <b>bold</b> words.<p>Second");
    ShowAndActivate(frame);
    page->SetFocus();
    Settle();
    EXPECT_TRUE(IsEnabled(qzID_COPY));
    PressKey('C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(), "Title\r\nFirst bold words.\r\nSecond");

    page->SetPage("");
    Settle();
    EXPECT_FALSE(IsEnabled(qzID_COPY));
}

} // namespace
