#pragma once
// The program's one dialog for messages and confirmations, "UYARI".
//     ShowWarning(text)  a message with OK only
//     AskWarning(text)   OK or Cancel; true on OK (Enter), false on Cancel, Esc or the close box
// Dialogs that drove the form directly (text in, show, act on 1) call AskWarning:
// the Cancel button is always enabled outside ShowWarning.
// Both go through the dialog seam (kinds Warning and Ask), so tests answer them.

#include <QString>

#include <string>

#include "BaseForm.h"

class QTextEdit;
class QToolButton;

class TWarningForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TWarningForm(QWidget* parent = nullptr);

    QTextEdit* RichEdit1;
    QToolButton* OkBtn;
    QToolButton* CancelBtn;

    // Clears the message and puts the text in; CR, LF and CR LF start new lines.
    void SetText(const QString& text);
    QString Text() const;

    void OkBtnClick();
    void CancelBtnClick();

protected:
    bool FormKeyDown(QKeyEvent& event) override;
};

// Created with the other forms at start (or at first use); lives until FreeWarningForm.
extern TWarningForm* WarningForm;
TWarningForm& CreateWarningForm();
void FreeWarningForm();

void ShowWarning(const QString& text);
bool AskWarning(const QString& text);
inline void ShowWarning(const std::string& text) { ShowWarning(QString::fromStdString(text)); }
inline bool AskWarning(const std::string& text) { return AskWarning(QString::fromStdString(text)); }
inline void ShowWarning(const char* text) { ShowWarning(QString::fromUtf8(text)); }
inline bool AskWarning(const char* text) { return AskWarning(QString::fromUtf8(text)); }
