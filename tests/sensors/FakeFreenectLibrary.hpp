/*
 * Hands out static functions under libfreenect's symbol names, so that a caller of the opener gets
 * one working sensor without hardware. The opener yields a symbol source, the source looks each
 * name up in a table, and the caller then works through the addresses it received. Nearly all of
 * those functions ignore their arguments and return fixed values. The exception is the flag entry
 * point, which goes back through the static pointer to the live object, appends to its record and
 * returns its chosen answer, so that object must outlive those calls.
 */
#pragma once
// libfreenect's entry points as a stand-in for the library, with one
// sensor whose streams start and never deliver a frame. It records the
// device flags it is set and answers them as the test says, or lacks
// freenect_set_flag as the recording player does. One at a time: the entry
// points are plain functions, which find it through a static.

#include "platform/devices/FreenectKinectV1Runtime.hpp"

#include <libfreenect.h>

#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace sorv::test {

class FakeFreenectLibrary
{
public:
    // One recorded call. The defaulted equality lets a test compare the whole record, order
    // included, with an expected list.
    struct FlagSet
    {
        freenect_flag flag;
        freenect_flag_value value;
        friend bool operator==(const FlagSet&, const FlagSet&) = default;
    };

    // What freenect_set_flag answers; none: the library has no such entry
    // point.
    explicit FakeFreenectLibrary(std::optional<int> setFlagAnswer) : m_setFlagAnswer(setFlagAnswer)
    {
        s_current = this;
    }
    ~FakeFreenectLibrary() { s_current = nullptr; }
    // A copy would not be registered in s_current, yet its destructor would clear the pointer
    // while the original was still in use.
    FakeFreenectLibrary(const FakeFreenectLibrary&) = delete;
    FakeFreenectLibrary& operator=(const FakeFreenectLibrary&) = delete;

    // Two steps: calling the result stands for opening the library, and what that returns resolves
    // names. Both lambdas hold only a copied bool, so resolving a name does not touch this object.
    platform::devices::FreenectOpener opener() const
    {
        const bool hasSetFlag = m_setFlagAnswer.has_value();
        return [hasSetFlag]() -> platform::devices::FreenectSymbols
        { return [hasSetFlag](const char* name) { return SymbolOf(name, hasSetFlag); }; };
    }

    const std::vector<FlagSet>& flagsSet() const { return m_flagsSet; }

private:
    static void* SymbolOf(const char* name, bool hasSetFlag)
    {
        struct Entry
        {
            const char* name;
            void* address;
        };
        // Rebuilt on each lookup because the last address depends on hasSetFlag. DeviceCall serves
        // several names, since those entry points all take just a device and return an int.
        const Entry entries[] = {
            {"freenect_init", reinterpret_cast<void*>(&Init)},
            {"freenect_shutdown", reinterpret_cast<void*>(&Shutdown)},
            {"freenect_set_log_level", reinterpret_cast<void*>(&SetLogLevel)},
            {"freenect_set_log_callback", reinterpret_cast<void*>(&SetLogCallback)},
            {"freenect_process_events_timeout", reinterpret_cast<void*>(&ProcessEvents)},
            {"freenect_num_devices", reinterpret_cast<void*>(&NumDevices)},
            {"freenect_select_subdevices", reinterpret_cast<void*>(&SelectSubdevices)},
            {"freenect_open_device", reinterpret_cast<void*>(&OpenDevice)},
            {"freenect_close_device", reinterpret_cast<void*>(&DeviceCall)},
            {"freenect_set_video_callback", reinterpret_cast<void*>(&SetVideoCallback)},
            {"freenect_set_depth_callback", reinterpret_cast<void*>(&SetDepthCallback)},
            {"freenect_find_video_mode", reinterpret_cast<void*>(&FindVideoMode)},
            {"freenect_find_depth_mode", reinterpret_cast<void*>(&FindDepthMode)},
            {"freenect_set_video_mode", reinterpret_cast<void*>(&SetMode)},
            {"freenect_set_depth_mode", reinterpret_cast<void*>(&SetMode)},
            {"freenect_start_video", reinterpret_cast<void*>(&DeviceCall)},
            {"freenect_start_depth", reinterpret_cast<void*>(&DeviceCall)},
            {"freenect_stop_video", reinterpret_cast<void*>(&DeviceCall)},
            {"freenect_stop_depth", reinterpret_cast<void*>(&DeviceCall)},
            {"freenect_update_tilt_state", reinterpret_cast<void*>(&DeviceCall)},
            {"freenect_get_tilt_state", reinterpret_cast<void*>(&GetTiltState)},
            {"freenect_get_tilt_degs", reinterpret_cast<void*>(&GetTiltDegrees)},
            {"freenect_set_tilt_degs", reinterpret_cast<void*>(&SetTiltDegrees)},
            {"freenect_get_mks_accel", reinterpret_cast<void*>(&GetAcceleration)},
            {"freenect_set_flag", hasSetFlag ? reinterpret_cast<void*>(&SetFlag) : nullptr},
        };
        for (const Entry& entry : entries)
        {
            if (std::strcmp(entry.name, name) == 0)
            {
                return entry.address;
            }
        }
        // An unlisted name gets the same null as a freenect_set_flag left out on purpose.
        return nullptr;
    }

    // Stands for the context and the device, which the runtime only hands
    // back.
    static char* Token()
    {
        // Static storage keeps the address valid after the call returns. Context and device share
        // it, so it serves only as a non-null handle and must not be read as either struct.
        static char token = 0;
        return &token;
    }

    static int Init(freenect_context** context, freenect_usb_context*)
    {
        *context = reinterpret_cast<freenect_context*>(Token());
        return 0;
    }
    static int Shutdown(freenect_context*) { return 0; }
    static void SetLogLevel(freenect_context*, freenect_loglevel) {}
    static void SetLogCallback(freenect_context*, freenect_log_cb) {}
    // The pump's turn: no USB events ever come.
    static int ProcessEvents(freenect_context*, timeval*)
    {
        // It returns at once whatever timeout was passed, so yielding keeps a thread that polls in
        // a loop from starving the others.
        std::this_thread::yield();
        return 0;
    }
    static int NumDevices(freenect_context*) { return 1; }
    static void SelectSubdevices(freenect_context*, freenect_device_flags) {}
    static int OpenDevice(freenect_context*, freenect_device** device, int)
    {
        *device = reinterpret_cast<freenect_device*>(Token());
        return 0;
    }
    // Zero is libfreenect's success value, so starting, stopping and closing succeed in any order
    // and any number of times.
    static int DeviceCall(freenect_device*) { return 0; }
    // The callback is dropped rather than stored, which is why a started stream stays silent.
    static void SetVideoCallback(freenect_device*, freenect_video_cb) {}
    static void SetDepthCallback(freenect_device*, freenect_depth_cb) {}
    static freenect_frame_mode Mode()
    {
        // Zeroes the fields not set below. is_valid must be nonzero, because libfreenect marks a
        // mode it could not find with zero there.
        freenect_frame_mode mode{};
        mode.width = 640;
        mode.height = 480;
        mode.is_valid = 1;
        return mode;
    }
    static freenect_frame_mode FindVideoMode(freenect_resolution, freenect_video_format) { return Mode(); }
    static freenect_frame_mode FindDepthMode(freenect_resolution, freenect_depth_format) { return Mode(); }
    static int SetMode(freenect_device*, freenect_frame_mode) { return 0; }
    static freenect_raw_tilt_state* GetTiltState(freenect_device*)
    {
        // The caller gets a pointer it does not own, so the state has to live beyond this call.
        static freenect_raw_tilt_state state{};
        return &state;
    }
    static double GetTiltDegrees(freenect_raw_tilt_state*) { return 0.0; }
    static int SetTiltDegrees(freenect_device*, double) { return 0; }
    static void GetAcceleration(freenect_raw_tilt_state*, double* x, double* y, double* z) { *x = *y = *z = 0.0; }
    static int SetFlag(freenect_device*, freenect_flag flag, freenect_flag_value value)
    {
        // Recorded before the answer is given, so a refused flag shows up too. With an answer of
        // -1, one call leaves one entry in flagsSet() and returns -1.
        s_current->m_flagsSet.push_back({flag, value});
        // The optional holds a value here, because SymbolOf gives out this function only when
        // hasSetFlag was true.
        return *s_current->m_setFlagAnswer;
    }

    static inline FakeFreenectLibrary* s_current = nullptr;
    std::optional<int> m_setFlagAnswer;
    std::vector<FlagSet> m_flagsSet;
};

} // namespace sorv::test
