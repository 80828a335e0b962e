#pragma once
// The window's public functions (application thread): each reads the
// window component's state or forwards to one of its operations.

#include "engine/core/Point.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Size.hpp"
#include "engine/core/String.hpp"
#include "engine/window/WindowState.hpp"

namespace sorv::Window {

WindowState GetState();
Size Size();
int32 Width();
int32 Height();
// {0, 0, client width, client height}.
Rect ClientRect();
// The client area's centre, by integer division.
Point Center();
double AspectRatio();
String GetTitle();
void SetTitle(const String& title);
void Resize(int32 width, int32 height, bool centering);
// Nothing in full screen.
void CenterInWorkArea();
bool IsFocused();
bool IsMaximized();
bool IsWindowed();
bool HasFrame();
bool IsSizeable();

} // namespace sorv::Window
