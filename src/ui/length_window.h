// The statistics window "Délky drah, předpokládané časy obrobení" over LenDg's grid StrGrid.
#pragma once
#include <string>
#include <vector>

class QWidget;

// Shows the rows modally (the first two as the fixed captions); true when closed by OK.
bool ShowLengthWindow(const std::string& title, const std::vector<std::vector<std::string>>& rows, QWidget* parent);
