#pragma once
// Another program on the X display, for tests of what crosses between
// programs: it offers a selection (the clipboard, or the files of a drag),
// drops files on a window, and reads what this program offers. Each object
// has its own connection and serves it in a thread of its own.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sorv::platform::window::testing {

// (target, data) pairs, such as ("text/uri-list", "file:///tmp/a.txt\r\n").
using SelectionData = std::vector<std::pair<std::string, std::string>>;

class ForeignClient
{
public:
    ForeignClient();
    ~ForeignClient();
    ForeignClient(const ForeignClient&) = delete;
    ForeignClient& operator=(const ForeignClient&) = delete;

    // False when no display could be opened.
    bool connected() const { return m_display != nullptr; }

    // Takes the clipboard and answers every request for it with the data.
    void offerClipboard(SelectionData data);
    // Moves the pointer to the screen point, as the user would.
    void movePointer(int x, int y);
    // Drags the data onto the X window and drops it at the screen point, as
    // a file manager does; true once the window said it has finished.
    [[nodiscard]] bool dropOn(std::uint64_t window, int x, int y, SelectionData data);

private:
    // The serving thread makes every X call.
    void serve();
    void takeCommands();
    void handle(void* event);
    void answer(void* request);
    void sendDndMessage(const char* type, long l1, long l2, long l3, long l4);

    void* m_display = nullptr;
    unsigned long m_window = 0;
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_finished{false};

    std::mutex m_mutex;
    bool m_takeClipboard = false;
    bool m_startDrop = false;
    bool m_movePointer = false;
    int m_pointerX = 0;
    int m_pointerY = 0;
    SelectionData m_clipboard;
    SelectionData m_dragged;
    unsigned long m_dropTarget = 0;
    int m_dropX = 0;
    int m_dropY = 0;
    std::thread m_thread;
};

// Reads the selection's target as another program would; empty when the
// owner refused it or gave no answer within five seconds.
std::optional<std::string> ReadSelection(const std::string& selection, const std::string& target);

} // namespace sorv::platform::window::testing
