#pragma once
// The read and seek halves of the codec libraries' I/O callbacks over an
// engine reader. The reader refuses positions outside 0..size, so a seek
// clamps itself there and reports the clamp as a failure.

#include "engine/core/IReader.hpp"

#include <cstddef>

namespace sorv::reader_callbacks {

// Up to count bytes, cut to what is left; returns the bytes read.
std::size_t Read(IReader& reader, void* dst, std::size_t count);
// whence 0: from the start, 1: from the position, 2: from the end. Returns
// the new position, or -1 for an unknown whence (position unchanged) and for
// a target outside the data (position clamped to its nearer end).
int64 Seek(IReader& reader, int64 offset, int whence);

} // namespace sorv::reader_callbacks
