// The 3D renderers' own cost beside plain OpenGL 4.5 doing the same work,
// both on one thread by turns, each timed in the CPU time of the
// submitting thread with no glFinish. Run with GALLIUM_NOOP=1 so that the
// driver draws nothing and the figures are the submission alone; needs a
// display.
// - DeferredInstancesBesideGL: 10,000 instances of the one cube a frame
//   through the deferred renderer (draws, geometry pass, lighting, compose)
//   beside the same matrices and colours written into one mapped buffer,
//   one glDrawElementsInstanced into three targets and the two full-screen
//   passes;
// - ForwardLinesBesideGL: 100,000 drawLine through the forward renderer
//   beside one mapped write of their vertices and one glDrawElements of
//   GL_LINES.
// SDL gives the reference its window and OpenGL context, and libGL its
// entry points; both are linked here only.
#include "engine/core/Color.hpp"
#include "engine/core/Mat4x4.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/render3d/Camera.hpp"
#include "engine/render3d/IDeferredRenderer.hpp"
#include "engine/render3d/IForwardRenderer.hpp"
#include "engine/render3d/Mesh.hpp"
#include "platform/gpu/Device.hpp"

#include "bench/BenchEngine.hpp"
#include "bench/ByTurnsTally.hpp"
#include "bench/ThreadClock.hpp"

// Runs a frame of engine work and a frame of hand-written OpenGL work in alternation over the same
// data and compares their submission times. A benchmark body starts the engine, builds the
// reference's window and objects, makes the input data once, and hands two frame lambdas to
// ByTurns. The two sides own separate contexts on one thread, so a side's context must be made
// current before its frame runs. The reference's buffers are sized once from the constants below,
// and its frames refill them whole. The define must come before glcorearb.h, which declares the gl
// functions as linkable prototypes only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

using E = sorv::SorvantEngine;

// Size of both windows, of the reference's render targets and viewport, and of the aspect ratio,
// so the two sides cover the same number of pixels.
constexpr int Width = 1024;
constexpr int Height = 768;
// Fixes the reference's instance buffer at 10,000 * 80 = 800,000 bytes. Grid() lays out rows of
// 100, so another count changes the number of rows, not their length.
constexpr int Instances = 10000;
constexpr int Lines = 100000;
constexpr int WarmUpFrames = 5;

using sorv::bench::ThreadSeconds;

// Copied byte for byte into the shader's std430 array of mat4 and vec4, so the members, their
// order and the 64 + 16 = 80 byte stride must match the Instance struct in GeometryVS.
struct Instance
{
    sorv::Mat4x4 world;
    std::array<float, 4> color;
};

// A 100 x 100 grid of small cubes in front of the default camera, each
// its own colour.
std::vector<Instance> Grid()
{
    std::vector<Instance> instances;
    instances.reserve(Instances);
    for (int i = 0; i < Instances; ++i)
    {
        // Column i % 100 and row i / 100, 0.2 apart: i = 0 lands at (-10, -5) and i = 9999 at
        // (9.8, 14.8). The cube is 3 units wide, so a scale of 0.05 makes it 0.15 wide and leaves
        // a gap of 0.05 to its neighbours.
        const float x = static_cast<float>(i % 100) * 0.2f - 10.0f;
        const float z = static_cast<float>(i / 100) * 0.2f - 5.0f;
        const float s = 0.05f;
        // The translation stands in the fourth row. GLSL reads the same 16 floats as columns,
        // which makes it the fourth column and lets the shader multiply the matrix by a column
        // vector.
        instances.push_back(
            {{{sorv::Float4(s, 0, 0, 0), sorv::Float4(0, s, 0, 0), sorv::Float4(0, 0, s, 0), sorv::Float4(x, 0, z, 1)}},
             {static_cast<float>(i % 7) / 7.0f, static_cast<float>(i % 11) / 11.0f, 0.5f, 1.0f}});
    }
    return instances;
}

// 12 bytes of position and 4 of colour, 16 in all. buildLines() gives the vertex array these
// offsets and takes the stride from sizeof, so a new member before color would also need a new
// offset there.
struct LineVertex
{
    float x, y, z;
    std::array<std::uint8_t, 4> color;
};

// Short lines scattered over the grid, two vertices each.
std::vector<LineVertex> LineVertices()
{
    std::vector<LineVertex> vertices;
    vertices.reserve(2 * Lines);
    for (int i = 0; i < Lines; ++i)
    {
        // 400 lines to a row and 250 rows, 0.05 apart. For i = 401 the column and row are both 1,
        // so x = -9.95 and z = -4.95, and the shade is 401 - 256 = 145.
        const float x = static_cast<float>(i % 400) * 0.05f - 10.0f;
        const float z = static_cast<float>(i / 400) * 0.05f - 5.0f;
        const auto shade = static_cast<std::uint8_t>(i % 256);
        // The two ends must stay next to each other: the reference's GL_LINES and the engine's
        // loop both take the vertices in pairs.
        vertices.push_back({x, 0, z, {shade, 0, 255, 255}});
        vertices.push_back({x + 0.04f, 0.5f, z, {255, shade, 0, 255}});
    }
    return vertices;
}

sorv::Mat4x4 ViewProjection()
{
    // The cast keeps the division from being done in integers, where 1024 / 768 would give 1
    // instead of 1.333. Should the camera give no matrix, the identity still lets the reference
    // submit the same calls.
    return sorv::Camera{}.viewProjection(double(Width) / Height).value_or(sorv::Mat4x4::Identity());
}

// The engine on its own window at 1024 x 768.
class EngineScene
{
public:
    // Started in the body, not in the initializer list: m_error is declared after m_engine, and
    // its own initializer would otherwise overwrite a reason set during the start.
    EngineScene() { m_engine = sorv::bench::StartEngineAt({Width, Height}, m_error); }
    // Null when the engine started; BothReady() turns anything else into the skip message.
    const char* error() const { return m_error; }
    void makeCurrent() { E::GetGraphics()->getDevice().getDevice()->makeCurrent(); }

private:
    std::unique_ptr<E> m_engine;
    const char* m_error = nullptr;
};

// Takes world and colour from the storage buffer by gl_InstanceID, so there are no per-instance
// vertex attributes. The upper 3 x 3 of world serves for the normals because the scale is uniform;
// the fragment shader restores their length.
constexpr char GeometryVS[] = R"(#version 450 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
struct Instance { mat4 world; vec4 color; };
layout(std430, binding = 0) readonly buffer Instances { Instance instances[]; };
layout(location = 0) uniform mat4 viewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main()
{
    Instance instance = instances[gl_InstanceID];
    vec4 world = instance.world * vec4(position, 1.0);
    gl_Position = viewProjection * world;
    vNormal = mat3(instance.world) * normal;
    vColor = instance.color;
    vWorld = world.xyz;
}
)";

// The three output locations follow the order of the attachments in m_gbuffer: albedo, distance,
// normal. The distance is the length of the world position, measured from the world's origin.
constexpr char GeometryFS[] = R"(#version 450 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
layout(location = 0) out vec4 albedo;
layout(location = 1) out float distance;
layout(location = 2) out vec4 normal;
void main()
{
    albedo = vColor;
    distance = length(vWorld);
    normal = vec4(normalize(vNormal), 1.0);
}
)";

// Makes one triangle larger than the screen from the vertex number alone: ids 0, 1 and 2 give vUV
// (0,0), (2,0) and (0,2), hence corners (-1,-1), (3,-1) and (-1,3). The visible part has vUV from
// 0 to 1, and no vertex buffer is needed.
constexpr char FullScreenVS[] = R"(#version 450 core
out vec2 vUV;
void main()
{
    vUV = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(vUV * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One fixed directional light over an ambient 0.01. Where no cube was drawn the normal is the
// cleared zero, so the dot product is 0 and 0.01 remains; a normal of (0,0,1) gives about 0.87 +
// 0.01 = 0.88.
constexpr char LightFS[] = R"(#version 450 core
in vec2 vUV;
layout(binding = 0) uniform sampler2D normals;
layout(location = 0) out vec4 light;
void main()
{
    vec3 n = texture(normals, vUV).xyz;
    light = vec4(vec3(0.01) + max(dot(n, normalize(vec3(0.1, 0.5, 0.9))), 0.0), 1.0);
}
)";

// Pixels without a cube have an albedo of zero and so come out as zero whatever the light.
constexpr char ComposeFS[] = R"(#version 450 core
in vec2 vUV;
layout(binding = 0) uniform sampler2D albedo;
layout(binding = 1) uniform sampler2D light;
layout(location = 0) out vec4 color;
void main() { color = texture(albedo, vUV) * texture(light, vUV); }
)";

// The colour arrives as 0 to 1 although it is stored in bytes, since its attribute is set up as
// normalized.
constexpr char LineVS[] = R"(#version 450 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 0) uniform mat4 viewProjection;
out vec4 vColor;
void main() { gl_Position = viewProjection * vec4(position, 1.0); vColor = color; }
)";

constexpr char LineFS[] = R"(#version 450 core
in vec4 vColor;
layout(location = 0) out vec4 color;
void main() { color = vColor; }
)";

// A window with an OpenGL 4.5 core context of its own, and the objects the
// reference draws with.
class GLReference
{
public:
    // Stops at the first step that fails and leaves m_ready false. What was made up to then is
    // recorded in the members, so the destructor can undo a partial start.
    GLReference()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            return;
        }
        m_videoStarted = true;
        // The attributes apply to windows and contexts made afterwards, so they are set before
        // SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m_window = SDL_CreateWindow("OpenGL reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Width, Height,
                                    SDL_WINDOW_OPENGL);
        m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
        if (m_context == nullptr)
        {
            return;
        }
        // SDL_GL_CreateContext leaves the new context current, which build() relies on for its gl
        // calls.
        m_ready = build();
    }
    ~GLReference()
    {
        if (m_context != nullptr)
        {
            // The engine's context may be the current one, and the names below would then be
            // deleted there instead of here.
            makeCurrent();
            // OpenGL ignores a delete of program 0, so programs that failed to link need no test.
            glDeleteProgram(m_geometry);
            glDeleteProgram(m_light);
            glDeleteProgram(m_compose);
            glDeleteProgram(m_lines);
            glDeleteBuffers(static_cast<GLsizei>(m_buffers.size()), m_buffers.data());
            glDeleteTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
            glDeleteFramebuffers(static_cast<GLsizei>(m_framebuffers.size()), m_framebuffers.data());
            glDeleteVertexArrays(static_cast<GLsizei>(m_arrays.size()), m_arrays.data());
            SDL_GL_DeleteContext(m_context);
        }
        if (m_window != nullptr)
        {
            SDL_DestroyWindow(m_window);
        }
        if (m_videoStarted)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    // A copy would hold the same names, context and window and release them a second time.
    GLReference(const GLReference&) = delete;
    GLReference& operator=(const GLReference&) = delete;

    bool ready() const { return m_ready; }
    void makeCurrent() { SDL_GL_MakeCurrent(m_window, m_context); }

    // The instances written, drawn into the three targets, lit and composed.
    void deferredFrame(const std::vector<Instance>& instances, const sorv::Mat4x4& viewProjection)
    {
        // Must be above zero and no more than the storage reserved in build(), that is at most
        // Instances elements; mapping an empty or longer range is an error.
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
        // Invalidating the whole buffer lets the driver hand out fresh memory instead of waiting
        // for the last frame's draw to finish reading the old contents.
        void* mapped = glMapNamedBufferRange(m_instances, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
        std::memcpy(mapped, instances.data(), static_cast<std::size_t>(bytes));
        // The mapping is not persistent, so it has to end before a draw reads the buffer.
        glUnmapNamedBuffer(m_instances);

        // A framebuffer object starts with output 0 alone enabled. Without this list the distance
        // and normal outputs would be dropped. The one-colour targets below do with the default.
        const GLenum outputs[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
        glBindFramebuffer(GL_FRAMEBUFFER, m_gbuffer);
        glDrawBuffers(3, outputs);
        glViewport(0, 0, Width, Height);
        const float zero[4] = {0, 0, 0, 0};
        for (GLint i = 0; i < 3; ++i)
        {
            glClearBufferfv(GL_COLOR, i, zero);
        }
        // Depth is reversed: the clear value 0 is the farthest, and GL_GREATER keeps the fragment
        // with the larger depth. The clear and the comparison have to change together.
        glClearBufferfv(GL_DEPTH, 0, zero);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_GREATER);
        glUseProgram(m_geometry);
        // Acts on the program in use, so it follows glUseProgram. Reads 16 floats from the first
        // row on; with GL_FALSE the rows become GLSL columns, as for the world matrices.
        glUniformMatrix4fv(0, 1, GL_FALSE, &viewProjection.rows[0].x);
        glBindVertexArray(m_cubeArray);
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, m_instances);
        // 6 faces of 2 triangles make 36 indices. The null pointer is offset 0 in the element
        // buffer attached to the cube's vertex array.
        glDrawElementsInstanced(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(instances.size()));

        glDisable(GL_DEPTH_TEST);
        // A core context refuses to draw without a vertex array bound, even when the shader reads
        // no attributes.
        glBindVertexArray(m_emptyArray);
        // The switch away from m_gbuffer also matters for the next texture: sampling the normals
        // while they are still attached for drawing would be undefined.
        glBindFramebuffer(GL_FRAMEBUFFER, m_lightTarget);
        glUseProgram(m_light);
        glBindTextureUnit(0, m_normalTexture);
        // The triangle covers the whole target, so its old contents are overwritten and no clear
        // is needed.
        glDrawArrays(GL_TRIANGLES, 0, 3);

        glBindFramebuffer(GL_FRAMEBUFFER, m_compositeTarget);
        glUseProgram(m_compose);
        glBindTextureUnit(0, m_albedoTexture);
        glBindTextureUnit(1, m_lightTexture);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // The line vertices written and drawn in one call.
    void linesFrame(const std::vector<LineVertex>& vertices, const sorv::Mat4x4& viewProjection)
    {
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex));
        void* mapped = glMapNamedBufferRange(m_lineVertices, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
        std::memcpy(mapped, vertices.data(), static_cast<std::size_t>(bytes));
        glUnmapNamedBuffer(m_lineVertices);
        glBindFramebuffer(GL_FRAMEBUFFER, m_compositeTarget);
        glViewport(0, 0, Width, Height);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(m_lines);
        glUniformMatrix4fv(0, 1, GL_FALSE, &viewProjection.rows[0].x);
        glBindVertexArray(m_lineArray);
        // The count is in indices, two to a line: 200,000 indices draw 100,000 lines.
        glDrawElements(GL_LINES, static_cast<GLsizei>(vertices.size()), GL_UNSIGNED_INT, nullptr);
    }

private:
    // Returns 0 when linking fails. Compile status is not asked for separately, because a shader
    // that did not compile also makes the link fail; build() tests the result.
    static GLuint Program(const char* vertex, const char* fragment)
    {
        const GLuint program = glCreateProgram();
        for (const auto& [type, source] :
             {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}})
        {
            const GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            // Only marks the shader for deletion while it is attached; it goes when the program is
            // deleted.
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        return linked != 0 ? program : 0;
    }

    // Immutable storage of one level in the size of the target. The full-screen passes read one
    // texel per pixel, so nearest filtering returns exactly what the earlier pass wrote. The name
    // is recorded for the destructor.
    GLuint texture(GLenum format)
    {
        GLuint name = 0;
        glCreateTextures(GL_TEXTURE_2D, 1, &name);
        glTextureStorage2D(name, 1, format, Width, Height);
        glTextureParameteri(name, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTextureParameteri(name, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        m_textures.push_back(name);
        return name;
    }

    // Attaches the colours to consecutive attachment points in list order, so that order decides
    // which shader output lands in which texture. A depth of 0 means no depth attachment.
    GLuint framebuffer(std::initializer_list<GLuint> colors, GLuint depth)
    {
        GLuint name = 0;
        glCreateFramebuffers(1, &name);
        GLenum attachment = GL_COLOR_ATTACHMENT0;
        for (const GLuint color : colors)
        {
            glNamedFramebufferTexture(name, attachment++, color, 0);
        }
        if (depth != 0)
        {
            glNamedFramebufferTexture(name, GL_DEPTH_ATTACHMENT, depth, 0);
        }
        m_framebuffers.push_back(name);
        return name;
    }

    // Storage with a fixed size. Flags of 0 suit data given here once and not changed by the
    // application again; the buffers refilled per frame need GL_MAP_WRITE_BIT and may start from
    // null data, as they are written before they are drawn from.
    GLuint buffer(GLsizeiptr bytes, const void* data, GLbitfield flags)
    {
        GLuint name = 0;
        glCreateBuffers(1, &name);
        glNamedBufferStorage(name, bytes, data, flags);
        m_buffers.push_back(name);
        return name;
    }

    // The cube of the null mesh: 3 x 3 x 3, 24 vertices of 32 bytes.
    void buildCube()
    {
        std::vector<float> vertices;
        std::vector<std::uint16_t> indices;
        for (int axis = 0; axis < 3; ++axis)
        {
            for (const float sign : {-1.0f, 1.0f})
            {
                // A vertex is 8 floats, so this is the number of vertices so far: 0 for the first
                // face, 4 for the second, 20 for the last.
                const auto base = static_cast<std::uint16_t>(vertices.size() / 8);
                for (int corner = 0; corner < 4; ++corner)
                {
                    float p[3];
                    // The face lies at 1.5 along its axis, and the two bits of corner choose the
                    // sides along the other two: corner 1 is (+,-), corner 2 is (-,+), corner 3 is
                    // (+,+).
                    p[axis] = 1.5f * sign;
                    p[(axis + 1) % 3] = (corner & 1) != 0 ? 1.5f : -1.5f;
                    p[(axis + 2) % 3] = (corner & 2) != 0 ? 1.5f : -1.5f;
                    float n[3] = {0, 0, 0};
                    n[axis] = sign;
                    // The two closing zeros fill the vertex up to 32 bytes; the reference's shader
                    // does not read them.
                    vertices.insert(vertices.end(), {p[0], p[1], p[2], n[0], n[1], n[2], 0, 0});
                }
                // Triangles 0-1-2 and 2-1-3 of the face. Both signs use the same order, so
                // opposite faces wind oppositely as seen from outside. That has no effect while
                // face culling stays at its default, off; enabling it would need the order swapped
                // for one sign.
                indices.insert(indices.end(),
                               {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 1),
                                static_cast<std::uint16_t>(base + 3)});
            }
        }
        const GLuint vertexBuffer = buffer(static_cast<GLsizeiptr>(vertices.size() * 4), vertices.data(), 0);
        const GLuint indexBuffer = buffer(static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), 0);
        glCreateVertexArrays(1, &m_cubeArray);
        m_arrays.push_back(m_cubeArray);
        glVertexArrayVertexBuffer(m_cubeArray, 0, vertexBuffer, 0, 32);
        glVertexArrayElementBuffer(m_cubeArray, indexBuffer);
        // Location 0 is the position at byte 0 and location 1 the normal at byte 12, both from
        // binding 0.
        for (GLuint location = 0; location < 2; ++location)
        {
            glEnableVertexArrayAttrib(m_cubeArray, location);
            glVertexArrayAttribFormat(m_cubeArray, location, 3, GL_FLOAT, GL_FALSE, location * 12);
            glVertexArrayAttribBinding(m_cubeArray, location, 0);
        }
    }

    void buildLines()
    {
        // Holds 200,000 vertices of 16 bytes, 3,200,000 bytes, which is the limit for what
        // linesFrame() may be given.
        m_lineVertices = buffer(static_cast<GLsizeiptr>(2 * Lines * sizeof(LineVertex)), nullptr, GL_MAP_WRITE_BIT);
        // Each vertex is used once, so the indices simply count up. They are 32 bits wide because
        // 200,000 vertices are beyond the 65,536 that 16 bits can address.
        std::vector<std::uint32_t> indices(2 * Lines);
        for (std::uint32_t i = 0; i < indices.size(); ++i)
        {
            indices[i] = i;
        }
        const GLuint indexBuffer = buffer(static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), 0);
        glCreateVertexArrays(1, &m_lineArray);
        m_arrays.push_back(m_lineArray);
        glVertexArrayVertexBuffer(m_lineArray, 0, m_lineVertices, 0, sizeof(LineVertex));
        glVertexArrayElementBuffer(m_lineArray, indexBuffer);
        glEnableVertexArrayAttrib(m_lineArray, 0);
        glVertexArrayAttribFormat(m_lineArray, 0, 3, GL_FLOAT, GL_FALSE, 0);
        glVertexArrayAttribBinding(m_lineArray, 0, 0);
        glEnableVertexArrayAttrib(m_lineArray, 1);
        // Normalized, so a byte of 255 reaches the shader as 1.0; the offset 12 skips the three
        // position floats.
        glVertexArrayAttribFormat(m_lineArray, 1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 12);
        glVertexArrayAttribBinding(m_lineArray, 1, 0);
    }

    // Textures come before the framebuffers that attach them. The objects kept in local variables
    // are not named again by the frames, but stay alive through the lists the helpers fill.
    bool build()
    {
        m_geometry = Program(GeometryVS, GeometryFS);
        m_light = Program(FullScreenVS, LightFS);
        m_compose = Program(FullScreenVS, ComposeFS);
        m_lines = Program(LineVS, LineFS);
        m_albedoTexture = texture(GL_SRGB8_ALPHA8);
        const GLuint distance = texture(GL_R32F);
        m_normalTexture = texture(GL_RGBA16F);
        m_lightTexture = texture(GL_RGBA16F);
        const GLuint composite = texture(GL_SRGB8_ALPHA8);
        const GLuint depth = texture(GL_DEPTH32F_STENCIL8);
        m_gbuffer = framebuffer({m_albedoTexture, distance, m_normalTexture}, depth);
        m_lightTarget = framebuffer({m_lightTexture}, 0);
        m_compositeTarget = framebuffer({composite}, 0);
        m_instances = buffer(static_cast<GLsizeiptr>(Instances * sizeof(Instance)), nullptr, GL_MAP_WRITE_BIT);
        buildCube();
        buildLines();
        glCreateVertexArrays(1, &m_emptyArray);
        m_arrays.push_back(m_emptyArray);
        // Clip depth from 0 to 1 is then stored as it is; the default range would map it to 0.5 to
        // 1. This is context state, so setting it once holds for all frames.
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        return m_geometry != 0 && m_light != 0 && m_compose != 0 && m_lines != 0 &&
               glCheckNamedFramebufferStatus(m_gbuffer, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    bool m_videoStarted = false;
    bool m_ready = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    GLuint m_geometry = 0, m_light = 0, m_compose = 0, m_lines = 0;
    GLuint m_albedoTexture = 0, m_normalTexture = 0, m_lightTexture = 0;
    GLuint m_gbuffer = 0, m_lightTarget = 0, m_compositeTarget = 0;
    GLuint m_instances = 0, m_lineVertices = 0;
    GLuint m_cubeArray = 0, m_lineArray = 0, m_emptyArray = 0;
    // The names to delete at the end. The single members above repeat some of them for use in the
    // frames, so an object made without the helpers must be added here by hand, as the vertex
    // arrays are.
    std::vector<GLuint> m_buffers, m_textures, m_framebuffers, m_arrays;
};

// Runs both frames by turns, each timed alone, and reports both and their
// ratio (engine time over reference time).
template <typename EngineFrame, typename GLFrame>
void ByTurns(benchmark::State& state, EngineScene& engine, GLReference& gl, EngineFrame engineFrame, GLFrame glFrame)
{
    // Untimed frames, so that first-use work on either side stays out of the figures.
    for (int i = 0; i < WarmUpFrames; ++i)
    {
        engine.makeCurrent();
        engineFrame();
        gl.makeCurrent();
        glFrame();
    }
    // Reads the reference's context, because its frame ran last in the warm-up. OpenGL keeps an
    // error flag until it is read, so a mistake in build() shows up here too.
    if (glGetError() != GL_NO_ERROR)
    {
        state.SkipWithError("the OpenGL reference raised an error");
        return;
    }
    sorv::bench::ByTurnsTally tally;
    for (auto _ : state)
    {
        // Switching contexts stays outside both timed spans, and so does any work the switch
        // causes.
        engine.makeCurrent();
        double start = ThreadSeconds();
        engineFrame();
        const double engineNow = ThreadSeconds() - start;
        gl.makeCurrent();
        start = ThreadSeconds();
        glFrame();
        // The elapsed time is an argument and so is taken before add() runs, which keeps the
        // tally's own cost out of it.
        tally.add(state, engineNow, ThreadSeconds() - start);
    }
    tally.report(state, "engine_ms", "gl_ms");
    state.counters["engine_over_gl"] = tally.oursOverReference();
}

// Both sides can draw; else the benchmark is skipped with the reason.
bool BothReady(benchmark::State& state, const EngineScene& engine, const GLReference& gl)
{
    if (engine.error() != nullptr)
    {
        // After SkipWithError the benchmark body still has to return by itself, which is why the
        // callers test the result.
        state.SkipWithError(engine.error());
        return false;
    }
    if (!gl.ready())
    {
        state.SkipWithError("no OpenGL 4.5 reference");
        return false;
    }
    return true;
}

void DeferredInstancesBesideGL(benchmark::State& state)
{
    // Declared before gl and so destroyed after it; the renderer reference taken below also needs
    // the engine alive through the runs.
    EngineScene engine;
    GLReference gl;
    if (!BothReady(state, engine, gl))
    {
        return;
    }
    const std::vector<Instance> instances = Grid();
    // Goes to the reference alone; the engine's frame passes no camera.
    const sorv::Mat4x4 viewProjection = ViewProjection();
    sorv::IDeferredRenderer& deferred = *E::GetDeferredRenderer();
    // A default-constructed mesh, drawn with the same 36 indices as the reference's cube.
    const sorv::Mesh cube;
    const auto engineFrame = [&]
    {
        for (const Instance& instance : instances)
        {
            deferred.drawMesh(cube, 0, 36, {}, instance.world,
                              sorv::ColorF(instance.color[0], instance.color[1], instance.color[2], instance.color[3]));
        }
        // Flush, lighting and compose belong to the timed frame, matching the geometry draw and
        // the two full-screen passes of deferredFrame().
        deferred.flush();
        deferred.renderLighting(false);
        deferred.compose();
    };
    ByTurns(state, engine, gl, engineFrame, [&] { gl.deferredFrame(instances, viewProjection); });
}
// Manual time, because one iteration holds a frame of each side and the library's own clock would
// count both together.
BENCHMARK(DeferredInstancesBesideGL)->Unit(benchmark::kMillisecond)->UseManualTime();

void ForwardLinesBesideGL(benchmark::State& state)
{
    EngineScene engine;
    GLReference gl;
    if (!BothReady(state, engine, gl))
    {
        return;
    }
    const std::vector<LineVertex> vertices = LineVertices();
    const sorv::Mat4x4 viewProjection = ViewProjection();
    sorv::IForwardRenderer& forward = *E::GetForwardRenderer();
    const auto engineFrame = [&]
    {
        // Steps by a whole line, which needs an even number of vertices; LineVertices() adds them
        // two at a time.
        for (std::size_t i = 0; i < vertices.size(); i += 2)
        {
            const LineVertex& a = vertices[i];
            const LineVertex& b = vertices[i + 1];
            forward.drawLine({a.x, a.y, a.z}, {b.x, b.y, b.z}, {a.color[0], a.color[1], a.color[2], a.color[3]},
                             {b.color[0], b.color[1], b.color[2], b.color[3]});
        }
        // Inside the timed frame, so that the submission is measured along with the 100,000 calls
        // that record the lines.
        forward.flush();
    };
    ByTurns(state, engine, gl, engineFrame, [&] { gl.linesFrame(vertices, viewProjection); });
}
BENCHMARK(ForwardLinesBesideGL)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
