#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QFormLayout;
class QLineEdit;

namespace desktop {

struct HostTexts;

// "分析设置": the analyst's choice of analysis, field by field, as the
// module's options on one line ("--fft 4096 --hop 512 --window kaiser:8";
// empty for the classic analysis). An empty field is its default. OK hands
// the options to `take`, which answers why they are refused (the module's
// message), or nothing: a refused choice is shown and the dialog stays open.
class AnalysisChoiceDialog : public QDialog {
public:
    using Taker = std::function<QString(const QString& options)>;
    AnalysisChoiceDialog(const HostTexts& texts, const QString& options, Taker take, QWidget* parent);

    // The options the fields say, those away from their defaults only.
    QString Options() const;
    // Every field as the options say; a field they do not name is its default.
    void Show(const QString& options);

    void accept() override;

private:
    QComboBox* AddBox(QFormLayout& form, const QString& label, const char* option,
                      std::initializer_list<std::pair<const char*, QString>> entries);
    QLineEdit* AddLine(QFormLayout& form, const QString& label, const char* option);
    void ShowWindowParameter();

    const HostTexts& m_texts;
    Taker m_take;
    QComboBox* m_fft = nullptr;
    QLineEdit* m_frame = nullptr;
    QLineEdit* m_hop = nullptr;
    QComboBox* m_window = nullptr;
    QLineEdit* m_windowParameter = nullptr;
    QComboBox* m_scale = nullptr;
    QLineEdit* m_fmin = nullptr;
    QLineEdit* m_fmax = nullptr;
    QComboBox* m_level = nullptr;
    QComboBox* m_weighting = nullptr;
    QLineEdit* m_calibration = nullptr;
    QComboBox* m_profile = nullptr;
};

} // namespace desktop
