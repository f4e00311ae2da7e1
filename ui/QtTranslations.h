#pragma once
// Qt's own texts in Turkish: the buttons of message boxes ("Tamam", "Evet",
// "Hayır", "İptal"), the file and folder dialogs ("Aç", "Kaydet", their labels)
// and the question before a file is replaced. Qt ships them in its "qtbase"
// catalogue of the system's translations folder.

class QCoreApplication;

// Installs the Turkish catalogue of Qt's texts on the application, once. False
// when the catalogue is not installed: Qt's texts then stay in English.
bool LoadQtTranslations(QCoreApplication& app);
