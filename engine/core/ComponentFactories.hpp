#pragma once
// One factory per engine component. The program's start passes the full
// set of real components; tests replace some of them with fakes.

#include "engine/core/EngineComponents.hpp"
#include "engine/core/ISorvantComponent.hpp"

#include <array>
#include <functional>

namespace sorv {

class ComponentFactories
{
public:
    template <class Interface>
    void set(std::function<Interface*()> make)
    {
        m_make[Index<Interface>()] = [make = std::move(make)]() -> ISorvantComponent* { return make(); };
    }

    // The class is created with its constructor, which takes no argument.
    template <class Interface, class Implementation>
    void set()
    {
        set<Interface>([] { return new Implementation; });
    }

    // A new component for the slot; null when the slot has no factory.
    ISorvantComponent* make(ComponentSlot slot) const
    {
        const auto& make = m_make[static_cast<std::size_t>(slot)];
        return make ? make() : nullptr;
    }

private:
    template <class Interface>
    static constexpr std::size_t Index()
    {
        return static_cast<std::size_t>(SlotOf<Interface>::value);
    }

    std::array<std::function<ISorvantComponent*()>, ComponentCount> m_make;
};

} // namespace sorv
