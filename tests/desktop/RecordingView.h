#pragma once

#include "platform/window/DocTemplate.h"
#include "platform/window/View.h"
#include "platform/window/Window.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

// What a recording view heard, shared with the test beyond the view's life.
struct ViewLog {
    std::vector<unsigned> keys;
    std::vector<std::pair<unsigned, platform::Point>> clicks;
    std::vector<int> commands;
    int paints = 0;
    int destroyed = 0;
};

// A view that records its messages. Paints fill the update with one colour;
// a key draws a marker pixel straight onto the surface at (key, 0), as the
// cursor is drawn outside of paint; the commands in `handled` are taken,
// after running `duringCommand` if set.
class RecordingView : public platform::View {
public:
    static constexpr platform::Pixel kPaintColour = 0x00336699;
    static constexpr platform::Pixel kMarkerColour = 0x00FF0000;

    RecordingView(std::shared_ptr<ViewLog> log, std::set<int> handled,
                  std::function<void(int)> duringCommand)
        : m_log(std::move(log)), m_handled(std::move(handled)), m_duringCommand(std::move(duringCommand))
    {
    }
    ~RecordingView() override { ++m_log->destroyed; }

    void OnDraw(platform::DrawContext*) override {}
    void OnPaint() override
    {
        platform::PaintScope paint = GetWindow()->BeginPaint();
        for (const platform::Rect& r : paint.UpdateRegion().Rects())
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    GetWindow()->Surface().Set(x, y, kPaintColour);
        GetWindow()->EndPaint(paint);
        ++m_log->paints;
    }
    bool OnCommand(int id) override
    {
        m_log->commands.push_back(id);
        if (!m_handled.count(id))
            return false;
        if (m_duringCommand)
            m_duringCommand(id);
        return true;
    }
    void OnKeyDown(unsigned key, unsigned, unsigned) override
    {
        m_log->keys.push_back(key);
        platform::Bitmap& surface = GetWindow()->Surface();
        if (static_cast<int>(key) < surface.Width())
            surface.Set(static_cast<int>(key), 0, kMarkerColour);
    }
    void OnLButtonDown(unsigned flags, platform::Point point) override
    {
        m_log->clicks.emplace_back(flags, point);
    }

private:
    std::shared_ptr<ViewLog> m_log;
    std::set<int> m_handled;
    std::function<void(int)> m_duringCommand;
};

// A template of recording views under the resource id of the module's
// Chinese menus, or of another of its menus.
inline std::unique_ptr<platform::MultiDocTemplate>
RecordingTemplate(std::shared_ptr<ViewLog> log, std::set<int> handled = {},
                  std::function<void(int)> duringCommand = {}, int resourceId = 903)
{
    return std::make_unique<platform::MultiDocTemplate>(
        resourceId, [] { return std::make_unique<platform::Document>(); },
        [] { return std::make_unique<platform::FrameWnd>(); },
        [=] { return std::make_unique<RecordingView>(log, handled, duringCommand); });
}
