/*
 * Forwards input questions to the engine's input component and answers with nothing typed or
 * pressed when there is none.
 */
#include "engine/window/Input.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantInput.hpp"

namespace sorv::Input {

String TypedChars()
{
    const ISorvantInput* input = SorvantEngine::GetInput();
    return input ? input->getChars() : String();
}

const KeyboardState& Keyboard()
{
    // Static because a reference to it is returned.
    static const KeyboardState allUp;
    const ISorvantInput* input = SorvantEngine::GetInput();
    return input ? input->getKeyboard() : allUp;
}

} // namespace sorv::Input
