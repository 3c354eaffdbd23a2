// A sample plug-in. USER1 asks for a centre and adds a point there with a 10 x 10 square around it,
// both on the drawing layer; every other USER command ends at once.
//
// Build: g++ -std=c++20 -O2 -fPIC -shared -I<source>/src user_sample.cpp -o libuser_sample.so
// and put libuser_sample.so into the program folder.
#include "plugin_api/quillmark_plugin.h"

QM_PLUGIN_VERSION

namespace {

void* const* GlobalProcs = nullptr;
void* const* PointProcs = nullptr;
void* const* PlineProcs = nullptr;
TMainVars* Vars = nullptr;
TGlob* Settings = nullptr;
std::string* ComLine = nullptr;

void AddMarkedPoint(const Osy& centre) {
  const uint8_t layer = Settings->LayerDraw;
  QmProc<QmPoint::TAdd>(PointProcs, QmPoint::Add)(centre, layer, Vars->DataStart, Vars->DataEnd);
  const Osy corner1{centre.x - 5, centre.y - 5};
  const Osy corner2{centre.x + 5, centre.y + 5};
  QmProc<QmPline::TRectangleAdd>(PlineProcs, QmPline::RectangleAdd)(corner1, corner2, layer, Vars->DataStart,
                                                                   Vars->DataEnd);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void LoadFunctionAdr(void* const* global, void* const* point,
                                                                       void* const* pline, void* const*,
                                                                       void* const*, void* const*, void* const*) {
  GlobalProcs = global;
  PointProcs = point;
  PlineProcs = pline;
}

extern "C" __attribute__((visibility("default"))) void LoadVarAdr(TMainVars* mainVars, TGlob* glob, TCanvas*,
                                                                  std::string* comLine) {
  Vars = mainVars;
  Settings = glob;
  ComLine = comLine;
}

extern "C" __attribute__((visibility("default"))) void UserCmd() {
  if (Vars == nullptr || GlobalProcs == nullptr || Vars->Command[0] != "USER1") {
    if (Vars != nullptr) Vars->ComCnt = -1;
    return;
  }
  if (Vars->ComCnt == 0) {
    *ComLine = "Střed čtverce>";
    Vars->Mouse.NextDown = mdCoord;
    return;
  }
  Osy centre{};
  // ParsePoint logs and rejects what is not a point; nothing is added then.
  if (QmProc<QmGlobal::TParsePoint>(GlobalProcs, QmGlobal::ParsePoint)(Vars->Command[1], Osy{}, centre)) {
    AddMarkedPoint(centre);
  }
  Vars->ComCnt = -1;
}
