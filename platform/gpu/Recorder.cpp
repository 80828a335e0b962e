/*
 * Keeps the log of calls made to the recording back end and decides which of them fail. The
 * failure setters fill m_failures, with one entry per Call; record then appends to the log and
 * looks up that entry to choose the result. One mutex guards the log, the failures and the
 * wrong-thread count, so that several threads can record at once.
 */
#include "platform/gpu/RecordingBackend.hpp"

namespace sorv::platform::gpu {

Call CallOf(StateGroup group)
{
    switch (group)
    {
    case StateGroup::InputLayout:
        return Call::IaSetInputLayout;
    case StateGroup::VertexBuffers:
        return Call::IaSetVertexBuffers;
    case StateGroup::IndexBuffer:
        return Call::IaSetIndexBuffer;
    case StateGroup::Topology:
        return Call::IaSetPrimitiveTopology;
    case StateGroup::VertexShader:
        return Call::VsSetShader;
    case StateGroup::VertexConstantBuffers:
        return Call::VsSetConstantBuffers;
    case StateGroup::VertexShaderResources:
        return Call::VsSetShaderResources;
    case StateGroup::VertexSamplers:
        return Call::VsSetSamplers;
    case StateGroup::PixelShader:
        return Call::PsSetShader;
    case StateGroup::PixelConstantBuffers:
        return Call::PsSetConstantBuffers;
    case StateGroup::PixelShaderResources:
        return Call::PsSetShaderResources;
    case StateGroup::PixelSamplers:
        return Call::PsSetSamplers;
    case StateGroup::RasterizerState:
        return Call::RsSetState;
    case StateGroup::Viewports:
        return Call::RsSetViewports;
    case StateGroup::ScissorRects:
        return Call::RsSetScissorRects;
    case StateGroup::RenderTargets:
        return Call::OmSetRenderTargets;
    case StateGroup::BlendState:
        return Call::OmSetBlendState;
    case StateGroup::DepthStencilState:
        return Call::OmSetDepthStencilState;
    }
    // Reached only by a value outside the enum; the function must return something.
    return Call::Flush;
}

void Recorder::fail(Call call, int times, Result result)
{
    failAfter(call, 0, times, result);
}

// With passing 2 and times 1, record answers Ok twice, then result once, then Ok again because the
// entry is erased. A later call replaces the entry for the same Call, and times 0 removes it.
void Recorder::failAfter(Call call, int passing, int times, Result result)
{
    std::lock_guard lock(m_mutex);
    if (times == 0)
    {
        m_failures.erase(call);
        return;
    }
    m_failures[call] = {times, result, passing};
}

void Recorder::failAlways(Call call, Result result)
{
    std::lock_guard lock(m_mutex);
    // record counts down positive times only, so -1 never runs out.
    m_failures[call] = {-1, result};
}

int Recorder::count(Call call) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const CallRecord& record : m_calls)
    {
        n += record.call == call ? 1 : 0;
    }
    return n;
}

std::vector<CallRecord> Recorder::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<CallRecord> Recorder::calls(Call call) const
{
    std::lock_guard lock(m_mutex);
    std::vector<CallRecord> result;
    for (const CallRecord& record : m_calls)
    {
        if (record.call == call)
        {
            result.push_back(record);
        }
    }
    return result;
}

// Planned failures stay set; only the log and the thread count start over.
void Recorder::clear()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
    m_wrongThread = 0;
}

int Recorder::wrongThreadCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_wrongThread;
}

Result Recorder::record(CallRecord record)
{
    std::lock_guard lock(m_mutex);
    record.thread = std::this_thread::get_id();
    // Taken out first because record is moved from in the next line.
    const Call call = record.call;
    // Logged before the failure lookup, so a call that is made to fail appears in the log as well.
    m_calls.push_back(std::move(record));
    const auto failure = m_failures.find(call);
    if (failure == m_failures.end())
    {
        return Result::Ok;
    }
    if (failure->second.passing > 0)
    {
        --failure->second.passing;
        return Result::Ok;
    }
    // Copied out before the entry may be erased below.
    const Result result = failure->second.result;
    if (failure->second.times > 0 && --failure->second.times == 0)
    {
        m_failures.erase(failure);
    }
    return result;
}

void Recorder::countWrongThread()
{
    std::lock_guard lock(m_mutex);
    ++m_wrongThread;
}

} // namespace sorv::platform::gpu
