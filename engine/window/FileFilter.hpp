/*
 * A plain value type: two strings that can be copied, compared and put in an array, with
 * ready-made instances as static members. FilterList turns arrays of them into the dialog's text
 * and back.
 */
#pragma once
// A filter of the open and save dialogs: a description and its patterns
// separated by ";" ("*.jpg;*.jpeg"), with the engine's predefined filters.

#include "engine/core/String.hpp"

namespace sorv {

struct FileFilter
{
    FileFilter() = default;
    // Takes both strings by value and moves them in, so temporaries are not copied again.
    FileFilter(String description, String pattern) : description(std::move(description)), pattern(std::move(pattern)) {}

    String description;
    String pattern;

    // Compares both strings as text: "*.jpg;*.jpeg" and "*.jpeg;*.jpg" are different filters.
    friend bool operator==(const FileFilter&, const FileFilter&) = default;

    // Only declared here, since the struct is still incomplete at this point; each needs its
    // definition in the source file.
    static const FileFilter BMP;
    static const FileFilter PNG;
    static const FileFilter JPEG;
    static const FileFilter GIF;
    static const FileFilter TGA;
    static const FileFilter DDS;
    static const FileFilter WebP;
    static const FileFilter JPEG2000;
    static const FileFilter TIFF;
    static const FileFilter PPM;
    static const FileFilter CommonImages;
    static const FileFilter AllImages;
    static const FileFilter WAVE;
    static const FileFilter MP3;
    static const FileFilter OggVorbis;
    static const FileFilter AAC;
    static const FileFilter WMA;
    static const FileFilter AllSounds;
    static const FileFilter MIDI;
    static const FileFilter Text;
    static const FileFilter INI;
    static const FileFilter XML;
    static const FileFilter CSV;
    static const FileFilter AVI;
    static const FileFilter MP4;
    static const FileFilter WMV;
    static const FileFilter MOV;
    static const FileFilter AllMovies;
    static const FileFilter AllFiles;
};

} // namespace sorv
