// The text of NC programs in a post's dialect: numbers as integers of the last written digit, so
// that formatting costs a division or two per number rather than a general conversion.
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "exchange/nc_writer.h"

namespace {

constexpr double Pow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
constexpr int64_t IPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

int64_t Units(double value, int decimals) { return std::llround(value * Pow10[decimals]); }

void AppendUnsigned(std::string& out, uint64_t v) {
  char buf[24];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) out.push_back(buf[--n]);
}

// The number units / 10^decimals.
void AppendUnits(std::string& out, int64_t units, const TNumberForm& form) {
  if (units < 0) out.push_back('-');
  const uint64_t mag = units < 0 ? static_cast<uint64_t>(-units) : static_cast<uint64_t>(units);
  const uint64_t scale = static_cast<uint64_t>(IPow10[form.Decimals]);
  const uint64_t whole = mag / scale;
  uint64_t frac = mag % scale;
  if (frac == 0) {
    AppendUnsigned(out, whole);
    if (form.AlwaysPoint) out.push_back('.');
    return;
  }
  if (whole != 0 || form.LeadingZero) AppendUnsigned(out, whole);
  out.push_back('.');
  int digits = form.Decimals;
  while (frac % 10 == 0) {
    frac /= 10;
    --digits;
  }
  char buf[8];
  for (int i = digits - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  out.append(buf, static_cast<size_t>(digits));
}

// Czech letters without their accents, and nothing that could end a comment or a block.
std::string AsciiText(const std::string& text) {
  static const char* const from[] = {"á", "č", "ď", "é", "ě", "í", "ň", "ó", "ř", "š", "ť", "ú", "ů", "ý", "ž",
                                     "Á", "Č", "Ď", "É", "Ě", "Í", "Ň", "Ó", "Ř", "Š", "Ť", "Ú", "Ů", "Ý", "Ž"};
  static const char to[] = "acdeeinorstuuyzACDEEINORSTUUYZ";
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(c < 0x20 || c == '(' || c == ')' || c == 0x7f ? ' ' : static_cast<char>(c));
      ++i;
      continue;
    }
    size_t len = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
    char replacement = '?';
    for (size_t k = 0; k < sizeof(to) - 1; ++k)
      if (text.compare(i, len, from[k]) == 0) replacement = to[k];
    out.push_back(replacement);
    i += len;
  }
  return out;
}

class TFormatter {
 public:
  TFormatter(const TNcProgram& program, const TPost& post, const TToolArr& tools, bool zDownPlus, std::string& out)
      : Prog(program), Post(post), Tools(tools), Out(out), ZSign(zDownPlus ? -1 : 1) {
    Scale = PostUnitScale(post);
    FeedScale = PostFeedScale(post);
    LineNo = post.LineStart;
    Program = AsciiText(std::filesystem::path(program.FileName).stem().string());
  }

  void Run() {
    Block(Post.Start, 0, 0, 0);
    if (!Post.Title.empty()) Comment(Post.Title);
    for (const TNcMove& m : Prog.Moves) Action(m);
    Block(Post.End, 0, 0, 0);
  }

 private:
  const TNcProgram& Prog;
  const TPost& Post;
  const TToolArr& Tools;
  std::string& Out;
  double ZSign;
  double Scale = 1, FeedScale = 60;
  long LineNo = 10;
  std::string Program;
  std::string Line;
  const std::string* LastWord = nullptr;
  int64_t LastX = 0, LastY = 0, LastZ = 0, LastF = 0;
  bool KnownX = false, KnownY = false, KnownZ = false, KnownF = false;

  void Begin() {
    Line.clear();
    if (Post.LineNumbers) {
      Line.push_back('N');
      AppendUnsigned(Line, static_cast<uint64_t>(LineNo));
      Line.push_back(' ');
      LineNo += Post.LineStep;
    }
  }
  void End() {
    Out += Line;
    Out += "\r\n";
  }
  void Comment(const std::string& text) {
    if (Post.Comment == TCommentStyle::None) return;
    Begin();
    Line += Post.Comment == TCommentStyle::Paren ? "(" + AsciiText(text) + ")" : "; " + AsciiText(text);
    End();
  }

  int ToolNumber(int layer) const {
    const TTool& t = Tools[layer];
    return t.Tnum > 0 ? t.Tnum : layer;
  }

  // The block's lines with their placeholders filled.
  void Block(const TPostBlock& block, int layer, double s, double f) {
    for (const std::string& tpl : block) {
      Begin();
      for (size_t i = 0; i < tpl.size(); ++i) {
        const size_t close = tpl[i] == '{' ? tpl.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
          Line.push_back(tpl[i]);
          continue;
        }
        const std::string name = tpl.substr(i + 1, close - i - 1);
        i = close;
        const TTool& tool = Tools[layer >= 1 && layer <= ToolCount ? layer : 1];
        if (name == "T") AppendUnsigned(Line, static_cast<uint64_t>(ToolNumber(layer)));
        else if (name == "D") AppendUnsigned(Line, static_cast<uint64_t>(tool.Dnum > 0 ? tool.Dnum : ToolNumber(layer)));
        else if (name == "S") AppendUnsigned(Line, static_cast<uint64_t>(std::llround(std::max(0.0, s))));
        else if (name == "P") AppendUnits(Line, Units(f, 3), TNumberForm{3, true, Post.Axis.AlwaysPoint});
        else if (name == "PMS") AppendUnsigned(Line, static_cast<uint64_t>(std::llround(std::max(0.0, f * 1000))));
        else if (name == "F") AppendUnits(Line, Units(f * FeedScale, Post.Feed.Decimals), Post.Feed);
        else if (name == "NAME") Line += AsciiText(tool.JmNastroje);
        else if (name == "LAYER") AppendUnsigned(Line, static_cast<uint64_t>(layer));
        else if (name == "PROGRAM") Line += Program;
      }
      End();
    }
  }

  void Word(const std::string& word) {
    if (!Post.Modal || LastWord != &word) {
      Line += word;
      LastWord = &word;
    }
  }
  void Axis(char letter, double value, int64_t& last, bool& known) {
    const int64_t u = Units(value * Scale, Post.Axis.Decimals);
    if (Post.Modal && known && u == last) return;
    if (Line.size() > 0 && Line.back() != ' ') Line.push_back(' ');
    Line.push_back(letter);
    AppendUnits(Line, u, Post.Axis);
    last = u;
    known = true;
  }
  void Number(char letter, double value) {
    Line.push_back(' ');
    Line.push_back(letter);
    AppendUnits(Line, Units(value * Scale, Post.Axis.Decimals), Post.Axis);
  }
  // The feed as a word of this block, or as a block of its own before it.
  void FeedBefore(double f) {
    const int64_t u = Units(f * FeedScale, Post.Feed.Decimals);
    if (Post.FeedBlock.empty() || (KnownF && u == LastF)) return;
    Block(Post.FeedBlock, 0, 0, f);
    LastF = u;
    KnownF = true;
  }
  void FeedWord(double f) {
    const int64_t u = Units(f * FeedScale, Post.Feed.Decimals);
    if (!Post.FeedBlock.empty() || (Post.Modal && KnownF && u == LastF)) return;
    Line += " F";
    AppendUnits(Line, u, Post.Feed);
    LastF = u;
    KnownF = true;
  }

  void Motion(const TNcMove& m, const std::string& word, bool feed) {
    if (feed) FeedBefore(m.F);
    Begin();
    const size_t empty = Line.size();
    Word(word);
    const size_t words = Line.size();
    if (!m.ZOnly) {
      Axis('X', m.X, LastX, KnownX);
      Axis('Y', m.Y, LastY, KnownY);
    }
    Axis('Z', m.Z * ZSign, LastZ, KnownZ);
    if (m.Op == TNcOp::Arc) {
      if (Post.Arcs == TArcForm::Radius) {
        Number('R', std::hypot(m.I - m.X, m.J - m.Y));
      } else {
        const bool relative = Post.Arcs == TArcForm::IjRelative;
        Number('I', m.I - (relative ? StartX : 0));
        Number('J', m.J - (relative ? StartY : 0));
      }
    } else if (Line.size() == words) {
      Line.resize(empty);  // nothing moves: no block
      if (Post.LineNumbers) LineNo -= Post.LineStep;
      return;
    }
    if (feed) FeedWord(m.F);
    End();
  }

  double StartX = 0, StartY = 0;

  void Action(const TNcMove& m) {
    switch (m.Op) {
      case TNcOp::Rapid: Motion(m, Post.Rapid, false); break;
      case TNcOp::Feed: Motion(m, Post.Linear, true); break;
      case TNcOp::Arc: Motion(m, m.Ccw ? Post.ArcCcw : Post.ArcCw, true); break;
      case TNcOp::SpindleCw: Block(Post.SpindleCw, m.Layer, m.S, 0); break;
      case TNcOp::SpindleCcw: Block(Post.SpindleCcw, m.Layer, m.S, 0); break;
      case TNcOp::SpindleOff: Block(Post.SpindleOff, m.Layer, 0, 0); break;
      case TNcOp::Dwell: Block(Post.Dwell, m.Layer, 0, m.F); break;
      case TNcOp::CoolantMist: Block(Post.CoolantMist, m.Layer, 0, 0); break;
      case TNcOp::CoolantFlood: Block(Post.CoolantFlood, m.Layer, 0, 0); break;
      case TNcOp::CoolantOff: Block(Post.CoolantOff, m.Layer, 0, 0); break;
      case TNcOp::LaserOn: Block(Post.LaserOn, m.Layer, m.S, 0); break;
      case TNcOp::LaserOff: Block(Post.LaserOff, m.Layer, 0, 0); break;
      case TNcOp::AirOn: Block(Post.AirOn, m.Layer, 0, 0); break;
      case TNcOp::AirOff: Block(Post.AirOff, m.Layer, 0, 0); break;
      case TNcOp::ToolChange: Block(Post.ToolChange, m.Layer, 0, 0); break;
      case TNcOp::Comment: Comment(Prog.Texts[static_cast<size_t>(m.Text)]); break;
      case TNcOp::AxisA:
        Begin();
        Line += Post.Rapid + " " + Post.AxisALetter;
        AppendUnits(Line, Units(m.F, Post.AxisA.Decimals), Post.AxisA);
        End();
        LastWord = &Post.Rapid;
        break;
      case TNcOp::Tap: Tap(m); break;
    }
    if (m.Op == TNcOp::Rapid || m.Op == TNcOp::Feed || m.Op == TNcOp::Arc) {
      StartX = m.X;
      StartY = m.Y;
    }
  }

  // Down at the feed with the spindle forward, back up to the height in I with it reversed.
  void Tap(const TNcMove& m) {
    Begin();
    Line += Post.Tapping;
    Number('Z', m.Z * ZSign);
    Line += " F";
    AppendUnits(Line, Units(m.F * FeedScale, Post.Feed.Decimals), Post.Feed);
    End();
    Block(Post.SpindleCcw, m.Layer, m.S, 0);
    Begin();
    Line += Post.Tapping;
    Number('Z', m.I * ZSign);
    End();
    Block(Post.SpindleCw, m.Layer, m.S, 0);
    LastWord = nullptr;
    LastZ = Units(m.I * ZSign * Scale, Post.Axis.Decimals);
    KnownF = false;
  }
};

}  // namespace

void AppendNcNumber(std::string& out, double value, const TNumberForm& form) {
  AppendUnits(out, Units(value, form.Decimals), form);
}

void FormatNcProgram(const TNcProgram& program, const TPost& post, const TToolArr& tools, bool zDownPlus,
                     std::string& out) {
  TFormatter(program, post, tools, zDownPlus, out).Run();
}
