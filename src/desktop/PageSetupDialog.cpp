/*
 * Turns a page layout into form controls and the controls back into a layout. The constructor
 * reads the given layout once to fill the paper box, the radio buttons and the margin fields;
 * Layout() then builds a new one from the controls alone. OK and Cancel only close the dialog with
 * their result, so the caller has to check that result before it uses Layout().
 */
#include "desktop/PageSetupDialog.h"

#include "desktop/HostTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace desktop {

namespace {

// The sheets offered: the ISO sizes a picture is printed or previewed on,
// and the two of North America.
constexpr QPageSize::PageSizeId kPapers[] = {
    QPageSize::A2, QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::Letter, QPageSize::Legal,
};
// Four such margins leave room on the smallest sheet offered (A5).
constexpr double kMaxMarginMm = 40.0;

} // namespace

PageSetupDialog::PageSetupDialog(const QPageLayout& layout, const HostTexts& texts, QWidget* parent)
    : QDialog(parent), m_paper(new QComboBox(this)), m_portrait(new QRadioButton(texts.portrait, this)),
      m_landscape(new QRadioButton(texts.landscape, this))
{
    setWindowTitle(texts.pageSetupCaption);
    for (const QPageSize::PageSizeId id : kPapers)
        m_paper->addItem(QPageSize::name(id), static_cast<int>(id));
    const int current = m_paper->findData(static_cast<int>(layout.pageSize().id()));
    if (current < 0)   // a size set elsewhere stays choosable
        m_paper->addItem(layout.pageSize().name(), static_cast<int>(layout.pageSize().id()));
    // A sheet outside kPapers was just appended, so it is the last entry. A4 is found at index 2
    // and selected there; B5 gives -1, becomes entry 6 and count() - 1 = 6 selects it.
    m_paper->setCurrentIndex(current < 0 ? m_paper->count() - 1 : current);

    (layout.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    // Both buttons have the dialog as their parent, which makes them exclude each other without a
    // button group.
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);

    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    // Values and names must stand in the order of the Side enum (left, top, right, bottom), since
    // the loop below pairs them by index.
    const double values[kSides] = {margins.left(), margins.top(), margins.right(), margins.bottom()};
    const QString* names[kSides] = {&texts.marginLeft, &texts.marginTop, &texts.marginRight,
                                    &texts.marginBottom};
    auto* form = new QFormLayout;
    form->addRow(texts.paperSize, m_paper);
    form->addRow(texts.orientation, orientation);
    for (int side = 0; side < kSides; ++side) {
        m_margins[side] = new QDoubleSpinBox(this);
        // Range and decimals are set before the value, which is fitted to them: a margin of 50 mm
        // shows as 40.0, one of 12.34 mm as 12.3.
        m_margins[side]->setRange(0.0, kMaxMarginMm);
        m_margins[side]->setDecimals(1);
        m_margins[side]->setSuffix(texts.millimetres);
        m_margins[side]->setValue(values[side]);
        form->addRow(*names[side], m_margins[side]);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(texts.ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(texts.cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(buttons);
}

QPageLayout PageSetupDialog::Layout() const
{
    const QPageSize size(static_cast<QPageSize::PageSizeId>(m_paper->currentData().toInt()));
    const QPageLayout::Orientation orientation =
        m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QMarginsF margins(m_margins[kLeft]->value(), m_margins[kTop]->value(), m_margins[kRight]->value(),
                            m_margins[kBottom]->value());
    // The unit has to be the one the constructor asked the margins in, or they would change on
    // each pass through the dialog.
    return QPageLayout(size, orientation, margins, QPageLayout::Millimeter);
}

} // namespace desktop
