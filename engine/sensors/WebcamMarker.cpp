/*
 * Builds the marker's path from four input functions, calling them anew for each path, and touches
 * no file itself.
 */
#include "engine/sensors/WebcamMarker.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/MD5.hpp"
#include "engine/core/SystemIdentity.hpp"

namespace sorv {

namespace {

// Binds the digest to this use, apart from any other the same inputs have.
constexpr const char16_t* WebcamMarkerPrefix = u"Sorvant.CameraPermission.";

} // namespace

WebcamMarkerInputs SystemWebcamMarkerInputs()
{
    // Order matters: the first two have the same type, so swapping them would still compile.
    return {FileSystem::TempFolder, FileSystem::ExecutablePath, System::UserSID, System::WindowsVolumeSerial};
}

String WebcamMarkerName(const FilePath& executablePath, const Optional<String>& userSID,
                        const Optional<uint32>& volumeSerial)
{
    // Changing the prefix, the order or the formatting changes the digest, and markers already
    // written would no longer be found.
    const String text = String(WebcamMarkerPrefix) + executablePath + Format(userSID) + Format(volumeSerial);
    return MD5::Encrypt(text.data(), text.size()).toHex() + u".sorvtmp";
}

Optional<FilePath> WebcamMarkerPath(const WebcamMarkerInputs& inputs)
{
    const FilePath folder = inputs.tempFolder();
    if (folder.empty())
    {
        return {};
    }
    // Joined without a separator, so the folder must already end with one.
    return folder + WebcamMarkerName(inputs.executablePath(), inputs.userSID(), inputs.volumeSerial());
}

} // namespace sorv
