#pragma once

#include "platform/window/Ui.h"

#include <QDialog>

#include <vector>

class QPushButton;

namespace desktop {

struct HostTexts;

// The colour-settings dialog: one row per setting, its label and a swatch
// that opens Qt's colour chooser; OK keeps the colours chosen, Cancel
// leaves the settings as they came.
class ColorDialog : public QDialog {
public:
    ColorDialog(std::vector<platform::ColourSetting>& settings, const HostTexts& texts,
                 QWidget* parent);

    // The swatch of setting `index`, for tests.
    QPushButton* Swatch(std::size_t index) const { return m_swatches.at(index); }
    // The colour shown for setting `index`, 0x00BBGGRR.
    platform::ColorRef Chosen(std::size_t index) const { return m_chosen.at(index); }
    void Choose(std::size_t index, platform::ColorRef colour);

    void accept() override;

private:
    void Pick(std::size_t index);

    std::vector<platform::ColourSetting>& m_settings;
    std::vector<platform::ColorRef> m_chosen;
    std::vector<QPushButton*> m_swatches;
};

} // namespace desktop
