/*
 * Shows the followed window's measured boxes as a sortable table and passes selections, annotation
 * edits and deletions on to that window. Refresh() rebuilds the whole table from the window's
 * tab-separated text, with m_filling set so that the changes it makes itself are not sent back.
 * Sorting moves rows away from their boxes, so each cell carries its box number, and BoxOfRow()
 * must be used wherever a row is turned into a box. The unsplit lines stay in m_lines for copying:
 * the header at 0, box n at n + 1.
 */
#include "desktop/SelectionPanel.h"

#include "desktop/AnalysisWindow.h"
#include "desktop/HostTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace desktop {

namespace {

constexpr int kBoxRole = Qt::UserRole;
constexpr int kNumberRole = Qt::UserRole + 1;

// A cell that sorts by its number where both cells hold one, else by text.
class TableCell : public QTableWidgetItem {
public:
    explicit TableCell(const QString& text) : QTableWidgetItem(text)
    {
        bool isNumber = false;
        const double number = text.toDouble(&isNumber);
        if (isNumber)
            setData(kNumberRole, number);
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant mine = data(kNumberRole);
        const QVariant theirs = other.data(kNumberRole);
        // Compared as numbers, 9 comes before 10; as text it would come after.
        if (mine.isValid() && theirs.isValid())
            return mine.toDouble() < theirs.toDouble();
        if (mine.isValid() != theirs.isValid())
            return mine.isValid();   // numbers before empty cells
        return text() < other.text();
    }
};

QToolButton* Button(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    return button;
}

} // namespace

SelectionPanel::SelectionPanel(const HostTexts& texts, QWidget* parent)
    : QDockWidget(texts.boxPanel, parent), m_table(new QTableWidget(this)),
      m_load(Button(texts.boxLoad, this)), m_save(Button(texts.boxSave, this)),
      m_copy(Button(texts.boxCopy, this)), m_delete(Button(texts.boxDelete, this))
{
    setObjectName("selectionPanel");
    auto* body = new QWidget(this);
    auto* buttons = new QHBoxLayout;
    for (QToolButton* button : {m_load, m_save, m_copy, m_delete})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(buttons);
    layout->addWidget(m_table);
    setWidget(body);

    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->setSortingEnabled(true);
    m_table->verticalHeader()->setVisible(false);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(m_table, &QTableWidget::cellChanged, this, [this](int row, int column) { CellEdited(row, column); });
    // Widget shortcuts act only while the table itself has the focus, so Copy and Delete keep
    // their usual meaning in the editor of an annotation.
    auto* copy = new QShortcut(QKeySequence::Copy, m_table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, [this] { Copy(); });
    auto* remove = new QShortcut(QKeySequence::Delete, m_table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, [this] { DeleteSelected(); });
    connect(m_copy, &QToolButton::clicked, this, [this] { Copy(); });
    connect(m_delete, &QToolButton::clicked, this, [this] { DeleteSelected(); });
    // The actions are looked up at the click, so they may be set after construction; until then
    // the button does nothing.
    connect(m_load, &QToolButton::clicked, this, [this] { if (m_loadAction) m_loadAction(); });
    connect(m_save, &QToolButton::clicked, this, [this] { if (m_saveAction) m_saveAction(); });
    Refresh();
}

void SelectionPanel::SetFileActions(std::function<void()> load, std::function<void()> save)
{
    m_loadAction = std::move(load);
    m_saveAction = std::move(save);
}

// A null window is allowed: it empties the table and disables the buttons.
void SelectionPanel::Follow(AnalysisWindow* window)
{
    m_window = window;
    Refresh();
}

void SelectionPanel::Refresh()
{
    // Filling and selecting below emit the table's change signals; SelectionChanged() and
    // CellEdited() return early while this is set.
    m_filling = true;
    const QString table = m_window ? QString::fromStdString(m_window->MeasuredBoxes().table) : QString();
    m_lines = table.split('\n', Qt::SkipEmptyParts);
    const QStringList header = m_lines.isEmpty() ? QStringList() : m_lines.front().split('\t');
    // The annotation is taken to be the last column. Without a header this is -1, which matches no
    // column.
    m_annotationColumn = static_cast<int>(header.size()) - 1;
    // Rows are filled in the table's order, then sorted as the user last chose.
    m_table->setSortingEnabled(false);
    m_table->clearContents();
    m_table->setColumnCount(static_cast<int>(header.size()));
    m_table->setHorizontalHeaderLabels(header);
    // The header line is not a row: 4 lines give 3 rows, and no lines give 0 instead of -1.
    const int rows = std::max(0, static_cast<int>(m_lines.size()) - 1);
    m_table->setRowCount(rows);
    const std::vector<std::string> none;
    const std::vector<std::string>& problems = m_window ? m_window->MeasuredBoxes().problems : none;
    for (int row = 0; row < rows; ++row) {
        const QStringList cells = m_lines[row + 1].split('\t');
        const QString problem =
            row < static_cast<int>(problems.size()) ? QString::fromStdString(problems[static_cast<std::size_t>(row)]) : QString();
        for (int column = 0; column < static_cast<int>(cells.size()) && column < m_table->columnCount(); ++column) {
            auto* cell = new TableCell(cells[column]);
            // The box number is the line's place in the window's table, fixed here before sorting
            // can move the row.
            cell->setData(kBoxRole, row);
            if (column != m_annotationColumn)
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            if (!problem.isEmpty())
                cell->setToolTip(problem);
            // With sorting on, an item set in the sort column could move its row, and the line's
            // remaining cells would land in another one.
            m_table->setItem(row, column, cell);
        }
    }
    // This sorts at once, so from here on a row's index need not be its box number.
    m_table->setSortingEnabled(true);
    // The view and channel are the same on every line: the panel leaves
    // them to the copied and saved lines.
    for (int column = 0; column < static_cast<int>(header.size()); ++column)
        m_table->setColumnHidden(column, header[column] == "View" || header[column] == "Channel");
    m_table->resizeColumnsToContents();
    const int selected = m_window ? m_window->SelectedBox() : -1;
    m_table->clearSelection();
    for (int row = 0; row < rows; ++row)
        if (BoxOfRow(row) == selected)
            m_table->selectRow(row);
    m_filling = false;
    const bool any = rows > 0;
    m_copy->setEnabled(any);
    m_delete->setEnabled(any);
    m_save->setEnabled(any);
    // Loading needs only a window, while the other three buttons need at least one row.
    m_load->setEnabled(m_window != nullptr);
}

// Column 0 can stand for the whole row, as all cells of a row carry the same box number.
int SelectionPanel::BoxOfRow(int row) const
{
    const QTableWidgetItem* item = m_table->item(row, 0);
    return item ? item->data(kBoxRole).toInt() : -1;
}

void SelectionPanel::SelectionChanged()
{
    if (m_filling || !m_window)
        return;
    const QList<QTableWidgetItem*> items = m_table->selectedItems();
    if (items.isEmpty())
        return;
    // Several rows can be selected, but the window is told of one box: the current row's if it is
    // part of the selection, otherwise that of the first selected item. Taking a row out with Ctrl
    // can leave it current but not selected.
    m_window->SelectBox(BoxOfRow(m_table->currentRow() >= 0 && m_table->item(m_table->currentRow(), 0)->isSelected()
                                     ? m_table->currentRow()
                                     : items.front()->row()));
}

void SelectionPanel::CellEdited(int row, int column)
{
    if (m_filling || !m_window || column != m_annotationColumn)
        return;
    // Box and text are read now, because the row may be sorted elsewhere or rebuilt by the time
    // the queued call runs.
    const int box = BoxOfRow(row);
    const QString text = m_table->item(row, column)->text();
    // The window refreshes the panel, which this handler's item is part of.
    QMetaObject::invokeMethod(this, [window = m_window, box, text] {
        if (window)
            window->AnnotateBox(box, text.toStdString());
    }, Qt::QueuedConnection);
}

void SelectionPanel::DeleteSelected()
{
    if (!m_window)
        return;
    // The box numbers are gathered before the window is called, so a refresh during the deletion
    // cannot disturb the selection being read.
    std::vector<int> boxes;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        boxes.push_back(BoxOfRow(index.row()));
    if (!boxes.empty())
        m_window->DeleteBoxes(boxes);
}

// Gives the header and the selected rows, or all rows when none is selected, as the original
// tab-separated lines; the columns hidden in the panel are therefore included.
QString SelectionPanel::CopyText() const
{
    if (m_lines.isEmpty())
        return {};
    QStringList lines{m_lines.front()};
    std::vector<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty())
        for (int row = 0; row < m_table->rowCount(); ++row)
            rows.push_back(row);
    // The selection need not come in row order; sorting makes the copy follow the order on screen.
    std::sort(rows.begin(), rows.end());
    // If the row shows box 4, this takes m_lines[5], since the header occupies the first place.
    for (int row : rows)
        lines << m_lines[BoxOfRow(row) + 1];
    return lines.join('\n') + '\n';
}

void SelectionPanel::Copy() const
{
    // With no table the clipboard keeps what it holds.
    if (!m_lines.isEmpty())
        QApplication::clipboard()->setText(CopyText());
}

} // namespace desktop
