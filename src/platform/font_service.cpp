// The font service on fontconfig (which faces are installed) and FreeType (their outlines).
#include "platform/font_service.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

// The base answers with its own empty member, so a service without fonts offers no family and
// every Face call gives NoFace.
const std::vector<std::string>& TFontService::Families() { return NoFamilies; }

namespace {

// Glyphs are loaded at 1000 pixels per em, so that FreeType's 26.6 coordinates are 1/64 of the
// units of 1000 per em that the texts use.
constexpr FT_F26Dot6 UnitsPerEm26 = 1000 * 64;
// Converts FreeType's 26.6 fixed point to text units: 640 becomes 10.
constexpr double FromF26 = 1.0 / 64;

// What fontconfig says of one installed face.
struct TInstalledFace {
  std::string Family;  // its first family name
  std::string File;
  int Index = 0;
  // These defaults stand when fontconfig reports no value for the face.
  int Weight = FC_WEIGHT_REGULAR;
  int Slant = FC_SLANT_ROMAN;
  int Width = FC_WIDTH_NORMAL;
  // Demibold and heavier count as bold, both for ranking in Face and for deciding whether to
  // embolden.
  bool Bold() const { return Weight >= FC_WEIGHT_DEMIBOLD; }
  // Any slant other than roman, italic or oblique, counts as italic.
  bool Italic() const { return Slant != FC_SLANT_ROMAN; }
};

// A face as texts use it: an installed face, maybe emboldened or slanted, with its glyphs.
struct TStyledFace {
  std::string File;
  int Index = 0;
  bool Embolden = false, Oblique = false;
  // Open opens it at the first Glyph or Kerning call, and Forget closes it.
  FT_Face Face = nullptr;  // opened at the first glyph
  // Set once opening failed, so Open does not try the file again until Reload.
  bool Unreadable = false;
  // A nullopt entry records that the character has no usable outline, so Load is not run for it
  // again.
  std::unordered_map<char32_t, std::optional<TGlyphOutline>> Glyphs;
};

std::string PatternString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  // A missing value gives an empty string; List drops faces whose family or file is empty.
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return reinterpret_cast<const char*>(value);
}

int PatternInt(FcPattern* pattern, const char* object, int fallback) {
  int value = fallback;
  // The result code is ignored; value starts as fallback for the case where nothing is written.
  FcPatternGetInteger(pattern, object, 0, &value);
  return value;
}

// Case is ignored both when Face looks a family up and when List merges faces into one family
// name.
bool SameFamily(const std::string& a, const std::string& b) {
  return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()),
                            reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

// The decomposition's callbacks collect pieces into a TGlyphOutline.
TOutlinePt Pt(const FT_Vector* v) { return TOutlinePt{double(v->x) * FromF26, double(v->y) * FromF26}; }
// user is the TGlyphOutline that Load passes to FT_Outline_Decompose.
TGlyphOutline& Sink(void* user) { return *static_cast<TGlyphOutline*>(user); }
// Each callback returns 0 so that FreeType continues the decomposition.
int MoveTo(const FT_Vector* to, void* user) {
  Sink(user).Pieces.push_back(TOutlinePiece{TOutlineOp::Move, {Pt(to)}});
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  Sink(user).Pieces.push_back(TOutlinePiece{TOutlineOp::Line, {Pt(to)}});
  return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  Sink(user).Pieces.push_back(TOutlinePiece{TOutlineOp::Conic, {Pt(control), Pt(to)}});
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  Sink(user).Pieces.push_back(TOutlinePiece{TOutlineOp::Cubic, {Pt(c1), Pt(c2), Pt(to)}});
  return 0;
}

class TFreeTypeFonts : public TFontService {
 public:
  explicit TFreeTypeFonts(std::string configFile) : ConfigFile(std::move(configFile)) {
    // A null Library later makes HasOutlineA and Open fail, so no family is offered and no glyph
    // is given.
    if (FT_Init_FreeType(&Library) != 0) Library = nullptr;
  }
  ~TFreeTypeFonts() override {
    // Faces are closed before the library they were opened from is released.
    Forget();
    if (Library != nullptr) FT_Done_FreeType(Library);
  }

  const std::vector<std::string>& Families() override {
    if (!Listed) List();
    return FamilyNames;
  }

  void Reload() override { Forget(); }

  // Example: bold italic asked of a family with Regular, Bold and Italic faces ranks Bold first,
  // because the bold mismatch is compared before the italic one; embolden is then false and
  // oblique true, giving a slanted Bold.
  TFaceId Face(const std::string& family, bool bold, bool italic) override {
    if (!Listed) List();
    const TInstalledFace* best = nullptr;
    auto rank = [bold, italic](const TInstalledFace& f) {
      // The style first, then the weight and width nearest the regular or bold face.
      const int target = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
      // File and Index break ties, so equal styles always resolve to the same face.
      return std::make_tuple(f.Bold() != bold, f.Italic() != italic, std::abs(f.Weight - target),
                             std::abs(f.Width - FC_WIDTH_NORMAL), f.File, f.Index);
    };
    for (const TInstalledFace& f : Installed) {
      if (SameFamily(f.Family, family) && (best == nullptr || rank(f) < rank(*best))) best = &f;
    }
    if (best == nullptr) return NoFace;
    // Only the part of the style the chosen face lacks is synthesised.
    const bool embolden = bold && !best->Bold();
    const bool oblique = italic && !best->Italic();
    // An existing entry with the same file, index and synthesis is reused, so repeated calls give
    // the same id and share its glyph cache.
    for (size_t i = 0; i < Styled.size(); ++i) {
      const TStyledFace& s = Styled[i];
      if (s.File == best->File && s.Index == best->Index && s.Embolden == embolden && s.Oblique == oblique) {
        return TFaceId(i);
      }
    }
    // The new entry's face stays closed until a glyph or kerning is asked of it.
    Styled.push_back(TStyledFace{best->File, best->Index, embolden, oblique});
    return TFaceId(Styled.size() - 1);
  }

  bool Glyph(TFaceId face, char32_t ch, TGlyphOutline& glyph) override {
    TStyledFace* s = Open(face);
    if (s == nullptr) return false;
    // fresh is true only the first time ch is asked of this face; later calls read the cache,
    // including a cached failure.
    auto [it, fresh] = s->Glyphs.try_emplace(ch);
    if (fresh) it->second = Load(*s, ch);
    if (!it->second) return false;
    glyph = *it->second;
    return true;
  }

  double Kerning(TFaceId face, char32_t left, char32_t right) override {
    TStyledFace* s = Open(face);
    // Faces without kerning data, characters without a glyph and FreeType errors all give 0.
    if (s == nullptr || !FT_HAS_KERNING(s->Face)) return 0;
    const FT_UInt l = FT_Get_Char_Index(s->Face, FT_ULong(left));
    const FT_UInt r = FT_Get_Char_Index(s->Face, FT_ULong(right));
    FT_Vector kern{0, 0};
    // Unfitted values at 1000 pixels per em are already in text units after FromF26.
    if (l == 0 || r == 0 || FT_Get_Kerning(s->Face, l, r, FT_KERNING_UNFITTED, &kern) != 0) return 0;
    return double(kern.x) * FromF26;
  }

 private:
  FcConfig* NewConfig() const {
    // With no file of its own the system configuration is used; otherwise only that file, and
    // nullptr when it cannot be parsed or its fonts cannot be built.
    if (ConfigFile.empty()) return FcInitLoadConfigAndFonts();
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return nullptr;
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(ConfigFile.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config)) {
      FcConfigDestroy(config);
      return nullptr;
    }
    return config;
  }

  // Every scalable outline face fontconfig knows whose character set holds "A"; a family is offered
  // once one of its faces really has an outline for it.
  void List() {
    // Set before any work, so a failed configuration is not retried on every call until Reload.
    Listed = true;
    FcConfig* config = NewConfig();
    if (config == nullptr) return;
    FcPattern* pattern = FcPatternBuild(nullptr, FC_SCALABLE, FcTypeBool, FcTrue, FC_OUTLINE, FcTypeBool,
                                        FcTrue, nullptr);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                            FC_CHARSET, nullptr);
    FcFontSet* set = (pattern && objects) ? FcFontList(config, pattern, objects) : nullptr;
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
      FcPattern* font = set->fonts[i];
      FcCharSet* chars = nullptr;
      // Faces whose character set lacks "A" are skipped before any file is opened.
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, 'A')) {
        continue;
      }
      TInstalledFace f;
      f.Family = PatternString(font, FC_FAMILY);
      f.File = PatternString(font, FC_FILE);
      f.Index = PatternInt(font, FC_INDEX, 0);
      f.Weight = PatternInt(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
      f.Slant = PatternInt(font, FC_SLANT, FC_SLANT_ROMAN);
      f.Width = PatternInt(font, FC_WIDTH, FC_WIDTH_NORMAL);
      if (!f.Family.empty() && !f.File.empty()) Installed.push_back(std::move(f));
    }
    if (set != nullptr) FcFontSetDestroy(set);
    if (objects != nullptr) FcObjectSetDestroy(objects);
    if (pattern != nullptr) FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    // Files in a fixed order, so that the same installation always gives the same faces.
    std::sort(Installed.begin(), Installed.end(), [](const TInstalledFace& a, const TInstalledFace& b) {
      return std::tie(a.Family, a.File, a.Index) < std::tie(b.Family, b.File, b.Index);
    });
    std::vector<TInstalledFace> kept;
    for (const TInstalledFace& f : Installed) {
      // Once a family is known its further faces are kept without opening their files; until then
      // each face is checked in turn.
      const bool known = std::any_of(FamilyNames.begin(), FamilyNames.end(),
                                     [&](const std::string& name) { return SameFamily(name, f.Family); });
      if (known || HasOutlineA(f)) {
        if (!known) FamilyNames.push_back(f.Family);
        kept.push_back(f);
      }
    }
    // Faces of a family none of whose checked faces had an outline "A" are dropped with it.
    Installed = std::move(kept);
    // Names are sorted by byte order, although duplicates were found ignoring case.
    std::sort(FamilyNames.begin(), FamilyNames.end());
  }

  bool HasOutlineA(const TInstalledFace& f) {
    if (Library == nullptr) return false;
    FT_Face face = nullptr;
    if (FT_New_Face(Library, f.File.c_str(), FT_Long(f.Index), &face) != 0) return false;
    const FT_UInt index = FT_Get_Char_Index(face, 'A');
    // FT_LOAD_NO_SCALE loads the outline in font units without a size being set; a face with only
    // a bitmap "A" fails.
    const bool outline = index != 0 && FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
                         face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0;
    FT_Done_Face(face);
    return outline;
  }

  TStyledFace* Open(TFaceId id) {
    // NoFace and any id beyond the styled list give nullptr.
    if (id < 0 || size_t(id) >= Styled.size() || Library == nullptr) return nullptr;
    TStyledFace& s = Styled[size_t(id)];
    if (s.Face == nullptr && !s.Unreadable) {
      const bool opened = FT_New_Face(Library, s.File.c_str(), FT_Long(s.Index), &s.Face) == 0;
      // A zero width means the width equals the height: 1000 * 64 at 72 dpi is 1000 pixels per em,
      // matching the text units.
      if (!opened || !FT_IS_SCALABLE(s.Face) || FT_Set_Char_Size(s.Face, 0, UnitsPerEm26, 72, 72) != 0) {
        if (opened) FT_Done_Face(s.Face);
        s.Face = nullptr;
        s.Unreadable = true;
      }
    }
    return s.Face != nullptr ? &s : nullptr;
  }

  static std::optional<TGlyphOutline> Load(TStyledFace& s, char32_t ch) {
    const FT_UInt index = FT_Get_Char_Index(s.Face, FT_ULong(ch));
    // Index 0 is the face's missing-glyph box, which is never returned.
    if (index == 0) return std::nullopt;
    if (FT_Load_Glyph(s.Face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return std::nullopt;
    FT_GlyphSlot slot = s.Face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return std::nullopt;
    // The synthesis changes the slot's outline before it is decomposed, and the advance is read
    // only afterwards.
    if (s.Embolden) FT_GlyphSlot_Embolden(slot);
    if (s.Oblique) FT_GlyphSlot_Oblique(slot);
    TGlyphOutline glyph;
    // Shift and delta 0 keep the coordinates as FreeType gives them.
    const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    if (FT_Outline_Decompose(&slot->outline, &funcs, &glyph) != 0) return std::nullopt;
    glyph.Advance = double(slot->advance.x) * FromF26;
    return glyph;
  }

  void Forget() {
    for (TStyledFace& s : Styled) {
      if (s.Face != nullptr) FT_Done_Face(s.Face);
    }
    // Every id handed out before becomes invalid, and Listed false makes the next call list the
    // faces again.
    Styled.clear();
    Installed.clear();
    FamilyNames.clear();
    Listed = false;
  }

  std::string ConfigFile;
  FT_Library Library = nullptr;
  bool Listed = false;
  std::vector<TInstalledFace> Installed;
  std::vector<std::string> FamilyNames;
  std::vector<TStyledFace> Styled;
};

}  // namespace

std::unique_ptr<TFontService> NewFreeTypeFontService(const std::string& configFile) {
  return std::make_unique<TFreeTypeFonts>(configFile);
}
