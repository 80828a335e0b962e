#pragma once
// Another client of the X display that changes its input devices and moves
// its pointer, for the pen tablet's display tests: it adds a master device
// (which comes with its own XTest slaves) and removes it again, and sends
// synthetic motion (XTest).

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
    void moveBy(int dx, int dy);

private:
    void* m_display = nullptr;
};

} // namespace sorv::platform::window::testing
