// Export of a drawing's tool layers as NC programs: build, check, write, report.
#include "exchange/nc_export.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "cam/machining_time.h"
#include "exchange/nc_check.h"
#include "model/state/log.h"

TNcLimits NcLimitsOf(const TNcJob& job) {
  TNcLimits limits;
  const TSpolParObr& par = *job.Par;
  limits.Travel = static_cast<double>(std::max(par.PrejezdNadMat, par.DepthToPlunge));
  limits.RapidFloor.assign(ToolCount + 1, limits.Travel);
  for (int la = 1; la <= ToolCount; ++la)
    limits.RapidFloor[static_cast<size_t>(la)] =
        static_cast<double>(par.DepthToPlunge - fabsl((*job.Tools)[la].HloubkaRychloposuvem));
  const TPost& post = *job.Post;
  limits.MinFeed = 0.5 * std::pow(10.0, -post.Feed.Decimals) / PostFeedScale(post);
  return limits;
}

namespace {

// The layers of the program's moves, in order, with their records walked as the statistics do.
void ReportLayers(const TNcJob& job, const TNcProgram& program, std::vector<std::string>& report) {
  std::vector<int> layers;
  for (const TNcMove& m : program.Moves)
    if (layers.empty() || layers.back() != m.Layer) layers.push_back(m.Layer);
  const std::vector<std::vector<Adr>> records = MachinedRecords(job.First, job.SelectedOnly);
  for (int la : layers) {
    TLayerWalk walk;
    for (Adr rec : records[static_cast<size_t>(la)]) WalkLayerRecord(rec, walk);
    FinishLayerWalk(walk);
    const TTool& tool = (*job.Tools)[la];
    int passes = 0;
    for (int i = 1; i <= PassCount; ++i) passes += tool.Pruchod[i].Hloubka > -Eps ? 1 : 0;
    const TLayerTimes t = LayerTimes(tool, *job.Par, walk);
    report.push_back("  T" + std::to_string(la) + " " + tool.JmNastroje + ": průchodů " + std::to_string(passes) +
                     ", dráha " + FixedNumText(walk.S, 3) + " mm, rychloposuvy " + FixedNumText(walk.D, 3) + " mm, čas " +
                     FixedNumText(t.Total() / 60, 2) + " min");
  }
}

}  // namespace

bool ExportKindOf(const std::string& path, TExportKind& kind) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".nc" || ext == ".gcode" || ext == ".tap") kind = TExportKind::GCode;
  else if (ext == ".ncp") kind = TExportKind::IselNcp;
  else if (ext == ".dxf") kind = TExportKind::Dxf;
  else if (ext == ".plt") kind = TExportKind::Hpgl;
  else return false;
  return true;
}

bool ExportNc(const TNcJob& job, TExportResult& result, const TAtomicWrite& how) {
  result = TExportResult{};
  Log("Sys:Export NC Start (" + job.FileName + ", post " + job.Post->Name + ")");
  std::vector<TNcProgram> programs;
  bool ok = BuildNcPrograms(job, programs, result.Errors);
  const TNcLimits limits = NcLimitsOf(job);
  for (const TNcProgram& p : programs) {
    std::string error;
    if (ok && !CheckNcProgram(p, limits, error)) {
      result.Errors.push_back(error);
      ok = false;
    }
  }
  std::vector<std::string> texts;
  for (const TNcProgram& p : programs) {
    if (!ok) break;
    texts.emplace_back();
    FormatNcProgram(p, *job.Post, *job.Tools, job.Par->OsaZdoluPlus, texts.back());
  }
  for (size_t i = 0; ok && i < programs.size(); ++i) {
    std::string reason;
    const TWriteResult written = WriteFileAtomic(programs[i].FileName, texts[i], how, &reason);
    if (written == TWriteResult::Ok || written == TWriteResult::BackupFailed) {
      result.Files.push_back(programs[i].FileName);
      result.Report.push_back(programs[i].FileName);
      ReportLayers(job, programs[i], result.Report);
      continue;
    }
    result.Errors.push_back("Err:Export FAILED (" + programs[i].FileName + ": " + reason + ")");
    result.Message = written == TWriteResult::NoSpace ? "Na cílovém disku není dost místa, neuloženo"
                                                      : "Soubor se nepodarilo zapsat";
    ok = false;
  }
  if (!ok && result.Message.empty()) {
    result.Message = "Export neproveden:";
    for (const std::string& e : result.Errors) result.Message += "\n" + e.substr(4);
  }
  for (const std::string& e : result.Errors) Log(e);
  for (const std::string& line : result.Report) Log("Sys:Export " + line);
  Log(ok ? "Sys:Export NC End" : "Sys:Export NC End, nothing more written");
  return ok;
}
