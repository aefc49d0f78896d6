// Qt's own texts (the buttons of message boxes, the file, print and page
// set-up dialogs) in Chinese, as the rest of the program speaks.
#pragma once

class QTranslator;

// Loads Qt's Simplified Chinese translation from Qt's translations folder into
// the translator and installs it in the application; false, with Qt's texts
// left in English, when the translation is not installed.
bool InstallQtTranslation(QTranslator& translator);

// Month and day names, dates in the file dialogs and the like in Chinese for
// every widget made afterwards. Numbers are no concern of it: the program
// writes and reads them itself, with a point, and the Chinese locale's decimal
// point is the point too.
void InstallChineseLocale();
