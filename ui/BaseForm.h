#pragma once
// Base of the program's dialogs: created once, shown modally with ShowModal()
// (DialogSeam.h) as often as needed, answering ModalResult 1 (OK) or 2 (Cancel).
//
//  - FormActivate runs each time the form is shown, never when a dialog that it
//    opened closes; it is guarded, so an exception there is logged and shown.
//  - With key preview on, FormKeyDown sees every key before the controls do
//    (F4 save, F7 delete, Enter, Esc ...); returning true swallows the key.
//  - The close box and Esc (when FormKeyDown does not take it) answer 2.
//  - FormClose runs whenever the form closes, by any means, and may change the result.
//  - Every line edit of the form is kept to one line (TUpperCaseInput::KeepAllOneLine).
//  - With SetEnterPressesFocusedButton, Enter (either key) presses the push or
//    tool button that has the focus, before FormKeyDown sees it.

#include <QDialog>

#include <functional>

class QAbstractButton;
class QKeyEvent;

class TBaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TBaseForm(QWidget* parent = nullptr);

    int ModalResult() const { return result(); }
    // Closes the modal form with this result.
    void SetModalResult(int result) { done(result); }

    // Fixed client area with a single border and only a close box.
    void SetClientSize(int width, int height);
    // The window's background in the dialogs' Windows silver.
    void FillSilver();
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    bool KeyPreview() const { return keyPreview_; }
    void SetEnterPressesFocusedButton(bool on) { enterPresses_ = on; }

    void done(int result) override;
    void reject() override;

protected:
    virtual void FormActivate() {}
    virtual bool FormKeyDown(QKeyEvent& /*event*/) { return false; }
    virtual int FormClose(int result) { return result; }
    // FormKeyDown of a dialog with OK and Cancel: Enter runs onOk while ok is enabled,
    // Esc runs onCancel; both keys are taken either way, every other key is left.
    static bool OkCancelKeyDown(const QKeyEvent& event, const QAbstractButton& ok, const std::function<void()>& onOk,
                                const std::function<void()>& onCancel);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchChildren();
    // Enter on a focused push or tool button of this form: the button is pressed.
    bool PressesButton(QObject* watched, const QKeyEvent& key);
    bool keyPreview_ = false;
    bool enterPresses_ = false;
    const QKeyEvent* previewed_ = nullptr; // the key being passed up from a control
};
