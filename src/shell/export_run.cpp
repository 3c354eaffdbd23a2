// quillmark-cli --export: the drawing as OPEN left it, written as a program for a machine or as DXF.
#include "shell/export_run.h"

#include <string>
#include <vector>

#include "exchange/dxf_export.h"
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

// The report on out, or the "Err:" lines on err.
int Finish(bool ok, const TExportResult& result, std::FILE* out, std::FILE* err) {
  for (const std::string& line : ok ? result.Report : result.Errors)
    std::fprintf(ok ? out : err, "%s\n", line.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int RunExportOption(const TProgramOptions& options, std::FILE* out, std::FILE* err) {
  if (options.Drawing.empty() || !FileExists(options.Drawing))
    return Refuse(err, "Err:Export refused: no drawing " + options.Drawing);
  TExportKind kind;
  if (!ExportKindOf(options.Export, kind))
    return Refuse(err, "Err:Export refused: " + options.Export +
                           " is not a G-code (.nc, .gcode, .tap), Isel NCP (.ncp) or DXF (.dxf) file");
  TExportResult result;
  // DXF as DxfOutDg's defaults write it: groups flattened, texts as outlines.
  if (kind == TExportKind::Dxf)
    return Finish(ExportDxf(MainVars.DataStart, {}, options.Export, result), result, out, err);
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
  return Finish(ExportNc(job, result), result, out, err);
}
