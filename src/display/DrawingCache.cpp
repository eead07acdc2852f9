/*
 * Each getter compares the request with what its stored object was made for, rebuilds it on a
 * difference, and returns the stored one.
 */
#include "display/DrawingCache.h"

#include "display/DrawTools.h"
#include "display/Labels.h"

platform::Bitmap& display::DrawingCache::Picture(const platform::Rect& client)
{
    // At an unchanged size the bitmap comes back still holding whatever was last drawn in it.
    if (m_picture.Width() != client.Width() || m_picture.Height() != client.Height())
        m_picture = platform::Bitmap(client.Width(), client.Height());
    return m_picture;
}

std::shared_ptr<const platform::Font> display::DrawingCache::Font(int height)
{
    if (!m_font || m_font->Request().height != height)
        m_font = MakePictureFont(height);
    return m_font;
}

const std::string& display::DrawingCache::Identification(std::string_view testName, std::string_view testNo,
                                                         std::string_view pointNo)
{
    // The empty test forces the first build: three empty names already equal the fresh members.
    if (m_identification.empty() || m_testName != testName || m_testNo != testNo || m_pointNo != pointNo) {
        m_testName = testName;
        m_testNo = testNo;
        m_pointNo = pointNo;
        m_identification = IdentificationText(m_testName, m_testNo, m_pointNo);
    }
    return m_identification;
}
