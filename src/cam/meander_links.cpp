// The meander link search through an index of the pieces' starts by fill line and place along it.
#include "cam/meander_links.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// A start is skipped only when its distance, measured across or along the lines, exceeds the best
// distance by more than this: far above the rounding of the two measures, so that a start exactly
// as near as the best (an earlier piece wins the tie) is never skipped.
constexpr Extended LinkSlack = 1e-9L;
// Starts this far away or farther never continue a chain.
constexpr Extended NoLinkDist = 1e6L;
constexpr size_t NoPiece = size_t(-1);

// Positions 0..n-1 taken out one by one, the nearest one still in either way found in nearly
// constant time (union-find with path halving).
class TRemaining {
 public:
  explicit TRemaining(size_t n) : Up(n + 1), Down(n + 1) {
    std::iota(Up.begin(), Up.end(), size_t(0));
    std::iota(Down.begin(), Down.end(), size_t(0));
  }
  // The first position at or after i still in; n when none.
  size_t AtOrAfter(size_t i) { return Find(Up, i); }
  // One more than the last position before i still in; 0 when none.
  size_t Before(size_t i) { return Find(Down, i); }
  void Remove(size_t i) {
    Up[i] = i + 1;
    Down[i + 1] = i;
  }

 private:
  static size_t Find(std::vector<size_t>& parent, size_t i) {
    while (parent[i] != i) {
      parent[i] = parent[parent[i]];
      i = parent[i];
    }
    return i;
  }
  std::vector<size_t> Up, Down;
};

struct TStart {
  Extended Along = 0;
  size_t Piece = 0;
};

// The starts of one fill line: their range in the sorted starts and how far across the lines they
// lie (the same up to rounding).
struct TLineStarts {
  size_t First = 0, End = 0;
  Extended AcrossMin = 0, AcrossMax = 0;
  size_t Left = 0;  // starts not yet taken
};

class TStartIndex {
 public:
  TStartIndex(const std::vector<TMeanderPiece>& pieces, Extended phi)
      : Pieces(pieces), Cos(std::cos(phi)), Sin(std::sin(phi)), Taken(pieces.size()), LinesLeft(0),
        LineOf(pieces.size()), PlaceOf(pieces.size()) {
    std::vector<size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::vector<Extended> along(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) along[i] = Along(pieces[i].A);
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
      if (pieces[x].Line != pieces[y].Line) return pieces[x].Line < pieces[y].Line;
      if (along[x] != along[y]) return along[x] < along[y];
      return x < y;
    });
    for (size_t k = 0; k < order.size(); ++k) {
      const size_t i = order[k];
      const Extended across = Across(pieces[i].A);
      if (k == 0 || pieces[i].Line != pieces[order[k - 1]].Line)
        Lines.push_back({k, k, across, across, 0});
      TLineStarts& line = Lines.back();
      line.End = k + 1;
      line.AcrossMin = std::min(line.AcrossMin, across);
      line.AcrossMax = std::max(line.AcrossMax, across);
      ++line.Left;
      Starts.push_back({along[i], i});
      PlaceOf[i] = k;
    }
    std::sort(Lines.begin(), Lines.end(),
              [](const TLineStarts& x, const TLineStarts& y) { return x.AcrossMin < y.AcrossMin; });
    for (size_t l = 0; l < Lines.size(); ++l) {
      Width = std::max(Width, Lines[l].AcrossMax - Lines[l].AcrossMin);
      for (size_t k = Lines[l].First; k < Lines[l].End; ++k) LineOf[Starts[k].Piece] = l;
    }
    LinesLeft = TRemaining(Lines.size());
  }

  void Take(size_t piece) {
    Taken.Remove(PlaceOf[piece]);
    const size_t l = LineOf[piece];
    if (--Lines[l].Left == 0) LinesLeft.Remove(l);
  }

  // The untaken piece whose start is nearest to p, the earliest of equally near ones; NoPiece when
  // every one is NoLinkDist or farther.
  size_t Nearest(const Osy& p) {
    TQuery q{p, Along(p), Across(p), NoLinkDist, NoPiece};
    // Lines above p (across) from the nearest up, lines below from the nearest down, always the
    // side whose next line may lie nearer; each side ends where its lines cannot beat the best.
    const size_t above = std::upper_bound(Lines.begin(), Lines.end(), q.Across,
                                          [](Extended c, const TLineStarts& l) { return c < l.AcrossMin; }) -
                         Lines.begin();
    size_t up = LinesLeft.AtOrAfter(above), down = LinesLeft.Before(above);
    for (;;) {
      const Extended upGap = up < Lines.size() ? Lines[up].AcrossMin - q.Across : INFINITY;
      const Extended downGap = down > 0 ? std::max(Extended(0), q.Across - Lines[down - 1].AcrossMin - Width) : INFINITY;
      if (std::min(upGap, downGap) > q.Best + LinkSlack) break;
      if (upGap <= downGap) {
        SearchLine(Lines[up], q);
        up = LinesLeft.AtOrAfter(up + 1);
      } else {
        if (q.Across - Lines[down - 1].AcrossMax <= q.Best + LinkSlack) SearchLine(Lines[down - 1], q);
        down = LinesLeft.Before(down - 1);
      }
    }
    return q.Next;
  }

 private:
  struct TQuery {
    Osy P;
    Extended Along, Across;
    Extended Best;
    size_t Next;
  };

  Extended Along(const Osy& p) const { return p.x * Cos + p.y * Sin; }
  Extended Across(const Osy& p) const { return p.y * Cos - p.x * Sin; }

  void Consider(size_t piece, TQuery& q) const {
    const Extended d = Dist2D(q.P, Pieces[piece].A);
    if (d < q.Best || (d == q.Best && q.Next != NoPiece && piece < q.Next)) {
      q.Best = d;
      q.Next = piece;
    }
  }

  // The line's untaken starts within the best distance along it, both ways from the query's place.
  void SearchLine(const TLineStarts& line, TQuery& q) {
    const size_t mid = std::lower_bound(Starts.begin() + long(line.First), Starts.begin() + long(line.End), q.Along,
                                        [](const TStart& s, Extended a) { return s.Along < a; }) -
                       Starts.begin();
    for (size_t k = Taken.AtOrAfter(mid); k < line.End; k = Taken.AtOrAfter(k + 1)) {
      if (Starts[k].Along - q.Along > q.Best + LinkSlack) break;
      Consider(Starts[k].Piece, q);
    }
    for (size_t k = Taken.Before(mid); k > line.First; k = Taken.Before(k - 1)) {
      if (q.Along - Starts[k - 1].Along > q.Best + LinkSlack) break;
      Consider(Starts[k - 1].Piece, q);
    }
  }

  const std::vector<TMeanderPiece>& Pieces;
  const Extended Cos, Sin;
  std::vector<TStart> Starts;       // by line, then along it
  std::vector<TLineStarts> Lines;   // by AcrossMin
  Extended Width = 0;               // the widest line across
  TRemaining Taken, LinesLeft;      // over Starts, over Lines
  std::vector<size_t> LineOf, PlaceOf;
};

}  // namespace

std::vector<std::vector<size_t>> MeanderChains(const std::vector<TMeanderPiece>& pieces, Extended phi) {
  std::vector<std::vector<size_t>> chains;
  TStartIndex index(pieces, phi);
  std::vector<bool> taken(pieces.size(), false);
  auto take = [&](size_t i) {
    taken[i] = true;
    index.Take(i);
  };
  for (size_t first = 0; first < pieces.size(); ++first) {
    if (taken[first]) continue;
    std::vector<size_t> chain{first};
    take(first);
    for (;;) {
      const TMeanderPiece& end = pieces[chain.back()];
      const size_t next = index.Nearest(end.B);
      if (next == NoPiece || pieces[next].LoopA != end.LoopB) break;
      take(next);
      chain.push_back(next);
    }
    chains.push_back(std::move(chain));
  }
  return chains;
}
