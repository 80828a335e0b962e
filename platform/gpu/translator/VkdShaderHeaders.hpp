#pragma once
// vkd3d-shader's API; its header finds its own types on the include path
// of its folder (CMakeLists.txt).

#include <vkd3d_shader.h>
