/*
 * Each function builds its Turkish question or message text anew on every call; the ones given a
 * path put it on its own line after the message.
 */
#pragma once
// Questions and messages of the exam dialogs.

#include <QString>

namespace exam_texts {

inline QString DeleteRecord() { return QStringLiteral("Bu kayıt silinecek !"); }
inline QString DeleteStudentList() { return QStringLiteral("Öğrenci listesi silinecek !"); }
inline QString EntriesFull() { return QStringLiteral("Bir sınava en fazla 5000 öğrenci eklenebilir !"); }
inline QString RoomsFull() { return QStringLiteral("Bir sınava en fazla 100 salon eklenebilir !"); }
inline QString ExamsFull() { return QStringLiteral("En fazla 5000 sınav tanımlanabilir !"); }
// The two adjacent literals join into one string, and its "\n" splits the message over two lines.
inline QString NoExamNumberLeft()
{
    return QStringLiteral("Yeni sınava verilecek numara kalmadı, sınav eklenemedi !\n"
                          "Sınav dosyasındaki numaralar bozuk olabilir.");
}
inline QString ExamNumberInvalid() { return QStringLiteral("Sınav No bir tam sayı olmalıdır !"); }
// The path follows the message on a line of its own.
inline QString FileMissing(const QString& path) { return QStringLiteral("Dosya bulunamadı !\n") + path; }
// The explanation ends with "\n", so the path is shown on the next line.
inline QString FileNotOpened(const QString& path)
{
    return QStringLiteral("Dosya açılamadı: bilgisayarda bu türden dosyaları açan bir program tanımlı değil. "
                          "Dosyayı açabilecek bir program kurup yeniden deneyin.\n") +
           path;
}
inline QString SomeEntriesNotAdded()
{
    return QStringLiteral("Bazı sınavlar 5000 öğrenci sınırına ulaştığı için tüm eksik öğrenciler eklenemedi !");
}

} // namespace exam_texts
