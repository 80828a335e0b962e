#pragma once
// The silent song a chart without one plays: its embedded file is 35
// minutes of silence, which the editor plays without decoding it.

#include "engine/assets/SoundAssetData.hpp"

namespace fumenta {

// The preload of the silent song's asset: a silent sound as long as the
// asset's file says in its headers (frames and rate, so every length and
// position answer is the decoded file's), holding no frames until they are
// asked for. A file whose length cannot be read is decoded, as any sound.
bool PreloadSilentSong(sorv::SoundAssetData& data);

} // namespace fumenta
