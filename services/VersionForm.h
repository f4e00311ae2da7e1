#pragma once
// "GÜNCELLEME": tells that a new version of the program is on the maker's site.
// A click on the site or on "Programı indirmek için tıklayın" opens the
// download page and leaves the program the normal way, through the main
// window's closing, so all data are saved. No command opens it.

#include <functional>

#include "BaseForm.h"

class QLabel;
class QPushButton;

class TVersionForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TVersionForm(QWidget* parent = nullptr);

    QLabel* Label2; // the maker's site
    QLabel* lblDownload;
    QPushButton* CloseBtn;

    // Leaves the program; set by the start-up to close the main window.
    std::function<void()> QuitProgram;

    void Label2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TVersionForm* VersionForm;
