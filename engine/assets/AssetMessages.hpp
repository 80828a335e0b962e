#pragma once
// The registry's log texts. Group and asset names are joined in as they
// stand (never read as a format text), braces and quotes included.

#include "engine/core/String.hpp"

namespace sorv::AssetMessages {

// What was attempted, as the texts name it.
inline constexpr StringView Fetching = u"取得";
inline constexpr StringView Preloading = u"プリロード";
inline constexpr StringView Releasing = u"リリース";
inline constexpr StringView Unregistering = u"登録解除";

// "登録されていないアセットグループ {group} のアセットを{action}しようとしました。"
String GroupMissing(const String& group, StringView action);
// "登録されていない {group} アセット "{name}" を{action}しようとしました。"
String NameMissing(const String& group, const String& name, StringView action);
// "{group} アセット名 "{name}" はすでに登録されています。違う名前を使用してください。"
String NameTaken(const String& group, const String& name);

} // namespace sorv::AssetMessages
