// Windows-1250 text files: the one place that converts encodings, and safe replacement of files.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Windows-1250 bytes to UTF-8 and back. Bytes without a character (0x81, 0x83, 0x88, 0x90, 0x98)
// become U+FFFD; characters that Windows-1250 lacks become '?' and clear *lossless when given.
std::string Cp1250ToUtf8(std::string_view bytes);
std::string Utf8ToCp1250(std::string_view text, bool* lossless = nullptr);
// The Unicode character of one Windows-1250 byte (U+FFFD for the five without one).
char32_t Cp1250Char(unsigned char byte);
// True when text is well-formed UTF-8 (no overlong forms, surrogates or truncated sequences).
bool IsValidUtf8(std::string_view text);

// Opens path for reading when it names a regular file: a named pipe, a device or a socket is
// refused unopened for reading (opening a pipe would wait for a writer, a device may never end),
// and so is a folder. The file descriptor, or -1 with the reason in error: "file not exist",
// "it is a folder", "a symbolic-link loop", "a part of the path is a file, not a folder", "no
// permission to read it", "not a regular file (a pipe, a device or a socket)", else the system's.
int OpenRegularFile(const std::string& path, std::string* error = nullptr);

// Reads a Windows-1250 text file into UTF-8 lines: lines end at CR LF or LF; a lone CR is dropped.
// False, with the reason in error, when the file cannot be opened or read (OpenRegularFile), or is
// larger than maxBytes.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines,
                   size_t maxBytes = size_t(1) << 30, std::string* error = nullptr);

// Writes UTF-8 lines as Windows-1250 with CR LF endings through a scratch file in the target's
// folder (written, flushed, synced, renamed over the target). On failure the previous file is
// left as it was, error gets a short reason, and false is returned.
bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines,
                          std::string* error = nullptr);

// Reads a whole regular file as it is stored. False, with the reason in error, when it cannot be
// opened (OpenRegularFile) or read, or is larger than maxBytes; bytes is then unchanged.
bool ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes = size_t(1) << 30,
                   std::string* error = nullptr);

// How WriteFileAtomic ended. BackupFailed: the new content is in place, but the previous file
// could not be kept at the backup path.
enum class TWriteResult { Ok, BackupFailed, NoSpace, Failed };

// A failure to pretend at one step of WriteFileAtomic, so that tests can reach every failure path.
enum class TFileFault { None, NoSpace, CreateScratch, Write, Sync, Rename };

struct TAtomicWrite {
  // Non-empty: the file being replaced is kept under this name (a second name for it where the
  // file system allows one, else a copy) when the write succeeds.
  std::string BackupPath;
  TFileFault Fault = TFileFault::None;
};

// Writes bytes as they are through a scratch file in the target's folder: the free space of the
// target's file system is checked first (NoSpace when it is smaller than bytes), then the scratch
// file is written, synced, renamed over the target and the folder synced. A path that is a
// symbolic link (or a chain of them) writes the file it points to, beside which the scratch file
// is made, and the link stays. The scratch file's name is short whatever the target's, so every
// name the file system takes can be written. On NoSpace or Failed the previous file is left byte
// for byte as it was and no scratch file remains; error gets a short reason.
TWriteResult WriteFileAtomic(const std::string& path, std::string_view bytes, const TAtomicWrite& how = {},
                             std::string* error = nullptr);

// One piece of a file's content, written as it comes; false once the write has failed (the pieces
// that follow are not written, so the maker may stop).
using TByteSink = std::function<bool(std::string_view piece)>;

// WriteFileAtomic with the content made while it is written, so that it is never held whole: fill
// hands the pieces to put in order. The room check expects sizeHint bytes; a file system that fills
// up during the write gives NoSpace all the same.
TWriteResult WriteFileAtomicFrom(const std::string& path, size_t sizeHint,
                                 const std::function<void(const TByteSink& put)>& fill,
                                 const TAtomicWrite& how = {}, std::string* error = nullptr);

bool FileExists(const std::string& path);
bool DirExists(const std::string& path);
// Creates a folder and its parents; true when it exists afterwards.
bool MakeDirs(const std::string& path);

// A path the system writes Windows-style ("\Logs\AdrDump.txt") as a path under the program folder
// ("<programDir>/Logs/AdrDump.txt"); an empty or bare "\" path names the folder itself.
std::string ProgramFilePath(const std::string& programDir, const std::string& systemPath);
