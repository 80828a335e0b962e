#pragma once
// The logger component: the engine's log as one HTML page per run, named
// after the executable with "_log.html" in the working directory (with a
// number when another run still writes that page), a copy
// of every line on the debugger output (standard error here), and the
// engine's message table.

#include "engine/core/FilePath.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/LogFileClaim.hpp"
#include "engine/core/LogImageEntry.hpp"
#include "engine/core/MessageTable.hpp"
#include "engine/core/TextWriter.hpp"

#include <atomic>
#include <mutex>
#include <set>

namespace sorv {

class CLogger : public ISorvantLogger
{
public:
    // Writes the closing credits and closes the page.
    ~CLogger() override;

    // Registers the logger's settings, opens the page and loads the message
    // table; false (the process ends) when the table cannot be read. A page
    // that cannot be opened leaves the copy on standard error, with a line
    // there that says why the page is missing.
    [[nodiscard]] bool init() override;
    void write(LogLevel level, const String& text) override;
    void writeRaw(const String& line) override;
    void writeOnce(LogLevel level, const String& text, uint32 id) override;
    void writeImage(LogLevel level, const Image& image, const String& text) override;
    void writeImageOnce(LogLevel level, const Image& image, const String& text, uint32 id) override;
    const char16_t* getMessage(uint32 index) override { return m_table.line(index); }

    // The image library's renderer of image entries; without one an image
    // entry writes its text alone.
    void setImageRenderer(LogImageRenderer renderer) { m_imageRenderer = std::move(renderer); }

    // Tests read another message table than the embedded "/64000".
    void useMessageTable(const FilePath& path) { m_messageTablePath = path; }

private:
    // Claims and opens the run's page, saying on standard error where it
    // went when another run holds the first name, or why there is none.
    void openPage(const String& title);
    // Under m_mutex; each piece is flushed, so a crash leaves the lines that
    // explain it.
    void writePiece(StringView piece);
    // The once set's test and insertion in one step.
    bool firstTimeFor(uint32 id);

    // Declared first so that it is released after the page is closed.
    LogFileClaim m_pageClaim;
    std::set<uint32> m_onceIds;
    MessageTable m_table;
    TextWriter m_writer;
    std::mutex m_mutex;
    int32 m_maxImageSize = 0;
    int32 m_imageQuality = 0;
    int32 m_outputLevel = 2;
    bool m_asciiArt = true;
    std::atomic<bool> m_ready{false};
    // Whether the page opened; the writer itself is touched only under m_mutex.
    std::atomic<bool> m_opened{false};
    FilePath m_messageTablePath = u"/64000";
    LogImageRenderer m_imageRenderer;
};

} // namespace sorv
