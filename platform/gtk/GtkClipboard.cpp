/*
 * Reads and writes the desktop clipboard through GTK's blocking calls. Each read puts a
 * KeptAnswering on the stack first, whose timer runs the caller's callback from the main loop GTK
 * spins while it waits; without it, a read of text this same process offers would stall. Images
 * cross as tightly packed RGBA on the caller's side and as padded pixbuf rows on GTK's, and lose
 * their alpha both ways. OpenGtkClipboard must succeed in opening the session before any of this
 * is used.
 */
#include "platform/gtk/GtkClipboard.hpp"

#include "platform/gtk/GtkSession.hpp"

#include <gtk/gtk.h>

#include <cstring>

namespace sorv::platform::gtk {

namespace {

using window::ClipboardImage;

// While GTK waits for another program's answer, the caller keeps answering
// the requests for the text it offers: the program asking may be this one.
class KeptAnswering
{
public:
    // The timer fires every 5 ms and holds this object's address, which is why the class cannot be
    // copied.
    explicit KeptAnswering(WhileWaiting whileWaiting)
        : m_whileWaiting(whileWaiting), m_source(g_timeout_add(5, Call, this))
    {
    }
    // Removed before the object goes, or the next tick would call through a dangling pointer.
    ~KeptAnswering() { g_source_remove(m_source); }
    KeptAnswering(const KeptAnswering&) = delete;
    KeptAnswering& operator=(const KeptAnswering&) = delete;

private:
    static gboolean Call(gpointer self)
    {
        static_cast<KeptAnswering*>(self)->m_whileWaiting();
        // Keeps the timer running; one wait may need several answers.
        return G_SOURCE_CONTINUE;
    }

    WhileWaiting m_whileWaiting;
    guint m_source;
};

// Expects width and height already set from the pixbuf, and 8 bits per sample.
void CopyPixels(GdkPixbuf* pixbuf, ClipboardImage& image)
{
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    image.rgba.resize(std::size_t(image.width) * image.height * 4);
    for (std::int32_t y = 0; y < image.height; ++y)
    {
        // Rows are stepped by stride, not width: a row of 3 RGB pixels holds 9 bytes but may take
        // 12.
        const guchar* from = pixels + std::size_t(y) * stride;
        std::uint8_t* to = image.rgba.data() + std::size_t(y) * image.width * 4;
        for (std::int32_t x = 0; x < image.width; ++x)
        {
            // Takes red, green and blue whether the source has 3 or 4 channels; the result is
            // opaque.
            std::memcpy(to + x * 4, from + x * channels, 3);
            to[x * 4 + 3] = 255;
        }
    }
}

class SelectionClipboard final : public SessionClipboard
{
public:
    SelectionClipboard(GtkClipboard* clipboard, WhileWaiting whileWaiting)
        : m_clipboard(clipboard), m_whileWaiting(whileWaiting)
    {
    }

    bool hasText() override
    {
        KeptAnswering answering(m_whileWaiting);
        return gtk_clipboard_wait_is_text_available(m_clipboard) == TRUE;
    }

    bool hasImage() override
    {
        KeptAnswering answering(m_whileWaiting);
        return gtk_clipboard_wait_is_image_available(m_clipboard) == TRUE;
    }

    bool hasFileList() override
    {
        KeptAnswering answering(m_whileWaiting);
        return gtk_clipboard_wait_is_uris_available(m_clipboard) == TRUE;
    }

    std::string text() override
    {
        std::string text;
        KeptAnswering answering(m_whileWaiting);
        if (gchar* held = gtk_clipboard_wait_for_text(m_clipboard))
        {
            // Copied first, since GTK hands over the string and it must be freed here.
            text = held;
            g_free(held);
        }
        return text;
    }

    // No image gives a default ClipboardImage. One with a side over maxSide gives its width and
    // height but no pixels, so the caller can tell it was too large.
    ClipboardImage image(std::int32_t maxSide) override
    {
        ClipboardImage image;
        KeptAnswering answering(m_whileWaiting);
        GdkPixbuf* pixbuf = gtk_clipboard_wait_for_image(m_clipboard);
        if (!pixbuf)
        {
            return image;
        }
        image.width = gdk_pixbuf_get_width(pixbuf);
        image.height = gdk_pixbuf_get_height(pixbuf);
        if (image.width <= maxSide && image.height <= maxSide && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8)
        {
            CopyPixels(pixbuf, image);
        }
        g_object_unref(pixbuf);
        return image;
    }

    std::vector<std::string> fileList() override
    {
        std::vector<std::string> files;
        KeptAnswering answering(m_whileWaiting);
        gchar** uris = gtk_clipboard_wait_for_uris(m_clipboard);
        // A null list, when the clipboard offers no URIs, skips the loop and is accepted by
        // g_strfreev too.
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

    void setImage(const ClipboardImage& image) override
    {
        // The copy below trusts this size check: a 2 by 2 image must hold exactly 16 bytes.
        // Otherwise the clipboard is left as it was.
        if (image.width <= 0 || image.height <= 0 || image.rgba.size() != std::size_t(image.width) * image.height * 4)
        {
            return;
        }
        // Made without alpha, so each pixel is 3 bytes there against 4 in the source.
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
        gtk_clipboard_set_image(m_clipboard, pixbuf);
        // The clipboard keeps its own reference; this drops the one from gdk_pixbuf_new.
        g_object_unref(pixbuf);
    }

    void clear() override
    {
        // No owner at all: neither GTK nor the caller offers anything then.
        gdk_selection_owner_set(nullptr, GDK_SELECTION_CLIPBOARD, GDK_CURRENT_TIME, TRUE);
    }

private:
    // Owned by GTK, so it is never released here.
    GtkClipboard* m_clipboard;
    WhileWaiting m_whileWaiting;
};

} // namespace

std::unique_ptr<SessionClipboard> OpenGtkClipboard(WhileWaiting whileWaiting)
{
    // GTK must be started before gtk_clipboard_get, which needs a display.
    if (!Open())
    {
        return nullptr;
    }
    return std::make_unique<SelectionClipboard>(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), whileWaiting);
}

} // namespace sorv::platform::gtk
