// The text dialog ("Parametry textu", TextDg) as a form model: its controls from Glob.CurText and
// back, used by STYLE and EDITTEXT.
#pragma once
#include <string>
#include <vector>

#include "model/entities/par_text.h"
#include "platform/ports.h"

// The shown value of the text field when several texts are edited together.
constexpr const char* SeveralTexts = "? ruzny ?";
// A slant is kept strictly inside this many degrees either way.
constexpr double MaxSlantDegrees = 89;

// The controls with the values of text: EditText, EditFont (the name as stored), EditHeight,
// EditWidthFactor, EditAngle (slant in degrees for a stroke font, spacing in % for a face),
// EditRotate (degrees), ChBoxMirror, EditBetweenRows, EditInsertPointX/Y (below 1e-6 shown as "0"),
// RBtnJustify0..8, ChBoxBold, ChBoxItalic.
TDialogForm TextDgForm(const ParText& text);

// The form's values into text. A number that does not read, a height or width factor not above 0,
// or a slant outside (-89, 89) degrees keeps its value. The font's kind follows its name; Justify
// takes the first radio button that holds TRUE, the kind bit, and bold and italic for a face.
void ApplyTextDg(const TDialogForm& form, ParText& text);

// What each control of TextDg means, in the order of TextDgForm, for docs/DIALOGS.md.
struct TControlMeaning {
  const char* Control;
  const char* Meaning;
};
const std::vector<TControlMeaning>& TextDgMeanings();

// Shows the dialog for Glob.CurText, logging "Sys:TextDg Open", "Usr:ok" or "Usr:cancel" and
// "Sys:TextDg Close"; on OK the values are in Glob.CurText. True for OK.
bool RunTextDialog();
