#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

const char* const TranslatorName = "qtbase_tr";

} // namespace

bool LoadQtTranslations(QCoreApplication& app)
{
    if (app.findChild<QTranslator*>(QString::fromLatin1(TranslatorName), Qt::FindDirectChildrenOnly) != nullptr)
        return true;
    auto translator = std::make_unique<QTranslator>();
    translator->setObjectName(QString::fromLatin1(TranslatorName));
    if (!translator->load(QString::fromLatin1(TranslatorName), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    translator.release()->setParent(&app); // the application owns it from here on
    return true;
}
