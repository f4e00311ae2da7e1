#pragma once
// How the file and folder choosers open: in a folder that exists, wide enough
// that the Turkish dates, sizes and kinds of Qt's own dialog show whole.

#include <QString>

class QFileDialog;

// The folder asked for when it exists, else its nearest existing parent, else
// the home folder. Empty stays empty (Qt then starts in the working folder).
// With fileNameAllowed, a proposed file name in an existing folder is kept.
QString ExistingStartFolder(const QString& dir, bool fileNameAllowed);

// Widens Qt's own dialog and its detail columns to their Turkish texts; a
// dialog of the desktop is left alone.
void FitFileDialog(QFileDialog& dialog);

// Shows the dialog modally; the chosen paths, empty when cancelled. Qt's own
// messages over it break long names and stay on the screen.
QStringList RunFileDialog(QFileDialog& dialog);
