#pragma once
// A shared library opened at run time by its soname, for the optional
// libraries whose absence only disables a feature. The name is the caller's,
// so a test can ask for one that does not exist.

#include <string>

namespace sorv::platform {

class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    // Opens the library at once; isOpen() tells whether it loaded.
    explicit DynamicLibrary(const std::string& soname);
    ~DynamicLibrary();

    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

    bool isOpen() const { return m_handle != nullptr; }
    // The address of an exported symbol; null when it is absent or nothing
    // is open.
    void* symbol(const char* name) const;
    void close();

    // Casts the symbol to the caller's function pointer type; false when it
    // is absent.
    template <class Function> [[nodiscard]] bool resolve(const char* name, Function& out) const
    {
        out = reinterpret_cast<Function>(symbol(name));
        return out != nullptr;
    }

private:
    void* m_handle = nullptr;
};

} // namespace sorv::platform
