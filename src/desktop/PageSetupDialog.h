#pragma once

#include <QDialog>
#include <QPageLayout>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace desktop {

struct HostTexts;

// "打印设置" for any printer, Qt's own PDF and print-to-file ones included
// (Qt's page-setup dialog serves only the system's printers): the paper
// size, the orientation and the four margins in millimetres. OK gives the
// page layout chosen; the printer is set from it by the caller.
class PageSetupDialog : public QDialog {
public:
    PageSetupDialog(const QPageLayout& layout, const HostTexts& texts, QWidget* parent);

    QPageLayout Layout() const;

    // The controls, for tests.
    QComboBox& PaperBox() const { return *m_paper; }
    QRadioButton& Landscape() const { return *m_landscape; }
    QDoubleSpinBox& Margin(int side) const { return *m_margins[side]; }
    enum Side { kLeft, kTop, kRight, kBottom, kSides };

private:
    QComboBox* m_paper;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QDoubleSpinBox* m_margins[kSides] = {};
};

} // namespace desktop
