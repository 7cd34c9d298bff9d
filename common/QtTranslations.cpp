/*
 * Keeps Qt's translator and the date language in step; at most one Russian translator is
 * installed, owned by a function-local static.
 */
#include "common/QtTranslations.h"

#include "common/DateText.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

bool SetQtLanguage(bool russian)
{
    static std::unique_ptr<QTranslator> installed;
    // Dates switch even when the Russian catalogue then fails to load.
    SetDateLanguage(russian);
    if (!russian) {
        if (installed)
            QCoreApplication::removeTranslator(installed.get());
        installed.reset();
        return true;
    }
    if (installed)
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}
