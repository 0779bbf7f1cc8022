#include <qz/core/array.h>

#include <qz/core/string_array.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <utility>

#include "text_helpers.h"

using namespace qz::test;

namespace {

using Numbers = std::vector<int>;

template <typename Array>
Numbers NumbersOf(const Array& array) {
    return Numbers(array.begin(), array.end());
}

int Difference(int first, int second) {
    return first - second;
}

/// Edits with positions and counts that are often out of range, and items that are its own.
template <typename Array, typename MakeItem>
void CompareWithVector(MakeItem makeItem) {
    using Item = decltype(makeItem(0));
    std::mt19937 random(2);
    Array array;
    std::vector<Item> model;
    for (int step = 0; step < 4000; ++step) {
        const unsigned index = random() % (model.size() + 2);
        const unsigned count = random() % 8 ? random() % 4 : UINT_MAX - random() % 3;
        const Item value = index < model.size() ? model[index] : makeItem(random() % 20);
        const Item& item = index < model.size() ? array[index] : value;
        const auto found = std::find(model.begin(), model.end(), value);
        const int choice = random() % 50;
        if (choice < 10) {
            array.Add(item);
            model.push_back(value);
        } else if (choice < 20) {
            array.Insert(item, index, count);
            if (index <= model.size() && count < 4)
                model.insert(model.begin() + index, count, value);
        } else if (choice < 40) {
            array.RemoveAt(index, count);
            if (qzUint64{index} + count <= model.size())
                model.erase(model.begin() + index, model.begin() + index + count);
        } else if (choice < 43) {
            array.Remove(item);
            if (found != model.end())
                model.erase(found);
        } else if (choice < 46) {
            array = std::as_const(array);
        } else {
            array.Shrink();
        }
        ASSERT_TRUE(std::equal(array.begin(), array.end(), model.begin(), model.end())) << step;
    }
}

} // namespace

TEST(Array, RandomEditsAgreeWithAVector) {
    CompareWithVector<qzArrayShort>([](int n) { return static_cast<short>(n); });
    CompareWithVector<qzArrayString>([](int n) { return qzString('x', n); });
}

TEST(Array, GrowsByHalvesUpToALimit) {
    qzArrayInt array;
    Numbers capacities;
    for (int i = 0; i < 20000; ++i) {
        array.Add(i);
        if (capacities.empty() || capacities.back() != static_cast<int>(array.GetCapacity()))
            capacities.push_back(array.GetCapacity());
    }
    EXPECT_EQ(Numbers(capacities.begin(), capacities.begin() + 5), (Numbers{16, 24, 36, 54, 81}));
    EXPECT_EQ(capacities.back() - capacities.end()[-2], 4096);
    EXPECT_EQ(array.Last(), 19999);

    array.RemoveAt(3, 19997);
    qzArrayInt copy = array;
    EXPECT_EQ(copy.GetCapacity(), 3u);
    copy.Add(0);
    EXPECT_EQ(copy.GetCapacity(), 19u);
    copy.Alloc(50);
    EXPECT_EQ(copy.GetCapacity(), 50u);
    EXPECT_TRUE(copy.IsEmpty());
    copy = std::as_const(copy);
    EXPECT_EQ(copy.GetCapacity(), 50u);
    copy.Grow(0);
    EXPECT_EQ(copy.GetCapacity(), 50u);

    // Asking for no room grows an array that has none left, but not a string array.
    qzArrayInt full;
    full.Grow(0);
    EXPECT_EQ(full.GetCapacity(), 16u);
    full.Add(7, 16);
    full.Grow(0);
    EXPECT_EQ(full.GetCapacity(), 24u);
    qzArrayString strings;
    strings.Grow(0);
    EXPECT_EQ(strings.GetCapacity(), 0u);
}

TEST(Array, SortsAndBisects) {
    qzArrayInt array = {5, 1, 3, 1};
    EXPECT_EQ(array.Index(1, true), 3);
    array.Sort([](int* a, int* b) { return *a - *b; });
    array.Add(4, Difference);
    EXPECT_EQ(NumbersOf(array), (Numbers{1, 1, 3, 4, 5}));
    EXPECT_EQ(array.IndexForInsert(9, Difference), 5u);
    EXPECT_EQ(array.Index(2, Difference), qzNOT_FOUND);

    qzSortedArray<int> sorted(Difference);
    for (const int item : {3, 1, 2})
        sorted.Add(item);
    sorted.Remove(2);
    sorted.Remove(7);
    EXPECT_EQ(NumbersOf(sorted), (Numbers{1, 3}));
}

TEST(ObjectArray, OwnsOneCopyForEachSlot) {
    const auto token = std::make_shared<int>();
    {
        qzObjectArray<std::shared_ptr<int>> array;
        array.Add(token, 3);
        array.Insert(array[1], 4);
        array.RemoveAt(1, UINT_MAX);
        EXPECT_EQ(token.use_count(), 4);
        EXPECT_EQ(array.Index(array[2]), 2);
        EXPECT_EQ(array.Index(token), qzNOT_FOUND);

        auto copy = array;
        copy.RemoveAt(0, 2);
        array = copy;
        EXPECT_EQ(token.use_count(), 3);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(ArrayString, AutomaticSortingSurvivesCopiesAndIgnoresSort) {
    qzArrayString sorted(true);
    EXPECT_EQ((std::vector{sorted.Add("b"), sorted.Add("a"), sorted.Add("d")}),
              (std::vector{0u, 0u, 2u}));
    qzArrayString copy;
    copy = sorted;
    copy.Add("c");
    copy.Sort(true);
    EXPECT_EQ(TextsOf(copy), (Texts{"a", "b", "c", "d"}));
    EXPECT_EQ(copy.Index("c"), 2);
}

// Windows file names differ only in case, and a sorted list of them is searched without it.
TEST(ArrayString, SortedSearchHonoursCaseAndDirection) {
    qzArrayString sorted(true);
    for (const char* text : {"beta", "x", "Alpha", "x", "gamma", "x", "X"})
        sorted.Add(text);
    ASSERT_EQ(TextsOf(sorted), (Texts{"Alpha", "X", "beta", "gamma", "x", "x", "x"}));
    EXPECT_EQ(sorted.Index("alpha", false), 0);
    EXPECT_EQ(sorted.Index("GAMMA", false), 3);
    EXPECT_EQ(sorted.Index("x", false), 1);
    EXPECT_EQ(sorted.Index("x", false, true), 6);
    EXPECT_EQ(sorted.Index("x"), 4);
    EXPECT_EQ(sorted.Index("x", true, true), 6);
    EXPECT_EQ(sorted.Index("alpha"), qzNOT_FOUND);
    EXPECT_EQ(sorted.Index("delta", false), qzNOT_FOUND);

    sorted.Copy(sorted);
    EXPECT_EQ(sorted.GetCount(), 14u);
    EXPECT_EQ(sorted.Index("x", true, true), 13);
}

TEST(ArrayString, CopyAddsToTheStringsHeld) {
    qzArrayString many;
    for (unsigned length = 1; length <= 17; ++length)
        many.Add(qzString('m', length));
    for (const qzArrayString& source : {qzArrayString{"s"}, many}) {
        qzArrayString array = {"a", "b"};
        array.Copy(source);
        SCOPED_TRACE(source.GetCount());
        ASSERT_EQ(array.GetCount(), 2 + source.GetCount());
        const Texts texts = TextsOf(array);
        EXPECT_EQ(Texts(texts.begin(), texts.begin() + 2), (Texts{"a", "b"}));
        EXPECT_EQ(texts.back(), Text(source.Last()));
    }
}

TEST(ArrayString, SearchesSortsAndCompares) {
    qzArrayString array = {"x", "\xE9", "Bb", "x"};
    const qzArrayString original = array;
    EXPECT_EQ(array.Index("bb", false), 2);
    EXPECT_EQ(array.Index("bb"), qzNOT_FOUND);
    EXPECT_EQ(array.Index("x", true, true), 3);
    EXPECT_TRUE(array == original);

    array.Sort(true);
    EXPECT_EQ(TextsOf(array), (Texts{"\xE9", "x", "x", "Bb"}));
    EXPECT_FALSE(array == original);
    array.Sort([](const qzString& a, const qzString& b) -> int { return b.Len() - a.Len(); });
    const std::unique_ptr<qzString[]> copies(array.GetStringArray());
    EXPECT_EQ(Text(copies[0]), "Bb");
    EXPECT_NE(copies[0].c_str(), array[0].c_str());

    array.SetCount(2);
    EXPECT_EQ(TextsOf(array), (Texts{"", ""}));
    EXPECT_EQ(original[2].GetStringData()->refCount, 1);
}
