// The data sets, maintenance, support, information and unopened exam dialogs
// rendered offscreen with data in them: every caption, label and button text
// shows whole. To look at them:
//     PELORIN_DIALOGS_PNG=/tmp/dialogs ./gui_tests --gtest_filter='DialogsRender*'
// writes one PNG per dialog into that folder.

#include "SmallSchool.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <functional>
#include <memory>

#include "Communication.h"
#include "ExamDlgForm.h"
#include "MainFormFixture.h"
#include "MaintenanceForm.h"
#include "ProgForm.h"
#include "Reclam.h"
#include "Support.h"
#include "TableArForm.h"
#include "VersionForm.h"

namespace {

// Shows the main form and fills it with a small school plus two programs with long Turkish names,
// so that the dialogs render with data like a real school's.
class DialogsRender : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        Show();
        // ProgList's entries are copied out before BuildSmallSchool and appended to ProgList after
        // it, together with the two added names. Each added name takes the next number: with three
        // copied entries they get No 4 and 5.
        std::vector<ProgType> programs;
        for (const ProgType& p : ProgList) programs.push_back(p);
        BuildSmallSchool();
        for (const char* name : {"2024-2025 GÜZ DÖNEMİ", "BÜTÜNLEME SINAVLARI"}) {
            ProgType p{};
            p.No = static_cast<int>(programs.size()) + 1;
            p.Name.Set(name);
            programs.push_back(p);
        }
        // front() is the first copied entry, or the first added name when ProgList started empty;
        // the vector is never empty, because two names are always added.
        programs.front().Kurum_Kodu.Set("974512");
        for (const ProgType& p : programs) ProgList.Append(p);
        ProgList.Reindex();
        IO.SaveAll();
        FillGridHeadings();
    }

    // Shows the dialog, checks that every text fits its control, saves the picture when asked.
    void Look(QDialog& dialog, const char* file, const std::function<void()>& prepare = {})
    {
        // Events are processed once so the shown dialog lays out before prepare runs, and again
        // after it so the texts that prepare set are laid out before they are measured.
        dialog.show();
        QApplication::processEvents();
        if (prepare) prepare();
        QApplication::processEvents();
        // A button's text shows whole when the width its sizeHint asks for fits the width it got;
        // hidden buttons and buttons without text are skipped.
        for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->text().isEmpty()) continue;
            EXPECT_LE(b->sizeHint().width(), b->width()) << file << ": " << b->text().toStdString();
        }
        for (QLabel* l : dialog.findChildren<QLabel*>()) {
            // Word-wrapped labels are skipped because they fit by breaking lines; every other
            // label must fit one line of its font in both width and height.
            if (!l->isVisible() || l->text().isEmpty() || l->wordWrap()) continue;
            EXPECT_LE(l->sizeHint().width(), l->width()) << file << ": " << l->text().toStdString();
            EXPECT_LE(l->fontMetrics().height(), l->height()) << file << ": " << l->text().toStdString();
        }
        const QImage image = dialog.grab().toImage();
        EXPECT_FALSE(image.isNull());
        // A PNG is written only when the variable is set; mkpath creates the folder and any
        // missing parents first.
        const QByteArray dir = qgetenv("PELORIN_DIALOGS_PNG");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            image.save(QString::fromLocal8Bit(dir) + "/" + file + ".png");
        }
        dialog.hide();
    }
};

TEST_F(DialogsRender, EveryTextShowsWhole)
{
    // The program list dialog is checked twice: plain, then in insert mode with a long name typed
    // in.
    TProgForm prog;
    Look(prog, "programlar");
    Look(prog, "programlar_ekle", [&] {
        prog.btnInsertClick();
        prog.edtName->setText(QString::fromUtf8("YAZ OKULU İKİNCİ DÖNEM"));
    });
    TMaintenanceForm maintenance;
    Look(maintenance, "dosya_bakimi");
    TfrmSupport support;
    // IniPath points at a file under the fixture's Root().
    support.IniPath = QString::fromStdString(Root()) + "render_prop.ini";
    Look(support, "destek", [&] {
        support.edtYetkili->setText(QString::fromUtf8("Şükrü Çağlayan"));
        support.edtTelefon->setText("0 (216) 555 12 34");
        support.rcDesc->setPlainText(QString::fromUtf8("Öğrenci listesini Excel'den alırken hata veriyor."));
    });
    TfrmCommunication communication;
    Look(communication, "iletisim");
    // reklam, ExamNo and Ro are set before Look, so each dialog renders with them already in
    // place.
    TReclamForm reclam;
    reclam.reklam = "1";
    Look(reclam, "reklam");
    TVersionForm version;
    Look(version, "guncelleme");
    TExamDlgForm examDlg;
    Look(examDlg, "sinav_sec");
    TTableArForm tableAr;
    tableAr.ExamNo = 1;
    tableAr.Ro = 1;
    Look(tableAr, "salon_duzenle");
}

} // namespace
