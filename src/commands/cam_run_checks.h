// Steps the region generators (pockets, surfaces) share: the error list, open outlines joined and
// closed on consent, self-crossing and crossing outlines counted, and the sources of an edited or
// regenerated operation.
#pragma once
#include <string>
#include <vector>

#include "model/records/arena.h"

// The error list "Seznam chyb" under its caption; headless its rows go to the log.
void ShowErrorList(const std::string& caption, const std::vector<std::string>& errors);

int CountOpen(Adr workStart);

// Open polylines of the working list: the user is asked "Otevřené objekty: n, spojit?"; on consent
// the selected polylines of the drawing are glued and, on a second consent, each one still open is
// closed by a segment from its end to its start, both through the edit report (they stay whatever
// the run does later), and the working list is copied anew by copies. False, with the message "Jsou
// vybrány otevřené objekty" and the working list freed, when open ones were refused or remain.
bool JoinOpenOutlines(Adr& workStart, Adr& workEnd, void (*copies)(Adr&, Adr&));

// The closed outlines that cross themselves ("Počet nalezených smyček: n") and the crossings between
// outlines ("Prusecíku mezi objekty:n": every crossing pair, or with perOutline the outlines that
// cross a later one) added to errors.
void OutlineErrors(Adr workStart, bool perOutline, std::vector<std::string>& errors);

// Marks exactly the live parents of operation op: an edited or regenerated operation machines
// them, whatever else was marked.
void MarkOnlyParents(int op);

// A regeneration's working list: copies(start, end) makes the working copies of exactly operation
// op's parents; the drawing's marks are as they were afterwards.
void ParentWorkingCopies(int op, void (*copies)(Adr&, Adr&), Adr& workStart, Adr& workEnd);
