#pragma once
// A registered asset: an object that knows how to load its data, how to
// react once a frame (hot reload) and how to drop its data again. The
// asset registry owns it; each asset kind is a class of its own.

#include "engine/core/Array.hpp"
#include "engine/core/String.hpp"

namespace sorv {

class IAsset
{
public:
    virtual ~IAsset() = default;

    // Loads the data unless it is loaded; true when it is loaded afterwards.
    [[nodiscard]] virtual bool preload() = 0;
    // The once-per-frame step; true when nothing failed.
    virtual bool update() = 0;
    // Drops the loaded data; the registration stays.
    virtual bool release() = 0;
    // Fixed at construction.
    virtual const Array<String>& tags() const = 0;

protected:
    IAsset() = default;
    IAsset(const IAsset&) = default;
    IAsset& operator=(const IAsset&) = default;
};

} // namespace sorv
