/*
 * Pins both lists to indexes counted from 1 up to Count(). An index outside that range is ignored
 * by Remove but makes List and SetList throw std::out_of_range, so a caller may remove blindly but
 * must check before reading or writing.
 */
#include "core/TypedLists.h"

#include <gtest/gtest.h>

using app::BooleanList;
using app::IntegerList;

TEST(IntegerList, RemoveMovesLaterItemsDown) {
    IntegerList list;
    for (int v : {5, 7, 9}) list.Add(v);
    list.Remove(2);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.List(1), 5);
    EXPECT_EQ(list.List(2), 9);
}

TEST(IntegerList, RemoveOutOfRangeIsIgnored) {
    IntegerList list;
    list.Remove(1);  // empty list
    for (int v : {1, 2, 3}) list.Add(v);
    // With three items, 0 and 4 lie just outside both ends of the range.
    for (int index : {0, 4, -1}) {
        list.Remove(index);
        ASSERT_EQ(list.Count(), 3) << index;
    }
    EXPECT_EQ(list.List(3), 3);
}

TEST(IntegerList, RemovingTheLastItemThenAddingStartsAtOne) {
    IntegerList list;
    list.Add(42);
    list.Remove(1);
    EXPECT_EQ(list.Count(), 0);
    list.Add(8);
    EXPECT_EQ(list.List(1), 8);
}

TEST(IntegerList, OutOfRangeReadOrWriteThrows) {
    IntegerList list;
    EXPECT_THROW(list.List(1), std::out_of_range);
    list.Add(3);
    EXPECT_THROW(list.List(0), std::out_of_range);
    EXPECT_THROW(list.List(2), std::out_of_range);
    // The index comes first: with one item, index 2 throws, whereas swapped arguments would
    // quietly write to item 1.
    EXPECT_THROW(list.SetList(2, 1), std::out_of_range);
    list.SetList(1, -7);
    EXPECT_EQ(list.List(1), -7);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(BooleanList, BehavesLikeTheIntegerList) {
    BooleanList flags;
    flags.Add(true);
    flags.Add(false);
    flags.Add(true);
    flags.Remove(1);
    ASSERT_EQ(flags.Count(), 2);
    EXPECT_FALSE(flags.List(1));
    EXPECT_TRUE(flags.List(2));
    flags.SetList(1, true);
    EXPECT_TRUE(flags.List(1));
    EXPECT_THROW(flags.List(3), std::out_of_range);
}
