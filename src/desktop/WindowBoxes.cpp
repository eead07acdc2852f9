// The boxes on an analysis window's picture: Shift+drag draws one, or moves
// or resizes the one under the mouse by its inside or its edges; a click
// on one selects it, a double click gives it its note, Delete takes it
// away. A plain click stays the view's click.

#include "desktop/AnalysisWindow.h"
#include "desktop/BoxGeometry.h"
#include "desktop/HostTexts.h"

#include <QInputDialog>

#include <algorithm>
#include <cstdlib>

namespace desktop {

void AnalysisWindow::SetBoxes(std::vector<platform::PictureBox> boxes, bool changed)
{
    m_boxes = std::move(boxes);
    m_selectedBox = -1;
    m_boxesChanged = changed;
    m_grab.reset();
    ShowBoxes(true);
}

void AnalysisWindow::SelectBox(int index)
{
    if (index == m_selectedBox || index >= static_cast<int>(m_boxes.size()))
        return;
    m_selectedBox = index;
    ShowBoxes(false);
}

void AnalysisWindow::DeleteBoxes(std::vector<int> indexes)
{
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (auto i = indexes.rbegin(); i != indexes.rend(); ++i)
        if (*i >= 0 && *i < static_cast<int>(m_boxes.size()))
            m_boxes.erase(m_boxes.begin() + *i);
    m_selectedBox = -1;
    m_boxesChanged = true;
    ShowBoxes(true);
}

void AnalysisWindow::AnnotateBox(int index, const std::string& annotation)
{
    if (index < 0 || index >= static_cast<int>(m_boxes.size())
        || m_boxes[static_cast<std::size_t>(index)].annotation == annotation)
        return;
    m_boxes[static_cast<std::size_t>(index)].annotation = annotation;
    m_boxesChanged = true;
    ShowBoxes(true);
}

void AnalysisWindow::ShowBoxes(bool measure)
{
    if (!IsOpen())
        return;
    GuardedCall([&] {
        View().SetBoxes(m_boxes, m_selectedBox);
        if (measure)
            m_measured = View().MeasureBoxes(m_boxes);
    });
    // Inside a handler (a run starting clears the boxes) the handler paints:
    // a paint now would draw a whole picture of a run that has not begun.
    if (m_busy == 0)
        Present();
    if (m_boxesListener)
        m_boxesListener();
}

void AnalysisWindow::MeasureBoxesAgain()
{
    if (!m_boxes.empty() && m_busy == 0)
        ShowBoxes(true);
}

bool AnalysisWindow::BoxPress(platform::Point point, bool shift)
{
    // A run pumps its messages inside a handler: its clicks are the view's.
    if (m_busy > 0 || !IsOpen())
        return false;
    const std::optional<platform::PictureAxes> axes = View().BoxAxes();
    if (!axes)
        return false;
    const BoxHit hit = HitBox(m_boxes, *axes, point);
    if (hit.index >= 0)
        SelectBox(hit.index);
    if (!shift || (hit.index < 0 && !axes->plot.Contains(point.x, point.y)))
        return false;
    m_grab = BoxGrab{hit.index, hit.edges, point,
                     hit.index >= 0 ? m_boxes[static_cast<std::size_t>(hit.index)] : platform::PictureBox{}, *axes};
    return true;
}

void AnalysisWindow::BoxDrag(platform::Point point)
{
    if (!m_grab)
        return;
    BoxGrab& g = *m_grab;
    if (g.edges == 0) {
        // A new box once the mouse has gone far enough for one.
        if (!g.moved && std::abs(point.x - g.from.x) < kSmallestDrag && std::abs(point.y - g.from.y) < kSmallestDrag)
            return;
        platform::PictureBox box = BoxBetween(g.from, point, g.axes);
        if (g.index < 0) {
            m_boxes.push_back(std::move(box));
            g.index = static_cast<int>(m_boxes.size()) - 1;
        } else {
            box.annotation = m_boxes[static_cast<std::size_t>(g.index)].annotation;
            m_boxes[static_cast<std::size_t>(g.index)] = std::move(box);
        }
    } else {
        m_boxes[static_cast<std::size_t>(g.index)] = DraggedBox(g.start, g.edges, g.from, point, g.axes);
    }
    g.moved = true;
    m_selectedBox = g.index;
    GuardedCall([&] { View().SetBoxes(m_boxes, m_selectedBox); });
    Present();
}

void AnalysisWindow::BoxRelease(platform::Point point)
{
    if (!m_grab)
        return;
    BoxDrag(point);
    const bool moved = m_grab->moved;
    m_grab.reset();
    if (!moved)
        return;
    m_boxesChanged = true;
    ShowBoxes(true);
}

bool AnalysisWindow::BoxDoubleClick(platform::Point point)
{
    if (m_busy > 0 || !IsOpen())
        return false;
    const std::optional<platform::PictureAxes> axes = View().BoxAxes();
    const BoxHit hit = axes ? HitBox(m_boxes, *axes, point) : BoxHit{};
    if (hit.index < 0)
        return false;
    SelectBox(hit.index);
    bool ok = false;
    const QString annotation =
        QInputDialog::getText(this, m_texts.boxAnnotationCaption, m_texts.boxAnnotationLabel.arg(hit.index + 1),
                              QLineEdit::Normal,
                              QString::fromStdString(m_boxes[static_cast<std::size_t>(hit.index)].annotation), &ok);
    if (ok)
        AnnotateBox(hit.index, annotation.toStdString());
    return true;
}

bool AnalysisWindow::DeleteBox()
{
    if (m_busy > 0 || m_selectedBox < 0)
        return false;
    DeleteBoxes({m_selectedBox});
    return true;
}

} // namespace desktop
