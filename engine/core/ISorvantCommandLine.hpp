#pragma once
// The command-line component: the process's arguments, the program path
// first.

#include "engine/core/Array.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/String.hpp"

namespace sorv {

class ISorvantCommandLine : public ISorvantComponent
{
public:
    virtual const Array<String>& getArgs() const = 0;
};

} // namespace sorv
