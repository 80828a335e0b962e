/*
 * Defines the predefined filters, each a description for the user and the patterns it stands for.
 * The group filters repeat the patterns of the single ones by hand, so a format added above has to
 * be added to its group too. Descriptions and patterns must hold no line break, because
 * FilterList::Text separates the fields with one.
 */
#include "engine/window/FileFilter.hpp"

namespace sorv {

// These objects are built during static initialisation, and C++ sets no order between source
// files; a static object elsewhere should not read them in its own initialiser.
const FileFilter FileFilter::BMP{u"BMP (*.bmp)", u"*.bmp"};
const FileFilter FileFilter::PNG{u"PNG (*.png)", u"*.png"};
const FileFilter FileFilter::JPEG{u"JPEG (*.jpg;*.jpeg)", u"*.jpg;*.jpeg"};
const FileFilter FileFilter::GIF{u"GIF (*.gif)", u"*.gif"};
const FileFilter FileFilter::TGA{u"TGA (*.tga)", u"*.tga"};
const FileFilter FileFilter::DDS{u"DDS (*.dds)", u"*.dds"};
const FileFilter FileFilter::WebP{u"WebP (*.webp)", u"*.webp"};
const FileFilter FileFilter::JPEG2000{u"JPEG2000 (*.jp2)", u"*.jp2"};
const FileFilter FileFilter::TIFF{u"TIFF (*.tif;*.tiff)", u"*.tif;*.tiff"};
const FileFilter FileFilter::PPM{u"PPM (*.ppm)", u"*.ppm"};
const FileFilter FileFilter::CommonImages{u"すべての画像ファイル", u"*.bmp;*.png;*.jpg;*.jpeg;*.gif"};
// Has the same description as CommonImages, so only the pattern tells the two apart.
const FileFilter FileFilter::AllImages{u"すべての画像ファイル",
                                       u"*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tga;*.dds;*.webp;*.jp2;*.tif;*.tiff;*.ppm"};
const FileFilter FileFilter::WAVE{u"WAVE (*.wav)", u"*.wav"};
const FileFilter FileFilter::MP3{u"MP3 (*.mp3)", u"*.mp3"};
const FileFilter FileFilter::OggVorbis{u"Ogg Vorbis (*.ogg)", u"*.ogg"};
const FileFilter FileFilter::AAC{u"AAC (*.m4a)", u"*.m4a"};
const FileFilter FileFilter::WMA{u"WMA (*.wma)", u"*.wma"};
// Leaves out the MIDI patterns, which have their own filter.
const FileFilter FileFilter::AllSounds{u"すべてのサウンドファイル", u"*.wav;*.mp3;*.ogg;*.m4a;*.wma"};
const FileFilter FileFilter::MIDI{u"MIDI (*.mid;*.midi)", u"*.mid;*.midi"};
const FileFilter FileFilter::Text{u"テキストファイル (*.txt)", u"*.txt"};
const FileFilter FileFilter::INI{u"INI ファイル (*.ini)", u"*.ini"};
const FileFilter FileFilter::XML{u"XML ファイル (*.xml)", u"*.xml"};
const FileFilter FileFilter::CSV{u"CSV ファイル (*.csv)", u"*.csv"};
const FileFilter FileFilter::AVI{u"AVI ファイル (*.avi)", u"*.avi"};
const FileFilter FileFilter::MP4{u"MP4 ファイル (*.mp4)", u"*.mp4"};
const FileFilter FileFilter::WMV{u"WMV ファイル (*.wmv)", u"*.wmv"};
const FileFilter FileFilter::MOV{u"MOV ファイル (*.mov)", u"*.mov"};
const FileFilter FileFilter::AllMovies{u"すべてのムービーファイル", u"*.avi;*.mp4;*.wmv;*.mov"};
const FileFilter FileFilter::AllFiles{u"すべての形式", u"*.*"};

} // namespace sorv
