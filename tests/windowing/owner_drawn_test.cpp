#include <qz/windowing/owner_drawn.h>

#include <qz/graphics/memory_dc.h>
#include <qz/graphics/stock.h>
#include <qz/win32.h>
#include <qz/windowing/menu.h>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

void Fill(qzDC& dc, const qzBrush& brush) {
    dc.SetBackground(brush);
    dc.Clear();
}

qzBitmap RedSquare(int side) {
    const qzBitmap bitmap(side, side);
    qzMemoryDC dc;
    dc.SelectObject(bitmap);
    Fill(dc, *qzRED_BRUSH);
    return bitmap;
}

class OwnerDrawn : public testing::Test {
protected:
    OwnerDrawn() { m_dc.SelectObject(m_surface); }
    ~OwnerDrawn() override { qzOwnerDrawn::ms_nLastMarginWidth = m_margin; }

    /// Draws the item on green, as if it stood in a second column.
    void Draw(qzOwnerDrawn& item, int status,
              qzOwnerDrawn::qzODAction action = qzOwnerDrawn::qzOD_DRAW_ALL) {
        size_t width, height;
        item.OnMeasureItem(&width, &height);
        m_rect = qzRect(200, 10, static_cast<int>(width), static_cast<int>(height));
        Fill(m_dc, *qzGREEN_BRUSH);
        EXPECT_TRUE(item.OnDrawItem(m_dc, m_rect, action, qzOwnerDrawn::qzODStatus(status)));
    }

    /// The pixels of a colour in the item's rows, between two columns counted from its left edge.
    int Count(COLORREF colour, int from, int to) {
        int count = 0;
        for (int y = m_rect.y; y < m_rect.y + m_rect.height; ++y) {
            for (int x = from; x < to; ++x)
                count += ::GetPixel(m_dc.GetHDC(), m_rect.x + x, y) == colour;
        }
        return count;
    }

    bool IsUntouched(int from, int to) {
        return Count(kGreen, from, to) == (to - from) * m_rect.height;
    }

    const int m_margin = qzOwnerDrawn().GetMarginWidth();
    qzBitmap m_surface{600, 60};
    qzMemoryDC m_dc;
    qzRect m_rect;
};

TEST_F(OwnerDrawn, MeasuresTextShortcutAndMargins) {
    qzMenuItem item(nullptr, 1, "&Open\tCtrl+O");
    EXPECT_FALSE(item.IsOwnerDrawn());
    m_dc.SetFont(item.GetFont());
    int whole, shortcut, textHeight;
    m_dc.GetTextExtent("Open    Ctrl+O", &whole, &textHeight);
    m_dc.GetTextExtent("Ctrl+O", &shortcut, nullptr);
    const int withoutMargin = whole + shortcut + m_margin * 3 / 2;

    size_t width, height;
    item.OnMeasureItem(&width, &height);
    EXPECT_EQ(int(width), withoutMargin + m_margin);
    EXPECT_EQ(int(height), std::max(textHeight + 5, item.GetMinHeight()));

    item.SetBitmap(RedSquare(32));
    item.OnMeasureItem(&width, &height);
    const int wideMargin = 32 + 2 * ::GetSystemMetrics(SM_CXEDGE);
    EXPECT_EQ(int(width), withoutMargin + 2 * wideMargin);
    EXPECT_EQ(int(height), 32 + ::GetSystemMetrics(SM_CYEDGE));
    EXPECT_EQ(qzOwnerDrawn().GetMarginWidth(), wideMargin);
}

TEST_F(OwnerDrawn, StaysInsideItsColumn) {
    qzMenuItem item(nullptr, 1, "Open\tCtrl+O");
    item.SetBitmap(RedSquare(8));
    for (const int status : {qzOwnerDrawn::qzOD_DISABLED, qzOwnerDrawn::qzOD_SELECTED}) {
        Draw(item, status);
        EXPECT_TRUE(IsUntouched(-200, 0));
        EXPECT_TRUE(IsUntouched(m_rect.width, m_rect.width + 50));
        EXPECT_EQ(Count(kRed, 0, m_margin), 8 * 8);
    }

    // The shortcut ends at the right margin.
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const int end = m_rect.width - m_margin;
    EXPECT_LT(Count(highlight, end - 10, end), 10 * (m_rect.height - 1));
    EXPECT_EQ(Count(highlight, end + 1, end + 11), 10 * (m_rect.height - 1));

    Draw(item, qzOwnerDrawn::qzOD_SELECTED, qzOwnerDrawn::qzOD_FOCUS_CHANGED);
    EXPECT_TRUE(IsUntouched(0, m_rect.width));
}

TEST_F(OwnerDrawn, ShowsTheMarkInItsOwnColourOnlyWhenChecked) {
    for (const qzItemKind kind : {qzITEM_CHECK, qzITEM_RADIO}) {
        SCOPED_TRACE(kind);
        qzMenuItem item(nullptr, 1, "Wrap", "", kind);
        item.SetTextColour(*qzRED);
        Draw(item, qzOwnerDrawn::qzOD_NORMAL);
        EXPECT_EQ(Count(kRed, 0, m_margin), 0);
        Draw(item, qzOwnerDrawn::qzOD_CHECKED);
        EXPECT_GT(Count(kRed, 0, m_margin), 0);
    }
}

TEST_F(OwnerDrawn, IsHandedToWindowsWithItsAddress) {
    qzMenu menu;
    auto* const item = new qzMenuItem(&menu, 1, "Old");
    item->SetTextColour(*qzRED);
    menu.Append(item);
    item->SetText("New\tF1");

    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    ASSERT_TRUE(::GetMenuItemInfoA(menu.GetNativeMenu(), 0, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    EXPECT_EQ(reinterpret_cast<qzMenuItem*>(info.dwItemData), item);
    EXPECT_STREQ(item->GetAccelString().c_str(), "F1");
}

TEST_F(OwnerDrawn, AnItemInItsMenuAlreadyChangesThereToo) {
    qzMenu menu;
    qzMenuItem* const item = menu.Append(1, "&Open\tCtrl+O");
    const auto native = [&] {
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        EXPECT_TRUE(::GetMenuItemInfoA(menu.GetNativeMenu(), 0, TRUE, &info));
        return info.fType & MFT_OWNERDRAW ? reinterpret_cast<qzMenuItem*>(info.dwItemData)
                                          : nullptr;
    };
    ASSERT_EQ(native(), nullptr);
    item->SetBitmap(RedSquare(32));
    EXPECT_EQ(native(), item);
    item->SetOwnerDrawn(false);
    EXPECT_EQ(native(), nullptr);
    item->SetTextColour(*qzRED);
    EXPECT_EQ(native(), item);
    char label[32] = "";
    ::GetMenuStringA(menu.GetNativeMenu(), 0, label, sizeof label, MF_BYPOSITION);
    EXPECT_STREQ(label, "&Open\tCtrl+O");
}

} // namespace
