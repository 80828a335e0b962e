// The add-on component on its own, and its result as the frame's.
#include "engine/assets/Addon.hpp"
#include "engine/assets/CAddon.hpp"
#include "engine/core/System.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace sorv;

namespace {

// Tests how the add-on component takes in, updates and destroys add-ons, then how a failing add-on
// makes a frame of the whole engine fail. A probe add-on reports its calls into counters kept
// outside it, which a test can still read once the probe is gone. Registration hands the probe
// over only on success, so the tests look at the caller's pointer afterwards to tell who holds it.
struct ProbeAddonCounts
{
    int inits = 0;
    int updates = 0;
    int destroyed = 0;
};

// The action in duringUpdate gives update its result, so a test can have the probe fail or change
// the component's add-ons in the middle of a sweep; without an action update succeeds.
class ProbeAddon final : public IAddonModule
{
public:
    ProbeAddon(String name, ProbeAddonCounts& counts) : m_name(std::move(name)), m_counts(counts) {}
    ~ProbeAddon() override { ++m_counts.destroyed; }

    String name() const override { return m_name; }
    bool init() override
    {
        ++m_counts.inits;
        return initResult;
    }
    bool update() override
    {
        const bool result = duringUpdate ? duringUpdate() : true;
        // After the action, so that an add-on destroyed by it is caught.
        ++m_counts.updates;
        return result;
    }

    bool initResult = true;
    std::function<bool()> duringUpdate;

private:
    String m_name;
    ProbeAddonCounts& m_counts;
};

std::unique_ptr<IAddonModule> MakeAddon(const String& name, ProbeAddonCounts& counts, bool initResult = true)
{
    auto addon = std::make_unique<ProbeAddon>(name, counts);
    addon->initResult = initResult;
    return addon;
}

} // namespace

TEST(AddonTest, RegistrationTakesOnlyANewNameWhoseInitSucceeds)
{
    test::LogCapture log;
    CAddon addons;
    ProbeAddonCounts first;
    std::unique_ptr<IAddonModule> none;
    EXPECT_FALSE(addons.registerAddon(none));
    EXPECT_TRUE(log.lines().empty());

    std::unique_ptr<IAddonModule> a = MakeAddon(u"a", first);
    // Taken before registering, since success leaves the caller's pointer null.
    IAddonModule* raw = a.get();
    EXPECT_TRUE(addons.registerAddon(a));
    EXPECT_EQ(a, nullptr);
    EXPECT_TRUE(addons.isRegistered(u"a"));
    EXPECT_EQ(addons.get(u"a"), raw);

    // The duplicate is refused before its init runs, hence 0 inits, while the other fails in its
    // one init. The second name holds format marks to show that they reach the log unchanged.
    const struct
    {
        const char* name;
        String addonName;
        bool initResult;
        int inits;
        const char16_t* line;
    } refused[] = {
        {"duplicate", u"a", true, 0, u"アドオン: a は既に登録されています。"},
        {"init fails", u"{0} %s", false, 1, u"アドオン: {0} %s の初期化に失敗しました。"},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        ProbeAddonCounts counts;
        std::unique_ptr<IAddonModule> addon = MakeAddon(c.addonName, counts, c.initResult);
        EXPECT_FALSE(addons.registerAddon(addon));
        EXPECT_NE(addon, nullptr); // the caller keeps it
        EXPECT_EQ(counts.inits, c.inits);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, String(c.line));
        EXPECT_EQ(log.lines()[0].level, LogLevel::Fail);
        // The one destruction happens here, as the refused add-on stayed with the caller.
        addon.reset();
        EXPECT_EQ(counts.destroyed, 1);
    }
    EXPECT_EQ(addons.get(u"a"), raw);
    addons.remove(u"nobody");
    EXPECT_EQ(addons.get(u"nobody"), nullptr);
    addons.remove(u"a");
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_FALSE(addons.isRegistered(u"a"));
}

TEST(AddonTest, AnAddonMayRemoveItselfAndRegisterAnotherWhileItUpdates)
{
    CAddon addons;
    ProbeAddonCounts self;
    ProbeAddonCounts added;
    std::unique_ptr<IAddonModule> addon = MakeAddon(u"self", self);
    // The action is stored inside the probe, so destroying the probe in remove would also destroy
    // the function that is still running.
    static_cast<ProbeAddon&>(*addon).duringUpdate = [&]
    {
        addons.remove(u"self");
        for (int i = 0; i < 50; ++i)
        {
            std::unique_ptr<IAddonModule> more = MakeAddon(u"n" + Format(i), added);
            EXPECT_TRUE(addons.registerAddon(more));
        }
        EXPECT_EQ(self.destroyed, 0); // not under its own update
        return true;
    };
    ASSERT_TRUE(addons.registerAddon(addon));
    EXPECT_TRUE(addons.updateAll());
    EXPECT_EQ(self.updates, 1);
    EXPECT_EQ(self.destroyed, 1);
    EXPECT_TRUE(addons.updateAll());
    // Counts both sweeps together: 50 updates for 50 add-ons means one each, none of them in the
    // sweep that registered them.
    EXPECT_EQ(added.updates, 50);
}

TEST(AddonFrameTest, AFailingUpdateEndsTheFrameLoopAndIsWrittenOncePerRun)
{
    test::TestEngine engine;
    engine.useReal<ISorvantAddon>();
    ASSERT_TRUE(engine.start());
    EXPECT_TRUE(System::Update()); // no add-ons: the step succeeds
    ProbeAddonCounts counts;
    std::unique_ptr<IAddonModule> addon = MakeAddon(u"failing", counts);
    static_cast<ProbeAddon&>(*addon).duringUpdate = [] { return false; };
    ASSERT_TRUE(Addon::Register(addon));
    EXPECT_FALSE(System::Update());
    EXPECT_FALSE(System::Update());
    // The add-on that failed in the first frame is updated again in the second, and it stays
    // registered.
    EXPECT_EQ(counts.updates, 2);
    EXPECT_TRUE(Addon::IsRegistered(u"failing"));
    int written = 0;
    for (const test::LoggedLine& line : engine.log.lines())
    {
        written += line.text == u"アドオン: failing の処理に失敗しました。" ? 1 : 0;
    }
    EXPECT_EQ(written, 1);
}
