// The module that wraps the cascade classifiers of the image-processing
// library, over matrices that wrap the caller's pixels without copying.
#include "engine/image/detect/FaceDetectionTable.hpp"
#include "platform/system/OwnModule.hpp"

#include <opencv2/core.hpp>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/objdetect.hpp>

#include <exception>
#include <memory>
#include <vector>

namespace {

using sorv::detection::FaceDetectionTable;
using sorv::detection::FoundRect;

constexpr double ScaleFactor = 1.1;

void* LoadCascade(const char* path)
{
    // The library refuses by exceptions, which must not leave the module.
    try
    {
        auto classifier = std::make_unique<cv::CascadeClassifier>();
        if (path == nullptr || !classifier->load(path) || classifier->empty())
        {
            return nullptr;
        }
        return classifier.release();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

void FreeCascade(void* cascade)
{
    delete static_cast<cv::CascadeClassifier*>(cascade);
}

bool Detect(void* cascade, const std::uint8_t* rgb, int width, int height, int minNeighbors, int minWidth,
            int minHeight, int maxWidth, int maxHeight, void (*found)(void* context, const FoundRect& rect),
            void* context)
{
    if (cascade == nullptr || rgb == nullptr || width <= 0 || height <= 0)
    {
        return false;
    }
    try
    {
        const cv::Mat image(height, width, CV_8UC3, const_cast<std::uint8_t*>(rgb));
        std::vector<cv::Rect> rects;
        static_cast<cv::CascadeClassifier*>(cascade)->detectMultiScale(
            image, rects, ScaleFactor, minNeighbors, cv::CASCADE_SCALE_IMAGE, cv::Size(minWidth, minHeight),
            cv::Size(maxWidth, maxHeight));
        for (const cv::Rect& rect : rects)
        {
            found(context, FoundRect{rect.x, rect.y, rect.width, rect.height});
        }
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace

const void* SorvModuleEntry()
{
    // A cascade file that cannot be opened is the caller's to report; the
    // library would print a warning of its own.
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    static const FaceDetectionTable table{sorv::detection::FaceDetectionVersion, LoadCascade, FreeCascade, Detect};
    return &table;
}
