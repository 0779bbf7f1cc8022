// A program that copies or cuts the text of a rich text control with the keys a user presses, and
// is then closed with Alt+F4. Its arguments are the control's kind ("rich" or "rich2") and "copy"
// or "cut". It prints what it put on the clipboard.
#include <qz/controls/text_ctrl.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>

#include "support/input.h"
#include "support/clipboard_text.h"
#include "support/pump.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace qz::test;

bool Asked(const char* word) {
    return std::strstr(::GetCommandLineA(), (qzString(" ") + word).c_str());
}

class ProbeApp : public qzApp {
public:
    bool OnInit() override {
        auto* frame = new qzFrame(nullptr, qzID_ANY, "Probe");
        const long kind = Asked("rich2") ? qzTEXT_RICH2 : qzTEXT_RICH;
        auto* text = new qzTextCtrl(frame, qzID_ANY, "some words", qzDefaultPosition, qzDefaultSize,
                                    kind | qzTEXT_MULTILINE);
        SetTopWindow(frame);
        frame->Show();
        text->SetFocus();
        Settle();

        PressKey('A', {VK_CONTROL});
        PressKey(Asked("cut") ? 'X' : 'C', {VK_CONTROL});
        std::printf("%s, leaving \"%s\"\n", ClipboardText().c_str(), text->GetValue().c_str());
        std::fflush(stdout);

        // Left for the main loop, as the user's keys would be.
        QueueKey(VK_F4, {VK_MENU});
        return true;
    }
};

} // namespace

QZ_APPLICATION(ProbeApp)
