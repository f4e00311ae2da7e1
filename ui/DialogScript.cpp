#include "DialogScript.h"

#include <QDialog>

TDialogScript::TDialogScript()
{
    previous_ = SetDialogAnswerer([this](const DialogRequest& r) { return Answer(r); });
}

TDialogScript::~TDialogScript() { SetDialogAnswerer(std::move(previous_)); }

TDialogScript& TDialogScript::Then(int result) { return Then(DialogAnswer{result}); }

TDialogScript& TDialogScript::ThenPath(const QString& path) { return Then(DialogAnswer{mrOk, path}); }

TDialogScript& TDialogScript::ThenPaths(const QStringList& paths) { return Then(DialogAnswer{mrOk, QString(), paths}); }

TDialogScript& TDialogScript::Then(const DialogAnswer& answer)
{
    queue_.push_back(answer);
    return *this;
}

TDialogScript& TDialogScript::OnForm(const QString& name, std::function<int(QDialog&)> handler)
{
    forms_[name] = std::move(handler);
    return *this;
}

QStringList TDialogScript::Texts(DialogKind kind) const
{
    QStringList out;
    for (const auto& r : requests_)
        if (r.Kind == kind) out << (kind == DialogKind::Form ? r.Name : r.Text);
    return out;
}

int TDialogScript::Count(DialogKind kind) const
{
    int n = 0;
    for (const auto& r : requests_)
        if (r.Kind == kind) ++n;
    return n;
}

void TDialogScript::Clear()
{
    queue_.clear();
    requests_.clear();
    unanswered_ = 0;
}

DialogAnswer TDialogScript::Answer(const DialogRequest& request)
{
    requests_.push_back(request);
    if (request.Kind == DialogKind::Form && request.Form != nullptr) {
        const auto it = forms_.find(request.Name);
        if (it != forms_.end()) {
            auto handler = it->second; // the handler may add handlers
            return DialogAnswer{handler(*request.Form)};
        }
    }
    if (queue_.empty()) {
        ++unanswered_;
        return DialogAnswer{mrCancel};
    }
    DialogAnswer answer = queue_.front();
    queue_.pop_front();
    return answer;
}
