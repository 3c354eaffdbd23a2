// The text dialog ("Parametry textu", TextDg) as a form model: its controls from Glob.CurText and
// back, used by STYLE and EDITTEXT.
#pragma once
#include <string>
#include <vector>

#include "model/entities/par_text.h"
#include "platform/canvas.h"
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

// A face's family is offered only when it is stored and found again unchanged: Windows-1250 without
// loss, at most this many bytes (the clipboard reads 36 of the record's 37).
constexpr size_t MaxFaceFamilyBytes = 36;
bool FaceFamilyStorable(const std::string& family);

// One entry of the dialog's font list.
struct TTextDgFont {
  std::string Name;   // the value of EditFont (UTF-8): "KF01.SHP" or a family
  std::string Shown;  // as listed: a stroke font without ".SHP"
  bool Shp = false;
};
// The loaded stroke fonts and the storable installed faces, sorted by their shown names ignoring
// case.
std::vector<TTextDgFont> TextDgFonts();

// The stroke-font preview: what it writes (Windows-1250), "Text" for an empty text, with the
// accented Czech letters as plain ones when the font strokes "č" into no more polylines than "c"
// (it has no accents of its own).
std::string StrokePreviewText(const ParText& text);
// Paints the stroke-font preview of text into a width x height canvas: white, the preview text in
// red with a pen 2 pixels wide, capitals half the height high from (1, a quarter of the height),
// justified bottom left, without rotation or mirroring.
void PaintStrokePreview(const ParText& text, TCanvas& canvas, int width, int height);

// What each control of TextDg means, in the order of TextDgForm, for docs/DIALOGS.md.
struct TControlMeaning {
  const char* Control;
  const char* Meaning;
};
const std::vector<TControlMeaning>& TextDgMeanings();

// Shows the dialog for Glob.CurText, logging "Sys:TextDg Open", "Usr:ok" or "Usr:cancel" and
// "Sys:TextDg Close"; on OK the values are in Glob.CurText. True for OK.
bool RunTextDialog();
