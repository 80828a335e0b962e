#pragma once
// A runtime's frame copied out row by row, each row taken at its pitch, so
// rows padded by the runtime land packed. A frame of another size than the
// stream's, or with rows shorter than a row of pixels, is dropped.

#include "engine/core/Types.hpp"
#include "engine/image/Image.hpp"
#include "engine/window/SensorBuffer.hpp"
#include "platform/devices/KinectV1Runtime.hpp"

namespace sorv {

// B G R A pixels into the image's R G B A, alpha 255; false, the image
// untouched, when the frame is not of the image's size.
bool CopyBGRAFrame(const platform::devices::KinectV1Frame& frame, Image& image);

// 16-bit pixels into the buffer; false, the buffer untouched, when the
// frame is not of the buffer's size.
bool CopyDepthFrame(const platform::devices::KinectV1Frame& frame, SensorBuffer<uint16>& buffer);

} // namespace sorv
