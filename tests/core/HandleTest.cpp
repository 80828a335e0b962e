/*
 * Checks that copies of a resource share one id and give it back once, and that the manager behind
 * them hands out and looks up ids as expected. A FakeResource asks the component in g_component
 * for an id, its SharedHandle counts the copies, and the last one to go calls Handle::Release,
 * which leads back to the component, where the id is erased and noted in released. The Handles
 * fixture must set g_component before a resource is made with a payload. The HandleManager tests
 * need no component and drive the manager directly.
 */
#include "engine/core/HandleManager.hpp"
#include "engine/core/SorvantHandle.hpp"

#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace sorv;

namespace {

struct FakeData
{
    int payload;
};

std::shared_ptr<FakeData> MakeData(int payload)
{
    return std::make_shared<FakeData>(FakeData{payload});
}

// A component as the engine's are built: a named manager with a null object
// under id 0 and a release that ignores id 0.
class FakeComponent
{
public:
    // The payload -1 marks the null object, so a test can tell by the payload alone that a lookup
    // fell back to it.
    FakeComponent() { manager.addNull(MakeData(-1)); }

    uint32 create(int payload) { return manager.add(MakeData(payload)); }
    void release(uint32 id)
    {
        // Erasing id 0 would take away the null object that unknown ids are answered with.
        // Skipping it here also keeps released a list of real ids only.
        if (id != 0)
        {
            manager.erase(id);
            released.push_back(id);
        }
    }
    // Dereferences without a check, which holds because the constructor has added the null object:
    // an unknown id gives -1, not a null pointer.
    int payload(uint32 id) const { return manager.get(id)->payload; }

    HandleManager<FakeData> manager{u"FakeKind"};
    std::vector<uint32> released;
};

// Stands in for the engine object's component pointer.
FakeComponent* g_component = nullptr;

// A public resource class as Texture or Sound is built on the handle.
class FakeResource
{
public:
    struct Handle
    {
        static void Release(uint32 id)
        {
            // The pointer is null outside a Handles test, and a handle let go then has no
            // component to return its id to.
            if (g_component)
            {
                g_component->release(id);
            }
        }
    };

    FakeResource() = default;
    // Needs g_component to be set, as the id comes straight from it; the default constructor above
    // does not touch it.
    explicit FakeResource(int payload) : m_handle(g_component->create(payload)) {}

    uint32 id() const { return m_handle.id(); }
    int payload() const { return g_component->payload(id()); }
    void release() { m_handle.release(); }

private:
    SharedHandle<Handle> m_handle;
};

class Handles : public testing::Test
{
protected:
    Handles() { g_component = &component; }
    // The destructor body runs before the members are destroyed, so the pointer is cleared while
    // component still exists.
    ~Handles() override { g_component = nullptr; }

    FakeComponent component;
};

// Exposes the counter and the capacity, which no test could reach by adding.
class EdgeManager : public HandleManager<FakeData>
{
public:
    using HandleManager::HandleManager;
    using HandleManager::setCapacity;
    using HandleManager::setCounter;
};

} // namespace

TEST_F(Handles, IdsCountUpAndReleasedIdsAreNotReused)
{
    FakeResource first(10);
    FakeResource second(20);
    EXPECT_EQ(first.id(), 1u);
    EXPECT_EQ(second.id(), 2u);
    first.release();
    EXPECT_EQ(component.released, std::vector<uint32>{1});
    // Id 1 is free again by now, yet the third resource gets 3.
    FakeResource third(30);
    EXPECT_EQ(third.id(), 3u);
    EXPECT_EQ(third.payload(), 30);
    EXPECT_EQ(second.payload(), 20);
}

TEST_F(Handles, OnlyTheLastCopyReleasesInAnyOrder)
{
    // Starts in ascending order because next_permutation returns false after the last ordering;
    // from here it visits all 4! = 24.
    std::array<int, 4> order = {0, 1, 2, 3};
    do
    {
        // One component serves all rounds, so the id released in the previous round has to go
        // first.
        component.released.clear();
        std::array<std::optional<FakeResource>, 4> copies;
        copies[0].emplace(7);
        // Read while a copy is alive, since no handle is left to ask at the end of the round.
        const uint32 id = copies[0]->id();
        for (std::size_t i = 1; i < copies.size(); ++i)
        {
            copies[i] = copies[i - 1];
        }
        for (std::size_t step = 0; step < order.size(); ++step)
        {
            // Checked before each reset, the fourth included, so a release after one, two or three
            // resets fails here.
            EXPECT_TRUE(component.released.empty()) << "released before the last copy";
            copies[order[step]].reset();
        }
        EXPECT_EQ(component.released, std::vector<uint32>{id});
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(Handles, AssignmentTakesTheNewBlockBeforeReleasingTheOld)
{
    FakeResource a(5);
    // Assigning through the reference makes a self-assignment. Letting go of the old block first
    // would drop the only count and release the id that a still needs.
    const FakeResource& alias = a;
    a = alias;
    EXPECT_TRUE(component.released.empty());
    EXPECT_EQ(a.payload(), 5);

    FakeResource b(6);
    const uint32 oldId = a.id();
    // Here a holds id 1 alone and b holds id 2, so the assignment releases 1 and leaves both on 2.
    a = b;
    EXPECT_EQ(component.released, std::vector<uint32>{oldId});
    EXPECT_EQ(a.id(), b.id());
    EXPECT_EQ(a.payload(), 6);

    // A moved-from handle still names an object.
    FakeResource moved = std::move(b);
    EXPECT_EQ(moved.id(), a.id());
    EXPECT_EQ(b.id(), a.id());
}

TEST_F(Handles, ReleaseOnASharedHandleKeepsTheOtherCopy)
{
    // Declared outside the block so that it outlives the original.
    std::optional<FakeResource> copy;
    {
        FakeResource original(9);
        copy = original;
        // Gives up this handle's share only: the original falls back to id 0 and payload -1, while
        // the copy keeps the data.
        original.release();
        EXPECT_EQ(original.id(), 0u);
        EXPECT_EQ(original.payload(), -1);
        EXPECT_TRUE(component.released.empty());
        EXPECT_EQ(copy->payload(), 9);
    }
    const uint32 id = copy->id();
    copy.reset();
    EXPECT_EQ(component.released, std::vector<uint32>{id});
}

TEST_F(Handles, DefaultHandleNamesTheNullObject)
{
    const FakeResource none;
    EXPECT_EQ(none.id(), 0u);
    EXPECT_EQ(none.payload(), -1);
}

TEST(HandleManager, GetOfAnUnknownIdAnswersTheNullObjectWithoutInserting)
{
    // Without a null object there is nothing to fall back to, so lookups answer a null pointer.
    HandleManager<FakeData> manager(u"FakeKind");
    EXPECT_EQ(manager.get(0), nullptr);
    EXPECT_EQ(manager.get(3), nullptr);
    EXPECT_EQ(manager.peek(3), nullptr);
    EXPECT_EQ(manager.size(), 0u);

    const auto null = MakeData(-1);
    manager.addNull(null);
    const uint32 id = manager.add(MakeData(4));
    EXPECT_EQ(manager.get(id)->payload, 4);
    EXPECT_EQ(manager.get(id + 1), null);
    EXPECT_EQ(manager.get(0xFFFFFFFFu), null);
    // The null object counts too: one null object and one added entry make 2.
    EXPECT_EQ(manager.size(), 2u);
    // peek answers the same data without sharing it.
    EXPECT_EQ(manager.peek(id), manager.get(id).get());
    EXPECT_EQ(manager.peek(id + 1), null.get());
    // find and peekHeld report an unknown id instead of standing in for it.
    EXPECT_EQ(manager.find(id + 1), nullptr);
    EXPECT_EQ(manager.peekHeld(id + 1), nullptr);
    EXPECT_EQ(manager.find(id)->payload, 4);
    EXPECT_EQ(manager.peekHeld(id), manager.get(id).get());
}

TEST(HandleManager, ErasedDataLivesWhileHeldAndClearDropsEverything)
{
    HandleManager<FakeData> manager(u"FakeKind");
    manager.addNull(MakeData(-1));
    const uint32 id = manager.add(MakeData(4));
    // The weak pointer watches the data without keeping it alive; held is the reference that
    // outlasts the erase.
    std::weak_ptr<FakeData> watched = manager.get(id);
    std::shared_ptr<FakeData> held = manager.get(id);
    manager.erase(id);
    EXPECT_FALSE(watched.expired());
    held.reset();
    EXPECT_TRUE(watched.expired());

    std::weak_ptr<FakeData> null = manager.get(0);
    // Takes the null object as well, so it would have to be added again before lookups can fall
    // back to it.
    manager.clear();
    EXPECT_TRUE(null.expired());
    EXPECT_EQ(manager.size(), 0u);
}

TEST(HandleManager, WrapAroundSkipsIdsInUseAndAFullManagerAnswersZero)
{
    test::LogCapture capture;
    EdgeManager manager(u"FakeKind");
    manager.addNull(MakeData(-1));
    // The next add counts on by one, from 0xFFFFFFFE to 0xFFFFFFFF, the last 32-bit id.
    manager.setCounter(0xFFFFFFFEu);
    EXPECT_EQ(manager.add(MakeData(1)), 0xFFFFFFFFu);
    // The counter wraps to 0, which stays the null object's.
    EXPECT_EQ(manager.add(MakeData(2)), 1u);
    // After the wrap each add passes over one id before it searches.
    EXPECT_EQ(manager.add(MakeData(3)), 3u);
    // Ids 0, 1, 3 and 0xFFFFFFFF are in use, so a search from the start finds 2.
    manager.setCounter(0);
    EXPECT_EQ(manager.add(MakeData(4)), 2u);

    // Ids in use from before the wrap are passed over, 0 included.
    manager.setCounter(0xFFFFFFFDu);
    // The add passes over 0xFFFFFFFE, then finds 0xFFFFFFFF, 0, 1, 2 and 3 in use, and settles on
    // 4.
    EXPECT_EQ(manager.add(MakeData(5)), 4u);
    EXPECT_EQ(manager.get(4)->payload, 5);
    EXPECT_EQ(manager.get(0xFFFFFFFFu)->payload, 1);
    EXPECT_TRUE(capture.lines().empty());

    // Six entries are held, ids 0 to 4 and 0xFFFFFFFF, so this leaves no room: the next add
    // answers 0, stores nothing and logs one line.
    manager.setCapacity(manager.size());
    EXPECT_EQ(manager.add(MakeData(6)), 0u);
    EXPECT_EQ(manager.size(), 6u);
    EXPECT_EQ(manager.get(0)->payload, -1);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Fail);
    EXPECT_EQ(lines[0].text, u"FakeKind これ以上のデータを確保できません。");
}
