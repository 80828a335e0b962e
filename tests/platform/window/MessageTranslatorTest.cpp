/*
 * Checks how window-system input events become window messages, and how the key table changes
 * along the way. Small helpers build the events; the fixture feeds them one at a time to a
 * translator that shares its key table with the test. Both the returned messages and the table are
 * then examined. The translator remembers held keys, the maximised state and touch contacts
 * between events, so the order of the calls within a test matters.
 */
#include "platform/window/MessageTranslator.hpp"

#include <gtest/gtest.h>

using namespace sorv::platform::window;

namespace {

// Scan codes are USB HID usages. A character of 0 stands for a key that gives none.
InputEvent Key(InputEventKind kind, std::uint16_t scanCode, char32_t character = 0, KeyModifiers modifiers = {})
{
    InputEvent event;
    event.kind = kind;
    event.scanCode = scanCode;
    event.keyCharacter = character;
    event.modifiers = modifiers;
    return event;
}

InputEvent Down(std::uint16_t scanCode, char32_t character = 0, KeyModifiers modifiers = {})
{
    return Key(InputEventKind::KeyDown, scanCode, character, modifiers);
}

InputEvent Up(std::uint16_t scanCode, char32_t character = 0, KeyModifiers modifiers = {})
{
    return Key(InputEventKind::KeyUp, scanCode, character, modifiers);
}

InputEvent Text(const char* utf8, KeyModifiers modifiers = {})
{
    InputEvent event;
    event.kind = InputEventKind::TextInput;
    event.text = utf8;
    event.modifiers = modifiers;
    return event;
}

InputEvent EventOf(InputEventKind kind)
{
    InputEvent event;
    event.kind = kind;
    return event;
}

constexpr KeyModifiers Control{false, true, false, false};
constexpr KeyModifiers LeftAlt{false, false, true, false};
// AltGr sets the same flag as Control, plus one that LeftAlt does not use. The translator has to
// tell it from both, since it must still type text.
constexpr KeyModifiers AltGr{false, true, false, true};

class MessageTranslatorTest : public ::testing::Test
{
protected:
    // The vector is new for each event, so its size counts that event's messages alone, while the
    // key table and the translator's state carry on to the next call.
    std::vector<WindowMessage> translate(const InputEvent& event)
    {
        std::vector<WindowMessage> out;
        m_translator.translate(event, m_area, out);
        return out;
    }

    // The typed characters that the events make, in order.
    std::u16string typed(std::initializer_list<InputEvent> events)
    {
        std::u16string units;
        for (const InputEvent& event : events)
        {
            for (const WindowMessage& message : translate(event))
            {
                // Other kinds are dropped from the result, but their events have still changed the
                // key table and the translator's state.
                if (message.kind == MessageKind::Char)
                {
                    units.push_back(message.unit);
                }
            }
        }
        return units;
    }

    // Must be declared before the translator, which is built from it: members are initialised in
    // the order of declaration.
    KeyStateTable m_keys;
    MessageTranslator m_translator{m_keys};
    // The client area starts at (100, 50) on the screen and is 800 by 600; the touch test computes
    // with these numbers.
    ClientArea m_area{100, 50, 800, 600};
};

TEST_F(MessageTranslatorTest, EitherShiftKeepsItsSideAndTheGenericShiftDownWhileEitherIs)
{
    // 0xE1 is the left Shift and 0xE5 the right. The table keeps them apart as 0xA0 and 0xA1, next
    // to the generic 0x10.
    const auto message = translate(Down(0xE1));
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0].kind, MessageKind::KeyDown);
    EXPECT_EQ(message[0].virtualKey, 0x10) << "key messages carry the generic code";
    EXPECT_TRUE(m_keys.isDown(0xA0));
    EXPECT_FALSE(m_keys.isDown(0xA1));
    EXPECT_TRUE(m_keys.isDown(0x10));

    // The right Shift goes down before the left is released, so the generic code must not simply
    // follow the latest event.
    translate(Down(0xE5));
    translate(Up(0xE1));
    EXPECT_FALSE(m_keys.isDown(0xA0));
    EXPECT_TRUE(m_keys.isDown(0xA1));
    EXPECT_TRUE(m_keys.isDown(0x10)) << "the right Shift still holds it";

    translate(Up(0xE5));
    EXPECT_FALSE(m_keys.isDown(0x10));
}

TEST_F(MessageTranslatorTest, KeypadAndMainRowDigitsAreDifferentKeys)
{
    // Keypad 1 is 0x61 and main-row 1 is 0x31, though both keys stand for the same digit.
    translate(Down(0x59));
    EXPECT_TRUE(m_keys.isDown(0x61));
    EXPECT_FALSE(m_keys.isDown(0x31));
    translate(Down(0x1E, U'1'));
    EXPECT_TRUE(m_keys.isDown(0x31));
}

TEST_F(MessageTranslatorTest, KeysMakeTheControlCharactersThatTheWindowSystemDoesNotType)
{
    // Backspace, Tab, Enter, keypad Enter and Escape, in that order; both Enter keys give a
    // carriage return.
    EXPECT_EQ(typed({Down(0x2A), Down(0x2B), Down(0x28), Down(0x58), Down(0x29)}), u"\b\t\r\r\x1b");
    // Control with a letter gives the letter's place in the alphabet: a is 1, z is 26.
    EXPECT_EQ(typed({Down(0x04, U'a', Control), Down(0x1D, U'z', Control)}), std::u16string({1, 26}));
    // A held Backspace repeats its character, as typing does.
    InputEvent repeat = Down(0x2A);
    repeat.repeat = true;
    EXPECT_EQ(typed({repeat}), u"\b");
    // A plain letter types through the text event, not through the key.
    EXPECT_EQ(typed({Down(0x04, U'a')}), u"");
}

TEST_F(MessageTranslatorTest, TextArrivesAsUtf16UnitsInOrder)
{
    // Characters of one, two, three and four UTF-8 bytes. The last lies beyond U+FFFF and becomes
    // the surrogate pair D83C DFB5, so four events give five units.
    EXPECT_EQ(typed({Text("a"), Text("\xC3\xA9"), Text("\xE3\x81\x82"), Text("\xF0\x9F\x8E\xB5")}),
              u"a\u00e9\u3042\U0001F3B5");
    // Control characters reach the window only from the keys.
    EXPECT_EQ(typed({Text("\x7f\x01x")}), u"x");
}

TEST_F(MessageTranslatorTest, MalformedTextTypesOneReplacementPerBadSubpartAsFileTextReads)
{
    // A bad subpart is the longest start of a valid character. E3 81 could still have become one,
    // so both bytes share one replacement; after ED, A0 is not allowed, so ED, A0 and 80 give one
    // each.
    const struct
    {
        // The literal with a letter after its bytes is split in two, as "\x81a" would be read as a
        // single hexadecimal escape.
        const char* utf8;
        std::u16string units;
    } cases[] = {
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong: neither byte can start a character
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xE3\x81"
         "a",
         u"\uFFFD"
         "a"}, // cut short, then a letter
        {"\xC3", u"\uFFFD"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(typed({Text(c.utf8)}), c.units) << c.utf8;
    }
}

TEST_F(MessageTranslatorTest, AltMakesSystemKeysThatTypeNothingButAltGrTypes)
{
    // Like Shift, the left Alt key reports its generic code in the message, here 0x12.
    const auto alt = translate(Down(0xE2, 0, LeftAlt));
    ASSERT_EQ(alt.size(), 1u);
    EXPECT_EQ(alt[0].kind, MessageKind::SysKeyDown);
    EXPECT_EQ(alt[0].virtualKey, 0x12);

    const auto altX = translate(Down(0x1B, U'x', LeftAlt));
    ASSERT_EQ(altX.size(), 1u);
    EXPECT_EQ(altX[0].kind, MessageKind::SysKeyDown);
    EXPECT_EQ(typed({Text("x", LeftAlt)}), u"");

    // 0x43 is F10, which makes a system key even without Alt.
    const auto f10 = translate(Down(0x43));
    EXPECT_EQ(f10[0].kind, MessageKind::SysKeyDown);
    // This event carries no modifiers, so the system kind cannot come from the event's Alt flag.
    EXPECT_EQ(translate(Up(0xE2))[0].kind, MessageKind::SysKeyUp) << "releasing Alt itself";

    EXPECT_EQ(translate(Down(0x14, U'q', AltGr))[0].kind, MessageKind::KeyDown);
    EXPECT_EQ(typed({Text("@", AltGr)}), u"@");
}

TEST_F(MessageTranslatorTest, MouseButtonsSetTheirVirtualKeys)
{
    struct Case
    {
        MouseButton button;
        std::uint8_t virtualKey;
        MessageKind down;
        MessageKind up;
    };
    // X1 and X2 share their message kinds; in this table only the virtual key tells them apart.
    for (const Case& c : {Case{MouseButton::Left, 0x01, MessageKind::LButtonDown, MessageKind::LButtonUp},
                          Case{MouseButton::Right, 0x02, MessageKind::RButtonDown, MessageKind::RButtonUp},
                          Case{MouseButton::Middle, 0x04, MessageKind::MButtonDown, MessageKind::MButtonUp},
                          Case{MouseButton::X1, 0x05, MessageKind::XButtonDown, MessageKind::XButtonUp},
                          Case{MouseButton::X2, 0x06, MessageKind::XButtonDown, MessageKind::XButtonUp}})
    {
        InputEvent event = EventOf(InputEventKind::MouseButtonDown);
        event.button = c.button;
        EXPECT_EQ(translate(event).at(0).kind, c.down);
        EXPECT_TRUE(m_keys.isDown(c.virtualKey));
        event.kind = InputEventKind::MouseButtonUp;
        EXPECT_EQ(translate(event).at(0).kind, c.up);
        EXPECT_FALSE(m_keys.isDown(c.virtualKey));
    }
}

TEST_F(MessageTranslatorTest, WheelNotchesBecomeWheelDeltas)
{
    InputEvent wheel = EventOf(InputEventKind::MouseWheel);
    wheel.wheelY = -2;
    wheel.wheelX = 1;
    // One notch is 120 units with its sign kept: -2 gives -240. An event with both axes makes two
    // messages, the vertical one first.
    const auto messages = translate(wheel);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].kind, MessageKind::MouseWheel);
    EXPECT_EQ(messages[0].wheelDelta, -240);
    EXPECT_EQ(messages[1].kind, MessageKind::MouseHWheel);
    EXPECT_EQ(messages[1].wheelDelta, 120);
}

TEST_F(MessageTranslatorTest, FocusLossReleasesEveryKeyAndButton)
{
    translate(Down(0x04, U'a'));
    InputEvent button = EventOf(InputEventKind::MouseButtonDown);
    translate(button);
    const auto messages = translate(EventOf(InputEventKind::FocusLost));
    // The focus message is the only one: the held keys are released in the table without key-up
    // messages.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::KillFocus);
    EXPECT_FALSE(m_keys.isDown(0x41));
    EXPECT_FALSE(m_keys.isDown(0x01));
}

TEST_F(MessageTranslatorTest, SizeChangesReportTheirKind)
{
    InputEvent size = EventOf(InputEventKind::SizeChanged);
    size.x = 1024;
    size.y = 768;
    // The order of these events is the test: the same size event reads as Restored here and as
    // Maximized once the window has been maximised.
    auto messages = translate(size);
    EXPECT_EQ(messages.at(0).sizeKind, SizeKind::Restored);
    EXPECT_EQ(messages[0].width, 1024);
    EXPECT_EQ(translate(EventOf(InputEventKind::Minimized)).at(0).sizeKind, SizeKind::Minimized);
    EXPECT_EQ(translate(EventOf(InputEventKind::Maximized)).at(0).sizeKind, SizeKind::Maximized);
    EXPECT_EQ(translate(size).at(0).sizeKind, SizeKind::Maximized) << "a maximised window's size change";
    EXPECT_EQ(translate(EventOf(InputEventKind::Restored)).at(0).sizeKind, SizeKind::Restored);
}

TEST_F(MessageTranslatorTest, TouchMessagesCarryEveryContactWithTheChangedOneFlagged)
{
    // Finger positions are fractions of the client area: 0.5 of 800 is 400 and 0.25 of 600 is 150,
    // to which the area's screen origin is added.
    InputEvent finger = EventOf(InputEventKind::FingerDown);
    finger.fingerId = 77;
    finger.fingerX = 0.5f;
    finger.fingerY = 0.25f;
    translate(finger);
    finger.fingerId = 88;
    finger.fingerX = 0.0f;
    // Contacts stay in the order they landed. The first finger has not moved, yet it is listed
    // again, flagged as Move.
    const auto second = translate(finger);
    ASSERT_EQ(second.at(0).touches.size(), 2u);
    EXPECT_EQ(second[0].touches[0].flags, TouchFlags::Move);
    EXPECT_EQ(second[0].touches[1].flags, TouchFlags::Down);
    // Hundredths of a screen pixel: the client area starts at (100, 50).
    EXPECT_EQ(second[0].touches[0].x, (100 + 400) * 100);
    EXPECT_EQ(second[0].touches[0].y, (50 + 150) * 100);
    EXPECT_NE(second[0].touches[0].id, second[0].touches[1].id);

    // The message for the lift still lists the lifted contact, flagged Up; only the next message
    // leaves it out.
    finger.kind = InputEventKind::FingerUp;
    const auto lifted = translate(finger);
    ASSERT_EQ(lifted.at(0).touches.size(), 2u);
    EXPECT_EQ(lifted[0].touches[1].flags, TouchFlags::Up);
    finger.fingerId = 77;
    finger.kind = InputEventKind::FingerMotion;
    EXPECT_EQ(translate(finger).at(0).touches.size(), 1u) << "the lifted contact is gone";
}

} // namespace
