// Number texts and number fields of the tool files and the tool editor.
#pragma once
#include <string>

#include "model/geom/geometry.h"

// The shortest general form, never with an exponent ("50", "0.5", "0.000001"): the TOOLS header's
// general values, .geo files and the editor's fields.
std::string GeneralFileNumText(Extended value);

// text parsed as a number expression and rounded (or truncated) to an int: false, value unchanged,
// when it does not parse or does not fit an int.
bool ParseIntRounded(const std::string& text, int& value);
bool ParseIntTruncated(const std::string& text, int& value);
