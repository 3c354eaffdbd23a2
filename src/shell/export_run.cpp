// quillmark-cli --export: the drawing as OPEN left it, written as a program for a machine.
#include "shell/export_run.h"

#include <string>
#include <vector>

#include "exchange/nc_export.h"
#include "model/state/log.h"
#include "model/state/state.h"
#include "platform/text_files.h"

namespace {

int Refuse(std::FILE* err, const std::string& line) {
  Log(line);
  std::fprintf(err, "%s\n", line.c_str());
  return 1;
}

}  // namespace

int RunExportOption(const TProgramOptions& options, std::FILE* out, std::FILE* err) {
  if (options.Drawing.empty() || !FileExists(options.Drawing))
    return Refuse(err, "Err:Export refused: no drawing " + options.Drawing);
  TExportKind kind;
  if (!ExportKindOf(options.Export, kind) || kind == TExportKind::Dxf)
    return Refuse(err, "Err:Export refused: " + options.Export + " is not a G-code (.nc, .gcode, .tap) or Isel NCP (.ncp) file");
  const std::string postName = kind == TExportKind::IselNcp ? "isel" : options.Post;
  if (postName.empty()) return Refuse(err, "Err:Export refused: a G-code export needs --post NAME");
  const std::vector<TPost> posts = LoadPosts(Glob.ProgramDir);
  const TPost* post = nullptr;
  for (const TPost& p : posts)
    if (p.Name == postName) post = &p;
  if (post == nullptr)
    return Refuse(err, "Err:Export refused: no usable post " + postName + " in " + PostFolder(Glob.ProgramDir));
  TNcJob job;
  job.First = MainVars.DataStart;
  job.Tools = &Glob.Tool;
  job.Par = &Glob.SpolParObr;
  job.Post = post;
  job.FileName = options.Export;
  TExportResult result;
  if (!ExportNc(job, result)) {
    for (const std::string& e : result.Errors) std::fprintf(err, "%s\n", e.c_str());
    return 1;
  }
  for (const std::string& line : result.Report) std::fprintf(out, "%s\n", line.c_str());
  return 0;
}
