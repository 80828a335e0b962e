#pragma once
// ShaderTable: one stage's part of the shader component: its handle
// manager, the id bound last, and making, binding and releasing shaders.
// Stage supplies the stage's object type, device calls and log lines.

#include "engine/core/HandleManager.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/LogOnceIds.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/D3D11ShaderData.hpp"

namespace sorv {

struct VertexShaderStage
{
    using Object = platform::gpu::VertexShader;
    static constexpr const char16_t* Name = u"VertexShader";
    static constexpr const char16_t* ClosedReaderLine = u"空の reader から VertexShader を作成することはできません。";
    static constexpr const char16_t* CreationFailedLine = u"VertexShader の作成に失敗しました。";
    static constexpr const char16_t* ObjectFailedLine = u"頂点シェーダの作成に失敗しました。";
    static constexpr uint32 ObjectFailedOnceId = LogOnceId::VertexShaderObjectFailed;
    static constexpr platform::gpu::ShaderStage GpuStage = platform::gpu::ShaderStage::Vertex;

    [[nodiscard]] static std::shared_ptr<Object> Create(platform::gpu::Device& device, std::span<const uint8> code)
    {
        return device.createVertexShader(code).object;
    }
    static void Bind(platform::gpu::DeviceContext& context, std::shared_ptr<Object> shader)
    {
        context.vsSetShader(std::move(shader));
    }
};

struct PixelShaderStage
{
    using Object = platform::gpu::PixelShader;
    static constexpr const char16_t* Name = u"PixelShader";
    static constexpr const char16_t* ClosedReaderLine = u"空の reader から PixelShader を作成することはできません。";
    static constexpr const char16_t* CreationFailedLine = u"PixelShader の作成に失敗しました。";
    static constexpr const char16_t* ObjectFailedLine = u"ピクセルシェーダの作成に失敗しました。";
    static constexpr uint32 ObjectFailedOnceId = LogOnceId::PixelShaderObjectFailed;
    static constexpr platform::gpu::ShaderStage GpuStage = platform::gpu::ShaderStage::Pixel;

    [[nodiscard]] static std::shared_ptr<Object> Create(platform::gpu::Device& device, std::span<const uint8> code)
    {
        return device.createPixelShader(code).object;
    }
    static void Bind(platform::gpu::DeviceContext& context, std::shared_ptr<Object> shader)
    {
        context.psSetShader(std::move(shader));
    }
};

template <class Stage> class ShaderTable
{
public:
    using Data = D3D11ShaderData<typename Stage::Object>;

    ShaderTable() : m_shaders(Stage::Name) {}

    void init(D3D11Device& device) { m_device = &device; }
    // Id 0: no bytecode and no object, so binding it empties the stage.
    void addNull() { m_shaders.addNull(std::make_shared<Data>()); }
    void clear() { m_shaders.clear(); }

    // Reads all of the reader's bytes; 0 (logged) for a closed or empty
    // reader, or when preloading and the device refuses the shader. The
    // source, when given, is the file that failure lines name.
    [[nodiscard]] uint32 create(IReader& reader, bool preload, const FilePath& source = {});
    void erase(uint32 id) { m_shaders.erase(id); }
    // The shader's device object, made now when it is not yet; null for
    // the null shader, an id not held and a shader the device refuses.
    std::shared_ptr<typename Stage::Object> object(uint32 id);
    // The null shader's (empty) bytecode for an id not held.
    ByteArray bytecode(uint32 id) const;

    // Skipped for the id bound last. A shader whose object cannot be made
    // leaves the stage empty and is tried again at its next bind.
    void bind(uint32 id);

private:
    // The device object, made on first use; a refusal is logged once per run.
    std::shared_ptr<typename Stage::Object> objectOf(Data& data);

    D3D11Device* m_device = nullptr;
    HandleManager<Data> m_shaders;
    uint32 m_bound = 0;
};

extern template class ShaderTable<VertexShaderStage>;
extern template class ShaderTable<PixelShaderStage>;

} // namespace sorv
