#include "desktop/AnalysisChoiceDialog.h"

#include "desktop/HostTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace desktop {

namespace {

constexpr int kFewestPoints = 64;
constexpr int kMostPoints = 65536;
constexpr int kDefaultPoints = 1024;
// The windows of a parameter: "kaiser:8".
constexpr const char* kWindowsWithParameter[] = {"kaiser", "gauss", "tukey"};

bool TakesParameter(const QString& window)
{
    for (const char* name : kWindowsWithParameter)
        if (window == QLatin1String(name))
            return true;
    return false;
}

// The options' values by option ("--fft" -> "4096"); the calibration's file
// is the rest of the line, spaces and all, as the module writes it last.
QHash<QString, QString> ValuesOf(const QString& options)
{
    QHash<QString, QString> values;
    const QStringList words = options.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i + 1 < words.size(); i += 2) {
        if (words[i] == QLatin1String("--calibration")) {
            values.insert(words[i], words.mid(i + 1).join(QLatin1Char(' ')));
            break;
        }
        values.insert(words[i], words[i + 1]);
    }
    return values;
}

void Select(QComboBox& box, const QString& value)
{
    box.setCurrentIndex(std::max(0, box.findData(value)));
}

} // namespace

AnalysisChoiceDialog::AnalysisChoiceDialog(const HostTexts& texts, const QString& options, Taker take,
                                           QWidget* parent)
    : QDialog(parent), m_texts(texts), m_take(std::move(take))
{
    setWindowTitle(texts.analysisChoice);
    auto* form = new QFormLayout;

    m_fft = new QComboBox(this);
    m_fft->setObjectName(QStringLiteral("fft"));
    for (int n = kFewestPoints; n <= kMostPoints; n *= 2)
        m_fft->addItem(QString::number(n), QString::number(n));
    form->addRow(texts.choiceFft, m_fft);
    m_frame = AddLine(*form, texts.choiceFrame, "frame");
    m_hop = AddLine(*form, texts.choiceHop, "hop");

    m_window = AddBox(*form, texts.choiceWindow, "window",
                      {{"rect", texts.windowRect}, {"hann", texts.windowHann}, {"hamming", texts.windowHamming},
                       {"blackman", texts.windowBlackman}, {"blackman-harris", QStringLiteral("Blackman-Harris")},
                       {"flattop", QStringLiteral("Flat top")}, {"kaiser", QStringLiteral("Kaiser")},
                       {"gauss", QStringLiteral("Gauss")}, {"tukey", QStringLiteral("Tukey")}});
    m_windowParameter = AddLine(*form, texts.choiceWindowParameter, "windowParameter");
    m_windowParameter->setPlaceholderText(QString());
    connect(m_window, &QComboBox::currentIndexChanged, this, [this] { ShowWindowParameter(); });

    m_scale = AddBox(*form, texts.choiceScale, "scale",
                     {{"linear", QStringLiteral("linear")}, {"log", QStringLiteral("log")},
                      {"mel", QStringLiteral("mel")}, {"erb", QStringLiteral("ERB")}});
    m_fmin = AddLine(*form, texts.choiceFmin, "fmin");
    m_fmax = AddLine(*form, texts.choiceFmax, "fmax");
    m_level = AddBox(*form, texts.choiceLevel, "level",
                     {{"db", QStringLiteral("dB")}, {"dbfs", QStringLiteral("dBFS")}, {"psd", QStringLiteral("PSD")}});
    m_weighting = AddBox(*form, texts.choiceWeighting, "weighting",
                         {{"z", QStringLiteral("Z")}, {"a", QStringLiteral("A")}, {"c", QStringLiteral("C")}});

    m_calibration = new QLineEdit(this);
    m_calibration->setObjectName(QStringLiteral("calibration"));
    m_calibration->setPlaceholderText(texts.choiceDefault);
    auto* browse = new QPushButton(texts.choiceBrowse, this);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, m_texts.choiceCalibration, m_calibration->text());
        if (!file.isEmpty())
            m_calibration->setText(file);
    });
    auto* calibrationRow = new QHBoxLayout;
    calibrationRow->addWidget(m_calibration, 1);
    calibrationRow->addWidget(browse);
    form->addRow(texts.choiceCalibration, calibrationRow);

    m_profile = AddBox(*form, texts.choiceProfile, "profile",
                       {{"cursor", QStringLiteral("光标")}, {"mean", QStringLiteral("平均")}, {"max", QStringLiteral("最大")}});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(texts.ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(texts.cancel);
    QPushButton* defaults = buttons->addButton(texts.choiceDefaults, QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("defaults"));
    connect(defaults, &QPushButton::clicked, this, [this] { Show({}); });
    connect(buttons, &QDialogButtonBox::accepted, this, &AnalysisChoiceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    Show(options);
}

QComboBox* AnalysisChoiceDialog::AddBox(QFormLayout& form, const QString& label, const char* option,
                                        std::initializer_list<std::pair<const char*, QString>> entries)
{
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(option));
    for (const auto& [word, text] : entries)
        box->addItem(text, QLatin1String(word));
    form.addRow(label, box);
    return box;
}

QLineEdit* AnalysisChoiceDialog::AddLine(QFormLayout& form, const QString& label, const char* option)
{
    auto* line = new QLineEdit(this);
    line->setObjectName(QLatin1String(option));
    line->setPlaceholderText(m_texts.choiceDefault);
    form.addRow(label, line);
    return line;
}

void AnalysisChoiceDialog::ShowWindowParameter()
{
    m_windowParameter->setEnabled(TakesParameter(m_window->currentData().toString()));
}

QString AnalysisChoiceDialog::Options() const
{
    QStringList words;
    const auto add = [&](const char* option, const QString& value) {
        if (!value.isEmpty())
            words << QLatin1String(option) << value;
    };
    const QString fft = m_fft->currentData().toString();
    add("--fft", fft == QString::number(kDefaultPoints) ? QString() : fft);
    add("--frame", m_frame->text().trimmed());
    add("--hop", m_hop->text().trimmed());
    const QString window = m_window->currentData().toString();
    // A parameter left empty reaches the module as none, which says what it wants.
    add("--window", window == QLatin1String("rect") ? QString()
                    : TakesParameter(window)        ? window + QLatin1Char(':') + m_windowParameter->text().trimmed()
                                                    : window);
    const auto word = [](const QComboBox* box, const char* fallback) {
        const QString value = box->currentData().toString();
        return value == QLatin1String(fallback) ? QString() : value;
    };
    add("--scale", word(m_scale, "linear"));
    add("--fmin", m_fmin->text().trimmed());
    add("--fmax", m_fmax->text().trimmed());
    add("--level", word(m_level, "db"));
    add("--weighting", word(m_weighting, "z"));
    add("--profile", word(m_profile, "cursor"));
    add("--calibration", m_calibration->text().trimmed());
    return words.join(QLatin1Char(' '));
}

void AnalysisChoiceDialog::Show(const QString& options)
{
    const QHash<QString, QString> values = ValuesOf(options);
    Select(*m_fft, values.value(QStringLiteral("--fft"), QString::number(kDefaultPoints)));
    m_frame->setText(values.value(QStringLiteral("--frame")));
    m_hop->setText(values.value(QStringLiteral("--hop")));
    const QString window = values.value(QStringLiteral("--window"), QStringLiteral("rect"));
    Select(*m_window, window.section(QLatin1Char(':'), 0, 0));
    m_windowParameter->setText(window.section(QLatin1Char(':'), 1));
    ShowWindowParameter();
    Select(*m_scale, values.value(QStringLiteral("--scale")));
    m_fmin->setText(values.value(QStringLiteral("--fmin")));
    m_fmax->setText(values.value(QStringLiteral("--fmax")));
    Select(*m_level, values.value(QStringLiteral("--level")));
    Select(*m_weighting, values.value(QStringLiteral("--weighting")));
    m_calibration->setText(values.value(QStringLiteral("--calibration")));
    Select(*m_profile, values.value(QStringLiteral("--profile")));
}

void AnalysisChoiceDialog::accept()
{
    const QString problem = m_take(Options());
    if (!problem.isEmpty()) {
        QMessageBox::warning(this, m_texts.choiceRefused, problem);
        return;
    }
    QDialog::accept();
}

} // namespace desktop
