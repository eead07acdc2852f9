/*
 * Lets the user edit a list of labelled colours, one swatch button to a row. Picks go into
 * m_chosen, a working copy that shares its index with the settings and the swatches, and Choose
 * keeps copy and button in step. Only accept writes the colours back, so Cancel leaves the
 * settings as they were.
 */
#include "desktop/ColorDialog.h"

#include "desktop/HostTexts.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace desktop {

namespace {

constexpr QSize kSwatchSize{64, 20};

QColor QColorOf(platform::ColorRef c)
{
    return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

platform::ColorRef ColorRefOf(const QColor& c)
{
    return platform::Rgb(c.red(), c.green(), c.blue());
}

} // namespace

ColorDialog::ColorDialog(std::vector<platform::ColourSetting>& settings, const HostTexts& texts,
                           QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(texts.colourCaption);
    auto* rows = new QFormLayout;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        auto* swatch = new QPushButton(this);
        swatch->setFixedSize(kSwatchSize);
        // Push buttons in a dialog are auto-default in Qt, so without this Enter could open a
        // colour picker instead of confirming.
        swatch->setAutoDefault(false);
        connect(swatch, &QPushButton::clicked, this, [this, i] { Pick(i); });
        rows->addRow(QString::fromStdString(settings[i].label), swatch);
        m_swatches.push_back(swatch);
        // The swatch and its colour are appended before Choose runs, since its at() calls throw
        // for an index not yet there. The mask keeps the low 24 bits.
        m_chosen.push_back(settings[i].colour & 0xFFFFFF);
        Choose(i, m_chosen.back());
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(texts.ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(texts.cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(buttons);
}

void ColorDialog::Choose(std::size_t index, platform::ColorRef colour)
{
    m_chosen.at(index) = colour & 0xFFFFFF;
    m_swatches.at(index)->setStyleSheet(
        QString("background-color: %1; border: 1px solid gray;").arg(QColorOf(colour).name()));
}

void ColorDialog::Pick(std::size_t index)
{
    const QColor picked = QColorDialog::getColor(QColorOf(m_chosen.at(index)), this,
                                                 QString::fromStdString(m_settings.at(index).label));
    // A cancelled picker returns an invalid colour, and the row then keeps the one it had.
    if (picked.isValid())
        Choose(index, ColorRefOf(picked));
}

void ColorDialog::accept()
{
    // Relies on the settings having as many entries as when the dialog was built; the list must
    // not grow while it is open.
    for (std::size_t i = 0; i < m_settings.size(); ++i)
        m_settings[i].colour = m_chosen[i];
    QDialog::accept();
}

} // namespace desktop
