#pragma once
// The model component: models read from OBJ files under ids of its handle
// manager, id 0 the null model (no nodes). The diffuse textures their
// materials name are registered as texture assets, once for all models
// that use them. An id the component does not hold answers as the null
// model.

#include "engine/core/FilePath.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

struct ModelData;

class ISorvantModel : public ISorvantComponent
{
public:
    // Makes the null model.
    [[nodiscard]] virtual bool init() = 0;
    // The new id, or 0 (logged) for an empty path, a file that cannot be
    // read or parsed, or one none of whose shapes keeps a triangle.
    [[nodiscard]] virtual uint32 load(const FilePath& path) = 0;
    // Undoes the model's texture registration, then drops the id (not 0).
    virtual void release(uint32 id) = 0;
    virtual const ModelData& getData(uint32 id) const = 0;
    // Registers the model's diffuse textures as texture assets named by
    // their paths; again for the same model, nothing.
    virtual void registerTextures(uint32 id) = 0;
    // Undoes registerTextures of the model; nothing before it. A texture is
    // unregistered when the last model part using it goes, and only when
    // this component's registration of it succeeded.
    virtual void unregisterTextures(uint32 id) = 0;
};

} // namespace sorv
