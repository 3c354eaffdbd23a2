// TEnText: the text entity (record kind 4), its layout in stroke fonts and system faces, its
// transforms and its conversion to polylines.
#pragma once
#include <cstdint>
#include <string>

#include "model/entities/par_text.h"
#include "model/geom/geometry.h"
#include "model/records/arena.h"
#include "model/state/main_vars.h"

// A font's kind follows its name: ending in ".SHP" (any case) it is a stroke font, else a face.
bool IsShpFontName(const std::string& name);
// Justify as the font's kind allows it: bit 7 set for a face, bits 5 and 6 only with it.
uint8_t JustifyForFont(const std::string& fontName, uint8_t justify);
// Whether texts can be made in the font: a loaded stroke font, or an installed face whose family
// is the name ignoring case (the name in Windows-1250; a substitute never counts).
bool FontAvailable(const std::string& fontName);
// A stroke-font text laid out from its Origin as Add lays it out (Base, envelope and frame), without
// a record: the dialog's preview.
void LayOutStrokeText(ParText& t);

// Every method works through Glob.CurText as the record's working copy: it reads the record into
// it, works on it and writes it back. A transform whose result would hold a number that is not
// finite is refused (false) and leaves the record and its outline group as they were. Address 0
// does nothing. Raw variants do the same without clearing the selected marks.
class TEnText {
 public:
  // The record's fields into paramText (its MeziRadky untouched); Glob.CurText into the record.
  void ReadParamText(Adr adresa, ParText& paramText) const;
  void WriteParamText(Adr adresa) const;

  // A text from Glob.CurText laid out and appended to the list on layer; 0, with nothing made, for
  // an empty text or one with blanks at both ends, and (logged "Err:") for a face that is not
  // installed or whose "E" has no height, a layout that is not finite, or a full arena.
  Adr Add(uint8_t layer, Adr& startAdr, Adr& endAdr, bool draw) const;
  // Lays the text out anew from Glob.CurText and puts the result in the record in place (list
  // links kept, the old outline group freed); clears its selected marks. False, the record as it
  // was, when Add would make nothing.
  bool EditTextParam(Adr adresa) const;

  void Envelope(Adr adresa, Osy& min, Osy& max) const;
  void ChangeLayer(Adr adresa, uint8_t layer) const;
  bool Move(Adr adresa, const Osy& rel) const;
  bool RawMove(Adr adresa, const Osy& rel) const;
  // A copy moved by rel, with its own outline group, appended to the list (saved flags 0); 0 when
  // refused.
  Adr Copy(Adr adresa, const Osy& rel, Adr& startAdr, Adr& endAdr) const;
  Adr CopyIdent(Adr adresa, Adr& startAdr, Adr& endAdr) const;
  bool Rotate(Adr adresa, const Osy& rotBase, Extended angle) const;
  bool RawRotate(Adr adresa, const Osy& rotBase, Extended angle) const;
  // scale must be positive.
  bool Scale(Adr adresa, const Osy& scBase, Extended scale) const;
  bool RawScale(Adr adresa, const Osy& scBase, Extended scale) const;
  // Height and width factor from the stretch (scale.x, scale.y) along the text's directions, then
  // laid out again; adr is the record (0 when refused).
  bool NpropScale(Adr adresa, const Osy& scBase, const Osy& scale, Adr& adr) const;
  bool Mirror(Adr adresa, const Osy& p1, const Osy& p2) const;
  bool RawMirror(Adr adresa, const Osy& p1, const Osy& p2) const;

  // The text's strokes (stroke fonts; pen-down points without a stroke left out) or a copy of its
  // outline polylines appended to the list; with erase the text is deleted from the drawing list.
  void Explode(Adr adresa, bool erase, Adr& startAdr, Adr& endAdr) const;
  // The total length of what Explode gives.
  Extended Length(Adr adresa) const;
  // The start of the first and the end of the last of those polylines; false when there are none.
  bool StartEndPt(Adr adresa, Osy& s, Osy& e) const;

  // The transforms by kind, as MainVars.TextHooks hands them on: move by a; rotate or scale about a
  // by value; mirror about a..b.
  bool Transform(Adr adresa, bool raw, TTextTransform kind, const Osy& a, const Osy& b, Extended value) const;
};

extern const TEnText EnText;

// Lets the model and the view reach the text entity (MainVars.TextHooks): drawing and hit-testing
// the strokes of SHP texts, transforms, stretching and ends of texts inside groups, texts exploded
// into the copies of shown or saved records.
void InstallTextHooks();
