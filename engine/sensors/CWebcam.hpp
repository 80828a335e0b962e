#pragma once
// The question whether the application may use a camera, as an engine GUI
// window over every other: the answer holds for the run, and "yes" is
// remembered by the marker file (WebcamMarker.hpp) so that later runs do
// not ask. It opens no camera. Application thread.

#include "engine/gui/GUI.hpp"
#include "engine/sensors/WebcamMarker.hpp"
#include "engine/window/ISorvantWebcam.hpp"

namespace sorv {

class CWebcam : public ISorvantWebcam
{
public:
    explicit CWebcam(WebcamMarkerInputs marker = SystemWebcamMarkerInputs());

    void update() override;
    Optional<bool> getDecision() const override { return m_decision; }
    void ask() override;

    // The question window; empty when none is open.
    const GUI& prompt() const { return m_prompt; }

private:
    WebcamMarkerInputs m_marker;
    GUI m_prompt;
    Optional<bool> m_decision;
};

} // namespace sorv
