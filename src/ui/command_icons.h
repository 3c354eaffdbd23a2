// The commands' icons: the SVG drawings built into the program (resources/icons), drawn in the
// palette's text colour so that they read on light and dark themes, sharp at any scale.
#pragma once
#include <QIcon>
#include <string>

// The icon of a menu item by its name as MenuItem() takes it ("CIRCLE", "U-KROK+"); a null icon
// when none is drawn for it.
QIcon CommandIcon(const std::string& itemName);
