#pragma once
// An engine for the asset and overlay tests: the real file monitor on
// inotify, the real asset registry, graphics and textures on the recording
// device, fonts on the fake face, and a 2D renderer that captures what text
// draws. Image files are written into a folder of the test's own.

#include "engine/assets/ISorvantAsset.hpp"
#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/image/Image.hpp"
#include "engine/services/CFileMonitor.hpp"
#include "engine/text/ISorvantFont.hpp"
#include "tests/support/CapturingRenderer2D.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sorv::test {

class AssetEngine
{
public:
    // configure changes the test engine's components before they are made.
    explicit AssetEngine(const std::function<void(TestEngine&)>& configure = {})
        : folder(NewScratchFolder()), m_directory(std::make_unique<WorkingDirectoryScope>(folder))
    {
        if (configure)
        {
            configure(test);
        }
        test.factories.set<ISorvantFileMonitor, CFileMonitor>();
        test.useReal<ISorvantGraphics>();
        test.factories.set<ISorvantRenderer2D>([this] { return renderer = new CapturingRenderer2D(); });
        test.create();
        SorvantEngine::GetConfig()->init();
        started = SorvantEngine::GetFileMonitor()->init() && SorvantEngine::GetGraphics()->init() &&
                  SorvantEngine::GetFont()->init();
    }
    ~AssetEngine()
    {
        test.destroy();
        m_directory.reset();
    }

    // What the frame does for assets: the file monitor records the
    // changes, then the registry's updates act on them.
    static void frame()
    {
        SorvantEngine::GetFileMonitor()->update();
        SorvantEngine::GetAsset()->updateAll();
    }

    String path(const std::string& name) const { return PathText(folder / name); }
    // Puts bytes made in a folder of their own in place, so that a watch on
    // the file sees one write of the whole file.
    void writeInPlace(const std::string& name, const std::filesystem::path& made) const
    {
        WriteFileBytes(folder / name, ReadFileBytes(made));
    }
    std::filesystem::path madeFile(const std::string& name) const
    {
        const std::filesystem::path made = folder / "encoded" / name;
        std::filesystem::create_directories(made.parent_path());
        return made;
    }
    // Writes a PNG of width x 4 pixels in place (each version of a file is
    // told apart by its width); the image is encoded in a folder of its
    // own, which no watch sees.
    void writeImage(const std::string& name, uint32 width) const
    {
        const std::filesystem::path encoded = madeFile(std::to_string(width) + ".png");
        ASSERT_TRUE(Image(width, 4, Color(255, 0, 0, 255)).save(PathText(encoded), ImageFormat::PNG));
        writeInPlace(name, encoded);
    }
    int assetCreations() const { return test.profiler->assetCreations; }
    ISorvantAsset& registry() { return *SorvantEngine::GetAsset(); }

    std::filesystem::path folder;
    TestEngine test;
    CapturingRenderer2D* renderer = nullptr;
    bool started = false;

private:
    std::unique_ptr<WorkingDirectoryScope> m_directory;
};

} // namespace sorv::test
