#pragma once
// The old-format conversion as the user starts it from the main window's
// pop-up menu: it runs only when the data folder holds old files and the data
// set holds no record at all (so nothing is lost), and only after the user
// has agreed. The caller reloads all data afterwards.

// True when the conversion ran and everything was saved; how many exam records
// were mended is told to the user. A failure throws with nothing changed.
bool RunOldFormatConversion();
