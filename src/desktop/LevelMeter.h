#pragma once

#include "platform/window/Ui.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace desktop {

struct HostTexts;

// The input level on the status bar while a run reports one (the sound
// card): a bar from -60 to 0 dBFS, filled to the newest block's RMS with a
// mark at its peak, red once a sample reached full scale, and the two
// figures beside it. Hidden when there is no level to show.
class LevelMeter : public QWidget {
public:
    LevelMeter(const HostTexts& texts, QWidget* parent);

    void Show(const std::optional<platform::InputLevel>& level);
    // The figures as shown: empty while hidden.
    QString Text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const HostTexts& m_texts;
    std::optional<platform::InputLevel> m_level;
    QString m_text;
};

} // namespace desktop
