#pragma once
// glslang's headers, with HLSL on as the library was built.

#ifndef ENABLE_HLSL
#define ENABLE_HLSL
#endif
#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
