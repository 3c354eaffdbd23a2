// Post files: one machine dialect of NC programs as data ("POST/<name>.post" in the program folder).
#pragma once
#include <string>
#include <string_view>
#include <vector>

enum class TPostUnits { Mm, Inch, Micron };
// How an arc's centre is written: I J from the start, I J absolute, the radius R, or not at all
// (arcs become chords within the chord tolerance).
enum class TArcForm { IjRelative, IjAbsolute, Radius, None };
enum class TCommentStyle { Paren, Semicolon, None };

// Digits after the point; LeadingZero writes "0.5" rather than ".5"; AlwaysPoint writes a whole
// number as "10." (controls that read "X10" as 10 micrometres need it).
struct TNumberForm {
  int Decimals = 3;
  bool LeadingZero = true;
  bool AlwaysPoint = false;
};

// A block is the lines of one machine action, each a template whose placeholders the writer fills:
// {T} tool number, {D} correction number, {S} spindle speed, {P} dwell in seconds, {PMS} dwell in
// milliseconds, {F} feed, {NAME} tool name, {LAYER} layer number, {PROGRAM} program name. An empty
// block writes nothing (the machine lacks the action).
using TPostBlock = std::vector<std::string>;

struct TPost {
  std::string Name;  // the file name without ".post"
  std::string Title;
  std::string Extension = "nc";
  TPostUnits Units = TPostUnits::Mm;
  TNumberForm Axis;          // X Y Z I J R
  TNumberForm AxisA;         // the A axis, degrees
  TNumberForm Feed{0, true, false};
  bool LineNumbers = false;  // N words
  long LineStart = 10;
  long LineStep = 10;
  TCommentStyle Comment = TCommentStyle::Paren;
  TPostBlock Start, End, ToolChange, SpindleCw, SpindleCcw, SpindleOff, Dwell;
  TPostBlock CoolantMist, CoolantFlood, CoolantOff, LaserOn, LaserOff, AirOn, AirOff;
  TPostBlock FeedBlock;  // empty: F is a word of the motion block when it changes
  std::string Rapid = "G0", Linear = "G1", ArcCw = "G2", ArcCcw = "G3";
  TArcForm Arcs = TArcForm::IjRelative;
  long double ArcMaxAngle = 360;  // degrees per block
  bool HelicalArcs = true;
  long double ChordTolerance = 0.005L;  // mm
  bool FeedPerMinute = true;
  bool Modal = true;  // repeated motion words and unchanged axes are left out
  std::string AxisALetter;  // empty: no A axis
  std::string Tapping;      // the tapping cycle's word ("G63"), empty: none
};

// Millimetres to the post's length unit, and mm/s to its feed unit.
inline double PostUnitScale(const TPost& post) {
  return post.Units == TPostUnits::Inch ? 1 / 25.4 : post.Units == TPostUnits::Micron ? 1000 : 1;
}
inline double PostFeedScale(const TPost& post) { return PostUnitScale(post) * (post.FeedPerMinute ? 60 : 1); }

// Reads the lines of a post file ("key = value", "#" comments, blank lines). A block key may stand
// several times, one line of the block each; "none" leaves it empty. On an unknown key, a bad value
// or a missing "=" returns false with error "Err:Bad post file <file> line <n>: <reason>" and post
// as it was.
bool ParsePostLines(const std::string& file, const std::vector<std::string>& lines, TPost& post,
                    std::string& error);
// Reads path; the post's Name is the file name without its extension.
bool ReadPostFile(const std::string& path, TPost& post, std::string& error);

// The posts of the folder POST under the program folder that read well, by name; each refused
// file logs its "Err:" line and is not offered.
std::vector<TPost> LoadPosts(const std::string& programDir);
std::string PostFolder(const std::string& programDir);
