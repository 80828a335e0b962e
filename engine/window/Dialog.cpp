/*
 * Both public functions hand Choose a lambda that calls one get operation of the dialog component.
 * Choose tests the filters and the component, shows the window if there is one, and then passes on
 * the joined filter text and returns the operation's answer unchanged.
 */
#include "engine/window/Dialog.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/FilterList.hpp"
#include "engine/window/ISorvantDialog.hpp"
#include "engine/window/ISorvantWindow.hpp"

namespace sorv::Dialog {

namespace {

using E = SorvantEngine;

// The component's get operation for the filter text, or nothing.
template <class Get> Optional<FilePath> Choose(const Array<FileFilter>& filters, Get get)
{
    ISorvantDialog* dialog = E::GetDialog();
    // Tested before the window is shown, so a refused call changes nothing on screen.
    if (filters.empty() || !dialog)
    {
        return {};
    }
    if (ISorvantWindow* window = E::GetWindow())
    {
        window->show();
    }
    return get(*dialog, FilterList::Text(filters));
}

} // namespace

Optional<FilePath> ChooseOpenPath(const Array<FileFilter>& filters, const String& title, const String& initialFolder)
{
    // Capturing by reference works because Choose runs the lambda before it returns.
    return Choose(filters, [&](ISorvantDialog& dialog, const String& filter)
                  { return dialog.getOpenPath(title, filter, initialFolder); });
}

Optional<FilePath> ChooseSavePath(const Array<FileFilter>& filters, const String& title, const String& initialFolder)
{
    return Choose(filters, [&](ISorvantDialog& dialog, const String& filter)
                  { return dialog.getSavePath(title, filter, initialFolder); });
}

} // namespace sorv::Dialog
