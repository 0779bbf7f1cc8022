// What the stores have in common.
#include <qz/core/locale.h>
#include <qz/core/string_array.h>
#include <qz/system/environment.h>
#include <qz/system/file_config.h>
#include <qz/system/registry_config.h>

#include "scratch_key.h"
#include "support/files.h"
#include "support/log_capture.h"
#include "support/scoped_app.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <random>

using namespace qz::test;

namespace {

/// Values by their full keys.
using Model = std::map<std::string, std::string>;
using OpenStore = std::function<std::unique_ptr<qzConfigBase>()>;

void Collect(qzConfigBase& store, const std::string& group, Model& found) {
    store.SetPath(group.c_str());
    qzString name;
    long index;
    for (bool more = store.GetFirstEntry(name, index); more; more = store.GetNextEntry(name, index))
        found[group + name.c_str()] = store.Read(name).c_str();

    std::vector<std::string> subgroups;
    for (bool more = store.GetFirstGroup(name, index); more; more = store.GetNextGroup(name, index))
        subgroups.push_back(name.c_str());
    for (const std::string& subgroup : subgroups)
        Collect(store, group + subgroup + '/', found);
}

Model Contents(const OpenStore& open) {
    Model found;
    Collect(*open(), "/", found);
    return found;
}

/// Makes the same random changes to a store and to a map.
class Script {
public:
    Script(Model model, unsigned seed) : m_model(std::move(model)), m_random(seed) {}

    const Model& GetModel() const { return m_model; }

    void Step(qzConfigBase& store) {
        const std::string group = Pick({"/", "/a/", "/b/", "/a/b/", "/a/b/a/", "/c d/", "/b/c d/"});
        const std::string key = group + PickEntry();
        store.SetPath(group.c_str());
        switch (m_random() % 8) {
        case 0:
            store.DeleteEntry(key.c_str(), m_random() % 2);
            m_model.erase(key);
            break;
        case 1: DeleteGroup(store, group, PickGroup()); break;
        case 2: RenameEntry(store, group, PickEntry(), PickEntry()); break;
        case 3: RenameGroup(store, group, PickGroup(), PickGroup()); break;
        default:
            m_model[key] =
                Pick({"", "1", " lead", "trail ", "\"q\"", "a\tb\r\nc", "C:\\new\\", ";"});
            EXPECT_TRUE(store.Write(key.c_str(), m_model[key].c_str()));
        }
    }

private:
    std::string Pick(std::initializer_list<const char*> choices) {
        return choices.begin()[m_random() % choices.size()];
    }
    std::string PickEntry() { return Pick({"x", "y", "k=v", "[z]", "# n"}); }
    std::string PickGroup() { return Pick({"a", "b", "c d"}); }

    Model TakeBelow(const std::string& prefix) {
        Model taken;
        for (auto item = m_model.begin(); item != m_model.end();) {
            if (item->first.rfind(prefix, 0) == 0)
                taken.insert(m_model.extract(item++));
            else
                ++item;
        }
        return taken;
    }

    void DeleteGroup(qzConfigBase& store, const std::string& group, const std::string& name) {
        store.DeleteGroup(name.c_str());
        TakeBelow(group + name + '/');
    }

    void RenameEntry(qzConfigBase& store, const std::string& group, const std::string& from,
                     const std::string& to) {
        const bool possible = m_model.count(group + from) && !m_model.count(group + to);
        EXPECT_EQ(store.RenameEntry(from.c_str(), to.c_str()), possible);
        if (possible)
            m_model[group + to] = m_model.extract(group + from).mapped();
    }

    void RenameGroup(qzConfigBase& store, const std::string& group, const std::string& from,
                     const std::string& to) {
        // The map knows nothing of empty groups, which also block a name.
        const bool possible = store.HasGroup(from.c_str()) && !store.HasGroup(to.c_str());
        EXPECT_EQ(store.RenameGroup(from.c_str(), to.c_str()), possible);
        if (!possible)
            return;
        for (const auto& [key, value] : TakeBelow(group + from + '/'))
            m_model[group + to + key.substr(group.size() + from.size())] = value;
    }

    Model m_model;
    std::mt19937 m_random;
};

void RunScript(const OpenStore& open, unsigned seed, int sessions) {
    const LogCapture expectedComplaints;
    Script script(Contents(open), seed);
    for (int session = 0; session < sessions; ++session) {
        const std::unique_ptr<qzConfigBase> store = open();
        for (int step = 0; step <= session % 4; ++step)
            script.Step(*store);
        ASSERT_TRUE(store->Flush());
        ASSERT_EQ(Contents(open), script.GetModel()) << "seed " << seed << ", session " << session;
    }
}

} // namespace

TEST(Config, RandomChangesToHandWrittenFilesAgreeWithAMap) {
    const std::vector<std::string> kRemarks = {"; one \t", "  # two", "no equals sign"};
    const std::string kFiles[] = {
        "; one \t\r\nx = 1\r\n  # two\r\n\r\n[a] ; note\r\n  y=2\r\nno equals sign\r\n",
        "[a/b]\n; one \t\nx=1\n  # two\ny=2\n[b]\nno equals sign\nx=3",
        "[a]\nx=1\nx=2\n; one \t\n[b]\ny=3\n[a]\nx=4\n  # two\n[]\ny=5\n[a/b]\nno equals sign\n[b]\n",
    };
    const TempFolder folder;
    for (unsigned seed = 0; seed < 18; ++seed) {
        const std::string path = folder.Write("test.ini", kFiles[seed % std::size(kFiles)]);
        RunScript([&] { return std::make_unique<qzFileConfig>("", "", path.c_str(), "", 0); }, seed,
                  30);

        const std::string text = "\r\n" + ReadWholeFile(path);
        size_t place = 0;
        for (const std::string& remark : kRemarks)
            EXPECT_NE(place = text.find("\r\n" + remark + "\r\n", place), text.npos) << text;
    }
}

TEST(Config, RandomChangesToTheRegistryAgreeWithAMap) {
    for (unsigned seed = 0; seed < 2; ++seed) {
        const ScratchKey key(HKEY_CURRENT_USER, "Software\\QzScript");
        RunScript([] { return std::make_unique<qzRegConfig>("App", "QzScript"); }, seed, 60);
    }
}

TEST(Config, TypedReadsAndTheirDefaults) {
    qzMemoryConfig store;
    store.Write("third", 1.0 / 3);
    store.Write("junk", "2.5x");
    store.Write("two", 2);
    EXPECT_STREQ(store.Read("third"), "0.3333333333333333");

    double real = 9;
    long number = 9;
    bool flag = false;
    EXPECT_FALSE(store.Read("junk", &real) || store.Read("junk", &number));
    EXPECT_TRUE(real == 9 && number == 9);
    EXPECT_FALSE(store.Read("junk", &real, 1.5));
    EXPECT_EQ(real, 1.5);
    EXPECT_TRUE(store.Read("two", &flag) && flag);
    EXPECT_EQ(store.GetEntryType("two"), ENTRY_STRING);

    store.SetRecordDefaults();
    EXPECT_FALSE(store.Read("nowhere", static_cast<int*>(nullptr), 1));
    EXPECT_EQ(store.GetEntryType("nowhere"), ENTRY_NONE);
    EXPECT_FALSE(store.Read("flag", &flag, true));
    EXPECT_STREQ(store.Read("flag"), "1");
}

TEST(Config, RealNumbersAreSpeltAlikeUnderEveryLocale) {
    qzMemoryConfig store;
    store.Write("dot", "2.5");
    store.Write("comma", "2,5");
    double dot = 0, comma = 0;
    {
        qzLocale german;
        ASSERT_TRUE(german.Init("German", "de", "German_Germany.1252", false));
        ASSERT_STREQ(qzString::Format("%g", 0.5), "0,5");
        store.Write("third", 1.0 / 3);
        EXPECT_TRUE(store.Read("dot", &dot) && store.Read("comma", &comma));
    }
    EXPECT_STREQ(store.Read("third"), "0.3333333333333333");
    EXPECT_TRUE(dot == 2.5 && comma == 2.5);
}

TEST(Config, RealNumbersReadBackAsTheyWereWritten) {
    // Each value with its text in the file: the shortest that reads back as the same value.
    const struct {
        double value;
        const char* text;
    } kCases[] = {
        {2.5, "2.5"},
        {0.1, "0.1"},
        {-0.0, "-0"},
        {1e21, "1e+21"},
        {5e-324, "5e-324"},
        {HUGE_VAL, "inf"},
        {1234567.25, "1234567.25"},
        {1.0 / 3, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {DBL_MAX, "1.7976931348623157e+308"},
    };
    TempFolder folder;
    const std::string file = folder.Path("reals.ini");
    {
        qzFileConfig writer("", "", file.c_str(), "", 0);
        for (const auto& real : kCases)
            ASSERT_TRUE(writer.Write(real.text, real.value));
        ASSERT_TRUE(writer.Flush());
    }

    const qzFileConfig reader("", "", file.c_str(), "", 0);
    for (const auto& real : kCases) {
        SCOPED_TRACE(real.text);
        double back = 0;
        EXPECT_STREQ(reader.Read(real.text), real.text);
        EXPECT_TRUE(reader.Read(real.text, &back));
        EXPECT_TRUE(back == real.value && std::signbit(back) == std::signbit(real.value));
    }
}

TEST(Config, ReadsExpandTheEnvironmentButRecordTheDefaultAsItIs) {
    qzSetEnv("QZ_CONFIG_TEST", "42");
    qzMemoryConfig store;
    store.SetRecordDefaults();
    EXPECT_STREQ(store.Read("key", "$QZ_CONFIG_TEST"), "42");
    int number = 0;
    EXPECT_TRUE(store.Read("key", &number) && number == 42);
    store.SetExpandEnvVars(false);
    EXPECT_STREQ(store.Read("key"), "$QZ_CONFIG_TEST");
    qzSetEnv("QZ_CONFIG_TEST", nullptr);
}

TEST(Config, PathsAreSplitAndRestored) {
    const LogCapture log;
    qzArrayString parts;
    qzSplitPath(parts, "./a//b/c/../");
    EXPECT_EQ(parts, (qzArrayString{"a", "b"}));
    qzSplitPath(parts, "/a/../..");
    EXPECT_TRUE(parts.IsEmpty());
    EXPECT_EQ(log.Text(), "'/a/../..' has extra '..', ignored.");

    qzMemoryConfig store;
    store.SetPath("/g");
    for (const auto& [key, group, name] :
         {std::tuple("x", "/g", "x"), std::tuple("/x", "", "x"), std::tuple("a/", "/g/a", "")}) {
        const qzConfigPathChanger changer(&store, key);
        EXPECT_STREQ(store.GetPath(), group);
        EXPECT_STREQ(changer.GetName(), name);
    }
    EXPECT_STREQ(store.GetPath(), "/g");
}

TEST(Config, TheGlobalStoreIsMadeOnDemandInTheApplicationsKey) {
    const ScratchKey key(HKEY_CURRENT_USER, "Software\\QzFirm");
    ScopedApp app;
    app.SetAppName("Tool");
    app.SetVendorName("QzFirm");

    EXPECT_EQ(qzConfigBase::Get(false), nullptr);
    qzConfigBase::ms_bAutoCreate = false;
    EXPECT_EQ(qzConfigBase::Get(), nullptr);
    qzConfigBase::ms_bAutoCreate = true;

    qzConfigBase* const store = qzConfigBase::Get();
    store->Write("a/name", "value");
    EXPECT_EQ(key.Get("Tool\\a", "name"), "value");
    EXPECT_EQ(qzConfigBase::Create(), store);
    EXPECT_EQ(qzConfigBase::Set(nullptr), store);
    delete store;
}
