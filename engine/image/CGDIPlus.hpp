#pragma once
// The image bridge over the engine's own codecs: giflib decodes GIFs, the
// engine's encoder writes them, libtiff writes TIFF. Nothing needs starting,
// so init always succeeds.

#include "engine/image/GIFCodec.hpp"
#include "engine/image/ISorvantGDIPlus.hpp"

namespace sorv {

class CGDIPlus : public ISorvantGDIPlus
{
public:
    // An animation whose frames x screen pixels pass the budget is read up
    // to the frame before, with one line.
    explicit CGDIPlus(uint64 animationPixelBudget = AnimatedGIFPixelBudget)
        : m_animationPixelBudget(animationPixelBudget)
    {
    }

    [[nodiscard]] bool init() override { return true; }
    Image decode(IReader& reader) override;
    bool saveGIF(const FilePath& path, const Image& image) override;
    bool encodeGIF(IWriter& writer, const Image& image) override;
    bool saveTIFF(const FilePath& path, const Image& image) override;
    bool encodeTIFF(IWriter& writer, const Image& image) override;
    Array<Image> loadAnimatedGIF(const FilePath& path) override;

private:
    uint64 m_animationPixelBudget;
};

} // namespace sorv
