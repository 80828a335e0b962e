#pragma once
// The model component. The texture assets lie above it: the hub hands in
// the registration.

#include "engine/core/HandleManager.hpp"
#include "engine/render3d/ISorvantModel.hpp"
#include "engine/render3d/ModelData.hpp"

#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace sorv {

// Registers a texture asset named by its path, mipped and sRGB, loaded on
// first use; false when the registry refused it. And the undoing.
struct ModelTextureRegistry
{
    std::function<bool(const String& path)> registerTexture;
    std::function<void(const String& path)> unregisterTexture;
};

class CModel : public ISorvantModel
{
public:
    explicit CModel(ModelTextureRegistry registry);
    // Texture assets registered for models stay registered.
    ~CModel() override;

    [[nodiscard]] bool init() override;
    [[nodiscard]] uint32 load(const FilePath& path) override;
    void release(uint32 id) override;
    const ModelData& getData(uint32 id) const override;
    void registerTextures(uint32 id) override;
    void unregisterTextures(uint32 id) override;

private:
    struct TextureUse
    {
        // Model parts whose material names the texture.
        int32 count = 0;
        // Our registration succeeded: another's asset of that name is
        // never unregistered here.
        bool registered = false;
    };

    ModelTextureRegistry m_registry;
    HandleManager<ModelData> m_models{u"Model"};
    ModelData m_none;
    std::unordered_map<String, TextureUse> m_textureRefs;
    // The models whose textures are registered.
    std::unordered_set<uint32> m_withTextures;
};

} // namespace sorv
