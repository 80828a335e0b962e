/*
 * Lets platform media code read and write through engine objects by forwarding each call to the
 * one wrapped. The adapters hold references only, so the wrapped object must outlive its adapter.
 * They keep no position of their own: moving the wrapped object elsewhere moves the adapter too.
 */
#pragma once
// The media layer's byte sources over a ReaderStream (its synchronous half)
// and over an engine reader, and its byte sink over an engine writer.

#include "engine/core/IReader.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/media/ReaderStream.hpp"
#include "platform/media/ByteStreams.hpp"

namespace sorv {

class ReaderStreamInput final : public platform::media::ByteInput
{
public:
    explicit ReaderStreamInput(ReaderStream& stream) : m_stream(stream) {}
    std::int64_t size() override;
    std::int64_t position() override;
    bool seek(std::int64_t position) override;
    std::int64_t read(void* buffer, std::int64_t count) override;

private:
    ReaderStream& m_stream;
};

class ReaderInput final : public platform::media::ByteInput
{
public:
    explicit ReaderInput(IReader& reader) : m_reader(reader) {}
    std::int64_t size() override { return m_reader.size(); }
    std::int64_t position() override { return m_reader.getPos(); }
    bool seek(std::int64_t position) override
    {
        // Checked before setPos, so a refused position leaves the reader where it was; with 100
        // bytes, 100 is accepted and 101 refused.
        return position >= 0 && position <= m_reader.size() && m_reader.setPos(position);
    }
    std::int64_t read(void* buffer, std::int64_t count) override { return m_reader.read(buffer, count); }

private:
    IReader& m_reader;
};

class WriterOutput final : public platform::media::ByteOutput
{
public:
    explicit WriterOutput(IWriter& writer) : m_writer(writer) {}
    std::int64_t size() override { return m_writer.size(); }
    std::int64_t position() override { return m_writer.getPos(); }
    bool seek(std::int64_t position) override { return m_writer.setPos(position); }
    [[nodiscard]] bool write(const void* data, std::size_t count) override
    {
        // A short write counts as failure: 60 of 100 bytes taken gives false, and the caller isn't
        // told how many went through.
        return m_writer.write(data, count) == count;
    }

private:
    IWriter& m_writer;
};

} // namespace sorv
