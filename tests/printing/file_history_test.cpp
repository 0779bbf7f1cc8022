#include <qz/printing/file_history.h>
#include <qz/system/file_config.h>
#include <qz/windowing/menu.h>

#include "fixtures.h"

namespace qz::test {
namespace {

class FileHistory : public testing::Test {
protected:
    FileHistory() {
        menu.Append(qzID_EXIT, "Exit");
        history.UseMenu(&menu);
    }

    /// As Windows has them; a separator is empty.
    Strings Items() const {
        Strings items;
        for (int i = 0; i < ::GetMenuItemCount(menu.GetNativeMenu()); ++i) {
            char text[MAX_PATH] = "";
            ::GetMenuStringA(menu.GetNativeMenu(), i, text, sizeof text, MF_BYPOSITION);
            items.push_back(text);
        }
        return items;
    }

    qzMenu menu;
    qzFileHistory history{3};
};

TEST_F(FileHistory, KeepsTheMenuInStep) {
    history.AddFileToHistory("C:\\d\\a.txt");
    history.AddFileToHistory("C:\\d\\R&D");
    EXPECT_EQ(Items(), Strings({"Exit", "", "&1 R&&D", "&2 a.txt"}));

    for (const char* file : {"C:\\e\\c.txt", "C:\\d\\a.txt", "C:\\e\\d.txt"})
        history.AddFileToHistory(file);
    EXPECT_EQ(Items(), Strings({"Exit", "", "&1 d.txt", "&2 C:\\d\\a.txt", "&3 c.txt"}));
    EXPECT_EQ(::GetMenuItemID(menu.GetNativeMenu(), 4), UINT{qzID_RECENT_FILE_FIRST + 2});

    history.RemoveFileFromHistory(3);
    history.RemoveFileFromHistory(1);
    EXPECT_EQ(Items(), Strings({"Exit", "", "&1 d.txt", "&2 C:\\e\\c.txt"}));
    history.RemoveFileFromHistory(0);
    history.RemoveFileFromHistory(0);
    EXPECT_EQ(Items(), Strings({"Exit"}));
    EXPECT_EQ(history.GetHistoryFile(0), "");

    // One file, however its name is spelt.
    history.AddFileToHistory("C:\\D\\b.txt");
    history.AddFileToHistory("c:\\d\\B.TXT");
    history.AddFileToHistory("C:\\d\\a.txt");
    EXPECT_EQ(Items(), Strings({"Exit", "", "&1 a.txt", "&2 B.TXT"}));

    qzFileHistory none(0);
    none.AddFileToHistory("a");
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(FileHistory, LoadsWhatWasSavedAndNoMore) {
    qzMemoryConfig config;
    for (const char* key : {"file1", "file2", "file3", "file4", "file5"})
        config.Write(key, "stale");
    history.AddFileToHistory("C:\\$x\\%OS%.txt");
    history.AddFileToHistory("D:\\b");
    history.Save(config);
    EXPECT_EQ(config.Read("file1"), "D:\\b");
    EXPECT_EQ(config.GetNumberOfEntries(), 2u);

    config.Write("file4", "after a gap");
    history.Load(config);
    history.Load(config);
    EXPECT_EQ(Items(), Strings({"Exit", "", "&1 D:\\b", "&2 C:\\$x\\%OS%.txt"}));
    EXPECT_TRUE(config.IsExpandingEnvVars());
}

// The header has a program load the history and then fill its menus; in whichever order, and
// however often, the calls are made, each file stands once in each menu.
TEST_F(FileHistory, NoFileIsListedTwiceHoweverTheCallsAreOrdered) {
    qzMemoryConfig config;
    config.Write("file1", "C:\\d\\a.txt");
    config.Write("file2", "C:\\d\\b.txt");
    const Strings listed = {"Exit", "", "&1 C:\\d\\a.txt", "&2 C:\\d\\b.txt"};

    history.Load(config);
    history.AddFilesToMenu();
    history.AddFilesToMenu(&menu);
    EXPECT_EQ(Items(), listed);

    qzMenu later;
    later.Append(qzID_EXIT, "Exit");
    history.AddFilesToMenu(&later);
    history.UseMenu(&later);
    history.Load(config);
    history.AddFilesToMenu();
    EXPECT_EQ(Items(), listed);
    for (const qzMenu* each : {&menu, &later})
        EXPECT_EQ(::GetMenuItemCount(each->GetNativeMenu()), 4);
    history.RemoveMenu(&later);
}

} // namespace
} // namespace qz::test
