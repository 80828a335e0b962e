#pragma once
// Dropped files on the window, collected on the UI thread and taken by the
// application thread; both touch them under the component's mutex only.

#include "engine/window/ISorvantDragdrop.hpp"

#include <mutex>

namespace sorv {

namespace platform::window {
class NativeWindow;
}

class CDragdrop : public ISorvantDragdrop
{
public:
    [[nodiscard]] bool init() override;
    bool isAccepting() const override;
    void acceptFiles(bool accept) override;
    bool hasItems() const override;
    Array<FilePath> retrieveFilePaths() override;
    Point dropPos() const override;
    void onDropFiles(const std::vector<std::string>& files, const Point& pos) override;
    void clear() override;

private:
    platform::window::NativeWindow* m_window = nullptr;
    mutable std::mutex m_mutex;
    Array<FilePath> m_dropped;
    Point m_dropPos;
    // The window is created accepting files.
    bool m_accepting = true;
};

} // namespace sorv
