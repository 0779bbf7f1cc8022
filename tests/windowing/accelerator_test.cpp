#include <qz/windowing/accelerator.h>

#include <qz/win32.h>
#include <qz/windowing/menu.h>

#include <qz/core/locale.h>

#include <gtest/gtest.h>

#include <memory>

#include "support/files.h"
#include "support/host.h"

namespace {

using Entry = std::unique_ptr<qzAcceleratorEntry>;

TEST(Accelerator, IsReadFromTheLabel) {
    const struct {
        const char* label;
        int flags;
        int key; // 0 for no accelerator
    } cases[] = {
        {"&Open\tCtrl+O", qzACCEL_CTRL, 'O'},
        {"x\tctrl-o", qzACCEL_CTRL, 'O'},
        {"x\tShift-Alt+F4", qzACCEL_ALT | qzACCEL_SHIFT, qzKEY_F4},
        {"x\tF10", 0, qzKEY_F10},
        {"x\tF0", 0, qzKEY_F1 - 1},
        {"x\tShift+PgDn", qzACCEL_SHIFT, qzKEY_PAGE_DOWN},
        {"x\tCtrl++", qzACCEL_CTRL, '+'},
        {"x\tCtrl--", qzACCEL_CTRL, '-'},
        {"x\tHyper+X", 0, 'x'},
        {"x\t Ctrl+S ", qzACCEL_CTRL, 'S'},
        {"x\tCtrl + Shift + F4", qzACCEL_CTRL | qzACCEL_SHIFT, qzKEY_F4},
        {"x\tCtrl+ ", qzACCEL_CTRL, ' '},
        {"x\t\xE9", 0, 0xE9},
        {"x\tCtrl+", 0, 0},
        {"x\tF123", 0, 0},
        {"x\tF1x", 0, 0},
        {"x\t", 0, 0},
        {"Ctrl+O", 0, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.label);
        const Entry entry(qzGetAccelFromString(each.label));
        ASSERT_EQ(entry != nullptr, each.key != 0);
        if (entry) {
            EXPECT_EQ(*entry, qzAcceleratorEntry(each.flags, each.key));
        }
    }
}

TEST(Accelerator, TakesTheModifiersOfTheCatalogueInAnyCase) {
    const qz::test::TempFolder folder;
    folder.Write("in.po",
                 "msgid \"ctrl\"\nmsgstr \"Strg\"\n\nmsgid \"shift\"\nmsgstr \"Umschalt\"\n");
    const qz::test::HostResult compiled =
        qz::test::RunOnHost("msgfmt -o qzstd.mo in.po", folder.Path());
    ASSERT_EQ(compiled.status, 0) << compiled.errors;

    _putenv_s("LC_PATH", folder.Path().c_str());
    {
        qzLocale locale;
        ASSERT_TRUE(locale.Init("German", "de", "C"));
        for (const char* label :
             {"&Speichern\tStrg+Umschalt+S", "x\tstrg-umschalt-s", "x\tCtrl+Shift+S"}) {
            SCOPED_TRACE(label);
            const Entry entry(qzGetAccelFromString(label));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(*entry, qzAcceleratorEntry(qzACCEL_CTRL | qzACCEL_SHIFT, 'S'));
        }
    }
    _putenv_s("LC_PATH", "");
}

TEST(Accelerator, IsWrittenSoThatItReadsBack) {
    std::vector<int> keys = {qzKEY_DELETE, qzKEY_INSERT, qzKEY_RETURN, qzKEY_TAB, qzKEY_SPACE};
    for (const auto& [first, last] :
         {std::pair<int, int>{'!', '`'}, {qzKEY_PAGE_UP, qzKEY_DOWN}, {qzKEY_F1, qzKEY_F24}}) {
        for (int key = first; key <= last; ++key)
            keys.push_back(key);
    }

    qzMenuItem item(nullptr, 1, "&Do\tAlt+Q");
    for (const int key : keys) {
        const qzAcceleratorEntry written(qzACCEL_CTRL | qzACCEL_SHIFT, key);
        item.SetAccel(&written);
        const Entry read(item.GetAccel());
        EXPECT_TRUE(read && *read == written) << item.GetText().c_str();
    }
    EXPECT_STREQ(item.GetText().c_str(), "&Do\tCtrl-Shift-F24");
    item.SetAccel(nullptr);
    EXPECT_STREQ(item.GetText().c_str(), "&Do");
}

TEST(AcceleratorTable, HoldsTheKeysThatWindowsExpects) {
    constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
    const std::pair<qzAcceleratorEntry, ACCEL> cases[] = {
        {{qzACCEL_CTRL, 'S', 0x12345}, {kCtrl, 'S', 0x2345}},
        {{qzACCEL_CTRL, 's', 1}, {kCtrl, 'S', 1}},
        {{qzACCEL_NORMAL, 's', 2}, {0, 's', 2}},
        {{qzACCEL_NORMAL, qzKEY_F5, 3}, {FVIRTKEY, VK_F5, 3}},
        {{qzACCEL_ALT, qzKEY_RETURN, 4}, {FVIRTKEY | FALT, VK_RETURN, 4}},
        {{qzACCEL_CTRL, qzKEY_DELETE, 5}, {kCtrl, VK_DELETE, 5}},
        {{qzACCEL_CTRL, '.', 6}, {kCtrl, VK_OEM_PERIOD, 6}},
        {{qzACCEL_CTRL, '-', 7}, {kCtrl, VK_OEM_MINUS, 7}},
        {{qzACCEL_CTRL, '?', 8}, {kCtrl | FSHIFT, VK_OEM_2, 8}},
    };
    for (const auto& [entry, expected] : cases) {
        SCOPED_TRACE(expected.cmd);
        const qzAcceleratorTable table(1, &entry);
        ACCEL actual{};
        ASSERT_EQ(::CopyAcceleratorTableA(table.GetHACCEL(), &actual, 1), 1);
        EXPECT_EQ(std::tuple(actual.fVirt, actual.key, actual.cmd),
                  std::tuple(expected.fVirt, expected.key, expected.cmd));
    }
}

TEST(AcceleratorTable, IsDestroyedWithItsLastCopy) {
    const qzAcceleratorEntry entry(qzACCEL_CTRL, 'A', 1);
    qzAcceleratorTable copy = qzAcceleratorTable(1, &entry);
    const HACCEL handle = copy.GetHACCEL();
    { const qzAcceleratorTable other = copy; }
    EXPECT_EQ(::CopyAcceleratorTableA(handle, nullptr, 0), 1);
    copy = qzNullAcceleratorTable;
    EXPECT_EQ(::CopyAcceleratorTableA(handle, nullptr, 0), 0);

    EXPECT_FALSE(copy.Ok());
    // A handle put in place of another frees that one, which nothing else could.
    copy = qzAcceleratorTable(1, &entry);
    const HACCEL replaced = copy.GetHACCEL();
    ACCEL key = {FVIRTKEY, VK_F1, 2};
    copy.SetHACCEL(::CreateAcceleratorTableA(&key, 1));
    EXPECT_EQ(::CopyAcceleratorTableA(replaced, nullptr, 0), 0);
    EXPECT_TRUE(copy.Ok());

    EXPECT_FALSE(qzAcceleratorTable(0, &entry).Ok());
    EXPECT_FALSE(qzAcceleratorTable("missing").Ok());
}

} // namespace
