/*
 * Update and draw each keep a copy of the context they were given, so a test can read afterwards
 * where the layout put the widget. With a call list they also append tag and call name, as in
 * "a.draw", so widgets sharing one list show their order. Size and row flags are public and can
 * change between frames.
 */
#pragma once
// A widget of a size the test sets, which records its calls: for layout
// and pass tests that must not depend on any engine widget's arithmetic.

#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/IWidget.hpp"

#include <memory>
#include <string>
#include <vector>

namespace sorv::test {

class FixedWidget : public IWidget
{
public:
    explicit FixedWidget(Size size_, String type = u"Fixed", std::vector<std::string>* calls = nullptr,
                         std::string tag = {})
        : fixedSize(size_), m_type(std::move(type)), m_calls(calls), m_tag(std::move(tag))
    {
    }

    const String& typeName() const override { return m_type; }
    Size size() const override { return fixedSize; }
    bool startsRow() const override { return starts; }
    bool endsRow() const override { return ends; }
    void update(const WidgetContext& context) override
    {
        lastUpdate = context;
        ++updates;
        record("update");
    }
    void draw(const WidgetContext& context) override
    {
        lastDraw = context;
        record("draw");
        // The context may come without a draw list; the call is recorded all the same.
        if (context.drawList)
        {
            context.drawList->fillRect(RectF(context.position.x, context.position.y, fixedSize.x, fixedSize.y),
                                       Color(1, 2, 3));
        }
    }

    Size fixedSize;
    bool starts = false;
    bool ends = false;
    int updates = 0;
    WidgetContext lastUpdate;
    WidgetContext lastDraw;

private:
    void record(const char* what)
    {
        if (m_calls)
        {
            m_calls->push_back(m_tag + "." + what);
        }
    }

    String m_type;
    // Not owned: the vector must outlive the widget's calls. Null turns the recording off.
    std::vector<std::string>* m_calls;
    std::string m_tag;
};

} // namespace sorv::test
