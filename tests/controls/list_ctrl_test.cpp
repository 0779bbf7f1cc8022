/*
 * Runs a list control in real windows and checks it from two sides: what its own methods return,
 * and what the native Windows control reports through messages, pixels and window styles. The
 * fixture builds a small report list on a panel, and the tests then drive it by calls or by
 * simulated mouse and keys. Events are caught by handlers or recorders bound to the list or to its
 * parent panel. Much of the checking concerns reentrancy: handlers that delete, insert, sort or
 * edit while the list is still in the middle of an operation.
 */
#include "support/log_capture.h"
#include "support/window_fixture.h"

#include <qz/controls/list_ctrl.h>
#include <qz/controls/text_ctrl.h>
#include <qz/graphics/image_list.h>

#include <commctrl.h>

#include <functional>
#include <random>

using namespace qz::test;

namespace {

const qzColour kRed(255, 0, 0);
const qzColour kGreen(0, 255, 0);

// Supplies the three-row, two-column list that most tests start from; PanelTest provides the panel
// it is placed on.
class ListCtrl : public PanelTest {
protected:
    // Rows are appended, since inserting at the current count puts each one last, and the index
    // returned goes straight to SetItemData. A row's data is the first character of its text, so
    // "b" carries 'b'; event and sorting tests identify rows by it. Column 0 gets the default
    // width, which ColumnsAndSearches expects to be 80, and column 1 is 60 wide, so the columns
    // cover x from 0 to 139. Mouse and pixel positions elsewhere depend on these numbers.
    qzListCtrl* AddList(long style = 0, std::initializer_list<const char*> rows = {"a", "b", "c"}) {
        auto* list = new qzListCtrl(panel, qzID_ANY, qzPoint(5, 5), qzSize(260, 160),
                                    qzLIST_REPORT_VIEW | style);
        list->InsertColumn(0, "Name");
        list->InsertColumn(1, "Size", qzLIST_COLUMN_RIGHT, 60);
        for (const char* row : rows)
            list->SetItemData(list->InsertItem(list->GetItemCount(), row), row[0]);
        Settle();
        return list;
    }
};

// Gives a point a little inside the left edge of the label and halfway down the row, for use with
// Click and HitTest. The rectangle is fetched at call time, so the point is stale once the list
// scrolls or its rows move.
qzPoint OnLabel(const qzListCtrl* list, long item) {
    qzRect rect;
    EXPECT_TRUE(list->GetItemRect(item, rect, qzLIST_PART_LABEL));
    return qzPoint(rect.x + 4, rect.y + rect.height / 2);
}

// Asks the native control by message instead of going through GetItemText, so that an error in the
// class's own reading can't hide one in its writing. The buffer holds 63 characters and a
// terminator; longer text is cut. It starts out empty, so a query that fills in nothing yields "".
std::string NativeText(const qzListCtrl* list, int item, int column) {
    char text[64] = "";
    LVITEMA query = {};
    query.iSubItem = column;
    query.pszText = text;
    query.cchTextMax = sizeof text;
    Send(list, LVM_GETITEMTEXTA, item, &query);
    return text;
}

// Stores no rows: text and colours are computed from the indexes whenever they are asked for.
class NumberList : public qzListCtrl {
public:
    using qzListCtrl::qzListCtrl;

    qzString OnGetItemText(long item, long column) const override {
        return qzString::Format("%ld.%ld", item, column);
    }
    // Row 1 gets a green background and null stands for no special attributes. The pointer refers
    // to a member, so it stays valid as long as the list does.
    qzListItemAttr* OnGetItemAttr(long item) const override {
        return item == 1 ? &m_green : nullptr;
    }

private:
    // Mutable because the const OnGetItemAttr hands out a non-const pointer to it.
    mutable qzListItemAttr m_green{qzColour(), kGreen};
};

} // namespace

// Applies the same 400 random edits to the list and to a plain vector, then compares the vector
// with both the class and the native control.
TEST_F(ListCtrl, RandomEditsAgreeWithAModelAndWithWindows) {
    panel->Hide(); // or each edit redraws a scroll bar, at which Wine is slow
    struct Row {
        std::string name;
        std::string size;
        qzIntPtr data;
    };
    std::vector<Row> model;
    qzListCtrl* list = AddList(0, {});
    std::vector<qzIntPtr> reported;
    const OnEvent<qzListEvent> onDelete(list, qzEVT_COMMAND_LIST_DELETE_ITEM,
                                        [&](qzListEvent& e) { reported.push_back(e.GetData()); });
    // The fixed seed makes a failing sequence repeat exactly.
    std::mt19937 random(11);
    for (int step = 1; step <= 400; ++step) {
        const std::string text = std::to_string(step);
        // Actions 0 and 1 insert, 2 deletes, 3 renames, and 4 and 5 write the second column.
        // Insertions are twice as likely as deletions, so the list tends to grow. An empty model
        // forces an insertion, as the others need a row.
        const unsigned action = model.empty() ? 0 : random() % 6;
        // Inserting allows one position more than the other actions, namely the end: with three
        // rows it picks 0 to 3, the others 0 to 2. On an empty model the divisor is 1, so there is
        // no division by zero.
        const long at = random() % (model.size() + (action < 2));
        if (action < 2) {
            ASSERT_EQ(list->InsertItem(at, text.c_str()), at);
            model.insert(model.begin() + at, {text, "", 0});
        } else if (action == 2) {
            ASSERT_TRUE(list->DeleteItem(at));
            // Exactly one event must have come, carrying the data of the deleted row. The exchange
            // empties the record for the next deletion, and the model's row has to be read before
            // it is erased.
            ASSERT_EQ(std::exchange(reported, {}), std::vector{model[at].data});
            model.erase(model.begin() + at);
        } else if (action == 3) {
            list->SetItemText(at, text.c_str());
            model[at].name = text;
        } else {
            // Text set for column 1 must leave the name alone, while the data belongs to the whole
            // row even though it is set through a cell of the second column.
            qzListItem cell;
            cell.SetId(at);
            cell.SetColumn(1);
            cell.SetText(text.c_str());
            cell.SetData(step);
            ASSERT_TRUE(list->SetItem(cell));
            model[at] = {model[at].name, text, step};
        }
    }

    // The loop below runs over the model, so surplus native rows would go unnoticed without this
    // check.
    ASSERT_EQ(Send(list, LVM_GETITEMCOUNT), static_cast<LRESULT>(model.size()));
    for (size_t i = 0; i < model.size(); ++i) {
        EXPECT_EQ(NativeText(list, i, 0), model[i].name);
        EXPECT_EQ(NativeText(list, i, 1), model[i].size);
        EXPECT_STREQ(list->GetItemText(i).c_str(), model[i].name.c_str());
        EXPECT_EQ(list->GetItemData(i), model[i].data);
    }
}

// Data as wide as a pointer has to reach the comparison function undamaged; a truncated value
// would be dereferenced as a wrong address.
TEST_F(ListCtrl, PointersSurviveSorting) {
    qzListCtrl* list = AddList();
    // "a" has rank 2, "b" 0 and "c" 1, so ascending order is "bca".
    const int ranks[] = {2, 0, 1};
    // The upper half is set too, wherever the array happens to be.
    constexpr qzIntPtr kMark = qzIntPtr{1} << (8 * sizeof(qzIntPtr) - 2);
    // The mark is the second highest bit, bit 62 where pointers have 64 bits. It is combined by
    // exclusive or, so applying it again in the comparison restores the address. The comparison
    // receives it as its third argument, which tests that value's width too.
    for (long i = 0; i < 3; ++i)
        list->SetItemData(i, reinterpret_cast<qzIntPtr>(&ranks[i]) ^ kMark);
    EXPECT_TRUE(list->SortItems(
        [](qzIntPtr first, qzIntPtr second, qzIntPtr mark) {
            return *reinterpret_cast<int*>(first ^ mark) - *reinterpret_cast<int*>(second ^ mark);
        },
        kMark));
    EXPECT_EQ(NativeText(list, 0, 0) + NativeText(list, 1, 0) + NativeText(list, 2, 0), "bca");
}

TEST_F(ListCtrl, ColumnsAndSearches) {
    qzListCtrl* list = AddList(0, {"ash", "birch", "ash"});
    qzListItem column;
    column.SetMask(qzLIST_FIELD_TEXT | qzLIST_FIELD_FORMAT);
    ASSERT_TRUE(list->GetColumn(1, column));
    EXPECT_STREQ(column.GetText().c_str(), "Size");
    EXPECT_EQ(column.GetFormat(), qzLIST_COLUMN_RIGHT);
    // The mask asked for text and format, yet the width is expected to be filled in as well.
    EXPECT_EQ(column.GetWidth(), 60);
    EXPECT_EQ(list->GetColumnWidth(0), 80);
    EXPECT_EQ(list->InsertColumn(2, "Third"), 1);

    // A start of -1 searches from the top. A text search includes the start row, so starting at 2
    // finds row 2 itself. The search by data begins after it: rows 0 and 2 both hold 'a', and
    // starting at 0 gives 2.
    EXPECT_EQ(list->FindItem(-1, "ash"), 0);
    EXPECT_EQ(list->FindItem(2, "ash"), 2);
    EXPECT_EQ(list->FindItem(-1, "bi", true), 1);
    EXPECT_EQ(list->FindItem(0, qzIntPtr{'a'}), 2);

    // Must exist before the failing calls, so that their message lands here. Row 7 is past the end
    // of a three-row list.
    const LogCapture log;
    EXPECT_TRUE(list->GetItemText(7).IsEmpty());
    EXPECT_EQ(log.Text(), "Couldn't retrieve information about list control item 7.");
    EXPECT_FALSE(list->SetItemData(7, 1));
    EXPECT_TRUE(list->ClearAll());
    // The header has one item per column, so zero shows that ClearAll removed the columns along
    // with the rows.
    EXPECT_EQ(::SendMessageA(ListView_GetHeader(list->GetHWND()), HDM_GETITEMCOUNT, 0, 0), 0);
}

// Switching from report to small icon view replaces the view bits alone; selection mode, border,
// visibility and enabling must come through unchanged.
TEST_F(ListCtrl, ChangingTheViewKeepsTheOtherStyleBits) {
    qzListCtrl* list = AddList(qzSIMPLE_BORDER | qzLIST_SINGLE_SELECT);
    list->Hide();
    list->Disable();
    list->SetSingleStyle(qzLIST_SMALL_ICON_VIEW);
    // The mask includes WS_VISIBLE but the expected value doesn't: a hidden list must stay hidden.
    // LVS_TYPEMASK likewise catches a leftover bit of the report view.
    EXPECT_EQ(NativeStyle(list) &
                  (LVS_TYPEMASK | LVS_SINGLESEL | WS_BORDER | WS_DISABLED | WS_VISIBLE),
              DWORD{LVS_SMALLICON | LVS_SINGLESEL | WS_BORDER | WS_DISABLED});
    list->SetSingleStyle(qzLIST_SINGLE_SELECT, false);
    EXPECT_FALSE(NativeStyle(list) & LVS_SINGLESEL);
}

TEST_F(ListCtrl, EveryStateCanBeReadBack) {
    qzListCtrl* list = AddList();
    // Passing the full mask when setting one state also clears the other three, so every round
    // starts clean of the one before.
    constexpr long kAll = qzLIST_DROP_TARGET | qzLIST_FOCUSED | qzLIST_SELECTED | qzLIST_CUT;
    for (const long state : {qzLIST_DROP_TARGET, qzLIST_FOCUSED, qzLIST_SELECTED, qzLIST_CUT}) {
        list->SetItemState(1, state, kAll);
        EXPECT_EQ(list->GetItemState(1, kAll), state);
        EXPECT_EQ(list->GetItemState(1, kAll & ~state), 0);
    }
}

TEST_F(ListCtrl, LongTextsReadBackWhole) {
    qzListCtrl* list = AddList();
    // The lengths lie on both sides of 512 and at 1024, where a fixed or doubling buffer would be
    // likely to lose a character, with one far beyond. The repeating alphabet makes a lost or
    // shifted stretch visible, which a single repeated letter would not.
    for (const size_t length : {510u, 511u, 512u, 513u, 1023u, 1024u, 5000u}) {
        SCOPED_TRACE(length);
        qzString text;
        for (size_t n = 0; n < length; ++n)
            text += static_cast<char>('a' + n % 26);
        list->SetItemText(1, text);
        // The first column of row 1 and the second column of row 2 are written and read through
        // different methods, so both routes are covered.
        list->SetItem(2, 1, text);
        EXPECT_EQ(list->GetItemText(1).length(), length);
        EXPECT_EQ(list->GetItemText(1), text);
        qzListItem item;
        item.SetId(2);
        item.SetColumn(1);
        item.SetMask(qzLIST_FIELD_TEXT);
        ASSERT_TRUE(list->GetItem(item));
        EXPECT_EQ(item.GetText(), text);
    }
}

TEST_F(ListCtrl, ItemColoursAreKeptApartAndDrawn) {
    qzListCtrl* list = AddList(qzLIST_HORIZONTAL_LINES | qzLIST_VERTICAL_LINES);
    list->SetItemBackgroundColour(1, kGreen);
    list->SetItemTextColour(1, kRed);
    EXPECT_TRUE(list->GetItemBackgroundColour(1) == kGreen);
    EXPECT_FALSE(list->GetItemTextColour(0).Ok());

    const WindowPixels pixels(list);
    qzRect row;
    list->GetItemRect(1, row);
    // x 50 is inside the first column, clear of the short label. x 200 is right of both columns,
    // which end at 139, so the horizontal line must run on past them. Offset 79 is the last pixel
    // of the 80-wide first column, where the vertical line belongs.
    EXPECT_EQ(pixels.At(50, row.y + 3), kGreen.GetRGB());
    EXPECT_EQ(pixels.At(200, row.y), ::GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(pixels.At(row.x + 79, row.y + 3), ::GetSysColor(COLOR_3DLIGHT));

    // An item that names just a text colour replaces the row's colours as a set, so the green
    // background is gone afterwards.
    qzListItem replacement;
    replacement.SetId(1);
    replacement.SetTextColour(kRed);
    list->SetItem(replacement);
    EXPECT_FALSE(list->GetItemBackgroundColour(1).Ok());
}

// Repainted after it was scrolled, as when a program refreshes what it shows.
TEST_F(ListCtrl, TheHeadingsStayOverTheRowsOfAScrolledList) {
    for (const long lines : {0L, qzLIST_HORIZONTAL_LINES | qzLIST_VERTICAL_LINES}) {
        SCOPED_TRACE(lines);
        qzListCtrl* list = AddList(lines);
        // Forty more rows are far too many for a list 160 pixels high, so it can scroll.
        for (int i = 0; i < 40; ++i)
            list->InsertItem(list->GetItemCount(), qzString::Format("row %d", i));
        RECT headings = {};
        ::GetClientRect(ListView_GetHeader(list->GetHWND()), &headings);
        // With an empty header the pixel loops would compare nothing and the test would pass.
        ASSERT_GT(headings.bottom, 0);
        list->Refresh();
        const WindowPixels before(list);

        Click(list, OnLabel(list, 0));
        TurnWheel(-3);
        // Without this, two pictures of an unscrolled list could be compared.
        ASSERT_GT(list->GetTopItem(), 0);
        list->Refresh();
        const WindowPixels after(list);
        int changed = 0;
        for (int y = 0; y < headings.bottom; ++y)
            for (int x = 0; x < headings.right; ++x)
                changed += before.At(x, y) != after.At(x, y);
        EXPECT_EQ(changed, 0);
        // The next round puts its list at the same place on the panel.
        delete list;
    }
}

// commctrl.h gives LVHT_ONITEMSTATEICON and LVHT_ABOVE the same value, so the native flag alone
// can't tell these two hits apart.
TEST_F(ListCtrl, HitTestTellsTheStateIconFromAbove) {
    qzListCtrl* list = AddList();
    auto* states = new qzImageList(16, 16);
    states->Add(qzBitmap(16, 16));
    list->AssignImageList(states, qzLIST_IMAGES_STATE);
    // State images are counted from one, as zero means no image; 1 is the bitmap just added.
    ListView_SetItemState(list->GetHWND(), 0, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);

    int flags = 0;
    // x 8 is in the middle of the 16-pixel state icon at the left of the row; a y of -5 is above
    // the client area.
    EXPECT_EQ(list->HitTest(qzPoint(8, OnLabel(list, 0).y), flags), 0);
    EXPECT_EQ(flags, qzLIST_HIT_STATE_ICON);
    EXPECT_EQ(list->HitTest(qzPoint(8, -5), flags), -1);
    EXPECT_EQ(flags, qzLIST_HIT_ABOVE);
}

// Deleting all rows sends no deletion event per row, but that silence must cover just the list
// being emptied. The handler runs in the middle of it and changes another list, whose two events
// must still arrive. The recorder sits on the common parent and so hears both lists.
TEST_F(ListCtrl, DeletingAllItemsLeavesOtherListsAlone) {
    qzListCtrl* other = AddList();
    qzListCtrl* list = AddList();
    EventRecorder events(panel, {qzEVT_COMMAND_LIST_DELETE_ITEM, qzEVT_COMMAND_LIST_ITEM_SELECTED});
    const OnEvent<> handler(list, qzEVT_COMMAND_LIST_DELETE_ALL_ITEMS, [&](qzEvent&) {
        other->SetItemState(1, qzLIST_SELECTED, qzLIST_SELECTED);
        other->DeleteItem(0);
    });
    EXPECT_TRUE(list->DeleteAllItems());
    ASSERT_EQ(events.Types(),
              (EventTypes{qzEVT_COMMAND_LIST_ITEM_SELECTED, qzEVT_COMMAND_LIST_DELETE_ITEM}));
    EXPECT_EQ(events.Last().GetEventObject(), other);
}

// Tries five changes from within three kinds of event, fifteen cases in all. Each change must be
// refused and the deletion under way must finish as if nothing had been tried.
TEST_F(ListCtrl, HandlersCannotMoveItemsWhileTheyAreDeleted) {
    const auto descending = [](qzIntPtr first, qzIntPtr second, qzIntPtr) {
        return static_cast<int>(second - first);
    };
    // Each change returns whether it succeeded, so false means that the list refused it.
    const struct {
        const char* name;
        std::function<bool(qzListCtrl*)> change;
    } kChanges[] = {
        {"deletes the one before", [](qzListCtrl* list) { return list->DeleteItem(0); }},
        {"deletes the same", [](qzListCtrl* list) { return list->DeleteItem(1); }},
        {"inserts before", [](qzListCtrl* list) { return list->InsertItem(0, "z") != -1; }},
        {"deletes all", [](qzListCtrl* list) { return list->DeleteAllItems(); }},
        {"sorts", [&](qzListCtrl* list) { return list->SortItems(descending); }},
    };
    const struct {
        qzEventType type;
        bool all;
        // Every remaining row is written as its text, its data as a character and a comma, so
        // "aa,cc," also shows that the data stayed with its text.
        const char* rows;
    } kDeletions[] = {{qzEVT_COMMAND_LIST_ITEM_DESELECTED, false, "aa,cc,"},
                      {qzEVT_COMMAND_LIST_DELETE_ITEM, false, "aa,cc,"},
                      {qzEVT_COMMAND_LIST_DELETE_ALL_ITEMS, true, ""}};
    for (const auto& deletion : kDeletions)
        for (const auto& change : kChanges) {
            SCOPED_TRACE(std::string(change.name) + (deletion.all ? " while all go" : ""));
            const std::unique_ptr<qzListCtrl> list(AddList());
            // The row has to be selected beforehand, or deleting it would send no deselection
            // event. The handler is connected afterwards, so it doesn't hear this call.
            list->SetItemState(1, qzLIST_SELECTED, qzLIST_SELECTED);
            std::vector<bool> taken;
            const OnEvent<qzListEvent> handler(list.get(), deletion.type, [&](qzListEvent&) {
                taken.push_back(change.change(list.get()));
            });
            EXPECT_TRUE(deletion.all ? list->DeleteAllItems() : list->DeleteItem(1));
            // A single false proves two things: the handler ran exactly once, and its change was
            // refused.
            EXPECT_EQ(taken, std::vector<bool>{false});
            std::string rows;
            for (int item = 0; item < list->GetItemCount(); ++item)
                rows += NativeText(list.get(), item, 0) + char(list->GetItemData(item)) + ",";
            EXPECT_EQ(rows, deletion.rows);
        }
}

TEST_F(ListCtrl, MouseAndKeysSendEvents) {
    qzListCtrl* list = AddList();
    EventRecorder events(panel,
                         {qzEVT_COMMAND_LIST_ITEM_SELECTED, qzEVT_COMMAND_LIST_ITEM_ACTIVATED,
                          qzEVT_COMMAND_LIST_ITEM_RIGHT_CLICK, qzEVT_COMMAND_LIST_COL_CLICK,
                          qzEVT_COMMAND_LIST_COL_RIGHT_CLICK, qzEVT_COMMAND_LIST_KEY_DOWN});
    // The assertion leaves just this lambda, not the test, but it does keep Last from being called
    // on an empty recorder.
    const auto expectLast = [&](qzEventType type, long index, qzIntPtr data) {
        ASSERT_GT(events.Count(), 0u);
        EXPECT_EQ(events.Last().GetEventType(), type);
        EXPECT_EQ(events.Last<qzListEvent>().GetIndex(), index);
        EXPECT_EQ(events.Last<qzListEvent>().GetData(), data);
    };
    Click(list, OnLabel(list, 1));
    expectLast(qzEVT_COMMAND_LIST_ITEM_SELECTED, 1, 'b');
    for (const int key : {VK_SPACE, VK_RETURN}) {
        // Cleared so that the activation sent for Space can't pass for the one from Return.
        events.Clear();
        PressKey(key);
        expectLast(qzEVT_COMMAND_LIST_ITEM_ACTIVATED, 1, 'b');
    }
    PressKey(VK_DELETE);
    expectLast(qzEVT_COMMAND_LIST_KEY_DOWN, 1, 'b');
    EXPECT_EQ(events.Last<qzListEvent>().GetKeyCode(), qzKEY_DELETE);
    DoubleClick(list, OnLabel(list, 2));
    expectLast(qzEVT_COMMAND_LIST_ITEM_ACTIVATED, 2, 'c');
    Click(list, OnLabel(list, 0), Button::Right);
    expectLast(qzEVT_COMMAND_LIST_ITEM_RIGHT_CLICK, 0, 'a');
    // y 6 is in the header and x 110 in the second column, which spans 80 to 139. Header events
    // belong to no row, hence index -1 and data 0.
    Click(list, qzPoint(110, 6));
    expectLast(qzEVT_COMMAND_LIST_COL_CLICK, -1, 0);
    Click(list, qzPoint(110, 6), Button::Right);
    expectLast(qzEVT_COMMAND_LIST_COL_RIGHT_CLICK, -1, 0);
    EXPECT_EQ(events.Last<qzListEvent>().GetColumn(), 1);
}

TEST_F(ListCtrl, LabelEditingHonoursVetoes) {
    qzListCtrl* list = AddList(qzLIST_RENAME_LABELS);
    const OnEvent<qzListEvent> onBegin(list, qzEVT_COMMAND_LIST_BEGIN_LABEL_EDIT,
                                       [](qzListEvent& event) {
                                           if (event.GetText() == "c")
                                               event.Veto();
                                       });
    int ends = 0;
    const OnEvent<qzListEvent> onEnd(list, qzEVT_COMMAND_LIST_END_LABEL_EDIT,
                                     [&](qzListEvent& event) {
                                         ++ends;
                                         if (event.GetLabel() == "bad")
                                             event.Veto();
                                     });
    // The veto on "c" stops the edit before it opens, so there is no edit box to return.
    EXPECT_EQ(list->EditLabel(2), nullptr);

    // The count of ends is cumulative. A vetoed "bad" still raises the event, taking it to 2, but
    // leaves the label "new"; Escape adds nothing.
    const struct {
        const char* typed;
        int key;
        const char* label;
        int ends;
    } kEdits[] = {
        {"new", VK_RETURN, "new", 1}, {"bad", VK_RETURN, "new", 2}, {"no", VK_ESCAPE, "new", 2}};
    for (const auto& edit : kEdits) {
        ASSERT_NE(list->EditLabel(0), nullptr);
        TypeText(edit.typed);
        EXPECT_STREQ(list->GetEditControl()->GetValue().c_str(), edit.typed);
        PressKey(edit.key);
        EXPECT_EQ(list->GetEditControl(), nullptr);
        EXPECT_EQ(NativeText(list, 0, 0), edit.label);
        EXPECT_EQ(ends, edit.ends);
    }

    list->EditLabel(1);
    // Taking the focus from the edit box must end the edit, though not necessarily before SetFocus
    // returns, hence the wait.
    list->SetFocus();
    EXPECT_TRUE(WaitUntil([&] { return !list->GetEditControl(); }));
}

// Rows are moved or removed either while the edit is open or in the handler that ends it. Both
// ways must give the same rows: the new label follows "b" and is dropped if "b" is gone.
TEST_F(ListCtrl, ANewLabelGoesToItsItemWhereverItMoves) {
    // Item "b", which is renamed, goes first.
    const auto bFirst = [](qzIntPtr first, qzIntPtr second, qzIntPtr) {
        // Treating 'b' as 0 puts it below 'a' and 'c', which keep their own order.
        return static_cast<int>((first == 'b' ? 0 : first) - (second == 'b' ? 0 : second));
    };
    const struct {
        const char* name;
        std::function<void(qzListCtrl*)> change;
        const char* rows;
    } kChanges[] = {
        {"deletes the item", [](qzListCtrl* list) { list->DeleteItem(1); }, "a,c,"},
        {"deletes the one before", [](qzListCtrl* list) { list->DeleteItem(0); }, "new,c,"},
        {"inserts before", [](qzListCtrl* list) { list->InsertItem(0, "z"); }, "z,a,new,c,"},
        {"sorts", [&](qzListCtrl* list) { list->SortItems(bFirst); }, "new,a,c,"},
        {"replaces all",
         [](qzListCtrl* list) {
             // There is a row 1 again afterwards, but a different one, so an edit remembered by
             // index alone would wrongly rename "r".
             list->DeleteAllItems();
             list->InsertItem(0, "q");
             list->InsertItem(1, "r");
         },
         "q,r,"},
    };
    for (const bool inHandler : {true, false})
        for (const auto& change : kChanges) {
            SCOPED_TRACE(std::string(change.name) + (inHandler ? " in the handler" : " meanwhile"));
            const std::unique_ptr<qzListCtrl> list(AddList(qzLIST_RENAME_LABELS));
            std::vector<std::string> renamed;
            const OnEvent<qzListEvent> onEnd(
                list.get(), qzEVT_COMMAND_LIST_END_LABEL_EDIT, [&](qzListEvent& event) {
                    // The native control still holds the old text during the event, so reading it
                    // at the event's index gives "b" if that index followed the row.
                    renamed.push_back(NativeText(list.get(), event.GetIndex(), 0));
                    if (inHandler)
                        change.change(list.get());
                });
            ASSERT_NE(list->EditLabel(1), nullptr);
            if (!inHandler)
                change.change(list.get());
            TypeText("new");
            PressKey(VK_RETURN);
            std::string rows;
            for (int item = 0; item < list->GetItemCount(); ++item)
                rows += NativeText(list.get(), item, 0) + ",";
            EXPECT_EQ(rows, change.rows);
            // The event names the item being renamed, if it is still there.
            if (inHandler || list->FindItem(-1, "new") != -1)
                EXPECT_EQ(renamed, std::vector<std::string>{"b"});
            else
                EXPECT_TRUE(renamed.empty());
            EXPECT_EQ(list->GetEditControl(), nullptr);
        }

    // A handler that goes on to edit the next item.
    const std::unique_ptr<qzListCtrl> list(AddList(qzLIST_RENAME_LABELS));
    // Lets the handler ask for a further edit once, so that a later end event can't start a chain.
    // The request made inside the handler is expected to yield null.
    bool next = true;
    qzTextCtrl* nextEditor = nullptr;
    const OnEvent<qzListEvent> onEnd(list.get(), qzEVT_COMMAND_LIST_END_LABEL_EDIT,
                                     [&](qzListEvent& event) {
                                         if (std::exchange(next, false))
                                             nextEditor = list->EditLabel(event.GetIndex() + 1);
                                     });
    ASSERT_NE(list->EditLabel(0), nullptr);
    TypeText("new");
    PressKey(VK_RETURN);
    EXPECT_EQ(NativeText(list.get(), 0, 0) + "," + NativeText(list.get(), 1, 0), "new,b");
    EXPECT_EQ(nextEditor, nullptr);
    // No edit box is left behind that the native control has forgotten.
    EXPECT_EQ(::FindWindowExA(static_cast<HWND>(list->GetHWND()), nullptr, "Edit", nullptr),
              nullptr);

    // The last item's edit, once an item before it is gone, could not be ended: it is cancelled.
    const std::unique_ptr<qzListCtrl> shrunk(AddList(qzLIST_RENAME_LABELS));
    ASSERT_NE(shrunk->EditLabel(2), nullptr);
    // Rows "b" and "c" are left at 0 and 1, while the edit was begun at index 2.
    EXPECT_TRUE(shrunk->DeleteItem(0));
    EXPECT_EQ(shrunk->GetEditControl(), nullptr);
    EXPECT_EQ(::FindWindowExA(static_cast<HWND>(shrunk->GetHWND()), nullptr, "Edit", nullptr),
              nullptr);
    // The cancelled edit must not block a later one; row 0 is now "b".
    EXPECT_NE(shrunk->EditLabel(0), nullptr);
    TypeText("new");
    PressKey(VK_RETURN);
    EXPECT_EQ(NativeText(shrunk.get(), 0, 0) + "," + NativeText(shrunk.get(), 1, 0), "new,c");
    // From the END_LABEL_EDIT handler, the edit ends as it would anyway.
    const OnEvent<qzListEvent> deleteFirst(shrunk.get(), qzEVT_COMMAND_LIST_END_LABEL_EDIT,
                                           [&](qzListEvent&) { shrunk->DeleteItem(0); });
    // The rows are "new" and "c". Renaming "c" triggers the handler, which deletes "new", so the
    // label must arrive at row 0 instead of 1.
    ASSERT_NE(shrunk->EditLabel(1), nullptr);
    TypeText("end");
    PressKey(VK_RETURN);
    EXPECT_EQ(NativeText(shrunk.get(), 0, 0), "end");
}

TEST_F(ListCtrl, AVirtualListAsksItsClass) {
    auto* list = new NumberList(panel, qzID_ANY, qzPoint(5, 5), qzSize(260, 160),
                                qzLIST_REPORT_VIEW | qzLIST_VIRTUAL);
    list->InsertColumn(0, "First");
    list->InsertColumn(1, "Second");
    list->SetItemCount(20);
    // The text travels from the native control's request to OnGetItemText and back: row 19, column
    // 1 gives "19.1".
    EXPECT_EQ(NativeText(list, 19, 1), "19.1");
    EXPECT_TRUE(WindowPixels(list).BoundsOf(kGreen.GetRGB()).Inside(OnLabel(list, 1)));

    EventRecorder hints(list, {qzEVT_COMMAND_LIST_CACHE_HINT});
    // The notification is sent to the parent, as the native control would do. The range 5 to 5 is
    // a single row and raises no event; 5 to 50 raises one, with its end cut to 19, the last of
    // the 20 rows.
    for (const int last : {5, 50}) {
        NMLVCACHEHINT hint = {{list->GetHWND(), 0, LVN_ODCACHEHINT}, 5, last};
        Send(panel, WM_NOTIFY, 0, &hint);
    }
    ASSERT_EQ(hints.Count(), 1u);
    EXPECT_EQ(hints.Last<qzListEvent>().GetCacheFrom(), 5);
    EXPECT_EQ(hints.Last<qzListEvent>().GetCacheTo(), 19);
}

TEST_F(ListCtrl, AnEditThatTheUserBeganEndsWithTheFocusWhateverTheListsId) {
    qzListCtrl* list = AddList(qzLIST_RENAME_LABELS);
    list->SetFocus();
    // The message goes directly to the native control, bypassing EditLabel, so the class has to
    // notice the edit by itself.
    const auto editBox = reinterpret_cast<HWND>(Send(list, LVM_EDITLABELA, 1));
    // List and edit box now share an id, so a notification can't be attributed by id alone. The
    // box must exist first, since its id is what is copied.
    list->SetId(::GetDlgCtrlID(editBox));
    TypeText("new");
    AddWindow()->SetFocus();
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(editBox); }));
}

TEST_F(ListCtrl, ResizingAColumnIsReportedAndCanBeVetoed) {
    qzListCtrl* list = AddList();
    EventRecorder ends(panel, {qzEVT_COMMAND_LIST_COL_END_DRAG});
    // The divider is at the last pixel of the 80-wide column; moving it 30 pixels gives 110.
    Drag(list, qzPoint(79, 6), qzPoint(109, 6));
    EXPECT_EQ(list->GetColumnWidth(0), 110);
    ASSERT_EQ(ends.Count(), 1u);
    EXPECT_EQ(ends.Last<qzListEvent>().GetItem().GetWidth(), 110);

    // Vetoed at the start, the second drag must leave 110, where it would otherwise have made 140.
    const OnEvent<qzListEvent> veto(list, qzEVT_COMMAND_LIST_COL_BEGIN_DRAG,
                                    [](qzListEvent& event) { event.Veto(); });
    Drag(list, qzPoint(109, 6), qzPoint(139, 6));
    EXPECT_EQ(list->GetColumnWidth(0), 110);
}
