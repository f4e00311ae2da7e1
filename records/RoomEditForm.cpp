/*
 * Builds the room edit dialog over its own room kind.
 */
#include "RoomEditForm.h"

#include "RoomKind.h"

TRoomEditForm::TRoomEditForm(QWidget* parent) : TRecordEditForm(std::make_unique<TRoomKind>(), parent) {}
