// The gas engine's rules: walls, the contact test, the reflection, the two responses with their
// exact momentum and the energy balance of their rounding, the order of pairs and the hold-off
// lengths, the random start, values far beyond the 16-bit range, and the drawn step against the
// undrawn one.
#include "maxwell/gas_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "devices/headless/headless_device.h"
#include "support/screen_fixture.h"
#include "ui/platform/graphics.h"
#include "ui/platform/random.h"

namespace {

using namespace maxwell;

// A gas with no molecules on a headless device (the random start reads its clock); molecules are
// placed by hand.
class GasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallDevice(&device);
    InitGas(10);
    HeavyMolecules = MoleculeSet{};
    LightMolecules = MoleculeSet{};
  }

  // Adds a molecule at pixel-unit position (x, y) in 1/32 pixel.
  static int Add(MoleculeSet& set, int x, int y, int vx, int vy, int hold_off = 0) {
    const int i = ++set.Count;
    set.X[i] = static_cast<int16_t>(x);
    set.Y[i] = static_cast<int16_t>(y);
    set.VX[i] = vx;
    set.VY[i] = vy;
    set.HoldOff[i] = static_cast<int16_t>(hold_off);
    return i;
  }

  headless::HeadlessDevice device;
};

// --- Walls ---

struct WallCase {
  const char* what;
  int position, velocity;
  bool vertical;  // the case is run on Y with MinY/MaxY
  int want_position, want_velocity;
};

const WallCase kWallCases[] = {
    {"interior move", 1000, 50, false, 1050, 50},
    {"through zero is mirrored, then held at MinX", 100, -105, false, 64, 105},
    {"onto pixel MinX stays there, velocity turned in", 100, -30, false, 70, 30},
    {"at MinX moving in keeps its velocity positive", 70, 3, false, 73, 3},
    {"exactly zero is held at MinX", 30, -30, false, 64, 30},
    {"reaching pixel MaxX is set onto the wall", 14100, 20, false, 14112, -20},
    {"beyond MaxX is set onto the wall", 14000, 200, false, 14112, -200},
    {"moving away from MaxX is left alone", 14112, -5, false, 14107, -5},
    {"top wall", 80, -100, true, 64, 100},
    {"reaching pixel MaxY", 4500, 20, true, 4512, -20},
    {"at MaxY a velocity already negative stays negative", 4530, -5, true, 4512, -5},
    {"a wrap of the 16-bit sum lands on the far wall", 14000, 32767, false, 14112, -32767},
    {"a 32-bit velocity far past 16 bits", 5000, -2000000, false, 14112, -32767},
};

TEST_F(GasTest, WallRules) {
  for (const WallCase& c : kWallCases) {
    SCOPED_TRACE(c.what);
    HeavyMolecules = MoleculeSet{};
    if (c.vertical) {
      Add(HeavyMolecules, 1000, c.position, 0, c.velocity);
    } else {
      Add(HeavyMolecules, c.position, 1000, c.velocity, 0);
    }
    MoveMolecules(HeavyMolecules, nullptr);
    const int16_t position = c.vertical ? HeavyMolecules.Y[1] : HeavyMolecules.X[1];
    const int32_t velocity = c.vertical ? HeavyMolecules.VY[1] : HeavyMolecules.VX[1];
    EXPECT_EQ(position, c.want_position);
    EXPECT_EQ(velocity, c.want_velocity);
  }
}

TEST_F(GasTest, MoveCountsHoldOffDown) {
  Add(HeavyMolecules, 1000, 1000, 0, 0, 5);
  Add(HeavyMolecules, 2000, 1000, 0, 0, 0);
  MoveMolecules(HeavyMolecules, nullptr);
  EXPECT_EQ(HeavyMolecules.HoldOff[1], 4);
  EXPECT_EQ(HeavyMolecules.HoldOff[2], 0);
}

// --- Contact test and reflection ---

TEST(GasContact, EdgesOfTheContactTest) {
  struct Case {
    int dx, dy;
    bool touching;
  };
  const Case cases[] = {
      {256, 0, true},   {-256, 0, true},   {257, 0, false}, {0, -257, false},  {256, 1, false},
      {181, 181, true}, {182, 181, false}, {0, 0, true},    {300, 300, false},
  };
  for (const Case& c : cases) {
    const Contact contact = TestContact(static_cast<int16_t>(5000 + c.dx),
                                        static_cast<int16_t>(2000 + c.dy), 5000, 2000);
    EXPECT_EQ(contact.touching, c.touching) << c.dx << "," << c.dy;
  }
  EXPECT_EQ(TestContact(100, 100, 100, 100).d2, 1.0) << "coincident: D2 taken as 1";
}

TEST(GasContact, ReflectionReversesAlongTheLineOfCentres) {
  struct Case {
    int dx, dy;
    double ux, uy, want_x, want_y;
  };
  const Case cases[] = {
      {200, 0, 10, 7, -10, 7},       // along x: x reversed, y kept
      {0, -200, 10, 7, 10, -7},      // along y
      {100, 100, 10, 0, 0, -10},     // diagonal: the components swap and turn
      {3, 1, 1, 0, -0.8, -0.6},      // not rounded: a response goes to whole units at its end
      {0, 0, 50.5, -20, -50.5, 20},  // coincident: head-on along the relative velocity
  };
  for (const Case& c : cases) {
    const Contact contact = TestContact(static_cast<int16_t>(1000 + c.dx),
                                        static_cast<int16_t>(1000 + c.dy), 1000, 1000);
    const Velocity v = Reflect(contact, Velocity{c.ux, c.uy});
    EXPECT_DOUBLE_EQ(v.x, c.want_x) << c.dx << "," << c.dy << " u " << c.ux << "," << c.uy;
    EXPECT_DOUBLE_EQ(v.y, c.want_y) << c.dx << "," << c.dy << " u " << c.ux << "," << c.uy;
  }
}

// --- Responses ---

// Momentum of a pair, and twice its kinetic energy, as exact integers.
struct PairState {
  int64_t px, py, energy2;
};

PairState StateOf(const MoleculeSet& sa, int a, int64_t ma, const MoleculeSet& sb, int b,
                  int64_t mb) {
  const auto e2 = [](const MoleculeSet& s, int i, int64_t m) {
    return m * (int64_t{s.VX[i]} * s.VX[i] + int64_t{s.VY[i]} * s.VY[i]);
  };
  return PairState{ma * sa.VX[a] + mb * sb.VX[b], ma * sa.VY[a] + mb * sb.VY[b],
                   e2(sa, a, ma) + e2(sb, b, mb)};
}

// Many random touching pairs of every kind, coincident ones among them, at speeds from a cold
// start to a hot gas: every collision keeps the pair's momentum exactly; the energy each one
// changes is what it adds to the balance; and over all of them the energy rounding added is
// nothing against the energy that went through the collisions (rounding half away from zero, a
// truncated centre of mass or a balance not given back would each show here).
TEST_F(GasTest, EveryCollisionKeepsMomentumExactlyAndEnergyWithoutBias) {
  enum Kind { kLightLight, kHeavyHeavy, kHeavyLight };
  struct Case {
    const char* what;
    Kind kind;
    int mass;
    int speed;  // velocity components drawn from -speed..speed
  };
  const Case cases[] = {
      {"light-light", kLightLight, 10, 400},
      {"heavy-heavy mass 200", kHeavyHeavy, 200, 80},
      {"heavy-light mass 1", kHeavyLight, 1, 200},
      {"heavy-light mass 10", kHeavyLight, 10, 300},
      {"heavy-light mass 200, hot", kHeavyLight, 200, 1200},
      {"heavy-light mass 200, cold", kHeavyLight, 200, 127},
  };
  const auto balance_total = [] {
    return CollisionEnergyBalance.heavy_heavy + CollisionEnergyBalance.heavy_light +
           CollisionEnergyBalance.light_light;
  };
  platform::SetRandomSeed(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeavyMass = static_cast<int16_t>(c.mass);
    CollisionEnergyBalance = EnergyBalance{};
    double energy_through = 0.0;
    int collisions = 0;
    for (int trial = 0; trial < 20000; ++trial) {
      HeavyMolecules = MoleculeSet{};
      LightMolecules = MoleculeSet{};
      const bool coincident = trial % 10 == 0;
      const int dx = coincident ? 0 : platform::Random(513) - 256;
      const int dy = coincident ? 0 : platform::Random(513) - 256;
      const auto v = [&c](int range_scale) {
        return platform::Random(2 * c.speed / range_scale + 1) - c.speed / range_scale;
      };
      // Heavy molecules move about sqrt(M) times slower than light ones in a settled gas.
      const int heavy_scale =
          c.kind == kHeavyLight ? std::max(1, static_cast<int>(std::sqrt(c.mass))) : 1;
      MoleculeSet& first = c.kind == kLightLight ? LightMolecules : HeavyMolecules;
      MoleculeSet& second = c.kind == kHeavyLight ? LightMolecules : first;
      const int64_t m1 = c.kind == kLightLight ? 1 : c.mass;
      const int64_t m2 = c.kind == kHeavyHeavy ? c.mass : 1;
      const int a = Add(first, 5000 + dx, 2000 + dy, v(heavy_scale), v(heavy_scale));
      const int b = Add(second, 5000, 2000, v(1), v(1));
      const Contact contact = TestContact(first.X[a], first.Y[a], second.X[b], second.Y[b]);
      if (!contact.touching) continue;
      const PairState before = StateOf(first, a, m1, second, b, m2);
      int64_t& balance = c.kind == kHeavyLight   ? CollisionEnergyBalance.heavy_light
                         : c.kind == kLightLight ? CollisionEnergyBalance.light_light
                                                 : CollisionEnergyBalance.heavy_heavy;
      const int64_t balance_before = balance;
      if (c.kind == kHeavyLight) {
        RespondHeavyLight(first, a, second, b, contact, m1, balance);
      } else {
        RespondEqualMasses(first, a, b, contact, m1, balance,
                           c.kind == kLightLight ? kLightLightHoldOff : kHeavyHeavyHoldOff);
      }
      const PairState after = StateOf(first, a, m1, second, b, m2);
      ASSERT_EQ(after.px, before.px) << "trial " << trial;
      ASSERT_EQ(after.py, before.py) << "trial " << trial;
      ASSERT_EQ(balance - balance_before, after.energy2 - before.energy2) << "trial " << trial;
      energy_through += static_cast<double>(before.energy2);
      ++collisions;
    }
    EXPECT_GT(collisions, 5000);
    EXPECT_LT(std::abs(static_cast<double>(balance_total())), 1e-4 * energy_through)
        << "energy added by rounding " << balance_total() / 2 << " over " << collisions
        << " collisions";
    EXPECT_EQ(balance_total(), c.kind == kHeavyLight   ? CollisionEnergyBalance.heavy_light
                               : c.kind == kLightLight ? CollisionEnergyBalance.light_light
                                                       : CollisionEnergyBalance.heavy_heavy)
        << "only the pair kind's own balance changes";
  }
}

TEST_F(GasTest, EqualMassesHeadOnSwapAndCoincidentPairsMeetHeadOn) {
  struct Case {
    const char* what;
    int dx;  // a minus b, along x
    int avx, avy, bvx, bvy;
    int want_avx, want_avy, want_bvx, want_bvy;
  };
  const Case cases[] = {
      {"head-on along x: the velocities swap", -200, 30, 4, -20, 4, -20, 4, 30, 4},
      // An odd sum has its centre on a half unit; nothing is truncated, so the swap is exact.
      {"head-on with an odd sum", -200, 7, 0, -4, 0, -4, 0, 7, 0},
      // At the same place the pair meets head-on along its relative velocity: they swap too,
      // instead of both leaving with the centre's velocity.
      {"coincident", 0, -2, 10, -3, -3, -3, -3, -2, 10},
      {"coincident with one velocity: nothing to change", 0, 9, -9, 9, -9, 9, -9, 9, -9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeavyMolecules = MoleculeSet{};
    CollisionEnergyBalance = EnergyBalance{};
    Add(HeavyMolecules, 1000 + c.dx, 1000, c.avx, c.avy);
    Add(HeavyMolecules, 1000, 1000, c.bvx, c.bvy);
    RespondEqualMasses(HeavyMolecules, 1, 2, TestContact(HeavyMolecules.X[1], 1000, 1000, 1000),
                       HeavyMass, CollisionEnergyBalance.heavy_heavy, kHeavyHeavyHoldOff);
    EXPECT_EQ(HeavyMolecules.VX[1], c.want_avx);
    EXPECT_EQ(HeavyMolecules.VY[1], c.want_avy);
    EXPECT_EQ(HeavyMolecules.VX[2], c.want_bvx);
    EXPECT_EQ(HeavyMolecules.VY[2], c.want_bvy);
    EXPECT_EQ(HeavyMolecules.HoldOff[1], 13);
    EXPECT_EQ(HeavyMolecules.HoldOff[2], 13);
    EXPECT_EQ(CollisionEnergyBalance, EnergyBalance{}) << "exact: nothing owed";
  }
}

TEST_F(GasTest, HeavyLightResponses) {
  struct Case {
    const char* what;
    int mass;
    int dx;  // heavy minus light, along x
    int heavy_vx, heavy_vy, light_vx, light_vy;
    int want_heavy_vx, want_heavy_vy, want_light_vx, want_light_vy;
  };
  const Case cases[] = {
      // Mass 10 at rest, hit head-on: momentum and energy both exact here.
      {"mass 10 head-on", 10, -200, 0, 0, -110, 0, -20, 0, 90, 0},
      // Equal masses head-on swap.
      {"mass 1 head-on", 1, -200, 10, 0, -10, 0, -10, 0, 10, 0},
      // Coincident: head-on along the relative velocity, so equal masses swap.
      {"coincident", 1, 0, 5, -5, 0, 0, 0, 0, 5, -5},
      // Mass 200, a light molecule 900 units fast against a slow heavy one: the heavy one's new
      // velocity, -5.97 exactly, is set on -6 and the light one takes what momentum that leaves.
      {"mass 200 moving", 200, -200, 3, 0, -900, 0, -6, 0, 900, 0},
      // Mass 200 at rest, hit by a light one at 100 units: the heavy one should take -0.995
      // units. Of 0 and -1, 0 keeps the energy exactly (-1 would add 100 units), so the pair keeps
      // its velocities and the light one does not stop dead.
      {"mass 200 at rest", 200, -200, 0, 0, -100, 0, 0, 0, -100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeavyMolecules = MoleculeSet{};
    LightMolecules = MoleculeSet{};
    CollisionEnergyBalance = EnergyBalance{};
    HeavyMass = static_cast<int16_t>(c.mass);
    Add(HeavyMolecules, 1000 + c.dx, 1000, c.heavy_vx, c.heavy_vy);
    Add(LightMolecules, 1000, 1000, c.light_vx, c.light_vy);
    RespondHeavyLight(HeavyMolecules, 1, LightMolecules, 1,
                      TestContact(HeavyMolecules.X[1], 1000, 1000, 1000), HeavyMass,
                      CollisionEnergyBalance.heavy_light);
    EXPECT_EQ(HeavyMolecules.VX[1], c.want_heavy_vx);
    EXPECT_EQ(HeavyMolecules.VY[1], c.want_heavy_vy);
    EXPECT_EQ(LightMolecules.VX[1], c.want_light_vx);
    EXPECT_EQ(LightMolecules.VY[1], c.want_light_vy);
    EXPECT_EQ(HeavyMolecules.HoldOff[1], 4);
    EXPECT_EQ(LightMolecules.HoldOff[1], 7);
  }
}

// What rounding leaves in the energy is owed, and the next collisions of the same kind give it
// back: a light pair that meets head-on (velocities 30 and -20, relative energy 2 x 625 doubled)
// while its kind owes some energy comes out with less, by about what was owed, but never by more
// than half its relative energy; while its kind is short it comes out with more. What another
// kind owes is not its business. A deflection by one unit across the line of centres, (a, 1) and
// (b, -1), may bring the energy nearer the wanted one than the nearest whole velocity does.
TEST_F(GasTest, TheNextCollisionsOfAKindGiveBackWhatRoundingLeft) {
  struct Case {
    int64_t owed;  // the light-light balance before, twice the energy
    int64_t owed_by_others;
    int want_avx, want_avy, want_bvx;
    int64_t want_balance;
  };
  const Case cases[] = {
      {0, 0, -20, 0, 30, 0},
      {0, 1'000'000, -20, 0, 30, 0},
      {250, 0, -17, 1, 27, 250 - 280},                      // 1300 -> 1020 doubled
      {1'000'000'000, 0, -13, 0, 23, 1'000'000'000 - 602},  // at most half: 1300 -> 698
      {-250, 0, -22, 1, 32, -250 + 210},                    // short: 1300 -> 1510
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owed);
    LightMolecules = MoleculeSet{};
    Add(LightMolecules, 800, 1000, 30, 0);
    Add(LightMolecules, 1000, 1000, -20, 0);
    CollisionEnergyBalance = EnergyBalance{c.owed_by_others, c.owed_by_others, c.owed};
    RespondEqualMasses(LightMolecules, 1, 2, TestContact(800, 1000, 1000, 1000), 1,
                       CollisionEnergyBalance.light_light, kLightLightHoldOff);
    EXPECT_EQ(LightMolecules.VX[1], c.want_avx);
    EXPECT_EQ(LightMolecules.VY[1], c.want_avy);
    EXPECT_EQ(LightMolecules.VX[2], c.want_bvx);
    EXPECT_EQ(LightMolecules.VY[2], -c.want_avy);
    EXPECT_EQ(CollisionEnergyBalance.light_light, c.want_balance);
    EXPECT_EQ(CollisionEnergyBalance.heavy_light, c.owed_by_others);
  }
}

TEST_F(GasTest, AStartGivesTheBalanceBack) {
  CollisionEnergyBalance = EnergyBalance{1, 2, 3};
  InitGas(10);
  EXPECT_EQ(CollisionEnergyBalance, EnergyBalance{});
}

// --- Order of pairs and hold-off ---

TEST_F(GasTest, AnOuterMoleculeMeetsSeveralPartnersAndAJustHitPartnerIsPassedOver) {
  // Heavy 1 and heavy 2 both lie on light 1 and light 2. Heavy 1's row hits both lights (its own
  // hold-off is tested only before the row); heavy 2's row then finds both lights held off.
  HeavyMass = 10;
  Add(HeavyMolecules, 1000, 1000, 0, 0);
  Add(HeavyMolecules, 1000, 1000, 0, 0);
  Add(LightMolecules, 1100, 1000, -50, 0);
  Add(LightMolecules, 1000, 1100, 0, -50);
  CollideHeavyLight();
  EXPECT_EQ(HeavyMolecules.HoldOff[1], kHeavyHitHoldOff);
  EXPECT_EQ(LightMolecules.HoldOff[1], kLightHitHoldOff);
  EXPECT_EQ(LightMolecules.HoldOff[2], kLightHitHoldOff);
  EXPECT_EQ(HeavyMolecules.HoldOff[2], 0) << "heavy 2 met only held-off partners";
  EXPECT_EQ(HeavyMolecules.VX[2], 0);
}

// Steps of the whole gas, with one kind's pairs kept in contact (coincident and at rest, so each
// collision leaves them at rest); returns the steps in which molecule `watched` of `set`
// collided, seen as its hold-off being back at `hold_off` after the step.
std::vector<int> CollisionSteps(const MoleculeSet& set, int watched, int hold_off, int steps) {
  std::vector<int> hits;
  for (int step = 1; step <= steps; ++step) {
    SimulationStepUndrawn();
    if (set.HoldOff[watched] == hold_off) hits.push_back(step);
  }
  return hits;
}

TEST_F(GasTest, HoldOffLengthsInSteps) {
  // Heavy-heavy: out for the rest of the step and the next 11, so they meet every 12th step.
  Add(HeavyMolecules, 3000, 2000, 0, 0);
  Add(HeavyMolecules, 3000, 2000, 0, 0);
  EXPECT_EQ(CollisionSteps(HeavyMolecules, 1, 13, 30), (std::vector<int>{1, 13, 25}));

  // Light-light: the next 4 steps.
  HeavyMolecules = MoleculeSet{};
  Add(LightMolecules, 3000, 2000, 0, 0);
  Add(LightMolecules, 3000, 2000, 0, 0);
  EXPECT_EQ(CollisionSteps(LightMolecules, 1, 6, 12), (std::vector<int>{1, 6, 11}));

  // Heavy-light: the light one sits out the next 5 steps.
  LightMolecules = MoleculeSet{};
  Add(HeavyMolecules, 3000, 2000, 0, 0);
  Add(LightMolecules, 3000, 2000, 0, 0);
  EXPECT_EQ(CollisionSteps(LightMolecules, 1, 7, 14), (std::vector<int>{1, 7, 13}));
}

TEST_F(GasTest, TheHeavySideOfAHeavyLightHitSitsOutTwoSteps) {
  // Light 2 is already free in step 2; the heavy one comes back to it only in step 4.
  Add(HeavyMolecules, 3000, 2000, 0, 0);
  Add(LightMolecules, 3000, 2000, 0, 0);
  Add(LightMolecules, 3000, 2000, 0, 0, 3);
  SimulationStepUndrawn();
  EXPECT_EQ(HeavyMolecules.HoldOff[1], kHeavyHitHoldOff);
  EXPECT_EQ(LightMolecules.HoldOff[2], 2);
  SimulationStepUndrawn();
  SimulationStepUndrawn();
  EXPECT_EQ(LightMolecules.HoldOff[2], 0) << "light 2 free since step 2, not hit";
  SimulationStepUndrawn();
  EXPECT_EQ(LightMolecules.HoldOff[2], kLightHitHoldOff) << "hit in step 4";
}

// --- Random start ---

TEST(GasSigns, BinaryTextAndZeroDigits) {
  EXPECT_EQ(BinaryText(0), "0       ");
  EXPECT_EQ(BinaryText(5), "101     ");
  EXPECT_EQ(BinaryText(255), "11111111");
  EXPECT_EQ(BinaryText(300), "10010110");  // 100101100: the first 8 digits
  EXPECT_EQ(BinaryText(32766), "11111111");
  EXPECT_TRUE(IsZeroDigit(5, 2));
  EXPECT_FALSE(IsZeroDigit(5, 1));
  EXPECT_FALSE(IsZeroDigit(5, 4)) << "a blank is not a zero digit";
  EXPECT_FALSE(IsZeroDigit(0, 9)) << "past the text";
  EXPECT_TRUE(IsZeroDigit(0, 1));
}

class GasStartTest : public GasTest {
 protected:
  void StartAt(int second, int hundredths) {
    device.SetTimeOfDay(platform::TimeOfDay{9, 30, second, hundredths});
    InitGas(10);
  }
};

TEST_F(GasStartTest, StartRangesOverManySeeds) {
  int late_negative_vx = 0, late_negative_vy = 0, late_molecules = 0;
  for (int seed = 0; seed < 200; ++seed) {
    StartAt(seed / 100, seed % 100);
    SCOPED_TRACE(seed);
    ASSERT_EQ(LightMolecules.Count, 20);
    ASSERT_EQ(HeavyMolecules.Count, 20);
    for (int i = 1; i <= 20; ++i) {
      const MoleculeSet& l = LightMolecules;
      EXPECT_GE(l.X[i] >> 5, 185);
      EXPECT_LE(l.X[i] >> 5, 440);
      EXPECT_GE(l.Y[i] >> 5, 3);
      EXPECT_LE(l.Y[i] >> 5, 140);
      EXPECT_GE(std::abs(l.VX[i]), 1);
      EXPECT_LE(std::abs(l.VX[i]), 127);
      EXPECT_GE(std::abs(l.VY[i]), 1);
      EXPECT_LE(std::abs(l.VY[i]), 127);
      EXPECT_EQ(l.HoldOff[i], 0);

      const MoleculeSet& h = HeavyMolecules;
      EXPECT_EQ(h.X[i] % 32, 0);
      EXPECT_EQ(h.Y[i] % 32, 0);
      EXPECT_GE(h.X[i] >> 5, 3);
      EXPECT_LE(h.X[i] >> 5, 433);
      EXPECT_GE(h.Y[i] >> 5, 3);
      EXPECT_LE(h.Y[i] >> 5, 140);
      EXPECT_LE(std::abs(h.VX[i]), 127);
      EXPECT_LE(std::abs(h.VY[i]), 127);
      EXPECT_GT(std::abs(h.VX[i]) + std::abs(h.VY[i]), 3);
      EXPECT_EQ(h.HoldOff[i], 0);
      if (i >= 9) {
        ++late_molecules;
        late_negative_vx += l.VX[i] < 0;
        late_negative_vy += h.VY[i] < 0;
      }
    }
    EXPECT_GT(LightMolecules.VX[1], 0) << "molecule 1 moves right";
    EXPECT_GT(LightMolecules.VY[1], 0) << "and down";
    // A heavy component may be 0 (only the two together must exceed 3), never negative.
    EXPECT_GE(HeavyMolecules.VX[1], 0);
    EXPECT_GE(HeavyMolecules.VY[1], 0);
  }
  // Molecules 9..20 take random signs: about half of them negative.
  EXPECT_NEAR(late_negative_vx, late_molecules / 2, late_molecules / 10);
  EXPECT_NEAR(late_negative_vy, late_molecules / 2, late_molecules / 10);
}

TEST_F(GasStartTest, TheStartRepeatsForTheSameTimeOfDayOnly) {
  StartAt(5, 0);
  const MoleculeSet first = LightMolecules;
  StartAt(5, 0);
  EXPECT_EQ(LightMolecules.X, first.X);
  EXPECT_EQ(LightMolecules.VY, first.VY);
  StartAt(5, 1);
  EXPECT_NE(LightMolecules.X, first.X);
}

// --- Values beyond the 16-bit range ---

TEST_F(GasStartTest, ExtremeVelocitiesStayInsideTheBoxAndTheLimit) {
  // Every molecule at the largest speed the engine keeps (some far past it), in all directions,
  // for many steps with the lightest and the heaviest mass: positions stay in the box and
  // velocities within the limit.
  for (int mass : {1, 200}) {
    StartAt(1, mass % 100);
    HeavyMass = static_cast<int16_t>(mass);
    for (MoleculeSet* set : {&HeavyMolecules, &LightMolecules}) {
      for (int i = 1; i <= set->Count; ++i) {
        set->VX[i] = (i % 2 ? 1 : -1) * kVelocityLimit;
        set->VY[i] = (i % 3 ? -1 : 1) * (i % 5 ? kVelocityLimit : 2'000'000'000);
      }
    }
    for (int step = 0; step < 5000; ++step) {
      SimulationStepUndrawn();
      for (const MoleculeSet* set : {&HeavyMolecules, &LightMolecules}) {
        for (int i = 1; i <= set->Count; ++i) {
          ASSERT_GE(set->X[i] >> 5, MinX);
          ASSERT_LE(set->X[i] >> 5, MaxX);
          ASSERT_GE(set->Y[i] >> 5, MinY);
          ASSERT_LE(set->Y[i] >> 5, MaxY);
          ASSERT_LE(std::abs(set->VX[i]), kVelocityLimit);
          ASSERT_LE(std::abs(set->VY[i]), kVelocityLimit);
        }
      }
    }
  }
  // The heavy-light response with the largest mass and opposite extreme velocities.
  HeavyMolecules = MoleculeSet{};
  LightMolecules = MoleculeSet{};
  HeavyMass = 200;
  Add(HeavyMolecules, 1000, 1000, kVelocityLimit, kVelocityLimit);
  Add(LightMolecules, 1100, 1000, -kVelocityLimit, -kVelocityLimit);
  RespondHeavyLight(HeavyMolecules, 1, LightMolecules, 1, TestContact(1000, 1000, 1100, 1000),
                    HeavyMass, CollisionEnergyBalance.heavy_light);
  EXPECT_EQ(std::abs(LightMolecules.VX[1]), kVelocityLimit);
  EXPECT_LE(std::abs(HeavyMolecules.VX[1]), kVelocityLimit);
}

// --- Pictures and the drawn step ---

class DrawnGasTest : public testing_support::ScreenTest {};

TEST_F(DrawnGasTest, PicturesAreSavedAndRemovedFromTheScreen) {
  ASSERT_TRUE(MakeMoleculePictures());
  EXPECT_TRUE(AllPixels(0, 0, 17, 8, 0)) << "both discs removed again";
  ASSERT_NE(HeavyPicture.block, nullptr);
  ASSERT_NE(LightPicture.block, nullptr);
  platform::PutImage(100, 100, HeavyPicture.block, platform::kCopyPut);
  platform::PutImage(120, 100, LightPicture.block, platform::kCopyPut);
  EXPECT_EQ(Pixel(104, 104), 15) << "heavy inside";
  EXPECT_EQ(Pixel(124, 104), 7) << "light inside";
  EXPECT_EQ(Pixel(100, 104), 4) << "red ring";
  EXPECT_EQ(Pixel(128, 104), 4);
  EXPECT_EQ(Pixel(100, 100), 0) << "corner outside the disc";
  FreeMoleculePictures();
  EXPECT_EQ(HeavyPicture.block, nullptr);
  EXPECT_EQ(device.Blocks().LiveBlocks(), 0u);
}

TEST_F(DrawnGasTest, TheDrawnStepErasesTheOldSquareAndPutsThePicture) {
  ASSERT_TRUE(MakeMoleculePictures());
  InitGas(10);
  HeavyMolecules = MoleculeSet{};
  LightMolecules = MoleculeSet{};
  HeavyMolecules.Count = 1;
  HeavyMolecules.X[1] = 100 * 32;
  HeavyMolecules.Y[1] = 50 * 32;
  HeavyMolecules.VX[1] = 20 * 32;  // 20 pixels right
  platform::PutImage(GasBox.Left + 100, GasBox.Top + 50, HeavyPicture.block, platform::kCopyPut);
  SimulationStep();
  EXPECT_TRUE(AllPixels(150, 90, 158, 98, 0)) << "old 9x9 square erased";
  EXPECT_EQ(Pixel(174, 94), 15) << "disc at its new place";
  EXPECT_EQ(Pixel(170, 94), 4);
  FreeMoleculePictures();
}

TEST_F(DrawnGasTest, TheDrawnStepComputesWhatTheUndrawnOneDoes) {
  ASSERT_TRUE(MakeMoleculePictures());
  InitGas(10);
  const MoleculeSet heavy = HeavyMolecules, light = LightMolecules;
  for (int step = 0; step < 3000; ++step) SimulationStep();
  const MoleculeSet drawn_heavy = HeavyMolecules, drawn_light = LightMolecules;
  const EnergyBalance drawn_balance = CollisionEnergyBalance;
  HeavyMolecules = heavy;
  LightMolecules = light;
  CollisionEnergyBalance = EnergyBalance{};
  for (int step = 0; step < 3000; ++step) SimulationStepUndrawn();
  EXPECT_EQ(HeavyMolecules.X, drawn_heavy.X);
  EXPECT_EQ(HeavyMolecules.VY, drawn_heavy.VY);
  EXPECT_EQ(LightMolecules.Y, drawn_light.Y);
  EXPECT_EQ(LightMolecules.VX, drawn_light.VX);
  EXPECT_EQ(LightMolecules.HoldOff, drawn_light.HoldOff);
  EXPECT_EQ(CollisionEnergyBalance, drawn_balance);
  // The pictures stay inside the box's outline: the frame of pixels just within it is untouched.
  EXPECT_TRUE(AllPixels(GasBox.Left, GasBox.Top + 1, GasBox.Right, GasBox.Top + 1, 0));
  EXPECT_TRUE(AllPixels(GasBox.Left, GasBox.Bottom, GasBox.Right, GasBox.Bottom, 0));
  EXPECT_TRUE(AllPixels(GasBox.Left + 1, GasBox.Top, GasBox.Left + 1, GasBox.Bottom, 0));
  EXPECT_TRUE(AllPixels(GasBox.Right, GasBox.Top, GasBox.Right, GasBox.Bottom, 0));
  FreeMoleculePictures();
}

}  // namespace
