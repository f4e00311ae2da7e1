#pragma once
// The description of one kind of school record for the common list and edit
// dialogs (TRecordForm, TRecordEditForm): captions, grid columns, entry fields
// and the switches that tell the kinds apart. A kind fills one of these in its
// constructor (see RecordKind.h); the dialogs read it and never look at the
// record type itself.

#include <string>
#include <vector>

#include "DataTypes.h"

// What an entry field holds; the dialogs build the widget from it.
enum class FieldKind {
    Text,       // a line edit
    ClassCombo, // an editable drop-down of class names; must name an existing class
    LevelCombo, // an editable drop-down of level names; must name an existing level
    Sex         // one letter, "E" or "K", chosen by typing it
};

struct FieldSpec {
    std::string objectName; // "Edit1", "ComboBox1" ...; tests and style sheets find the widget by it
    std::string label;      // caption beside the field
    FieldKind kind = FieldKind::Text;
    int maxTyped = 0;             // characters the user may type or paste (0: no limit)
    bool upperCase = true;        // typed and pasted letters through TurkishUpCase
    bool required = false;        // must hold text before Save (or OK) is enabled
    bool clearedAfterSave = true; // emptied after a new record was saved
};

struct ColumnSpec {
    int kind = 0;  // column kind of the grid view
    int width = 0; // pixels
};

struct RecordKindSpec {
    // List dialog.
    std::string objectName; // "LessonForm"
    std::string caption;    // "DERSLER"
    int width = 792, height = 571;
    std::string gridName;                 // "LessonGrid"
    int viewKind = 0;                     // grid view kind
    const gr_hd_Type* headings = nullptr; // heading table of the view (filled when data is loaded)
    std::vector<ColumnSpec> columns;
    int fontSize = 9;
    std::vector<FieldSpec> fields; // entry fields of the list dialog, in tab order
    std::string countLabel;        // object name of the label showing the record count; empty: none
    std::string searchName;        // object name of the incremental search field; empty: no search
    std::string dataButton;        // caption of the import button; empty: none
    std::vector<std::string> statusPanels;

    bool enterOpensEdit = true;       // Enter typed in the grid opens the edit dialog
    bool doubleClickOpensEdit = true; // a double-click in the grid opens the edit dialog
    bool movable = true;              // the arrow buttons move records
    bool closeSaves = true;           // closing the list dialog writes every data file

    std::string clashMessage; // shown when the uniqueness test refuses a record

    // Edit dialog.
    std::string editObjectName; // "LessonEditForm"
    std::string editCaption;    // "DERSLER - DÜZELT"
    int editWidth = 290, editHeight = 174;
    std::vector<FieldSpec> editFields;
};
