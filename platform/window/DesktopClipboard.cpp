#include "platform/window/DesktopClipboard.hpp"

#include "platform/gtk/GtkSession.hpp"
#include "platform/window/X11ClipboardWatch.hpp"

#include <SDL2/SDL.h>
#include <gtk/gtk.h>

#include <cstring>

namespace sorv::platform::window {

namespace {

// While GTK waits for another program's answer, SDL keeps answering the
// requests for the text it offers: the program asking may be this one.
class SDLKeptAnswering
{
public:
    SDLKeptAnswering() : m_source(g_timeout_add(5, Pump, nullptr)) {}
    ~SDLKeptAnswering() { g_source_remove(m_source); }
    SDLKeptAnswering(const SDLKeptAnswering&) = delete;
    SDLKeptAnswering& operator=(const SDLKeptAnswering&) = delete;

private:
    static gboolean Pump(gpointer)
    {
        SDL_PumpEvents();
        return G_SOURCE_CONTINUE;
    }

    guint m_source;
};

class DesktopClipboard final : public ClipboardBackend
{
public:
    bool hasText() override
    {
        GtkClipboard* clipboard = sdlHoldsTheClipboard() ? nullptr : openClipboard();
        if (!clipboard)
        {
            return SDL_HasClipboardText() == SDL_TRUE;
        }
        SDLKeptAnswering answering;
        return gtk_clipboard_wait_is_text_available(clipboard) == TRUE;
    }

    bool hasImage() override
    {
        GtkClipboard* clipboard = openClipboard();
        if (!clipboard)
        {
            return false;
        }
        SDLKeptAnswering answering;
        return gtk_clipboard_wait_is_image_available(clipboard) == TRUE;
    }

    bool hasFileList() override
    {
        GtkClipboard* clipboard = openClipboard();
        if (!clipboard)
        {
            return false;
        }
        SDLKeptAnswering answering;
        return gtk_clipboard_wait_is_uris_available(clipboard) == TRUE;
    }

    std::string text() override
    {
        std::string text;
        GtkClipboard* clipboard = sdlHoldsTheClipboard() ? nullptr : openClipboard();
        if (!clipboard)
        {
            if (char* held = SDL_GetClipboardText())
            {
                text = held;
                SDL_free(held);
            }
            return text;
        }
        SDLKeptAnswering answering;
        if (gchar* held = gtk_clipboard_wait_for_text(clipboard))
        {
            text = held;
            g_free(held);
        }
        return text;
    }

    ClipboardImage image(std::int32_t maxSide) override
    {
        ClipboardImage image;
        GtkClipboard* clipboard = openClipboard();
        if (!clipboard)
        {
            return image;
        }
        SDLKeptAnswering answering;
        GdkPixbuf* pixbuf = gtk_clipboard_wait_for_image(clipboard);
        if (!pixbuf)
        {
            return image;
        }
        image.width = gdk_pixbuf_get_width(pixbuf);
        image.height = gdk_pixbuf_get_height(pixbuf);
        if (image.width <= maxSide && image.height <= maxSide && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8)
        {
            copyPixels(pixbuf, image);
        }
        g_object_unref(pixbuf);
        return image;
    }

    std::vector<std::string> fileList() override
    {
        std::vector<std::string> files;
        GtkClipboard* clipboard = openClipboard();
        if (!clipboard)
        {
            return files;
        }
        SDLKeptAnswering answering;
        gchar** uris = gtk_clipboard_wait_for_uris(clipboard);
        for (gchar** uri = uris; uri && *uri; ++uri)
        {
            // Only local files have a path; others are left out.
            if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr))
            {
                files.emplace_back(path);
                g_free(path);
            }
        }
        g_strfreev(uris);
        return files;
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
        GtkClipboard* clipboard = openClipboard();
        if (!clipboard || image.width <= 0 || image.height <= 0 ||
            image.rgba.size() != std::size_t(image.width) * image.height * 4)
        {
            return;
        }
        GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, image.width, image.height);
        if (!pixbuf)
        {
            return;
        }
        guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        for (std::int32_t y = 0; y < image.height; ++y)
        {
            const std::uint8_t* from = image.rgba.data() + std::size_t(y) * image.width * 4;
            guchar* to = pixels + std::size_t(y) * stride;
            for (std::int32_t x = 0; x < image.width; ++x)
            {
                std::memcpy(to + x * 3, from + x * 4, 3);
            }
        }
        gtk_clipboard_set_image(clipboard, pixbuf);
        g_object_unref(pixbuf);
    }

    void clear() override
    {
        if (openClipboard())
        {
            // No owner at all: neither GTK nor SDL offers anything then.
            gdk_selection_owner_set(nullptr, GDK_SELECTION_CLIPBOARD, GDK_CURRENT_TIME, TRUE);
        }
        else
        {
            SDL_SetClipboardText("");
        }
    }

    // Watched apart from GTK, which takes a good part of a second to open
    // and so opens only when an image or a file list is asked for.
    std::uint32_t changeCount() override { return m_watch.changes(); }

    void processEvents() override { gtk::ProcessPendingEvents(); }

private:
    // GTK's clipboard, opened on first use; null without a display.
    GtkClipboard* openClipboard()
    {
        if (!m_clipboard && gtk::Open())
        {
            m_clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
        }
        return m_clipboard;
    }

    // True while the text SDL offers is still the clipboard's: SDL answers
    // from its own copy then. Another program's text is read through GTK:
    // SDL would give its last text again when the new owner offers none.
    bool sdlHoldsTheClipboard() { return m_sdlHolds && m_watch.changes() == m_sdlHoldsAt; }

    static void copyPixels(GdkPixbuf* pixbuf, ClipboardImage& image)
    {
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
        image.rgba.resize(std::size_t(image.width) * image.height * 4);
        for (std::int32_t y = 0; y < image.height; ++y)
        {
            const guchar* from = pixels + std::size_t(y) * stride;
            std::uint8_t* to = image.rgba.data() + std::size_t(y) * image.width * 4;
            for (std::int32_t x = 0; x < image.width; ++x)
            {
                std::memcpy(to + x * 4, from + x * channels, 3);
                to[x * 4 + 3] = 255;
            }
        }
    }

    GtkClipboard* m_clipboard = nullptr;
    X11ClipboardWatch m_watch;
    bool m_sdlHolds = false;
    std::uint32_t m_sdlHoldsAt = 0;
};

} // namespace

std::unique_ptr<ClipboardBackend> CreateDesktopClipboard()
{
    return std::make_unique<DesktopClipboard>();
}

} // namespace sorv::platform::window
