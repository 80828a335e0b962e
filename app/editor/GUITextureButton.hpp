#pragma once
// The editor's own GUI widget: a button whose face is a texture region (the
// play/pause button of the tool panel). It follows the engine buttons' box
// model, press tracking and shadow; `clicked` is true for the one update in
// which a press that began on the face ends on it.

#include "engine/graphics/TextureSlice.hpp"
#include "engine/gui/GUI.hpp"
#include "engine/gui/IWidget.hpp"

#include <memory>

namespace fumenta {

class GUITextureButton : public sorv::IWidget
{
public:
    static std::shared_ptr<GUITextureButton> make(const sorv::TextureSlice& region,
                                                  const sorv::WidgetAppearance& appearance);
    static const sorv::String& TypeName();
    // What a lookup that finds nothing hands out: an empty face (the null
    // texture at size 0), enabled.
    static std::shared_ptr<GUITextureButton> Detached() { return make({}, sorv::WidgetAppearance()); }

    GUITextureButton(const sorv::TextureSlice& region_, const sorv::WidgetAppearance& appearance_)
        : IWidget(appearance_), region(region_)
    {
    }

    const sorv::String& typeName() const override { return TypeName(); }
    sorv::Size size() const override;
    bool startsRow() const override { return false; }
    bool endsRow() const override { return false; }
    void update(const sorv::WidgetContext& context) override;
    void draw(const sorv::WidgetContext& context) override;

    bool held = false;
    bool cursorInside = false;
    bool clicked = false;
    bool enabled = true;
    sorv::TextureSlice region;

private:
    // The face's size: the region's drawn size truncated to whole pixels.
    sorv::Size faceSize() const;
};

// What the lookup returns, like the engine's widget references: the button,
// kept alive by the record, with references into its state.
struct GUITextureButtonRef
{
    explicit GUITextureButtonRef(std::shared_ptr<GUITextureButton> w)
        : widget(std::move(w)), enabled(widget->enabled), appearance(widget->appearance)
    {
    }

    // A new face; the size follows from the next layout on.
    void setRegion(const sorv::TextureSlice& slice) const { widget->region = slice; }

    std::shared_ptr<GUITextureButton> widget;
    bool& enabled;
    sorv::WidgetAppearance& appearance;
};

// The GUI's first texture button of that name, else a detached one whose
// changes show nowhere.
GUITextureButtonRef GetTextureButton(const sorv::GUI& gui, const sorv::String& name);

} // namespace fumenta
