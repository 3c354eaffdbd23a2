// Selection marks in the record headers: select and deselect all, the saved selection, the counter.
#include "model/editor/selection.h"

#include <string>

#include "model/records/record_lists.h"
#include "model/records/records.h"
#include "model/state/state.h"

namespace {

void SetMark(Adr rec, bool selected) {
  uint8_t flags = RecFlags(rec);
  SetRecFlags(rec, selected ? flags | FlagSelected : flags & ~FlagSelected);
}

int CountSelectedTopLevel() {
  int count = 0;
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) count += RecSelected(rec) ? 1 : 0;
  return count;
}

void ShowSelectionCount(int count) {
  MainVars.PanelSelect = std::to_string(count);
  MainVars.Ports.Ui->CommandLineChanged();
}

}  // namespace

// A text is selected as one object: its outline group's members carry no marks of their own.
void SelectAll(Adr startAdr, Adr /*endAdr*/) {
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
    SetMark(rec, true);
    if (RecKind(rec) == KindGroup) {
      SelectAll(GroupStart(rec), GroupEnd(rec));
    } else if (RecKind(rec) == KindText) {
      if (Adr group = TextOwnedGroup(rec)) DeselectAll(GroupStart(group), GroupEnd(group));
    }
  }
}

void DeselectAll(Adr startAdr, Adr /*endAdr*/) {
  for (Adr rec = startAdr; rec != 0; rec = RecNext(rec)) {
    SetMark(rec, false);
    if (RecKind(rec) == KindGroup) {
      DeselectAll(GroupStart(rec), GroupEnd(rec));
    } else if (RecKind(rec) == KindText) {
      if (Adr group = TextOwnedGroup(rec)) {
        SetMark(group, false);
        DeselectAll(GroupStart(group), GroupEnd(group));
      }
    }
  }
}

void SaveSelection() {
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) SetRecSavedFlags(rec, RecFlags(rec));
}

// The records saved by SaveSelection are marked again, added to whatever is marked now. (An
// exclusive or of the two marks would unmark a record that is both saved and marked again.)
void ApplySelection() {
  for (Adr rec = MainVars.DataStart; rec != 0; rec = RecNext(rec)) {
    SetRecFlags(rec, RecFlags(rec) | (RecSavedFlags(rec) & FlagSelected));
  }
  ShowSelectionCount(CountSelectedTopLevel());
  MainVars.Ports.Ui->Redraw();
}

void CountSelection() {
  ShowSelectionCount(CountSelectedTopLevel());
}
