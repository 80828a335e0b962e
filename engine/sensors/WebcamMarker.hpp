#pragma once
// The file that remembers, from run to run, that the user let the
// application use a camera: an empty file in the user's temporary folder,
// named by the MD5 digest of a fixed text, the executable's path, the
// user's identity and the machine's serial, so that another executable,
// user or machine is asked again. Its content is never read.

#include "engine/core/FilePath.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

#include <functional>

namespace sorv {

// Where the marker's name comes from; the system's by default.
struct WebcamMarkerInputs
{
    std::function<FilePath()> tempFolder;
    std::function<FilePath()> executablePath;
    std::function<Optional<String>()> userSID;
    std::function<Optional<uint32>()> volumeSerial;
};

WebcamMarkerInputs SystemWebcamMarkerInputs();

// 32 lower-case hexadecimal digits and ".sorvtmp".
String WebcamMarkerName(const FilePath& executablePath, const Optional<String>& userSID,
                        const Optional<uint32>& volumeSerial);

// The marker's path in the temporary folder; absent when there is no
// temporary folder, so that no marker lands in the working directory.
Optional<FilePath> WebcamMarkerPath(const WebcamMarkerInputs& inputs);

} // namespace sorv
