#pragma once
// Every modal question the program puts to the user goes through here: the
// warning dialog, message boxes, the exception box, file and folder choosers,
// the modal showing of a form, and opening a file or web page with the desktop.
// When an answerer is set (tests), it answers instead and nothing is shown, so
// nothing ever waits in a modal loop that no one will close.
//
// Use these instead of exec(), QMessageBox, QFileDialog and QDesktopServices:
//     if (ShowModal(*LessonForm) == mrOk) ...        // any QDialog, ModalResult 1 or 2
//     if (AskWarning("Bu kayıt silinecek !")) ...     // WarningForm.h
//     const QString f = ChooseOpenFile(this, "Dosya Aç", dir, "Excel|*.xls;*.xlsx");
// A dialog of a kind not listed goes behind the seam with AnswerOrShow():
//     auto a = AnswerOrShow({DialogKind::Other, "FontDialog"}, [&] { ...show it...; return answer; });
// Tests answer in advance with TDialogScript (DialogScript.h).

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QDialog;
class QWidget;

// ModalResult of every form: 1 OK (data changed), 2 Cancel.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

enum class DialogKind {
    Warning,   // ShowWarning: a text with OK only
    Ask,       // AskWarning: OK (Result 1) or Cancel (2)
    Message,   // standard message box with OK
    Question,  // standard message box with buttons; Result is the QMessageBox::StandardButton
    Error,     // the application's exception box
    OpenFile,  // Result 1 and Path, or Result 2
    OpenFiles, // Result 1 and Paths
    SaveFile,  // Result 1 and Path
    Directory, // Result 1 and Path
    Form,      // a form shown modally; Result is its ModalResult
    OpenUrl,   // a file or web page handed to the desktop; Result 1 = opened
    Other,
};

struct DialogRequest {
    DialogRequest(DialogKind kind = DialogKind::Other, QString name = {}, QString caption = {}, QString text = {},
                  QString directory = {}, QString filter = {})
        : Kind(kind), Name(std::move(name)), Caption(std::move(caption)), Text(std::move(text)),
          Directory(std::move(directory)), Filter(std::move(filter))
    {}
    DialogKind Kind;
    QString Name;      // the form's object name, or the caller's name for the dialog
    QString Caption;   // window title
    QString Text;      // message, question or the path/address to open
    QString Directory; // starting folder of a chooser
    QString Filter;    // file filter of a chooser, Qt form
    QDialog* Form = nullptr;
};

struct DialogAnswer {
    DialogAnswer(int result = mrCancel, QString path = {}, QStringList paths = {})
        : Result(result), Path(std::move(path)), Paths(std::move(paths))
    {}
    int Result;
    QString Path;
    QStringList Paths;
};

using DialogAnswerer = std::function<DialogAnswer(const DialogRequest&)>;

// Sets the answerer (empty: dialogs are shown again). Returns the previous one.
DialogAnswerer SetDialogAnswerer(DialogAnswerer answerer);
bool DialogAnswererSet();

// The answerer's answer when one is set, otherwise the answer of show(), which shows the real dialog.
DialogAnswer AnswerOrShow(const DialogRequest& request, const std::function<DialogAnswer()>& show);

// Shows the form modally and returns its ModalResult (a plain rejected QDialog gives 2).
// Writes the "form is closed" log line when it has ended.
int ShowModal(QDialog& form);
// The "form is closed" log line, for forms shown modally by other means.
void LogFormClosed(const QString& caption, const QString& name);

void ShowMessageBox(const QString& text, const QString& caption = QString());
QMessageBox::StandardButton AskMessageBox(const QString& text, const QString& caption,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// The application's exception box; a window's own error box with its caption.
void ShowErrorBox(const QString& text, const QString& caption = QString());

// File choosers; the empty text when cancelled. Filters may be written "Name|*.a;*.b|Other|*.c" or in Qt's form.
QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QStringList ChooseOpenFiles(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
// The file has the type of the filter chosen: a name typed without its extension
// gets the chosen filter's. defaultSuffix ("xlsx") chooses the filter the dialog opens with.
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                       const QString& defaultSuffix = QString());
QString ChooseDirectory(QWidget* parent, const QString& caption, const QString& dir);

// Opens a web address, or an existing regular file, with the desktop. False when nothing was opened.
bool OpenWithShell(const QString& pathOrUrl);

// "Name|*.a;*.b|Other|*.c" to "Name (*.a *.b);;Other (*.c)"; a filter without "|" is returned as it is.
QString QtFileFilter(const QString& filter);
