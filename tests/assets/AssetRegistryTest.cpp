// The asset registry on its own, with probe assets and the capturing logger.
#include "engine/assets/CAsset.hpp"
#include "tests/assets/ProbeAsset.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

using namespace sorv;
using test::MakeProbe;
using test::ProbeAsset;
using test::ProbeCounts;

namespace {

// Checks the asset registry's rules for groups, names and tags, for who owns an asset, and for the
// messages it writes. Probe assets count their preloads, releases, updates and destructions, and
// can be told to fail or to change the registry from inside a call. A test registers probes, calls
// the registry and then compares the counts, the returned pointers or the captured log. Log lines
// are reduced to level and text so that a whole log can be compared in order.
struct Logged
{
    LogLevel level;
    String text;
    friend bool operator==(const Logged&, const Logged&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a line in a failed
// comparison; the level appears as its number.
void PrintTo(const Logged& line, std::ostream* os)
{
    *os << static_cast<int>(line.level) << ' ' << ToUTF8(line.text);
}

class AssetRegistryTest : public testing::Test
{
protected:
    std::vector<Logged> logged() const
    {
        std::vector<Logged> lines;
        for (const test::LoggedLine& line : log.lines())
        {
            lines.push_back({line.level, line.text});
        }
        return lines;
    }
    // Registers a probe and keeps a pointer to it.
    ProbeAsset* add(const String& group, const String& name, ProbeCounts& counts, Array<String> tags = {})
    {
        std::unique_ptr<IAsset> probe = MakeProbe(counts, std::move(tags));
        // Taken before registerAsset empties the pointer; it stays valid until the registry
        // destroys the probe.
        auto* raw = static_cast<ProbeAsset*>(probe.get());
        // Registered without preloading, so the counts start at zero. The check is not a fatal one
        // because those cannot be used in a function that returns a value.
        EXPECT_TRUE(registry.registerAsset(group, name, probe, false));
        return raw;
    }

    // Counts outlive every registry of a test, which destroys the probes it
    // still holds when it goes.
    ProbeCounts& newCounts() { return m_counts.emplace_back(); }

    // A deque keeps references to its elements valid as emplace_back adds more, which a vector
    // would not. It is declared before the registry so that it is destroyed after it.
    std::deque<ProbeCounts> m_counts;
    test::LogCapture log;
    CAsset registry;
};

} // namespace

TEST_F(AssetRegistryTest, MissingGroupsAndNamesAreWrittenAsTheirMessagesSay)
{
    ProbeCounts& counts = newCounts();
    add(u"Texture", u"a", counts);
    const String noGroup = u"登録されていないアセットグループ Nope のアセットを";
    const String noName = u"登録されていない Texture アセット \"gone\" を";
    const String duplicate = u"Texture アセット名 \"a\" はすでに登録されています。違う名前を使用してください。";

    // The four fetches write two lines: one for the first missing group and one for the first
    // missing name.
    EXPECT_EQ(registry.get(u"Nope", u"x"), nullptr);
    EXPECT_EQ(registry.get(u"Other", u"y"), nullptr); // G1 once, whichever group
    EXPECT_EQ(registry.get(u"Texture", u"gone"), nullptr);
    EXPECT_EQ(registry.get(u"Texture", u"other"), nullptr);
    EXPECT_FALSE(registry.isRegistered(u"Nope", u"x"));
    // The second round writes nothing. Each of the eight calls has its own once-only message, so
    // the three preload calls on the missing group give three equal lines, not one.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_FALSE(registry.preload(u"Nope", u"x"));
        EXPECT_FALSE(registry.preloadByTag(u"Nope", u"t"));
        EXPECT_FALSE(registry.preloadAll(u"Nope"));
        EXPECT_FALSE(registry.preload(u"Texture", u"gone"));
        EXPECT_FALSE(registry.release(u"Nope", u"x"));
        EXPECT_FALSE(registry.releaseByTag(u"Nope", u"t"));
        EXPECT_FALSE(registry.releaseAll(u"Nope"));
        EXPECT_FALSE(registry.release(u"Texture", u"gone"));
    }
    // These messages have no such limit: five lines a round, ten in all, which with the 2 and 8
    // before them make the 20 expected.
    for (int round = 0; round < 2; ++round)
    {
        registry.unregister(u"Nope", u"x");
        registry.unregisterByTag(u"Nope", u"t");
        registry.unregisterAll(u"Nope");
        registry.unregister(u"Texture", u"gone");
        ProbeCounts& second = newCounts();
        std::unique_ptr<IAsset> again = MakeProbe(second);
        EXPECT_FALSE(registry.registerAsset(u"Texture", u"a", again, false));
    }

    const Logged unregisterGroup{LogLevel::Warning, noGroup + u"登録解除しようとしました。"};
    const Logged unregisterName{LogLevel::Warning, noName + u"登録解除しようとしました。"};
    const Logged taken{LogLevel::Fail, duplicate};
    const std::vector<Logged> expected = {
        {LogLevel::Fail, noGroup + u"取得しようとしました。"},
        {LogLevel::Fail, u"登録されていない Texture アセット \"gone\" を取得しようとしました。"},
        {LogLevel::Fail, noGroup + u"プリロードしようとしました。"},
        {LogLevel::Fail, noGroup + u"プリロードしようとしました。"},
        {LogLevel::Fail, noGroup + u"プリロードしようとしました。"},
        {LogLevel::Fail, noName + u"プリロードしようとしました。"},
        {LogLevel::Fail, noGroup + u"リリースしようとしました。"},
        {LogLevel::Fail, noGroup + u"リリースしようとしました。"},
        {LogLevel::Fail, noGroup + u"リリースしようとしました。"},
        {LogLevel::Fail, noName + u"リリースしようとしました。"},
        unregisterGroup,
        unregisterGroup,
        unregisterGroup,
        unregisterName,
        taken,
        unregisterGroup,
        unregisterGroup,
        unregisterGroup,
        unregisterName,
        taken,
    };
    EXPECT_EQ(logged(), expected);
}

TEST_F(AssetRegistryTest, NamesAreJoinedIntoTheTextsAsTheyStand)
{
    // If a name were read as a format, the last one would ask for padding to 99999999 characters,
    // and the braces of the others would be filled in or halved.
    for (const String name : {u"{}", u"{0}", u"%s", u"\"q\" {{", u"{:>99999999}"})
    {
        SCOPED_TRACE(ToUTF8(name));
        // A new registry and log for each name, because the messages of get are written once only
        // and a shared registry would stay silent after the first name.
        test::LogCapture lines;
        CAsset assets;
        ProbeCounts& counts = newCounts();
        std::unique_ptr<IAsset> first = MakeProbe(counts);
        ASSERT_TRUE(assets.registerAsset(name, name, first, false));
        std::unique_ptr<IAsset> second = MakeProbe(counts);
        EXPECT_FALSE(assets.registerAsset(name, name, second, false));
        EXPECT_EQ(assets.get(name, u"x" + name), nullptr);
        EXPECT_EQ(assets.get(u"g" + name, name), nullptr);
        const std::vector<test::LoggedLine> written = lines.lines();
        ASSERT_EQ(written.size(), 3u);
        EXPECT_EQ(written[0].text,
                  name + u" アセット名 \"" + name + u"\" はすでに登録されています。違う名前を使用してください。");
        EXPECT_EQ(written[1].text,
                  u"登録されていない " + name + u" アセット \"x" + name + u"\" を取得しようとしました。");
        EXPECT_EQ(written[2].text,
                  u"登録されていないアセットグループ g" + name + u" のアセットを取得しようとしました。");
    }
}

TEST_F(AssetRegistryTest, ADuplicateKeepsTheFirstAndLeavesTheNewOneWithTheCaller)
{
    ProbeCounts& firstCounts = newCounts();
    ProbeAsset* first = add(u"Texture", u"a", firstCounts);
    ProbeCounts& refusedCounts = newCounts();
    std::unique_ptr<IAsset> refused = MakeProbe(refusedCounts);
    IAsset* refusedRaw = refused.get();
    // Asks for preloading, yet the count stays 0: the name is checked before the new asset is
    // loaded.
    EXPECT_FALSE(registry.registerAsset(u"Texture", u"a", refused, true));
    EXPECT_EQ(refused.get(), refusedRaw);
    EXPECT_EQ(refusedCounts.preloads, 0);
    refused.reset();
    EXPECT_EQ(refusedCounts.destroyed, 1);
    EXPECT_EQ(firstCounts.destroyed, 0);
    EXPECT_EQ(registry.get(u"Texture", u"a"), first);

    // The same name in another group, and a name differing in case, are other assets.
    ProbeCounts& others = newCounts();
    ProbeAsset* sound = add(u"Sound", u"a", others);
    ProbeAsset* upper = add(u"Texture", u"A", others);
    EXPECT_EQ(registry.get(u"Sound", u"a"), sound);
    EXPECT_EQ(registry.get(u"Texture", u"A"), upper);
    EXPECT_EQ(registry.get(u"Texture", u"a"), first);
}

TEST_F(AssetRegistryTest, TagOperationsVisitEveryMatchingTagAndGoOnAfterAFailure)
{
    for (const bool preloading : {true, false})
    {
        SCOPED_TRACE(preloading ? "preload" : "release");
        CAsset assets;
        ProbeCounts& twice = newCounts();
        ProbeCounts& failing = newCounts();
        ProbeCounts& other = newCounts();
        // Lists the tag twice and is therefore visited twice in one operation.
        std::unique_ptr<IAsset> a = MakeProbe(twice, {u"t", u"x", u"t"});
        std::unique_ptr<IAsset> b = MakeProbe(failing, {u"t"});
        static_cast<ProbeAsset&>(*b).preloadResults = {false};
        static_cast<ProbeAsset&>(*b).releaseResults = {false};
        // Tags are compared with their case, so this one is not matched by the lower-case tag.
        std::unique_ptr<IAsset> c = MakeProbe(other, {u"T"});
        ASSERT_TRUE(assets.registerAsset(u"G", u"a", a, false));
        ASSERT_TRUE(assets.registerAsset(u"G", u"b", b, false));
        ASSERT_TRUE(assets.registerAsset(u"G", u"c", c, false));
        const auto byTag = [&](const String& tag)
        { return preloading ? assets.preloadByTag(u"G", tag) : assets.releaseByTag(u"G", tag); };
        const auto calls = [&](const ProbeCounts& counts) { return preloading ? counts.preloads : counts.releases; };

        // The failure of b makes the result false, but a still gets its two calls and b its one,
        // whichever comes first.
        EXPECT_FALSE(byTag(u"t"));
        EXPECT_EQ(calls(twice), 2);
        EXPECT_EQ(calls(failing), 1);
        EXPECT_EQ(calls(other), 0);
        EXPECT_TRUE(byTag(u"t")); // b succeeds now
        EXPECT_TRUE(byTag(u"none"));
        // Two operations of three calls each. The second one calls the assets again although they
        // were preloaded or released already, and the tag that nothing has adds no call.
        EXPECT_EQ(calls(twice) + calls(failing) + calls(other), 6);
    }
}

TEST_F(AssetRegistryTest, GroupOperationsVisitEveryAssetAndAnEmptyGroupSucceeds)
{
    ProbeCounts& first = newCounts();
    ProbeCounts& second = newCounts();
    static_cast<ProbeAsset*>(add(u"G", u"a", first))->preloadResults = {false};
    add(u"G", u"b", second);
    EXPECT_FALSE(registry.preloadAll(u"G"));
    EXPECT_EQ(first.preloads + second.preloads, 2);
    EXPECT_TRUE(registry.releaseAll(u"G"));
    EXPECT_EQ(first.releases + second.releases, 2);

    registry.unregisterAll(u"G");
    EXPECT_EQ(first.destroyed + second.destroyed, 2);
    EXPECT_TRUE(registry.preloadAll(u"G"));
    EXPECT_TRUE(registry.releaseByTag(u"G", u"t"));
    // The group stays: a name in it is missing, not the group.
    registry.unregister(u"G", u"a");
    // The only line of the whole test: the operations on the emptied group succeed in silence.
    EXPECT_EQ(logged(), (std::vector<Logged>{
                            {LogLevel::Warning, u"登録されていない G アセット \"a\" を登録解除しようとしました。"}}));
}

TEST_F(AssetRegistryTest, UnregisterByTagRemovesOnlyTheMatches)
{
    ProbeCounts& tagged = newCounts();
    ProbeCounts& untagged = newCounts();
    add(u"G", u"a", tagged, {u"x", u"t"});
    add(u"G", u"b", tagged, {u"t"});
    add(u"G", u"c", untagged, {u"u"});
    add(u"G", u"d", untagged);
    registry.unregisterByTag(u"G", u"t");
    EXPECT_EQ(tagged.destroyed, 2);
    EXPECT_EQ(untagged.destroyed, 0);
    EXPECT_FALSE(registry.isRegistered(u"G", u"a"));
    EXPECT_FALSE(registry.isRegistered(u"G", u"b"));
    EXPECT_TRUE(registry.isRegistered(u"G", u"c"));
    EXPECT_TRUE(registry.isRegistered(u"G", u"d"));
    EXPECT_TRUE(logged().empty());
}

TEST_F(AssetRegistryTest, AFailedPreloadOnRegistrationStaysRegisteredAndGetTriesAgain)
{
    ProbeCounts& counts = newCounts();
    std::unique_ptr<IAsset> probe = MakeProbe(counts);
    IAsset* raw = probe.get();
    // The first false is used up by the registration and the second by the first get; the next get
    // succeeds, which makes 3 preloads.
    static_cast<ProbeAsset&>(*probe).preloadResults = {false, false};
    // False here does not mean that the caller still holds the asset. Unlike a refused duplicate,
    // this one has been taken over, and the null pointer tells the two apart.
    EXPECT_FALSE(registry.registerAsset(u"Texture", u"a", probe, true));
    EXPECT_EQ(probe, nullptr);
    EXPECT_TRUE(registry.isRegistered(u"Texture", u"a"));
    EXPECT_EQ(registry.get(u"Texture", u"a"), nullptr);
    EXPECT_EQ(registry.get(u"Texture", u"a"), raw);
    EXPECT_EQ(counts.preloads, 3);
    // Its own failure is its own to report.
    EXPECT_TRUE(logged().empty());
}

TEST_F(AssetRegistryTest, AnAssetMayUnregisterItselfAndRegisterOthersWhileItUpdates)
{
    ProbeCounts& self = newCounts();
    ProbeCounts& added = newCounts();
    ProbeCounts& neighbour = newCounts();
    ProbeAsset* probe = add(u"Texture", u"self", self);
    add(u"Texture", u"neighbour", neighbour);
    // As the function belongs to the probe, the registry has to keep an unregistered asset alive
    // until its update has returned.
    probe->duringUpdate = [&]
    {
        registry.unregister(u"Texture", u"self");
        for (int i = 0; i < 50; ++i)
        {
            // Enough new groups and names to make both maps grow.
            std::unique_ptr<IAsset> more = MakeProbe(added);
            EXPECT_TRUE(registry.registerAsset(u"G" + Format(i), u"n", more, false));
            std::unique_ptr<IAsset> sibling = MakeProbe(added);
            EXPECT_TRUE(registry.registerAsset(u"Texture", u"n" + Format(i), sibling, false));
        }
        EXPECT_EQ(self.destroyed, 0); // not under its own update
    };
    registry.updateAll();
    EXPECT_EQ(self.updates, 1);
    EXPECT_EQ(self.destroyed, 1);
    // The neighbour is updated exactly once although the maps grew during the sweep, so it was
    // neither skipped nor visited twice.
    EXPECT_EQ(neighbour.updates, 1);
    EXPECT_FALSE(registry.isRegistered(u"Texture", u"self"));
    EXPECT_EQ(added.updates, 0); // registered after the sweep began
    registry.updateAll();
    // 50 in groups of their own and 50 in Texture, once each.
    EXPECT_EQ(added.updates, 100);
    EXPECT_EQ(neighbour.updates, 2);
}

TEST_F(AssetRegistryTest, AFetchWhoseLoadingUnregistersTheAssetGivesNull)
{
    ProbeCounts& counts = newCounts();
    ProbeCounts& other = newCounts();
    ProbeAsset* probe = add(u"Texture", u"a", counts);
    add(u"Texture", u"b", other);
    // Runs inside get, between the lookup and the return. Losing another asset must not disturb
    // the fetch.
    probe->duringPreload = [&] { registry.unregister(u"Texture", u"b"); };
    EXPECT_EQ(registry.get(u"Texture", u"a"), probe); // another went
    // Now the fetched asset itself goes, so a pointer found before loading would dangle and get
    // has to give null instead. The function runs at all because get calls preload again on an
    // asset that was already fetched.
    probe->duringPreload = [&] { registry.unregister(u"Texture", u"a"); };
    EXPECT_EQ(registry.get(u"Texture", u"a"), nullptr);
    EXPECT_EQ(counts.destroyed, 1);
    EXPECT_EQ(other.destroyed, 1);
}

// Names and groups are compared several units at a time: names of every
// length up to past two words, each differing from its neighbour in one
// unit (the first, one in the middle, or the last), find only themselves,
// in groups whose names differ in one unit too.
TEST_F(AssetRegistryTest, NamesThatDifferInOneUnitAreDifferentAssets)
{
    // The lengths 1, 2, 3, 4, 5, 7, 8, 9 and 17 give whole 64-bit words of four units as well as
    // remainders of one to three units: 7 is 4 + 3, and 17 is 16 + 1.
    const std::vector<std::pair<String, String>> nearNames = {
        {u"a", u"b"},
        {u"ab", u"ac"},
        {u"abc", u"xbc"},
        {u"abcd", u"abxd"},
        {u"abcde", u"abcdx"},
        {u"abcdefg", u"abcxefg"},
        {u"abcdefgh", u"abcdefgx"},
        {u"abcdefghi", u"abcdefgxi"},
        {u"abcdefghijklmnopq", u"abcdefghijklmnopx"},
        {u"bbcdefghijklmnopq", u"bbcdefghxjklmnopq"},
    };
    const std::pair<String, String> nearGroups[] = {{u"G", u"H"}, {u"Sound", u"Sounx"}, {u"Textures", u"Texturez"}};
    for (const auto& [group, nearGroup] : nearGroups)
    {
        for (const auto& [name, near] : nearNames)
        {
            SCOPED_TRACE(ToUTF8(group + u" " + name));
            ProbeAsset* first = add(group, name, newCounts());
            ProbeAsset* second = add(group, near, newCounts());
            ProbeAsset* other = add(nearGroup, name, newCounts());
            EXPECT_EQ(registry.get(group, name), first);
            EXPECT_EQ(registry.get(group, near), second);
            EXPECT_EQ(registry.get(nearGroup, name), other);
            // The near name exists only in the other group, and this group holds a name one unit
            // away from it, so a match on either part alone would show.
            EXPECT_EQ(registry.get(nearGroup, near), nullptr);
            // Empties both groups, so that each pair of names is tested against its own three
            // probes alone.
            registry.unregisterAll(group);
            registry.unregisterAll(nearGroup);
        }
    }
}
