// "图形复制": the window's picture on the clipboard.

#include "host/CommandIds.h"
#include "support/WindowedView.h"

#include <gtest/gtest.h>

namespace {

// Compares the clipboard's bitmap with the window's surface, pixel for pixel. The surface counts
// as reference only after Shown has run the pending paints.
class ClipboardCopy : public ::testing::Test, protected WindowedView {
protected:
    // What the window shows once every pending paint is done.
    const platform::Bitmap& Shown()
    {
        // Loops because NeedsPaint decides when painting is done, not a single OnPaint call.
        while (window.NeedsPaint())
            view->OnPaint();
        return window.Surface();
    }
};

TEST_F(ClipboardCopy, HoldsThePictureAsTheWindowShowsIt)
{
    window.Resize(800, 600);
    Open();
    Fill([](int c, int r) { return -100.0 + (c * 3 + r) % 180; });
    view->m_nCursorCol = 123;
    view->m_nCursorLine = 45;
    // A copy, since Shown returns a reference to the live surface.
    const platform::Bitmap shown = Shown();

    EXPECT_TRUE(view->OnCommand(cmd::kCopyPicture));
    ASSERT_TRUE(ui.Clipboard());
    EXPECT_EQ(ui.Clipboard()->Width(), 800);
    EXPECT_EQ(ui.Clipboard()->Height(), 600);
    EXPECT_TRUE(*ui.Clipboard() == shown);   // crosshair and readout included
    // The off-screen bitmap must not outlive the command.
    EXPECT_EQ(view->m_pMemBitmap, nullptr);
}

TEST_F(ClipboardCopy, WithoutDataHoldsTheEmptyFrame)
{
    Open();
    const platform::Bitmap shown = Shown();
    view->OnCommand(cmd::kCopyPicture);
    ASSERT_TRUE(ui.Clipboard());
    EXPECT_TRUE(*ui.Clipboard() == shown);
}

TEST_F(ClipboardCopy, ASecondCopyReplacesTheFirst)
{
    Open();
    Fill([](int, int) { return 50.0; });
    Shown();
    view->OnCommand(cmd::kCopyPicture);
    const platform::Bitmap first = *ui.Clipboard();
    view->m_settings.m_dDbHigh = 200.0;
    // Writing the setting directly does not ask for a repaint, so the window is invalidated by
    // hand.
    window.Invalidate();
    const platform::Bitmap shown = Shown();
    view->OnCommand(cmd::kCopyPicture);
    EXPECT_FALSE(*ui.Clipboard() == first);
    EXPECT_TRUE(*ui.Clipboard() == shown);
}

// The copy is built off screen; a repaint that was due is still done.
TEST_F(ClipboardCopy, LeavesAPendingRepaintPending)
{
    Open();
    Fill([](int, int) { return 50.0; });
    EXPECT_TRUE(window.NeedsPaint());
    const platform::Bitmap before = window.Surface();
    view->OnCommand(cmd::kCopyPicture);
    EXPECT_TRUE(window.NeedsPaint());
    EXPECT_TRUE(window.Surface() == before);
    // Shown now does the repaint that was due, and the copy made before it already matches.
    EXPECT_TRUE(*ui.Clipboard() == Shown());
}

} // namespace
