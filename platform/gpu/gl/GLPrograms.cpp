/*
 * Links pairs of vertex and pixel shaders and keeps the results in a map keyed by the two serials.
 * A lookup that misses goes to link, which first compares the varyings, then links in GL, then
 * fixes uniform-block bindings and texture units from each shader's reflection. A refused pair
 * yields a Program with name 0 that is stored like any other, so callers must check the name.
 * Entries stay until forget is given one of their serials or deleteAll empties the map.
 */
#include "platform/gpu/gl/GLPrograms.hpp"

#include "platform/gpu/gl/GLObjects.hpp"

#include <algorithm>
#include <string>

namespace sorv::platform::gpu::gl {
namespace {

// Runs once per stage on the same result, so texture units carry on where the previous stage
// ended: one vertex texture takes unit 0, and two pixel textures then take 1 and 2.
void BindReflection(GLuint program, const ShaderReflection& reflection, Program& result)
{
    for (const auto& block : reflection.constantBuffers)
    {
        const GLuint index = glGetUniformBlockIndex(program, block.name.c_str());
        // The linker may drop a block that no code reads. Such a block has no index and is left
        // out of the list, so nobody binds a buffer for it.
        if (index != GL_INVALID_INDEX)
        {
            glUniformBlockBinding(program, index, UniformBinding(reflection.stage, block.slot));
            result.blocks.push_back({reflection.stage, block.slot});
        }
    }
    for (const auto& texture : reflection.textures)
    {
        const GLint location = glGetUniformLocation(program, texture.name.c_str());
        // A dropped sampler has location -1 and uses up no unit. The value is set on the program
        // directly, so the program in use does not change.
        if (location != -1)
        {
            const auto unit = static_cast<GLuint>(result.textures.size());
            glProgramUniform1i(program, location, static_cast<GLint>(unit));
            result.textures.push_back({reflection.stage, texture.textureSlot, texture.samplerSlot, unit});
        }
    }
}

std::string Named(const std::string& kind, const Shader& shader)
{
    return kind + " \"" + (shader.source().empty() ? "(no file)" : shader.source()) + "\"";
}

// The two shaders by their files, and the driver's reason, which names
// the varyings that do not meet.
std::string LinkFailure(const VertexShader& vertex, const PixelShader* pixel, std::string log)
{
    // The log may come in a buffer that includes GL's terminating zero, so the text is cut at the
    // first one before trailing line ends and spaces are removed.
    log.erase(std::find(log.begin(), log.end(), '\0'), log.end());
    while (!log.empty() && (log.back() == '\n' || log.back() == ' '))
    {
        log.pop_back();
    }
    const std::string pair = pixel != nullptr ? Named("VertexShader", vertex) + " and " + Named("PixelShader", *pixel)
                                              : Named("VertexShader", vertex);
    return pair + (pixel != nullptr ? " do not link: " : " does not link: ") + log;
}

} // namespace

void GLPrograms::deleteAll()
{
    for (const auto& [key, program] : m_programs)
    {
        if (program.name != 0)
        {
            glDeleteProgram(program.name);
        }
    }
    m_programs.clear();
}

const Program& GLPrograms::get(const VertexShader& vertex, const PixelShader* pixel)
{
    // A second serial of 0 means there is no pixel shader.
    const std::pair key{vertex.serial(), pixel ? pixel->serial() : 0};
    if (const auto found = m_programs.find(key); found != m_programs.end())
    {
        return found->second;
    }
    // References into a std::map survive later insertions, so the returned program stays valid
    // until its own entry is erased by forget or deleteAll.
    return m_programs.emplace(key, link(vertex, pixel)).first->second;
}

Program GLPrograms::link(const VertexShader& vertex, const PixelShader* pixel)
{
    Program result;
    // Varyings that meet nowhere or at another place link in GL, or fail
    // there on their types alone: the pair is refused by what they mean.
    if (pixel != nullptr)
    {
        // This check comes before any GL object exists, so the early return has nothing to delete.
        if (const std::string mismatch = VaryingMismatch(vertex.reflection(), pixel->reflection()); !mismatch.empty())
        {
            m_core.fail(LinkFailure(vertex, pixel, mismatch));
            return result;
        }
    }
    const GLuint program = glCreateProgram();
    // The shaders stay attached. GL keeps a deleted shader alive until the programs holding it are
    // gone, which forget brings about.
    glAttachShader(program, static_cast<const GLVertexShader&>(vertex).name());
    if (pixel != nullptr)
    {
        glAttachShader(program, static_cast<const GLPixelShader*>(pixel)->name());
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero and may be 0; at least one byte is kept
        // so the string is never empty.
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        m_core.report("shader link failed: " + log);
        m_core.fail(LinkFailure(vertex, pixel, log));
        glDeleteProgram(program);
        return result;
    }
    result.name = program;
    // Block indices and uniform locations exist only after a successful link, so the binding
    // cannot move further up.
    BindReflection(program, vertex.reflection(), result);
    if (pixel != nullptr)
    {
        BindReflection(program, pixel->reflection(), result);
        result.colorOutputs = pixel->reflection().colorOutputs;
    }
    return result;
}

void GLPrograms::forget(std::span<const std::uint64_t> serials)
{
    for (auto it = m_programs.begin(); it != m_programs.end();)
    {
        // A serial matches in either place: 7 drops both (7, 9) and (7, 0). A 0 in the list is
        // ignored for the second place, or it would drop every program without a pixel shader.
        const bool dead =
            std::any_of(serials.begin(), serials.end(),
                        [&](std::uint64_t serial)
                        { return serial == it->first.first || (serial != 0 && serial == it->first.second); });
        if (dead)
        {
            if (it->second.name != 0)
            {
                glDeleteProgram(it->second.name);
            }
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            it = m_programs.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

} // namespace sorv::platform::gpu::gl
