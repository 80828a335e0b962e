/*
 * Loads OBJ models under integer ids and counts how many model parts use each diffuse texture. The
 * first use of a path registers it through the callbacks handed in, and the last one to go
 * unregisters it. m_withTextures remembers which models have been counted, so registering and
 * unregistering stay paired.
 */
#include "engine/render3d/CModel.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/render3d/ObjModelReader.hpp"

namespace sorv {

CModel::CModel(ModelTextureRegistry registry) : m_registry(std::move(registry))
{
}

CModel::~CModel()
{
    m_models.clear();
    m_textureRefs.clear();
}

bool CModel::init()
{
    m_models.addNull(std::make_shared<ModelData>());
    return true;
}

uint32 CModel::load(const FilePath& path)
{
    if (path.isEmpty())
    {
        Logger::Write(LogLevel::Fail, u"CModel: 空のファイルパスです。");
        return 0;
    }
    auto model = std::make_shared<ModelData>(ReadObjModel(path));
    if (!model->initialized)
    {
        Logger::Write(LogLevel::Fail, u"CModel: Model の作成に失敗しました。");
        return 0;
    }
    return m_models.add(std::move(model));
}

void CModel::release(uint32 id)
{
    // Must precede the erase: the texture paths are read from the model's nodes.
    unregisterTextures(id);
    if (id == 0)
    {
        return;
    }
    m_models.erase(id);
    if (ISorvantProfiler* profiler = SorvantEngine::GetProfiler())
    {
        profiler->reportAssetRelease();
    }
}

const ModelData& CModel::getData(uint32 id) const
{
    const ModelData* model = m_models.peek(id);
    return model ? *model : m_none;
}

void CModel::registerTextures(uint32 id)
{
    const ModelData* model = m_models.peekHeld(id);
    // The insert fails for a model already counted, so a repeated call does not raise the counts
    // again.
    if (model == nullptr || !m_withTextures.insert(id).second)
    {
        return;
    }
    for (const ModelNode& node : model->nodes)
    {
        const String& path = node.material.diffuseTexture;
        if (path.isEmpty())
        {
            continue;
        }
        TextureUse& use = m_textureRefs[path];
        // Two parts naming one path give a count of 2 but a single registration.
        if (++use.count == 1)
        {
            use.registered = m_registry.registerTexture && m_registry.registerTexture(path);
        }
    }
}

void CModel::unregisterTextures(uint32 id)
{
    const ModelData* model = m_models.peekHeld(id);
    if (model == nullptr || m_withTextures.erase(id) == 0)
    {
        return;
    }
    for (const ModelNode& node : model->nodes)
    {
        const auto use = m_textureRefs.find(node.material.diffuseTexture);
        // Empty paths were never entered in the map, so they are skipped here like any other path
        // not found.
        if (use == m_textureRefs.end() || --use->second.count > 0)
        {
            continue;
        }
        if (use->second.registered && m_registry.unregisterTexture)
        {
            // The key is passed on before the erase below destroys it.
            m_registry.unregisterTexture(use->first);
        }
        m_textureRefs.erase(use);
    }
}

} // namespace sorv
