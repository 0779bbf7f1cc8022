/*
 * Times filling and emptying a list box of the library against a native LISTBOX driven by
 * messages. Lists creates both side by side in one hidden frame, and a run then uses one of them.
 * When emptying a list that scrolls sideways, the plain side also keeps the horizontal extent at
 * the widest remaining item, so that the two do comparable work.
 */
#include "support/bench.h"

#include <qz/controls/list_box.h>
#include <qz/win32.h>
#include <qz/windowing/frame.h>

#include <algorithm>
#include <vector>

using namespace qz::bench;

namespace {

constexpr qzSize kListSize(200, 300);
constexpr DWORD kPlainStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                              LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;

std::vector<qzString> MakeItems(int count) {
    std::vector<qzString> items;
    // The padding runs through 60 lengths from 0 to 59 in mixed order: item 8 gets 56 letters,
    // item 9 gets 63 % 60 = 3. The widest remaining item therefore keeps moving as items are
    // deleted from the front.
    for (int i = 0; i < count; ++i)
        items.push_back(qzString::Format("Item %d", i) + qzString('x', i * 7 % 60));
    return items;
}

/// A list box of the library, and a native one that is made just like it. Their frame stays hidden,
/// or drawing the scroll bar after every change would drown what is being compared.
struct Lists {
    // The order frame, list, plain matters: both boxes need the frame as parent, and the body
    // reads the font from `list`.
    explicit Lists(long style)
        : list(new qzListBox(&frame, qzID_ANY, qzPoint(), kListSize, 0, nullptr, style)),
          plain(::CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                  kPlainStyle | (style & qzHSCROLL ? WS_HSCROLL : 0),
                                  kListSize.width, 0, kListSize.width, kListSize.height,
                                  frame.GetHWND(), nullptr, nullptr, nullptr)) {
        // The native box starts with the system font. Sharing the library's font gives both the
        // same row height and text widths.
        Send(WM_SETFONT, reinterpret_cast<WPARAM>(list->GetFont().GetHFONT()));
    }

    void Send(UINT message, WPARAM wParam = 0, const char* text = nullptr) const {
        ::SendMessageA(plain, message, wParam, reinterpret_cast<LPARAM>(text));
    }

    void Fill(const std::vector<qzString>& items) const {
        for (const qzString& item : items)
            list->Append(item);
    }

    void FillPlain(const std::vector<qzString>& items) const {
        for (const qzString& item : items)
            Send(LB_ADDSTRING, 0, item.c_str());
    }

    // `items` must be what FillPlain added, in the same order, since widths are matched to rows by
    // position.
    void EmptyPlain(const std::vector<qzString>& items) const {
        // A fresh device context holds the system font, so the list's own font is selected before
        // measuring.
        const HDC dc = ::GetDC(plain);
        ::SelectObject(dc, list->GetFont().GetHFONT());
        std::vector<LONG> widths;
        for (const qzString& item : items) {
            SIZE extent = {};
            ::GetTextExtentPoint32A(dc, item.c_str(), static_cast<int>(item.length()), &extent);
            widths.push_back(extent.cx);
        }
        ::ReleaseDC(plain, dc);

        // `rest` moves on before the deletion, so the range from it to the end matches the rows
        // still in the box. Searching that range again after each deletion adds up to about 8
        // million steps for 4,000 items. After the last one the range is empty, max_element would
        // return the end iterator, and 0 is sent instead.
        for (auto rest = widths.begin(); rest != widths.end();) {
            ++rest;
            Send(LB_DELETESTRING);
            Send(LB_SETHORIZONTALEXTENT,
                 rest == widths.end() ? 0 : *std::max_element(rest, widths.end()));
        }
    }

    qzFrame frame{nullptr, qzID_ANY, "Benchmark", qzPoint(), qzSize(500, 400)};
    qzListBox* list;
    HWND plain;
};

} // namespace

QZ_BENCHMARK(FillListBox) {
    const std::vector<qzString> items = MakeItems(20000);
    // Takes a pointer to Fill or FillPlain. A new Lists for each call means that a run starts with
    // empty boxes.
    const auto time = [&](auto fill) {
        const Lists lists(0);
        return Seconds([&] { (lists.*fill)(items); });
    };
    CompareTimed(
        "Filling a list box with 20,000 items against plain Win32", 1.25,
        [&] { return time(&Lists::Fill); }, [&] { return time(&Lists::FillPlain); });
}

QZ_BENCHMARK(EmptyScrollingListBox) {
    const std::vector<qzString> items = MakeItems(4000);
    CompareTimed(
        "Emptying a sideways scrolling list of 4,000 against plain Win32", 1.5,
        [&] {
            const Lists lists(qzHSCROLL);
            // Filled before Seconds is called, so just the emptying counts.
            lists.Fill(items);
            return Seconds([&] {
                // Deletes from the front, the same end that EmptyPlain takes its rows from.
                while (!lists.list->IsEmpty())
                    lists.list->Delete(0);
            });
        },
        [&] {
            const Lists lists(qzHSCROLL);
            lists.FillPlain(items);
            return Seconds([&] { lists.EmptyPlain(items); });
        });
}
