/*
 * The edit dialog of one class, laid out and filled from a TClssKind.
 */
#include "ClssEditForm.h"

#include "ClssKind.h"

TClssEditForm::TClssEditForm(QWidget* parent) : TRecordEditForm(std::make_unique<TClssKind>(), parent) {}
