// Drawings on tool layers with fresh tools, the shipped posts, and programs written from them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cam/tool_defaults.h"
#include "exchange/nc_export.h"
#include "exchange/post_file.h"
#include "model/entity_fixture.h"
#include "model/records/pline_builder.h"

class NcTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    InitMaterial();
    InitToolType();
    InitTool();
    // A plain tool on T1 and T2: one pass 1 mm deep, feeds in mm/s.
    for (int la = 1; la <= 2; ++la) SetPasses(la, {{1, 0.5, 10, 12000}});
  }

 public:
  // The passes of a layer: depth, plunge feed, feed, speed; the other rows free.
  static void SetPasses(int layer, const std::vector<TPruchod>& passes) {
    TTool& tool = Glob.Tool[layer];
    for (int i = 1; i <= PassCount; ++i) tool.Pruchod[i] = TPruchod{};
    for (size_t i = 0; i < passes.size(); ++i) tool.Pruchod[i + 1] = passes[i];
  }

  static TPost ShippedPost(const std::string& name) {
    TPost post;
    std::string error;
    EXPECT_TRUE(ReadPostFile(std::string(QM_RESOURCES_DIR) + "/POST/" + name + ".post", post, error)) << error;
    return post;
  }

  TNcJob Job(const TPost& post, const std::string& file = "/tmp/part.nc") const {
    TNcJob job;
    job.First = S;
    job.Tools = &Glob.Tool;
    job.Par = &Glob.SpolParObr;
    job.Post = &post;
    job.FileName = file;
    return job;
  }

  // Every file of the export, each after a line "== name" naming it.
  std::string Programs(const std::string& postName, std::vector<std::string>* errors = nullptr) const {
    const TPost post = ShippedPost(postName);
    std::vector<TNcProgram> files;
    std::vector<std::string> errs;
    std::string out;
    if (!BuildNcPrograms(Job(post), files, errs)) {
      if (errors) *errors = errs;
      else ADD_FAILURE() << (errs.empty() ? "refused" : errs.front());
      return out;
    }
    for (const TNcProgram& p : files) {
      std::string unsafe;
      EXPECT_TRUE(CheckNcProgram(p, NcLimitsOf(Job(post)), unsafe)) << unsafe;
      out += "== " + p.FileName.substr(p.FileName.rfind('/') + 1) + "\r\n";
      FormatNcProgram(p, post, Glob.Tool, Glob.SpolParObr.OsaZdoluPlus, out);
    }
    return out;
  }

  Adr Pline(const Osy& start, const std::vector<TSegIn>& segs, uint8_t layer) {
    return MakePline(start, segs, S, E, 0, layer);
  }

  Adr Point(Osy p, uint8_t layer) {
    Adr rec = NewRecord(PointRecSize, KindPoint, layer);
    PutOsy(rec + OffPointPos, p);
    return LinkRec(rec, S, E);
  }

  // A 3D polyline of straight segments through the points.
  Adr Space(const std::vector<Osy3D>& pts, uint8_t layer) {
    Pline3DBegin(pts.front());
    for (size_t i = 1; i < pts.size(); ++i) Pline3DSeg(pts[i], 0, 0);
    return Pline3DEnd(layer, S, E);
  }
};
