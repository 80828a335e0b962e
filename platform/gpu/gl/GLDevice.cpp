/*
 * Creates the GPU objects of the OpenGL back end. A typical creation first checks its description,
 * then calls usable to make sure the context is current on this thread, and only then makes a GL
 * name and wraps it in an object sharing the core. Staging resources take no GL name and live in
 * client memory, while render target views, depth-stencil views and the blend, rasterizer and
 * depth-stencil states are plain checked descriptions. Shader code passes through codeForStage and
 * reflection before it is compiled, and an input layout reads its vertex shader's code the same
 * way.
 */
#include "platform/gpu/gl/GLDevice.hpp"

#include "platform/gpu/Validation.hpp"
#include "platform/gpu/gl/GLObjects.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace sorv::platform::gpu::gl {
namespace {

// Uploads one level from client rows rowPitch bytes apart.
void UploadLevel(GLuint texture, std::uint32_t level, std::uint32_t width, std::uint32_t height,
                 const TextureFormat& format, std::uint32_t bytesPerPixel, const SubresourceData& data)
{
    // GL_UNPACK_ROW_LENGTH counts pixels, not bytes, so one call can take the whole level only
    // when the pitch is a whole number of pixels. A pitch of 1040 bytes at 4 bytes per pixel gives
    // a row length of 260.
    if (data.rowPitch % bytesPerPixel == 0)
    {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(data.rowPitch / bytesPerPixel));
        glTextureSubImage2D(texture, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(width),
                            static_cast<GLsizei>(height), format.pixelFormat, format.pixelType, data.data);
        // The row length belongs to the context and would skew the next upload if it stayed set; 0
        // means rows as wide as the image.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        return;
    }
    // A pitch that is no whole number of pixels, such as 1042 bytes at 4 each, cannot be told to
    // GL. Sending one row per call keeps the pitch in the pointer arithmetic alone.
    for (std::uint32_t y = 0; y < height; ++y)
    {
        glTextureSubImage2D(texture, static_cast<GLint>(level), 0, static_cast<GLint>(y), static_cast<GLsizei>(width),
                            1, format.pixelFormat, format.pixelType,
                            static_cast<const std::uint8_t*>(data.data) + std::size_t{y} * data.rowPitch);
    }
}

} // namespace

GLDevice::GLDevice(std::shared_ptr<GLCore> core, std::shared_ptr<Adapter> adapter, bool debug,
                   std::shared_ptr<DxbcShaders> dxbc)
    : m_core(std::move(core)), m_adapter(std::move(adapter)), m_dxbc(std::move(dxbc))
{
    // enableDebugOutput makes GL calls, so the context must already be current on the constructing
    // thread; the back end sees to that before it builds the device.
    if (debug)
    {
        m_core->enableDebugOutput();
    }
    m_context = std::make_unique<GLDeviceContext>(m_core);
}

GLDevice::~GLDevice()
{
    // The context's own names go while it can still reach them; the GL
    // context itself goes with the last object holding the core.
    m_context.reset();
}

// The gate before GL work in the creation methods. On the wrong thread it reports and returns
// false, and callers answer InvalidCall; otherwise it also runs the device context's collect
// before any new name is made.
bool GLDevice::usable() const
{
    if (!m_core->isCurrent())
    {
        m_core->report("device used on a thread it is not current on");
        return false;
    }
    m_context->collect();
    return true;
}

void GLDevice::setDiagnosticHandler(std::function<void(std::string_view)> handler)
{
    m_core->setDiagnosticHandler(std::move(handler));
}

void GLDevice::setFailureHandler(std::function<void(std::string_view)> handler)
{
    m_core->setFailureHandler(std::move(handler));
}

Created<Buffer> GLDevice::createBuffer(const BufferDesc& desc, const SubresourceData* initialData)
{
    // Checked before usable, so a bad description gives InvalidArg on any thread, and InvalidCall
    // means the request itself was sound.
    if (const Result result = ValidateBuffer(desc, initialData); Failed(result))
    {
        return Failure<Buffer>(result);
    }
    if (!usable())
    {
        return Failure<Buffer>(Result::InvalidCall);
    }
    if (desc.usage == Usage::Staging)
    {
        // Name 0 marks a buffer with no GL object behind it: its bytes are in memory(), which
        // initial data fills directly.
        auto buffer = std::make_shared<GLBuffer>(m_core, desc, 0);
        if (initialData != nullptr)
        {
            std::memcpy(buffer->memory().data(), initialData->data, desc.byteWidth);
        }
        return Success<Buffer>(std::move(buffer));
    }
    GLuint name = 0;
    glCreateBuffers(1, &name);
    // The hint tells the driver the expected use and forbids nothing. Default buffers fall to the
    // last case, GL_DYNAMIC_COPY.
    const GLenum hint = desc.usage == Usage::Dynamic     ? GL_DYNAMIC_DRAW
                        : desc.usage == Usage::Immutable ? GL_STATIC_DRAW
                                                         : GL_DYNAMIC_COPY;
    // The hint goes along with the buffer here because glNamedBufferData, which needs it, has not
    // been called yet.
    if (desc.usage == Usage::Dynamic && initialData == nullptr)
    {
        // Its memory is taken on first use: a buffer made for a case that
        // never comes (the 2D batch's, with nothing drawn) costs nothing,
        // and the drivers that fill new storage with zeros do so for those
        // used only.
        return Success<Buffer>(std::make_shared<GLBuffer>(m_core, desc, name, hint));
    }
    // Without initial data the pointer is null: GL takes the memory and leaves its contents
    // undefined.
    glNamedBufferData(name, desc.byteWidth, initialData ? initialData->data : nullptr, hint);
    if (glGetError() == GL_OUT_OF_MEMORY)
    {
        // No GLBuffer exists yet to retire the name, so it is deleted directly.
        glDeleteBuffers(1, &name);
        return Failure<Buffer>(Result::OutOfMemory);
    }
    return Success<Buffer>(std::make_shared<GLBuffer>(m_core, desc, name));
}

Created<Texture2D> GLDevice::createTexture2D(const Texture2DDesc& requested,
                                             std::span<const SubresourceData> initialData)
{
    // Validation writes the real level count into the description, so it works on a copy.
    // Everything below must use desc, not requested, whose mipLevels may not be the real count.
    Texture2DDesc desc = requested;
    if (const Result result = ValidateTexture2D(desc, initialData); Failed(result))
    {
        return Failure<Texture2D>(result);
    }
    if (!usable())
    {
        return Failure<Texture2D>(Result::InvalidCall);
    }
    const std::uint32_t bytes = DescribeFormat(desc.format).bytesPerPixel;
    if (desc.usage == Usage::Staging)
    {
        auto texture = std::make_shared<GLTexture>(m_core, desc, 0);
        // Rows are copied one by one because the source and the texture may space them
        // differently. Each copy takes the texture's own row length, and the source then advances
        // by its own pitch, so padding in the source is left behind.
        for (std::uint32_t level = 0; level < initialData.size(); ++level)
        {
            for (std::uint32_t y = 0; y < texture->levelHeight(level); ++y)
            {
                std::memcpy(texture->level(level) + std::size_t{y} * texture->rowPitch(level),
                            static_cast<const std::uint8_t*>(initialData[level].data) +
                                std::size_t{y} * initialData[level].rowPitch,
                            texture->rowPitch(level));
            }
        }
        return Success<Texture2D>(std::move(texture));
    }
    const TextureFormat format = TextureFormatOf(desc.format);
    const bool multisampled = desc.sampleDesc.count > 1;
    if (multisampled)
    {
        std::uint32_t levels = 0;
        // A supported count gives one quality level, so only quality 0 passes. An unsupported
        // count gives 0 levels, and then every quality is refused.
        if (Failed(checkMultisampleQualityLevels(desc.format, desc.sampleDesc.count, &levels)) ||
            desc.sampleDesc.quality >= levels)
        {
            return Failure<Texture2D>(Result::InvalidArg);
        }
    }
    GLuint name = 0;
    glCreateTextures(multisampled ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, 1, &name);
    // Clears errors left by earlier calls, so that the memory check at the end sees only what the
    // storage and uploads below caused. The limit of 8 keeps the loop finite should glGetError
    // never come back clean.
    for (int stale = 0; stale < 8 && glGetError() != GL_NO_ERROR; ++stale)
    {
    }
    // Returning here skips the storage, the uploads and the memory check. Whether there is initial
    // data is passed in because data can only be uploaded into storage that exists.
    if (TakesStorageLate(desc, !initialData.empty()))
    {
        return Success<Texture2D>(std::make_shared<GLTexture>(m_core, desc, name, false));
    }
    TakeStorage(name, desc);
    // Each side halves per level but never drops below 1: at level 7 a 256 by 64 texture is 2 by
    // 1, since 64 >> 7 would be 0.
    for (std::uint32_t level = 0; level < initialData.size(); ++level)
    {
        UploadLevel(name, level, std::max(1u, desc.width >> level), std::max(1u, desc.height >> level), format, bytes,
                    initialData[level]);
    }
    if (glGetError() == GL_OUT_OF_MEMORY)
    {
        glDeleteTextures(1, &name);
        return Failure<Texture2D>(Result::OutOfMemory);
    }
    return Success<Texture2D>(std::make_shared<GLTexture>(m_core, desc, name));
}

Created<ShaderResourceView> GLDevice::createShaderResourceView(const std::shared_ptr<Texture2D>& texture,
                                                               const ShaderResourceViewDesc* desc)
{
    if (!texture)
    {
        return Failure<ShaderResourceView>(Result::InvalidArg);
    }
    const auto view = ResolveView(*texture, desc);
    if (!view)
    {
        return Failure<ShaderResourceView>(Result::InvalidArg);
    }
    if (!usable())
    {
        return Failure<ShaderResourceView>(Result::InvalidCall);
    }
    // The cast does no check, so the texture has to be one that this back end made.
    const auto& glTexture = static_cast<const GLTexture&>(*texture);
    GLuint ownName = 0;
    // For a depth format the mode is set on the texture itself, so that sampling a combined
    // depth-stencil texture reads depth. It holds for all uses of that texture, not just for this
    // view.
    if (DescribeFormat(texture->desc().format).depth)
    {
        glTextureParameteri(glTexture.name(), GL_DEPTH_STENCIL_TEXTURE_MODE, GL_DEPTH_COMPONENT);
    }
    else if (view->mostDetailedMip != 0 || view->mipLevels != texture->desc().mipLevels)
    {
        // glTextureView wants a name that has no texture object yet. glGenTextures gives such a
        // name, while glCreateTextures would already have made the object.
        glGenTextures(1, &ownName);
        glTextureView(ownName, GL_TEXTURE_2D, glTexture.name(), glTexture.format().internalFormat,
                      view->mostDetailedMip, view->mipLevels, 0, 1);
        // Levels in the new texture count from 0 again. A view of 3 levels starting at level 2
        // shows them as 0 to 2, so its highest level is 2.
        glTextureParameteri(ownName, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(view->mipLevels - 1));
    }
    // ownName is still 0 when the view covers all levels or the format is a depth one.
    return Success<ShaderResourceView>(std::make_shared<GLShaderResourceView>(m_core, texture, *view, ownName));
}

Created<RenderTargetView> GLDevice::createRenderTargetView(const std::shared_ptr<Texture2D>& texture,
                                                           const RenderTargetViewDesc* desc)
{
    // A missing texture and a view that cannot be resolved end in the same refusal. No GL call
    // follows, so neither this method nor its depth-stencil counterpart asks for the current
    // context.
    const auto view = texture ? ResolveView(*texture, desc) : std::nullopt;
    if (!view)
    {
        return Failure<RenderTargetView>(Result::InvalidArg);
    }
    return Success<RenderTargetView>(std::make_shared<RenderTargetView>(texture, *view));
}

Created<DepthStencilView> GLDevice::createDepthStencilView(const std::shared_ptr<Texture2D>& texture,
                                                           const DepthStencilViewDesc* desc)
{
    const auto view = texture ? ResolveView(*texture, desc) : std::nullopt;
    if (!view)
    {
        return Failure<DepthStencilView>(Result::InvalidArg);
    }
    return Success<DepthStencilView>(std::make_shared<DepthStencilView>(texture, *view));
}

Created<BlendState> GLDevice::createBlendState(const BlendDesc& desc)
{
    // Only the description is kept and no GL name is made, so this works on any thread. The
    // rasterizer and depth-stencil states do the same.
    return IsValid(desc) ? Success<BlendState>(std::make_shared<BlendState>(desc))
                         : Failure<BlendState>(Result::InvalidArg);
}

Created<RasterizerState> GLDevice::createRasterizerState(const RasterizerDesc& desc)
{
    return IsValid(desc) ? Success<RasterizerState>(std::make_shared<RasterizerState>(desc))
                         : Failure<RasterizerState>(Result::InvalidArg);
}

Created<DepthStencilState> GLDevice::createDepthStencilState(const DepthStencilDesc& desc)
{
    return IsValid(desc) ? Success<DepthStencilState>(std::make_shared<DepthStencilState>(desc))
                         : Failure<DepthStencilState>(Result::InvalidArg);
}

Created<SamplerState> GLDevice::createSamplerState(const SamplerDesc& desc)
{
    if (!IsValid(desc))
    {
        return Failure<SamplerState>(Result::InvalidArg);
    }
    if (!usable())
    {
        return Failure<SamplerState>(Result::InvalidCall);
    }
    GLuint name = 0;
    glCreateSamplers(1, &name);
    // Unlike the other states a sampler is a GL object, which is why this method needs usable; its
    // settings are written once, here.
    ConfigureSampler(name, desc);
    return Success<SamplerState>(std::make_shared<GLSamplerState>(m_core, desc, name));
}

std::string GLDevice::bytecodeFailure(std::span<const std::uint8_t> code, ShaderStage stage)
{
    return m_dxbc->failureOf(code, stage);
}

std::span<const std::uint8_t> GLDevice::codeForStage(std::span<const std::uint8_t> code, ShaderStage stage)
{
    std::string why;
    const std::span<const std::uint8_t> translated = CodeForStage(*m_dxbc, code, stage, why);
    // An empty result with a reason is reported here, and the caller's reflection step then
    // decides on the refusal. An empty result without a reason passes silently.
    if (translated.empty() && !why.empty())
    {
        m_core->report("shader bytecode not translated: " + why);
    }
    return translated;
}

Created<InputLayout> GLDevice::createInputLayout(std::span<const InputElementDesc> elements,
                                                 std::span<const std::uint8_t> vertexShaderCode)
{
    // The shader code is only read for its inputs, to match the elements to locations; nothing is
    // compiled here.
    const auto reflection = ReflectShader(codeForStage(vertexShaderCode, ShaderStage::Vertex), ShaderStage::Vertex);
    // An empty element list is refused without looking further, even for a shader that has no
    // inputs.
    auto bound = reflection && !elements.empty() ? BindInputLayout(elements, *reflection) : std::nullopt;
    if (!bound)
    {
        return Failure<InputLayout>(Result::InvalidArg);
    }
    if (!usable())
    {
        return Failure<InputLayout>(Result::InvalidCall);
    }
    GLuint vertexArray = 0;
    glCreateVertexArrays(1, &vertexArray);
    for (const BoundInputElement& element : *bound)
    {
        const AttributeFormat format = AttributeFormatOf(element.desc.format);
        const GLuint slot = element.desc.inputSlot;
        glEnableVertexArrayAttrib(vertexArray, element.location);
        // The integer form hands the shader unconverted integers. The other form turns values into
        // floats, and a normalized unsigned byte of 255 arrives as 1.0.
        if (format.integer)
        {
            glVertexArrayAttribIFormat(vertexArray, element.location, format.size, format.type,
                                       element.desc.alignedByteOffset);
        }
        else
        {
            glVertexArrayAttribFormat(vertexArray, element.location, format.size, format.type,
                                      format.normalized ? GL_TRUE : GL_FALSE, element.desc.alignedByteOffset);
        }
        // The input slot serves as the GL binding index, so elements of one slot read from the
        // same vertex buffer, each at its own offset. The buffer itself is not chosen here.
        glVertexArrayAttribBinding(vertexArray, element.location, slot);
        if (element.desc.inputSlotClass == InputClassification::PerInstance)
        {
            // A step rate of 0 is raised to 1, because a divisor of 0 would make GL advance the
            // data per vertex. The divisor belongs to the slot, not to the attribute, so it
            // applies to every element in that slot.
            glVertexArrayBindingDivisor(vertexArray, slot, std::max(1u, element.desc.instanceDataStepRate));
        }
    }
    return Success<InputLayout>(std::make_shared<GLInputLayout>(m_core, std::move(*bound), vertexArray));
}

// Returns the shader's name, or 0 with the compiler's log in errors. On failure the shader object
// is already deleted, so callers have nothing to free.
GLuint GLDevice::compileShader(GLenum type, std::span<const std::uint8_t> code, std::string& errors)
{
    const GLuint shader = glCreateShader(type);
    const std::string_view source = ShaderCodeOf(code);
    const GLchar* text = source.data();
    // The length is passed explicitly, so the source needs no null character at its end.
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
    {
        return shader;
    }
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // GL counts the closing null in the log length and reports 0 when there is no log. The string
    // holds at least one null character, so taking it as a C string gives an empty text in that
    // case and otherwise drops the terminator.
    std::string log(static_cast<std::size_t>(std::max(logLength, 1)), '\0');
    glGetShaderInfoLog(shader, logLength, nullptr, log.data());
    errors = log.c_str();
    glDeleteShader(shader);
    return 0;
}

Created<VertexShader> GLDevice::createVertexShader(std::span<const std::uint8_t> bytes)
{
    // Reflection and compilation both work on this result, so the recorded inputs and resources
    // describe the very code that GL compiles.
    const std::span<const std::uint8_t> code = codeForStage(bytes, ShaderStage::Vertex);
    auto reflection = ReflectShader(code, ShaderStage::Vertex);
    if (!reflection)
    {
        return Failure<VertexShader>(Result::InvalidArg);
    }
    if (!usable())
    {
        return Failure<VertexShader>(Result::InvalidCall);
    }
    std::string errors;
    const GLuint name = compileShader(GL_VERTEX_SHADER, code, errors);
    if (name == 0)
    {
        // The caller sees only InvalidArg, as for a failed reflection; the compiler's text goes to
        // the diagnostic handler.
        m_core->report("shader compilation failed: " + errors);
        return Failure<VertexShader>(Result::InvalidArg);
    }
    return Success<VertexShader>(std::make_shared<GLVertexShader>(m_core, std::move(*reflection), name));
}

Created<PixelShader> GLDevice::createPixelShader(std::span<const std::uint8_t> bytes)
{
    // Takes the same steps as the vertex shader, in the same order, with the pixel stage and
    // GL_FRAGMENT_SHADER.
    const std::span<const std::uint8_t> code = codeForStage(bytes, ShaderStage::Pixel);
    auto reflection = ReflectShader(code, ShaderStage::Pixel);
    if (!reflection)
    {
        return Failure<PixelShader>(Result::InvalidArg);
    }
    if (!usable())
    {
        return Failure<PixelShader>(Result::InvalidCall);
    }
    std::string errors;
    const GLuint name = compileShader(GL_FRAGMENT_SHADER, code, errors);
    if (name == 0)
    {
        m_core->report("shader compilation failed: " + errors);
        return Failure<PixelShader>(Result::InvalidArg);
    }
    return Success<PixelShader>(std::make_shared<GLPixelShader>(m_core, std::move(*reflection), name));
}

// An unsupported sample count is no error: the result is Ok with 0 quality levels, so callers must
// look at both. Invalid arguments leave the output untouched, while a call without the current
// context sets it to 0.
Result GLDevice::checkMultisampleQualityLevels(Format format, std::uint32_t sampleCount, std::uint32_t* qualityLevels)
{
    const TextureFormat glFormat = TextureFormatOf(format);
    if (qualityLevels == nullptr || sampleCount == 0 || glFormat.internalFormat == 0)
    {
        return Result::InvalidArg;
    }
    *qualityLevels = 0;
    // One sample needs no question to the driver, so this answer comes on any thread.
    if (sampleCount == 1)
    {
        *qualityLevels = 1;
        return Result::Ok;
    }
    if (!usable())
    {
        return Result::InvalidCall;
    }
    // GL is asked twice: first for how many sample counts the format has, then for the list
    // itself. If the driver lists 8, 4 and 2, asking for 4 gives one quality level and asking for
    // 3 gives none.
    GLint countOfCounts = 0;
    glGetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, glFormat.internalFormat, GL_NUM_SAMPLE_COUNTS, 1, &countOfCounts);
    std::vector<GLint> counts(static_cast<std::size_t>(std::max(countOfCounts, 0)));
    if (!counts.empty())
    {
        glGetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, glFormat.internalFormat, GL_SAMPLES,
                              static_cast<GLsizei>(counts.size()), counts.data());
    }
    if (std::find(counts.begin(), counts.end(), static_cast<GLint>(sampleCount)) != counts.end())
    {
        *qualityLevels = 1;
    }
    return Result::Ok;
}

} // namespace sorv::platform::gpu::gl
