// Stand-ins for the user, and a printout that tells what was asked of it.
#pragma once

#include <qz/graphics/dc.h>
#include <qz/printing/printout.h>

#include "support/gui.h"
#include "support/import_hook.h"

#include <commdlg.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qz::test {

using Strings = std::vector<std::string>;

constexpr const char* kLibrary = "qz24core.dll";

/// Answers the library's message boxes and file dialogs from a script, for a scope. A dialog for
/// which no answer is left, or an answer that is left over, fails the test.
class ScriptedUser {
public:
    ScriptedUser() { ms_current = this; }
    ~ScriptedUser() {
        EXPECT_TRUE(buttons.empty() && files.empty()) << "a dialog was not shown";
        ms_current = nullptr;
    }

    std::deque<int> buttons;
    /// An empty one cancels.
    std::deque<std::string> files;
    int filterIndex = 0;

    Strings messages;
    /// The descriptions in the last file dialog.
    Strings filters;

private:
    static int WINAPI AnswerMessage(HWND, LPCSTR text, LPCSTR, UINT) {
        ms_current->messages.push_back(text);
        return Take(ms_current->buttons, IDCANCEL, text);
    }

    static BOOL WINAPI AnswerFileDialog(OPENFILENAMEA* request) {
        ms_current->filters.clear();
        for (const char* text = request->lpstrFilter; *text;) {
            ms_current->filters.push_back(text);
            text += std::strlen(text) + 1;
            text += std::strlen(text) + 1;
        }
        const std::string file = Take(ms_current->files, std::string(), request->lpstrTitle);
        const size_t dot = file.rfind('.');
        std::strcpy(request->lpstrFile, file.c_str());
        request->nFileOffset = static_cast<WORD>(file.rfind('\\') + 1);
        request->nFileExtension = dot > request->nFileOffset ? static_cast<WORD>(dot + 1) : 0;
        request->nFilterIndex = ms_current->filterIndex + 1;
        return !file.empty();
    }

    template <typename T>
    static T Take(std::deque<T>& script, T answer, const char* question) {
        if (script.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << question;
            return answer;
        }
        answer = script.front();
        script.pop_front();
        return answer;
    }

    static inline ScriptedUser* ms_current = nullptr;
    ImportHook m_message{kLibrary, "MessageBoxA", AnswerMessage};
    ImportHook m_open{kLibrary, "GetOpenFileNameA", AnswerFileDialog};
    ImportHook m_save{kLibrary, "GetSaveFileNameA", AnswerFileDialog};
};

/// Answers the print dialog with OK, after `choose` has had its say.
class ScriptedPrintDialog {
public:
    explicit ScriptedPrintDialog(std::function<void(PRINTDLGA&)> choose = [](PRINTDLGA&) {}) {
        ms_choose = std::move(choose);
    }

private:
    static BOOL WINAPI Run(PRINTDLGA* dialog) {
        if (dialog->Flags & PD_RETURNDEFAULT)
            return ::PrintDlgA(dialog);

        char printer[MAX_PATH];
        DWORD size = sizeof printer;
        if (!::GetDefaultPrinterA(printer, &size))
            return FALSE;
        dialog->hDC = ::CreateDCA(nullptr, printer, nullptr, nullptr);
        ms_choose(*dialog);
        return TRUE;
    }

    static inline std::function<void(PRINTDLGA&)> ms_choose;
    ImportHook m_hook{kLibrary, "PrintDlgA", Run};
};

struct PageInfo {
    int min, max, from, to;
};

/// Writes "Sheet N" on each of its pages.
class RecordingPrintout : public qzPrintout {
public:
    explicit RecordingPrintout(const PageInfo& info = {1, 3, 1, 3})
        : qzPrintout("Report"), lastPage(info.max), m_info(info) {
        ++ms_alive;
    }
    ~RecordingPrintout() override { --ms_alive; }

    void OnPreparePrinting() override {
        if (paginated)
            m_info = *paginated;
        Record("prepare");
    }
    void OnBeginPrinting() override { Record("begin"); }
    void OnEndPrinting() override { Record("end"); }
    bool OnBeginDocument(int from, int to) override {
        return Record("<") && qzPrintout::OnBeginDocument(from, to);
    }
    void OnEndDocument() override {
        Record(">");
        qzPrintout::OnEndDocument();
    }
    bool HasPage(int page) override { return page >= 1 && page <= lastPage; }
    bool OnPrintPage(int page) override {
        GetTargetDC()->DrawText(qzString::Format("Sheet %d", page), 100, 100);
        return Record(std::to_string(page));
    }
    void GetPageInfo(int* min, int* max, int* from, int* to) override {
        *min = m_info.min;
        *max = m_info.max;
        *from = m_info.from;
        *to = m_info.to;
    }

    /// The calls so far, with "<" and ">" for the start and end of a document.
    std::string calls;
    /// Runs at the end of each call, and gives its result.
    std::function<bool()> onCall = [] { return true; };
    int lastPage;
    /// What GetPageInfo() answers once the printout has been prepared, if that differs.
    std::optional<PageInfo> paginated;

    static inline int ms_alive = 0;

private:
    bool Record(const std::string& call) {
        calls += (calls.empty() ? "" : " ") + call;
        return onCall();
    }

    PageInfo m_info;
};

inline void SendCommand(qzWindow* window, qzEventType type, int id) {
    qzCommandEvent event(type, id);
    window->GetEventHandler()->ProcessEvent(event);
}

} // namespace qz::test
