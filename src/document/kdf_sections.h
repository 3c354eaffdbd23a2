// The sections other subsystems keep in a drawing file, the hooks that write and read them, and the
// line scanning that every reader of a drawing file shares.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/state/main_vars.h"

// The sections in the order the writer puts them before OBJECTS.
enum class TKdfSection {
  Setup,      // SETUP..ENDSETUP, the settings
  Tools,      // TOOLS..ENDTOOLS, tools and general machining parameters
  CamOpList,  // CAMOPLIST..ENDCAMOPLIST, the CAM operation list
  Tech,       // TECH..ENDTECH, cutting conditions
  Plunges,    // PLUNGES..ENDPLUNGES, plunge strategies
  Outs        // OUTS..ENDOUTS, outputs (laser, coolant, air)
};

using TKdfSectionWriter = void (*)(bool pack, std::vector<std::string>& lines);
using TKdfSectionReader = void (*)(std::string_view file);

// A subsystem hands in its section's writer and reader at start-up (either may be null); a section
// nobody registered is simply not written, and not read.
void RegisterKdfSection(TKdfSection section, TKdfSectionWriter writer, TKdfSectionReader reader);

// Which sections a load should read besides the records.
struct TKdfReadFlags {
  bool Tools = false;
  bool Setup = false;
  bool Outs = false;
  bool Plunges = false;
  bool Tech = false;
  bool Ops = false;  // the CAM operations, and with them the records' operation links
};

// Appends the registered sections' lines in the written order; pack asks for their packed form.
void WriteKdfSections(bool pack, std::vector<std::string>& lines);
// Lets each registered reader that flags asks for scan the file: tools, settings, operations,
// cutting conditions, plunges, outputs.
void ReadKdfSections(std::string_view file, const TKdfReadFlags& flags);

// The next line of rest (up to LF, a CR before it dropped; the last line may lack its LF), which
// is removed from rest. False at the end.
bool NextKdfLine(std::string_view& rest, std::string_view& line);
// Without leading blanks (spaces, tabs and other control characters), or trailing ones.
std::string_view TrimLeftBlanks(std::string_view text);
std::string_view TrimRightBlanks(std::string_view text);
// ASCII letters upper-cased, as the keywords of the file are compared.
bool SameKeyword(std::string_view text, std::string_view upperKeyword);
