// Windows-1250 text files: the one place that converts encodings, and safe replacement of files.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Windows-1250 bytes to UTF-8 and back. Bytes without a character (0x81, 0x83, 0x88, 0x90, 0x98)
// become U+FFFD; characters that Windows-1250 lacks become '?' and clear *lossless when given.
std::string Cp1250ToUtf8(std::string_view bytes);
std::string Utf8ToCp1250(std::string_view text, bool* lossless = nullptr);
// True when text is well-formed UTF-8 (no overlong forms, surrogates or truncated sequences).
bool IsValidUtf8(std::string_view text);

// Reads a Windows-1250 text file into UTF-8 lines: lines end at CR LF or LF; a lone CR is dropped.
// False when the file cannot be opened or read, or is larger than maxBytes.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines,
                   size_t maxBytes = size_t(1) << 30);

// Writes UTF-8 lines as Windows-1250 with CR LF endings through a scratch file in the target's
// folder (written, flushed, synced, renamed over the target). On failure the previous file is
// left as it was, error gets a short reason, and false is returned.
bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines,
                          std::string* error = nullptr);

bool FileExists(const std::string& path);
bool DirExists(const std::string& path);
// Creates a folder and its parents; true when it exists afterwards.
bool MakeDirs(const std::string& path);

// A path the system writes Windows-style ("\Logs\AdrDump.txt") as a path under the program folder
// ("<programDir>/Logs/AdrDump.txt"); an empty or bare "\" path names the folder itself.
std::string ProgramFilePath(const std::string& programDir, const std::string& systemPath);
