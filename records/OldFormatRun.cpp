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
    TBusyCursor busy;
    // Every old file is read before a list changes; a file that cannot be read stops here.
    ConvertOldFiles();
    ConvertOldExams();
    IO.SaveAll();
    return true;
}
