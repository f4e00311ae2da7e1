#include "OldFormatRun.h"

#include "BusyCursor.h"
#include "IOFiles.h"
#include "OldFormat.h"
#include "WarningForm.h"

bool RunOldFormatConversion()
{
    if (!OldFilesExist()) {
        ShowWarning("Bu programın veri klasöründe eski biçimde dosya bulunamadı.");
        return false;
    }
    if (!DataSetEmpty()) {
        ShowWarning("Bu programda kayıtlar bulunduğundan eski biçimdeki dosyalar aktarılmadı. "
                    "Eski dosyalar yalnızca boş bir programa aktarılabilir.");
        return false;
    }
    if (!AskWarning("Eski biçimdeki dosyalar bu programa aktarılacak !")) return false;
    int mended = 0;
    {
        TBusyCursor busy;
        // All or nothing: a failure leaves the lists and files as they were.
        mended = ConvertOldDataSet();
    }
    if (mended > 0)
        ShowWarning(QStringLiteral("Eski sınav dosyasındaki bozuk değerler düzeltildi: %1 sınav kaydı onarıldı. "
                                   "Yerleri geçersiz olan öğrenciler yerleştirilmemiş olarak bırakıldı.")
                        .arg(mended));
    return true;
}
