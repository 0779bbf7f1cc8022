/*
 * Drives the list, string list, hash tables and hash map through edits and compares them with a
 * standard container or with results worked out by hand. The random cases make each edit in the
 * container and in a model, then compare the two. Ownership is read from a counter that Counted
 * raises and lowers, so a missed delete shows as a wrong number. Next() moves a cursor kept in the
 * table, gives null at the end and then starts afresh, so KeysOf sees the whole table only if the
 * walk before it was finished.
 */
#include <qz/core/list.h>

#include <qz/core/hash.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>

#include "text_helpers.h"

using namespace qz::test;

namespace {

struct Counted : qzObject {
    explicit Counted(int& living) : living(++living) {}
    ~Counted() override { --living; }
    int& living;
};

std::vector<qzIntPtr> KeysOf(qzHashTable& table) {
    std::vector<qzIntPtr> keys;
    while (const qzNode* const node = table.Next())
        keys.push_back(node->GetKeyInteger());
    return keys;
}

} // namespace

TEST(List, RandomEditsAgreeWithAVectorInBothDirections) {
    std::mt19937 random(3);
    int items[8] = {};
    qzTypedList<int> list;
    std::vector<int*> model;
    for (int step = 0; step < 3000; ++step) {
        int* const item = &items[random() % 8];
        // The range takes in one index past the end, where Item() gives null, and it keeps the
        // divisor at 1 while the list is empty.
        const unsigned index = random() % (model.size() + 1);
        auto* const node = list.Item(index);
        const auto found = std::find(model.begin(), model.end(), item);
        ASSERT_EQ(list.IndexOf(item), found == model.end() ? qzNOT_FOUND : found - model.begin());
        switch (random() % 4) {
        case 0:
            list.Append(item);
            model.push_back(item);
            break;
        case 1:
            // A null node means the front: with three items, index 3 finds no node and the item
            // goes to position 0.
            list.Insert(node, item);
            model.insert(model.begin() + (node ? index : 0), item);
            break;
        case 2:
            if (list.DeleteObject(item))
                model.erase(found);
            break;
        default:
            if (node)
                model.erase(model.begin() + index);
            delete node;
        }
        ASSERT_EQ(std::vector<int*>(list.begin(), list.end()), model);
        ASSERT_EQ(list.GetCount(), model.size());
        ASSERT_EQ(list.IsEmpty() ? -1 : list.GetLast()->IndexOf(), int(model.size()) - 1);
    }
}

TEST(List, RefusesWhatDoesNotFitItsKeysOrIsNotItsOwn) {
    qzObject a, b;
    qzList keyed(qzKEY_STRING);
    qzNode* const node = keyed.Append(qzString("a"), &a);
    keyed.Append("b", &b);
    EXPECT_FALSE(keyed.Append(&a) || keyed.Append(5, &a) || keyed.Insert(&a));
    EXPECT_EQ(qzList(keyed).Find("b")->GetData(), &b);
    EXPECT_FALSE(keyed.Find("B") || keyed.Find(5));

    qzList plain;
    EXPECT_TRUE(plain.Append(5, &a));
    // The keyless list took key 5 with its first item but refuses 6 for a second, and it refuses a
    // node that belongs to the other list.
    EXPECT_FALSE(plain.Append(6, &a) || plain.Insert(node, &a) || plain.DeleteNode(node));
    EXPECT_EQ(keyed.GetCount() + plain.GetCount(), 3u);
}

TEST(List, DeletesItemsOnlyWhileItOwnsThem) {
    int living = 0;
    {
        qzList list;
        list.DeleteContents(true);
        for (int i = 0; i < 4; ++i)
            list.Append(new Counted(living));
        // A copy does not own, so clearing it leaves all four objects. DeleteNode() destroys one
        // and DetachNode() hands over the last undestroyed, which makes 3; deleting that by hand
        // leaves two for the list's destructor.
        qzList(list).Clear();
        list.DeleteNode(list.GetFirst());
        const std::unique_ptr<qzNode> detached(list.DetachNode(list.GetLast()));
        EXPECT_EQ(living, 3);
        delete detached->GetData();
    }
    EXPECT_EQ(living, 0);
}

TEST(List, AnItemMayRemoveItselfWhileItIsCleared) {
    struct Leaver : qzObject {
        explicit Leaver(qzList& list) : list(list) { list.Append(this); }
        // The item must already be off the list when its destructor runs; were it still there,
        // DeleteObject() would find it and delete it a second time.
        ~Leaver() override { EXPECT_FALSE(list.DeleteObject(this)); }
        qzList& list;
    };
    qzList list;
    list.DeleteContents(true);
    new Leaver(list);
    new Leaver(list);
    list.Clear();
}

TEST(StringList, KeepsItsOwnCopies) {
    qzStringList list("b", "\xE9", "a", nullptr);
    const qzStringList copy = list;
    list = *&list;
    list.Sort();
    // Bytes are ordered as unsigned: 0xE9 is 233 and comes after 'b' (98), where a signed char
    // would put it first.
    EXPECT_EQ(TextsOf(list), (Texts{"a", "b", "\xE9"}));
    EXPECT_TRUE(list.Delete("b"));
    EXPECT_FALSE(list.Delete("A") || list.Member("b"));
    EXPECT_TRUE(copy.Member("b"));
    EXPECT_STREQ(std::unique_ptr<char*[]>(copy.ListToArray())[2], "a");
}

TEST(HashTable, WalksBucketByBucketAndKeepsDuplicates) {
    qzObject first, second;
    qzHashTable table(qzKEY_INTEGER, 10);
    for (const int key : {14, 3, 13, -3, 2})
        table.Put(key, &first);
    table.Put(3, &second);
    // With 10 buckets, 3, 13, -3 and the second 3 share bucket 3 in the order they were put in,
    // between 2 in bucket 2 and 14 in bucket 4.
    EXPECT_EQ(KeysOf(table), (std::vector<qzIntPtr>{2, 3, 13, -3, 3, 14}));
    EXPECT_EQ(table.Delete(3), &first);
    EXPECT_EQ(table.Get(3), &second);

    table.Create(qzKEY_STRING);
    EXPECT_EQ(table.GetCount(), 0u);
    table.Put("ab", &first);
    EXPECT_EQ(table.Get("ab"), &first);
    EXPECT_EQ(table.Get("ba"), nullptr);
    // 255 + 1: the bytes count as unsigned; signed ones would add up to -1 + 1 = 0.
    EXPECT_EQ(qzHashTable::MakeKey("\xFF\x01"), 256);
}

TEST(HashTable, EntriesMayGoDuringAWalk) {
    qzObject object;
    qzHashTable table(qzKEY_INTEGER, 3);
    for (int key = 0; key < 12; ++key)
        table.Put(key, &object);
    int visits = 0;
    for (const qzNode* node; (node = table.Next()); ++visits) {
        // Deleting the entry just visited must not disturb the cursor, and the node is not to be
        // read afterwards.
        if (node->GetKeyInteger() % 4 != 3)
            table.Delete(node->GetKeyInteger());
    }
    EXPECT_EQ(visits, 12);
    EXPECT_EQ(KeysOf(table), (std::vector<qzIntPtr>{3, 7, 11}));

    table.Next();
    table.Clear();
    EXPECT_EQ(table.Next(), nullptr);
}

TEST(HashTable, OnlyTheOwnerDeletesObjects) {
    int living = 0;
    qzHashTable table;
    table.Put(1, new Counted(living));
    table.DeleteContents(true);
    table.Put(2, new Counted(living));
    table.Put(3, new Counted(living));
    EXPECT_EQ(qzHashTable(table).Get(2), table.Get(2));
    const std::unique_ptr<qzObject> taken(table.Delete(3));
    // Delete() hands object 3 to its caller undestroyed. Destroy() then deletes 1 and 2, although
    // 1 was put in before the table became the owner.
    EXPECT_EQ(living, 3);
    table.Destroy();
    EXPECT_EQ(living, 1);

    qzTypedHashTable<Counted> typed(qzKEY_INTEGER, 7);
    typed.DeleteContents(true);
    typed.Put(1, new Counted(living));
    typed.Put(8, new Counted(living));
    // Keys 1 and 8 share a bucket of the 7, so removing one must leave the other. This Delete()
    // does destroy the object, taking the count from 3 to 2.
    EXPECT_TRUE(typed.Delete(1) && typed.Get(8) && !typed.Get(1));
    EXPECT_EQ(living, 2);
}

TEST(HashTable, TheSmallTablesFindTheOldestPair) {
    qzHashTableLong numbers(3);
    qzStringHashTable strings(3);
    for (const int value : {1, 2}) {
        numbers.Put(-4, value);
        strings.Put(-4, qzString('x', value));
    }
    EXPECT_EQ(numbers.Delete(-4), 1);
    EXPECT_EQ(numbers.Get(-4), 2);
    EXPECT_EQ(numbers.Get(4), qzNOT_FOUND);
    EXPECT_TRUE(strings.Delete(-4));
    EXPECT_EQ(Text(strings.Get(-4)), "xx");

    bool found = true;
    strings.Destroy();
    strings.Put(1, "lost");
    strings.Get(1, &found);
    EXPECT_FALSE(found);
}

TEST(HashMap, RandomEditsAgreeWithAMap) {
    std::mt19937 random(4);
    qzHashMap<qzString, int> map(1);
    std::map<std::string, int> model;
    for (int step = 0; step < 3000; ++step) {
        const std::string key = std::to_string(random() % 500);
        if (random() % 3)
            ASSERT_EQ(++map[key.c_str()], ++model[key]);
        else
            ASSERT_EQ(map.erase(key.c_str()), model.erase(key));
    }
    const qzHashMap<qzString, int> copy = map;
    map.clear();
    std::map<std::string, int> walked;
    for (const auto& entry : copy)
        walked[Text(entry.first)] += entry.second;
    EXPECT_EQ(walked, model);
    EXPECT_EQ(copy.size(), model.size());
}

TEST(HashMap, GrowsToTheNextPrime) {
    qzHashMap<long, int> map(100);
    for (long key = 0; key < 164; ++key)
        map[key];
    EXPECT_EQ(map.bucket_count(), 193u);
    // 164 entries in 193 buckets are a load of just under 0.85; the 165th goes beyond it and the
    // table grows.
    map[-1];
    EXPECT_EQ(map.bucket_count(), 389u);
    EXPECT_EQ(_qzHashTableBase2::GetNextPrime(4294967291), 0u);
    EXPECT_EQ(_qzHashTableBase2::GetPreviousPrime(7), 1u);
    EXPECT_EQ(_qzHashTableBase2::GetPreviousPrime(8), 7u);
    // The published test value of this hash.
    EXPECT_EQ(qzStringHash()("The quick brown fox jumps over the lazy dog"), 0x519E91F5u);
}
