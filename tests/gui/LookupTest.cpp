// The lookups by type and name: exact matches, run-time type tests,
// detached defaults, and references that outlive their GUI.
#include "engine/gui/GUIButton.hpp"
#include "engine/gui/GUISlider.hpp"
#include "engine/gui/GUIText.hpp"
#include "engine/gui/GUITextField.hpp"
#include "engine/gui/GUIToggleSwitch.hpp"
#include "tests/gui/FixedWidget.hpp"
#include "tests/gui/GuiEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;

namespace {

// A widget defined outside the GUI's files, found by the typed lookup as an
// application's own widget would be.
class OwnWidget final : public test::FixedWidget
{
public:
    OwnWidget() : FixedWidget({10, 10}, TypeName()) {}
    // A function-local static, so the returned reference stays valid and the name exists before
    // any constructor needs it.
    static const String& TypeName()
    {
        static const String name = u"OwnWidget";
        return name;
    }
    // Makes a new widget on each call, so edits to one detached widget can't show up in another.
    static std::shared_ptr<OwnWidget> Detached() { return std::make_shared<OwnWidget>(); }
};

// Fills one GUI with the cases a lookup can confuse: two buttons sharing a name, a slider under
// another name, a widget that only claims to be a button, and a class of the test's own.
class LookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_engine.start());
        m_button = GUIButton::make(u"first", WidgetAppearance());
        m_second = GUIButton::make(u"second", WidgetAppearance());
        m_slider = GUISlider::make(0, 100, 50, WidgetAppearance());
        m_own = std::make_shared<OwnWidget>();
        // Assigned here because the member itself is constructed before the engine has started.
        m_gui = GUI{GUIAppearance()};
        m_gui.add(u"ok", m_button);
        m_gui.add(u"ok", m_second);
        m_gui.add(u"zoom", m_slider);
        // Carries the type name of a button without being one.
        m_gui.add(u"fake", std::make_shared<test::FixedWidget>(Size{10, 10}, u"Button"));
        m_gui.add(u"own", m_own);
    }

    // Declared first, so it is destroyed last, after the handle and the widgets.
    test::GuiEngine m_engine;
    GUI m_gui;
    // Made once the engine has started, with its default font.
    std::shared_ptr<GUIButton> m_button;
    std::shared_ptr<GUIButton> m_second;
    std::shared_ptr<GUISlider> m_slider;
    std::shared_ptr<OwnWidget> m_own;
};

// A widget is found only if type name, name and class all match; "fake" passes the first two and
// fails on the class.
TEST_F(LookupTest, OnlyTheExactTypeNameNameAndClassFindAWidget)
{
    struct Case
    {
        const char* what;
        const char16_t* name;
        bool found;
    };
    const Case cases[] = {
        {"exact", u"ok", true},
        {"another case", u"OK", false},
        {"the name of a slider", u"zoom", false},
        {"a foreign class reporting Button", u"fake", false},
        {"missing", u"nothing", false},
    };
    for (const Case& c : cases)
    {
        const GUIButtonRef ref = m_gui.getButton(c.name);
        EXPECT_EQ(ref.widget == m_button, c.found) << c.what;
        if (!c.found)
        {
            // Together with the check above this shows that a miss yields neither of the GUI's
            // buttons, not even the second "ok".
            EXPECT_NE(ref.widget, m_second) << c.what;
            EXPECT_EQ(ref.label, u"") << c.what << ": a detached button";
            EXPECT_TRUE(ref.enabled);
        }
    }
    EXPECT_EQ(m_gui.findWidget(u"Button", u"ok"), m_button) << "a name used twice finds the earlier widget";
    // findWidget reports a miss as null, while the typed getters hand out a detached widget.
    EXPECT_EQ(m_gui.findWidget(u"button", u"ok"), nullptr);
    EXPECT_EQ(m_gui.findOrDetached<OwnWidget>(u"own"), m_own);
    // "ok" exists, but as a button, so a lookup for OwnWidget must not return it.
    EXPECT_NE(m_gui.findOrDetached<OwnWidget>(u"ok"), m_own);
}

TEST_F(LookupTest, DetachedWidgetsHaveDefaultsAndNeverReact)
{
    const GUITextRef text = m_gui.getText(u"none");
    EXPECT_EQ(text.text, u"");
    const GUIToggleSwitchRef toggle = m_gui.getToggleSwitch(u"none");
    EXPECT_FALSE(toggle.isOn());
    EXPECT_TRUE(toggle.enabled);
    EXPECT_EQ(toggle.labelOff, u"");
    EXPECT_EQ(toggle.labelOn, u"");
    const GUISliderRef slider = m_gui.getSlider(u"none");
    EXPECT_EQ(slider.value(), 0.0);
    // Writing to a detached slider is allowed but moves nothing: knob and value both stay at 0.
    slider.setValue(5.0);
    EXPECT_EQ(slider.widget->knobPos, 0.0);
    EXPECT_EQ(slider.value(), 0.0);
    const GUITextFieldRef field = m_gui.getTextField(u"none");
    // No value here means no length limit.
    EXPECT_FALSE(field.widget->chars.hasValue());
    EXPECT_EQ(field.text(), u"");
    EXPECT_TRUE(field.enabled);
    EXPECT_FALSE(field.active);

    const GUIButtonRef button = m_gui.getButton(u"none");
    button.label = u"a much longer label than any";
    ASSERT_TRUE(m_engine.frame());
    // The count from a frame without a press, to compare with the one after the press and release.
    const std::size_t drawn = m_engine.drawn().size();
    ASSERT_TRUE(m_engine.pressAt(300, 300));
    ASSERT_TRUE(m_engine.releaseAt(300, 300));
    EXPECT_FALSE(button.wasClicked());
    EXPECT_FALSE(button.widget->held);
    EXPECT_EQ(m_engine.drawn().size(), drawn) << "detached widgets are not drawn";
}

TEST_F(LookupTest, AChangedLabelWidensTheGUIInTheNextFrame)
{
    const Rect before = m_gui.rect();
    m_gui.getButton(u"ok").label = u"first, and longer";
    // The rectangle still has its old width here; the new label counts only once a frame has run.
    EXPECT_EQ(m_gui.rect(), before);
    ASSERT_TRUE(m_engine.frame());
    EXPECT_GT(m_gui.rect().w, before.w);
}

// The reference keeps the widget alive after the GUI is gone. Typed text no longer reaches it, but
// setText works directly on the widget and still applies the limit of 4.
TEST_F(LookupTest, AReferenceKeptAfterItsGUIsReleaseStaysWritableButIsNoLongerUpdated)
{
    GUI gui{GUIAppearance()};
    gui.add(u"name", GUITextField::make(4, WidgetAppearance()));
    const GUITextFieldRef field = gui.getTextField(u"name");
    field.active = true;
    gui.release();
    m_engine.type("abc");
    // Two frames, because a field's update sees input only in the frame after it; one frame would
    // prove nothing.
    ASSERT_TRUE(m_engine.frame());
    ASSERT_TRUE(m_engine.frame());
    EXPECT_EQ(field.text(), u"") << "not updated";
    EXPECT_TRUE(field.active);
    field.setText(u"abcdef");
    EXPECT_EQ(field.text(), u"abcd");
}

} // namespace
