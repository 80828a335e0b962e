// The process start: the first thread becomes the engine's UI thread and
// runs the editor's Main on the application thread.
#include "app/editor/Main.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "engine/startup/EngineMain.hpp"

int main()
{
    return sorv::RunEngine(sorv::DefaultComponents(), fumenta::Main);
}
