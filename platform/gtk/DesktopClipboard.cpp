#include "platform/gtk/DesktopClipboard.hpp"

#include "platform/gtk/GtkModule.hpp"
#include "platform/gtk/GtkModuleLink.hpp"
#include "platform/window/X11ClipboardWatch.hpp"

#include <SDL2/SDL.h>

namespace sorv::platform::window {

namespace {

// SDL answers the requests for the text it offers while GTK waits.
void AnswerForSDL()
{
    SDL_PumpEvents();
}

class DesktopClipboard final : public ClipboardBackend
{
public:
    explicit DesktopClipboard(gtk::GtkModuleLink& module) : m_module(module) {}

    bool hasText() override
    {
        gtk::SessionClipboard* clipboard = sdlHoldsTheClipboard() ? nullptr : openClipboard();
        return clipboard ? clipboard->hasText() : SDL_HasClipboardText() == SDL_TRUE;
    }

    bool hasImage() override
    {
        gtk::SessionClipboard* clipboard = openClipboard();
        return clipboard && clipboard->hasImage();
    }

    bool hasFileList() override
    {
        gtk::SessionClipboard* clipboard = openClipboard();
        return clipboard && clipboard->hasFileList();
    }

    std::string text() override
    {
        if (gtk::SessionClipboard* clipboard = sdlHoldsTheClipboard() ? nullptr : openClipboard())
        {
            return clipboard->text();
        }
        std::string text;
        if (char* held = SDL_GetClipboardText())
        {
            text = held;
            SDL_free(held);
        }
        return text;
    }

    ClipboardImage image(std::int32_t maxSide) override
    {
        gtk::SessionClipboard* clipboard = openClipboard();
        return clipboard ? clipboard->image(maxSide) : ClipboardImage();
    }

    std::vector<std::string> fileList() override
    {
        gtk::SessionClipboard* clipboard = openClipboard();
        return clipboard ? clipboard->fileList() : std::vector<std::string>();
    }

    void setText(const std::string& text) override
    {
        if (SDL_SetClipboardText(text.c_str()) != 0)
        {
            return;
        }
        // Sends SDL's claim on to the server, so that the watch counts it.
        SDL_PumpEvents();
        m_sdlHolds = true;
        m_sdlHoldsAt = m_watch.changes();
    }

    void setImage(const ClipboardImage& image) override
    {
        if (gtk::SessionClipboard* clipboard = openClipboard())
        {
            clipboard->setImage(image);
        }
    }

    void clear() override
    {
        if (gtk::SessionClipboard* clipboard = openClipboard())
        {
            clipboard->clear();
        }
        else
        {
            SDL_SetClipboardText("");
        }
    }

    // Watched apart from GTK, which takes a good part of a second to open
    // and so opens only when an image or a file list is asked for.
    std::uint32_t changeCount() override { return m_watch.changes(); }

    // Every turn: never opens the module, only serves a session already open.
    void processEvents() override
    {
        if (const gtk::ModuleTable* table = m_module.tableIfOpen())
        {
            table->processPendingEvents();
        }
    }

private:
    // GTK's clipboard, the module and its session opened on first use; null
    // without either or without a display.
    gtk::SessionClipboard* openClipboard()
    {
        if (!m_clipboard)
        {
            if (const gtk::ModuleTable* table = m_module.table())
            {
                m_clipboard = table->openClipboard(AnswerForSDL);
            }
        }
        return m_clipboard.get();
    }

    // True while the text SDL offers is still the clipboard's: SDL answers
    // from its own copy then. Another program's text is read through GTK:
    // SDL would give its last text again when the new owner offers none.
    bool sdlHoldsTheClipboard() { return m_sdlHolds && m_watch.changes() == m_sdlHoldsAt; }

    gtk::GtkModuleLink& m_module;
    std::unique_ptr<gtk::SessionClipboard> m_clipboard;
    X11ClipboardWatch m_watch;
    bool m_sdlHolds = false;
    std::uint32_t m_sdlHoldsAt = 0;
};

} // namespace

std::unique_ptr<ClipboardBackend> CreateDesktopClipboard()
{
    return CreateModuleClipboard(gtk::ProcessGtkModule());
}

std::unique_ptr<ClipboardBackend> CreateModuleClipboard(gtk::GtkModuleLink& module)
{
    return std::make_unique<DesktopClipboard>(module);
}

} // namespace sorv::platform::window
