#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

const char* const QtCatalogue = "qtbase_tr";
const char* const OwnCatalogue = "pelorin_tr";

// Installs the named catalogue from the first folder that holds it; the
// application owns the translator.
bool Install(QCoreApplication& app, const QString& name, const QStringList& folders)
{
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) return true;
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        auto translator = std::make_unique<QTranslator>();
        translator->setObjectName(name);
        if (!translator->load(name, folder)) continue;
        if (!QCoreApplication::installTranslator(translator.get())) return false;
        translator.release()->setParent(&app); // the application owns it from here on
        return true;
    }
    return false;
}

QStringList OwnCatalogueFolders()
{
    QStringList folders{QCoreApplication::applicationDirPath()};
#ifdef PELORIN_BUILD_QM_DIR
    folders << QStringLiteral(PELORIN_BUILD_QM_DIR); // run from the build tree
#endif
    return folders;
}

} // namespace

bool LoadQtTranslations(QCoreApplication& app)
{
    const bool qt =
        Install(app, QString::fromLatin1(QtCatalogue), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    // Installed after Qt's, so it is asked first.
    const bool own = Install(app, QString::fromLatin1(OwnCatalogue), OwnCatalogueFolders());
    return qt && own;
}

void UseTurkishLocale()
{
    // Qt's file dialogs format dates and sizes with the system's locale, which
    // Qt reads from the environment once, on first use. It reads Turkish here,
    // and the environment is put back at once: the C library is set from the
    // user's own environment (UseProgramLocale), and programs started later
    // keep the user's settings.
    const bool had = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray old = qgetenv("LC_ALL");
    qputenv("LC_ALL", QByteArrayLiteral("tr_TR.UTF-8"));
    (void)QLocale::system();
    if (had)
        qputenv("LC_ALL", old);
    else
        qunsetenv("LC_ALL");

    QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Numbers show as typed: a school number 1234 never reads "1.234".
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(turkish);
}
