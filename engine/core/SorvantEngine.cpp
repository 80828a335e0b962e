/*
 * Builds the components, publishes the engine, answers lookups and tears everything down. Each
 * component is stored twice under one slot index, as its base and as its interface, and both
 * entries are cleared together. Names and accessors are generated from the same component list.
 * Lookups give null while no engine is published.
 */
#include "engine/core/SorvantEngine.hpp"

namespace sorv {

const char* ComponentName(ComponentSlot slot)
{
    static constexpr const char* names[] = {
#define SORV_NAME(facility, Interface) #facility,
        SORV_ENGINE_COMPONENTS(SORV_NAME)
#undef SORV_NAME
    };
    // An index past the generated names gives "?" instead of reading beyond the array.
    const auto index = static_cast<std::size_t>(slot);
    return index < std::size(names) ? names[index] : "?";
}

SorvantEngine::SorvantEngine(const ComponentFactories& factories) : m_uiThread(std::this_thread::get_id())
{
    for (int32 i = 0; i < ComponentCount; ++i)
    {
        // The two pointers name one object but may hold different addresses, so neither can stand
        // in for the other.
        const MadeComponent made = factories.make(static_cast<ComponentSlot>(i));
        m_components[i] = made.component;
        m_interfaces[i] = made.asInterface;
    }
    s_instance = this;
}

SorvantEngine::~SorvantEngine()
{
    for (int32 i = ComponentCount - 1; i >= 0; --i)
    {
        // The local copy keeps the object reachable for the delete once its slot is null. Deleting
        // through the base pointer covers the interface entry too.
        ISorvantComponent* component = m_components[i];
        m_components[i] = nullptr;
        m_interfaces[i] = nullptr;
        delete component;
    }
    // An engine that is not the published one leaves the pointer alone.
    if (s_instance == this)
    {
        s_instance = nullptr;
    }
}

bool SorvantEngine::IsUIThread()
{
    // With no engine published, this is false on every thread.
    return s_instance && s_instance->m_uiThread == std::this_thread::get_id();
}

ISorvantComponent* SorvantEngine::Get(ComponentSlot slot)
{
    return s_instance ? s_instance->m_components[static_cast<std::size_t>(slot)] : nullptr;
}

// The pointer was made from an Interface*, so the cast back needs no
// definition of the interface: the engine stays below every subsystem.
#define SORV_DEFINE_ACCESSOR(facility, Interface)                                                                      \
    Interface* SorvantEngine::Get##facility()                                                                          \
    {                                                                                                                  \
        return s_instance ? static_cast<Interface*>(                                                                   \
                                s_instance->m_interfaces[static_cast<std::size_t>(ComponentSlot::facility)])           \
                          : nullptr;                                                                                   \
    }
SORV_ENGINE_COMPONENTS(SORV_DEFINE_ACCESSOR)
#undef SORV_DEFINE_ACCESSOR

} // namespace sorv
