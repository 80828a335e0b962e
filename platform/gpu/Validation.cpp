/*
 * Decides whether resources, views, input layouts, maps and shaders asked for by a caller are
 * allowed, from their descriptions alone. The checks build on each other: what ValidateTexture2D
 * and ValidateBuffer let through is what ResolveView and ValidateMap later take for granted about
 * a resource. Several functions also fill in what the caller left open, such as the mip count, a
 * view's format or an element's offset, so callers have to go on with the completed result.
 */
#include "platform/gpu/Validation.hpp"

#include <algorithm>

namespace sorv::platform::gpu {
namespace {

// Counts the typeless format as a depth format too; the depth-stencil ResolveView has to rule it
// out separately.
bool IsDepthFormat(Format format)
{
    return format == Format::D32_Float_S8X24_Uint || format == Format::D24_Unorm_S8_Uint ||
           format == Format::R24G8_Typeless;
}

// Compares without regard to case, for ASCII letters only and independent of the locale:
// "position" equals "POSITION". The four-iterator std::equal also compares the lengths, so a mere
// prefix does not match.
bool SameSemantic(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y)
                      {
                          const auto upper = [](char c)
                          { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
                          return upper(x) == upper(y);
                      });
}

} // namespace

Result ValidateTexture2D(Texture2DDesc& desc, std::span<const SubresourceData> initialData)
{
    const FormatInfo format = DescribeFormat(desc.format);
    // R24_Unorm_X8_Typeless is refused here because it serves only as the format of a shader view
    // onto an R24G8_Typeless texture; see ResolveView.
    if (desc.width == 0 || desc.height == 0 || desc.width > MaxTextureSide || desc.height > MaxTextureSide ||
        desc.arraySize != 1 || !format.texture || desc.format == Format::R24_Unorm_X8_Typeless)
    {
        return Result::InvalidArg;
    }
    const std::uint32_t fullChain = FullMipChainLength(desc.width, desc.height);
    if (desc.mipLevels == 0)
    {
        // Written back into the caller's description, and kept there even if a later check fails.
        // The checks below see the filled-in number: a multisampled texture asked for with 0
        // levels is refused when its full chain is longer than one.
        desc.mipLevels = fullChain;
    }
    if (desc.mipLevels > fullChain)
    {
        return Result::InvalidArg;
    }
    constexpr std::uint32_t textureBinds = BindFlag::ShaderResource | BindFlag::RenderTarget | BindFlag::DepthStencil;
    if ((desc.bindFlags & ~textureBinds) != 0)
    {
        return Result::InvalidArg;
    }
    const bool renderTarget = (desc.bindFlags & BindFlag::RenderTarget) != 0;
    const bool depthStencil = (desc.bindFlags & BindFlag::DepthStencil) != 0;
    // A texture is a colour target or a depth buffer, not both, and the format must suit: a depth
    // format cannot be a render target, and a depth-stencil bind needs a depth format.
    if ((renderTarget && (format.depth || depthStencil)) || (depthStencil && !format.depth))
    {
        return Result::InvalidArg;
    }
    // A depth buffer is read by shaders only through a typeless texture.
    if (format.depth && (desc.bindFlags & BindFlag::ShaderResource) != 0 && desc.format != Format::R24G8_Typeless)
    {
        return Result::InvalidArg;
    }
    // The typeless format exists here only for depth buffers that shaders may read. As staging
    // textures allow no bind flags, this also rules out a staging texture of that format.
    if (desc.format == Format::R24G8_Typeless && !depthStencil)
    {
        return Result::InvalidArg;
    }
    const std::uint32_t samples = desc.sampleDesc.count;
    // A power of two has a single bit set, so the AND with one less gives 0: 4 & 3 is 0, but 6 & 5
    // is 4. That leaves 1, 2, 4, 8, 16 and 32. More than one sample further needs a single level,
    // default usage and a bind as a target.
    if (samples == 0 || samples > 32 || (samples & (samples - 1)) != 0 ||
        (samples > 1 && (desc.mipLevels != 1 || desc.usage != Usage::Default || !(renderTarget || depthStencil))))
    {
        return Result::InvalidArg;
    }
    switch (desc.usage)
    {
    case Usage::Default:
        if (desc.cpuAccessFlags != 0)
        {
            return Result::InvalidArg;
        }
        break;
    case Usage::Immutable:
        // An immutable texture cannot be written after creation, so it must come with its data and
        // cannot be a target.
        if (desc.cpuAccessFlags != 0 || initialData.empty() || renderTarget || depthStencil)
        {
            return Result::InvalidArg;
        }
        break;
    case Usage::Staging:
        // A staging texture only carries data to or from the CPU: it is bound nowhere, and without
        // read or write access it would have no use.
        if (desc.bindFlags != 0 || (desc.cpuAccessFlags & (CpuAccess::Read | CpuAccess::Write)) == 0)
        {
            return Result::InvalidArg;
        }
        break;
    default:
        // CPU-written textures go through a staging copy.
        return Result::InvalidArg;
    }
    if (!initialData.empty())
    {
        // Depth buffers start cleared, never from client memory.
        if (samples > 1 || format.depth || initialData.size() != desc.mipLevels)
        {
            return Result::InvalidArg;
        }
        for (std::uint32_t level = 0; level < desc.mipLevels; ++level)
        {
            // Each level halves the width, rounding down but not below 1: a width of 5 gives 5, 2,
            // 1. With 4 bytes per pixel, level 1 then needs a rowPitch of at least 8; a larger one
            // is fine, as rows may be padded.
            const std::uint32_t width = std::max(1u, desc.width >> level);
            if (initialData[level].data == nullptr || initialData[level].rowPitch < width * format.bytesPerPixel)
            {
                return Result::InvalidArg;
            }
        }
    }
    return Result::Ok;
}

Result ValidateBuffer(const BufferDesc& desc, const SubresourceData* initialData)
{
    if (desc.byteWidth == 0)
    {
        return Result::InvalidArg;
    }
    constexpr std::uint32_t bufferBinds = BindFlag::VertexBuffer | BindFlag::IndexBuffer | BindFlag::ConstantBuffer;
    if ((desc.bindFlags & ~bufferBinds) != 0)
    {
        return Result::InvalidArg;
    }
    // A constant buffer cannot share its memory with another bind, and its size goes in steps of
    // 16 bytes: 32 passes, 20 does not.
    if ((desc.bindFlags & BindFlag::ConstantBuffer) != 0 &&
        (desc.bindFlags != BindFlag::ConstantBuffer || desc.byteWidth % 16 != 0 ||
         desc.byteWidth > MaxConstantBufferBytes))
    {
        return Result::InvalidArg;
    }
    // A null initialData means that no data was given, which is allowed; a description that points
    // to nothing is an error.
    if (initialData != nullptr && initialData->data == nullptr)
    {
        return Result::InvalidArg;
    }
    switch (desc.usage)
    {
    case Usage::Default:
        return desc.cpuAccessFlags == 0 ? Result::Ok : Result::InvalidArg;
    case Usage::Immutable:
        return desc.cpuAccessFlags == 0 && initialData != nullptr ? Result::Ok : Result::InvalidArg;
    case Usage::Dynamic:
        // Dynamic demands exactly the write flag, so read access added to it fails. ValidateMap
        // relies on this and does not look at the flags of a dynamic resource again.
        return desc.cpuAccessFlags == CpuAccess::Write ? Result::Ok : Result::InvalidArg;
    case Usage::Staging:
        return desc.bindFlags == 0 && desc.cpuAccessFlags != 0 ? Result::Ok : Result::InvalidArg;
    }
    // Reached when usage holds a number that is none of the enumerators.
    return Result::InvalidArg;
}

// Completes a shader view description and returns nothing when it does not fit the texture.
// Without a description the view covers the whole texture; with one, the caller's values replace
// those defaults entirely, and only an Unknown format and the mip fields are then adjusted.
std::optional<ShaderResourceViewDesc> ResolveView(const Texture2D& texture, const ShaderResourceViewDesc* desc)
{
    const Texture2DDesc& t = texture.desc();
    if ((t.bindFlags & BindFlag::ShaderResource) == 0)
    {
        return std::nullopt;
    }
    ShaderResourceViewDesc view;
    // For a typeless texture the format stays Unknown, which fails formatFits below: the caller
    // has to name the format of such a view.
    view.format = t.format == Format::R24G8_Typeless ? Format::Unknown : t.format;
    view.viewDimension = t.sampleDesc.count > 1 ? SrvDimension::Texture2DMS : SrvDimension::Texture2D;
    view.mostDetailedMip = 0;
    view.mipLevels = t.mipLevels;
    if (desc != nullptr)
    {
        view = *desc;
        if (view.format == Format::Unknown)
        {
            view.format = t.format;
        }
        // A multisampled texture has one level, so the mip fields of the caller are overwritten,
        // whatever they held.
        if (view.viewDimension == SrvDimension::Texture2DMS)
        {
            view.mostDetailedMip = 0;
            view.mipLevels = 1;
        }
        else if (view.mipLevels == 0xFFFFFFFF && view.mostDetailedMip < t.mipLevels)
        {
            view.mipLevels = t.mipLevels - view.mostDetailedMip;
        }
    }
    const bool formatFits = view.format == t.format
                                ? view.format != Format::R24G8_Typeless
                                : (t.format == Format::R24G8_Typeless && view.format == Format::R24_Unorm_X8_Typeless);
    const bool dimensionFits = (view.viewDimension == SrvDimension::Texture2DMS) == (t.sampleDesc.count > 1);
    // The order matters: mostDetailedMip is known to be below the level count before the last line
    // subtracts it, so the unsigned result cannot wrap.
    if (!formatFits || !dimensionFits || view.mipLevels == 0 || view.mostDetailedMip >= t.mipLevels ||
        view.mipLevels > t.mipLevels - view.mostDetailedMip)
    {
        return std::nullopt;
    }
    return view;
}

// Works like the shader view, but with a single level and no typeless case: the view must have the
// texture's own format. A multisampled texture has one level, so its mipSlice has to be 0.
std::optional<RenderTargetViewDesc> ResolveView(const Texture2D& texture, const RenderTargetViewDesc* desc)
{
    const Texture2DDesc& t = texture.desc();
    if ((t.bindFlags & BindFlag::RenderTarget) == 0)
    {
        return std::nullopt;
    }
    RenderTargetViewDesc view;
    view.format = t.format;
    view.viewDimension = t.sampleDesc.count > 1 ? RtvDimension::Texture2DMS : RtvDimension::Texture2D;
    if (desc != nullptr)
    {
        view = *desc;
        if (view.format == Format::Unknown)
        {
            view.format = t.format;
        }
    }
    const bool dimensionFits = (view.viewDimension == RtvDimension::Texture2DMS) == (t.sampleDesc.count > 1);
    if (view.format != t.format || !dimensionFits || view.mipSlice >= t.mipLevels)
    {
        return std::nullopt;
    }
    return view;
}

std::optional<DepthStencilViewDesc> ResolveView(const Texture2D& texture, const DepthStencilViewDesc* desc)
{
    const Texture2DDesc& t = texture.desc();
    if ((t.bindFlags & BindFlag::DepthStencil) == 0)
    {
        return std::nullopt;
    }
    DepthStencilViewDesc view;
    // As with shader views, a typeless texture gets no default: leaving the description out ends
    // in nothing.
    view.format = t.format == Format::R24G8_Typeless ? Format::Unknown : t.format;
    view.viewDimension = t.sampleDesc.count > 1 ? DsvDimension::Texture2DMS : DsvDimension::Texture2D;
    if (desc != nullptr)
    {
        view = *desc;
        if (view.format == Format::Unknown)
        {
            view.format = t.format;
        }
    }
    // Either the view repeats the texture's own typed depth format, or it reads an R24G8_Typeless
    // texture as D24_Unorm_S8_Uint.
    const bool formatFits = view.format == t.format
                                ? IsDepthFormat(view.format) && view.format != Format::R24G8_Typeless
                                : (t.format == Format::R24G8_Typeless && view.format == Format::D24_Unorm_S8_Uint);
    const bool dimensionFits = (view.viewDimension == DsvDimension::Texture2DMS) == (t.sampleDesc.count > 1);
    // No view flags are supported, so a non-zero value is refused, not ignored.
    if (!formatFits || !dimensionFits || view.mipSlice >= t.mipLevels || view.flags != 0)
    {
        return std::nullopt;
    }
    return view;
}

// Works in two passes: the first checks the elements and settles their offsets, the second looks
// up an element for each input the vertex shader reads. The result follows the order of the
// shader's inputs and carries their locations. Elements that the shader does not read are dropped,
// but they still take part in the offsets and must be valid; an input without an element fails the
// whole layout.
std::optional<std::vector<BoundInputElement>> BindInputLayout(std::span<const InputElementDesc> elements,
                                                              const ShaderReflection& vertexShader)
{
    std::vector<InputElementDesc> resolved;
    std::array<std::uint32_t, MaxVertexBuffers> slotEnd{};
    for (const InputElementDesc& element : elements)
    {
        const FormatInfo format = DescribeFormat(element.format);
        // Per-vertex data has no step rate, so it must be 0; per-instance data may have any. A
        // class that is neither is refused.
        const bool stepFits = element.inputSlotClass == InputClassification::PerVertex
                                  ? element.instanceDataStepRate == 0
                                  : element.inputSlotClass == InputClassification::PerInstance;
        if (!format.vertex || element.inputSlot >= MaxVertexBuffers || element.semanticName.empty() || !stepFits)
        {
            return std::nullopt;
        }
        InputElementDesc copy = element;
        // An appended element starts where the previous one in the same slot ended, with no
        // padding. In one slot, a 12-byte element at 0 followed by two appended 8-byte ones gives
        // offsets 0, 12 and 20.
        if (copy.alignedByteOffset == AppendAlignedElement)
        {
            copy.alignedByteOffset = slotEnd[copy.inputSlot];
        }
        // Explicit offsets move the end as well, backwards too, so an appended element follows its
        // predecessor in the list and not the furthest byte used. The slot number was checked
        // above, before it indexes slotEnd.
        slotEnd[copy.inputSlot] = copy.alignedByteOffset + format.bytesPerPixel;
        resolved.push_back(std::move(copy));
    }
    std::vector<BoundInputElement> bound;
    for (const ShaderReflection::Input& input : vertexShader.inputs)
    {
        // When two elements share a semantic and index, the first one wins.
        const auto match = std::find_if(resolved.begin(), resolved.end(),
                                        [&](const InputElementDesc& element) {
                                            return element.semanticIndex == input.semanticIndex &&
                                                   SameSemantic(element.semanticName, input.semantic);
                                        });
        if (match == resolved.end())
        {
            return std::nullopt;
        }
        bound.push_back({*match, input.location});
    }
    return bound;
}

// Tells whether a resource may be mapped in this way. Dynamic and staging resources can be;
// default and immutable ones end at the last return.
Result ValidateMap(const Resource& resource, std::uint32_t subresource, MapType type)
{
    Usage usage = Usage::Default;
    std::uint32_t cpuAccess = 0;
    std::uint32_t subresources = 1;
    if (resource.kind() == ResourceKind::Buffer)
    {
        const auto& desc = static_cast<const Buffer&>(resource).desc();
        usage = desc.usage;
        cpuAccess = desc.cpuAccessFlags;
    }
    else
    {
        const auto& desc = static_cast<const Texture2D&>(resource).desc();
        usage = desc.usage;
        cpuAccess = desc.cpuAccessFlags;
        // A buffer keeps the count of 1, so only subresource 0 exists for it; in a texture the
        // subresource is the mip level.
        subresources = desc.mipLevels;
    }
    if (subresource >= subresources)
    {
        return Result::InvalidArg;
    }
    const bool reads = type == MapType::Read || type == MapType::ReadWrite;
    const bool writes = type != MapType::Read;
    if (usage == Usage::Dynamic)
    {
        // Dynamic resources are written only, either by discarding the old content or by promising
        // not to overwrite what is in use; plain Write is refused.
        return type == MapType::WriteDiscard || type == MapType::WriteNoOverwrite ? Result::Ok : Result::InvalidArg;
    }
    if (usage == Usage::Staging && (type == MapType::Read || type == MapType::Write || type == MapType::ReadWrite))
    {
        // Each direction needs its own access flag: ReadWrite on a staging resource created with
        // Read alone fails on the write half.
        const bool allowed =
            (!reads || (cpuAccess & CpuAccess::Read) != 0) && (!writes || (cpuAccess & CpuAccess::Write) != 0);
        return allowed ? Result::Ok : Result::InvalidArg;
    }
    return Result::InvalidArg;
}

std::optional<ShaderReflection> ReflectShader(std::span<const std::uint8_t> code, ShaderStage stage)
{
    auto reflection = ParseShaderReflection(ShaderCodeOf(code));
    // Code that parses but belongs to the other stage is refused as well, so a pixel shader cannot
    // pass as a vertex shader. The caller gets nothing in both cases and cannot tell them apart.
    if (!reflection || reflection->stage != stage)
    {
        return std::nullopt;
    }
    return reflection;
}

} // namespace sorv::platform::gpu
