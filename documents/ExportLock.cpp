/*
 * Sets the flag and disables only the controls that were enabled; the destructor re-enables
 * exactly those, skipping any destroyed since, through QPointer.
 */
#include "ExportLock.h"

TExportLock::TExportLock(bool& exporting, std::initializer_list<QWidget*> controls) : exporting_(exporting)
{
    exporting_ = true;
    for (QWidget* w : controls) {
        if (w == nullptr || !w->isEnabled()) continue;
        controls_.emplace_back(w);
        w->setEnabled(false);
    }
}

TExportLock::~TExportLock()
{
    for (const QPointer<QWidget>& w : controls_)
        if (w) w->setEnabled(true);
    exporting_ = false;
}
