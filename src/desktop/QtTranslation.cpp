/*
 * For language 0, loads Qt's Chinese catalogue and hooks it into the application; m_installed
 * stays false if either step fails, and the destructor then has nothing to take out.
 */
#include "desktop/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace desktop {

QtTranslation::QtTranslation(int interfaceLanguage)
{
    if (interfaceLanguage != 0)
        return;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    m_installed = m_translator.load(chinese, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(&m_translator);
}

QtTranslation::~QtTranslation()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}

} // namespace desktop
