/*
 * Maps each pipeline-state enumerator to its OpenGL constant through stateless switches. The
 * switches have no default label, so a compiler that warns about unhandled enumerators can point
 * out a new one; a value outside the enumeration drops to the return after the switch. The two
 * filter functions instead test the bits of a combined filter value, one for minification with
 * mipmaps, the other for magnification.
 */
#include "platform/gpu/gl/GLTranslate.hpp"

namespace sorv::platform::gpu::gl {

GLenum BlendFactorOf(Blend blend)
{
    switch (blend)
    {
    case Blend::Zero:
        return GL_ZERO;
    case Blend::One:
        return GL_ONE;
    case Blend::SrcColor:
        return GL_SRC_COLOR;
    case Blend::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha:
        return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha:
        return GL_DST_ALPHA;
    case Blend::InvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor:
        return GL_DST_COLOR;
    case Blend::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat:
        return GL_SRC_ALPHA_SATURATE;
    // The constant colour is not part of the factor: it is context state, set with glBlendColor.
    case Blend::BlendFactor:
        return GL_CONSTANT_COLOR;
    case Blend::InvBlendFactor:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    // The Src1 factors read the fragment shader's second colour output (dual-source blending).
    case Blend::Src1Color:
        return GL_SRC1_COLOR;
    case Blend::InvSrc1Color:
        return GL_ONE_MINUS_SRC1_COLOR;
    case Blend::Src1Alpha:
        return GL_SRC1_ALPHA;
    case Blend::InvSrc1Alpha:
        return GL_ONE_MINUS_SRC1_ALPHA;
    }
    return GL_ONE;
}

GLenum BlendEquationOf(BlendOp op)
{
    switch (op)
    {
    case BlendOp::Add:
        return GL_FUNC_ADD;
    // Source minus destination; RevSubtract is destination minus source.
    case BlendOp::Subtract:
        return GL_FUNC_SUBTRACT;
    case BlendOp::RevSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    // GL ignores the blend factors for Min and Max.
    case BlendOp::Min:
        return GL_MIN;
    case BlendOp::Max:
        return GL_MAX;
    }
    return GL_FUNC_ADD;
}

GLenum CompareFuncOf(ComparisonFunc func)
{
    switch (func)
    {
    case ComparisonFunc::Never:
        return GL_NEVER;
    case ComparisonFunc::Less:
        return GL_LESS;
    case ComparisonFunc::Equal:
        return GL_EQUAL;
    case ComparisonFunc::LessEqual:
        return GL_LEQUAL;
    case ComparisonFunc::Greater:
        return GL_GREATER;
    case ComparisonFunc::NotEqual:
        return GL_NOTEQUAL;
    case ComparisonFunc::GreaterEqual:
        return GL_GEQUAL;
    case ComparisonFunc::Always:
        return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

GLenum StencilOpOf(StencilOp op)
{
    switch (op)
    {
    case StencilOp::Keep:
        return GL_KEEP;
    case StencilOp::Zero:
        return GL_ZERO;
    case StencilOp::Replace:
        return GL_REPLACE;
    case StencilOp::IncrSat:
        return GL_INCR;
    case StencilOp::DecrSat:
        return GL_DECR;
    case StencilOp::Invert:
        return GL_INVERT;
    case StencilOp::Incr:
        return GL_INCR_WRAP;
    case StencilOp::Decr:
        return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

GLenum WrapModeOf(TextureAddressMode mode)
{
    switch (mode)
    {
    case TextureAddressMode::Wrap:
        return GL_REPEAT;
    // Every other repeat is flipped: coordinate 1.25 samples at 0.75.
    case TextureAddressMode::Mirror:
        return GL_MIRRORED_REPEAT;
    case TextureAddressMode::Clamp:
        return GL_CLAMP_TO_EDGE;
    case TextureAddressMode::Border:
        return GL_CLAMP_TO_BORDER;
    // Mirrors once around 0 and then holds the edge: -0.25 samples at 0.25, and 1.5 at the edge.
    case TextureAddressMode::MirrorOnce:
        return GL_MIRROR_CLAMP_TO_EDGE;
    }
    return GL_REPEAT;
}

GLenum MinFilterOf(std::uint32_t filter)
{
    // An anisotropic filter counts as linear in each direction, whatever its separate bits say,
    // and so ends as GL_LINEAR_MIPMAP_LINEAR here.
    const bool minLinear = Filter::MinLinear(filter) || Filter::IsAnisotropic(filter);
    const bool mipLinear = Filter::MipLinear(filter) || Filter::IsAnisotropic(filter);
    if (minLinear)
    {
        // The first word of the GL name is the filter within a level, the last the one between
        // levels: linear min with point mip gives GL_LINEAR_MIPMAP_NEAREST.
        return mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    }
    return mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
}

GLenum MagFilterOf(std::uint32_t filter)
{
    // Magnification has no mipmap part, so the mip bit plays no role.
    return Filter::MagLinear(filter) || Filter::IsAnisotropic(filter) ? GL_LINEAR : GL_NEAREST;
}

GLenum PrimitiveModeOf(PrimitiveTopology topology)
{
    switch (topology)
    {
    case PrimitiveTopology::PointList:
        return GL_POINTS;
    case PrimitiveTopology::LineList:
        return GL_LINES;
    case PrimitiveTopology::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveTopology::TriangleList:
        return GL_TRIANGLES;
    case PrimitiveTopology::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveTopology::Undefined:
        break;
    }
    // Undefined ends here too. GL_POINTS is also 0, so the topology itself, not this result, tells
    // the two apart.
    return 0;
}

} // namespace sorv::platform::gpu::gl
