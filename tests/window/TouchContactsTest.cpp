/*
 * Checks how TouchContacts picks the primary contact and converts positions. Each record() call
 * stands for one touch message and replaces the contact list, while the choice of primary carries
 * over from message to message.
 */
#include "engine/window/TouchContacts.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using platform::window::TouchInput;
using platform::window::TouchFlags::Down;
using platform::window::TouchFlags::Move;
using platform::window::TouchFlags::Up;

namespace {

TouchInput Contact(uint32 id, uint32 flags, int32 x = 0, int32 y = 0)
{
    return {x, y, id, flags};
}

// Sends one message to the given contacts object and returns the primary after it. Calls on the
// same object build on each other, so their order matters.
Optional<uint32> PrimaryAfter(TouchContacts& contacts, std::initializer_list<TouchInput> inputs)
{
    const std::vector<TouchInput> list(inputs);
    contacts.record(list.data(), static_cast<uint32>(list.size()), {0, 0});
    return contacts.view().primaryId;
}

TEST(TouchContactsTest, TheFirstContactNotLiftingBecomesPrimaryAndOnlyItsOwnLiftClearsIt)
{
    TouchContacts contacts;
    EXPECT_FALSE(PrimaryAfter(contacts, {Contact(1, Up)}).hasValue()) << "a lift never becomes primary";
    // Contact 1 is lifting and is passed over; of the two that are down, 2 comes first in the
    // list.
    EXPECT_EQ(PrimaryAfter(contacts, {Contact(1, Up), Contact(2, Down), Contact(3, Down)}), Optional<uint32>(2u));
    EXPECT_EQ(PrimaryAfter(contacts, {Contact(2, Move), Contact(3, Move)}), Optional<uint32>(2u));
    // Another finger leaving keeps the primary contact.
    EXPECT_EQ(PrimaryAfter(contacts, {Contact(2, Move), Contact(3, Up)}), Optional<uint32>(2u));
    EXPECT_FALSE(PrimaryAfter(contacts, {Contact(2, Up)}).hasValue());
    // With the primary gone, the next contact that is down takes over.
    EXPECT_EQ(PrimaryAfter(contacts, {Contact(2, Up), Contact(4, Move)}), Optional<uint32>(4u));
}

TEST(TouchContactsTest, PositionsComeInHundredthsOfAScreenPixel)
{
    TouchContacts contacts;
    const TouchInput inputs[] = {Contact(9, Down, 12399, -150)};
    // The last argument is the client area's origin on the screen. 12399 / 100 gives 123 and -150
    // / 100 gives -1; less the origin that is 123 - 100 = 23 and -1 + 10 = 9.
    contacts.record(inputs, 1, {100, -10});
    const TouchContactsView view = contacts.view();
    ASSERT_EQ(view.contacts.size(), 1u);
    EXPECT_EQ(view.contacts[0].screenPos, (Point{123, -1})) << "truncated toward zero";
    EXPECT_EQ(view.contacts[0].clientPos, (Point{23, 9}));
    EXPECT_EQ(view.contacts[0].id, 9u);

    contacts.record(nullptr, 0, {0, 0});
    EXPECT_TRUE(contacts.view().contacts.empty()) << "each message replaces the contacts";
}

} // namespace
