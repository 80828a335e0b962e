/*
 * Answers questions about the window from a WindowState copy and forwards changes to the window
 * component. The getters build on GetState, which gives a default state when there is no
 * component; the operations then do nothing.
 */
#include "engine/window/Window.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/WindowPlacement.hpp"

namespace sorv::Window {

namespace {

ISorvantWindow* Component()
{
    return SorvantEngine::GetWindow();
}

} // namespace

WindowState GetState()
{
    ISorvantWindow* window = Component();
    return window ? window->getState() : WindowState{};
}

sorv::Size Size()
{
    return GetState().clientSize;
}

int32 Width()
{
    return Size().x;
}

int32 Height()
{
    return Size().y;
}

Rect ClientRect()
{
    // Read once, so that width and height come from the same state.
    const sorv::Size size = Size();
    return {0, 0, size.x, size.y};
}

Point Center()
{
    const sorv::Size size = Size();
    return {size.x / 2, size.y / 2};
}

double AspectRatio()
{
    const sorv::Size size = Size();
    // The cast keeps the fraction: 1280 x 720 gives about 1.78, not 1.
    return static_cast<double>(size.x) / size.y;
}

String GetTitle()
{
    return GetState().title;
}

void SetTitle(const String& title)
{
    if (ISorvantWindow* window = Component())
    {
        window->setTitle(title);
    }
}

void Resize(int32 width, int32 height, bool centering)
{
    if (ISorvantWindow* window = Component())
    {
        window->resize({width, height}, centering);
    }
}

void CenterInWorkArea()
{
    ISorvantWindow* window = Component();
    if (!window)
    {
        return;
    }
    const WindowState state = window->getState();
    if (!state.fullscreen)
    {
        // The position is worked out from the copied state's screen, taskbar and window sizes.
        window->setPos(CenteredInWorkArea(state));
    }
}

bool IsFocused()
{
    return GetState().focused;
}

bool IsMaximized()
{
    return GetState().maximized;
}

bool IsWindowed()
{
    return !GetState().fullscreen;
}

bool HasFrame()
{
    // windowType is tested bit by bit: 6 answers true here and in IsSizeable, 2 only here.
    return (GetState().windowType & 2) != 0;
}

bool IsSizeable()
{
    return (GetState().windowType & 4) != 0;
}

} // namespace sorv::Window
