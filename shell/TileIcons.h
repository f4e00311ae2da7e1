#pragma once
// The pictures of the main window's tiles and buttons, drawn at run time.

#include <QPixmap>

enum class TileIcon {
    Lessons,
    Classes,
    Students,
    Assignment,
    Teachers,
    Rooms,
    Exams,
    Seating,
    Backup,
    Programs,
    Maintenance,
    Options,
    Support,
    Contact,
    NetBackup,
    Exit,
    Logo,
};

QPixmap DrawTileIcon(TileIcon icon, int size);
