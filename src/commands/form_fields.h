// Reading and writing the fields of a dialog's form by control name.
#pragma once
#include <string>

#include "model/geom/geometry.h"
#include "platform/ports.h"

inline std::string FormFlag(bool on) {
  return on ? "TRUE" : "FALSE";
}

// A check box's or radio button's value: TRUE in any case.
inline bool TrueText(const std::string& value) {
  return UpCaseText(value) == "TRUE";
}

inline const std::string* FormValue(const TDialogForm& form, const std::string& control) {
  for (const TFormField& field : form.Fields)
    if (field.Control == control) return &field.Value;
  return nullptr;
}

// The control's text; empty when the form lacks it.
inline std::string FormText(const TDialogForm& form, const std::string& control) {
  const std::string* v = FormValue(form, control);
  return v != nullptr ? *v : std::string();
}

// The control's value into value; a control the form lacks keeps it.
inline void TakeFormValue(const TDialogForm& form, const std::string& control, std::string& value) {
  if (const std::string* v = FormValue(form, control)) value = *v;
}

// A check box's value into value (TRUE or not); a control the form lacks keeps it.
inline void TakeFormFlag(const TDialogForm& form, const std::string& control, bool& value) {
  if (const std::string* v = FormValue(form, control)) value = TrueText(*v);
}

// A field's number into value; false (value kept) when the form lacks it or it does not read.
inline bool TakeFormNumber(const TDialogForm& form, const std::string& control, Extended& value) {
  const std::string* text = FormValue(form, control);
  Extended read = 0;
  if (text == nullptr || !ParseNumber(*text, read)) return false;
  value = read;
  return true;
}

inline bool FormTrue(const TDialogForm& form, const std::string& control) {
  const std::string* v = FormValue(form, control);
  return v != nullptr && TrueText(*v);
}

