#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

namespace display {

// What the window's drawings keep from one to the next, so that a live
// run's strip paints allocate nothing: the off-screen picture of the client
// size, the picture's font and the identification line. Each is made again
// here, and only here, when what it depends on changes: the client size,
// the font's height, the test's names.
class DrawingCache {
public:
    // The bitmap a paint or a copy builds the picture in.
    platform::Bitmap& Picture(const platform::Rect& client);
    std::shared_ptr<const platform::Font> Font(int height);
    const std::string& Identification(std::string_view testName, std::string_view testNo, std::string_view pointNo);

private:
    platform::Bitmap m_picture;
    std::shared_ptr<const platform::Font> m_font;
    std::string m_testName, m_testNo, m_pointNo, m_identification;
};

} // namespace display
