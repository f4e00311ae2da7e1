#pragma once
// Holder of a form that lives from its creation (at start or first use) to the
// end of the run. Its Free function deletes it while the application object
// still exists; a form still alive when that object has gone is left to the
// end of the process, since a widget cannot be deleted without it.

#include <QCoreApplication>

#include <memory>

struct TLateFormDeleter {
    template <class T>
    void operator()(T* form) const
    {
        if (QCoreApplication::instance() != nullptr) delete form;
    }
};

template <class T>
using TFormOwner = std::unique_ptr<T, TLateFormDeleter>;

// The form held by owner, created on first call; global names it.
template <class T>
T& CreateOwnedForm(TFormOwner<T>& owner, T*& global)
{
    if (!owner) {
        owner.reset(new T());
        global = owner.get();
    }
    return *owner;
}

template <class T>
void FreeOwnedForm(TFormOwner<T>& owner, T*& global)
{
    global = nullptr;
    owner.reset();
}
