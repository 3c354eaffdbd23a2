// The clipboard port in the desktop program: the desktop's clipboard, shared with other programs.
#pragma once
#include "platform/ports.h"

class QtClipboard : public TClipboard {
 public:
  std::string Text() const override;
  void SetText(const std::string& text) override;
};
