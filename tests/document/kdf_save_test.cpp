// Tests of saving drawing files safely: a failure at any step, or a full file system, leaves the
// previous file as it was; backups of the previous version.
#include <dirent.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "kdf_fixture.h"
#include "model/entities/pline.h"
#include "model/entities/point.h"

namespace {

const std::string OldContent = "the previous drawing\r\n";

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void AddPoints(int count) {
  for (int i = 0; i < count; ++i) {
    EnPoint.Add(Osy{Extended(i) / 3, Extended(-i) / 7}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
  }
}

class KdfSaveTest : public KdfTest {
 protected:
  void SetUp() override {
    KdfTest::SetUp();
    Path = Dir + "/drawing.kdf";
    EnPline.LineAdd(Osy{0, 0}, Osy{10, 10}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
  }
  std::string Path;
};

}  // namespace

TEST_F(KdfSaveTest, AFailureAtAnyStepLeavesThePreviousFileAndNoScratchFile) {
  const struct {
    TFileFault fault;
    TKdfSaveResult result;
    const char* logged;
  } cases[] = {
      {TFileFault::NoSpace, TKdfSaveResult::NoSpace, "Err:not enough free disk space, exit"},
      {TFileFault::CreateScratch, TKdfSaveResult::Failed, "Err:cannot create a scratch file in "},
      {TFileFault::Write, TKdfSaveResult::Failed, "Err:cannot write "},
      {TFileFault::Sync, TKdfSaveResult::Failed, "Err:cannot sync "},
      {TFileFault::Rename, TKdfSaveResult::Failed, "Err:cannot replace "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    WriteBytes(Path, OldContent);
    Logged.clear();
    EXPECT_EQ(SaveDrawing(Path, true, false, c.fault), c.result);
    EXPECT_EQ(ReadBytes(Path), OldContent);
    EXPECT_EQ(FilesIn(Dir), std::vector<std::string>{"drawing.kdf"});  // no scratch file, no backup
    EXPECT_TRUE(LoggedWith(c.logged));
    if (c.result == TKdfSaveResult::Failed) {
      EXPECT_TRUE(LoggedWith("ERR:FAILED Save KDF"));
    }
    EXPECT_EQ(Logged.back(), "Sys:Save KDF End");
  }
}

TEST_F(KdfSaveTest, ASuccessfulSaveReplacesTheFileAndKeepsThePreviousOneAsBak) {
  WriteBytes(Path, OldContent);
  EXPECT_EQ(SaveDrawing(Path, true, false), TKdfSaveResult::Saved);
  const std::string first = ReadBytes(Path);
  EXPECT_EQ(WithBuildPlaceholder(first), GoldenFile("one_line.kdf"));
  EXPECT_EQ(ReadBytes(Dir + "/drawing.bak"), OldContent);
  EXPECT_EQ(Logged.front(), "Sys:Save KDF Start (" + Path + ")");

  AddPoints(1);
  EXPECT_EQ(SaveDrawing(Path, true, false), TKdfSaveResult::Saved);
  EXPECT_EQ(ReadBytes(Dir + "/drawing.bak"), first);  // the version before this save
  EXPECT_EQ(FilesIn(Dir), (std::vector<std::string>{"drawing.bak", "drawing.kdf"}));
}

TEST_F(KdfSaveTest, BackupsGoToTheirFolderOrNowhere) {
  WriteBytes(Path, OldContent);
  Glob.SaveBakFiles = false;
  EXPECT_EQ(SaveDrawing(Path, true, false), TKdfSaveResult::Saved);
  EXPECT_EQ(FilesIn(Dir), std::vector<std::string>{"drawing.kdf"});

  Glob.SaveBakFiles = true;
  Glob.BakFilesDir = Dir + "/bak";
  ASSERT_TRUE(MakeDirs(Glob.BakFilesDir));
  const std::string before = ReadBytes(Path);
  EXPECT_EQ(SaveDrawing(Path, true, false), TKdfSaveResult::Saved);
  EXPECT_EQ(ReadBytes(Dir + "/bak/drawing.bak"), before);

  // A backup folder that does not exist costs the backup, not the save.
  Glob.BakFilesDir = Dir + "/missing";
  AddPoints(1);
  EXPECT_EQ(SaveDrawing(Path, true, false), TKdfSaveResult::Saved);
  EXPECT_NE(ReadBytes(Path).find("POINT"), std::string::npos);
  EXPECT_TRUE(LoggedWith("Err:Save KDF, no backup kept: cannot keep the previous file as " + Dir +
                         "/missing/drawing.bak"));
}

TEST_F(KdfSaveTest, AFolderThatCannotBeWrittenFailsTheSave) {
  EXPECT_EQ(SaveDrawing(Dir + "/no/such/folder/a.kdf", true, false), TKdfSaveResult::Failed);
  EXPECT_TRUE(LoggedWith("ERR:FAILED Save KDF"));
  EXPECT_EQ(BackupPath("/x/y/name.v2.kdf"), "/x/y/name.v2.bak");
  EXPECT_EQ(BackupPath("plain"), "plain.bak");
}

// On a real, small file system: a drawing larger than its free space is refused before anything is
// written. Needs root to mount the file system; skipped otherwise.
TEST_F(KdfSaveTest, AFullFileSystemRefusesTheSaveAndKeepsThePreviousFile) {
  const std::string mountPoint = Dir + "/small";
  ASSERT_TRUE(MakeDirs(mountPoint));
  if (geteuid() != 0 || ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=300k") != 0) {
    GTEST_SKIP() << "mounting a small tmpfs needs root";
  }
  // Unmounted however the test ends, so that the scratch folder can go.
  const std::unique_ptr<const std::string, void (*)(const std::string*)> unmount(
      &mountPoint, [](const std::string* point) { ::umount(point->c_str()); });
  const std::string path = mountPoint + "/drawing.kdf";
  WriteBytes(path, OldContent);
  AddPoints(10000);  // about 700 KB of text
  EXPECT_EQ(SaveDrawing(path, true, false), TKdfSaveResult::NoSpace);
  EXPECT_EQ(ReadBytes(path), OldContent);
  EXPECT_EQ(FilesIn(mountPoint), std::vector<std::string>{"drawing.kdf"});
  EXPECT_TRUE(LoggedWith("Err:not enough free disk space, exit"));

  // What fits is saved, with the backup of the previous file: beside it, and on another file
  // system (copied there).
  FreeList(MainVars.DataStart, MainVars.DataEnd);
  AddPoints(100);
  EXPECT_EQ(SaveDrawing(path, true, false), TKdfSaveResult::Saved);
  EXPECT_EQ(ReadBytes(mountPoint + "/drawing.bak"), OldContent);
  const std::string saved = ReadBytes(path);
  Glob.BakFilesDir = Dir;
  EXPECT_EQ(SaveDrawing(path, true, false), TKdfSaveResult::Saved);
  EXPECT_EQ(ReadBytes(Dir + "/drawing.bak"), saved);
}
