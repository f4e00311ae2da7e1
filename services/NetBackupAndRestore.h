#pragma once
// Online backups: the data archive of the current data set uploaded under
// "<institution code>/<backup name>" in the backup bucket, restored from there
// or deleted. Every refusal and failure is told to the user through the
// warning dialog; a cancelled question ends quietly.

#include <QString>

#include <string>

class TStoreWorkView;

enum class TNetResult {
    Done,
    Failed,    // the user has been told why
    Cancelled, // the user said no; nothing to tell
};

// Deletes DataPath + "tmpNetBackup.txt" and "tmpNetBackup.Zip"; failures are logged only.
void DeleteTempFiles();

// The store's requests run off the window's thread (StoreWork.h), shown in view when one is
// given; a transfer ended with "İptal" ends as Cancelled, quietly.
// A backup uploads nothing unless the store has said whether the name exists.
TNetResult NetBackup(const std::string& code, const std::string& name, TStoreWorkView* view = nullptr);
// Replaces the data files only with a whole, sound archive, after a copy of the current
// ones has been kept in "yedekler"; the download is checked whole before that copy is
// taken. Every failure is told in one message that begins "Yedek geri alınamadı".
TNetResult NetRestore(const std::string& code, const std::string& name, TStoreWorkView* view = nullptr);
TNetResult DeleteNetBackup(const std::string& code, const std::string& name, TStoreWorkView* view = nullptr);

// What the online backup says when the store's key pair is not set: that it is not set up on
// this computer and whom to ask, in words for whoever sits at the desk.
QString NetBackupNotSetUpText();
// Logs where the key pair is set (the settings file's keys, the environment variables), then
// shows NetBackupNotSetUpText.
void ShowNetBackupNotSetUp();

// A backup name typed or pasted into the name field: a-z, A-Z, 0-9 and blanks; the Turkish
// letters become their plain ones; anything else is dropped.
QString FilterBackupName(const QString& text);

// Restores a data archive over the data files of the folder: checks the whole archive,
// then keeps a copy of the current files as an archive in the folder's "yedekler", then
// unpacks. Throws DataArchiveError.
void RestoreDataArchive(const std::string& folder, const std::string& archivePath);

// The file whose presence makes the online backup ask for the institution code: the
// executable's path, its name in lower case, ".exe" replaced by (or else followed by) ".ini".
std::string MarkerFileNameFor(const std::string& exePath);
