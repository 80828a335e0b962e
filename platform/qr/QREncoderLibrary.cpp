#include "platform/qr/QREncoderLibrary.hpp"

#include <qrencode.h>

namespace sorv::platform::qr {

// Typed from the library's own declarations.
struct QREncoderLibrary::Functions
{
    decltype(&QRcode_encodeString) encodeString = nullptr;
    decltype(&QRinput_new2) newInput = nullptr;
    decltype(&QRinput_append) append = nullptr;
    decltype(&QRcode_encodeInput) encodeInput = nullptr;
    decltype(&QRinput_free) freeInput = nullptr;
    decltype(&QRcode_encodeData) encodeData = nullptr;
    decltype(&QRcode_free) freeCode = nullptr;
};

namespace {

bool ResolveQREncoder(const DynamicLibrary& l, QREncoderLibrary::Functions& f)
{
    return l.resolve("QRcode_encodeString", f.encodeString) && l.resolve("QRinput_new2", f.newInput) &&
           l.resolve("QRinput_append", f.append) && l.resolve("QRcode_encodeInput", f.encodeInput) &&
           l.resolve("QRinput_free", f.freeInput) && l.resolve("QRcode_encodeData", f.encodeData) &&
           l.resolve("QRcode_free", f.freeCode);
}

std::optional<QRModules> TakeCode(const QREncoderLibrary::Functions& f, QRcode* code)
{
    if (code == nullptr)
    {
        return std::nullopt;
    }
    QRModules modules;
    modules.version = code->version;
    modules.width = code->width;
    const std::size_t count = static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
    modules.dark.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        modules.dark[i] = code->data[i] & 1;
    }
    f.freeCode(code);
    return modules;
}

} // namespace

QREncoderLibrary::QREncoderLibrary(const std::string& soname) : m_library(soname)
{
    auto functions = std::make_unique<Functions>();
    if (m_library.isOpen() && ResolveQREncoder(m_library, *functions))
    {
        m_functions = std::move(functions);
    }
}

QREncoderLibrary::~QREncoderLibrary() = default;

std::optional<QRModules> QREncoderLibrary::encodeString(const std::string& text, int version, int level,
                                                        EncodeMode hint) const
{
    if (!m_functions)
    {
        return std::nullopt;
    }
    return TakeCode(*m_functions, m_functions->encodeString(text.c_str(), version, static_cast<QRecLevel>(level),
                                                            static_cast<QRencodeMode>(hint), 1));
}

std::optional<QRModules> QREncoderLibrary::encodeSegment(const std::string& bytes, int version, int level,
                                                         EncodeMode mode) const
{
    if (!m_functions)
    {
        return std::nullopt;
    }
    QRinput* input = m_functions->newInput(version, static_cast<QRecLevel>(level));
    if (input == nullptr)
    {
        return std::nullopt;
    }
    QRcode* code = nullptr;
    if (m_functions->append(input, static_cast<QRencodeMode>(mode), static_cast<int>(bytes.size()),
                            reinterpret_cast<const unsigned char*>(bytes.data())) == 0)
    {
        code = m_functions->encodeInput(input);
    }
    m_functions->freeInput(input);
    return TakeCode(*m_functions, code);
}

std::optional<QRModules> QREncoderLibrary::encodeData(const std::uint8_t* data, int size, int version, int level) const
{
    if (!m_functions || size <= 0)
    {
        return std::nullopt;
    }
    return TakeCode(*m_functions, m_functions->encodeData(size, data, version, static_cast<QRecLevel>(level)));
}

} // namespace sorv::platform::qr
