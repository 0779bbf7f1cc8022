/*
 * Checks that two processes contend for one instance name, with a probe program as the second
 * process, and that a UUID keeps its value and its texts in step when a text is refused, a copy is
 * taken or a new value is made.
 */
#include <qz/system/single_instance_checker.h>
#include <qz/system/uuid.h>

#include "support/files.h"
#include "support/import_hook.h"

#include <gtest/gtest.h>

#include <process.h>
#include <rpc.h>

using namespace qz::test;

TEST(SingleInstanceChecker, TwoProcessesContendForOneName) {
    const auto probe = [](const char* name) {
        return _spawnl(_P_WAIT, BesideProgram("instance_probe.exe").c_str(), "probe", name,
                       nullptr);
    };
    {
        qzSingleInstanceChecker first;
        ASSERT_TRUE(first.Create("QzInstance") && first.Create("QzInstance"));
        EXPECT_EQ(probe("QzInstance"), 1);
        EXPECT_EQ(probe("QzOther"), 0);
        // Create has run twice on this object, yet it does not count itself as a rival.
        EXPECT_FALSE(first.IsAnotherRunning());
    }
    // The end of the block destroyed the checker, which gave up the name.
    EXPECT_EQ(probe("QzInstance"), 0);

    qzSingleInstanceChecker broken;
    EXPECT_FALSE(broken.Create("no\\such\\namespace"));
    EXPECT_FALSE(broken.IsAnotherRunning());
}

/// A parser that leaves its half-done work behind when it refuses a text, as some versions do.
RPC_STATUS RPC_ENTRY ScribbleAndRefuse(RPC_CSTR, UUID* value) {
    std::memset(value, 0xEE, sizeof *value);
    return RPC_S_INVALID_STRING_UUID;
}

TEST(Uuid, ARefusedTextLeavesTheValueAsItWas) {
    Uuid uuid;
    ASSERT_TRUE(uuid.Set("01234567-89AB-CDEF-0123-456789ABCDEF"));
    // The text refused below is well formed, so it is the hooked parser that turns it down. Had
    // the parser been handed the stored value itself, Data1 would now read 0xEEEEEEEE.
    const ImportHook parser("qz24core.dll", "UuidFromStringA", ScribbleAndRefuse);
    ASSERT_TRUE(parser.IsInstalled());
    EXPECT_FALSE(uuid.Set("76543210-89AB-CDEF-0123-456789ABCDEF"));
    EXPECT_EQ(uuid.GetValue().Data1, 0x01234567u);
    EXPECT_STREQ(uuid.GetText(), "01234567-89ab-cdef-0123-456789abcdef");
}

TEST(Uuid, KeepsItsValueAndBothTextsTogether) {
    Uuid uuid;
    EXPECT_EQ(uuid.GetText(), nullptr);
    ASSERT_TRUE(uuid.Set("01234567-89AB-CDEF-0123-456789ABCDEF"));
    const Uuid copy = uuid;
    // The first text fails on its last character, as 'g' is no hexadecimal digit.
    EXPECT_FALSE(uuid.Set("ffffffff-ffff-ffff-ffff-fffffffffffg") || uuid.Set(nullptr));
    EXPECT_EQ(uuid.GetValue().Data1, 0x01234567u);

    uuid.Create();
    EXPECT_STRNE(uuid.GetText(), copy.GetText());
    EXPECT_STREQ(copy.GetText(), "01234567-89ab-cdef-0123-456789abcdef");
    EXPECT_STREQ(copy.GetCForm(),
                 "0x01234567,0x89AB,0xCDEF,0x01,0x23,0x45,0x67,0x89,0xAB,0xCD,0xEF");
}
