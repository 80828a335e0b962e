/*
 * Answers whether a key went down, is held or went up by comparing its state in the previous and
 * current frame. The three queries share one lookup, which takes the input component's snapshot
 * and picks the record that the key's device, user index and code select.
 */
#include "engine/window/Key.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantInput.hpp"

namespace sorv {

namespace {

bool Bit(uint32 word, uint8 code)
{
    // The mask keeps the shift below the word's 32 bits, where a larger one would be undefined;
    // code 33 therefore reads bit 1.
    return ((word >> (code & 31)) & 1) != 0;
}

KeyTransition Current(const Key& key)
{
    const ISorvantInput* input = SorvantEngine::GetInput();
    if (!input)
    {
        return {};
    }
    return KeyTransitionOf(key, input->getKeyboard(), input->getGamepads(), input->getXInput());
}

} // namespace

KeyTransition KeyTransitionOf(const Key& key, const KeyboardState& keyboard, const Array<GamepadState>& gamepads,
                              const XInputState& xinput)
{
    switch (key.device)
    {
    case Key::KeyboardAndMouse:
        // No range check is needed: a uint8 code cannot exceed the 256 entries.
        return {keyboard.previous[key.code] != 0, keyboard.now[key.code] != 0};
    case Key::Gamepad:
    {
        if (key.userIndex == Key::NoDevice || key.userIndex >= gamepads.size())
        {
            return {};
        }
        const GamepadState& pad = gamepads[key.userIndex];
        // Hat codes keep the direction in their low two bits: 0x81 & 3 is 1, right.
        if (key.code & Key::PovCode)
        {
            return {pad.povPrevious[key.code & 3], pad.povNow[key.code & 3]};
        }
        return {Bit(pad.previousButtons, key.code), Bit(pad.info.buttons, key.code)};
    }
    case Key::XInput:
    {
        if (key.userIndex == Key::NoDevice || key.userIndex >= xinput.controllers.size())
        {
            return {};
        }
        const XInputController& controller = xinput.controllers[key.userIndex];
        return {Bit(controller.previousButtons, key.code), Bit(controller.state.buttons, key.code)};
    }
    default:
        return {};
    }
}

bool Key::wentDown() const
{
    const KeyTransition t = Current(*this);
    return !t.previous && t.now;
}

bool Key::isHeld() const
{
    return Current(*this).now;
}

bool Key::wentUp() const
{
    const KeyTransition t = Current(*this);
    return t.previous && !t.now;
}

} // namespace sorv
