/*
 * Checks a record kind's entry texts against its field specs. A missing text reads as empty, so a
 * list shorter than the specs can still fail a required field.
 */
#include "RecordKind.h"

bool TRecordKind::FieldsHold(const std::vector<FieldSpec>& fields, const FieldTexts& f)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& text = TextAt(f, i);
        switch (fields[i].kind) {
        case FieldKind::ClassCombo:
            // A class drop-down passes only when a lookup by its text returns a number above zero.
            if (QueryObj.FindClssByName(text) <= 0) return false;
            break;
        case FieldKind::LevelCombo:
            if (QueryObj.FindLevelByName(text) <= 0) return false;
            break;
        case FieldKind::Text:
        case FieldKind::Sex:
            if (fields[i].required && !HasText(text)) return false;
            break;
        }
    }
    return true;
}

const std::string& TRecordKind::TextAt(const FieldTexts& f, std::size_t i)
{
    static const std::string empty;
    return i < f.size() ? f[i] : empty;
}
