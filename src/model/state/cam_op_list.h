// The CAM operation list as the editing commands reach it: the list's own names, over record
// identities.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/records/arena.h"

// What a record is to one operation, as OpOfObject answers for each.
enum TOpRelation : uint8_t { orNone = 0, orParent = 1, orChild = 2 };

// Every method works on operation indices 0 .. CamCnt() - 1 and records by address; a record that
// is no longer live (ArenaIsLive) names no operation and is ignored, so a stale address cannot reach
// another record. The defaults are an empty list: until the operation list installs itself in
// MainVars.CamOps, the commands' reports find no operation and change nothing.
class TCamOpList {
 public:
  virtual ~TCamOpList() = default;
  virtual int CamCnt() const { return 0; }
  // One entry per operation: orChild when obj is one of its children, orParent when one of its
  // parents (a parent wins); empty when obj belongs to none.
  virtual std::vector<uint8_t> OpOfObject(Adr /*obj*/) const { return {}; }
  virtual void AddParent(Adr /*obj*/, int /*op*/) {}
  virtual void DeleteParent(Adr /*obj*/, int /*op*/) {}
  virtual void AddChild(Adr /*obj*/, int /*op*/) {}
  virtual void DeleteChild(Adr /*obj*/, int /*op*/) {}
  // Deletes every child of op from the drawing and empties its children.
  virtual void DeleteAllChildren(int /*op*/) {}
  // Removes op; the later operations move down by one.
  virtual void DeleteOp(int /*op*/) {}
  // Regenerates the listed operations (AutoRegen) or marks them not current.
  virtual void SolveCamOpRegen(const std::vector<int>& /*opsToReg*/) {}
  virtual void CamOpsToPanel() {}

  // Fields of TCamOp.
  virtual uint8_t Status(int /*op*/) const { return 0; }
  virtual void SetStatus(int /*op*/, uint8_t /*status*/) {}
  virtual int MasterOp(int /*op*/) const { return -1; }
  virtual int OpType(int /*op*/) const { return 0; }
  virtual int ParCnt(int /*op*/) const { return 0; }
  virtual int ChilCnt(int /*op*/) const { return 0; }
  virtual std::string Name(int /*op*/) const { return ""; }
  // Sousledne: climb or conventional milling; inverted when the operation's toolpaths are reversed.
  virtual void InvertSousledne(int /*op*/) {}
};

// Operation types and the status of hand-edited toolpaths.
constexpr int OpTypeRoughSubOp = 3;
constexpr int OpTypeFinishSubOp = 4;
constexpr uint8_t OpStatusToolpathsEdited = 4;
