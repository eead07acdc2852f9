#pragma once

#include <QTranslator>

namespace desktop {

// Qt's own texts (the buttons of message boxes, the file, colour, page
// set-up and print dialogs) in the interface language: Qt's Chinese
// translations for language 0, Qt's English otherwise. Installed while the
// object lives.
class QtTranslation {
public:
    explicit QtTranslation(int interfaceLanguage);
    ~QtTranslation();
    QtTranslation(const QtTranslation&) = delete;
    QtTranslation& operator=(const QtTranslation&) = delete;

    // Whether Qt's translations were found and installed (always false for
    // English, which needs none).
    bool Installed() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace desktop
