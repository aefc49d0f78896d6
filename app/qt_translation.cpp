/*
 * Turns Qt's own texts and the default locale to Chinese.
 */
#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslation(QTranslator& translator)
{
    // Chinese whatever the desktop's language: the program's own texts are.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    if (!translator.load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The application keeps only a pointer, so the translator must live as long as its texts are
    // wanted.
    return QCoreApplication::installTranslator(&translator);
}

void InstallChineseLocale() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
