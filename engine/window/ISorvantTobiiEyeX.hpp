#pragma once
// The eye tracker: its client library is looked for on first use; once
// started, the library's handlers leave the newest data in locked records
// and the frame's update copies them into one record for the application.
// The set* operations are the handlers' way in (the library's threads);
// everything else runs on the application thread.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/window/EyeXData.hpp"
#include "platform/devices/EyeXClient.hpp"

namespace sorv {

class ISorvantTobiiEyeX : public ISorvantComponent
{
public:
    virtual bool init() = 0;
    virtual bool start() = 0;
    virtual void stop() = 0;
    // Always true.
    virtual bool update() = 0;
    virtual platform::devices::EyeXContext getContext() const = 0;
    // The client library; null without one.
    virtual platform::devices::EyeXClient* getFunctions() = 0;
    virtual void setUserPresence(bool present) = 0;
    virtual void setDisplaySize(double width, double height) = 0;
    virtual void setScreenBounds(double width, double height) = 0;
    virtual void setEyePosition(const platform::devices::EyeXEyePosition& params) = 0;
    virtual void setGazePoint(const platform::devices::EyeXGazePoint& params) = 0;
    virtual void setFixation(const platform::devices::EyeXFixation& params) = 0;
    virtual bool isAvailable() = 0;
    virtual bool hasNewData() const = 0;
    virtual bool getData(EyeXData& data) = 0;
};

} // namespace sorv
