/*
 * Holds one ordered table of components and derives from it, by macro expansion, the forward
 * declarations, the slot numbers, the component count and the mapping from interface to slot. As
 * these are expansions of the same table, adding, moving or removing one entry changes them
 * together. Each derivation defines a small two-parameter macro, hands it to the table and
 * undefines it at once, so only the table macro stays visible to files that include this one. Code
 * can go at compile time from an interface type through SlotOf to a ComponentSlot, whose number is
 * below ComponentCount and so fits as an index into an array of that size.
 */
#pragma once
// The engine's components in their fixed creation order. The engine object
// creates them in this order and deletes them in the reverse one, so a
// component may use, up to the end of its destructor, every component above
// it in this list. Each entry names the facility (the accessor is Get
// followed by it) and the interface.

#include "engine/core/Types.hpp"

// X is the name of another macro, called once per entry with the facility and its interface; the
// table generates nothing until it is expanded. The position of an entry carries meaning: an entry
// inserted in the middle raises the slot of those after it by one, so a slot number is only good
// within one build. Each line but the last must end in a backslash, and an entry added after Addon
// needs one on Addon's line too. A "//" comment inside the list would swallow the entries after
// it, because continued lines are joined before comments are removed.
#define SORV_ENGINE_COMPONENTS(X)                                                                                      \
    X(CommandLine, ISorvantCommandLine)                                                                                \
    X(Config, ISorvantConfig)                                                                                          \
    X(Logger, ISorvantLogger)                                                                                          \
    X(System, ISorvantSystem)                                                                                          \
    X(Splash, ISorvantSplash)                                                                                          \
    X(FileMonitor, ISorvantFileMonitor)                                                                                \
    X(SIMD, ISorvantSIMD)                                                                                              \
    X(GDIPlus, ISorvantGDIPlus)                                                                                        \
    X(ObjectDetection, ISorvantObjectDetection)                                                                        \
    X(QR, ISorvantQR)                                                                                                  \
    X(SoundTouch, ISorvantSoundTouch)                                                                                  \
    X(MF, ISorvantMF)                                                                                                  \
    X(MP3, ISorvantMP3)                                                                                                \
    X(FFT, ISorvantFFT)                                                                                                \
    X(Internet, ISorvantInternet)                                                                                      \
    X(Network, ISorvantNetwork)                                                                                        \
    X(Midi, ISorvantMidi)                                                                                              \
    X(Window, ISorvantWindow)                                                                                          \
    X(Notifier, ISorvantNotifier)                                                                                      \
    X(MessageBox, ISorvantMessageBox)                                                                                  \
    X(Clipboard, ISorvantClipboard)                                                                                    \
    X(Dragdrop, ISorvantDragdrop)                                                                                      \
    X(Dialog, ISorvantDialog)                                                                                          \
    X(Profiler, ISorvantProfiler)                                                                                      \
    X(Speech, ISorvantSpeech)                                                                                          \
    X(IME, ISorvantIME)                                                                                                \
    X(Input, ISorvantInput)                                                                                            \
    X(KinectV1, ISorvantKinectV1)                                                                                      \
    X(KinectV2, ISorvantKinectV2)                                                                                      \
    X(TobiiEyeX, ISorvantTobiiEyeX)                                                                                    \
    X(Sound, ISorvantSound)                                                                                            \
    X(MediaPlayer, ISorvantMediaPlayer)                                                                                \
    X(Graphics, ISorvantGraphics)                                                                                      \
    X(Texture, ISorvantTexture)                                                                                        \
    X(Shader, ISorvantShader)                                                                                          \
    X(InputLayout, ISorvantInputLayout)                                                                                \
    X(Renderer2D, ISorvantRenderer2D)                                                                                  \
    X(FullScreenTriangle, ISorvantFullScreenTriangle)                                                                  \
    X(Font, ISorvantFont)                                                                                              \
    X(GUI, ISorvantGUI)                                                                                                \
    X(Cursor, ISorvantCursor)                                                                                          \
    X(Webcam, ISorvantWebcam)                                                                                          \
    X(Mesh, ISorvantMesh)                                                                                              \
    X(Primitive, ISorvantPrimitive)                                                                                    \
    X(Model, ISorvantModel)                                                                                            \
    X(DeferredRenderer, IDeferredRenderer)                                                                             \
    X(ForwardRenderer, IForwardRenderer)                                                                               \
    X(ShadowRenderer, IShadowRenderer)                                                                                 \
    X(PostEffect, ISorvantPostEffect)                                                                                  \
    X(Effect, ISorvantEffect)                                                                                          \
    X(Asset, ISorvantAsset)                                                                                            \
    X(ApplicationUtility, ISorvantApplicationUtility)                                                                  \
    X(Addon, ISorvantAddon)

namespace sorv {

// Declaring the classes is enough here, since the rest of the header uses them only as names;
// including it therefore pulls in none of the interfaces' own headers. The entry for Config
// becomes "class ISorvantConfig;", and the facility argument goes unused.
#define SORV_DECLARE_INTERFACE(facility, Interface) class Interface;
// The macro above supplies the semicolon after each declaration, so none follows the table.
SORV_ENGINE_COMPONENTS(SORV_DECLARE_INTERFACE)
#undef SORV_DECLARE_INTERFACE

// A component's position in the creation order, from 0.
enum class ComponentSlot : int32
{
// No enumerator gets an explicit value, so the numbers follow the table from 0: CommandLine is 0,
// Config 1, Graphics 32 and Addon 52. The comma left after the last name is allowed in an
// enumerator list. Two entries with the same facility would not compile, which keeps facility
// names unique.
#define SORV_SLOT(facility, Interface) facility,
    SORV_ENGINE_COMPONENTS(SORV_SLOT)
#undef SORV_SLOT
};

// Drops both arguments and leaves "+1" for each entry, so the initialiser below reads 0 +1 +1 and
// so on. The present table gives 53, one more than Addon's slot.
#define SORV_COUNT_SLOT(facility, Interface) +1
inline constexpr int32 ComponentCount = 0 SORV_ENGINE_COMPONENTS(SORV_COUNT_SLOT);
#undef SORV_COUNT_SLOT

// The slot of each interface.
template <class Interface> struct SlotOf;

// Writes one full specialisation per interface, so SlotOf<ISorvantGraphics>::value is
// ComponentSlot::Graphics. The primary template is declared but not defined, which makes a type
// outside the table a compile error instead of a wrong slot. An interface may appear in one entry
// only, since a second would define the same specialisation again. The class may still be
// incomplete where SlotOf is used, as only its name is needed.
#define SORV_SLOT_OF(facility, Interface)                                                                              \
    template <> struct SlotOf<Interface>                                                                               \
    {                                                                                                                  \
        static constexpr ComponentSlot value = ComponentSlot::facility;                                                \
    };
SORV_ENGINE_COMPONENTS(SORV_SLOT_OF)
#undef SORV_SLOT_OF

// The facility's name ("Graphics"), for log lines and tests.
const char* ComponentName(ComponentSlot slot);

} // namespace sorv
