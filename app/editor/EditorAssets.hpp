#pragma once
// The named assets the editor fetches while it runs.

namespace fumenta {

// Registers, from the executable's embedded files, the textures "notes"
// (the note sprites) and "icons" (play and pause), the sounds "tap",
// "flick" and "slide" (hit sounds) and "none" (the silent song), and the
// font "editor" (16, "UmePlus P Gothic", plain). None is loaded before its
// first use. Once per engine run, before the Editor is made.
void RegisterEditorAssets();

} // namespace fumenta
