#pragma once
// Face detection with cascade classifiers.

#include "engine/core/Array.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Size.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

enum class FaceCascade : int32
{
    Photo = 0,
    Anime = 1,
};

class ISorvantObjectDetection : public ISorvantComponent
{
public:
    // The faces found, in the detector's order; empty for an empty image or
    // a cascade that cannot be loaded. A maximum side of 0 sets no limit.
    virtual Array<Rect> detect(const Image& image, FaceCascade cascade, int32 minNeighbors, const Size& minSize,
                               const Size& maxSize) = 0;
};

} // namespace sorv
