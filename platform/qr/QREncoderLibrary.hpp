#pragma once
// libqrencode, opened by its soname: symbols from a text (split by the
// library into the fitting modes), from bytes of one mode, or from raw
// data. Versions 0 let the library choose the smallest that holds the input.

#include "platform/qr/QRModules.hpp"
#include "platform/system/DynamicLibrary.hpp"

#include <memory>
#include <optional>
#include <string>

namespace sorv::platform::qr {

// The library's own numbers for the modes handed to it.
enum class EncodeMode
{
    Numeric = 0,
    Alphanumeric = 1,
    Byte = 2,
    Kanji = 3,
};

class QREncoderLibrary
{
public:
    // Opens the library at once; isAvailable() tells whether it and every
    // entry point were found.
    explicit QREncoderLibrary(const std::string& soname);
    ~QREncoderLibrary();
    QREncoderLibrary(const QREncoderLibrary&) = delete;
    QREncoderLibrary& operator=(const QREncoderLibrary&) = delete;

    bool isLoaded() const { return m_library.isOpen(); }
    bool isAvailable() const { return m_functions != nullptr; }

    // A NUL-free text, case-sensitive, split into segments with `hint` (Byte
    // or Kanji) for what is not numeric or alphanumeric.
    std::optional<QRModules> encodeString(const std::string& text, int version, int level, EncodeMode hint) const;
    // The bytes as one segment of the mode.
    std::optional<QRModules> encodeSegment(const std::string& bytes, int version, int level, EncodeMode mode) const;
    std::optional<QRModules> encodeData(const std::uint8_t* data, int size, int version, int level) const;

    struct Functions;

private:
    DynamicLibrary m_library;
    std::unique_ptr<Functions> m_functions;
};

} // namespace sorv::platform::qr
