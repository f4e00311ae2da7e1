#include "StoredPath.h"

#include <string>

#include "Codepage1254.h"
#include "DialogSeam.h"

std::size_t StoredPathLength(const QString& path) { return Utf8ToCp1254(path.toStdString()).size(); }

QString StoredPathProblem(const QString& path, std::size_t capacity, const QString& what)
{
    const std::string utf8 = path.toStdString();
    const std::string stored = Utf8ToCp1254(utf8);
    if (stored.size() > capacity)
        return QStringLiteral("%1 kaydedilmedi: dosyanın yolu %2 karakter uzunluğunda, kayıt ise en çok %3 "
                              "karakterlik bir yol tutabilir. Dosyayı daha kısa yollu bir klasöre taşıyıp yeniden "
                              "seçin.\n%4")
            .arg(what)
            .arg(stored.size())
            .arg(capacity)
            .arg(path);
    if (Cp1254ToUtf8(stored) != utf8) {
        // The characters the code page lacks, each once, as the user sees them.
        QString missing;
        for (const char32_t cp : path.toStdU32String()) {
            const QString one = QString::fromUcs4(&cp, 1);
            if (Cp1254FromUnicode(cp) == '?' && cp != U'?' && !missing.contains(one)) missing += one;
        }
        return QStringLiteral("%1 kaydedilmedi: dosyanın yolunda kayıtların tutamadığı karakterler var (%2). "
                              "Dosyayı ya da klasörünü bu karakterler olmadan adlandırıp yeniden seçin.\n%3")
            .arg(what, missing, path);
    }
    return {};
}

bool PathFitsRecord(const QString& path, std::size_t capacity, const QString& what, const QString& caption)
{
    const QString problem = StoredPathProblem(path, capacity, what);
    if (problem.isEmpty()) return true;
    ShowMessageBox(problem, caption);
    return false;
}
