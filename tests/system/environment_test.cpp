/*
 * Sets variables through the library and the C run time, then checks that either sees what the
 * other set. Expansion of names in a text is held first to a table of fixed results and then to
 * what ExpandEnvironmentStringsA returns for the same text. The last test sets the variables that
 * may name a home directory and checks which one wins.
 */
#include <qz/system/environment.h>
#include <qz/win32.h>

#include "support/files.h"
#include "support/scoped_process_state.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace qz::test;

TEST(Environment, WindowsAndTheRunTimeAgree) {
    const std::string longValue(3000, 'v');
    qzString value;
    EXPECT_TRUE(qzSetEnv("QZ_TEST", longValue.c_str()));
    EXPECT_TRUE(qzGetEnv("qz_test", &value));
    EXPECT_STREQ(value, longValue.c_str());
    EXPECT_STREQ(std::getenv("QZ_TEST"), longValue.c_str());

    // An empty value is not the same as none: the variable stays set and is found, until the null
    // pointer below removes it.
    EXPECT_TRUE(qzSetEnv("QZ_TEST", ""));
    EXPECT_TRUE(qzGetEnv("QZ_TEST", &value));
    EXPECT_STREQ(value, "");

    _putenv("QZ_TEST=from the run time");
    EXPECT_STREQ(qzExpandEnvVars("$QZ_TEST"), "from the run time");

    EXPECT_TRUE(qzSetEnv("QZ_TEST", nullptr));
    EXPECT_FALSE(qzGetEnv("QZ_TEST", nullptr));
    EXPECT_EQ(std::getenv("QZ_TEST"), nullptr);
    EXPECT_FALSE(qzSetEnv("QZ_TEST=x", "y"));
}

TEST(Environment, Expansion) {
    const ScopedVariable variable("V", "$V!");
    const ScopedVariable windowsName("V(x86)", "C:\\Programs");
    // The value of V is itself "$V!", so a result that holds "$V!" shows that inserted text is not
    // expanded again. Names that are not set stay as written, signs included.
    const std::pair<const char*, const char*> cases[] = {
        {"%V(x86)%\\app %V(y)% %V-1% 50% off %V%", "C:\\Programs\\app %V(y)% %V-1% 50% off $V!"},
        {"$V/${V}/$(V)/%V%", "$V!/$V!/$V!/$V!"},
        {"$NONE ${NONE} $(NONE) %NONE%", "$NONE ${NONE} $(NONE) %NONE%"},
        {"\\$V \\%V\\% a\\b\\", "$V %V% a\\b\\"},
        {"$V_2 ${V) %V x", "$V_2 $V!) $V! x"},
        {"100% $ ${ %% $", "100% $ ${ %% $"}};
    for (const auto& [text, expected] : cases)
        EXPECT_STREQ(qzExpandEnvVars(text), expected);
}

// Where a text holds lone '%' signs, as paths and stored values do, the names found are those that
// Windows finds. (Windows would also take "% off %" for a name, and knows no backslash before '%'.)
TEST(Environment, PercentSignsEndNamesWhereWindowsEndsThem) {
    const ScopedVariable variable("V", "$V!");
    const ScopedVariable windowsName("V(x86)", "C:/Programs");
    for (const char* text : {"C:/Reports/100%/%V%", "%NONE%V%", "100%", "a%b%c%V%d%", "%NONE%%V%",
                             "%V(x86)%/%V(y)%%V%", "%V%%V%"}) {
        char windows[256] = {};
        ASSERT_GT(::ExpandEnvironmentStringsA(text, windows, sizeof windows), 0u);
        EXPECT_STREQ(qzExpandEnvVars(text), windows) << text;
    }
}

TEST(Environment, HomeDirectory) {
    const qzString programDir = qzPathOnly(BesideProgram("x").c_str());
    // HOME wins outright, then drive and path joined: "D:" and "\me" give "D:\me". A path of just
    // "\" is passed over for the profile, and for the program's directory when the profile is null
    // too.
    const struct {
        const char *home, *drive, *path, *profile, *expected;
    } cases[] = {{"H:\\home", "D:", "\\me", "P:\\", "H:\\home"},
                 {nullptr, "D:", "\\me", "P:\\", "D:\\me"},
                 {nullptr, "D:", nullptr, "P:\\", "D:"},
                 {nullptr, "D:", "\\", "P:\\", "P:\\"},
                 {nullptr, "D:", "\\", nullptr, programDir}};
    for (const auto& c : cases) {
        const ScopedVariable variables[] = {{"HOME", c.home},
                                            {"HOMEDRIVE", c.drive},
                                            {"HOMEPATH", c.path},
                                            {"USERPROFILE", c.profile}};
        EXPECT_STREQ(qzGetUserHome("anyone"), c.expected);
    }
}
