#pragma once
// Answers the program's dialogs in advance, for tests: while a script lives,
// no dialog is shown; each request is recorded and answered from the script.
//
//     TDialogScript script;
//     script.Then(mrOk);                          // next question: OK
//     script.ThenPath("/tmp/x/liste.xlsx");       // next file chooser: this file
//     script.OnForm("LessonForm", [](QDialog& f) { ...; return mrOk; });
//     ... run the code ...
//     EXPECT_EQ(script.Texts(DialogKind::Warning), QStringList{"Kayıt bulunamadı."});
//
// Forms named in OnForm are answered by their handler every time (the form is
// not shown: a handler that wants its activation calls form.show(), acts, and
// closes it with done()); every other
// request takes the next queued answer. A request that finds nothing queued is
// answered Cancel (2) with no path and counted in Unanswered().

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "DialogSeam.h"

class TDialogScript {
public:
    TDialogScript();
    ~TDialogScript();
    TDialogScript(const TDialogScript&) = delete;
    TDialogScript& operator=(const TDialogScript&) = delete;

    TDialogScript& Then(int result);
    TDialogScript& ThenPath(const QString& path);
    TDialogScript& ThenPaths(const QStringList& paths);
    TDialogScript& Then(const DialogAnswer& answer);
    // The handler gets the form that would be shown and returns its ModalResult.
    TDialogScript& OnForm(const QString& name, std::function<int(QDialog&)> handler);

    const std::vector<DialogRequest>& Requests() const { return requests_; }
    // Texts of the requests of one kind, in order; for forms their object names.
    QStringList Texts(DialogKind kind) const;
    int Count(DialogKind kind) const;
    int Unanswered() const { return unanswered_; }
    int Pending() const { return static_cast<int>(queue_.size()); }
    void Clear();

private:
    DialogAnswer Answer(const DialogRequest& request);

    std::deque<DialogAnswer> queue_;
    std::map<QString, std::function<int(QDialog&)>> forms_;
    std::vector<DialogRequest> requests_;
    int unanswered_ = 0;
    DialogAnswerer previous_;
};
