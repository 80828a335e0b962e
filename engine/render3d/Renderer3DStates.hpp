/*
 * Declares the state operations of a 3D renderer as an abstract interface and implements them in a
 * template that forwards to a command list. A renderer derives from the template, names its own
 * interface as the parameter and supplies the two list() functions. A call then goes through the
 * interface to the override and on to the list, which answers the getters too, so neither class
 * here holds any state.
 */
#pragma once
// The state operations every 3D renderer offers over its command list, in
// their slot order, and their implementation over a command list.

#include "engine/core/Rect.hpp"
#include "engine/core/Types.hpp"
#include "engine/graphics/BlendState.hpp"
#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/DepthStencilState.hpp"
#include "engine/graphics/PixelShader.hpp"
#include "engine/graphics/RasterizerState.hpp"
#include "engine/graphics/SamplerStateArray.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/graphics/VertexShader.hpp"
#include "engine/render3d/Command3DList.hpp"
#include "engine/render3d/ShaderStage.hpp"

namespace sorv {

struct Float4;

// Callers reach these functions by their place in the virtual table, so inserting, removing or
// moving one shifts every slot after it.
class Renderer3DStates
{
public:
    virtual void setBlendState(BlendState state) = 0;
    virtual BlendState getBlendState() const = 0;
    virtual void setRasterizerState(RasterizerState state) = 0;
    virtual RasterizerState getRasterizerState() const = 0;
    virtual void setDepthStencilState(DepthStencilState state) = 0;
    virtual DepthStencilState getDepthStencilState() const = 0;
    // The parameter is eight bits wide: a larger integer is cut to its low byte before the call,
    // so 256 arrives as 0.
    virtual void setStencilReference(uint8 reference) = 0;
    virtual uint8 getStencilReference() const = 0;
    virtual void setSamplerState(ShaderStage stage, uint32 slot, SamplerState state) = 0;
    virtual const SamplerStateArray& getSamplerStates(ShaderStage stage) const = 0;
    virtual void setScissorRect(const Rect& rect) = 0;
    virtual Rect getScissorRect() const = 0;
    virtual void setTexture(ShaderStage stage, uint32 slot, const Texture& texture) = 0;
    virtual bool pushVertexShader(const VertexShader& shader) = 0;
    virtual void popVertexShader() = 0;
    virtual bool pushPixelShader(const PixelShader& shader) = 0;
    virtual void popPixelShader() = 0;
    virtual void setConstants(ShaderStage stage, uint32 slot, const ConstantBufferBase& buffer, const Float4* data,
                              uint32 count) = 0;

protected:
    // Protected and not virtual: nobody can delete a renderer through this interface, and the
    // destructor takes no slot in the table.
    ~Renderer3DStates() = default;
};

// Renderer3DStates over the renderer's command list: each operation goes
// to the list as it stands.
template <class Interface> class Renderer3DStatesOnList : public Interface
{
public:
    // Each override needs a matching virtual function in Interface, so the parameter has to be
    // Renderer3DStates or an interface that extends it.
    void setBlendState(BlendState state) override { list().setBlendState(state); }
    BlendState getBlendState() const override { return list().getBlendState(); }
    void setRasterizerState(RasterizerState state) override { list().setRasterizerState(state); }
    RasterizerState getRasterizerState() const override { return list().getRasterizerState(); }
    void setDepthStencilState(DepthStencilState state) override { list().setDepthStencilState(state); }
    DepthStencilState getDepthStencilState() const override { return list().getDepthStencilState(); }
    void setStencilReference(uint8 reference) override { list().setStencilReference(reference); }
    uint8 getStencilReference() const override { return list().getStencilReference(); }
    void setSamplerState(ShaderStage stage, uint32 slot, SamplerState state) override
    {
        list().setSamplerState(stage, slot, state);
    }
    // The reference is handed on from the list without a copy, so it must not be used after the
    // list is gone.
    const SamplerStateArray& getSamplerStates(ShaderStage stage) const override
    {
        return list().getSamplerStates(stage);
    }
    void setScissorRect(const Rect& rect) override { list().setScissorRect(rect); }
    Rect getScissorRect() const override { return list().getScissorRect(); }
    void setTexture(ShaderStage stage, uint32 slot, const Texture& texture) override
    {
        list().setTexture(stage, slot, texture);
    }
    bool pushVertexShader(const VertexShader& shader) override { return list().pushVertexShader(shader); }
    // No count of pushes is kept here: each pop goes straight to the list, whatever was pushed
    // before.
    void popVertexShader() override { list().popVertexShader(); }
    bool pushPixelShader(const PixelShader& shader) override { return list().pushPixelShader(shader); }
    void popPixelShader() override { list().popPixelShader(); }
    void setConstants(ShaderStage stage, uint32 slot, const ConstantBufferBase& buffer, const Float4* data,
                      uint32 count) override
    {
        list().setConstants(stage, slot, buffer, data, count);
    }

protected:
    // The setters use this overload and the const getters the one below. Both must return the same
    // list, or a getter would not see what its setter stored. Neither has a body here, so the
    // operations work only once the derived renderer is constructed, not from this class's
    // constructor or destructor.
    virtual Command3DList& list() = 0;
    virtual const Command3DList& list() const = 0;
};

} // namespace sorv
