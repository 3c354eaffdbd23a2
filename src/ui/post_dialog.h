// The post dialog PostDg as a window: the posts to choose from in a list that may also be typed.
#pragma once
#include <QWidget>

#include "platform/ports.h"

bool ShowPostDialog(TDialogForm& form, QWidget* parent);
