#include "engine/window/Input.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantInput.hpp"

namespace sorv::Input {

String TypedChars()
{
    const ISorvantInput* input = SorvantEngine::GetInput();
    return input ? input->getChars() : String();
}

} // namespace sorv::Input
