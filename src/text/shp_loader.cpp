// Reading SHP stroke-font files into the font table: one file, or a whole folder tree.
#include "text/shp_loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "model/state/log.h"
#include "platform/text_files.h"
#include "text/font_table.h"

namespace {

// Shape numbers of the Unicode characters a font may define, and the Windows-1250 code each is
// stored under.
struct TUnicodeShape {
  int Unicode;
  int Stored;
};
constexpr TUnicodeShape UnicodeShapes[] = {
    {269, 232}, {268, 200}, {271, 239}, {270, 207}, {283, 236},  {282, 204}, {328, 242},
    {327, 210}, {345, 248}, {344, 216}, {353, 154}, {352, 138},  {357, 157}, {356, 141},
    {367, 249}, {366, 217}, {382, 158}, {381, 142}, {8709, 164},
};

// A hostile file could report the same fault millions of times; the log keeps the first ones.
constexpr int MaxLoggedErrors = 20;
// Header numbers saturate here: far beyond every valid value, far below overflow.
constexpr int64_t HeaderNumberLimit = int64_t(1) << 40;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The part before the first comma; s keeps what follows it (empty when there is no comma).
std::string_view TakeField(std::string_view& s) {
  size_t comma = s.find(',');
  std::string_view field = s.substr(0, comma);
  s = comma == std::string_view::npos ? std::string_view() : s.substr(comma + 1);
  return field;
}

int DigitValue(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < base ? d : -1;
}

// A header field: hexadecimal when it starts with "0", else decimal with an optional "-".
bool ParseHeaderNumber(std::string_view field, int64_t& value) {
  field = Trim(field);
  bool negative = !field.empty() && field.front() == '-';
  if (negative) field.remove_prefix(1);
  if (field.empty()) return false;
  int base = field.front() == '0' && !negative ? 16 : 10;
  int64_t v = 0;
  for (char c : field) {
    int d = DigitValue(c, base);
    if (d < 0) return false;
    v = std::min(v * base + d, HeaderNumberLimit);
  }
  value = negative ? -v : v;
  return true;
}

// A data token: "-" for a negative value, then hexadecimal after a leading "0", else decimal;
// kept modulo 256 as it is read, so no digit string can overflow.
bool ParseDataByte(std::string_view token, uint8_t& byte) {
  bool negative = token.front() == '-';
  if (negative) token.remove_prefix(1);
  if (token.empty()) return false;
  int base = token.front() == '0' ? 16 : 10;
  unsigned v = 0;
  for (char c : token) {
    int d = DigitValue(c, base);
    if (d < 0) return false;
    v = (v * unsigned(base) + unsigned(d)) & 0xFFu;
  }
  byte = uint8_t(negative ? 256u - v : v);
  return true;
}

// Where the parse stands: the shape receiving data lines (-1 while lines are passed over).
struct TShpParse {
  const std::string& FontName;
  TFontSlot& Shapes;
  int Current = -1;
  size_t Written = 0;
  bool OverflowLogged = false;
  int Errors = 0;

  void Error(const std::string& shape, const std::string& what) {
    Errors++;
    if (Errors <= MaxLoggedErrors) Log("Err:Font " + FontName + " shape " + shape + ": " + what);
    if (Errors == MaxLoggedErrors + 1) Log("Err:Font " + FontName + ": further errors not logged");
  }
};

int StoredShapeNumber(int64_t number) {
  if (number < ShapeCount) return int(number);
  for (const TUnicodeShape& u : UnicodeShapes) {
    if (u.Unicode == number) return u.Stored;
  }
  return -1;
}

void StartShape(TShpParse& parse, std::string_view header) {
  parse.Current = -1;
  std::string_view rest = header;
  std::string_view numberField = Trim(TakeField(rest));
  std::string_view countField = TakeField(rest);
  const std::string shape = Cp1250ToUtf8(numberField.substr(0, 20));  // for the log
  int64_t number = 0, count = 0;
  if (!ParseHeaderNumber(numberField, number) || number < 0) {
    parse.Error(shape, "no valid shape number, shape skipped");
    return;
  }
  if (!ParseHeaderNumber(countField, count) || count < 0 || count > 0xFFFF) {
    parse.Error(shape, "byte count missing or outside 0..65535, shape skipped");
    return;
  }
  int stored = StoredShapeNumber(number);
  if (stored < 0) return;  // a character this program has no code for
  parse.Shapes.Len[stored] = uint16_t(count);
  parse.Shapes.Data[stored].assign(size_t(count) + ShapeSlack, 0);
  parse.Current = stored;
  parse.Written = 0;
  parse.OverflowLogged = false;
}

void StoreDataLine(TShpParse& parse, std::string_view line) {
  std::string cleaned;
  cleaned.reserve(line.size());
  for (char c : line) {
    if (c != '(' && c != ')') cleaned += c;
  }
  std::vector<uint8_t>& buffer = parse.Shapes.Data[parse.Current];
  std::string_view rest = cleaned;
  while (!rest.empty()) {
    std::string_view token = Trim(TakeField(rest));
    if (token.empty()) continue;  // "1,,2" and a trailing comma add nothing
    uint8_t byte = 0;
    if (!ParseDataByte(token, byte)) {
      std::string what = "\"";
      what.append(Cp1250ToUtf8(token.substr(0, 40))).append("\" is not a number, dropped");
      parse.Error(std::to_string(parse.Current), what);
      continue;
    }
    if (parse.Written < buffer.size()) {
      buffer[parse.Written++] = byte;
    } else if (!parse.OverflowLogged) {
      parse.OverflowLogged = true;
      parse.Error(std::to_string(parse.Current), "data beyond its byte count dropped");
    }
  }
}

bool HasShpExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".shp";
}

struct TDirId {
  dev_t Dev;
  ino_t Ino;
};

void LoadFontTree(const std::string& folder, int depth, std::vector<TDirId>& seen) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    Log("Err:Font folder not found (" + folder + ")");
    return;
  }
  for (const TDirId& id : seen) {
    if (id.Dev == info.st_dev && id.Ino == info.st_ino) return;  // reached again through a link
  }
  seen.push_back(TDirId{info.st_dev, info.st_ino});

  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    Log("Err:Font folder cannot be read (" + folder + ")");
    return;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code typeEc;
    if (it->is_directory(typeEc)) {
      if (depth < MaxFontDirDepth) LoadFontTree(it->path().string(), depth + 1, seen);
      continue;
    }
    if (!HasShpExtension(name)) continue;
    Log("Sys:Load SHP font (" + name + ")");
    LoadFont(folder, name);
  }
  if (ec) Log("Err:Font folder listing broken off (" + folder + ")");
}

}  // namespace

void ParseShpText(std::string_view text, const std::string& fontName, TFontSlot& shapes) {
  shapes.Data.assign(ShapeCount, {});
  shapes.Len.fill(0);
  TShpParse parse{fontName, shapes};
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.front() == '*') {
      StartShape(parse, line.substr(1));
    } else if (parse.Current >= 0) {
      StoreDataLine(parse, line);
    }
  }
}

bool ShpHeaderUsable(const TFontSlot& shapes) {
  return FontAbove(shapes) != 0;
}

bool LoadFont(const std::string& cesta, const std::string& jmeno) {
  const std::string slotName = FontSlotName(jmeno);
  TFontSlot* slot = ChooseFontSlot(slotName);
  if (slot == nullptr) {
    Log("Err:Font table full, " + jmeno + " not loaded");
    return false;
  }
  const std::string path = cesta.empty() || cesta.back() == '/' ? cesta + jmeno : cesta + "/" + jmeno;
  std::string bytes, error;
  if (!ReadFileBytes(path, bytes, MaxFontFileBytes, &error)) {
    Log("Err:Load SHP font FAILED, " + path + ": " + error);
    return false;
  }
  TFontSlot shapes;
  ParseShpText(bytes, jmeno, shapes);
  if (!ShpHeaderUsable(shapes)) {
    Log("Err:Font " + jmeno + " not loaded: shape 0 is missing or gives a capital height of 0");
    return false;
  }
  StoreShapes(*slot, slotName, shapes);
  return true;
}

void LoadFontDir(const std::string& folder) {
  std::vector<TDirId> seen;
  LoadFontTree(folder, 0, seen);
}
