#pragma once
// Reads a settings file once into a sorted table addressed as section name,
// ".", key name ("Window.bDisplaySplash", "SimulatorPath.ostrel"); see
// INIParser for the dialect. Read-only. Copies share the table.

#include "engine/core/FilePath.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/String.hpp"

#include <memory>

namespace sorv {

class INIReader
{
public:
    // Empty, not opened.
    INIReader();
    // Opens and parses at once. The encoding is detected (UTF-8, UTF-16 with
    // a byte-order mark, or the ANSI code page). A file that cannot be read
    // or has a syntax error is logged (the error with the full path and
    // line number) and leaves the reader not opened and empty.
    INIReader(const FilePath& path, bool monitorChanges);

    [[nodiscard]] bool open(const FilePath& path, bool monitorChanges);
    bool isOpened() const;

    // The value of the entry whose key equals key exactly.
    Optional<String> getValue(StringView key) const;
    // getOptional(key) is getValue(key); getOptional<bool>(key) parses the
    // value, trimmed and lower-cased, as "true" or "false" (anything else is
    // none).
    template <class Type = String> Optional<Type> getOptional(StringView key) const;
    // The value, or "" when the key is absent.
    String get(StringView key) const;

private:
    class CINIReader;
    std::shared_ptr<CINIReader> m_impl;
};

template <> Optional<String> INIReader::getOptional<String>(StringView key) const;
template <> Optional<bool> INIReader::getOptional<bool>(StringView key) const;

} // namespace sorv
