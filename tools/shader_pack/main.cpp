// shader_pack IN OUT STAGE [NAME=VALUE...]: packs a GLSL shader of ours
// into the container the engine embeds. STAGE is "vertex" or "pixel" and
// must be the stage the source's reflection lines name; each NAME=VALUE
// becomes a "#define NAME VALUE" line right after the "#version" line, so
// that one source serves several variants. The build runs the GLSL
// validator on the same source with the same definitions first.
#include "platform/gpu/ShaderCode.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace gpu = sorv::platform::gpu;

int Fail(const char* what, const char* path)
{
    std::fprintf(stderr, "shader_pack: %s: %s\n", path, what);
    return 1;
}

// Where the "#version" line starts, or npos.
std::size_t VersionLine(const std::string& source)
{
    if (source.compare(0, 8, "#version") == 0)
    {
        return 0;
    }
    const std::size_t at = source.find("\n#version");
    return at == std::string::npos ? at : at + 1;
}

// The source with the definitions after its "#version" line; empty when
// there is no such line or a definition is malformed.
std::string WithDefinitions(const std::string& source, int count, char** definitions)
{
    const std::size_t version = VersionLine(source);
    const std::size_t lineEnd = version == std::string::npos ? version : source.find('\n', version);
    if (lineEnd == std::string::npos)
    {
        return {};
    }
    std::string lines;
    for (int i = 0; i < count; ++i)
    {
        const std::string definition = definitions[i];
        const std::size_t equals = definition.find('=');
        if (equals == std::string::npos || equals == 0)
        {
            return {};
        }
        lines += "#define " + definition.substr(0, equals) + " " + definition.substr(equals + 1) + "\n";
    }
    return source.substr(0, lineEnd + 1) + lines + source.substr(lineEnd + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: shader_pack IN OUT vertex|pixel [NAME=VALUE...]\n");
        return 2;
    }
    const std::string stage = argv[3];
    if (stage != "vertex" && stage != "pixel")
    {
        return Fail("the stage must be vertex or pixel", argv[1]);
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
    {
        return Fail("cannot read the file", argv[1]);
    }
    const auto reflection = gpu::ParseShaderReflection(source);
    if (!reflection)
    {
        return Fail("malformed reflection lines", argv[1]);
    }
    if ((reflection->stage == gpu::ShaderStage::Vertex) != (stage == "vertex"))
    {
        return Fail("the reflection lines name another stage", argv[1]);
    }
    const std::string code = WithDefinitions(source, argc - 4, argv + 4);
    if (code.empty())
    {
        return Fail("no #version line, or a definition without NAME=", argv[1]);
    }
    const std::string container = gpu::PackShaderContainer(code);
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(container.data(), static_cast<std::streamsize>(container.size()));
    return file.good() ? 0 : Fail("cannot write the container", argv[2]);
}
