// Windows-1250 <-> UTF-8 conversion, text-file reading and safe replacement of files.
#include "platform/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr char32_t NoChar = 0xFFFD;

// Unicode code points of the bytes 0x80..0xFF; 0xFFFD marks the five bytes without a character.
constexpr std::array<char16_t, 128> Cp1250High = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[pos] into c, advancing pos; false for a malformed one
// (overlong form, surrogate, above U+10FFFF, truncated), which gives NoChar and advances by one
// byte, so that decoding always makes progress.
bool NextUtf8(std::string_view text, size_t& pos, char32_t& c) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  c = NoChar;
  if (lead < 0x80) {
    c = lead;
    ++pos;
    return true;
  }
  int length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  }
  bool valid = length > 0 && pos + length <= text.size();
  for (int i = 1; valid && i < length; ++i) {
    const unsigned char next = byte(pos + i);
    valid = (next & 0xC0) == 0x80;
    value = (value << 6) | (next & 0x3F);
  }
  valid = valid && value >= minimum && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
  if (!valid) {
    ++pos;
    return false;
  }
  c = value;
  pos += length;
  return true;
}

// The Windows-1250 byte of a code point, or -1 when the code page lacks it.
int Cp1250Byte(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c == NoChar) return -1;
  for (size_t i = 0; i < Cp1250High.size(); ++i) {
    if (Cp1250High[i] == c) return static_cast<int>(0x80 + i);
  }
  return -1;
}

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
}

// What an open or stat that failed with err means, in words for a log line.
std::string OpenErrorText(int err) {
  switch (err) {
    case ENOENT:
      return "file not exist";
    case EISDIR:
      return "it is a folder";
    case ELOOP:
      return "a symbolic-link loop";
    case ENOTDIR:
      return "a part of the path is a file, not a folder";
    case EACCES:
    case EPERM:
      return "no permission to read it";
    default:
      return std::strerror(err);
  }
}

// Why a file of this kind is not read.
std::string KindProblem(mode_t mode) {
  return S_ISDIR(mode) ? "it is a folder" : "not a regular file (a pipe, a device or a socket)";
}

std::string ParentFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// New files get the usual permissions (0666 less the umask) instead of mkstemp's 0600;
// a replaced file keeps its own.
mode_t ModeForTarget(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// The mkstemp pattern of a hidden scratch file beside path. Its length does not depend on the
// target's name, so a name near the file system's limit still leaves room for it.
std::string ScratchPattern(const std::string& path) {
  return ParentFolder(path) + "/.quillmark-save-XXXXXX";
}

// Symbolic links followed before a write gives up with "a symbolic-link loop" (the kernel's own
// limit).
constexpr int MaxLinkHops = 40;

// The file that writing path should replace: path itself, or the end of its chain of symbolic
// links (the end may not exist yet). False with a reason for a loop or an unreadable link.
bool WriteTarget(const std::string& path, std::string& target, std::string* error) {
  std::string current = path;
  for (int hop = 0; hop <= MaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = current;
      return true;
    }
    std::string link(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0 || size_t(n) >= link.size()) {
      SetError(error, "cannot read the symbolic link " + current);
      return false;
    }
    link.resize(size_t(n));
    current = !link.empty() && link[0] == '/' ? link : ParentFolder(current) + "/" + link;
  }
  if (error) *error = "a symbolic-link loop at " + path;
  return false;
}

// A pretended failure: errno as the failing call would leave it, and the failing call's result.
int Injected(int err) {
  errno = err;
  return -1;
}

// Whether the file system of folder has room for size more bytes; true when it cannot tell (the
// write itself then finds out).
bool RoomFor(const std::string& folder, size_t size) {
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) != 0) return true;
  return uint64_t(fs.f_bavail) * fs.f_frsize >= size;
}

// The file at path, to be kept as backupPath once the save has succeeded: a second name for the
// same file where the file system allows one, else a copy, under a scratch name beside backupPath.
// Empty when there is no file to keep, or (ok false) when it cannot be kept.
std::string StageBackup(const std::string& path, const std::string& backupPath, bool& ok) {
  ok = true;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  std::string staged = ScratchPattern(backupPath);
  const int fd = ::mkstemp(staged.data());
  if (fd < 0) {
    ok = false;
    return "";
  }
  const std::string linked = staged + ".link";
  if (::link(path.c_str(), linked.c_str()) == 0 && ::rename(linked.c_str(), staged.c_str()) == 0) {
    ::close(fd);
    return staged;
  }
  ::unlink(linked.c_str());
  std::string bytes;
  ok = ReadFileBytes(path, bytes) && WriteAll(fd, bytes) && ::fchmod(fd, st.st_mode & 07777) == 0 &&
       ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) return staged;
  ::unlink(staged.c_str());
  return "";
}

}  // namespace

char32_t Cp1250Char(unsigned char byte) { return byte < 0x80 ? char32_t(byte) : char32_t(Cp1250High[byte - 0x80]); }

std::string Cp1250ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else {
      AppendUtf8(out, Cp1250High[b - 0x80]);
    }
  }
  return out;
}

std::string Utf8ToCp1250(std::string_view text, bool* lossless) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  char32_t c = 0;
  while (pos < text.size()) {
    NextUtf8(text, pos, c);
    const int b = Cp1250Byte(c);
    if (b < 0) {
      out += '?';
      if (lossless) *lossless = false;
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  size_t pos = 0;
  char32_t c = 0;
  while (pos < text.size()) {
    if (!NextUtf8(text, pos, c)) return false;
  }
  return true;
}

int OpenRegularFile(const std::string& path, std::string* error) {
  // The kind is looked at before opening, so that no device is ever opened; the open descriptor
  // is looked at again, in case the name changed hands in between.
  struct stat st {};
  std::string problem;
  if (::stat(path.c_str(), &st) != 0) {
    problem = OpenErrorText(errno);
  } else if (!S_ISREG(st.st_mode)) {
    problem = KindProblem(st.st_mode);
  }
  int fd = -1;
  if (problem.empty()) {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      problem = OpenErrorText(errno);
    } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      problem = KindProblem(st.st_mode);
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
      problem = std::strerror(errno);
    }
  }
  if (problem.empty()) return fd;
  if (fd >= 0) ::close(fd);
  if (error) *error = problem;
  return -1;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes, std::string* error) {
  const int fd = OpenRegularFile(path, error);
  if (fd < 0) return false;
  std::string read;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0 && size_t(st.st_size) <= maxBytes) {
    read.reserve(size_t(st.st_size));
  }
  std::array<char, 65536> chunk;
  std::string problem;
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = std::string("cannot read it: ") + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    if (read.size() + size_t(n) > maxBytes) {
      problem = "larger than " + std::to_string(maxBytes) + " bytes";
      break;
    }
    read.append(chunk.data(), size_t(n));
  }
  ::close(fd);
  if (!problem.empty()) {
    if (error) *error = problem;
    return false;
  }
  bytes = std::move(read);
  return true;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, size_t maxBytes,
                   std::string* error) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes, maxBytes, error)) return false;

  std::vector<std::string> result;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n') {
      result.push_back(Cp1250ToUtf8(line));
      line.clear();
    } else if (c != '\r') {  // CR before LF ends nothing itself; a lone CR is dropped
      line += c;
    }
  }
  if (!line.empty()) result.push_back(Cp1250ToUtf8(line));
  lines = std::move(result);
  return true;
}

bool WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines,
                          std::string* error) {
  std::string data;
  for (const std::string& line : lines) {
    data += Utf8ToCp1250(line);
    data += "\r\n";
  }
  return WriteFileAtomic(path, data, {}, error) == TWriteResult::Ok;
}

TWriteResult WriteFileAtomic(const std::string& linkedPath, std::string_view bytes, const TAtomicWrite& how,
                             std::string* error) {
  return WriteFileAtomicFrom(linkedPath, bytes.size(), [&](const TByteSink& put) { put(bytes); }, how, error);
}

TWriteResult WriteFileAtomicFrom(const std::string& linkedPath, size_t sizeHint,
                                 const std::function<void(const TByteSink& put)>& fill, const TAtomicWrite& how,
                                 std::string* error) {
  std::string path;
  if (!WriteTarget(linkedPath, path, error)) return TWriteResult::Failed;
  const std::string folder = ParentFolder(path);
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) {
    if (error) *error = "no file name in " + path;
    return TWriteResult::Failed;
  }
  const std::string noSpace = "not enough free space in " + folder;
  if (how.Fault == TFileFault::NoSpace || !RoomFor(folder, sizeHint)) {
    if (error) *error = noSpace;
    return TWriteResult::NoSpace;
  }
  std::string scratch = ScratchPattern(path);
  const mode_t mode = ModeForTarget(path);
  const int fd = how.Fault == TFileFault::CreateScratch ? Injected(EACCES) : ::mkstemp(scratch.data());
  if (fd < 0) {
    SetError(error, "cannot create a scratch file in " + folder);
    return TWriteResult::Failed;
  }
  const auto fail = [&](const std::string& what) {
    SetError(error, what);
    ::close(fd);
    ::unlink(scratch.c_str());
    return TWriteResult::Failed;
  };
  int writeError = 0;
  fill([&](std::string_view piece) {
    if (writeError != 0) return false;
    if (how.Fault == TFileFault::Write) {
      // Half the first piece reaches the scratch file before the device gives up.
      WriteAll(fd, piece.substr(0, piece.size() / 2));
      writeError = EIO;
    } else if (!WriteAll(fd, piece)) {
      writeError = errno;
    }
    return writeError == 0;
  });
  if (writeError == ENOSPC || writeError == EDQUOT) {
    fail(noSpace);
    if (error) *error = noSpace;
    return TWriteResult::NoSpace;
  }
  if (writeError != 0) {
    errno = writeError;
    return fail("cannot write " + scratch);
  }
  if (::fchmod(fd, mode) != 0) return fail("cannot set the permissions of " + scratch);
  if (how.Fault == TFileFault::Sync) {
    Injected(EIO);
    return fail("cannot sync " + scratch);
  }
  if (::fsync(fd) != 0) return fail("cannot sync " + scratch);
  if (::close(fd) != 0) {
    SetError(error, "cannot close " + scratch);
    ::unlink(scratch.c_str());
    return TWriteResult::Failed;
  }
  // The previous file is set aside now that the new content is safe; it becomes the backup only
  // when the save succeeds, and a backup that cannot be kept never stops the save.
  bool backedUp = true;
  const std::string staged = how.BackupPath.empty() ? "" : StageBackup(path, how.BackupPath, backedUp);
  const bool renamed =
      how.Fault == TFileFault::Rename ? Injected(EACCES) == 0 : ::rename(scratch.c_str(), path.c_str()) == 0;
  if (!renamed) {
    SetError(error, "cannot replace " + path);
    ::unlink(scratch.c_str());
    if (!staged.empty()) ::unlink(staged.c_str());
    return TWriteResult::Failed;
  }
  // The new content is in place; a folder that cannot be synced only weakens crash safety.
  SyncFolder(folder);
  if (!staged.empty()) {
    backedUp = ::rename(staged.c_str(), how.BackupPath.c_str()) == 0;
    if (!backedUp) ::unlink(staged.c_str());
    SyncFolder(ParentFolder(how.BackupPath));
  }
  if (!backedUp) {
    if (error) *error = "cannot keep the previous file as " + how.BackupPath;
    return TWriteResult::BackupFailed;
  }
  return TWriteResult::Ok;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirs(const std::string& path) {
  if (path.empty()) return false;
  if (DirExists(path)) return true;
  for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
    const std::string part = path.substr(0, pos);
    if (!DirExists(part) && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return false;
  return DirExists(path);
}

std::string ProgramFilePath(const std::string& programDir, const std::string& systemPath) {
  std::string relative = systemPath;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  const size_t first = relative.find_first_not_of('/');
  relative = first == std::string::npos ? "" : relative.substr(first);
  return relative.empty() ? programDir : programDir + "/" + relative;
}
