#include "app/editor/EditorAssets.hpp"

#include "app/editor/SongLoading.hpp"
#include "engine/assets/FontAsset.hpp"
#include "engine/assets/FontAssetData.hpp"
#include "engine/assets/SoundAsset.hpp"
#include "engine/assets/TextureAsset.hpp"

namespace fumenta {

void RegisterEditorAssets()
{
    sorv::TextureAsset::Register(u"notes", u"/2000");
    sorv::TextureAsset::Register(u"icons", u"/2001");
    sorv::SoundAsset::Register(u"tap", u"/3000");
    sorv::SoundAsset::Register(u"flick", u"/3001");
    sorv::SoundAsset::Register(u"slide", u"/3002");
    sorv::SoundAsset::Register(NoSongAsset, u"/3003");
    sorv::FontAsset::Register(u"editor", sorv::FontAssetData(16, u"UmePlus P Gothic", sorv::FontVariant::Plain));
}

} // namespace fumenta
