#include <qz/core/object.h>

#include <qz/core/list.h>

#include <gtest/gtest.h>

#include <memory>

#include "support/child_program.h"

using namespace qz::test;

namespace {

struct ShapeData : qzObjectRefData {
    std::shared_ptr<int> token;
};

class TestShape : public qzObject {
    QZ_CLASS(TestShape)

public:
    void SetToken(std::shared_ptr<int> token) {
        AllocExclusive();
        static_cast<ShapeData*>(m_refData)->token = token;
    }

protected:
    qzObjectRefData* CreateRefData() const override { return new ShapeData; }
    qzObjectRefData* CloneRefData(const qzObjectRefData* data) const override {
        return new ShapeData(*static_cast<const ShapeData*>(data));
    }
};

class TestCircle : public TestShape {
    QZ_CLASS(TestCircle)
};

QZ_ABSTRACT_CLASS(TestShape, qzObject)
QZ_NAMED_CLASS(TestCircle, "Round", "TestShape")

} // namespace

TEST(ClassInfo, CreatesAProgramsOwnClassesByName) {
    const std::unique_ptr<qzObject> object(qzCreateDynamicObject("Round"));
    EXPECT_TRUE(dynamic_cast<TestCircle*>(object.get()));
    EXPECT_TRUE(qzDynamicCast<TestShape>(object.get()) && qzDynamicCast<qzObject>(object.get()));
    EXPECT_FALSE(qzDynamicCast<qzList>(object.get()) || object->IsKindOf(nullptr));
    for (const char* name : {"TestShape", "TestCircle", "round", "qzObject"})
        EXPECT_EQ(qzCreateDynamicObject(name), nullptr) << name;
}

TEST(ClassInfo, TheNewestRecordOfANameWinsWhileItLives) {
    {
        const qzClassInfo rival("Round", nullptr, nullptr, 0, nullptr);
        qzClassInfo::CleanUpClasses();
        EXPECT_EQ(qzClassInfo::FindClass("Round"), &rival);
        qzClassInfo::InitializeClasses();
        EXPECT_EQ(qzClassInfo::FindClass("Round"), &rival);
    }
    EXPECT_EQ(qzClassInfo::FindClass("Round"), qzClassOf<TestCircle>());
}

TEST(Object, SharesItsDataUntilItIsChanged) {
    const auto token = std::make_shared<int>();
    TestShape first;
    first.SetToken(token);
    TestShape second = first;
    second.Ref(first);
    EXPECT_EQ(first.GetRefData()->GetRefCount(), 2);

    second.SetToken(nullptr);
    EXPECT_EQ(first.GetRefData()->GetRefCount(), 1);
    EXPECT_EQ(second.GetRefData()->GetRefCount(), 1);
    EXPECT_EQ(token.use_count(), 2);
    first = TestShape();
    EXPECT_EQ(token.use_count(), 1);
}

TEST(Modules, StartAndStopInTheOrderOfTheirHashedNames) {
    EXPECT_EQ(RunProgram("module_probe.exe").output,
              "+A +B +C +D started -A -B -C -D ~A ~B ~C ~D ");
}

TEST(Modules, AFailureStopsTheStartedOnesInReverse) {
    EXPECT_EQ(RunProgram("module_probe.exe", "C").output, "+A +B +C -B -A ");
}

// The module that leaves is deleted by the program it was handed back to, after the others.
TEST(Modules, OneThatLeavesInItsOnExitOrCameLateIsNotStoppedByTheCleanUp) {
    EXPECT_EQ(RunProgram("module_probe.exe", "\"leaving B\"").output,
              "+A +B +C +D started -A -B -C -D ~A ~C ~D ~B ");
    EXPECT_EQ(RunProgram("module_probe.exe", "late").output,
              "+A +B +C +D started -A -B -C -D ~A ~B ~C ~D ~L ");
}
