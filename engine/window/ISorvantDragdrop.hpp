#pragma once
// The drag-and-drop component: files dropped on the window wait here until
// the application takes them.

#include "engine/core/Array.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Point.hpp"

#include <string>
#include <vector>

namespace sorv {

class ISorvantDragdrop : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    virtual bool isAccepting() const = 0;
    // Switching dropping off also drops the files that wait.
    virtual void acceptFiles(bool accept) = 0;
    virtual bool hasItems() const = 0;
    // The waiting files in drop order; none wait afterwards.
    virtual Array<FilePath> retrieveFilePaths() = 0;
    // The last drop's point in client pixels.
    virtual Point dropPos() const = 0;
    // UI thread: one drop, its files as UTF-8 paths in order.
    virtual void onDropFiles(const std::vector<std::string>& files, const Point& pos) = 0;
    virtual void clear() = 0;
};

} // namespace sorv
