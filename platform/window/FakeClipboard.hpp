#pragma once
// A clipboard in memory, for tests: it holds any mix of text, image and
// file list, as other programs' clipboards can.

#include "platform/window/ClipboardBackend.hpp"

#include <mutex>
#include <optional>

namespace sorv::platform::window {

class FakeClipboard final : public ClipboardBackend
{
public:
    // Another program puts these on the clipboard, together. Any thread.
    void offer(std::optional<std::string> text, std::optional<ClipboardImage> image,
               std::optional<std::vector<std::string>> files);

    bool hasText() override;
    bool hasImage() override;
    bool hasFileList() override;
    std::string text() override;
    ClipboardImage image(std::int32_t maxSide) override;
    std::vector<std::string> fileList() override;
    void setText(const std::string& text) override;
    void setImage(const ClipboardImage& image) override;
    void clear() override;
    std::uint32_t changeCount() override;
    void processEvents() override {}

private:
    std::mutex m_mutex;
    std::optional<std::string> m_text;
    std::optional<ClipboardImage> m_image;
    std::optional<std::vector<std::string>> m_files;
    std::uint32_t m_changes = 0;
};

} // namespace sorv::platform::window
