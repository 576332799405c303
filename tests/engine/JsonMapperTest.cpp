/*
 * Checks the mapping between C++ records and JSON text in both directions, through small records
 * whose templated `fields` method hands each key and member to a visitor. The filled records from
 * `busyFoo` and `busyKinds` go out through `toText` or `toJson` and come back through `fromText`,
 * `fromJson` or `fromJsonInto`, and defaulted equality compares the result. Tables of cases then
 * fix the exact text written, the numbers accepted at the edges of their types, and the start of
 * the message each refusal carries. The last test covers the depth check made on raw text before
 * parsing.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/json/JsonMapper.h"

namespace {

using engine::json::MapError;

struct Bar {
  // Not zero, so a field the text leaves out can be told from one that was zeroed.
  int n = 3;
  template <class V>
  void fields(V& v) {
    v("n", n);
  }
  bool operator==(const Bar&) const = default;
};

struct Foo {
  int a = 1;
  float f = 0.5f;
  bool b = false;
  std::string s = "x";
  Bar bar;
  std::vector<Bar> bars;
  std::vector<std::string> names;
  // The order of these calls is the order of the keys in the written object, which the key order
  // and compact text tests rely on.
  template <class V>
  void fields(V& v) {
    v("a", a);
    v("f", f);
    v("b", b);
    v("s", s);
    v("bar", bar);
    v("bars", bars);
    v("names", names);
  }
  bool operator==(const Foo&) const = default;
};

// Every supported kind, declared out of alphabetical order on purpose.
struct Kinds {
  std::int64_t big = 0;
  double d = 0.0;
  std::map<std::string, int> scores;
  std::map<std::string, Bar> byName;
  std::vector<std::vector<Bar>> grid;
  // The elements of this vector are proxies, so the mapper cannot bind a plain `bool&` to them as
  // it could with other element types.
  std::vector<bool> flags;
  std::vector<double> weights;
  Foo foo;
  template <class V>
  void fields(V& v) {
    // The key differs from the member's name and sorts last, yet is listed first, so alphabetical
    // output would show up in the key order test.
    v("zBig", big);
    v("d", d);
    v("scores", scores);
    v("byName", byName);
    v("grid", grid);
    v("flags", flags);
    v("weights", weights);
    v("foo", foo);
  }
  bool operator==(const Kinds&) const = default;
};

// Every member differs from its default, so a field lost on the way makes the comparison fail. The
// string needs escapes and holds a character outside ASCII, and the integers sit at both ends of
// `int`.
Foo busyFoo() {
  Foo foo;
  foo.a = -42;
  foo.f = 0.1f;
  foo.b = true;
  foo.s = "h\u00e9llo \"quoted\"\n";
  foo.bar.n = std::numeric_limits<int>::min();
  foo.bars = {{7}, {std::numeric_limits<int>::max()}, {0}};
  foo.names = {"one", "", "three"};
  return foo;
}

// Values are chosen to expose narrowing: `big` does not fit an `int`, a third needs the full
// precision of a double, and 1e-300 and 1e300 lie outside the range of a float. The grid has an
// empty row in the middle, which must survive as a row.
Kinds busyKinds() {
  Kinds k;
  k.big = std::numeric_limits<std::int64_t>::min();
  k.d = 1.0 / 3.0;
  k.scores = {{"b", 2}, {"a", -1}};
  k.byName = {{"left", {5}}, {"right", {6}}};
  k.grid = {{{1}, {2}}, {}, {{3}}};
  k.flags = {true, false, true};
  k.weights = {1e-300, -2.5, 1e300};
  k.foo = busyFoo();
  return k;
}

// Takes the ordered flavour because it iterates in insertion order; plain `nlohmann::json` would
// give the keys sorted and hide the order in which they were written.
std::vector<std::string> keysOf(const nlohmann::ordered_json& j) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  return keys;
}

TEST(JsonMapperTest, RoundTripsEveryKindThroughText) {
  const Kinds original = busyKinds();
  const Kinds back = engine::json::fromText<Kinds>(engine::json::toText(original));
  EXPECT_EQ(back, original);
}

TEST(JsonMapperTest, RoundTripsThroughBothJsonFlavours) {
  const Foo original = busyFoo();
  const nlohmann::ordered_json ordered = engine::json::toJson(original);
  // The conversion sorts the keys, so reading from `plain` works only if fields are looked up by
  // name and not by position.
  const nlohmann::json plain = ordered;
  EXPECT_EQ(engine::json::fromJson<Foo>(ordered), original);
  EXPECT_EQ(engine::json::fromJson<Foo>(plain), original);

  Foo into;
  engine::json::fromJsonInto(plain, into);
  EXPECT_EQ(into, original);
  Foo intoOrdered;
  engine::json::fromJsonInto(ordered, intoOrdered);
  EXPECT_EQ(intoOrdered, original);
}

TEST(JsonMapperTest, KeysFollowDeclarationOrder) {
  const nlohmann::ordered_json j = engine::json::toJson(busyKinds());
  EXPECT_EQ(keysOf(j),
            (std::vector<std::string>{"zBig", "d", "scores", "byName", "grid", "flags", "weights", "foo"}));
  EXPECT_EQ(keysOf(j["foo"]), (std::vector<std::string>{"a", "f", "b", "s", "bar", "bars", "names"}));
}

TEST(JsonMapperTest, CompactTextOfDefaults) {
  EXPECT_EQ(engine::json::toText(Foo{}),
            R"({"a":1,"f":0.5,"b":false,"s":"x","bar":{"n":3},"bars":[],"names":[]})");
  Foo foo;
  foo.bars = {{1}, {2}};
  foo.names = {"p", "q"};
  EXPECT_EQ(engine::json::toText(foo),
            R"({"a":1,"f":0.5,"b":false,"s":"x","bar":{"n":3},"bars":[{"n":1},{"n":2}],"names":["p","q"]})");
}

// Floats are written in their shortest form and must read back bit for bit.
TEST(JsonMapperTest, FloatsUseShortestTextAndReadBackExactly) {
  struct Case {
    float value;
    const char* text;
  };
  // Printing 0.1f as a double would give 0.10000000149011612, so the text must be the shortest for
  // a float. The other rows cover whole numbers keeping their ".0", the sign of zero, the smallest
  // subnormal and the limits of the normal range.
  const Case cases[] = {
      {0.1f, "0.1"},
      {0.7f, "0.7"},
      {2.0f, "2.0"},
      {-0.0f, "-0.0"},
      {1e-45f, "1e-45"},
      {16777216.f, "16777216.0"},
      {FLT_MAX, "3.4028235e+38"},
      {-1.17549435e-38f, "-1.1754944e-38"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Foo foo;
    foo.f = c.value;
    const std::string text = engine::json::toText(foo);
    // The closing comma, there because "b" follows "f", makes this match the whole number: extra
    // digits after "0.1" would fail.
    EXPECT_NE(text.find(std::string("\"f\":") + c.text + ","), std::string::npos) << text;
    const float back = engine::json::fromText<Foo>(text).f;
    EXPECT_EQ(back, c.value);
    // Negative zero equals zero under `==`, so the sign needs its own check.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
  }
}

TEST(JsonMapperTest, MissingFieldsKeepDefaults) {
  const Foo foo = engine::json::fromText<Foo>(R"({"b":true,"bar":{},"bars":[{},{"n":7}]})");
  EXPECT_TRUE(foo.b);
  EXPECT_EQ(foo.a, 1);
  EXPECT_EQ(foo.f, 0.5f);
  EXPECT_EQ(foo.s, "x");
  EXPECT_EQ(foo.bar.n, 3);
  ASSERT_EQ(foo.bars.size(), 2u);
  // An empty object still makes an element, built from the defaults of `Bar`, hence 3.
  EXPECT_EQ(foo.bars[0].n, 3);
  EXPECT_EQ(foo.bars[1].n, 7);
  EXPECT_EQ(engine::json::fromText<Foo>("{}"), Foo{});
}

// Unlike `fromText`, which starts from a default record, this starts from the target's values: "s"
// and "bars" keep their busy contents. A list that is named is replaced, so three names become
// one.
TEST(JsonMapperTest, ReadingIntoKeepsWhatTheTextLeavesOut) {
  Foo target = busyFoo();
  engine::json::fromJsonInto(nlohmann::json::parse(R"({"a":5,"names":["only"]})"), target);
  Foo expected = busyFoo();
  expected.a = 5;
  expected.names = {"only"};
  EXPECT_EQ(target, expected);
}

TEST(JsonMapperTest, UnknownKeysAreIgnored) {
  const Foo foo = engine::json::fromText<Foo>(
      R"({"later":{"deep":[1,"x",null]},"a":9,"bar":{"n":4,"extra":true},"bars":[{"n":2,"z":"?"}],"zz":null})");
  Foo expected;
  expected.a = 9;
  expected.bar.n = 4;
  expected.bars = {{2}};
  EXPECT_EQ(foo, expected);
}

TEST(JsonMapperTest, AcceptsNumbersThatFitTheField) {
  struct Case {
    const char* text;
    std::int64_t big;
    int a;
    float f;
    double d;
  };
  // Rows that leave out "f" or "d" expect the defaults, 0.5 and 0. A number written with a
  // fraction or exponent is accepted for an integer field if its value is whole and fits: 4.0
  // gives 4, and -9.2233720368547758e18 is exactly -2^63, the lowest 64-bit value.
  const Case cases[] = {
      {R"({"zBig":9223372036854775807,"foo":{"a":2147483647}})", INT64_MAX, INT32_MAX, 0.5f, 0.0},
      {R"({"zBig":-9223372036854775808,"foo":{"a":-2147483648}})", INT64_MIN, INT32_MIN, 0.5f, 0.0},
      {R"({"zBig":4.0,"foo":{"a":-2.0,"f":3},"d":12})", 4, -2, 3.0f, 12.0},
      {R"({"zBig":-9.2233720368547758e18,"foo":{"a":-0.0,"f":-1e-3},"d":-7.5})", INT64_MIN, 0, -1e-3f, -7.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Kinds k = engine::json::fromText<Kinds>(c.text);
    EXPECT_EQ(k.big, c.big);
    EXPECT_EQ(k.foo.a, c.a);
    EXPECT_EQ(k.foo.f, c.f);
    EXPECT_EQ(k.d, c.d);
  }
}

TEST(JsonMapperTest, BadInputThrowsNamingTheField) {
  struct Case {
    const char* text;
    const char* messageStart;
  };
  // The range rows sit one step past the limit: 2147483648 is `INT32_MAX` plus one, and
  // 9.2233720368547758e18 is 2^63, one above `INT64_MAX`. 1e39 fits a double but not a float.
  // Paths give array positions from zero and map keys in quotes, so the second bad bar is
  // `foo.bars[1].n`.
  const Case cases[] = {
      // Not JSON at all.
      {"", "malformed JSON"},
      {"not json", "malformed JSON"},
      {R"({"a":)", "malformed JSON"},
      {R"({"a":1,})", "malformed JSON"},
      // A number no double holds is refused by the parser itself.
      {R"({"d":1e99999})", "malformed JSON"},
      {R"({"foo":{"names":["W",22222222222222e22222224]}})", "malformed JSON"},
      // Not an object at the top.
      {"[1,2]", "top level: expected object"},
      {"5", "top level: expected object"},
      {"null", "top level: expected object"},
      {R"("text")", "top level: expected object"},
      // Integers.
      {R"({"foo":{"a":"1"}})", "foo.a: expected integer"},
      {R"({"foo":{"a":1.5}})", "foo.a: expected integer"},
      {R"({"foo":{"a":true}})", "foo.a: expected integer"},
      {R"({"foo":{"a":null}})", "foo.a: expected integer"},
      {R"({"foo":{"a":2147483648}})", "foo.a: integer out of range"},
      {R"({"foo":{"a":-2147483649}})", "foo.a: integer out of range"},
      {R"({"foo":{"a":2147483648.0}})", "foo.a: integer out of range"},
      {R"({"zBig":9223372036854775808})", "zBig: integer out of range"},
      {R"({"zBig":9.2233720368547758e18})", "zBig: integer out of range"},
      {R"({"zBig":0.5})", "zBig: expected integer"},
      // Other scalars.
      {R"({"foo":{"f":"0.5"}})", "foo.f: expected number"},
      {R"({"foo":{"f":null}})", "foo.f: expected number"},
      {R"({"foo":{"f":1e39}})", "foo.f: number out of range"},
      {R"({"d":false})", "d: expected number"},
      {R"({"foo":{"b":1}})", "foo.b: expected boolean"},
      {R"({"foo":{"s":5}})", "foo.s: expected string"},
      {R"({"foo":{"s":null}})", "foo.s: expected string"},
      // Containers.
      {R"({"foo":{"bar":[]}})", "foo.bar: expected object"},
      {R"({"foo":null})", "foo: expected object"},
      {R"({"foo":{"bars":{}}})", "foo.bars: expected array"},
      {R"({"foo":{"bars":[{"n":1},{"n":"x"}]}})", "foo.bars[1].n: expected integer"},
      {R"({"foo":{"bars":[{"n":1},5]}})", "foo.bars[1]: expected object"},
      {R"({"foo":{"names":["a",1]}})", "foo.names[1]: expected string"},
      {R"({"foo":{"names":"a"}})", "foo.names: expected array"},
      {R"({"grid":[[{"n":1}],[{"n":2},{"n":2.5}]]})", "grid[1][1].n: expected integer"},
      {R"({"grid":[[{"n":1}],{"n":2}]})", "grid[1]: expected array"},
      {R"({"flags":[true,0]})", "flags[1]: expected boolean"},
      {R"({"scores":[1]})", "scores: expected object"},
      {R"({"scores":{"k":"x"}})", "scores[\"k\"]: expected integer"},
      {R"({"byName":{"left":{"n":[]}}})", "byName[\"left\"].n: expected integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)engine::json::fromText<Kinds>(c.text);
      ADD_FAILURE() << "no MapError";
    } catch (const MapError& e) {
      // `rfind` from position 0 can match only at the start, so this is a prefix test and the rest
      // of the message is free to change.
      EXPECT_EQ(std::string(e.what()).rfind(c.messageStart, 0), 0u) << e.what();
    }
  }
}

TEST(JsonMapperTest, FailedReadLeavesTargetUntouched) {
  Foo target = busyFoo();
  // "a" is valid and is visited before the bad `bars[1].n`, so a reader that wrote straight into
  // the target would leave 7 behind before throwing.
  const auto bad = nlohmann::json::parse(R"({"a":7,"names":["fine"],"bars":[{"n":1},{"n":"x"}]})");
  EXPECT_THROW(engine::json::fromJsonInto(bad, target), MapError);
  EXPECT_EQ(target, busyFoo());
}

TEST(JsonMapperTest, NonFiniteNumbersAreNotWritten) {
  struct Case {
    float f;
    double weight;
    const char* messageStart;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), 0.0, "foo.f: not a finite number"},
      {-std::numeric_limits<float>::infinity(), 0.0, "foo.f: not a finite number"},
      {0.f, inf, "weights[1]: not a finite number"},
      {0.f, std::nan(""), "weights[1]: not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messageStart);
    Kinds k;
    k.foo.f = c.f;
    // The first weight is finite, so the reported index has to be 1, the position of the bad one.
    k.weights = {1.0, c.weight};
    try {
      (void)engine::json::toText(k);
      ADD_FAILURE() << "no MapError";
    } catch (const MapError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.messageStart, 0), 0u) << e.what();
    }
  }
}

TEST(JsonMapperTest, NestedArraysOfRecords) {
  const Kinds k = engine::json::fromText<Kinds>(
      R"({"grid":[[{"n":1},{}],[],[{"n":-4}]],"foo":{"bars":[{"n":8},{},{"n":9}]}})");
  ASSERT_EQ(k.grid.size(), 3u);
  // The second record is `{}` in the text, so it takes the default 3.
  EXPECT_EQ(k.grid[0], (std::vector<Bar>{{1}, {3}}));
  EXPECT_TRUE(k.grid[1].empty());
  EXPECT_EQ(k.grid[2], (std::vector<Bar>{{-4}}));
  EXPECT_EQ(k.foo.bars, (std::vector<Bar>{{8}, {3}, {9}}));

  // Reading replaces an array rather than merging into it.
  Kinds target = busyKinds();
  // The target starts with three rows; one row in the text must leave exactly one.
  engine::json::fromJsonInto(nlohmann::json::parse(R"({"grid":[[{"n":5}]]})"), target);
  EXPECT_EQ(target.grid, (std::vector<std::vector<Bar>>{{{5}}}));

  const nlohmann::ordered_json written = engine::json::toJson(busyKinds());
  EXPECT_EQ(written["grid"].dump(), R"([[{"n":1},{"n":2}],[],[{"n":3}]])");
}

}  // namespace

namespace {

// Nesting is counted outside strings only, and text nested past the bound is refused before it
// is parsed (a file of brackets would otherwise cost tens of bytes of memory per byte).
TEST(JsonDepth, TextNestedPastTheBoundIsRefusedBeforeParsing) {
  using engine::json::kMaxJsonDepth;
  // `nested(3)` gives `[[[]]]`.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The bound itself is allowed; one level more is refused.
  EXPECT_FALSE(engine::json::nestsDeeperThan(nested(kMaxJsonDepth)));
  EXPECT_TRUE(engine::json::nestsDeeperThan(nested(kMaxJsonDepth + 1)));
  // Outside the string only the outer brace counts, a depth of 1. The escaped quote must not end
  // the string, or the brackets after it would be counted.
  EXPECT_FALSE(engine::json::nestsDeeperThan(R"({"a":"[[[[[[[[[[\"[[[[[[[[["})", 2))
      << "brackets in a string";
  // The key ends right after the two backslashes, so the brace and two brackets make a depth of 3.
  // Taking the second backslash as escaping the quote would leave the scan inside a string and
  // miss both brackets.
  EXPECT_TRUE(engine::json::nestsDeeperThan(R"({"a\\":[[1]]})", 2)) << "an escaped backslash ends no string";
  std::string why;
  // `parseBounded` reports a refusal through a discarded value and `why`, while `parseText` below
  // throws `MapError` for the same cause.
  EXPECT_TRUE(engine::json::parseBounded(nested(1'000'000), &why).is_discarded());
  EXPECT_EQ(why, "nested deeper than 64 levels");
  EXPECT_FALSE(engine::json::parseBounded(nested(kMaxJsonDepth)).is_discarded());
  EXPECT_THROW(engine::json::parseText(nested(100)), engine::json::MapError);
}

}  // namespace
