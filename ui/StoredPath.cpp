#include "StoredPath.h"

#include <QTextBoundaryFinder>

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
    // A letter written as a base letter and its mark is stored as the one letter,
    // which the path is found by again (ResolvePath).
    if (Cp1254ToUtf8(stored) != ComposeLettersUtf8(utf8)) {
        // The characters the code page lacks, each once, as the user sees them: a
        // letter with its marks whole, never a mark alone.
        QString missing;
        const QString seen = path.normalized(QString::NormalizationForm_C);
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, seen);
        for (qsizetype start = 0, end = graphemes.toNextBoundary(); end > start;
             start = end, end = graphemes.toNextBoundary()) {
            const QString one = seen.mid(start, end - start);
            const std::string text = one.toStdString();
            if (Cp1254ToUtf8(Utf8ToCp1254(text)) != ComposeLettersUtf8(text) && !missing.contains(one)) missing += one;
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
