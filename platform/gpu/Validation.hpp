#pragma once
// The checks every back end makes before it creates an object, so that the
// recording back end refuses exactly what the real one refuses.

#include "platform/gpu/Objects.hpp"
#include "platform/gpu/Result.hpp"

#include <optional>
#include <span>
#include <vector>

namespace sorv::platform::gpu {

inline constexpr std::uint32_t MaxTextureSide = 16384;
inline constexpr std::uint32_t MaxConstantBufferBytes = 65536;

// Checks the description and the initial data; on success desc.mipLevels
// holds the real level count.
Result ValidateTexture2D(Texture2DDesc& desc, std::span<const SubresourceData> initialData);
Result ValidateBuffer(const BufferDesc& desc, const SubresourceData* initialData);

// The view's full description, or nothing when the view cannot be made.
std::optional<ShaderResourceViewDesc> ResolveView(const Texture2D& texture, const ShaderResourceViewDesc* desc);
std::optional<RenderTargetViewDesc> ResolveView(const Texture2D& texture, const RenderTargetViewDesc* desc);
std::optional<DepthStencilViewDesc> ResolveView(const Texture2D& texture, const DepthStencilViewDesc* desc);

// The elements that feed the shader's inputs, with offsets resolved and
// locations taken from the shader; nothing when an input has no element or
// an element is malformed.
std::optional<std::vector<BoundInputElement>> BindInputLayout(std::span<const InputElementDesc> elements,
                                                              const ShaderReflection& vertexShader);

// Whether the resource can be mapped that way (dynamic buffers for writing,
// staging resources as their CPU access allows).
Result ValidateMap(const Resource& resource, std::uint32_t subresource, MapType type);

// Reflection of code (bare or in its container) for the stage, or nothing.
std::optional<ShaderReflection> ReflectShader(std::span<const std::uint8_t> code, ShaderStage stage);

} // namespace sorv::platform::gpu
