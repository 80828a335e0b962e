#pragma once
// The table of libsorv_face_detection.so, the module that holds the cascade
// classifiers of the image-processing library, so that only a run that
// detects faces maps its object-detection part. Plain functions over pixel
// buffers: the module links nothing of the engine.

#include <cstdint>

namespace sorv::detection {

// Raised whenever the table changes, so that a module left from another
// build is refused rather than called.
inline constexpr std::uint32_t FaceDetectionVersion = 1;

struct FoundRect
{
    int x;
    int y;
    int width;
    int height;
};

struct FaceDetectionTable
{
    std::uint32_t version;
    // A classifier loaded from the cascade file (a UTF-8 path); null when it
    // cannot be loaded. The library's own messages are not printed.
    void* (*loadCascade)(const char* path);
    void (*freeCascade)(void* cascade);
    // Runs the multi-scale detection over rows of red, green and blue bytes
    // with the scale factor 1.1, scaling the image rather than the
    // detector; each rectangle found goes to `found` in the detector's
    // order. A maximum side of 0 sets no limit. False when the library
    // refuses.
    bool (*detect)(void* cascade, const std::uint8_t* rgb, int width, int height, int minNeighbors, int minWidth,
                   int minHeight, int maxWidth, int maxHeight, void (*found)(void* context, const FoundRect& rect),
                   void* context);
};

} // namespace sorv::detection
