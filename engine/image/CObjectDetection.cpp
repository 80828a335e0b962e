/*
 * Finds faces by handing packed RGB pixels to a separately loaded module through its function
 * table. detect() obtains a classifier from classifier(), which opens the module and loads the
 * cascade on demand, and gathers the results through the CollectRect callback. Classifiers and the
 * pixel buffer stay in the object between calls, so calls on one object must not overlap.
 */
#include "engine/image/CObjectDetection.hpp"

#include "engine/core/Logger.hpp"

namespace sorv {

namespace {

// Message-table line: 顔検出カスケード "{}" のロードに失敗しました。
constexpr uint32 MessageCascadeNotLoaded = 60;

void OnModuleOpened(const detection::FaceDetectionTable* table, const std::string& error, const std::string& fileName)
{
    if (table == nullptr)
    {
        Logger::Write(LogLevel::Error, u"顔検出モジュールを開けないため、顔検出は使えません: " + FromUTF8(error));
    }
    else if (table->version != detection::FaceDetectionVersion)
    {
        Logger::Write(LogLevel::Error, FromUTF8(fileName) + u": 顔検出モジュールの版が違うため、顔検出は使えません。");
    }
}

void CollectRect(void* context, const detection::FoundRect& rect)
{
    // The context is the result array of the detect() call in progress.
    static_cast<Array<Rect>*>(context)->push_back(Rect(rect.x, rect.y, rect.width, rect.height));
}

} // namespace

CObjectDetection::CObjectDetection(CascadePaths paths, std::string moduleFile)
    : m_paths(std::move(paths)),
      m_module(moduleFile, [moduleFile](const detection::FaceDetectionTable* table, const std::string& error)
               { OnModuleOpened(table, error, moduleFile); })
{
}

CObjectDetection::~CObjectDetection()
{
    // Classifiers belong to the module and must be freed through its table. This body runs before
    // the members are destroyed, so m_module still exists here.
    const detection::FaceDetectionTable* table = m_module.tableIfOpen();
    for (Cascade& cascade : m_cascades)
    {
        if (cascade.classifier != nullptr && table != nullptr)
        {
            table->freeCascade(cascade.classifier);
        }
    }
}

void* CObjectDetection::classifier(FaceCascade kind)
{
    // The kind indexes an array of two; detect() lets only Photo and Anime through.
    Cascade& cascade = m_cascades[static_cast<std::size_t>(kind)];
    if (cascade.classifier != nullptr || cascade.failed)
    {
        return cascade.classifier;
    }
    const std::string path = m_paths ? m_paths(kind) : std::string();
    const detection::FaceDetectionTable* table = nullptr;
    // A missing file is not worth opening the module for.
    if (!path.empty())
    {
        table = m_module.table();
        if (table != nullptr && table->version != detection::FaceDetectionVersion)
        {
            table = nullptr;
        }
    }
    cascade.classifier = table != nullptr ? table->loadCascade(path.c_str()) : nullptr;
    if (cascade.classifier == nullptr)
    {
        // An empty path, an unusable module and a cascade that fails to load all end here, so none
        // of them is retried or logged again for this kind.
        cascade.failed = true;
        Logger::WriteMessage(LogLevel::Fail, MessageCascadeNotLoaded, FromUTF8(path));
    }
    return cascade.classifier;
}

Array<Rect> CObjectDetection::detect(const Image& image, FaceCascade cascade, int32 minNeighbors, const Size& minSize,
                                     const Size& maxSize)
{
    Array<Rect> found;
    if (image.isEmpty() || (cascade != FaceCascade::Photo && cascade != FaceCascade::Anime))
    {
        return found;
    }
    void* chosen = classifier(cascade);
    if (chosen == nullptr)
    {
        return found;
    }
    // Three bytes per pixel without alpha: pixel i starts at 3 * i. The buffer is a member so that
    // its memory can be reused by the next call.
    m_work.resize(image.pixelCount() * 3);
    for (std::size_t i = 0; i < image.pixelCount(); ++i)
    {
        const Color& pixel = image.data()[i];
        m_work[i * 3] = pixel.r;
        m_work[i * 3 + 1] = pixel.g;
        m_work[i * 3 + 2] = pixel.b;
    }
    // A classifier can only have come from an open module of the right version, so the table is
    // used without another test.
    m_module.tableIfOpen()->detect(chosen, m_work.data(), static_cast<int>(image.width()),
                                   static_cast<int>(image.height()), minNeighbors, minSize.x, minSize.y, maxSize.x,
                                   maxSize.y, CollectRect, &found);
    return found;
}

} // namespace sorv
