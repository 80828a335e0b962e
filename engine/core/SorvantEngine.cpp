#include "engine/core/SorvantEngine.hpp"

// Every interface, so that the accessors can hand out their own types.
#include "engine/audio/ISorvantFFT.hpp"
#include "engine/audio/ISorvantMF.hpp"
#include "engine/audio/ISorvantMP3.hpp"
#include "engine/audio/ISorvantMediaPlayer.hpp"
#include "engine/audio/ISorvantMidi.hpp"
#include "engine/audio/ISorvantSound.hpp"
#include "engine/audio/ISorvantSoundTouch.hpp"
#include "engine/audio/ISorvantSpeech.hpp"
#include "engine/core/ISorvantCommandLine.hpp"
#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/ISorvantFileMonitor.hpp"
#include "engine/core/ISorvantInternet.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/ISorvantNetwork.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/ISorvantSIMD.hpp"
#include "engine/core/ISorvantSplash.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/graphics/ISorvantEffect.hpp"
#include "engine/graphics/ISorvantFullScreenTriangle.hpp"
#include "engine/graphics/ISorvantGDIPlus.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/ISorvantObjectDetection.hpp"
#include "engine/graphics/ISorvantPostEffect.hpp"
#include "engine/graphics/ISorvantQR.hpp"
#include "engine/graphics/ISorvantRenderer2D.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/render3d/IDeferredRenderer.hpp"
#include "engine/render3d/IForwardRenderer.hpp"
#include "engine/render3d/IShadowRenderer.hpp"
#include "engine/render3d/ISorvantMesh.hpp"
#include "engine/render3d/ISorvantModel.hpp"
#include "engine/render3d/ISorvantPrimitive.hpp"
#include "engine/text_gui/ISorvantAddon.hpp"
#include "engine/text_gui/ISorvantApplicationUtility.hpp"
#include "engine/text_gui/ISorvantAsset.hpp"
#include "engine/text_gui/ISorvantFont.hpp"
#include "engine/text_gui/ISorvantGUI.hpp"
#include "engine/window/ISorvantClipboard.hpp"
#include "engine/window/ISorvantCursor.hpp"
#include "engine/window/ISorvantDialog.hpp"
#include "engine/window/ISorvantDragdrop.hpp"
#include "engine/window/ISorvantIME.hpp"
#include "engine/window/ISorvantInput.hpp"
#include "engine/window/ISorvantKinectV1.hpp"
#include "engine/window/ISorvantKinectV2.hpp"
#include "engine/window/ISorvantMessageBox.hpp"
#include "engine/window/ISorvantNotifier.hpp"
#include "engine/window/ISorvantTobiiEyeX.hpp"
#include "engine/window/ISorvantWebcam.hpp"
#include "engine/window/ISorvantWindow.hpp"

namespace sorv {

const char* ComponentName(ComponentSlot slot)
{
    static constexpr const char* names[] = {
#define SORV_NAME(facility, Interface) #facility,
        SORV_ENGINE_COMPONENTS(SORV_NAME)
#undef SORV_NAME
    };
    const auto index = static_cast<std::size_t>(slot);
    return index < std::size(names) ? names[index] : "?";
}

SorvantEngine::SorvantEngine(const ComponentFactories& factories) : m_uiThread(std::this_thread::get_id())
{
    for (int32 i = 0; i < ComponentCount; ++i)
    {
        m_components[i] = factories.make(static_cast<ComponentSlot>(i));
    }
    s_instance = this;
}

SorvantEngine::~SorvantEngine()
{
    for (int32 i = ComponentCount - 1; i >= 0; --i)
    {
        ISorvantComponent* component = m_components[i];
        m_components[i] = nullptr;
        delete component;
    }
    if (s_instance == this)
    {
        s_instance = nullptr;
    }
}

bool SorvantEngine::IsUIThread()
{
    return s_instance && s_instance->m_uiThread == std::this_thread::get_id();
}

ISorvantComponent* SorvantEngine::Get(ComponentSlot slot)
{
    return s_instance ? s_instance->m_components[static_cast<std::size_t>(slot)] : nullptr;
}

#define SORV_DEFINE_ACCESSOR(facility, Interface)                                                                      \
    Interface* SorvantEngine::Get##facility() { return static_cast<Interface*>(Get(ComponentSlot::facility)); }
SORV_ENGINE_COMPONENTS(SORV_DEFINE_ACCESSOR)
#undef SORV_DEFINE_ACCESSOR

} // namespace sorv
