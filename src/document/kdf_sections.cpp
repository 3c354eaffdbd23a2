// The registry of the drawing file's sections and the line scanning shared by its readers.
#include "document/kdf_sections.h"

#include "model/state/state.h"

namespace {

// Each section has its own slot in MainVars.KdfSections, found by the enum's value.
TKdfSectionHooks& Hooks(TKdfSection section) {
  return MainVars.KdfSections[static_cast<size_t>(section)];
}

// A section that is asked for but has no registered reader is passed over without notice.
void ReadIf(bool wanted, TKdfSection section, std::string_view file) {
  if (wanted && Hooks(section).Read != nullptr) Hooks(section).Read(file);
}

// Blanks and control characters, as line starts and ends are trimmed.
bool IsBlank(char c) {
  // The unsigned cast keeps bytes from 0x80 up, such as accented letters, from counting as blanks.
  return static_cast<unsigned char>(c) <= ' ';
}

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

void RegisterKdfSection(TKdfSection section, TKdfSectionWriter writer, TKdfSectionReader reader) {
  // Registering a section again replaces its earlier writer and reader.
  Hooks(section) = TKdfSectionHooks{writer, reader};
}

void WriteKdfSections(bool pack, std::vector<std::string>& lines) {
  // Writers run in slot order, not in the order they were registered.
  for (const TKdfSectionHooks& hooks : MainVars.KdfSections) {
    if (hooks.Write != nullptr) hooks.Write(pack, lines);
  }
}

// Each reader gets the whole file, and they run in this fixed order.
void ReadKdfSections(std::string_view file, const TKdfReadFlags& flags) {
  ReadIf(flags.Tools, TKdfSection::Tools, file);
  ReadIf(flags.Setup, TKdfSection::Setup, file);
  ReadIf(flags.Ops, TKdfSection::CamOpList, file);
  ReadIf(flags.Tech, TKdfSection::Tech, file);
  ReadIf(flags.Plunges, TKdfSection::Plunges, file);
  ReadIf(flags.Outs, TKdfSection::Outs, file);
}

// For example, "A\r\nB\n" yields "A", then "B", then false: a final LF leaves no empty last line.
bool NextKdfLine(std::string_view& rest, std::string_view& line) {
  if (rest.empty()) return false;
  const size_t lf = rest.find('\n');
  line = rest.substr(0, lf);
  rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

std::string_view TrimLeftBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimRightBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The keyword must already be upper case, so "Objects" matches "OBJECTS".
bool SameKeyword(std::string_view text, std::string_view upperKeyword) {
  if (text.size() != upperKeyword.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (UpperAscii(text[i]) != upperKeyword[i]) return false;
  }
  return true;
}
