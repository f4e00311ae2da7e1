#include "DialogSeam.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "FileDialogs.h"
#include "LogWriter.h"
#include "MessageBox.h"
#include "SaveFileDialog.h"

namespace {

DialogAnswerer& Answerer()
{
    static DialogAnswerer answerer;
    return answerer;
}

// Shown modally; the button clicked, Cancel when the box was closed without one.
QMessageBox::StandardButton RunMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    TMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    if (box.exec() == -1) return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

QString AppTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Pelorin") : name;
}

} // namespace

DialogAnswerer SetDialogAnswerer(DialogAnswerer answerer)
{
    DialogAnswerer previous = std::move(Answerer());
    Answerer() = std::move(answerer);
    return previous;
}

bool DialogAnswererSet() { return static_cast<bool>(Answerer()); }

DialogAnswer AnswerOrShow(const DialogRequest& request, const std::function<DialogAnswer()>& show)
{
    if (Answerer()) {
        // A copy, so an answerer that replaces itself while answering stays alive.
        const DialogAnswerer answerer = Answerer();
        return answerer(request);
    }
    return show();
}

int ShowModal(QDialog& form)
{
    DialogRequest request{DialogKind::Form, form.objectName(), form.windowTitle()};
    request.Form = &form;
    const DialogAnswer answer = AnswerOrShow(request, [&form] {
        const int r = form.exec();
        return DialogAnswer{r == QDialog::Rejected ? mrCancel : r};
    });
    LogFormClosed(form.windowTitle(), form.objectName());
    return answer.Result;
}

void LogFormClosed(const QString& caption, const QString& name)
{
    WriteLog("TMainForm", "appEvntCloseMsg", (caption + "(" + name + ") form is closed").toStdString());
}

void ShowMessageBox(const QString& text, const QString& caption)
{
    DialogRequest request{DialogKind::Message, "MessageBox", caption.isEmpty() ? AppTitle() : caption, text};
    AnswerOrShow(request, [&] {
        RunMessageBox(QMessageBox::Information, request.Caption, text, QMessageBox::Ok);
        return DialogAnswer{mrOk};
    });
}

QMessageBox::StandardButton AskMessageBox(const QString& text, const QString& caption,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton)
{
    DialogRequest request{DialogKind::Question, "MessageBox", caption.isEmpty() ? AppTitle() : caption, text};
    const DialogAnswer answer = AnswerOrShow(request, [&] {
        return DialogAnswer{RunMessageBox(QMessageBox::Question, request.Caption, text, buttons, defaultButton)};
    });
    return static_cast<QMessageBox::StandardButton>(answer.Result);
}

void ShowErrorBox(const QString& text, const QString& caption)
{
    DialogRequest request{DialogKind::Error, "ExceptionBox", caption.isEmpty() ? AppTitle() : caption, text};
    AnswerOrShow(request, [&] {
        RunMessageBox(QMessageBox::Critical, request.Caption, text, QMessageBox::Ok);
        return DialogAnswer{mrOk};
    });
}

QString QtFileFilter(const QString& filter)
{
    if (!filter.contains('|')) return filter;
    const QStringList parts = filter.split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(';', ' ');
        out << parts.at(i) + " (" + patterns + ")";
    }
    return out.join(";;");
}

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    DialogRequest request{DialogKind::OpenFile, "OpenDialog", caption, QString(), ExistingStartFolder(dir, false),
                          QtFileFilter(filter)};
    const DialogAnswer answer = AnswerOrShow(request, [&] {
        QFileDialog dialog(parent, caption, request.Directory, request.Filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        const QStringList paths = RunFileDialog(dialog);
        if (paths.isEmpty()) return DialogAnswer{mrCancel};
        return DialogAnswer{mrOk, paths.constFirst()};
    });
    return answer.Result == mrOk ? answer.Path : QString();
}

QStringList ChooseOpenFiles(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    DialogRequest request{DialogKind::OpenFiles,           "OpenDialog",        caption, QString(),
                          ExistingStartFolder(dir, false), QtFileFilter(filter)};
    const DialogAnswer answer = AnswerOrShow(request, [&] {
        QFileDialog dialog(parent, caption, request.Directory, request.Filter);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        const QStringList paths = RunFileDialog(dialog);
        return DialogAnswer{paths.isEmpty() ? mrCancel : mrOk, QString(), paths};
    });
    return answer.Result == mrOk ? answer.Paths : QStringList();
}

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                       const QString& defaultSuffix)
{
    DialogRequest request{DialogKind::SaveFile,           "SaveDialog",        caption, QString(),
                          ExistingStartFolder(dir, true), QtFileFilter(filter)};
    const DialogAnswer answer = AnswerOrShow(request, [&] {
        TSaveFileDialog dialog(parent, caption, request.Directory, request.Filter, defaultSuffix);
        const QStringList paths = RunFileDialog(dialog);
        if (paths.isEmpty()) return DialogAnswer{mrCancel};
        return DialogAnswer{mrOk, paths.constFirst()};
    });
    return answer.Result == mrOk ? answer.Path : QString();
}

QString ChooseDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    DialogRequest request{DialogKind::Directory, "FolderDialog", caption, QString(), ExistingStartFolder(dir, false)};
    const DialogAnswer answer = AnswerOrShow(request, [&] {
        QFileDialog dialog(parent, caption, request.Directory);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        const QStringList paths = RunFileDialog(dialog);
        if (paths.isEmpty()) return DialogAnswer{mrCancel};
        return DialogAnswer{mrOk, paths.constFirst()};
    });
    return answer.Result == mrOk ? answer.Path : QString();
}

bool OpenWithShell(const QString& pathOrUrl)
{
    DialogRequest request{DialogKind::OpenUrl, "Shell", QString(), pathOrUrl};
    const DialogAnswer answer = AnswerOrShow(request, [&] {
        QUrl url;
        if (pathOrUrl.contains("://")) {
            url = QUrl(pathOrUrl);
        } else if (pathOrUrl.startsWith("www.", Qt::CaseInsensitive)) {
            url = QUrl("https://" + pathOrUrl);
        } else {
            // Only an existing regular file is handed to the desktop, never a folder or a program name.
            const QFileInfo info(pathOrUrl);
            if (!info.exists() || !info.isFile()) return DialogAnswer{mrCancel};
            url = QUrl::fromLocalFile(info.absoluteFilePath());
        }
        return DialogAnswer{QDesktopServices::openUrl(url) ? mrOk : mrCancel};
    });
    return answer.Result == mrOk;
}
