// The file history: the drawings opened and saved last, kept in the program folder's "FileHist".
#pragma once
#include <string>
#include <vector>

// The prefix of a history entry whose file no longer exists.
constexpr const char* MissingFilePrefix = "( CHYBA ) ";

// The program folder's "FileHist".
std::string FileHistPath();

// Reads the history file one path per line through AddToFileHist, logging "Sys:Load file history
// Start" and "... End"; a missing or unreadable file logs "Err:Load file history FAILED, file not
// found" and leaves the history as it was. Empty lines are no paths and are skipped.
void FileToFileHist(const std::string& path);

// Puts path at the newest place of Glob.FileHist: a path already listed moves there; the oldest
// entries go while the list would hold more than Glob.MaxFileHist.
void AddToFileHist(const std::string& path);

// Writes Glob.FileHist to "FileHist", oldest first, through the atomic writer. A run that did not
// read the file at start-up (readAtStart false) puts its entries after the file's own, so that
// starting with a drawing loses no history. False, logged, when it cannot be written (or there is
// no program folder); the previous file then stays.
bool SaveFileHist(bool readAtStart);

// The history as a list shows it, newest first: "( CHYBA ) " before an entry whose file is gone,
// then the full path or only the file name. Item i stands for entry FileHistEntry(i).
std::vector<std::string> FileHistToEdit(bool fullPath);
// The Glob.FileHist index of list item i (count - 1 - i); -1 for an item the list does not have.
int FileHistEntry(int item);
