#pragma once
// Qt's own texts and formats in Turkish, whatever the machine's language.
//
// Texts: the buttons of message boxes ("Tamam", "Evet", "Hayır", "İptal"), the
// file and folder dialogs ("Aç", "Kaydet", their labels) and the question before
// a file is replaced come from Qt's "qtbase" catalogue in the system's
// translations folder; the few that it lacks (the kinds in the file dialogs'
// "Tür" column: "Klasör", "Sürücü") from the program's own catalogue
// "pelorin_tr.qm" beside the executable.
//
// Formats: dates, times and sizes as in Turkey ("14.12.2026 09:30", "12 KB"),
// also in Qt's own views that follow the system's locale (the file dialogs).

class QCoreApplication;

// Installs both catalogues on the application, once each. False when one of
// them is not installed: those of Qt's texts then stay in English.
bool LoadQtTranslations(QCoreApplication& app);

// Makes Turkish the locale of every format Qt writes. Call it first in main,
// before the application object exists: Qt reads the system's locale once,
// when the application starts. The C library and the programs started later
// keep the user's own settings.
void UseTurkishLocale();
