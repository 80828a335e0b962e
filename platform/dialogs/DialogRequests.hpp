#pragma once
// What the engine asks of a message box or a dialog, and what a dialog
// answers. Texts and paths are UTF-8; colours are 0x00BBGGRR values, as the
// engine's callers keep them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sorv::platform::dialogs {

struct MessageBoxRequest
{
    std::string caption;
    std::string text; // shown as it stands
    std::uint32_t style = 0;
};

struct FileFilterEntry
{
    std::string description;
    // Patterns separated by ";" ("*.jpg;*.jpeg"); "*.*" matches every file.
    std::string patterns;

    friend bool operator==(const FileFilterEntry&, const FileFilterEntry&) = default;
};

// The owner window of a dialog: the X11 window the dialog stays above, 0
// for none.
using OwnerWindow = std::uint64_t;

struct FileDialogRequest
{
    std::string title; // "" gives the dialog's own
    std::vector<FileFilterEntry> filters;
    std::string initialFolder; // "" leaves the choice to the dialog
    OwnerWindow owner = 0;
};

struct FolderDialogRequest
{
    std::string initialFolder; // absolute, or "" for the dialog's own choice
};

inline constexpr std::size_t CustomColorCount = 16;
using CustomColors = std::array<std::uint32_t, CustomColorCount>;

struct ColorDialogRequest
{
    OwnerWindow owner = 0;
    // The dialog's sixteen custom colours; it may change them.
    CustomColors customColors{};
};

struct FontDialogRequest
{
    OwnerWindow owner = 0;
    std::string face;
    std::int32_t pixelHeight = 16;
};

struct FontDialogAnswer
{
    std::string face;
    std::int32_t pointSizeTenths = 0;
    std::int32_t weight = 400; // 100 (thin) to 900 (black); 700 is bold
    bool italic = false;
};

} // namespace sorv::platform::dialogs
