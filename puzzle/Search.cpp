#include "puzzle/Search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "puzzle/PatternBound.h"

namespace puzzle {
namespace {

constexpr std::uint8_t kFar = 255;  // no way to paint it from there
constexpr int kNoWay = std::numeric_limits<int>::max();

std::size_t u(int i) { return static_cast<std::size_t>(i); }

using SlideSet = std::bitset<kMaxCells * 4>;  // per stop * 4 + slot
using StopSet = std::bitset<kMaxCells>;

// What the search needs, independent of how many words a state's mask takes.
struct Problem {
  int stops = 0;
  int classes = 0;
  int start = 0;
  std::vector<std::array<int, 4>> to;          // per stop and slot: landing stop or -1
  std::vector<std::vector<int>> slideClasses;  // per stop * 4 + slot: classes it paints
  std::vector<std::uint8_t> estimate;          // per stop * classes + class: fewest swipes to paint it
  int mostPerSlide = 1;
  std::vector<std::uint8_t> between;   // per class * classes + class: see below
  std::vector<StopSet> tailsOf;        // per class: stops where a slide painting it starts
  std::vector<StopSet> towards;        // per stop * 4 + slot: stops it brings one swipe closer
  std::vector<PatternBound> patterns;  // exact for a few goals each
};

template <int N>
struct Mask {
  std::array<std::uint64_t, N> w{};
  bool operator==(const Mask&) const = default;
  void set(int b) { w[u(b >> 6)] |= std::uint64_t{1} << (b & 63); }
  Mask operator|(const Mask& o) const {
    Mask r;
    for (int i = 0; i < N; ++i) r.w[u(i)] = w[u(i)] | o.w[u(i)];
    return r;
  }
};

template <int N>
struct State {
  Mask<N> mask;
  std::uint32_t parent;
  std::uint16_t stop;
  std::uint16_t g;
  std::uint8_t slot;
};

// The units of work freeing so many bytes costs: about what one expansion takes per 8 KB.
std::size_t costToFree(std::size_t bytes) { return 1 + bytes / 8192; }

// Items in large blocks: growing never moves them, and a search of millions of states frees them
// in a few hundred calls (small blocks took a frame's whole budget to free).
template <class T>
class Blocks {
 public:
  static constexpr std::size_t kBlock = 8192;
  T& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
  std::size_t size() const { return size_; }
  // Frees blocks from the last while work lasts; true once none is left.
  bool shed(std::size_t& work) {
    for (; !blocks_.empty() && work > 0; work -= std::min(work, costToFree(kBlock * sizeof(T)))) {
      blocks_.pop_back();
      size_ = blocks_.size() * kBlock;
    }
    return blocks_.empty();
  }
  void push_back(const T& v) {
    if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<T[]>(kBlock));
    (*this)[size_++] = v;
  }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
};

template <int N>
std::uint64_t hashOf(int stop, const Mask<N>& m) {
  std::uint64_t h = static_cast<std::uint64_t>(stop) * 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < N; ++i) {
    h ^= m.w[u(i)] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  }
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return h;
}

}  // namespace

// One search over a prepared problem, run a slice at a time: every local of the search lives here
// between slices, so a slice picks up exactly where the last one stopped.
struct SearchRun {
  virtual ~SearchRun() = default;
  // Expands at most `work` more states; true once out holds the answer.
  virtual bool step(std::size_t work, Solution& out) = 0;
  // Frees what it holds, a part of at most `work` units at a time, taking them off work; true once
  // nothing is left.
  virtual bool shed(std::size_t& work) = 0;
};

namespace {

template <int N>
class Run : public SearchRun {
 public:
  Run(Problem problem, const Options& options, int maxMoves)
      : p_(std::move(problem)), options_(options), maxMoves_(maxMoves) {}
  bool step(std::size_t work, Solution& out) override;
  bool shed(std::size_t& work) override {
    while (!p_.patterns.empty() && work > 0) {
      work -= std::min(work, costToFree(p_.patterns.back().bytes()));
      p_.patterns.pop_back();
    }
    while (!buckets_.empty() && work > 0) {
      work -= std::min(work, costToFree(buckets_.back().capacity() * sizeof(buckets_.back()[0])));
      buckets_.pop_back();
    }
    for (; shards_ > 0 && work > 0; --shards_) {
      std::vector<std::uint64_t>& shard = table_[shards_ - 1];
      work -= std::min(work, costToFree(shard.capacity() * sizeof(std::uint64_t)));
      std::vector<std::uint64_t>().swap(shard);
    }
    return p_.patterns.empty() && buckets_.empty() && shards_ == 0 && states_.shed(work);
  }

 private:
  Problem p_;
  Options options_;
  int maxMoves_;
  bool prepared_ = false;  // the masks below are set
  bool started_ = false;   // the exact bounds are worked out and the start is queued
  Mask<N> full_;
  std::vector<Mask<N>> slideMask_, conflict_;
  static constexpr std::size_t kShards = 256;
  Blocks<State<N>> states_;
  std::array<std::vector<std::uint64_t>, kShards> table_;
  std::array<std::size_t, kShards> used_{};
  std::size_t shards_ = kShards;  // the table's shards not yet freed
  std::vector<std::vector<std::pair<std::uint32_t, std::uint16_t>>> buckets_;
  std::size_t f_ = 0;
};

template <int N>
bool Run<N>::step(std::size_t work, Solution& out) {
  const Problem& p = p_;
  const Options& options = options_;
  const int maxMoves = maxMoves_;
  const int K = p.classes;
  Mask<N>& full = full_;
  std::vector<Mask<N>>& slideMask = slideMask_;
  std::vector<Mask<N>>& conflict = conflict_;
  if (!prepared_) {
    prepared_ = true;
    for (int c = 0; c < K; ++c) full.set(c);
    slideMask.assign(p.slideClasses.size(), Mask<N>{});
    for (std::size_t s = 0; s < p.slideClasses.size(); ++s)
      for (int c : p.slideClasses[s]) slideMask[s].set(c);
    // Classes sharing a slide with each class (itself included).
    conflict.assign(u(K), Mask<N>{});
    for (std::size_t s = 0; s < p.slideClasses.size(); ++s)
      for (int c : p.slideClasses[s]) conflict[u(c)] = conflict[u(c)] | slideMask[s];
  }
  auto estimate = [&](int stop, const Mask<N>& m) {
    const std::uint8_t* row = p.estimate.data() + u(stop) * u(K);
    int most = 0, left = 0, apart = 0;
    std::array<int, kMaxCells> chosen;
    Mask<N> picked;
    for (int i = 0; i < N; ++i) {
      std::uint64_t open = full.w[u(i)] & ~m.w[u(i)];
      left += std::popcount(open);
      while (open) {
        const int c = i * 64 + std::countr_zero(open);
        open &= open - 1;
        const std::uint8_t e = row[c];
        if (e == kFar) return kNoWay;
        most = std::max(most, static_cast<int>(e));
        // Greedy set of classes no one slide can paint two of; classes with fewer slides come first.
        bool free = true;
        for (int j = 0; j < N && free; ++j) free = (conflict[u(c)].w[u(j)] & picked.w[u(j)]) == 0;
        if (free) picked.set(c), chosen[u(apart++)] = c;
      }
    }
    if (apart == 0) return 0;
    // The chosen classes get painted by different slides, in some order. Each one but the first
    // costs at least the fewest swipes from painting some other chosen class to painting it, and
    // the first its distance from here. Likewise each one but the last is followed by at least the
    // fewest swipes to painting another. One that no other chosen class leads to has to be first;
    // one that leads to no other has to be last.
    int route = 0;
    if (apart > 1) {
      int inSum = 0, firstExtra = kNoWay, mustBeFirst = -1;
      int outSum = 0, mostOut = 0, mustBeLast = -1, nearest = kNoWay;
      for (int i = 0; i < apart; ++i) {
        const int b = chosen[u(i)];
        const std::uint8_t* to = p.between.data() + u(b);           // column: from others to b
        const std::uint8_t* from = p.between.data() + u(b) * u(K);  // row: from b to others
        int in = kFar, out = kFar;
        for (int j = 0; j < apart; ++j) {
          if (j == i) continue;
          const int a = chosen[u(j)];
          in = std::min<int>(in, to[u(a) * u(K)]);
          out = std::min<int>(out, from[a]);
        }
        nearest = std::min<int>(nearest, row[b]);
        if (in == kFar) {
          if (mustBeFirst >= 0) return kNoWay;
          mustBeFirst = b;
        } else {
          inSum += in;
          firstExtra = std::min(firstExtra, static_cast<int>(row[b]) - in);
        }
        if (out == kFar) {
          if (mustBeLast >= 0) return kNoWay;
          mustBeLast = b;
        } else {
          outSum += out;
          mostOut = std::max(mostOut, out);
        }
      }
      route = mustBeFirst >= 0 ? inSum + row[mustBeFirst] : inSum + firstExtra;
      const int first = mustBeFirst >= 0 ? row[mustBeFirst] : nearest;
      route = std::max(route, first + (mustBeLast >= 0 ? outSum : outSum - mostOut));
    } else {
      route = row[chosen[0]];
    }
    int exact = 0;
    for (const PatternBound& pb : p.patterns) {
      std::uint32_t bits = 0;
      for (std::size_t j = 0; j < pb.goals().size(); ++j) {
        const int c = pb.goals()[j];
        if ((m.w[u(c >> 6)] >> (c & 63)) & 1) bits |= std::uint32_t{1} << j;
      }
      const int e = pb.at(stop, bits);
      if (e == PatternBound::kFar) return kNoWay;
      exact = std::max(exact, e);
    }
    return std::max({most, route, exact, (left + p.mostPerSlide - 1) / p.mostPerSlide});
  };

  Blocks<State<N>>& states = states_;
  // Open addressing in shards picked by the hash's lowest byte, each grown on its own, so no one
  // step rehashes every state: state index + 1 in the low half, the hash's high half above; 0 =
  // empty.
  auto& table = table_;
  auto slotFor = [&](int stop, const Mask<N>& m) -> std::uint64_t& {
    const std::uint64_t h = hashOf(stop, m);
    const std::uint64_t tag = h & 0xFFFFFFFF00000000ull;
    std::vector<std::uint64_t>& shard = table[h & (kShards - 1)];
    const std::size_t mask = shard.size() - 1;
    std::size_t i = (h >> 8) & mask;
    for (; shard[i] != 0; i = (i + 1) & mask) {
      if ((shard[i] & 0xFFFFFFFF00000000ull) != tag) continue;
      const State<N>& s = states[(shard[i] & 0xFFFFFFFFull) - 1];
      if (s.stop == stop && s.mask == m) break;
    }
    return shard[i];
  };
  auto place = [&](std::uint64_t& slot, int stop, const Mask<N>& m, std::size_t index) {
    slot = (hashOf(stop, m) & 0xFFFFFFFF00000000ull) | static_cast<std::uint64_t>(index + 1);
  };
  auto counted = [&](int stop, const Mask<N>& m) {  // after a new state is placed
    const std::size_t k = hashOf(stop, m) & (kShards - 1);
    // Each shard fills to its own share, a quarter to three quarters, so with the states spread
    // evenly over them they do not all grow in the same few steps.
    if (++used_[k] * 4 * kShards <= table[k].size() * (kShards + 2 * k)) return;
    const std::vector<std::uint64_t> old = std::move(table[k]);
    table[k].assign(old.size() * 2, 0);
    for (const std::uint64_t e : old) {
      if (e == 0) continue;
      const State<N>& s = states[(e & 0xFFFFFFFFull) - 1];
      slotFor(s.stop, s.mask) = e;
    }
  };

  // The order states are taken in: f itself, or weighted by Options::weight.
  const bool weighted = options.weight != 8;
  auto keyOf = [&](int g, int h) { return weighted ? 8 * g + options.weight * h : g + h; };
  // One stack per f = g + estimate; popping the newest first goes deep along equal estimates.
  auto& buckets = buckets_;
  if (!started_) {
    // The exact bounds first, a slice at a time like the search.
    for (PatternBound& pb : p_.patterns)
      if (!pb.build(work)) return false;
    started_ = true;
    const int h0 = estimate(p.start, Mask<N>{});
    if (h0 == kNoWay) {
      out.status = Solution::Status::Unsolvable;
      return true;
    }
    if (h0 > maxMoves) {
      out.status = Solution::Status::Longer;
      out.lowerBound = maxMoves + 1;
      return true;
    }
    for (auto& shard : table) shard.assign(16, 0);
    states.push_back(State<N>{Mask<N>{}, std::numeric_limits<std::uint32_t>::max(),
                              static_cast<std::uint16_t>(p.start), 0, 0});
    place(slotFor(p.start, Mask<N>{}), p.start, Mask<N>{}, 0);
    counted(p.start, Mask<N>{});
    f_ = u(weighted ? options.weight * h0 : h0);
    buckets.assign(f_ + 1, {});
    buckets[f_].push_back({0, 0});
  }
  auto push = [&](std::uint32_t idx, int g, int f) {
    if (buckets.size() <= u(f)) buckets.resize(u(f) + 1);
    buckets[u(f)].push_back({idx, static_cast<std::uint16_t>(g)});
  };

  for (; f_ < buckets.size(); ++f_) {
    const std::size_t f = f_;
    while (!buckets[f].empty()) {
      if (work == 0) return false;  // to be picked up by the next slice
      --work;
      const auto [idx, g] = buckets[f].back();
      buckets[f].pop_back();
      if (states[idx].g != g) continue;  // reached more cheaply since
      const int stop = states[idx].stop;
      const Mask<N> mask = states[idx].mask;
      StopSet targets;  // where a slide that paints something new starts
      bool targetsKnown = false;
      for (int slot = 0; slot < 4; ++slot) {
        const int to = p.to[u(stop)][u(slot)];
        if (to < 0) continue;
        const Mask<N> next = mask | slideMask[u(stop * 4 + slot)];
        const int ng = g + 1;
        if (next == mask) {
          // In a shortest solution a swipe that paints nothing new is a step of a shortest way to
          // the next one that does; anything else can be cut out.
          if (!targetsKnown) {
            for (int i = 0; i < N; ++i)
              for (std::uint64_t open = full.w[u(i)] & ~mask.w[u(i)]; open; open &= open - 1)
                targets |= p.tailsOf[u(i * 64 + std::countr_zero(open))];
            targetsKnown = true;
          }
          if ((p.towards[u(stop * 4 + slot)] & targets).none()) continue;
        }
        if (next == full) {
          // The estimate is at least 1 off the goal and never overestimates, so this is optimal.
          out.status = Solution::Status::Solved;
          out.moves = ng;
          out.lowerBound = weighted ? 0 : ng;
          out.path.push_back(kMoves[slot]);
          for (std::uint32_t k = idx; k != 0; k = states[k].parent)
            out.path.push_back(kMoves[states[k].slot]);
          std::reverse(out.path.begin(), out.path.end());
          out.states = states.size();
          return true;
        }
        std::uint64_t& ref = slotFor(to, next);
        if (ref != 0) {
          const auto known = static_cast<std::uint32_t>((ref & 0xFFFFFFFFull) - 1);
          State<N>& s = states[known];
          if (s.g <= ng) continue;
          const int h = estimate(to, next);
          if (h == kNoWay || ng + h > maxMoves) continue;
          const int nf = std::max<int>(static_cast<int>(f), keyOf(ng, h));
          s.g = static_cast<std::uint16_t>(ng);
          s.parent = idx;
          s.slot = static_cast<std::uint8_t>(slot);
          push(known, ng, nf);
          continue;
        }
        const int h = estimate(to, next);
        if (h == kNoWay || ng + h > maxMoves) continue;
        if (states.size() >= options.maxStates) {
          out.status = Solution::Status::Unknown;
          out.lowerBound = weighted ? 0 : static_cast<int>(f);
          out.states = states.size();
          return true;
        }
        place(ref, to, next, states.size());
        states.push_back(State<N>{next, idx, static_cast<std::uint16_t>(to), static_cast<std::uint16_t>(ng),
                                  static_cast<std::uint8_t>(slot)});
        push(static_cast<std::uint32_t>(states.size() - 1), ng,
             std::max<int>(static_cast<int>(f), keyOf(ng, h)));
        counted(to, next);
      }
    }
  }
  out.status = maxMoves < kNoWay ? Solution::Status::Longer : Solution::Status::Unsolvable;
  out.lowerBound = maxMoves < kNoWay ? maxMoves + 1 : 0;
  out.states = states.size();
  return true;
}

}  // namespace

Solution fewestSwipes(const StopGraph& graph, const Options& options) {
  Tiles painted;
  if (graph.size() > 0) painted.set(u(graph.startCell));
  return fewestSwipesFrom(graph, 0, painted, options);
}

FewestSwipesSearch::FewestSwipesSearch(const StopGraph& graph, const Options& options) {
  Tiles painted;
  if (graph.size() > 0) painted.set(u(graph.startCell));
  prepare(graph, 0, painted, options, -1);
}

FewestSwipesSearch::FewestSwipesSearch(const StopGraph& graph, int stop, const Tiles& painted,
                                       const Options& options, int maxMoves) {
  prepare(graph, stop, painted, options, maxMoves);
}

FewestSwipesSearch::~FewestSwipesSearch() = default;
FewestSwipesSearch::FewestSwipesSearch(FewestSwipesSearch&&) noexcept = default;
FewestSwipesSearch& FewestSwipesSearch::operator=(FewestSwipesSearch&&) noexcept = default;

bool FewestSwipesSearch::step(std::size_t work) {
  if (done_) return true;
  done_ = run_->step(work, result_);
  if (done_ && !releaseInSlices_) run_.reset();  // its states are not needed once the answer is known
  return done_;
}

bool FewestSwipesSearch::release(std::size_t& work) {
  if (run_ && done_ && run_->shed(work)) run_.reset();
  return !run_;
}

Solution fewestSwipesFrom(const StopGraph& graph, int stop, const Tiles& painted, const Options& options,
                          int maxMoves) {
  FewestSwipesSearch search(graph, stop, painted, options, maxMoves);
  search.step(std::numeric_limits<std::size_t>::max());
  return search.result();
}

void FewestSwipesSearch::prepare(const StopGraph& graph, int stop, const Tiles& painted,
                                 const Options& options, int maxMoves) {
  Solution& out = result_;
  done_ = true;  // until the search itself is set up
  const int n = graph.size();
  if (stop < 0 || stop >= n) {
    out.status = Solution::Status::Unsolvable;
    return;
  }
  Tiles need = graph.freeTiles & ~painted;
  need.reset(u(graph.cells[u(stop)]));  // the painter stands on it
  if (need.none()) {
    out.status = Solution::Status::Solved;
    out.moves = 0;
    return;
  }

  // Fewest swipes between every two stops reachable from here.
  std::vector<int> reach{stop};
  std::vector<int> local(u(n), -1);  // stop -> position in reach
  local[u(stop)] = 0;
  for (std::size_t i = 0; i < reach.size(); ++i)
    for (const Slide& sl : graph.slides[u(reach[i])])
      if (sl.valid() && local[u(sl.to)] < 0)
        local[u(sl.to)] = static_cast<int>(reach.size()), reach.push_back(sl.to);
  const int m = static_cast<int>(reach.size());
  std::vector<std::uint8_t> dist(u(m) * u(m), kFar);
  std::vector<int> queue;
  for (int a = 0; a < m; ++a) {
    std::uint8_t* row = dist.data() + u(a) * u(m);
    queue.assign(1, a);
    row[a] = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const int v = queue[i];
      for (const Slide& sl : graph.slides[u(reach[u(v)])]) {
        if (!sl.valid()) continue;
        const int w = local[u(sl.to)];
        if (row[w] == kFar) row[w] = static_cast<std::uint8_t>(row[v] + 1), queue.push_back(w);
      }
    }
  }

  // Classes: unpainted tiles covered by the same reachable slides.
  const int cellCount = graph.width * graph.height;
  std::vector<std::vector<std::uint16_t>> covers(u(cellCount));
  for (int a = 0; a < m; ++a)
    for (int slot = 0; slot < 4; ++slot) {
      const Slide& sl = graph.slides[u(reach[u(a)])][u(slot)];
      if (!sl.valid()) continue;
      const Tiles t = sl.tiles & need;
      for (int c = 0; c < cellCount; ++c)
        if (t.test(u(c))) covers[u(c)].push_back(static_cast<std::uint16_t>(a * 4 + slot));
    }
  Problem p;
  p.stops = m;
  p.start = 0;
  p.to.assign(u(m), {-1, -1, -1, -1});
  for (int a = 0; a < m; ++a)
    for (int slot = 0; slot < 4; ++slot) {
      const Slide& sl = graph.slides[u(reach[u(a)])][u(slot)];
      if (sl.valid()) p.to[u(a)][u(slot)] = local[u(sl.to)];
    }
  // A tile whose slides include all the slides of another tile gets painted whenever that one does,
  // so only tiles with a smallest set of slides are goals.
  std::vector<SlideSet> sets;
  {
    std::map<std::vector<std::uint16_t>, int> seenSets;
    for (int c = 0; c < cellCount; ++c) {
      if (!need.test(u(c))) continue;
      if (covers[u(c)].empty()) {
        out.status = Solution::Status::Unsolvable;
        return;
      }
      if (!seenSets.try_emplace(covers[u(c)], 0).second) continue;
      SlideSet b;
      for (std::uint16_t sl : covers[u(c)]) b.set(sl);
      sets.push_back(b);
    }
  }
  std::vector<SlideSet> goals;
  for (std::size_t a = 0; a < sets.size(); ++a) {
    bool implied = false;
    for (std::size_t b = 0; b < sets.size() && !implied; ++b) implied = b != a && (sets[b] & ~sets[a]).none();
    if (!implied) goals.push_back(sets[a]);
  }
  const int K = static_cast<int>(goals.size());

  // Fewest swipes from the end of a slide painting goal a to the end of one painting goal b.
  auto betweenOf = [&](const std::vector<SlideSet>& gs) {  // per goal * K + goal
    std::vector<std::uint8_t> between(u(K) * u(K), kFar);
    std::vector<std::uint8_t> fromEnds(u(m));
    for (int a = 0; a < K; ++a) {
      std::fill(fromEnds.begin(), fromEnds.end(), kFar);
      for (int sl = 0; sl < m * 4; ++sl) {
        if (!gs[u(a)].test(u(sl))) continue;
        const int head = p.to[u(sl / 4)][u(sl % 4)];
        for (int v = 0; v < m; ++v) fromEnds[u(v)] = std::min(fromEnds[u(v)], dist[u(head) * u(m) + u(v)]);
      }
      for (int b = 0; b < K; ++b) {
        std::uint8_t& d = between[u(a) * u(K) + u(b)];
        for (int sl = 0; sl < m * 4; ++sl)
          if (gs[u(b)].test(u(sl)) && fromEnds[u(sl / 4)] != kFar)
            d = std::min(d, static_cast<std::uint8_t>(fromEnds[u(sl / 4)] + 1));
      }
    }
    return between;
  };
  // The estimate picks its classes greedily in class order: fewest slides first.
  std::stable_sort(goals.begin(), goals.end(),
                   [](const SlideSet& a, const SlideSet& b) { return a.count() < b.count(); });
  p.classes = K;
  p.between = betweenOf(goals);
  p.slideClasses.assign(u(m) * 4, {});
  for (int c = 0; c < K; ++c)
    for (int sl = 0; sl < m * 4; ++sl)
      if (goals[u(c)].test(u(sl))) p.slideClasses[u(sl)].push_back(c);
  for (const auto& list : p.slideClasses)
    p.mostPerSlide = std::max(p.mostPerSlide, static_cast<int>(list.size()));
  p.estimate.assign(u(m) * u(K), kFar);
  for (int sl = 0; sl < m * 4; ++sl) {
    const int tail = sl / 4;
    for (int c : p.slideClasses[u(sl)])
      for (int v = 0; v < m; ++v) {
        const std::uint8_t d = dist[u(v) * u(m) + u(tail)];
        if (d == kFar) continue;
        std::uint8_t& e = p.estimate[u(v) * u(K) + u(c)];
        e = std::min<std::uint8_t>(e, static_cast<std::uint8_t>(d + 1));
      }
  }

  p.tailsOf.assign(u(p.classes), StopSet{});
  for (int sl = 0; sl < m * 4; ++sl)
    for (int c : p.slideClasses[u(sl)]) p.tailsOf[u(c)].set(u(sl / 4));
  p.towards.assign(u(m) * 4, StopSet{});
  for (int v = 0; v < m; ++v)
    for (int slot = 0; slot < 4; ++slot) {
      const int w = p.to[u(v)][u(slot)];
      if (w < 0) continue;
      for (int t = 0; t < m; ++t) {
        const std::uint8_t dw = dist[u(w) * u(m) + u(t)];
        if (dw != kFar && dw + 1 == dist[u(v) * u(m) + u(t)]) p.towards[u(v * 4 + slot)].set(u(t));
      }
    }

  // Exact bounds for a few goals each: a greedy set no one slide can paint two of, the goals
  // whose walk between them the distances alone undercount most; then another such set of the
  // goals left, and so on.
  {
    std::vector<char> used(u(K), 0);
    const int k = std::min(options.patternGoals, PatternBound::kMostGoals);
    for (int i = 0; i < options.patterns; ++i) {
      std::vector<int> these;
      std::vector<char> clash(u(K), 0);
      for (int c = 0; c < K && static_cast<int>(these.size()) < k; ++c) {
        if (clash[u(c)] || used[u(c)]) continue;
        these.push_back(c);
        used[u(c)] = 1;
        for (int sl = 0; sl < m * 4; ++sl)
          if (goals[u(c)].test(u(sl)))
            for (int o : p.slideClasses[u(sl)]) clash[u(o)] = 1;
      }
      if (these.size() < 4) break;  // too few to bound much more than the distances do
      p.patterns.emplace_back(p.to, p.slideClasses, std::move(these));
    }
  }

  const int bound = maxMoves < 0 ? kNoWay : maxMoves;
  done_ = false;
  if (p.classes <= 64)
    run_ = std::make_unique<Run<1>>(std::move(p), options, bound);
  else if (p.classes <= 128)
    run_ = std::make_unique<Run<2>>(std::move(p), options, bound);
  else
    run_ = std::make_unique<Run<3>>(std::move(p), options, bound);
}

}  // namespace puzzle
