// The CAMOPLIST section and the adoption of the records' operation links.
#include "cam/op_sections.h"

#include "cam/op_list.h"
#include "cam/tool_numbers.h"
#include "document/kdf_sections.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

TOpList& Ops() { return MainVars.OpList; }

constexpr int OpParCount = 25;

std::string BoolWord(bool value) { return value ? "TRUE" : "FALSE"; }

std::string OpParLine(const TCamOp& op) {
  const std::vector<std::string> values = {
      BoolWord(op.Inside), BoolWord(op.Outside), BoolWord(op.Revers), BoolWord(op.Sousledne),
      BoolWord(op.TgIn), BoolWord(op.TgOut), GeneralFileNumText(op.TgUhel), GeneralFileNumText(op.TgPolomer),
      GeneralFileNumText(op.Pridavek), BoolWord(op.Fillet), BoolWord(op.Corner3D),
      GeneralFileNumText(op.Corner3DUhel), std::to_string(op.FillType), std::to_string(op.Strategy),
      GeneralFileNumText(op.ThinError), GeneralFileNumText(op.AllError), BoolWord(op.Crossing),
      GeneralFileNumText(op.MFillUhel), GeneralFileNumText(op.MFillPresah), GeneralFileNumText(op.MfillPridavek),
      GeneralFileNumText(op.RFillUhel), GeneralFileNumText(op.RFillPresah), GeneralFileNumText(op.RFillPridavek),
      GeneralFileNumText(op.Depth), std::to_string(op.EdgeMode)};
  std::string line = "  OpPar=";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += ';';
    line += values[i];
  }
  return line;
}

// ---- Reading ----

void ReadReal(std::string_view text, Extended& field) {
  Extended v = 0;
  if (ParseNumber(std::string(text), v)) field = v;
}
void ReadInt(std::string_view text, int& field) { ParseIntTruncated(std::string(text), field); }
void ReadByte(std::string_view text, uint8_t& field) {
  int v = 0;
  if (ParseIntTruncated(std::string(text), v) && v >= 0 && v <= 255) field = static_cast<uint8_t>(v);
}
void ReadBool(std::string_view text, bool& field) { field = SameKeyword(TrimRightBlanks(text), "TRUE"); }

// The 25 values of "OpPar=" in their order; false when the line ends before the last one.
bool ReadOpPar(std::string_view rest, TCamOp& op) {
  for (int i = 0; i < OpParCount; ++i) {
    std::string_view value = rest;
    if (i < OpParCount - 1) {
      const size_t semicolon = rest.find(';');
      if (semicolon == std::string_view::npos) return false;
      value = rest.substr(0, semicolon);
      rest.remove_prefix(semicolon + 1);
    }
    switch (i) {
      case 0: ReadBool(value, op.Inside); break;
      case 1: ReadBool(value, op.Outside); break;
      case 2: ReadBool(value, op.Revers); break;
      case 3: ReadBool(value, op.Sousledne); break;
      case 4: ReadBool(value, op.TgIn); break;
      case 5: ReadBool(value, op.TgOut); break;
      case 6: ReadReal(value, op.TgUhel); break;
      case 7: ReadReal(value, op.TgPolomer); break;
      case 8: ReadReal(value, op.Pridavek); break;
      case 9: ReadBool(value, op.Fillet); break;
      case 10: ReadBool(value, op.Corner3D); break;
      case 11: ReadReal(value, op.Corner3DUhel); break;
      case 12: ReadByte(value, op.FillType); break;
      case 13: ReadByte(value, op.Strategy); break;
      case 14: ReadReal(value, op.ThinError); break;
      case 15: ReadReal(value, op.AllError); break;
      case 16: ReadBool(value, op.Crossing); break;
      case 17: ReadReal(value, op.MFillUhel); break;
      case 18: ReadReal(value, op.MFillPresah); break;
      case 19: ReadReal(value, op.MfillPridavek); break;
      case 20: ReadReal(value, op.RFillUhel); break;
      case 21: ReadReal(value, op.RFillPresah); break;
      case 22: ReadReal(value, op.RFillPridavek); break;
      case 23: ReadReal(value, op.Depth); break;
      default: ReadByte(value, op.EdgeMode); break;
    }
  }
  return true;
}

// Why a complete record cannot be taken; empty when it can.
std::string OutOfBounds(const TCamOp& op, int index) {
  if (op.OpType < 1 || op.OpType > OpTypeCount) return "OpType:" + std::to_string(op.OpType);
  if (op.La1 < 1 || op.La1 > ToolCount) return "OpLa1:" + std::to_string(op.La1);
  if (op.La2 < 0 || op.La2 > ToolCount) return "OpLa2:" + std::to_string(op.La2);
  if (op.MasterOp != -1 && (op.MasterOp < 0 || op.MasterOp >= index)) return "OpMID:" + std::to_string(op.MasterOp);
  return "";
}

// Reads the records after "CAMOPLIST" up to "ENDCAMOPLIST", the end of the file, or the first
// record that cannot be taken.
void ReadRecords(std::string_view rest) {
  std::string_view line;
  while (NextKdfLine(rest, line)) {
    line = TrimLeftBlanks(line);
    if (SameKeyword(TrimRightBlanks(line), "ENDCAMOPLIST")) return;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (Ops().CamCnt >= MaxCamOps) {
      Log("Err:Load Ops, more than " + std::to_string(MaxCamOps) + " operations, the rest not read");
      return;
    }
    const std::string_view key = TrimRightBlanks(line.substr(0, eq));
    const std::string_view value = line.substr(eq + 1);
    TCamOp& op = Ops().Cam[Ops().CamCnt];
    if (SameKeyword(key, "OPNAME")) {
      op.Name = Cp1250ToUtf8(value);
    } else if (SameKeyword(key, "OPSTATUS")) {
      ReadByte(value, op.Status);
    } else if (SameKeyword(key, "OPMID")) {
      ReadInt(value, op.MasterOp);
    } else if (SameKeyword(key, "OPTYPE")) {
      ReadInt(value, op.OpType);
    } else if (SameKeyword(key, "OPLA1")) {
      ReadInt(value, op.La1);
    } else if (SameKeyword(key, "OPLA2")) {
      ReadInt(value, op.La2);
    } else if (SameKeyword(key, "OPPAR")) {
      const bool whole = ReadOpPar(value, op);
      const std::string bad = whole ? OutOfBounds(op, Ops().CamCnt) : "OpPar cut short";
      if (!bad.empty()) {
        Log("Err:Load Ops, operation " + std::to_string(Ops().CamCnt) + " not read (" + bad + "), the rest not read");
        op = TCamOp{};
        return;
      }
      op.TID = Glob.Tool[op.La1].TID;
      ++Ops().CamCnt;
    }
  }
  // A section without its end: the record being read is not taken.
  if (Ops().CamCnt < MaxCamOps) Ops().Cam[Ops().CamCnt] = TCamOp{};
}

}  // namespace

void WriteCamOpListSection(bool /*pack*/, std::vector<std::string>& lines) {
  if (Ops().CamCnt == 0) return;
  Log("Sys:Save Ops Start (" + MainVars.KdfFileName + ")");
  lines.push_back("CAMOPLIST");
  for (int k = 0; k < Ops().CamCnt; ++k) {
    const TCamOp& op = Ops().Cam[k];
    lines.push_back("  OpName=" + op.Name);
    lines.push_back("  OpStatus=" + std::to_string(op.Status));
    lines.push_back("  OpMID=" + std::to_string(op.MasterOp));
    lines.push_back("  OpType=" + std::to_string(op.OpType));
    lines.push_back("  OpLa1=" + std::to_string(op.La1));
    lines.push_back("  OpLa2=" + std::to_string(op.La2));
    lines.push_back(OpParLine(op));
  }
  lines.push_back("ENDCAMOPLIST");
  Log("Sys:Save Ops End");
}

void ReadCamOpListSection(std::string_view file) {
  Log("Sys:Load Ops Start (" + MainVars.KdfFileName + ")");
  ResetOpList(Ops());
  std::string_view rest = file, line;
  while (NextKdfLine(rest, line)) {
    if (SameKeyword(TrimRightBlanks(TrimLeftBlanks(line)), "CAMOPLIST")) {
      ReadRecords(rest);
      break;
    }
  }
  Glob.OpCamOp = Ops().CamCnt > 0;
  if (Glob.AutoLayNum) RecalcLastLa(Ops());
  Log("Sys:Load Ops End");
}

void AdoptOpLinks() {
  int lostParents = 0, lostChildren = 0;
  for (const TOpLink& link : Glob.OpLinks) {
    if (ArenaGeneration(link.Rec) != link.Generation) continue;
    if (link.Op >= Ops().CamCnt) {
      ++(link.Child ? lostChildren : lostParents);
    } else if (link.Child) {
      AddChild(Ops(), link.Rec, link.Op);
    } else {
      AddParent(Ops(), link.Rec, link.Op);
    }
  }
  if (lostParents > 0) {
    Log("Err:Load Ops, " + std::to_string(lostParents) + " OpParrent links to operations not read dropped");
  }
  if (lostChildren > 0) {
    Log("Err:Load Ops, " + std::to_string(lostChildren) + " OpChild links to operations not read dropped");
  }
  Glob.OpLinks.clear();
}
