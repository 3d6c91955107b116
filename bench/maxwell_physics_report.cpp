// maxwell_physics_report [RUNS [STEPS [MASS...]]]: how the Maxwell experiment's gas behaves as
// physics. For each heavy mass (default 1, 10 and 200) it runs RUNS random starts (default 200) of
// the undrawn engine on the headless device, each STEPS steps long (default 30000, about 200 s of
// the desktop run at 150 steps a second), and prints against the step count:
//   - KE ratio: the heavy molecules' mean kinetic energy over the light ones' (equipartition: 1);
//   - energy drift: the total kinetic energy's change from the start, mean and spread over runs;
//   - KS light / KS heavy: the Kolmogorov-Smirnov distance between the speeds of one kind, pooled
//     over the runs, and the two-dimensional Maxwell distribution f(v) ~ v exp(-m v^2 / 2kT),
//     with kT the measured mean kinetic energy of that kind (in two dimensions <E> = kT). The
//     noise level of the distance for the pooled sample is printed with each table.
// Every collision is watched on its own: the pair's momentum before and after must be the same
// integer vector (walls take momentum from the gas by design, so only collisions are checked).
//
// The output ends with one line per mass:
//   summary mass=M runs=R steps=S energy=E ratio=H ks=K momentum=exact|drift
// E: median over runs of the total energy at step S over the start; H: heavy over light mean
// energy, both summed over the runs and the last third of the steps; K: KS distance of the pooled
// light speeds at step S; momentum=exact when no collision changed its pair's momentum.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/headless/headless_device.h"
#include "maxwell/gas_engine.h"
#include "ui/platform/services.h"

namespace {

using maxwell::HeavyMolecules;
using maxwell::LightMolecules;
using maxwell::MoleculeSet;

double Energy(const MoleculeSet& set, double mass) {
  double sum = 0.0;
  for (int i = 1; i <= set.Count; ++i)
    sum += 0.5 * mass * (1.0 * set.VX[i] * set.VX[i] + 1.0 * set.VY[i] * set.VY[i]);
  return sum;
}

double TotalEnergy() {
  return Energy(HeavyMolecules, maxwell::HeavyMass) + Energy(LightMolecules, 1.0);
}

// What the collisions of a run have done so far: how many there were, how many changed their
// pair's momentum, and the kinetic energy each kind of pair has added.
struct CollisionChanges {
  long collisions = 0;
  long momentum_changed = 0;
  std::array<double, 3> energy{};  // heavy-heavy, heavy-light, light-light
};

struct PairMomentum {
  int64_t x = 0;
  int64_t y = 0;
  bool operator==(const PairMomentum&) const = default;
};

bool Active(const MoleculeSet& set, int i) { return set.HoldOff[i] < maxwell::kHoldOffActive; }

double PairEnergy(const MoleculeSet& sa, int a, double ma, const MoleculeSet& sb, int b,
                  double mb) {
  return 0.5 * ma * (1.0 * sa.VX[a] * sa.VX[a] + 1.0 * sa.VY[a] * sa.VY[a]) +
         0.5 * mb * (1.0 * sb.VX[b] * sb.VX[b] + 1.0 * sb.VY[b] * sb.VY[b]);
}

// The engine's pair loops, pair by pair, with each response watched. The order of pairs and the
// hold-off tests are the engine's; MeasuredStepMatchesTheEngine holds the two together.
void CollideWithinSetMeasured(MoleculeSet& set, int16_t hold_off, double mass, int64_t& balance,
                              int routine, CollisionChanges& changes) {
  for (int a = 1; a <= set.Count - 1; ++a) {
    if (!Active(set, a)) continue;
    for (int b = a + 1; b <= set.Count; ++b) {
      if (!Active(set, b)) continue;
      const maxwell::Contact contact = maxwell::TestContact(set.X[a], set.Y[a], set.X[b], set.Y[b]);
      if (!contact.touching) continue;
      const PairMomentum before{int64_t{set.VX[a]} + set.VX[b], int64_t{set.VY[a]} + set.VY[b]};
      const double energy_before = PairEnergy(set, a, mass, set, b, mass);
      maxwell::RespondEqualMasses(set, a, b, contact, static_cast<int64_t>(mass), balance,
                                  hold_off);
      const PairMomentum after{int64_t{set.VX[a]} + set.VX[b], int64_t{set.VY[a]} + set.VY[b]};
      ++changes.collisions;
      if (!(before == after)) ++changes.momentum_changed;
      changes.energy[routine] += PairEnergy(set, a, mass, set, b, mass) - energy_before;
    }
  }
}

void CollideHeavyLightMeasured(CollisionChanges& changes) {
  MoleculeSet& heavy = HeavyMolecules;
  MoleculeSet& light = LightMolecules;
  const int64_t m = maxwell::HeavyMass;
  for (int a = 1; a <= heavy.Count; ++a) {
    if (!Active(heavy, a)) continue;
    for (int b = 1; b <= light.Count; ++b) {
      if (!Active(light, b)) continue;
      const maxwell::Contact contact =
          maxwell::TestContact(heavy.X[a], heavy.Y[a], light.X[b], light.Y[b]);
      if (!contact.touching) continue;
      const PairMomentum before{m * heavy.VX[a] + light.VX[b], m * heavy.VY[a] + light.VY[b]};
      const double energy_before = PairEnergy(heavy, a, static_cast<double>(m), light, b, 1.0);
      maxwell::RespondHeavyLight(heavy, a, light, b, contact, m,
                                 maxwell::CollisionEnergyBalance.heavy_light);
      const PairMomentum after{m * heavy.VX[a] + light.VX[b], m * heavy.VY[a] + light.VY[b]};
      ++changes.collisions;
      if (!(before == after)) ++changes.momentum_changed;
      changes.energy[1] +=
          PairEnergy(heavy, a, static_cast<double>(m), light, b, 1.0) - energy_before;
    }
  }
}

// One step in the engine's own order (the moves keep energy; they change momentum only at the
// walls).
void MeasuredStep(CollisionChanges& changes) {
  const double m = maxwell::HeavyMass;
  maxwell::MoveMolecules(HeavyMolecules, nullptr);
  CollideWithinSetMeasured(HeavyMolecules, maxwell::kHeavyHeavyHoldOff, m,
                           maxwell::CollisionEnergyBalance.heavy_heavy, 0, changes);
  maxwell::MoveMolecules(LightMolecules, nullptr);
  CollideHeavyLightMeasured(changes);
  CollideWithinSetMeasured(LightMolecules, maxwell::kLightLightHoldOff, 1.0,
                           maxwell::CollisionEnergyBalance.light_light, 2, changes);
}

void StartRun(headless::HeadlessDevice& device, int run, int16_t mass) {
  // Distinct times of day spread over the day; the engine seeds itself from them.
  const long hundredths = (static_cast<long>(run) * 7919 + 1) % 8'640'000;
  device.SetTimeOfDay(platform::TimeOfDay{
      static_cast<int>(hundredths / 360000), static_cast<int>(hundredths / 6000 % 60),
      static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)});
  maxwell::InitGas(mass);
}

// The Kolmogorov-Smirnov distance of the speeds from the 2-D Maxwell distribution whose
// cumulative form is 1 - exp(-m v^2 / 2kT).
double MaxwellDistance(std::vector<double> speeds, double mass, double kt) {
  if (speeds.empty() || kt <= 0.0) return 1.0;
  std::sort(speeds.begin(), speeds.end());
  const double n = static_cast<double>(speeds.size());
  double worst = 0.0;
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    const double f = 1.0 - std::exp(-mass * speeds[i] * speeds[i] / (2.0 * kt));
    worst = std::max({worst, std::abs(f - i / n), std::abs((i + 1) / n - f)});
  }
  return worst;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

struct Checkpoint {
  long step = 0;
  double heavy_energy = 0.0;  // sums over runs of the mean energy per molecule
  double light_energy = 0.0;
  std::vector<double> drifts;  // one per run: total energy over the start, less 1
  std::vector<double> heavy_speeds;
  std::vector<double> light_speeds;
};

// Adds one run's state at a checkpoint. Walls keep the energy, so the total against the start is
// the collisions' doing.
void Record(Checkpoint& c, double start_energy) {
  const double m = maxwell::HeavyMass;
  const double heavy = Energy(HeavyMolecules, m);
  const double light = Energy(LightMolecules, 1.0);
  c.heavy_energy += heavy / HeavyMolecules.Count;
  c.light_energy += light / LightMolecules.Count;
  c.drifts.push_back((heavy + light) / start_energy - 1.0);
  for (int i = 1; i <= HeavyMolecules.Count; ++i)
    c.heavy_speeds.push_back(std::hypot(HeavyMolecules.VX[i], HeavyMolecules.VY[i]));
  for (int i = 1; i <= LightMolecules.Count; ++i)
    c.light_speeds.push_back(std::hypot(LightMolecules.VX[i], LightMolecules.VY[i]));
}

bool SameSet(const MoleculeSet& a, const MoleculeSet& b) {
  return a.Count == b.Count && a.X == b.X && a.Y == b.Y && a.VX == b.VX && a.VY == b.VY &&
         a.HoldOff == b.HoldOff;
}

// The composed step above must be the engine's step, or the report measures something else.
bool MeasuredStepMatchesTheEngine(headless::HeadlessDevice& device) {
  for (int16_t mass : {int16_t{1}, int16_t{10}, int16_t{200}}) {
    StartRun(device, 12345, mass);
    const MoleculeSet heavy = HeavyMolecules, light = LightMolecules;
    const maxwell::EnergyBalance balance = maxwell::CollisionEnergyBalance;
    for (int i = 0; i < 3000; ++i) maxwell::SimulationStepUndrawn();
    const MoleculeSet engine_heavy = HeavyMolecules, engine_light = LightMolecules;
    const maxwell::EnergyBalance engine_balance = maxwell::CollisionEnergyBalance;
    HeavyMolecules = heavy;
    LightMolecules = light;
    maxwell::CollisionEnergyBalance = balance;
    CollisionChanges changes;
    for (int i = 0; i < 3000; ++i) MeasuredStep(changes);
    if (!SameSet(HeavyMolecules, engine_heavy) || !SameSet(LightMolecules, engine_light) ||
        !(maxwell::CollisionEnergyBalance == engine_balance))
      return false;
  }
  return true;
}

struct Summary {
  int16_t mass = 0;
  double energy = 0.0;
  double ratio = 0.0;
  double ks = 0.0;
  bool momentum_exact = true;
};

Summary ReportMass(headless::HeadlessDevice& device, int16_t mass, int runs, long steps) {
  std::vector<Checkpoint> checkpoints;
  for (long s : {0L, 10L, 30L, 100L, 300L, 1000L, 3000L, 10000L, 30000L, 100000L, 300000L}) {
    if (s < steps) checkpoints.emplace_back().step = s;
  }
  checkpoints.emplace_back().step = steps;
  int32_t fastest = 0;
  std::array<double, 3> energy_share{};  // each kind of pair's gain over the start energy, summed
  long collisions = 0;
  long momentum_changed = 0;
  // Mean energies per molecule over the last third of the steps, sampled every few steps.
  constexpr long kSampleEvery = 10;
  const long last_third_from = steps - steps / 3;
  double heavy_late = 0.0;
  double light_late = 0.0;

  for (int run = 0; run < runs; ++run) {
    StartRun(device, run + mass * 100003, mass);
    const double start_energy = TotalEnergy();
    CollisionChanges changes;
    long step = 0;
    for (Checkpoint& c : checkpoints) {
      for (; step < c.step; ++step) {
        MeasuredStep(changes);
        const long done = step + 1;
        if (done >= last_third_from && done % kSampleEvery == 0) {
          heavy_late += Energy(HeavyMolecules, mass);
          light_late += Energy(LightMolecules, 1.0);
        }
      }
      Record(c, start_energy);
    }
    for (int k = 0; k < 3; ++k) energy_share[k] += changes.energy[k] / start_energy;
    collisions += changes.collisions;
    momentum_changed += changes.momentum_changed;
    for (const MoleculeSet* set : {&HeavyMolecules, &LightMolecules})
      for (int i = 1; i <= set->Count; ++i)
        fastest = std::max({fastest, std::abs(set->VX[i]), std::abs(set->VY[i])});
  }

  const double pooled = static_cast<double>(runs) * maxwell::kMoleculesPerKind;
  std::printf(
      "\nHeavy mass %d: %d runs of %ld steps; KS noise level for %.0f pooled speeds "
      "about %.3f\n",
      mass, runs, steps, pooled, 0.87 / std::sqrt(pooled));
  std::printf("%8s %9s %8s %13s %9s %9s %9s %9s\n", "step", "KE ratio", "KE light", "energy median",
              "(spread)", "KS light", "KS heavy", "v light");
  for (const Checkpoint& c : checkpoints) {
    double sum = 0.0, squares = 0.0;
    for (double d : c.drifts) {
      sum += d;
      squares += d * d;
    }
    const double mean = sum / runs;
    const double spread = std::sqrt(std::max(0.0, squares / runs - mean * mean));
    const double light_kt = c.light_energy / runs;
    const double heavy_kt = c.heavy_energy / runs;
    double light_speed = 0.0;
    for (double v : c.light_speeds) light_speed += v;
    std::printf("%8ld %9.3f %8.0f %+12.1f%% %8.1f%% %9.3f %9.3f %9.1f\n", c.step,
                heavy_kt / light_kt, light_kt, 100.0 * Median(c.drifts), 100.0 * spread,
                MaxwellDistance(c.light_speeds, 1.0, light_kt),
                MaxwellDistance(c.heavy_speeds, mass, heavy_kt),
                light_speed / static_cast<double>(c.light_speeds.size()));
  }
  std::printf(
      "energy added over the whole runs, against the start energy (mean of runs): "
      "heavy-heavy %+.1f%%, heavy-light %+.1f%%, light-light %+.1f%%\n",
      100.0 * energy_share[0] / runs, 100.0 * energy_share[1] / runs,
      100.0 * energy_share[2] / runs);
  std::printf("collisions: %ld, of which %ld changed their pair's momentum\n", collisions,
              momentum_changed);
  std::printf("fastest velocity component seen at the ends of the runs: %d (limit %d)\n", fastest,
              maxwell::kVelocityLimit);

  const Checkpoint& end = checkpoints.back();
  Summary summary;
  summary.mass = mass;
  summary.energy = 1.0 + Median(end.drifts);
  summary.ratio = light_late > 0.0
                      ? (heavy_late / HeavyMolecules.Count) / (light_late / LightMolecules.Count)
                      : 0.0;
  summary.ks = MaxwellDistance(end.light_speeds, 1.0, end.light_energy / runs);
  summary.momentum_exact = momentum_changed == 0;
  return summary;
}

int Usage() {
  std::fputs("usage: maxwell_physics_report [RUNS [STEPS [MASS...]]] (MASS 1..200)\n", stderr);
  return 2;
}

// A whole number from min up, or -1.
long ParseCount(const char* text, long min, long max) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < min || value > max) return -1;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  const long runs = argc > 1 ? ParseCount(argv[1], 1, 100000) : 200;
  const long steps = argc > 2 ? ParseCount(argv[2], 1, 100000000) : 30000;
  if (runs < 0 || steps < 0) return Usage();
  std::vector<int16_t> masses;
  for (int i = 3; i < argc; ++i) {
    const long mass = ParseCount(argv[i], 1, 200);
    if (mass < 0) return Usage();
    masses.push_back(static_cast<int16_t>(mass));
  }
  if (masses.empty()) masses = {1, 10, 200};

  headless::HeadlessDevice device;
  platform::InstallDevice(&device);
  if (!MeasuredStepMatchesTheEngine(device)) {
    std::fputs("maxwell_physics_report: the measured step differs from the engine's step\n",
               stderr);
    return 1;
  }
  std::printf(
      "Maxwell gas physics report: 20 heavy and 20 light molecules, velocities in 1/32 "
      "pixel per step.\n");
  std::printf(
      "KE ratio = heavy mean kinetic energy / light mean kinetic energy (equipartition: "
      "1). KE light = light mean energy.\n");
  std::printf(
      "Energy median = total kinetic energy against the start, median over runs (spread: "
      "standard deviation over runs).\n");
  std::printf(
      "KS = Kolmogorov-Smirnov distance of the pooled speeds from the 2-D Maxwell "
      "distribution with kT = that kind's mean energy.\n");
  std::vector<Summary> summaries;
  for (int16_t mass : masses)
    summaries.push_back(ReportMass(device, mass, static_cast<int>(runs), steps));
  std::printf("\n");
  for (const Summary& s : summaries) {
    std::printf("summary mass=%d runs=%ld steps=%ld energy=%.4f ratio=%.4f ks=%.4f momentum=%s\n",
                s.mass, runs, steps, s.energy, s.ratio, s.ks, s.momentum_exact ? "exact" : "drift");
  }
  return 0;
}
