/*
 * Both appearances start with the GUI default font, which is empty without a GUI component.
 */
#include "engine/gui/GUI.hpp"
#include "engine/gui/GUIAppearance.hpp"
#include "engine/gui/WidgetAppearance.hpp"

namespace sorv {

GUIAppearance::GUIAppearance() : font(GUI::DefaultFont())
{
}

WidgetAppearance::WidgetAppearance() : font(GUI::DefaultFont())
{
}

} // namespace sorv
