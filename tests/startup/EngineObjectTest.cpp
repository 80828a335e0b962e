/*
 * Constructs the engine object from a few factories, without starting it, and checks the order in
 * which it creates, publishes and deletes its components and where log lines go meanwhile. The
 * components made here write into lists owned by the test. Those lists are declared before the
 * engine and the engine lives in an inner block, so what happens at its deletion can be compared
 * afterwards.
 */
#include "engine/assets/CAddon.hpp"
#include "engine/core/CCommandLine.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/window/CWindow.hpp"
#include "platform/window/ScriptedWindowBackend.hpp"
#include "tests/support/FakeComponents.hpp"
#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sorv;

namespace {

// Records its construction and deletion and what it could see of the
// engine at those moments.
template <class Base> class Probe final : public Base
{
public:
    // The arguments after the slot go on to the real component, whose constructor has finished by
    // the time the event is recorded.
    template <class... Args>
    Probe(std::vector<std::string>& events, ComponentSlot slot, Args&&... args)
        : Base(std::forward<Args>(args)...), m_events(events), m_slot(slot)
    {
        // Instance() is null until the engine is published, so the text tells on which side of
        // that moment the component was made.
        m_events.push_back(std::string("create ") + ComponentName(slot) +
                           (SorvantEngine::Instance() ? " published" : " unpublished"));
    }
    // Runs before the base's destructor, so the event marks the beginning of the component's
    // deletion.
    ~Probe() override
    {
        std::string seen = std::string("delete ") + ComponentName(m_slot);
        // A cleared slot means that code running during the deletion gets null and not a pointer
        // to a half-destroyed component.
        seen += SorvantEngine::Get(m_slot) ? " slot-set" : " slot-cleared";
        seen += SorvantEngine::GetCommandLine() ? " commandline-alive" : " commandline-gone";
        m_events.push_back(seen);
    }

private:
    // Only a reference, so the list has to outlive the engine that deletes the probe.
    std::vector<std::string>& m_events;
    ComponentSlot m_slot;
};

} // namespace

// A slot's value is its position less one: "CommandLine" at 1 is slot 0, and "Addon" at 53 is slot
// 52, the last one. Inserting or moving a component shifts the names after it and fails here.
TEST(EngineObject, SlotsFollowTheFixedOrder)
{
    struct Case
    {
        int32 position; // 1-based, as the order table counts
        const char* facility;
    };
    const Case cases[] = {{1, "CommandLine"},       {2, "Config"},    {3, "Logger"}, {4, "System"},    {7, "SIMD"},
                          {18, "Window"},           {24, "Profiler"}, {31, "Sound"}, {33, "Graphics"}, {39, "Font"},
                          {46, "DeferredRenderer"}, {50, "Effect"},   {53, "Addon"}};
    EXPECT_EQ(ComponentCount, 53);
    for (const Case& c : cases)
    {
        EXPECT_STREQ(ComponentName(static_cast<ComponentSlot>(c.position - 1)), c.facility) << c.position;
    }
}

// Three probes from the start, the middle and the end of the order are enough to show it. The
// command line comes first and goes last, so the components after it can still use it while they
// are deleted.
TEST(EngineObject, CreatesInOrderPublishesLastAndDeletesInReverseClearingEachSlotFirst)
{
    std::vector<std::string> events;
    ComponentFactories factories;
    factories.set<ISorvantCommandLine>([&] { return new Probe<CCommandLine>(events, ComponentSlot::CommandLine); });
    factories.set<ISorvantWindow>(
        [&]
        {
            return new Probe<CWindow>(events, ComponentSlot::Window,
                                      std::make_unique<platform::window::ScriptedWindowBackend>());
        });
    factories.set<ISorvantAddon>([&] { return new Probe<CAddon>(events, ComponentSlot::Addon); });
    {
        SorvantEngine engine(factories);
        // Published by the time the constructor returns, although each probe was created before
        // that.
        EXPECT_EQ(SorvantEngine::Instance(), &engine);
        EXPECT_NE(SorvantEngine::GetWindow(), nullptr);
        EXPECT_EQ(SorvantEngine::GetGraphics(), nullptr); // a slot without factory stays empty
        // The thread that constructed the engine counts as the UI thread.
        EXPECT_TRUE(SorvantEngine::IsUIThread());
    }
    EXPECT_EQ(SorvantEngine::Instance(), nullptr);
    EXPECT_EQ(SorvantEngine::GetWindow(), nullptr);
    // The command line reports itself gone in the last entry because its own slot is cleared
    // before its deletion.
    const std::vector<std::string> expected = {
        "create CommandLine unpublished",
        "create Window unpublished",
        "create Addon unpublished",
        "delete Addon slot-cleared commandline-alive",
        "delete Window slot-cleared commandline-alive",
        "delete CommandLine slot-cleared commandline-gone",
    };
    EXPECT_EQ(events, expected);
}

TEST(EngineObject, LoggerFunctionsReachTheEnginesLoggerWhileItLives)
{
    // Puts each kind of write into one list, so a line that reaches the engine's logger by any of
    // these ways is seen. The message text is one the embedded table does not hold, which tells
    // the two sources apart.
    struct Recorder final : ISorvantLogger
    {
        explicit Recorder(std::vector<String>& lines) : lines(lines) {}
        bool init() override { return true; }
        void write(LogLevel, const String& text) override { lines.push_back(text); }
        void writeRaw(const String& line) override { lines.push_back(line); }
        void writeOnce(LogLevel, const String& text, uint32) override { lines.push_back(text); }
        const char16_t* getMessage(uint32) override { return u"engine table"; }
        // A reference, so the lines can still be read once the engine has deleted the recorder.
        std::vector<String>& lines;
    };
    std::vector<String> lines;
    ComponentFactories factories;
    factories.set<ISorvantLogger>([&] { return new Recorder(lines); });
    {
        SorvantEngine engine(factories);
        Logger::Write(LogLevel::Info, u"to the engine");
        EXPECT_EQ(String(Logger::GetMessage(2)), u"engine table");
        {
            // An installed recorder takes precedence over the engine's logger.
            test::LogCapture capture;
            // Goes to the capture alone, which is why it is missing from the final list.
            Logger::Write(LogLevel::Info, u"to the capture");
            EXPECT_EQ(capture.lines().size(), 1u);
        }
    }
    // Without an engine the embedded table answers again.
    EXPECT_EQ(String(Logger::GetMessage(2)), u"メインスレッドを開始しました。");
    // Compares the whole list, so the engine's construction and deletion may not log anything of
    // their own either.
    EXPECT_EQ(lines, std::vector<String>{u"to the engine"});
}
