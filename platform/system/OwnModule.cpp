#include "platform/system/OwnModule.hpp"

#include <dlfcn.h>

namespace sorv::platform {

namespace {

using ModuleEntry = const void* (*)();

} // namespace

std::string OwnModuleFolder()
{
    // Where the build put the modules, absolute: never the working directory.
    return SORV_MODULE_FOLDER;
}

const void* OpenOwnModule(const std::string& fileName, std::string& error)
{
    if (fileName.empty() || fileName.find('/') != std::string::npos)
    {
        error = "not a module name: " + fileName;
        return nullptr;
    }
    const std::string path = OwnModuleFolder() + "/" + fileName;
    // Never closed: the libraries a module links start threads and register
    // callbacks that must not outlive their code.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* reason = ::dlerror();
        error = reason ? reason : path;
        return nullptr;
    }
    const auto entry = reinterpret_cast<ModuleEntry>(::dlsym(handle, "SorvModuleEntry"));
    if (entry == nullptr)
    {
        error = path + ": no module entry";
        return nullptr;
    }
    return entry();
}

} // namespace sorv::platform
