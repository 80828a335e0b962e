#pragma once
// One factory per engine component. The program's start passes the full
// set of real components; tests replace some of them with fakes.

#include "engine/core/EngineComponents.hpp"
#include "engine/core/ISorvantComponent.hpp"

#include <array>
#include <functional>

namespace sorv {

// A new component, as the engine deletes it and as its interface, which
// the engine hands out without knowing the interface's definition.
struct MadeComponent
{
    ISorvantComponent* component = nullptr;
    void* asInterface = nullptr;
};

class ComponentFactories
{
public:
    template <class Interface> void set(std::function<Interface*()> make)
    {
        m_make[Index<Interface>()] = [make = std::move(make)]() -> MadeComponent
        {
            Interface* made = make();
            return {made, made};
        };
    }

    // The class is created with its constructor, which takes no argument.
    template <class Interface, class Implementation> void set()
    {
        set<Interface>([] { return new Implementation; });
    }

    // The slot takes the factory that `from` has for it.
    void copy(ComponentSlot slot, const ComponentFactories& from)
    {
        const auto i = static_cast<std::size_t>(slot);
        m_make[i] = from.m_make[i];
    }

    // A new component for the slot; null when the slot has no factory.
    MadeComponent make(ComponentSlot slot) const
    {
        const auto& make = m_make[static_cast<std::size_t>(slot)];
        return make ? make() : MadeComponent{};
    }

private:
    template <class Interface> static constexpr std::size_t Index()
    {
        return static_cast<std::size_t>(SlotOf<Interface>::value);
    }

    std::array<std::function<MadeComponent()>, ComponentCount> m_make;
};

} // namespace sorv
