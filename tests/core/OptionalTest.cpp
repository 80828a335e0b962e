/*
 * Tests Optional as a holder that has a live value only while it is not empty. Copies, moves and
 * resets are watched from outside, through the use count of a shared pointer and the address of a
 * string's storage. The rest covers the exception for an empty read, the text form and equality.
 */
#include "engine/core/Optional.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace sorv;

TEST(Optional, ReadingAnEmptyOneThrowsOurLogicError)
{
    const Optional<String> empty;
    EXPECT_FALSE(empty.hasValue());
    // Caught as std::logic_error and then cast, which shows that our exception type derives from
    // it.
    try
    {
        (void)empty.value();
        FAIL() << "no exception";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_NE(dynamic_cast<const bad_optional_access*>(&error), nullptr);
        EXPECT_STREQ(error.what(), "bad Optional access");
    }
}

TEST(Optional, HoldsNoValueWhileEmptyAndDestroysItOnce)
{
    // The shared pointer's use count shows every live copy of the value.
    auto tracked = std::make_shared<int>(7);
    {
        Optional<std::shared_ptr<int>> slot;
        EXPECT_EQ(tracked.use_count(), 1);
        slot = tracked;
        EXPECT_EQ(tracked.use_count(), 2);
        slot = tracked; // assigns to the held value, does not construct a second
        EXPECT_EQ(tracked.use_count(), 2);
        Optional<std::shared_ptr<int>> copy = slot;
        EXPECT_EQ(tracked.use_count(), 3);
        copy.reset();
        EXPECT_FALSE(copy.hasValue());
        EXPECT_EQ(tracked.use_count(), 2);
        // The emptied copy gets a value again (count 3), then emptying slot destroys its own (back
        // to 2).
        copy = slot;
        slot = Optional<std::shared_ptr<int>>();
        EXPECT_FALSE(slot.hasValue());
        EXPECT_EQ(tracked.use_count(), 2);
    }
    EXPECT_EQ(tracked.use_count(), 1);
}

TEST(Optional, AssignmentFromATemporaryMovesIt)
{
    Optional<String> text;
    String source(u"a long enough text to live on the heap");
    // An unchanged address shows that the buffer was handed over. The text must be long, since a
    // short one may be stored inside the string object and would change its address.
    const char16_t* storage = source.data();
    text = std::move(source);
    EXPECT_EQ(text.value().data(), storage);
    String second(u"another text that also lives on the heap");
    storage = second.data();
    text = std::move(second);
    EXPECT_EQ(text.value().data(), storage);
    EXPECT_EQ(text.value(), u"another text that also lives on the heap");
}

TEST(Optional, TextForm)
{
    EXPECT_EQ(Format(Optional<uint32>(5u)), u"Optional 5");
    EXPECT_EQ(Format(Optional<uint32>()), u"none");
    EXPECT_EQ(Format(Optional<String>(String(u"S-1-5"))), u"Optional S-1-5");
}

TEST(Optional, Equality)
{
    EXPECT_EQ(Optional<int32>(), Optional<int32>());
    EXPECT_EQ(Optional<int32>(3), Optional<int32>(3));
    EXPECT_FALSE(Optional<int32>(3) == Optional<int32>(4));
    // A held 0 is not the same as no value.
    EXPECT_FALSE(Optional<int32>() == Optional<int32>(0));
}
