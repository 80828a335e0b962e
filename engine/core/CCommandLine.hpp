#pragma once
// The command-line component: the process's arguments, read once.

#include "engine/core/ISorvantCommandLine.hpp"

namespace sorv {

class CCommandLine : public ISorvantCommandLine
{
public:
    CCommandLine();

    const Array<String>& getArgs() const override { return m_args; }

private:
    Array<String> m_args;
};

} // namespace sorv
