#pragma once
// Face detection through the module of our own that holds the cascade
// classifiers (detect/FaceDetectionTable.hpp), opened on the first
// detection. Each cascade is loaded on its first use from the path the
// component is given; one that cannot be loaded is logged once and never
// tried again.

#include "engine/image/ISorvantObjectDetection.hpp"
#include "engine/image/detect/FaceDetectionTable.hpp"
#include "platform/system/OwnModuleLink.hpp"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace sorv {

class CObjectDetection : public ISorvantObjectDetection
{
public:
    static constexpr const char* ModuleFile = "libsorv_face_detection.so";

    // The cascade file of each kind as a UTF-8 path; "" when there is none.
    using CascadePaths = std::function<std::string(FaceCascade)>;

    explicit CObjectDetection(CascadePaths paths, std::string moduleFile = ModuleFile);
    ~CObjectDetection() override;

    Array<Rect> detect(const Image& image, FaceCascade cascade, int32 minNeighbors, const Size& minSize,
                       const Size& maxSize) override;

private:
    struct Cascade
    {
        void* classifier = nullptr;
        bool failed = false;
    };

    // The classifier of the kind, loaded now when it was not tried before;
    // null when it cannot be had.
    void* classifier(FaceCascade kind);

    CascadePaths m_paths;
    platform::OwnModuleLink<detection::FaceDetectionTable> m_module;
    std::array<Cascade, 2> m_cascades{};
    std::vector<uint8> m_work;
};

} // namespace sorv
