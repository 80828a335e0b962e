#include "app/editor/EditorAssets.hpp"

#include "app/editor/SilentSong.hpp"
#include "app/editor/SongLoading.hpp"
#include "engine/assets/AssetAccess.hpp"
#include "engine/assets/AssetGroups.hpp"
#include "engine/assets/FontAsset.hpp"
#include "engine/assets/FontAssetData.hpp"
#include "engine/assets/SoundAsset.hpp"
#include "engine/assets/TextureAsset.hpp"

namespace fumenta {

// Nothing loads here (no PreloadOnRegister), so a refusal can only be a
// name already taken, which the registry logs; the editor goes on, and an
// asset that is missing or does not load is logged again when it is used.
void RegisterEditorAssets()
{
    static_cast<void>(sorv::TextureAsset::Register(u"notes", u"/2000"));
    static_cast<void>(sorv::TextureAsset::Register(u"icons", u"/2001"));
    static_cast<void>(sorv::SoundAsset::Register(u"tap", u"/3000"));
    static_cast<void>(sorv::SoundAsset::Register(u"flick", u"/3001"));
    static_cast<void>(sorv::SoundAsset::Register(u"slide", u"/3002"));
    // The silent song as SoundAsset::Register makes it, but played without
    // decoding its 35 minutes.
    static_cast<void>(sorv::AssetAccess::Register(
        sorv::AssetGroup::Sound(), NoSongAsset,
        std::make_unique<sorv::SoundAssetData>(u"/3003", sorv::LoopRange(false), 0, 2.0, sorv::Array<sorv::String>{}, 0,
                                               PreloadSilentSong),
        false));
    static_cast<void>(
        sorv::FontAsset::Register(u"editor", sorv::FontAssetData(16, u"UmePlus P Gothic", sorv::FontVariant::Plain)));
}

} // namespace fumenta
