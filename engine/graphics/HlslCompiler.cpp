/*
 * Compiles HLSL files by sending them to a translator process and copying back the shader
 * container. init settles whether the program can be run, so it must come before compile. Each
 * compile then rejects bytecode, gets the translator's greeting and sends the source. A failed
 * greeting or a source error costs one compile, while a missing program or a greeting without HLSL
 * turns compiling off.
 */
#include "engine/graphics/HlslCompiler.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/Logger.hpp"
#include "platform/system/ChildProcess.hpp"

namespace sorv {

namespace gpu = platform::gpu;

namespace {

const String TranslatorName = FromUTF8(gpu::TranslatorName);

// The compiler's first error line ("ERROR: file:line: message"), else its
// first line.
String FirstError(const String& why)
{
    const Array<String> lines = why.split(u'\n');
    for (const String& line : lines)
    {
        if (line.includes(u"ERROR:"))
        {
            return line.trimmed();
        }
    }
    for (const String& line : lines)
    {
        if (!line.trimmed().isEmpty())
        {
            return line.trimmed();
        }
    }
    return u"no reason given";
}

// Writes the whole reason at Debug level, then its first error and a fixed line naming the file at
// Fail level.
void LogFailure(const FilePath& path, const std::string& why)
{
    const String text = FromUTF8(why).trimmed();
    Logger::Write(LogLevel::Debug, u"CompileShader() : " + text);
    // The compiler names the file in its own lines; other reasons do not.
    const String first = FirstError(text);
    Logger::Write(LogLevel::Fail,
                  u"CompileShader() : " + (first.includes(path) ? first : u"\"" + path + u"\": " + first));
    Logger::Write(LogLevel::Fail, u"CompileShader() シェーダファイル \"" + path + u"\" のコンパイルに失敗しました。");
}

} // namespace

HlslCompiler::HlslCompiler(std::string translatorPath) : m_path(std::move(translatorPath))
{
}

void HlslCompiler::init()
{
    m_present = platform::IsExecutableFile(m_path);
    if (!m_present)
    {
        Logger::Write(LogLevel::Info, FromUTF8(m_path) + u" は使用しません。");
    }
}

HlslCompiler::Greeting HlslCompiler::greet(std::string& error)
{
    // Kept even when the greeting fails, so the next compile asks the same object again.
    if (!m_translator)
    {
        m_translator = std::make_unique<gpu::ShaderTranslator>(m_path);
    }
    const std::optional<gpu::TranslatorGreeting> greeting = m_translator->greeting(error);
    if (!greeting)
    {
        return Greeting::None;
    }
    if (!greeting->offersHlsl())
    {
        Logger::Write(LogLevel::Error, TranslatorName + u" hlsl が見つかりませんでした。");
        return Greeting::WithoutHlsl;
    }
    // Every compile that gets this far greets, so the flag keeps the loaded line to one per run.
    if (!m_announced)
    {
        Logger::Write(LogLevel::Info, TranslatorName + u" をロードしました。");
        m_announced = true;
    }
    return Greeting::WithHlsl;
}

bool HlslCompiler::compile(const FilePath& path, ByteArray& output, bool pixel, const String& entryPoint, uint32 flags)
{
    BinaryReader reader(path);
    // An unreadable file becomes empty source here and is reported only after the greeting, so a
    // missing translator is logged ahead of it.
    const ByteArray source = reader.isOpened() ? reader.readAll() : ByteArray();
    const std::span<const std::uint8_t> bytes{source.data(), static_cast<std::size_t>(source.size())};
    if (gpu::IsDxbc(bytes))
    {
        // Compiled already: the devices take it as it is.
        LogFailure(path, "the file is SM4/SM5 bytecode, not HLSL source");
        return false;
    }
    std::string error;
    // When compiling is off, greet is not called and no process is started.
    const Greeting greeting = m_present && !m_off ? greet(error) : Greeting::WithoutHlsl;
    if (greeting == Greeting::WithoutHlsl)
    {
        m_off = true;
        Logger::Write(LogLevel::Error, TranslatorName + u" をロードしていないので、シェーダをコンパイルできません。");
        return false;
    }
    if (greeting == Greeting::None)
    {
        // This compile fails; the next starts the translator again.
        LogFailure(path, error);
        return false;
    }
    if (!reader.isOpened())
    {
        LogFailure(path, "the file cannot be read");
        return false;
    }
    gpu::TranslatorRequest request;
    request.stage = pixel ? gpu::ShaderStage::Pixel : gpu::ShaderStage::Vertex;
    request.entryPoint = ToUTF8(entryPoint);
    request.flags = flags;
    request.path = ToUTF8(path);
    // m_translator is set here, since only greet can answer WithHlsl.
    const gpu::ShaderTranslator::Answer answer = m_translator->translate(request, bytes);
    // Empty code means failure, and the answer's text is logged as the reason.
    if (answer.code.empty())
    {
        LogFailure(path, answer.text);
        return false;
    }
    // The only write to output: a failed compile leaves the caller's array as it was.
    output = ByteArray(answer.code.data(), static_cast<int64>(answer.code.size()));
    return true;
}

} // namespace sorv
