#pragma once
// The engine object: it owns every component, creates them in their fixed
// order (EngineComponents.hpp) and deletes them in the reverse one. While it
// lives it is published through one process-wide pointer, through which
// every component and public function reaches the others.

#include "engine/core/ComponentFactories.hpp"
#include "engine/core/EngineComponents.hpp"
#include "engine/core/ISorvantComponent.hpp"

#include <array>
#include <thread>

namespace sorv {

class SorvantEngine
{
public:
    // Creates the components in order, then publishes the engine. No
    // constructor of a component can reach another one: the pointer is
    // published only after the last component exists. One engine at a time.
    explicit SorvantEngine(const ComponentFactories& factories);
    // Deletes the components from the last to the first. Each slot is
    // cleared before its component is deleted, so code running during the
    // deletion (the release of a resource handle) finds a null component
    // instead of a half-destroyed one. The engine pointer goes last.
    ~SorvantEngine();

    SorvantEngine(const SorvantEngine&) = delete;
    SorvantEngine& operator=(const SorvantEngine&) = delete;

    // The published engine, or null before its construction ended and after
    // its destruction began to clear the last slot.
    static SorvantEngine* Instance() { return s_instance; }

    // True on the thread that created the engine: the UI thread.
    static bool IsUIThread();

    // The component in a slot, or null (no engine, or the slot is empty or
    // already deleted).
    static ISorvantComponent* Get(ComponentSlot slot);

#define SORV_DECLARE_ACCESSOR(facility, Interface) static Interface* Get##facility();
    SORV_ENGINE_COMPONENTS(SORV_DECLARE_ACCESSOR)
#undef SORV_DECLARE_ACCESSOR

private:
    static inline SorvantEngine* s_instance = nullptr;

    std::array<ISorvantComponent*, ComponentCount> m_components{};
    // The same components as their interfaces, for the accessors.
    std::array<void*, ComponentCount> m_interfaces{};
    std::thread::id m_uiThread;
};

} // namespace sorv
