#pragma once
// A tempo change: beats per minute from its tick on.

#include "app/chart/Note.hpp"

namespace sorv {

class ChangeTempo final : public Note
{
public:
    ChangeTempo(int32 tick_, double bpm_) : Note(tick_), bpm(bpm_) {}

    double bpm;
};

} // namespace sorv
