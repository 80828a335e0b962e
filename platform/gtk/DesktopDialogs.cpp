/*
 * Forwards dialog requests to the backend inside the GTK module, fetched through the link on each
 * call and not kept here. A request opens the module if need be; closing does not. Without a
 * module each request returns its own failure value, so callers need no separate check. Both
 * factories wrap the same class and differ in whose link they use and how long the result lives.
 */
#include "platform/gtk/DesktopDialogs.hpp"

#include "platform/dialogs/MessageBoxStyle.hpp"
#include "platform/gtk/GtkModule.hpp"
#include "platform/gtk/GtkModuleLink.hpp"

namespace sorv::platform::dialogs {

namespace {

// Hands each request on to the module's dialogs, the module opened by the
// first.
class ModuleDialogs final : public DialogBackend
{
public:
    explicit ModuleDialogs(gtk::GtkModuleLink& module) : m_module(module) {}

    // Asking this opens the module too, so it can cost as much as a first request.
    bool available() override
    {
        DialogBackend* dialogs = moduleDialogs();
        return dialogs && dialogs->available();
    }

    // The int result has no empty state, so a missing module is told by Failed where the other
    // dialogs give nullopt.
    int messageBox(const MessageBoxRequest& request) override
    {
        DialogBackend* dialogs = moduleDialogs();
        return dialogs ? dialogs->messageBox(request) : MessageBoxId::Failed;
    }

    std::optional<std::string> openFile(const FileDialogRequest& request) override
    {
        DialogBackend* dialogs = moduleDialogs();
        return dialogs ? dialogs->openFile(request) : std::nullopt;
    }

    std::optional<std::string> saveFile(const FileDialogRequest& request) override
    {
        DialogBackend* dialogs = moduleDialogs();
        return dialogs ? dialogs->saveFile(request) : std::nullopt;
    }

    std::optional<std::string> chooseFolder(const FolderDialogRequest& request) override
    {
        DialogBackend* dialogs = moduleDialogs();
        return dialogs ? dialogs->chooseFolder(request) : std::nullopt;
    }

    // The request goes on as a mutable reference: what the module's dialog changes in it reaches
    // the caller.
    std::optional<std::uint32_t> chooseColor(ColorDialogRequest& request) override
    {
        DialogBackend* dialogs = moduleDialogs();
        return dialogs ? dialogs->chooseColor(request) : std::nullopt;
    }

    std::optional<FontDialogAnswer> chooseFont(const FontDialogRequest& request) override
    {
        DialogBackend* dialogs = moduleDialogs();
        return dialogs ? dialogs->chooseFont(request) : std::nullopt;
    }

    void closeOpen() override
    {
        // Nothing can be open before the module is: it is not opened for this.
        if (const gtk::ModuleTable* table = m_module.tableIfOpen())
        {
            table->dialogs().closeOpen();
        }
    }

private:
    // Null when the link gives no table. The backend is borrowed from the table and not freed
    // here.
    DialogBackend* moduleDialogs()
    {
        const gtk::ModuleTable* table = m_module.table();
        return table ? &table->dialogs() : nullptr;
    }

    gtk::GtkModuleLink& m_module;
};

} // namespace

DialogBackend& DesktopDialogs()
{
    // Built on the first call and kept until the process exits, so callers may hold the reference.
    static ModuleDialogs dialogs(gtk::ProcessGtkModule());
    return dialogs;
}

std::unique_ptr<DialogBackend> CreateModuleDialogs(gtk::GtkModuleLink& module)
{
    return std::make_unique<ModuleDialogs>(module);
}

} // namespace sorv::platform::dialogs
