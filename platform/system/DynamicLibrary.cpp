/*
 * Owns one dlopen handle, null while nothing is loaded. Moving hands the handle over and empties
 * the source, so that it is closed once.
 */
#include "platform/system/DynamicLibrary.hpp"

#include <dlfcn.h>

#include <utility>

namespace sorv::platform {

DynamicLibrary::DynamicLibrary(const std::string& soname)
{
    // By soname only: the loader's search path, never the working directory.
    if (!soname.empty() && soname.find('/') == std::string::npos)
    {
        // RTLD_NOW makes unresolved functions fail the load here, not at a later call; RTLD_LOCAL
        // keeps the symbols from libraries loaded afterwards.
        m_handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
}

DynamicLibrary::~DynamicLibrary()
{
    close();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    // Without this check a self-move would close the handle.
    if (this != &other)
    {
        close();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

void* DynamicLibrary::symbol(const char* name) const
{
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

void DynamicLibrary::close()
{
    if (m_handle)
    {
        ::dlclose(m_handle);
        m_handle = nullptr;
    }
}

} // namespace sorv::platform
