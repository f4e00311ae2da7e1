#include "LevelEditForm.h"

#include "LevelKind.h"

TLevelEditForm::TLevelEditForm(QWidget* parent) : TRecordEditForm(std::make_unique<TLevelKind>(), parent) {}
