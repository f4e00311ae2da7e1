// Windows whole on a small screen: the file and folder choosers, their kind
// and date columns, the save dialog that writes the type chosen and asks before
// it replaces a file, and the message box that names a long folder. The test
// screen (offscreen: 800 x 800, with a frame of a few pixels around each window)
// is narrower than the widest of them would be; the tests that need a
// secretary's 1024 x 768 screen run again in a child given that screen
// (OnScreenOfSize).
// To look at them: PELORIN_DIALOGS_PNG=/tmp/dialogs ./gui_tests --gtest_filter='ScreenFit*'

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "DialogSeam.h"
#include "FileDialogs.h"
#include "MessageBox.h"
#include "SaveFileDialog.h"
#include "ScreenFit.h"
#include "VisualStyle.h"

namespace {

const QString ExcelFilter = QtFileFilter(QStringLiteral("Excel 2003|*.xls|Excel 2007 ve sonrası|*.xlsx"));

QRect ScreenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

std::string Text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

void SavePng(QWidget& window, const QString& name)
{
    const QByteArray folder = qgetenv("PELORIN_DIALOGS_PNG");
    if (folder.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// Runs inspect on the modal window that the call opens, then closes that window.
// The check is queued twice so that what the window does once shown has run.
void InspectModal(const std::function<void()>& call, const std::function<void(QWidget&)>& inspect)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                ADD_FAILURE() << "no modal window is active";
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible()) d->reject();
                return;
            }
            seen = true;
            inspect(*modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
    });
    call();
    EXPECT_TRUE(seen) << "no modal window was shown";
}

// True when this process shows a screen of that size. Otherwise the test that
// asks runs again in a child of this program whose offscreen screen has the
// size, its outcome counted here, and false is returned.
bool OnScreenOfSize(const QSize& size)
{
    if (QGuiApplication::primaryScreen()->geometry().size() == size) return true;
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString configPath = dir.filePath("screen.json");
    QFile config(configPath);
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    const QJsonObject screen{{"name", ""},
                             {"x", 0},
                             {"y", 0},
                             {"width", size.width()},
                             {"height", size.height()},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1.0}};
    config.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());
    config.close();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + configPath);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    EXPECT_TRUE(child.waitForFinished(-1)); // no time limit: the test's own one holds
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return false;
}

// ---- The frame kept inside the screen's free area ----------------------------

struct AreaCase {
    const char* name;
    QRect frame;
    QRect expected;
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class InsideAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(InsideAreaTest, TheFrameEndsInsideTheArea)
{
    const QRect area(0, 0, 1024, 740); // a 1024 x 768 screen with a task bar
    EXPECT_EQ(InsideArea(GetParam().frame, area), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenFit, InsideAreaTest,
    ::testing::Values(AreaCase{"Inside", QRect(100, 100, 600, 400), QRect(100, 100, 600, 400)},
                      AreaCase{"OffTheRight", QRect(0, 100, 1028, 400), QRect(0, 100, 1024, 400)},
                      AreaCase{"PastTheRightEdge", QRect(600, 100, 600, 400), QRect(424, 100, 600, 400)},
                      AreaCase{"AboveAndLeft", QRect(-30, -10, 600, 400), QRect(0, 0, 600, 400)},
                      AreaCase{"UnderTheTaskBar", QRect(100, 500, 600, 400), QRect(100, 340, 600, 400)},
                      AreaCase{"LargerThanTheArea", QRect(-5, -5, 1300, 900), QRect(0, 0, 1024, 740)}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

// ---- The choosers -----------------------------------------------------------

struct ChooserCase {
    const char* name;
    std::function<void(QWidget* parent, const QString& dir)> open;
};

void PrintTo(const ChooserCase& c, std::ostream* os) { *os << c.name; }

class ChooserOnScreenTest : public ::testing::TestWithParam<ChooserCase> {};

// The last column, the date, lies whole inside the list as the dialog shows it:
// no part of it behind the edge, nothing to scroll sideways to.
void ExpectDateColumnWhole(QTreeView& details, const char* how)
{
    QApplication::processEvents();
    const QHeaderView* header = details.header();
    constexpr int DateColumn = 3;
    ASSERT_FALSE(header->isSectionHidden(DateColumn)) << how;
    const int end = header->sectionViewportPosition(DateColumn) + header->sectionSize(DateColumn);
    EXPECT_LE(end, details.viewport()->width())
        << how << ": the date column ends at " << end << " in a list of " << details.viewport()->width();
    EXPECT_EQ(details.horizontalScrollBar()->maximum(), 0) << how;
    const QString date =
        QLocale::system().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
    EXPECT_GE(header->sectionSize(DateColumn), details.fontMetrics().horizontalAdvance(date)) << how;
}

TEST_P(ChooserOnScreenTest, TheChooserOpensWholeOnTheScreen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto inspect = [](const char* how) {
        return [how](QWidget& chooser) {
            ASSERT_NE(qobject_cast<QFileDialog*>(&chooser), nullptr);
            const QRect frame = chooser.frameGeometry();
            EXPECT_TRUE(ScreenArea().contains(frame))
                << how << ": frame " << Text(frame) << " on a screen of " << Text(ScreenArea());
            // Not a small box: the details show their columns beside room for the names.
            auto* details = chooser.findChild<QTreeView*>("treeView");
            ASSERT_NE(details, nullptr);
            const QHeaderView* header = details->header();
            EXPECT_GE(details->viewport()->width(),
                      header->sectionSize(1) + header->sectionSize(2) + header->sectionSize(3) + 150)
                << how;
            ExpectDateColumnWhole(*details, how);
            SavePng(chooser, QStringLiteral("chooser_") + GetParam().name);
        };
    };
    InspectModal([&] { GetParam().open(nullptr, dir.path()); }, inspect("alone"));
    // Over a window at the screen's right edge.
    QWidget owner;
    owner.setGeometry(ScreenArea().right() - 300, 40, 280, 200);
    owner.show();
    QApplication::processEvents();
    InspectModal([&] { GetParam().open(&owner, dir.path()); }, inspect("over a window"));
}

// The school secretary's screen: the same choosers at 1024 x 768, where they open
// 826 pixels wide.
TEST_P(ChooserOnScreenTest, TheDateColumnShowsWholeOnA1024x768Screen)
{
    if (!OnScreenOfSize({1024, 768})) return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    InspectModal([&] { GetParam().open(nullptr, dir.path()); },
                 [](QWidget& chooser) {
                     EXPECT_TRUE(ScreenArea().contains(chooser.frameGeometry())) << Text(chooser.frameGeometry());
                     auto* details = chooser.findChild<QTreeView*>("treeView");
                     ASSERT_NE(details, nullptr);
                     ExpectDateColumnWhole(*details, "at 1024 x 768");
                     SavePng(chooser, QStringLiteral("chooser_1024_") + GetParam().name);
                 });
}

INSTANTIATE_TEST_SUITE_P(
    ScreenFit, ChooserOnScreenTest,
    ::testing::Values(
        ChooserCase{"Open",
                    [](QWidget* p, const QString& d) { ChooseOpenFile(p, "Dosya Aç", d, "Excel|*.xls;*.xlsx"); }},
        ChooserCase{"OpenMany",
                    [](QWidget* p, const QString& d) { ChooseOpenFiles(p, "Dosya Aç", d, "Excel|*.xls;*.xlsx"); }},
        ChooserCase{"Save",
                    [](QWidget* p, const QString& d) {
                        ChooseSaveFile(p, "Kaydet", d, "Excel 2003|*.xls|Excel 2007 ve sonrası|*.xlsx", "xlsx");
                    }},
        ChooserCase{"Folder", [](QWidget* p, const QString& d) { ChooseDirectory(p, "Klasör", d); }}),
    [](const ::testing::TestParamInfo<ChooserCase>& info) { return std::string(info.param.name); });

// The width a text needs in a column of the details view to show whole.
int ColumnNeeds(const QTreeView& view, const QString& text) { return view.fontMetrics().horizontalAdvance(text) + 12; }

QString KindOf(const char* fileName)
{
    return QMimeDatabase().mimeTypeForFile(QString::fromUtf8(fileName), QMimeDatabase::MatchExtension).comment();
}

TEST(ScreenFit, TheKindColumnHoldsTheKindsOfTheFilters)
{
    QFileDialog dialog(nullptr, "Kaydet", QDir::tempPath(), ExcelFilter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* details = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(details, nullptr);
    details->header()->resizeSection(2, 40); // not the widths an earlier dialog left in Qt's settings
    FitFileDialog(dialog);
    for (const char* file : {"a.xls", "a.xlsx"}) {
        const QString kind = KindOf(file);
        ASSERT_FALSE(kind.isEmpty()) << file;
        EXPECT_GE(details->header()->sectionSize(2), ColumnNeeds(*details, kind))
            << kind.toStdString() << " in " << details->header()->sectionSize(2);
    }
}

TEST(ScreenFit, TheKindColumnHoldsTheKindsOfTheFolderListed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A kind no filter names, longer than the Excel kinds.
    QFile file(dir.filePath("şablon.xltx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFileDialog dialog(nullptr, "Aç", dir.path(), "Tümü (*)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    auto* details = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(details, nullptr);
    details->header()->resizeSection(2, 40);
    FitFileDialog(dialog);
    dialog.show();
    // A guard against a hang, not a measure: the folder is read in the background.
    for (int i = 0; i < 600 && loaded.isEmpty(); ++i) loaded.wait(100);
    ASSERT_FALSE(loaded.isEmpty());
    QApplication::processEvents();
    const QString kind = KindOf("a.xltx");
    EXPECT_GE(details->header()->sectionSize(2), ColumnNeeds(*details, kind)) << kind.toStdString();
    SavePng(dialog, "chooser_kinds");
}

// ---- The save dialog writes the type chosen ---------------------------------

struct TypedCase {
    const char* name;
    const char* typed;
    int filter; // 0 "Excel 2003", 1 "Excel 2007 ve sonrası", 2 "Tümü"
    const char* written;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class ChosenTypeTest : public ::testing::TestWithParam<TypedCase> {};

const QStringList Filters{"Excel 2003 (*.xls)", "Excel 2007 ve sonrası (*.xlsx)", "Tümü (*)"};

TEST_P(ChosenTypeTest, TheTypedNameGetsTheChosenFiltersExtension)
{
    const TypedCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("Belgeler"));
    EXPECT_EQ(TSaveFileDialog::NameWithChosenType(QString::fromUtf8(c.typed), Filters[c.filter], Filters, dir.path()),
              QString::fromUtf8(c.written));
}

INSTANTIATE_TEST_SUITE_P(ScreenFit, ChosenTypeTest,
                         ::testing::Values(TypedCase{"PlainNameAs2003", "sınav", 0, "sınav.xls"},
                                           TypedCase{"PlainNameAs2007", "sınav", 1, "sınav.xlsx"},
                                           TypedCase{"PointInTheName", "Takvim 1.Dönem", 0, "Takvim 1.Dönem.xls"},
                                           TypedCase{"PointAtTheEnd", "sınav.", 1, "sınav.xlsx"},
                                           TypedCase{"OtherExcelExtensionKept", "program.xls", 1, "program.xls"},
                                           TypedCase{"ExtensionInCapitalsKept", "PROGRAM.XLSX", 0, "PROGRAM.XLSX"},
                                           TypedCase{"WholePath", "/tmp/yeni/sınav", 0, "/tmp/yeni/sınav.xls"},
                                           TypedCase{"FolderEnteredNotNamed", "Belgeler", 1, "Belgeler"},
                                           TypedCase{"PatternLeft", "*.xls", 1, "*.xls"},
                                           TypedCase{"EmptyLeft", "", 1, ""},
                                           TypedCase{"FilterWithoutExtension", "sınav", 2, "sınav"}),
                         [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// The user's way through Qt's dialog: the filter chosen in its list, a name
// typed, "Kaydet" pressed.
QString SaveAs(TSaveFileDialog& dialog, int filter, const QString& typed)
{
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (types == nullptr || name == nullptr) return QStringLiteral("(no dialog)");
    if (filter >= 0) {
        types->setCurrentIndex(filter);
        emit types->activated(filter);
    }
    name->setText(typed);
    dialog.accept();
    return dialog.result() == QDialog::Accepted ? QFileInfo(dialog.selectedFiles().value(0)).fileName() : QString();
}

TEST(ScreenFit, TheSaveDialogOpensWithTheDefaultTypeAndWritesTheTypeChosen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        TSaveFileDialog dialog(nullptr, "Kaydet", dir.path(), ExcelFilter, "xlsx");
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(dialog.selectedNameFilter(), "Excel 2007 ve sonrası (*.xlsx)");
        EXPECT_EQ(SaveAs(dialog, -1, "sınav"), "sınav.xlsx");
    }
    const std::pair<int, const char*> chosen[] = {{0, "takvim.xls"}, {1, "takvim.xlsx"}};
    for (const auto& [filter, written] : chosen) {
        TSaveFileDialog dialog(nullptr, "Kaydet", dir.path(), ExcelFilter, "xlsx");
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(SaveAs(dialog, filter, "takvim"), QString::fromUtf8(written)) << filter;
    }
    // Chosen, changed back: the last choice counts.
    TSaveFileDialog dialog(nullptr, "Kaydet", dir.path(), ExcelFilter, "xlsx");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(1);
    emit types->activated(1);
    EXPECT_EQ(SaveAs(dialog, 0, "1.Dönem"), "1.Dönem.xls");
}

// ---- The question before a file is replaced ----------------------------------

// 174 characters without a blank or any other separator before the extension.
QString LongFileName()
{
    QString name;
    for (const char* word : {"Ortak",   "Yazılı",   "Sınavlar",     "Birinci",    "Dönem",    "Matematik", "Fizik",
                             "Kimya",   "Biyoloji", "Tarih",        "Coğrafya",   "Edebiyat", "Sınav",     "Kağıtları",
                             "Şubeler", "Salonlar", "Gözetmenler",  "Listeler",   "Onaylı",   "Kopya",     "Taslak",
                             "Son",     "Hali",     "Gönderilecek", "Arşivİkinci"})
        name += QString::fromUtf8(word);
    return name.left(169) + ".xlsx";
}

TEST(ScreenFit, TheReplaceQuestionShowsTheWholeNameOnA1024x768Screen)
{
    if (!OnScreenOfSize({1024, 768})) return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = LongFileName();
    ASSERT_EQ(name.size(), 174);
    QFile existing(QDir(dir.path()).filePath(name));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly)) << "the folder takes no name this long";
    existing.close();
    // Qt's own words, in its Turkish catalogue.
    const QString question = QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(name);
    // Answers the question that "Kaydet" asks, after looking at it.
    const auto answerWith = [&](QMessageBox::StandardButton answer) {
        QTimer::singleShot(0, [&, answer] {
            QTimer::singleShot(0, [&, answer] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box == nullptr) {
                    ADD_FAILURE() << "no question was asked";
                    return;
                }
                const QRect frame = box->frameGeometry();
                EXPECT_TRUE(ScreenArea().contains(frame))
                    << "frame " << Text(frame) << " on a screen of " << Text(ScreenArea());
                auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                EXPECT_NE(label, nullptr);
                if (label != nullptr) {
                    EXPECT_EQ(label->text().remove(QChar(0x200B)), question);
                    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "lines are cut";
                    EXPECT_LE(label->geometry().right(), box->rect().right());
                }
                EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
                SavePng(*box, "replace_question");
                box->button(answer)->click();
            });
        });
    };
    InspectModal(
        [&] { ChooseSaveFile(nullptr, "Kaydet", dir.path(), "Excel 2003|*.xls|Excel 2007 ve sonrası|*.xlsx", "xlsx"); },
        [&](QWidget& shown) {
            auto& chooser = static_cast<QFileDialog&>(shown);
            auto* edit = chooser.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            edit->setText(name);
            answerWith(QMessageBox::No);
            static_cast<QDialog&>(chooser).accept(); // as "Kaydet" does
            EXPECT_TRUE(chooser.isVisible()) << "no: the chooser stays open";
            answerWith(QMessageBox::Yes);
            static_cast<QDialog&>(chooser).accept(); // as "Kaydet" does
            EXPECT_EQ(chooser.result(), QDialog::Accepted) << "yes: the file is taken";
            EXPECT_EQ(chooser.selectedFiles().value(0), QDir(dir.path()).filePath(name));
        });
}

TEST(ScreenFit, QtsFileNotFoundMessageShowsTheWholeNameOnA1024x768Screen)
{
    if (!OnScreenOfSize({1024, 768})) return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = LongFileName(); // no such file in the folder
    const QString message =
        QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.").arg(name);
    InspectModal([&] { ChooseOpenFile(nullptr, "Dosya Aç", dir.path(), "Excel|*.xls;*.xlsx"); },
                 [&](QWidget& chooser) {
                     auto* edit = chooser.findChild<QLineEdit*>("fileNameEdit");
                     ASSERT_NE(edit, nullptr);
                     edit->setText(name);
                     InspectModal([&] { static_cast<QDialog&>(chooser).accept(); },
                                  [&](QWidget& box) {
                                      const QRect frame = box.frameGeometry();
                                      EXPECT_TRUE(ScreenArea().contains(frame))
                                          << "frame " << Text(frame) << " on a screen of " << Text(ScreenArea());
                                      auto* label = box.findChild<QLabel*>("qt_msgbox_label");
                                      ASSERT_NE(label, nullptr);
                                      EXPECT_EQ(label->text().remove(QChar(0x200B)), message);
                                      EXPECT_GE(label->height(), label->heightForWidth(label->width()));
                                      EXPECT_LE(label->geometry().right(), box.rect().right());
                                      SavePng(box, "file_not_found");
                                  });
                     EXPECT_TRUE(chooser.isVisible()) << "the chooser stays open";
                 });
}

// ---- A long folder in a message ---------------------------------------------

// 174 characters: a short start, then one name of 159 characters in which
// nothing but the underscores parts the words.
QString LongFolder()
{
    QString name;
    for (const char* word :
         {"Ortak", "Yazılı",    "Sınavlar", "2026",     "2027",        "Birinci",  "Dönem", "Matematik",
          "Fizik", "Kimya",     "Biyoloji", "Tarih",    "Coğrafya",    "Edebiyat", "Sınav", "Kağıtları",
          "PDF",   "Dosyaları", "Şubeler",  "Salonlar", "Gözetmenler", "Listeler", "Onaylı"})
        name += QString::fromUtf8(word) + "_";
    return ("/home/sekreter/" + name).left(174);
}

// The text with its break marks: it reads as given once they are taken out, and
// no stretch between two places to break holds more than the limit of characters
// (a character outside the basic plane, two halves, counts as one).
QString ExpectBreaksEveryRunLimit(const QString& text)
{
    const QString breakable = TMessageBox::Breakable(text);
    EXPECT_EQ(QString(breakable).remove(QChar(0x200B)), text);
    int run = 0;
    for (const QChar c : breakable) {
        if (c.isLowSurrogate()) continue;
        run = c.isSpace() || c == QChar(0x200B) ? 0 : run + 1;
        EXPECT_LE(run, TMessageBox::RunLimit) << text.toStdString();
    }
    return breakable;
}

TEST(ScreenFit, ALongRunMayBreakAndReadsAsGiven)
{
    const QString text = QStringLiteral("12 PDF dosyası \"%1\" klasörüne yazıldı.").arg(LongFolder());
    ExpectBreaksEveryRunLimit(text);
    // Short words and sentences are left as they are.
    for (const char* plain :
         {"Tamam", "12 PDF dosyası \"/tmp/kağıtlar\" klasörüne yazıldı.", "Öğrencilere Ders Atanması"})
        EXPECT_EQ(TMessageBox::Breakable(QString::fromUtf8(plain)), QString::fromUtf8(plain));
    // A run without any separator, whose 24th character lies outside the basic
    // plane: the forced break falls there, and never between its two halves.
    const QString wide = QString(23, QChar(0x00E7)) + QString::fromUtf8("😀😀😀") + QString(10, QChar(0x00E7));
    const QString marked = ExpectBreaksEveryRunLimit(wide);
    EXPECT_TRUE(marked.contains(QChar(0x200B))) << "no forced break in a run of 36 characters";
    for (qsizetype i = 1; i < marked.size(); ++i)
        if (marked.at(i) == QChar(0x200B)) {
            EXPECT_FALSE(marked.at(i - 1).isHighSurrogate()) << "a break inside a surrogate pair at " << i;
        }
}

TEST(ScreenFit, TheMessageWithALongFolderStaysOnTheScreenAndShowsItWhole)
{
    const QString text = QStringLiteral("12 PDF dosyası \"%1\" klasörüne yazıldı.").arg(LongFolder());
    TMessageBox box(QMessageBox::Information, "YAZDIR", text, QMessageBox::Ok);
    box.setStyleSheet(VisualStyleSheet());
    box.show();
    QApplication::processEvents();
    QApplication::processEvents();
    const QRect frame = box.frameGeometry();
    EXPECT_TRUE(ScreenArea().contains(frame)) << "frame " << Text(frame) << " on a screen of " << Text(ScreenArea());
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    // On one line the folder alone would be wider than the screen: the box has to break it.
    EXPECT_EQ(LongFolder().size(), 174);
    EXPECT_GT(label->fontMetrics().horizontalAdvance(LongFolder()), ScreenArea().width());
    EXPECT_EQ(label->text().remove(QChar(0x200B)), text);
    // The label is given the room its wrapped lines need: nothing is cut.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_LE(label->geometry().right(), box.rect().right());
    SavePng(box, "message_long_folder");
}

// A box whose text is short ("Tamam") is as wide as its title needs: the
// window manager does not cut the title to "SINAV ... YAZDIR".
TEST(ScreenFit, AShortMessageUnderALongTitleShowsTheTitleWhole)
{
    const QString title = QStringLiteral("SINAV KAĞITLARINI YAZDIR");
    const auto check = [&](QWidget& box) {
        EXPECT_EQ(box.windowTitle(), title);
        EXPECT_GE(box.width(), QFontMetrics(box.font()).horizontalAdvance(title) + TMessageBox::TitleBarExtra);
        EXPECT_TRUE(ScreenArea().contains(box.frameGeometry()));
        SavePng(box, "message_long_title");
    };
    InspectModal([&] { ShowMessageBox(QStringLiteral("Tamam"), title); }, check);
    InspectModal([&] { ShowErrorBox(QStringLiteral("Kağıt yazdırılamadı."), title); }, check);
}

TEST(ScreenFit, TheProgramsMessagesShowTheLongFolderOnTheScreen)
{
    const QString text = QStringLiteral("3 PDF dosyası \"%1\" klasörüne yazıldı.").arg(LongFolder());
    const auto check = [&](QWidget& box) {
        EXPECT_TRUE(ScreenArea().contains(box.frameGeometry()))
            << "frame " << Text(box.frameGeometry()) << " on a screen of " << Text(ScreenArea());
        auto* label = box.findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().remove(QChar(0x200B)), text);
    };
    InspectModal([&] { ShowMessageBox(text, "YAZDIR"); }, check);
    InspectModal([&] { ShowErrorBox(text); }, check);
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    InspectModal([&] { answer = AskMessageBox(text, "Soru", QMessageBox::Yes | QMessageBox::No); }, check);
    EXPECT_NE(answer, QMessageBox::Yes) << "closed without a click is no yes";
}

} // namespace
