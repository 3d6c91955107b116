// maxwell_physics_report [RUNS [STEPS]]: how the Maxwell experiment's gas behaves as physics.
// For heavy masses 1, 10 and 200 it runs RUNS random starts (default 200) of the undrawn engine on
// the headless device, each STEPS steps long (default 30000, about 200 s of the desktop run at
// 150 steps a second), and prints against the step count:
//   - KE ratio: the heavy molecules' mean kinetic energy over the light ones' (equipartition: 1);
//   - energy drift: the total kinetic energy's change from the start, mean and spread over runs;
//   - momentum drift: the total momentum the collisions have changed since the start, over the
//     sum of the molecules' momentum magnitudes at the start (the walls are left out: they take
//     momentum from the gas by design, while a collision should keep it);
//   - KS light / KS heavy: the Kolmogorov-Smirnov distance between the speeds of one kind, pooled
//     over the runs, and the two-dimensional Maxwell distribution f(v) ~ v exp(-m v^2 / 2kT),
//     with kT the measured mean kinetic energy of that kind (in two dimensions <E> = kT). The
//     noise level of the distance for the pooled sample is printed with each table.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "maxwell/gas_engine.h"
#include "ui/platform/devices/headless/headless_device.h"

namespace {

using maxwell::HeavyMolecules;
using maxwell::LightMolecules;
using maxwell::MoleculeSet;

struct Vector2 {
  double x = 0.0;
  double y = 0.0;
};

double Energy(const MoleculeSet& set, double mass) {
  double sum = 0.0;
  for (int i = 1; i <= set.Count; ++i)
    sum += 0.5 * mass * (1.0 * set.VX[i] * set.VX[i] + 1.0 * set.VY[i] * set.VY[i]);
  return sum;
}

Vector2 Momentum() {
  Vector2 p;
  const double m = maxwell::RunHeavyMass;
  for (int i = 1; i <= HeavyMolecules.Count; ++i) {
    p.x += m * HeavyMolecules.VX[i];
    p.y += m * HeavyMolecules.VY[i];
  }
  for (int i = 1; i <= LightMolecules.Count; ++i) {
    p.x += LightMolecules.VX[i];
    p.y += LightMolecules.VY[i];
  }
  return p;
}

double MomentumScale() {
  double sum = 0.0;
  const double m = maxwell::RunHeavyMass;
  for (int i = 1; i <= HeavyMolecules.Count; ++i)
    sum += m * std::hypot(HeavyMolecules.VX[i], HeavyMolecules.VY[i]);
  for (int i = 1; i <= LightMolecules.Count; ++i)
    sum += std::hypot(LightMolecules.VX[i], LightMolecules.VY[i]);
  return sum;
}

// What the collisions of a run have changed so far: the total momentum, and the kinetic energy
// each of the three pair routines has added.
struct CollisionChanges {
  Vector2 momentum;
  std::array<double, 3> energy{};  // heavy-heavy, heavy-light, light-light
};

double TotalEnergy() {
  return Energy(HeavyMolecules, maxwell::RunHeavyMass) + Energy(LightMolecules, 1.0);
}

// One step in the engine's own order, measuring around each pair routine (the moves change
// momentum only at the walls, and energy never).
void MeasuredStep(CollisionChanges& changes) {
  const auto collide = [&changes](int routine_index, void (*routine)()) {
    const Vector2 before = Momentum();
    const double energy_before = TotalEnergy();
    routine();
    const Vector2 after = Momentum();
    changes.momentum.x += after.x - before.x;
    changes.momentum.y += after.y - before.y;
    changes.energy[routine_index] += TotalEnergy() - energy_before;
  };
  maxwell::MoveMolecules(HeavyMolecules, nullptr);
  collide(0, maxwell::CollideHeavyHeavy);
  maxwell::MoveMolecules(LightMolecules, nullptr);
  collide(1, maxwell::CollideHeavyLight);
  collide(2, maxwell::CollideLightLight);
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

struct Checkpoint {
  long step = 0;
  double heavy_energy = 0.0;  // sums over runs of the mean energy per molecule
  double light_energy = 0.0;
  double drift_sum = 0.0;
  double drift_squares = 0.0;
  double momentum_drift = 0.0;
  std::vector<double> heavy_speeds;
  std::vector<double> light_speeds;
};

// Adds one run's state at a checkpoint. Walls keep the energy, so the total against the start is
// the collisions' doing.
void Record(Checkpoint& c, double start_energy, const Vector2& collided, double momentum_scale) {
  const double m = maxwell::RunHeavyMass;
  const double heavy = Energy(HeavyMolecules, m);
  const double light = Energy(LightMolecules, 1.0);
  c.heavy_energy += heavy / HeavyMolecules.Count;
  c.light_energy += light / LightMolecules.Count;
  const double drift = (heavy + light) / start_energy - 1.0;
  c.drift_sum += drift;
  c.drift_squares += drift * drift;
  c.momentum_drift += std::hypot(collided.x, collided.y) / momentum_scale;
  for (int i = 1; i <= HeavyMolecules.Count; ++i)
    c.heavy_speeds.push_back(std::hypot(HeavyMolecules.VX[i], HeavyMolecules.VY[i]));
  for (int i = 1; i <= LightMolecules.Count; ++i)
    c.light_speeds.push_back(std::hypot(LightMolecules.VX[i], LightMolecules.VY[i]));
}

// The composed step above must be the engine's step, or the report measures something else.
bool MeasuredStepMatchesTheEngine(headless::HeadlessDevice& device) {
  StartRun(device, 12345, 10);
  const MoleculeSet heavy = HeavyMolecules, light = LightMolecules;
  for (int i = 0; i < 2000; ++i) maxwell::SimulationStepUndrawn();
  const MoleculeSet engine_heavy = HeavyMolecules, engine_light = LightMolecules;
  HeavyMolecules = heavy;
  LightMolecules = light;
  CollisionChanges changes;
  for (int i = 0; i < 2000; ++i) MeasuredStep(changes);
  return HeavyMolecules.X == engine_heavy.X && HeavyMolecules.VX == engine_heavy.VX &&
         LightMolecules.Y == engine_light.Y && LightMolecules.VY == engine_light.VY;
}

void ReportMass(headless::HeadlessDevice& device, int16_t mass, int runs, long steps) {
  std::vector<Checkpoint> checkpoints;
  for (long s : {0L, 10L, 30L, 100L, 300L, 1000L, 3000L, 10000L, 30000L, 100000L, 300000L}) {
    if (s < steps) checkpoints.emplace_back().step = s;
  }
  checkpoints.emplace_back().step = steps;
  int32_t fastest = 0;
  std::array<double, 3> energy_share{};  // each routine's gain over the start energy, summed

  for (int run = 0; run < runs; ++run) {
    StartRun(device, run + mass * 100003, mass);
    const double start_energy = Energy(HeavyMolecules, mass) + Energy(LightMolecules, 1.0);
    const double momentum_scale = MomentumScale();
    CollisionChanges changes;
    long step = 0;
    for (Checkpoint& c : checkpoints) {
      for (; step < c.step; ++step) MeasuredStep(changes);
      Record(c, start_energy, changes.momentum, momentum_scale);
    }
    for (int k = 0; k < 3; ++k) energy_share[k] += changes.energy[k] / start_energy;
    for (const MoleculeSet* set : {&HeavyMolecules, &LightMolecules})
      for (int i = 1; i <= set->Count; ++i)
        fastest = std::max({fastest, std::abs(set->VX[i]), std::abs(set->VY[i])});
  }

  const double pooled = static_cast<double>(runs) * maxwell::kMoleculesPerKind;
  std::printf(
      "\nHeavy mass %d: %d runs of %ld steps; KS noise level for %.0f pooled speeds "
      "about %.3f\n",
      mass, runs, steps, pooled, 0.87 / std::sqrt(pooled));
  std::printf("%8s %9s %8s %13s %9s %9s %9s %9s %9s\n", "step", "KE ratio", "KE light",
              "energy drift", "(spread)", "mom. drift", "KS light", "KS heavy", "v light");
  for (const Checkpoint& c : checkpoints) {
    const double mean_drift = c.drift_sum / runs;
    const double spread =
        std::sqrt(std::max(0.0, c.drift_squares / runs - mean_drift * mean_drift));
    const double light_kt = c.light_energy / runs;
    const double heavy_kt = c.heavy_energy / runs;
    double light_speed = 0.0;
    for (double v : c.light_speeds) light_speed += v;
    std::printf("%8ld %9.3f %8.0f %+12.1f%% %8.1f%% %9.4f %9.3f %9.3f %9.1f\n", c.step,
                heavy_kt / light_kt, light_kt, 100.0 * mean_drift, 100.0 * spread,
                c.momentum_drift / runs, MaxwellDistance(c.light_speeds, 1.0, light_kt),
                MaxwellDistance(c.heavy_speeds, mass, heavy_kt),
                light_speed / c.light_speeds.size());
  }
  std::printf(
      "energy added over the whole runs, against the start energy (mean of runs): "
      "heavy-heavy %+.1f%%, heavy-light %+.1f%%, light-light %+.1f%%\n",
      100.0 * energy_share[0] / runs, 100.0 * energy_share[1] / runs,
      100.0 * energy_share[2] / runs);
  std::printf("fastest velocity component seen at the ends of the runs: %d (limit %d)\n", fastest,
              maxwell::kVelocityLimit);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const long steps = argc > 2 ? std::max(1L, std::atol(argv[2])) : 30000;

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
      "Energy drift = total kinetic energy against the start (mean and spread over runs); "
      "mom. drift = |momentum changed by collisions| / sum of |p| at the start.\n");
  std::printf(
      "KS = Kolmogorov-Smirnov distance of the pooled speeds from the 2-D Maxwell "
      "distribution with kT = that kind's mean energy.\n");
  for (int16_t mass : {int16_t{1}, int16_t{10}, int16_t{200}})
    ReportMass(device, mass, runs, steps);
  return 0;
}
