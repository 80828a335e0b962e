/*
 * Joins fixed Japanese pieces and the caller's names into one log sentence, appended in reading
 * order.
 */
#include "engine/assets/AssetMessages.hpp"

namespace sorv::AssetMessages {

String GroupMissing(const String& group, StringView action)
{
    String text(u"登録されていないアセットグループ ");
    text += group;
    text += u" のアセットを";
    // The action has to be a bare noun such as 取得, since the next piece turns it into the verb:
    // 取得しようとしました。
    text += action;
    text += u"しようとしました。";
    return text;
}

String NameMissing(const String& group, const String& name, StringView action)
{
    String text(u"登録されていない ");
    text += group;
    text += u" アセット \"";
    text += name;
    text += u"\" を";
    text += action;
    text += u"しようとしました。";
    return text;
}

String NameTaken(const String& group, const String& name)
{
    String text(group);
    text += u" アセット名 \"";
    text += name;
    text += u"\" はすでに登録されています。違う名前を使用してください。";
    return text;
}

} // namespace sorv::AssetMessages
