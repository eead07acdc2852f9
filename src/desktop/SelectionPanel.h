#pragma once

#include <QDockWidget>
#include <QPointer>

#include <functional>

class QTableWidget;
class QToolButton;

namespace desktop {

class AnalysisWindow;
struct HostTexts;

// "选区": the boxes of one analysis window (the active one) with their
// measurements, a line of the selection table a row. Any column sorts;
// selecting a row selects its box on the picture and the other way round;
// the annotation cell is edited in place; Copy (the button or Ctrl+C)
// puts the header and the selected rows' lines, or all of them, on the
// clipboard as tab-separated text; Delete takes the selected boxes away.
class SelectionPanel : public QDockWidget {
public:
    SelectionPanel(const HostTexts& texts, QWidget* parent);

    // The window whose boxes are shown; null: none.
    void Follow(AnalysisWindow* window);
    AnalysisWindow* Followed() const { return m_window; }
    // The rows again from the window's boxes.
    void Refresh();
    // The selected rows' lines under the header, in the order shown; all
    // rows when none is selected.
    QString CopyText() const;
    void Copy() const;

    QTableWidget& Table() const { return *m_table; }
    QToolButton& LoadButton() const { return *m_load; }
    QToolButton& SaveButton() const { return *m_save; }
    // What the load and save buttons do.
    void SetFileActions(std::function<void()> load, std::function<void()> save);

private:
    void SelectionChanged();
    void CellEdited(int row, int column);
    void DeleteSelected();
    int BoxOfRow(int row) const;

    QPointer<AnalysisWindow> m_window;
    QTableWidget* m_table;
    QToolButton* m_load;
    QToolButton* m_save;
    QToolButton* m_copy;
    QToolButton* m_delete;
    QStringList m_lines;   // the table's, header first
    int m_annotationColumn = -1;
    bool m_filling = false;
    std::function<void()> m_loadAction;
    std::function<void()> m_saveAction;
};

} // namespace desktop
