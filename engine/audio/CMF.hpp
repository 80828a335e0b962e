#pragma once
// The media component is not built yet: it starts, decodes nothing (MP3
// without libmpg123, AAC and WMA load as an empty Wave) and saves nothing
// (saving MP3, AAC and WMA answers false). Its decoding and encoding come
// with the media layer.

#include "engine/audio/ISorvantMF.hpp"

namespace sorv {

class CMF : public ISorvantMF
{
public:
    bool init() override { return true; }
    Wave decodeFile(const FilePath&) override { return {}; }
    bool save(const FilePath&, const Wave&, AudioFormat, int32, int32) override { return false; }
};

} // namespace sorv
