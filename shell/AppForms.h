#pragma once
// Every window of the program is created once at start, in the order below,
// and lives until the main window has closed; the main window comes first.
// Each is held in a global named like its class without the "T" (MainForm,
// WarningForm, LessonForm ...) and shown modally with ShowModal().
//
// Adding a dialog of another layer:
//  1. In CreateAllForms, create it in its place of the start-up order with
//         Create<TLessonForm>(LessonForm);
//     (the global is declared in the dialog's own header).
//  2. In WireMainForm, give the tile, button or menu item that opens it an opener:
//         form.SetOpener("LessonPanel", [] { return ShowModal(*LessonForm); });
//     The main window does the rest (conditions, saving before, reloading after).

class TMainForm;
class TTableForm;

void CreateAllForms();
// Frees the windows in the reverse order of their creation.
void FreeAllForms();
// The openers of the main window's tiles, buttons and menu items.
void WireMainForm(TMainForm& form);
// The record dialogs' import buttons.
void WireImports();
// The workbench's "Yazdır": save all, then the print menu of its exam.
void WireWorkbenchPrint(TTableForm& workbench);
