#pragma once
// One module's table for the process, opened by the first call that asks
// for it (from any thread) and never before; `opened` hears once what the
// opening gave, the table or null with the reason.

#include "platform/system/OwnModule.hpp"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace sorv::platform {

template <class Table> class OwnModuleLink
{
public:
    using Opened = std::function<void(const Table* table, const std::string& error)>;

    OwnModuleLink(std::string fileName, Opened opened) : m_fileName(std::move(fileName)), m_opened(std::move(opened)) {}
    OwnModuleLink(const OwnModuleLink&) = delete;
    OwnModuleLink& operator=(const OwnModuleLink&) = delete;

    // The module's table, the module opened on the first call; null when it
    // cannot be opened.
    const Table* table()
    {
        std::call_once(m_opening,
                       [this]
                       {
                           std::string error;
                           const auto* table = static_cast<const Table*>(OpenOwnModule(m_fileName, error));
                           // Stored first, so that what asks tableIfOpen()
                           // while `opened` runs already sees it.
                           m_table.store(table);
                           if (m_opened)
                           {
                               m_opened(table, error);
                           }
                       });
        return m_table.load();
    }

    // The table when a call has opened the module already; never opens it,
    // so it may be asked every turn.
    const Table* tableIfOpen() const { return m_table.load(); }

private:
    const std::string m_fileName;
    const Opened m_opened;
    std::once_flag m_opening;
    std::atomic<const Table*> m_table{nullptr};
};

} // namespace sorv::platform
