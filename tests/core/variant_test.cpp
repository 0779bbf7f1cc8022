/*
 * Checks how a variant reports, converts, compares, copies and edits what it holds, and how the
 * data classes beneath it read, write and compare. The conversion cases go through Describe, which
 * puts the type, the text and four conversions into one string, so that a single comparison covers
 * them. ListOf builds the nested lists that several tests share. The string list tests read one
 * variant by several routes and expect the same answer, first on one thread and then on four
 * threads that a single event releases. The last tests use accessors and data classes on kinds
 * they do not belong to and expect empty results and unchanged values.
 */
#include <qz/core/variant.h>

#include <qz/core/variant_data.h>
#include <qz/streams/memory_stream.h>
#include <qz/system/date_time.h>
#include <qz/win32.h>

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "text_helpers.h"

using namespace qz::test;

namespace {

// NullList comes before the loop, so an empty initializer makes a list too and not a null variant.
qzVariant ListOf(std::initializer_list<qzVariant> elements) {
    qzVariant list;
    list.NullList();
    for (const qzVariant& element : elements)
        list.Append(element);
    return list;
}

// Yields '|' and the converted value, or "|-" when Convert refuses. The unary plus promotes bool
// and char to int, so true prints as 1 and 'A' as 65 rather than as a letter.
template <typename T>
qzString Converted(const qzVariant& variant) {
    T value{};
    return variant.Convert(&value) ? qzString() << '|' << +value : qzString("|-");
}

/// The type and text, then the value as long, double, bool and character code.
std::string Describe(const qzVariant& variant) {
    // For "12.5abc" this gives "string|12.5abc|12|12.5|-|-": long and double take the leading
    // number, while bool and char refuse the text.
    return Text(variant.GetType() + '|' + variant.MakeString() + Converted<long>(variant) +
                Converted<double>(variant) + Converted<bool>(variant) + Converted<char>(variant));
}

} // namespace

TEST(Variant, EveryTypeConvertsCopiesAndAssigns) {
    // The edge cases are in the numbers. 300 as a char keeps its low byte, 300 - 256 = 44. -2.75
    // as a long drops its fraction and gives -2. 3e9 is above 2147483647, the largest long, so
    // that conversion fails instead of wrapping. 0.5 counts as false although it is not zero.
    const std::pair<qzVariant, const char*> kCases[] = {
        {qzVariant(), "null||-|-|-|-"},
        {300, "long|300|300|300|1|44"},
        {-2.75, "double|-2.75|-2|-2.75|1|-"},
        {0.5, "double|0.5|0|0.5|0|-"},
        {3e9, "double|3e+09|-|3e+09|1|-"},
        {true, "bool|1|1|1|1|1"},
        {'A', "char|A|-|-|-|65"},
        {"12.5abc", "string|12.5abc|12|12.5|-|-"},
        {"Yes", "string|Yes|0|0|1|-"},
        {reinterpret_cast<void*>(16), "void*|16|-|-|-|-"},
        {ListOf({1, ListOf({"", 'b'})}), "list|1  b|-|-|-|-"},
        {qzStringList("a", "b", nullptr), "stringlist|a b|-|-|-|-"},
        {qzArrayString{"a", "b"}, "arrstring|a;b|-|-|-|-"}};
    qzVariant reused;
    for (const auto& [variant, description] : kCases) {
        EXPECT_EQ(Describe(variant), description);
        // At this point reused still holds the case before, which must differ from the present
        // one. In the first round both are null and so equal, which the second condition lets
        // pass.
        EXPECT_TRUE(reused != variant || variant.IsNull()) << description;
        reused = variant;
        EXPECT_EQ(Describe(reused), description);
        EXPECT_TRUE(reused == qzVariant(variant)) << description;
    }
}

TEST(Variant, PlainValuesAreComparedAfterConversion) {
    // A plain value is compared after the variant is converted to its type, so the long 5 equals
    // the text "5" and the double 5.0.
    EXPECT_TRUE(qzVariant(5) == "5" && qzVariant(5) == 5.0 && qzVariant("5") == 5);
    // Between two variants the type counts as well, so 5 and "5" differ. A char does not convert
    // to a number and null converts to nothing, so the last two are unequal too.
    EXPECT_TRUE(qzVariant(5) != qzVariant("5") && qzVariant('5') != 5 && qzVariant() != 0);
    EXPECT_TRUE(qzVariant(qzArrayString{"a"}) == qzArrayString{"a"});
    EXPECT_TRUE(qzVariant(qzStringList("a", nullptr)) != qzStringList("a", "b", nullptr));
}

TEST(Variant, HoldsAndParsesDates) {
    const qzDateTime date(25, qzDateTime::April, 2003);
    const qzVariant variant = date;
    EXPECT_EQ(Text(variant.GetType()), "datetime");
    EXPECT_TRUE(qzVariant(variant).GetDateTime() == date);
    // The text is parsed for the comparison; text that is no date gives an invalid date rather
    // than an error.
    EXPECT_TRUE(qzVariant("2003-04-25") == date);
    EXPECT_FALSE(qzVariant("never").GetDateTime().IsValid());
}

TEST(Variant, OnlyAnotherVariantChangesTheName) {
    qzVariant variant(1.5, "first");
    variant = 2;
    // The variant assigned here has no name, so "first" stays; further down one with a name
    // replaces it.
    variant = qzVariant();
    EXPECT_EQ(Text(variant.GetName()), "first");
    variant = qzVariant("text", "second");
    EXPECT_EQ(Text(variant.GetName()), "second");
}

TEST(Variant, MayBeAssignedFromItselfOrItsElements) {
    // In each assignment below, the source is the variant itself or something it owns. The new
    // value must therefore be taken over before the old one is released, or the source would be
    // gone in the middle of the copy.
    qzVariant variant = ListOf({ListOf({qzVariant("inner", "name"), 2}), 3});
    variant = std::as_const(variant);
    variant = variant.GetList();
    variant.SetData(variant.GetData());
    variant = variant.GetData();
    EXPECT_EQ(Text(variant.MakeString()), "inner 2 3");
    variant = variant[0];
    EXPECT_EQ(Text(variant.MakeString()), "inner 2");
    // The element brings its own name along, which is why the result is "name=inner".
    variant = variant[0];
    EXPECT_EQ(Text(variant.GetName() + '=' + variant.MakeString()), "name=inner");
}

TEST(Variant, ListsAreEditedInPlaceAndCopiedDeeply) {
    qzVariant list = ListOf({1, 2});
    const qzVariant copy = list;
    // From {1, 2} the steps lead to {0, 1, 2}, then {0, "one", 2}, then {0, "one"}. A second
    // Delete(2) finds nothing to remove and returns false, as does Delete(-1). The copy was made
    // before the edits and must still read "1 2".
    list.Insert(0);
    list[1] = "one";
    EXPECT_TRUE(list.Delete(2));
    EXPECT_FALSE(list.Delete(2) || list.Delete(-1) || list.Member(2));
    EXPECT_EQ(Text(list.MakeString() + '/' + copy.MakeString()), "0 one/1 2");
    // Reading past the end of the copy gives a null variant.
    EXPECT_TRUE(list.Member("one") && copy[1] == 2 && copy[2].IsNull());

    const qzVariant strings = qzStringList("a", "b", nullptr);
    EXPECT_TRUE(strings[1] == qzVariant("b"));
    list.ClearList();
    EXPECT_TRUE(list == qzList());
}

// What a call hands out as a copy (an element of a const variant, a name, a label) cannot be
// assigned to, since the assignment would land nowhere.
static_assert(std::is_assignable_v<qzVariant&, long> && !std::is_assignable_v<qzVariant, long> &&
              !std::is_assignable_v<qzVariant, const qzVariant&>);
// In these checks a reference as the first type stands for a named object and a plain type for a
// temporary, so the first line must hold and the negated ones must not compile as assignments.
static_assert(std::is_assignable_v<qzString&, const char*> &&
              !std::is_assignable_v<qzString, const char*> &&
              !std::is_assignable_v<qzString, qzString>);
static_assert(std::is_assignable_v<qzArrayString&, qzArrayString> &&
              !std::is_assignable_v<qzArrayString, qzArrayString>);

// An element of a string list, changed through the variant, changes the list that every reader
// of the variant sees, as an element of a list of variants does.
TEST(Variant, AStringListIsEditedThroughItsElements) {
    // Reads the strings by three routes, the list itself, the joined text and the element at 1, so
    // that a change which reaches one but not the others shows up.
    const auto read = [](const qzVariant& variant) {
        qzString joined;
        for (const char* text : variant.GetStringList())
            joined += qzString(text) + ',';
        return Text(joined + '|' + variant.MakeString() + '|' + variant[1].GetString());
    };
    qzVariant names = qzStringList("a", "b", "c", nullptr);
    // This reference is kept while another element is assigned, the variant is copied and the list
    // node is changed, and it is written through again after all that.
    qzVariant& second = names[1];
    second = "x";
    // The list holds text, so the number is stored as "7".
    names[2] = 7L;
    EXPECT_EQ(read(names), "a,x,7,|a x 7|x");
    EXPECT_TRUE(names == qzStringList("a", "x", "7", nullptr));
    const qzVariant copy = names;
    EXPECT_EQ(read(copy), "a,x,7,|a x 7|x");

    // A change made to the strings themselves holds until the element is changed again.
    qzStringList::Node* const node = names.GetStringList().Item(1);
    // The old text is released by hand before the node gets a new array from copystring.
    delete[] node->GetData();
    node->SetData(copystring("y"));
    EXPECT_EQ(read(names), "a,y,7,|a y 7|y");
    second = "z";
    EXPECT_EQ(read(names), "a,z,7,|a z 7|z");
    // The whole list is replaced here, and second is not used again. The copy made earlier keeps
    // its own strings.
    names = qzStringList("p", "q", nullptr);
    EXPECT_EQ(read(names), "p,q,|p q|q");
    EXPECT_EQ(Text(copy.MakeString()), "a x 7");
}

// Reading a variant changes nothing that the program can see, so threads may read one variant
// together, as they may any other value, even when its elements were changed before.
TEST(Variant, AStringListWithChangedElementsIsReadByThreadsTogether) {
    static constexpr int kStrings = 3000;
    static constexpr int kThreads = 4;
    qzStringList strings;
    qzString expected;
    for (int i = 0; i < kStrings; ++i)
        strings.Add("old");
    // Nothing reads names between these changes and the start of the threads, so the first read
    // after the changes happens on four threads at once.
    qzVariant names(strings);
    for (int i = 0; i < kStrings; ++i) {
        names[i] = static_cast<long>(i);
        expected += (i ? " " : "") + qzString::Format("%d", i);
    }

    // The threads share the variant through a pointer to const, and each writes its result into a
    // Reader of its own, so the test itself needs no lock.
    struct Reader {
        const qzVariant* names;
        HANDLE start;
        qzString text;
    };
    const auto read = [](void* argument) WINAPI -> DWORD {
        auto& reader = *static_cast<Reader*>(argument);
        ::WaitForSingleObject(reader.start, INFINITE);
        reader.text = reader.names->MakeString();
        return 0;
    };
    // A manual-reset event stays signalled, so one SetEvent releases all the readers together; an
    // event that resets itself would let a single thread through.
    const HANDLE start = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Reader readers[kThreads];
    HANDLE threads[kThreads];
    for (int i = 0; i < kThreads; ++i) {
        readers[i] = {&names, start, {}};
        threads[i] = ::CreateThread(nullptr, 0, read, &readers[i], 0, nullptr);
    }
    ::SetEvent(start);
    ::WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(Text(readers[i].text), Text(expected));
        ::CloseHandle(threads[i]);
    }
    ::CloseHandle(start);
}

TEST(VariantData, ReadsTextAndStreams) {
    qzString text = "b;;c";
    qzVariantDataArrayString array(qzArrayString{"a"});
    // Read appends to the array, which becomes "a", "b", "", "c", and Write appends to the text,
    // which still holds "b;;c". That gives "b;;c" followed by "a;b;;c".
    EXPECT_TRUE(array.Read(text) && array.Write(text));
    EXPECT_EQ(Text(text), "b;;ca;b;;c");
    EXPECT_FALSE(qzVariantDataList().Read(text) || qzVariantDataVoidPtr().Read(text));

    qzMemoryOutputStream output;
    qzVariantDataLong(-7).Write(output);
    // The space keeps the two numbers apart when they are read back.
    qzVariantDataString(" ").Write(output);
    qzVariantDataReal(2.5).Write(output);
    char bytes[64];
    // CopyTo fills the buffer before the input stream is constructed, and its result becomes the
    // length of that stream.
    qzMemoryInputStream input(bytes, output.CopyTo(bytes, sizeof bytes));
    qzVariantDataLong number;
    qzVariantDataReal real;
    EXPECT_TRUE(number.Read(input) && real.Read(input));
    EXPECT_EQ(number.GetValue(), -7);
    EXPECT_EQ(real.GetValue(), 2.5);
}

// Every accessor that belongs to one kind, used on each kind: none reads a datum as another.
TEST(Variant, EveryAccessorChecksTheKind) {
    const std::pair<const char*, qzVariant> kinds[] = {
        {"null", qzVariant()},
        {"long", qzVariant(7L)},
        {"double", qzVariant(2.5)},
        {"string", qzVariant("text")},
        {"stringlist", qzVariant(qzStringList("a", "b", nullptr))},
        {"list", ListOf({1, "two"})},
        {"arrstring", qzVariant(qzArrayString{"x", "y"})},
        {"void*", qzVariant(static_cast<void*>(nullptr))},
    };
    for (const auto& [name, original] : kinds) {
        SCOPED_TRACE(name);
        qzVariant variant = original;
        const qzString type = variant.GetType();
        const bool isList = type == "list", isStrings = type == "stringlist";
        // On another kind the accessor returns an empty list. The string array holds two strings
        // as well, yet counts as neither kind of list here.
        EXPECT_EQ(variant.GetList().GetCount(), isList ? 2u : 0u);
        EXPECT_EQ(variant.GetStringList().GetCount(), isStrings ? 2u : 0u);
        EXPECT_EQ(Text(variant[1].GetString()), isList ? "two" : isStrings ? "b" : "");
        EXPECT_EQ(Text(variant[0].GetString() + '|' + variant[1].GetString()),
                  Text(std::as_const(variant)[0].GetString() + '|' +
                       std::as_const(variant)[1].GetString()));
        EXPECT_TRUE(variant[5].IsNull());
        // What the caller leaves in a list that belongs to no variant reaches nobody.
        variant[5] = 3L;
        if (!isList)
            variant.GetList().Append(new qzVariant(1L));
        EXPECT_TRUE(variant[5].IsNull());
        EXPECT_EQ(variant.GetList().GetCount(), isList ? 2u : 0u);
        EXPECT_TRUE(variant == original);
    }
}

TEST(VariantData, DataOfAnotherClassAreNeverEqualNorOverwritten) {
    // Both hold 5, so nothing but the class can make them unequal.
    qzVariantDataLong number(5);
    qzVariantDataReal real(5);
    qzVariantDataStringList strings(qzStringList("a", nullptr));
    qzVariantDataList list;
    EXPECT_FALSE(number.Eq(real) || real.Eq(number) || strings.Eq(list) || list.Eq(strings));
    // Copying from a datum of another class must leave both sides intact: the list stays empty and
    // the string list keeps its one string.
    number.Copy(real);
    strings.Copy(list);
    list.Copy(strings);
    EXPECT_EQ(real.GetValue(), 5.0);
    EXPECT_EQ(list.GetValue().GetCount(), 0u);
    EXPECT_EQ(strings.GetValue().GetCount(), 1u);
}
