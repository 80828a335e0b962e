/*
 * Plays a graphics device in plain memory: calls are logged in one shared Recorder, which can also
 * make them fail, and resources are byte vectors. RecordingBackend makes factories and devices, a
 * factory makes adapters and swap chains, and a device makes resources, views, states and shaders.
 * A creation usually records first, then validates, then builds the object. Maps, updates and
 * copies really move bytes, while draws, clears and presents only leave a record. Device, context
 * and swap chain calls go mostly through RecordingDevice::begin, which also counts calls made from
 * a thread the device is not current on.
 */
#include "platform/gpu/RecordingBackend.hpp"

#include "platform/gpu/Validation.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace sorv::platform::gpu {
namespace {

// A call's values are kept as doubles, which hold each 32-bit integer exactly. The explicit cast
// is needed because a braced list refuses to narrow an integer variable to double.
double Number(auto value)
{
    return static_cast<double>(value);
}

// A buffer whose contents are byteWidth bytes of ordinary memory, zeroed when no initial data is
// given.
class RecordingBuffer final : public Buffer
{
public:
    RecordingBuffer(const BufferDesc& desc, const SubresourceData* initial) : Buffer(desc), memory(desc.byteWidth)
    {
        if (initial != nullptr)
        {
            // Reads a full byteWidth bytes, so the source must hold at least that many.
            std::memcpy(memory.data(), initial->data, desc.byteWidth);
        }
    }
    std::vector<std::uint8_t> memory;
};

// A texture whose mip levels lie one after the other in a single block, with no padding between
// rows or levels. A 4 by 2 texture with 4-byte pixels and three levels has offsets 0, 32 and 40
// and takes 44 bytes in all.
class RecordingTexture final : public Texture2D
{
public:
    RecordingTexture(const Texture2DDesc& desc, std::span<const SubresourceData> initial) : Texture2D(desc)
    {
        const std::uint32_t bytes = DescribeFormat(desc.format).bytesPerPixel;
        std::size_t size = 0;
        // A multisampled texture gets no levels and no memory: offsets stays empty, level()
        // answers null, and updates and region copies on it stop early.
        for (std::uint32_t level = 0; level < desc.mipLevels && desc.sampleDesc.count == 1; ++level)
        {
            offsets.push_back(size);
            size += std::size_t{levelWidth(level)} * levelHeight(level) * bytes;
        }
        memory.resize(size);
        // There must be no more initial entries than levels laid out above, since offsets is
        // indexed without a check.
        for (std::size_t level = 0; level < initial.size(); ++level)
        {
            const std::uint32_t rowBytes = rowPitch(static_cast<std::uint32_t>(level));
            for (std::uint32_t y = 0; y < levelHeight(static_cast<std::uint32_t>(level)); ++y)
            {
                // Source rows are the caller's rowPitch apart, stored rows are tight. With 3
                // pixels of 4 bytes and a source pitch of 256, row 2 is read at 512 and written at
                // 24.
                std::memcpy(memory.data() + offsets[level] + std::size_t{y} * rowBytes,
                            static_cast<const std::uint8_t*>(initial[level].data) +
                                std::size_t{y} * initial[level].rowPitch,
                            rowBytes);
            }
        }
    }
    // Each level halves the size, rounding down, but never goes below 1: a width of 5 gives 5, 2,
    // 1, 1. Without the floor the short side of an oblong texture would reach 0 before the long
    // one.
    std::uint32_t levelWidth(std::uint32_t level) const { return std::max(1u, desc().width >> level); }
    std::uint32_t levelHeight(std::uint32_t level) const { return std::max(1u, desc().height >> level); }
    std::uint32_t rowPitch(std::uint32_t level) const
    {
        return levelWidth(level) * DescribeFormat(desc().format).bytesPerPixel;
    }
    // Null for an index past the last level; callers rely on this to refuse bad subresources.
    std::uint8_t* level(std::uint32_t index)
    {
        return index < offsets.size() ? memory.data() + offsets[index] : nullptr;
    }

    std::vector<std::uint8_t> memory;
    std::vector<std::size_t> offsets;
};

class RecordingContext;

// Owns the one context, which keeps a plain reference back, so a context reference is good only
// while the device lives. The device also tracks which thread it is current on, but that affects
// only makeCurrent, isCurrent and the wrong-thread count.
class RecordingDevice final : public Device, public std::enable_shared_from_this<RecordingDevice>
{
public:
    RecordingDevice(std::shared_ptr<Recorder> recorder, const RecordingSetup& setup, std::shared_ptr<Adapter> adapter,
                    FeatureLevel level, std::shared_ptr<DxbcShaders> dxbc);
    ~RecordingDevice() override;

    FeatureLevel featureLevel() const override { return m_level; }
    DeviceContext& immediateContext() override;
    Created<Adapter> adapter() override;

    Created<Buffer> createBuffer(const BufferDesc& desc, const SubresourceData* initialData) override
    {
        // Recording comes before validation, so a refused description is still in the log and an
        // injected failure wins over InvalidArg.
        if (const Result result = begin(Call::CreateBuffer, nullptr, {}); Failed(result))
        {
            return Failure<Buffer>(result);
        }
        if (const Result result = ValidateBuffer(desc, initialData); Failed(result))
        {
            return Failure<Buffer>(result);
        }
        return Success<Buffer>(std::make_shared<RecordingBuffer>(desc, initialData));
    }

    Created<Texture2D> createTexture2D(const Texture2DDesc& desc, std::span<const SubresourceData> initialData) override
    {
        if (const Result result = begin(Call::CreateTexture2D, nullptr, {Number(desc.width), Number(desc.height)});
            Failed(result))
        {
            return Failure<Texture2D>(result);
        }
        // Both the check and the texture use this copy, not desc, because Texture2D needs the real
        // level count and desc is const.
        Texture2DDesc resolved = desc;
        if (const Result result = ValidateTexture2D(resolved, initialData); Failed(result))
        {
            return Failure<Texture2D>(result);
        }
        // Quality counts from 0, so with 4 levels 0 to 3 pass. A format and count the setup does
        // not list has 0 levels, and then no quality passes.
        if (resolved.sampleDesc.count > 1 &&
            resolved.sampleDesc.quality >= qualityLevels(resolved.format, resolved.sampleDesc.count))
        {
            return Failure<Texture2D>(Result::InvalidArg);
        }
        return Success<Texture2D>(std::make_shared<RecordingTexture>(resolved, initialData));
    }

    // Shared body of the three view creators. The view is given the description ResolveView
    // returned, not the caller's, which may be null. A null texture is refused only after the call
    // has been recorded with a null object.
    template <class View, class Desc>
    Created<View> createView(Call call, const std::shared_ptr<Texture2D>& texture, const Desc* desc)
    {
        if (const Result result = begin(call, texture.get(), {}); Failed(result))
        {
            return Failure<View>(result);
        }
        if (!texture)
        {
            return Failure<View>(Result::InvalidArg);
        }
        const auto resolved = ResolveView(*texture, desc);
        if (!resolved)
        {
            return Failure<View>(Result::InvalidArg);
        }
        return Success<View>(std::make_shared<View>(texture, *resolved));
    }

    Created<ShaderResourceView> createShaderResourceView(const std::shared_ptr<Texture2D>& texture,
                                                         const ShaderResourceViewDesc* desc) override
    {
        return createView<ShaderResourceView>(Call::CreateShaderResourceView, texture, desc);
    }
    Created<RenderTargetView> createRenderTargetView(const std::shared_ptr<Texture2D>& texture,
                                                     const RenderTargetViewDesc* desc) override
    {
        return createView<RenderTargetView>(Call::CreateRenderTargetView, texture, desc);
    }
    Created<DepthStencilView> createDepthStencilView(const std::shared_ptr<Texture2D>& texture,
                                                     const DepthStencilViewDesc* desc) override
    {
        return createView<DepthStencilView>(Call::CreateDepthStencilView, texture, desc);
    }

    // Shared body of the four state creators, with IsValid chosen by the type of desc. Equal
    // descriptions are not merged: each call makes a new object with its own serial.
    template <class State, class Desc> Created<State> createState(Call call, const Desc& desc)
    {
        if (const Result result = begin(call, nullptr, {}); Failed(result))
        {
            return Failure<State>(result);
        }
        if (!IsValid(desc))
        {
            return Failure<State>(Result::InvalidArg);
        }
        return Success<State>(std::make_shared<State>(desc));
    }

    Created<BlendState> createBlendState(const BlendDesc& desc) override
    {
        return createState<BlendState>(Call::CreateBlendState, desc);
    }
    Created<RasterizerState> createRasterizerState(const RasterizerDesc& desc) override
    {
        return createState<RasterizerState>(Call::CreateRasterizerState, desc);
    }
    Created<DepthStencilState> createDepthStencilState(const DepthStencilDesc& desc) override
    {
        return createState<DepthStencilState>(Call::CreateDepthStencilState, desc);
    }
    Created<SamplerState> createSamplerState(const SamplerDesc& desc) override
    {
        return createState<SamplerState>(Call::CreateSamplerState, desc);
    }

    Created<InputLayout> createInputLayout(std::span<const InputElementDesc> elements,
                                           std::span<const std::uint8_t> vertexShaderCode) override
    {
        if (const Result result = begin(Call::CreateInputLayout, nullptr, {Number(elements.size())}); Failed(result))
        {
            return Failure<InputLayout>(result);
        }
        std::string why;
        // The layout is matched against the shader's own inputs, so the vertex shader code is
        // reflected here as well. Bytecode goes through the same DxbcShaders as in createShader,
        // so a stored answer for the same bytes is used again.
        const auto reflection =
            ReflectShader(CodeForStage(*m_dxbc, vertexShaderCode, ShaderStage::Vertex, why), ShaderStage::Vertex);
        // Without a reflection there is nothing to bind to, so bound stays empty and the test
        // below refuses the layout.
        auto bound = reflection ? BindInputLayout(elements, *reflection) : std::nullopt;
        // An empty element list is refused whatever BindInputLayout makes of it.
        if (!bound || elements.empty())
        {
            return Failure<InputLayout>(Result::InvalidArg);
        }
        return Success<InputLayout>(std::make_shared<InputLayout>(std::move(*bound)));
    }

    // Shared body of the two shader creators: bytecode is first turned into this layer's code,
    // other code is used as it is, and the shader object keeps only the reflection. The reason
    // left in why is not returned; for bytecode a caller can get it from bytecodeFailure.
    template <class ShaderType>
    Created<ShaderType> createShader(Call call, std::span<const std::uint8_t> code, ShaderStage stage)
    {
        if (const Result result = begin(call, nullptr, {}); Failed(result))
        {
            return Failure<ShaderType>(result);
        }
        std::string why;
        auto reflection = ReflectShader(CodeForStage(*m_dxbc, code, stage, why), stage);
        if (!reflection)
        {
            return Failure<ShaderType>(Result::InvalidArg);
        }
        return Success<ShaderType>(std::make_shared<ShaderType>(std::move(*reflection)));
    }

    Created<VertexShader> createVertexShader(std::span<const std::uint8_t> code) override
    {
        return createShader<VertexShader>(Call::CreateVertexShader, code, ShaderStage::Vertex);
    }
    Created<PixelShader> createPixelShader(std::span<const std::uint8_t> code) override
    {
        return createShader<PixelShader>(Call::CreatePixelShader, code, ShaderStage::Pixel);
    }
    // Leaves no record and starts no translation; it reads back what the shared DxbcShaders kept.
    std::string bytecodeFailure(std::span<const std::uint8_t> code, ShaderStage stage) override
    {
        return m_dxbc->failureOf(code, stage);
    }

    Result checkMultisampleQualityLevels(Format format, std::uint32_t sampleCount, std::uint32_t* levels) override
    {
        if (const Result result = begin(Call::CheckMultisampleQualityLevels, nullptr,
                                        {Number(static_cast<std::uint32_t>(format)), Number(sampleCount)});
            Failed(result))
        {
            return result;
        }
        // Only a null pointer or a format that cannot be a texture is an error. A sample count the
        // setup does not list still answers Ok, with 0 levels.
        if (levels == nullptr || !DescribeFormat(format).texture)
        {
            return Result::InvalidArg;
        }
        *levels = qualityLevels(format, sampleCount);
        return Result::Ok;
    }

    // Claims the device for the calling thread. It succeeds when no thread holds it or this one
    // already does, and fails when another thread holds it or the recorder injects a failure.
    bool makeCurrent() override
    {
        const std::thread::id none{};
        std::thread::id expected = none;
        // When the exchange fails, expected receives the id of the thread that holds the device,
        // which is what the second half compares. When it succeeds, expected is still none.
        const bool free = m_current.compare_exchange_strong(expected, std::this_thread::get_id()) ||
                          expected == std::this_thread::get_id();
        // Recorded even when another thread holds the device, so refused attempts show in the log.
        const Result result = m_recorder->record({Call::MakeCurrent, this, {}, {}});
        if (!free || Failed(result))
        {
            // Undo only a claim made by this very call. A thread that already held the device
            // keeps it when a failure is injected, because expected is then its own id and not
            // none.
            if (free && expected == none)
            {
                m_current = none;
            }
            return false;
        }
        return true;
    }

    // Lets go only if the calling thread is the holder; from another thread the exchange fails and
    // the device stays where it is. The call is recorded in both cases.
    void releaseCurrent() override
    {
        std::thread::id self = std::this_thread::get_id();
        m_current.compare_exchange_strong(self, std::thread::id{});
        m_recorder->record({Call::ReleaseCurrent, this, {}, {}});
    }

    bool isCurrent() const override { return m_current.load() == std::this_thread::get_id(); }

    // Both handlers are dropped, as this back end has no messages to send them.
    void setDiagnosticHandler(std::function<void(std::string_view)>) override {}
    void setFailureHandler(std::function<void(std::string_view)>) override {}

    // Records a device or context call, checking the calling thread.
    Result begin(Call call, const void* object, std::vector<double> values)
    {
        // A call from the wrong thread is counted but not refused: it is recorded and answered
        // like others.
        if (m_current.load() != std::this_thread::get_id())
        {
            m_recorder->countWrongThread();
        }
        return m_recorder->record({call, object, std::move(values), {}});
    }

    // A single sample has one quality level for any format; other counts come from the setup's
    // table, and a missing pair means 0, that is, not supported.
    std::uint32_t qualityLevels(Format format, std::uint32_t count) const
    {
        if (count == 1)
        {
            return 1;
        }
        const auto found = m_setup.multisampleLevels.find({format, count});
        return found == m_setup.multisampleLevels.end() ? 0 : found->second;
    }

    const RecordingSetup& setup() const { return m_setup; }
    const std::shared_ptr<Recorder>& recorder() const { return m_recorder; }

private:
    std::shared_ptr<Recorder> m_recorder;
    RecordingSetup m_setup;
    std::shared_ptr<Adapter> m_adapter;
    FeatureLevel m_level;
    // RecordingContext is still incomplete here, so the destructor is only declared in the class
    // and defined once the context type is known.
    std::unique_ptr<RecordingContext> m_context;
    // A default id means that no thread holds the device. It is atomic because makeCurrent and
    // begin may run on different threads at once.
    std::atomic<std::thread::id> m_current;
    std::shared_ptr<DxbcShaders> m_dxbc;
};

// Logs the work calls and carries out those that move bytes. Of these methods only map can pass an
// injected failure on; the void ones ignore what begin returns, so there a planned failure is used
// up and the call goes ahead.
class RecordingContext final : public DeviceContext
{
public:
    explicit RecordingContext(RecordingDevice& device) : m_device(device) {}

    void draw(std::uint32_t vertexCount, std::uint32_t startVertex) override
    {
        m_device.begin(Call::Draw, nullptr, {Number(vertexCount), Number(startVertex)});
    }
    void drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) override
    {
        m_device.begin(Call::DrawIndexed, nullptr, {Number(indexCount), Number(startIndex), Number(baseVertex)});
    }
    void drawInstanced(std::uint32_t vertexCountPerInstance, std::uint32_t instanceCount, std::uint32_t startVertex,
                       std::uint32_t startInstance) override
    {
        m_device.begin(
            Call::DrawInstanced, nullptr,
            {Number(vertexCountPerInstance), Number(instanceCount), Number(startVertex), Number(startInstance)});
    }
    void drawIndexedInstanced(std::uint32_t indexCountPerInstance, std::uint32_t instanceCount,
                              std::uint32_t startIndex, std::int32_t baseVertex, std::uint32_t startInstance) override
    {
        m_device.begin(Call::DrawIndexedInstanced, nullptr,
                       {Number(indexCountPerInstance), Number(instanceCount), Number(startIndex), Number(baseVertex),
                        Number(startInstance)});
    }
    // The colour ends up in the record only; the bytes of the texture under the view do not
    // change.
    void clearRenderTargetView(RenderTargetView& view, const std::array<float, 4>& color) override
    {
        m_device.begin(Call::ClearRenderTargetView, &view, {color[0], color[1], color[2], color[3]});
    }
    void clearDepthStencilView(DepthStencilView& view, std::uint32_t clearFlags, float depth,
                               std::uint8_t stencil) override
    {
        m_device.begin(Call::ClearDepthStencilView, &view, {Number(clearFlags), depth, Number(stencil)});
    }

    Result map(Resource& resource, std::uint32_t subresource, MapType type, std::uint32_t mapFlags,
               MappedSubresource* mapped) override
    {
        // An injected failure comes back before the resource is checked and leaves mapped
        // untouched.
        const Result injected = m_device.begin(
            Call::Map, &resource, {Number(subresource), Number(static_cast<std::uint32_t>(type)), Number(mapFlags)});
        if (Failed(injected))
        {
            return injected;
        }
        const Result valid = ValidateMap(resource, subresource, type);
        if (Failed(valid) || mapped == nullptr)
        {
            // A refused resource or map type takes priority over a null mapped; InvalidArg is for
            // the null pointer alone.
            return Failed(valid) ? valid : Result::InvalidArg;
        }
        // The pointer handed out goes straight into the resource's own memory, so writes through
        // it take effect at once. The casts go by kind() alone, so the resource must come from
        // this back end.
        if (resource.kind() == ResourceKind::Buffer)
        {
            auto& buffer = static_cast<RecordingBuffer&>(resource);
            *mapped = {buffer.memory.data(), buffer.desc().byteWidth, buffer.desc().byteWidth};
        }
        else
        {
            // Stored rows are tight: a 3 by 2 level with 4-byte pixels gives a row pitch of 12 and
            // a whole size of 24.
            auto& texture = static_cast<RecordingTexture&>(resource);
            *mapped = {texture.level(subresource), texture.rowPitch(subresource),
                       texture.rowPitch(subresource) * texture.levelHeight(subresource)};
        }
        return Result::Ok;
    }

    // Has nothing to write back, since map gave out the real memory.
    void unmap(Resource& resource, std::uint32_t subresource) override
    {
        m_device.begin(Call::Unmap, &resource, {Number(subresource)});
    }

    void updateSubresource(Resource& resource, std::uint32_t subresource, const Box* box, const void* data,
                           std::uint32_t rowPitch, std::uint32_t) override
    {
        m_device.begin(Call::UpdateSubresource, &resource, {Number(subresource)});
        // The call is already in the log; null data just leaves the resource as it was.
        if (data == nullptr)
        {
            return;
        }
        if (resource.kind() == ResourceKind::Buffer)
        {
            auto& buffer = static_cast<RecordingBuffer&>(resource);
            // For a buffer only left and right of the box count, as byte offsets, and data begins
            // at the box, not at the buffer. A box from 16 to 32 copies the first 16 bytes of data
            // to offset 16.
            const std::uint32_t left = box ? box->left : 0;
            const std::uint32_t right = box ? box->right : buffer.desc().byteWidth;
            // An empty, reversed or overlong range copies nothing and reports nothing.
            if (left < right && right <= buffer.desc().byteWidth)
            {
                std::memcpy(buffer.memory.data() + left, data, right - left);
            }
            return;
        }
        auto& texture = static_cast<RecordingTexture&>(resource);
        std::uint8_t* level = texture.level(subresource);
        // An index past the last level, or a multisampled texture, has no bytes to write.
        if (level == nullptr)
        {
            return;
        }
        const Box whole{0, 0, 0, texture.levelWidth(subresource), texture.levelHeight(subresource), 1};
        const Box region = box ? *box : whole;
        // left at or past right has to stop here, because the unsigned width would wrap to a huge
        // size. A reversed top and bottom needs no test: the loop then runs no rows.
        if (region.right > whole.right || region.bottom > whole.bottom || region.left >= region.right)
        {
            return;
        }
        const std::uint32_t bytes = DescribeFormat(texture.desc().format).bytesPerPixel;
        for (std::uint32_t y = region.top; y < region.bottom; ++y)
        {
            // The target starts at the box corner, the source at the start of data. In a level 8
            // pixels wide with 4 bytes each, a box at left 2, top 1 is first written at 32 + 8 =
            // 40.
            std::memcpy(level + std::size_t{y} * texture.rowPitch(subresource) + std::size_t{region.left} * bytes,
                        static_cast<const std::uint8_t*>(data) + std::size_t{y - region.top} * rowPitch,
                        std::size_t{region.right - region.left} * bytes);
        }
    }

    void copyResource(Resource& destination, Resource& source) override
    {
        m_device.begin(Call::CopyResource, &destination, {});
        const std::span<std::uint8_t> to = RecordedMemory(destination);
        const std::span<std::uint8_t> from = RecordedMemory(source);
        // Only the total sizes are compared. Resources of different size are left alone, and two
        // multisampled textures have no memory, so nothing moves between them.
        if (to.size() == from.size())
        {
            std::copy(from.begin(), from.end(), to.begin());
        }
    }

    // Copies a rectangle between two texture levels. Depth plays no part: the z argument is
    // ignored, and so are the front and back of the box. Whatever does not fit is skipped whole,
    // never clipped, though the call stays in the log.
    void copySubresourceRegion(Resource& destination, std::uint32_t destinationSubresource, std::uint32_t x,
                               std::uint32_t y, std::uint32_t, Resource& source, std::uint32_t sourceSubresource,
                               const Box* sourceBox) override
    {
        m_device.begin(Call::CopySubresourceRegion, &destination,
                       {Number(destinationSubresource), Number(x), Number(y), Number(sourceSubresource)});
        if (destination.kind() != ResourceKind::Texture2D || source.kind() != ResourceKind::Texture2D)
        {
            return;
        }
        auto& to = static_cast<RecordingTexture&>(destination);
        auto& from = static_cast<RecordingTexture&>(source);
        std::uint8_t* target = to.level(destinationSubresource);
        const std::uint8_t* origin = from.level(sourceSubresource);
        const std::uint32_t bytes = DescribeFormat(to.desc().format).bytesPerPixel;
        // Bytes move unconverted, so the formats may differ as long as a pixel has the same size,
        // as with R8G8B8A8_Unorm and its sRGB form.
        if (target == nullptr || origin == nullptr || bytes != DescribeFormat(from.desc().format).bytesPerPixel)
        {
            return;
        }
        const Box whole{0, 0, 0, from.levelWidth(sourceSubresource), from.levelHeight(sourceSubresource), 1};
        const Box box = sourceBox ? *sourceBox : whole;
        // For a reversed box these two wrap around, but the test below looks at the order of the
        // edges first and returns before they are used.
        const std::uint32_t width = box.right - box.left;
        const std::uint32_t height = box.bottom - box.top;
        if (box.left >= box.right || box.top >= box.bottom || box.right > whole.right || box.bottom > whole.bottom ||
            x + width > to.levelWidth(destinationSubresource) || y + height > to.levelHeight(destinationSubresource))
        {
            return;
        }
        // Copied row by row because the two levels may have different widths and so different row
        // pitches.
        for (std::uint32_t row = 0; row < height; ++row)
        {
            std::memcpy(target + std::size_t{y + row} * to.rowPitch(destinationSubresource) + std::size_t{x} * bytes,
                        origin + std::size_t{box.top + row} * from.rowPitch(sourceSubresource) +
                            std::size_t{box.left} * bytes,
                        std::size_t{width} * bytes);
        }
    }

    void flush() override { m_device.begin(Call::Flush, nullptr, {}); }

protected:
    // The setters in DeviceContext end up here, so each leaves one record, named by CallOf. The
    // record carries no object or values; what was bound can be read from state().
    void stateChanged(StateGroup group) override { m_device.begin(CallOf(group), nullptr, {}); }

private:
    RecordingDevice& m_device;
};

// The context is made while later members are still uninitialised, which works because its
// constructor only stores the reference. The device starts out current on the thread that creates
// it, so that thread can issue calls without makeCurrent.
RecordingDevice::RecordingDevice(std::shared_ptr<Recorder> recorder, const RecordingSetup& setup,
                                 std::shared_ptr<Adapter> adapter, FeatureLevel level,
                                 std::shared_ptr<DxbcShaders> dxbc)
    : m_recorder(std::move(recorder)), m_setup(setup), m_adapter(std::move(adapter)), m_level(level),
      m_context(std::make_unique<RecordingContext>(*this)), m_current(std::this_thread::get_id()),
      m_dxbc(std::move(dxbc))
{
}

// Defined here because destroying the unique_ptr needs the complete RecordingContext.
RecordingDevice::~RecordingDevice() = default;

DeviceContext& RecordingDevice::immediateContext()
{
    return *m_context;
}

class RecordingFactory;

// A display output whose modes are the ones listed in the setup.
class RecordingOutput final : public Output
{
public:
    RecordingOutput(std::shared_ptr<Recorder> recorder, std::vector<ModeDesc> modes)
        : m_recorder(std::move(recorder)), m_modes(std::move(modes))
    {
    }
    Result getDisplayModeList(Format format, std::vector<ModeDesc>* modes) override
    {
        if (const Result result = m_recorder->record({Call::GetDisplayModeList, this, {}, {}}); Failed(result))
        {
            return result;
        }
        if (modes == nullptr)
        {
            return Result::InvalidArg;
        }
        // The caller's list is emptied first and then gets the modes of exactly this format. When
        // none match, the result is Ok with an empty list.
        modes->clear();
        std::copy_if(m_modes.begin(), m_modes.end(), std::back_inserter(*modes),
                     [&](const ModeDesc& mode) { return mode.format == format; });
        return Result::Ok;
    }

private:
    std::shared_ptr<Recorder> m_recorder;
    std::vector<ModeDesc> m_modes;
};

// Keeps its factory alive through m_factory. The factory holds no pointer to its adapters, so the
// two form no cycle.
class RecordingAdapter final : public Adapter
{
public:
    // at() throws for an index outside the setup's adapters, so callers check the range before
    // they construct one.
    RecordingAdapter(std::shared_ptr<Factory> factory, std::shared_ptr<Recorder> recorder, const RecordingSetup& setup,
                     int index)
        : m_factory(std::move(factory)), m_recorder(std::move(recorder)), m_modes(setup.displayModes),
          m_desc(setup.adapters.at(static_cast<std::size_t>(index))), m_index(index)
    {
    }
    AdapterDesc desc() const override { return m_desc; }
    int index() const { return m_index; }

    Created<Output> enumOutput(std::uint32_t index) override
    {
        if (const Result result = m_recorder->record({Call::EnumOutput, this, {Number(index)}, {}}); Failed(result))
        {
            return Failure<Output>(result);
        }
        // Each adapter has a single output at index 0; NotFound tells a caller that counts upwards
        // where to stop.
        if (index > 0)
        {
            return Failure<Output>(Result::NotFound);
        }
        return Success<Output>(std::make_shared<RecordingOutput>(m_recorder, m_modes));
    }

    Created<Factory> parent() override
    {
        if (const Result result = m_recorder->record({Call::AdapterParent, this, {}, {}}); Failed(result))
        {
            return Failure<Factory>(result);
        }
        return Created<Factory>{Result::Ok, m_factory};
    }

private:
    std::shared_ptr<Factory> m_factory;
    std::shared_ptr<Recorder> m_recorder;
    std::vector<ModeDesc> m_modes;
    AdapterDesc m_desc;
    int m_index;
};

// Hands out the very adapter the device was made with, or the one createDevice made up when it was
// given none.
Created<Adapter> RecordingDevice::adapter()
{
    if (const Result result = begin(Call::DeviceAdapter, nullptr, {}); Failed(result))
    {
        return Failure<Adapter>(result);
    }
    return Created<Adapter>{Result::Ok, m_adapter};
}

// Has a single back buffer, whatever bufferCount says, and holds the device alive. makeBuffer must
// have succeeded before the chain is handed out, since the constructor leaves m_buffer null.
class RecordingSwapChain final : public SwapChain
{
public:
    RecordingSwapChain(std::shared_ptr<RecordingDevice> device, const SwapChainDesc& desc)
        : m_device(std::move(device)), m_desc(desc)
    {
    }

    // Builds the back buffer from m_desc. It is separate from the constructor so that it can
    // report failure and so that resizeBuffers can use it again.
    Result makeBuffer()
    {
        // A size of 0 means the window's size. It is written into m_desc, so getDesc later shows
        // the real size.
        if (m_desc.bufferDesc.width == 0)
        {
            m_desc.bufferDesc.width = m_device->setup().windowWidth;
        }
        if (m_desc.bufferDesc.height == 0)
        {
            m_desc.bufferDesc.height = m_device->setup().windowHeight;
        }
        Texture2DDesc texture;
        texture.width = m_desc.bufferDesc.width;
        texture.height = m_desc.bufferDesc.height;
        texture.format = m_desc.bufferDesc.format;
        texture.bindFlags = ((m_desc.bufferUsage & BufferUsage::ShaderInput) ? BindFlag::ShaderResource : 0) |
                            ((m_desc.bufferUsage & BufferUsage::RenderTargetOutput) ? BindFlag::RenderTarget : 0);
        // Checked before m_buffer is assigned, so a refusal leaves the earlier buffer in place.
        // The chain itself takes single-sampled buffers only.
        if (Failed(ValidateTexture2D(texture, {})) || m_desc.sampleDesc.count != 1 || m_desc.bufferCount == 0)
        {
            return Result::InvalidArg;
        }
        m_buffer = std::make_shared<RecordingTexture>(texture, std::span<const SubresourceData>{});
        return Result::Ok;
    }

    Result present(std::uint32_t syncInterval, std::uint32_t flags) override
    {
        return m_device->begin(Call::Present, this, {Number(syncInterval), Number(flags)});
    }

    Created<Texture2D> getBuffer(std::uint32_t index) override
    {
        if (const Result result = m_device->begin(Call::GetBuffer, this, {Number(index)}); Failed(result))
        {
            return Failure<Texture2D>(result);
        }
        if (index != 0)
        {
            return Failure<Texture2D>(Result::InvalidArg);
        }
        // Shares the chain's own texture with the caller, and that reference counts against a
        // later resizeBuffers.
        return Created<Texture2D>{Result::Ok, m_buffer};
    }

    Result resizeBuffers(std::uint32_t bufferCount, std::uint32_t width, std::uint32_t height, Format format,
                         std::uint32_t flags) override
    {
        if (const Result result = m_device->begin(Call::ResizeBuffers, this,
                                                  {Number(bufferCount), Number(width), Number(height),
                                                   Number(static_cast<std::uint32_t>(format)), Number(flags)});
            Failed(result))
        {
            return result;
        }
        // Somebody else still holds the back buffer, directly or through a view. After getBuffer
        // and one render target view on the result the count is 3; both must be let go, and the
        // view unbound from the context, before a resize is accepted.
        if (m_buffer.use_count() > 1)
        {
            return Result::InvalidCall;
        }
        const SwapChainDesc previous = m_desc;
        // A count of 0 and an Unknown format keep the present values, while a width or height of 0
        // is passed on to makeBuffer, which takes the window's size.
        m_desc.bufferCount = bufferCount == 0 ? m_desc.bufferCount : bufferCount;
        m_desc.bufferDesc.width = width;
        m_desc.bufferDesc.height = height;
        if (format != Format::Unknown)
        {
            m_desc.bufferDesc.format = format;
        }
        m_desc.flags = flags;
        if (const Result result = makeBuffer(); Failed(result))
        {
            // The earlier description already made a buffer once, so it can do so again. The chain
            // goes back to its old size and format, with a new texture whose bytes are zero.
            m_desc = previous;
            makeBuffer();
            return result;
        }
        return Result::Ok;
    }

    // Only recorded: the window size in the setup and the back buffer stay as they are.
    Result resizeTarget(const ModeDesc& mode) override
    {
        return m_device->begin(Call::ResizeTarget, this, {Number(mode.width), Number(mode.height)});
    }

    Result getDesc(SwapChainDesc* desc) override
    {
        if (const Result result = m_device->begin(Call::GetDesc, this, {}); Failed(result))
        {
            return result;
        }
        if (desc == nullptr)
        {
            return Result::InvalidArg;
        }
        *desc = m_desc;
        return Result::Ok;
    }

    Result setFullscreenState(bool fullscreen) override
    {
        const Result result = m_device->begin(Call::SetFullscreenState, this, {fullscreen ? 1.0 : 0.0});
        // An injected failure leaves windowed unchanged, so getDesc reports the last mode that was
        // really accepted. The buffer is not resized in either case.
        if (Succeeded(result))
        {
            m_desc.windowed = !fullscreen;
        }
        return result;
    }

private:
    std::shared_ptr<RecordingDevice> m_device;
    SwapChainDesc m_desc;
    std::shared_ptr<RecordingTexture> m_buffer;
};

// Must be held by a shared pointer, because enumAdapter passes shared_from_this to each adapter it
// makes.
class RecordingFactory final : public Factory, public std::enable_shared_from_this<RecordingFactory>
{
public:
    RecordingFactory(std::shared_ptr<Recorder> recorder, const RecordingSetup& setup)
        : m_recorder(std::move(recorder)), m_setup(setup)
    {
    }

    Created<Adapter> enumAdapter(std::uint32_t index) override
    {
        if (const Result result = m_recorder->record({Call::EnumAdapter, this, {Number(index)}, {}}); Failed(result))
        {
            return Failure<Adapter>(result);
        }
        if (index >= m_setup.adapters.size())
        {
            return Failure<Adapter>(Result::NotFound);
        }
        // Asking twice for the same index gives two separate adapter objects; what they share is
        // the index and the description.
        return Success<Adapter>(
            std::make_shared<RecordingAdapter>(shared_from_this(), m_recorder, m_setup, static_cast<int>(index)));
    }

    Created<SwapChain> createSwapChain(const std::shared_ptr<Device>& device, const SwapChainDesc& desc) override
    {
        // Null, or a device of another kind, gives null here.
        auto recordingDevice = std::dynamic_pointer_cast<RecordingDevice>(device);
        if (!recordingDevice)
        {
            // With no usable device there is no begin to go through, so the recorder is called
            // directly and the thread is not checked. Its result does not matter, as the call
            // fails anyway.
            m_recorder->record({Call::CreateSwapChain, this, {}, {}});
            return Failure<SwapChain>(Result::InvalidArg);
        }
        if (const Result result = recordingDevice->begin(
                Call::CreateSwapChain, this, {Number(desc.bufferDesc.width), Number(desc.bufferDesc.height)});
            Failed(result))
        {
            return Failure<SwapChain>(result);
        }
        auto swapChain = std::make_shared<RecordingSwapChain>(recordingDevice, desc);
        if (const Result result = swapChain->makeBuffer(); Failed(result))
        {
            return Failure<SwapChain>(result);
        }
        return Success<SwapChain>(std::move(swapChain));
    }

private:
    std::shared_ptr<Recorder> m_recorder;
    RecordingSetup m_setup;
};

} // namespace

// The translator path is read from m_setup because the parameter has been moved from. All devices
// of this back end share the one DxbcShaders, so a shader translated for one is known to the
// others.
RecordingBackend::RecordingBackend(RecordingSetup setup)
    : m_setup(std::move(setup)), m_recorder(std::make_shared<Recorder>()),
      m_dxbc(std::make_shared<DxbcShaders>(m_setup.shaderTranslator))
{
}

// Each factory gets its own copy of the setup but the same recorder, so all calls end up in one
// log.
Created<Factory> RecordingBackend::createFactory()
{
    if (const Result result = m_recorder->record({Call::CreateFactory, nullptr, {}, {}}); Failed(result))
    {
        return Failure<Factory>(result);
    }
    return Success<Factory>(std::make_shared<RecordingFactory>(m_recorder, m_setup));
}

Created<Device> RecordingBackend::createDevice(const std::shared_ptr<Adapter>& adapter, DriverType driverType,
                                               std::uint32_t flags, std::span<const FeatureLevel> featureLevels)
{
    // Null both for no adapter and for one of another kind. The record then shows index -1, and
    // the check on typeFits below tells the two cases apart.
    const auto* recordingAdapter = dynamic_cast<const RecordingAdapter*>(adapter.get());
    const double adapterIndex = recordingAdapter ? recordingAdapter->index() : -1;
    const Result injected =
        m_recorder->record({Call::CreateDevice,
                            adapter.get(),
                            {adapterIndex, Number(static_cast<std::uint32_t>(driverType)), Number(flags)},
                            {}});
    // Cleared on each attempt, so a success leaves no reason from an earlier failure behind.
    m_deviceFailure.clear();
    if (Failed(injected))
    {
        m_deviceFailure = "the recording fails the device";
        return Failure<Device>(injected);
    }
    // A given adapter already settles the hardware, so the type must be Unknown; without one it
    // must be Hardware or Warp. An adapter together with Hardware is therefore refused.
    const bool typeFits = adapter ? driverType == DriverType::Unknown
                                  : driverType == DriverType::Hardware || driverType == DriverType::Warp;
    if (!typeFits || (adapter && !recordingAdapter))
    {
        m_deviceFailure = "no device of that adapter and driver type";
        return Failure<Device>(Result::InvalidArg);
    }
    // Takes the first level in the caller's order that is not above the setup's, not the highest
    // one. With a setup of Level_10_1, asking for 11_0, 10_1, 10_0 gives 10_1. An empty list
    // matches nothing and ends as Unsupported.
    const auto level = std::find_if(
        featureLevels.begin(), featureLevels.end(),
        [&](FeatureLevel requested)
        { return static_cast<std::uint32_t>(requested) <= static_cast<std::uint32_t>(m_setup.featureLevel); });
    if (level == featureLevels.end())
    {
        m_deviceFailure = "no feature level asked for is served";
        return Failure<Device>(Result::Unsupported);
    }
    // Without a given adapter the device gets the setup's first one, made directly, so no
    // CreateFactory or EnumAdapter record appears. The factory made here lives on only through
    // that adapter.
    std::shared_ptr<Adapter> deviceAdapter = adapter;
    if (!deviceAdapter && !m_setup.adapters.empty())
    {
        auto factory = std::make_shared<RecordingFactory>(m_recorder, m_setup);
        deviceAdapter = std::make_shared<RecordingAdapter>(factory, m_recorder, m_setup, 0);
    }
    return Success<Device>(std::make_shared<RecordingDevice>(m_recorder, m_setup, deviceAdapter, *level, m_dxbc));
}

// Gives the live bytes of a resource, not a copy: the whole buffer, or all levels of a texture in
// the packed order described above. The vectors are sized only on construction, so the span holds
// as long as the resource does. A resource of another class gives an empty span.
std::span<std::uint8_t> RecordedMemory(Resource& resource)
{
    if (auto* buffer = dynamic_cast<RecordingBuffer*>(&resource))
    {
        return buffer->memory;
    }
    if (auto* texture = dynamic_cast<RecordingTexture*>(&resource))
    {
        return texture->memory;
    }
    return {};
}

} // namespace sorv::platform::gpu
