#pragma once
// Another client of the X display that changes its input devices and moves
// its pointer, for the pen tablet's display tests: it adds a master device
// (which comes with its own XTest slaves) and removes it again, and sends
// synthetic motion (XTest) through the master it names, whose XTest
// pointer is then the device that moved.

#include <string>

namespace sorv::platform::window::testing {

class InputHierarchyClient
{
public:
    InputHierarchyClient();
    ~InputHierarchyClient();
    InputHierarchyClient(const InputHierarchyClient&) = delete;
    InputHierarchyClient& operator=(const InputHierarchyClient&) = delete;

    bool connected() const { return m_display != nullptr; }
    // Each returns once the server has done it.
    [[nodiscard]] bool addMaster(const std::string& name);
    [[nodiscard]] bool removeMaster(const std::string& name);
    // The id of the device of that name; 0 when there is none.
    [[nodiscard]] int deviceId(const std::string& name) const;
    // Motion from now on goes through the master "<master> pointer" ("Virtual
    // core" is the first).
    [[nodiscard]] bool moveThrough(const std::string& master);
    void moveBy(int dx, int dy);

private:
    void* m_display = nullptr;
};

} // namespace sorv::platform::window::testing
