#include "maxwell/gas_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "ui/platform/graphics.h"
#include "ui/platform/ink_trace.h"
#include "ui/platform/memory_blocks.h"
#include "ui/platform/program_exit.h"
#include "ui/platform/random.h"
#include "ui/screen.h"

// Contents: arithmetic helpers; pictures; random start; moves; contact and reflection; responses;
// pair loops; the step.

namespace maxwell {

namespace {

// --- Arithmetic helpers ---

// A position's pixel: the 16-bit word shifted right as unsigned.
int16_t PixelOf(int16_t position) {
  return static_cast<int16_t>(static_cast<uint16_t>(position) >> kPositionShift);
}

// The low 16 bits of a sum, as the 16-bit position arithmetic keeps it.
int16_t Low16(int64_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

// Holds a velocity value within the limit (see kVelocityLimit).
int32_t HoldVelocity(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, -kVelocityLimit, kVelocityLimit));
}

// |v| of a velocity already held within the limit.
int32_t Magnitude(int32_t v) { return v < 0 ? -v : v; }

// The unsigned 16-bit shift the random start uses on a random word.
int ShiftRight(int value, int bits) { return static_cast<uint16_t>(value) >> bits; }

int RoundHalfAway(double value) { return static_cast<int>(std::round(value)); }

// --- Pictures ---

void DrawDisc(const ui::BoxRect& r, int outline, int fill) {
  const int cx = r.Left + (r.Right - r.Left) / 2;
  const int cy = r.Top + (r.Bottom - r.Top) / 2;
  const int radius = (r.Right - r.Left) / 2;
  platform::SetColor(outline);
  platform::Circle(cx, cy, radius);
  platform::SetFillStyle(platform::kSolidFill, fill);
  platform::FloodFill(cx, cy, outline);
}

// Saves the square (x1, y1)-(x2, y2) into a new picture and removes it from the screen; false
// when the memory is short.
bool SavePicture(int x1, int y1, int x2, int y2, MoleculePicture& picture) {
  const std::size_t bytes = platform::ImageSize(x1, y1, x2, y2);
  void* block = platform::AllocateBlock(bytes);
  if (block == nullptr) return false;
  platform::GetImage(x1, y1, x2, y2, block);
  platform::PutImage(x1, y1, block, platform::kXorPut);
  picture.block = block;
  picture.bytes = bytes;
  return true;
}

void FreePicture(MoleculePicture& picture) {
  if (picture.block == nullptr) return;
  platform::FreeBlock(picture.block);
  picture = MoleculePicture{};
}

// --- Random start ---

constexpr int kRandomWord = 32767;
// Molecules past the 8 sign digits take their signs from the bits of one more random word per
// component, drawn once per run together with the digits' words.
constexpr int kExtraSignBits = kMoleculesPerKind - 8;

struct SignWords {
  int digits = 0;  // R1 or R2: its binary digits give molecules 1..8
  int extra = 0;   // bit i - 9 gives molecule i = 9..20
};

SignWords DrawSignWords() {
  SignWords words;
  words.digits = platform::Random(kRandomWord);
  words.extra = platform::Random(1 << kExtraSignBits);
  return words;
}

// Whether the starting component of molecule i is made negative.
bool StartsNegative(const SignWords& words, int i) {
  if (i <= 8) return IsZeroDigit(words.digits, i);
  return ((words.extra >> (i - 9)) & 1) != 0;
}

void SetConstants() {
  MoleculeRadius = 4;
  MoleculeSize = 2 * MoleculeRadius;
  GasBox = ui::BoxRect{40, 190, 50, 500};
  BoxWidth = static_cast<int16_t>(GasBox.Right - GasBox.Left);
  BoxHeight = static_cast<int16_t>(GasBox.Bottom - GasBox.Top);
  MinX = 2;
  MinY = 2;
  MaxX = static_cast<int16_t>(BoxWidth - MoleculeSize - 1);
  MaxY = static_cast<int16_t>(BoxHeight - MoleculeSize - 1);
}

void PlaceLightMolecules(const SignWords& r1, const SignWords& r2) {
  MoleculeSet& set = LightMolecules;
  for (int i = 1; i <= set.Count; ++i) {
    set.HoldOff[i] = 0;
    do {
      set.X[i] = static_cast<int16_t>(MaxX * 32 - ShiftRight(platform::Random(kRandomWord), 2));
    } while (!(PixelOf(set.X[i]) > 2 && PixelOf(set.X[i]) < MaxX));
    do {
      set.Y[i] = static_cast<int16_t>(ShiftRight(platform::Random(kRandomWord), 2));
    } while (!(PixelOf(set.Y[i]) > 2 && PixelOf(set.Y[i]) < MaxY));
    do {
      set.VX[i] = ShiftRight(platform::Random(kRandomWord), 8);
    } while (set.VX[i] == 0);
    if (StartsNegative(r1, i)) set.VX[i] = -set.VX[i];
    do {
      set.VY[i] = ShiftRight(platform::Random(kRandomWord), 8);
    } while (set.VY[i] == 0);
    if (StartsNegative(r2, i)) set.VY[i] = -set.VY[i];
  }
}

void PlaceHeavyMolecules(const SignWords& r1, const SignWords& r2) {
  MoleculeSet& set = HeavyMolecules;
  for (int i = 1; i <= set.Count; ++i) {
    int px = 0;
    do {
      px = RoundHalfAway(platform::Random(kRandomWord) * (MaxX * 3.0E-5));
    } while (!(px > 2 && px < MaxX));
    set.X[i] = static_cast<int16_t>(px * 32);
    int py = 0;
    do {
      py = RoundHalfAway(platform::Random(kRandomWord) * (MaxY * 3.06E-5));
    } while (!(py > 2 && py < MaxY));
    set.Y[i] = static_cast<int16_t>(py * 32);
    int a = 0;
    int b = 0;
    do {
      a = ShiftRight(platform::Random(kRandomWord), 8);
      b = ShiftRight(platform::Random(kRandomWord), 8);
    } while (!(a + b > 3));
    if (StartsNegative(r2, i)) b = -b;
    if (StartsNegative(r1, i)) a = -a;
    set.VX[i] = a;
    set.VY[i] = b;
    set.HoldOff[i] = 0;
  }
}

// --- Moves ---

// One coordinate's move and wall rule; turns the velocity into the box at a wall. A velocity
// beyond the limit (the engine forms none, but a stored 32-bit value may hold one) is held at it.
int16_t MoveCoordinate(int16_t position, int32_t& velocity, int16_t min_pixel, int16_t max_pixel) {
  velocity = HoldVelocity(velocity);
  int16_t next = Low16(int64_t{position} + velocity);
  int16_t pixel = PixelOf(next);
  if (next <= 0 || pixel <= min_pixel) {
    next = Low16(std::abs(int{next}));
    pixel = PixelOf(next);
    if (pixel < min_pixel) {
      pixel = min_pixel;
      next = static_cast<int16_t>(min_pixel * 32);
    }
    velocity = Magnitude(velocity);
  }
  if (pixel >= max_pixel) {
    next = static_cast<int16_t>(max_pixel * 32);
    velocity = -Magnitude(velocity);
  }
  return next;
}

// Whether a molecule takes part in the collision tests.
bool Active(const MoleculeSet& set, int i) { return set.HoldOff[i] < kHoldOffActive; }

// --- The step ---

void StepGas(bool drawn) {
  MoveMolecules(HeavyMolecules, drawn ? &HeavyPicture : nullptr);
  CollideHeavyHeavy();
  MoveMolecules(LightMolecules, drawn ? &LightPicture : nullptr);
  CollideHeavyLight();
  CollideLightLight();
}

}  // namespace

// --- Pictures ---

bool MakeMoleculePictures() {
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormWidth);
  DrawDisc(ui::BoxRect{0, 8, 0, 8}, 4, 15);
  if (!SavePicture(0, 0, 8, 8, HeavyPicture)) return false;
  // The light disc's outline is drawn once more after the fill.
  const ui::BoxRect light{0, 8, 9, 17};
  DrawDisc(light, 4, 7);
  platform::SetColor(4);
  platform::Circle(light.Left + (light.Right - light.Left) / 2,
                   light.Top + (light.Bottom - light.Top) / 2, (light.Right - light.Left) / 2);
  if (!SavePicture(9, 0, 17, 8, LightPicture)) {
    FreePicture(HeavyPicture);
    return false;
  }
  return true;
}

void FreeMoleculePictures() {
  FreePicture(HeavyPicture);
  FreePicture(LightPicture);
}

// --- Run set-up ---

void InitGas(int16_t mass) {
  HeavyMass = mass;
  CollisionEnergyBalance = EnergyBalance{};
  SetConstants();
  HeavyMolecules.Count = kMoleculesPerKind;
  LightMolecules.Count = kMoleculesPerKind;
  platform::Randomize();
  SignWords r1 = DrawSignWords();
  SignWords r2 = DrawSignWords();
  PlaceLightMolecules(r1, r2);
  r1 = DrawSignWords();  // new signs for the heavy kind
  r2 = DrawSignWords();
  PlaceHeavyMolecules(r1, r2);
}

void InitSimulation(int16_t mass) {
  FreeMoleculePictures();
  if (!MakeMoleculePictures()) {
    ui::CloseScreen();
    platform::WriteLine("ERROR.  Not enough memory for the molecule pictures.");
    platform::WriteLine("Program aborted.");
    platform::Halt(1);
  }
  InitGas(mass);
}

// --- Moves ---

void MoveMolecules(MoleculeSet& set, const MoleculePicture* picture) {
  if (picture != nullptr) platform::SetWriteMode(platform::kCopyPut);
  for (int i = 1; i <= set.Count; ++i) {
    if (set.HoldOff[i] > 0) --set.HoldOff[i];
    const int16_t nx = MoveCoordinate(set.X[i], set.VX[i], MinX, MaxX);
    const int16_t ny = MoveCoordinate(set.Y[i], set.VY[i], MinY, MaxY);
    if (picture != nullptr) {
      const int old_x = GasBox.Left + PixelOf(set.X[i]);
      const int old_y = GasBox.Top + PixelOf(set.Y[i]);
      platform::SetFillStyle(platform::kSolidFill, 0);
      platform::Bar(old_x, old_y, old_x + MoleculeSize, old_y + MoleculeSize);
      if (picture->block != nullptr) {
        const platform::ink::Mark molecule(MoleculeMarkLabel(set));
        platform::PutImage(GasBox.Left + PixelOf(nx), GasBox.Top + PixelOf(ny), picture->block,
                           platform::kCopyPut);
      }
    }
    set.X[i] = nx;
    set.Y[i] = ny;
  }
}

// --- Contact and reflection ---

Contact TestContact(int16_t xa, int16_t ya, int16_t xb, int16_t yb) {
  Contact contact;
  const int dx = static_cast<int16_t>(xa - xb);
  const int dy = static_cast<int16_t>(ya - yb);
  if (std::abs(dx) > kContactDistance || std::abs(dy) > kContactDistance) return contact;
  contact.dx = dx;
  contact.dy = dy;
  contact.d2 = std::max(1.0, contact.dx * contact.dx + contact.dy * contact.dy);
  contact.touching = contact.d2 <= kContactDistanceSquared;
  return contact;
}

Velocity Reflect(const Contact& contact, Velocity u) {
  if (contact.dx == 0.0 && contact.dy == 0.0) return Velocity{-u.x, -u.y};
  const double p = 2.0 * contact.dx * contact.dy;
  const double q = contact.dy * contact.dy - contact.dx * contact.dx;
  return Velocity{(q * u.x - p * u.y) / contact.d2, (-p * u.x - q * u.y) / contact.d2};
}

Velocity ScaleForBalance(Velocity reflected, Velocity u, double energy_per_unit, int64_t balance) {
  constexpr double kMostGivenBack = 0.5;  // of the pair's relative energy, in one collision
  const double length_squared = u.x * u.x + u.y * u.y;
  if (length_squared <= 0.0 || balance == 0) return reflected;
  const double owed = static_cast<double>(balance) / energy_per_unit;
  const double wanted = std::clamp(length_squared - owed, (1.0 - kMostGivenBack) * length_squared,
                                   (1.0 + kMostGivenBack) * length_squared);
  const double factor = std::sqrt(wanted / length_squared);
  return Velocity{reflected.x * factor, reflected.y * factor};
}

// --- Responses ---

namespace {

// Twice the kinetic energy of one molecule of the given mass.
int64_t DoubleEnergy(int64_t mass, int32_t vx, int32_t vy) {
  return mass * (int64_t{vx} * vx + int64_t{vy} * vy);
}

// A balance is held to a bound far above any gas's energy (40 molecules of mass 200 at the
// velocity limit have below 2^44), so that velocities held at the limit, which lose energy no
// balance can give back, never make it overflow.
constexpr int64_t kBalanceLimit = int64_t{1} << 46;

void AddToBalance(int64_t& balance, int64_t energy_after, int64_t energy_before) {
  balance = std::clamp(balance + (energy_after - energy_before), -kBalanceLimit, kBalanceLimit);
}

struct WholeVelocity {
  int32_t x = 0;
  int32_t y = 0;
};

// The whole-unit velocity for centre + relative of the four around it (each component rounded
// down or up) whose distance from the centre comes nearest to the length of `relative`, so that
// the pair's energy comes out as near as whole units allow; of equally near ones, the one nearest
// centre + relative. Each component is held within the velocity limit.
//
// When the exact velocity lies within a unit of the molecule's velocity before the collision,
// that velocity is among the four and gives exactly the right energy, so the pair keeps its
// velocities: at mass 200 a light molecule then passes a heavy one whose velocity would change
// by less than a unit. Every other choice would miss the energy by up to a light molecule's, and
// giving that back through the balance moves energy from one kind to the other.
WholeVelocity OnWholeUnits(Velocity centre, Velocity relative) {
  const double wanted = relative.x * relative.x + relative.y * relative.y;
  const double exact_x = centre.x + relative.x;
  const double exact_y = centre.y + relative.y;
  const double limit = static_cast<double>(kVelocityLimit);
  const double low_x = std::clamp(std::floor(exact_x), -limit, limit);
  const double low_y = std::clamp(std::floor(exact_y), -limit, limit);
  WholeVelocity best{static_cast<int32_t>(low_x), static_cast<int32_t>(low_y)};
  double best_miss = std::numeric_limits<double>::infinity();
  double best_distance = 0.0;
  for (double x : {low_x, std::min(low_x + 1.0, limit)}) {
    for (double y : {low_y, std::min(low_y + 1.0, limit)}) {
      const double miss =
          std::abs((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) - wanted);
      const double distance = (x - exact_x) * (x - exact_x) + (y - exact_y) * (y - exact_y);
      if (miss < best_miss || (miss == best_miss && distance < best_distance)) {
        best = WholeVelocity{static_cast<int32_t>(x), static_cast<int32_t>(y)};
        best_miss = miss;
        best_distance = distance;
      }
    }
  }
  return best;
}

}  // namespace

namespace {

// One response for every kind of pair, in the frame of the pair's centre of mass, exactly (in
// reals): it reflects the relative velocity of molecule a, scales it for the balance, sets a's new
// velocity on whole units and gives b the rest of the momentum (b's mass divides what is left:
// it is 1, or equal to a's).
void RespondPair(MoleculeSet& first, int a, int64_t mass_a, MoleculeSet& second, int b,
                 int64_t mass_b, const Contact& contact, int64_t& balance) {
  const int64_t energy_before = DoubleEnergy(mass_a, first.VX[a], first.VY[a]) +
                                DoubleEnergy(mass_b, second.VX[b], second.VY[b]);
  const int64_t momentum_x = mass_a * first.VX[a] + mass_b * second.VX[b];
  const int64_t momentum_y = mass_a * first.VY[a] + mass_b * second.VY[b];
  const double total = static_cast<double>(mass_a + mass_b);
  const Velocity centre{static_cast<double>(momentum_x) / total,
                        static_cast<double>(momentum_y) / total};
  const Velocity u{first.VX[a] - centre.x, first.VY[a] - centre.y};
  // Twice the pair's relative kinetic energy per unit squared of u.
  const double energy_per_unit = static_cast<double>(mass_a * (mass_a + mass_b) / mass_b);
  const Velocity reflected = ScaleForBalance(Reflect(contact, u), u, energy_per_unit, balance);
  const WholeVelocity va = OnWholeUnits(centre, reflected);
  first.VX[a] = va.x;
  first.VY[a] = va.y;
  second.VX[b] = HoldVelocity((momentum_x - mass_a * first.VX[a]) / mass_b);
  second.VY[b] = HoldVelocity((momentum_y - mass_a * first.VY[a]) / mass_b);
  AddToBalance(balance,
               DoubleEnergy(mass_a, first.VX[a], first.VY[a]) +
                   DoubleEnergy(mass_b, second.VX[b], second.VY[b]),
               energy_before);
}

}  // namespace

void RespondEqualMasses(MoleculeSet& set, int a, int b, const Contact& contact, int64_t mass,
                        int64_t& balance, int16_t hold_off) {
  RespondPair(set, a, mass, set, b, mass, contact, balance);
  set.HoldOff[a] = hold_off;
  set.HoldOff[b] = hold_off;
}

// The heavy molecule's velocity is the one set on whole units: the light one's then changes in
// steps of M units, so at mass 200 a single collision can miss the right energy by a good part of
// a molecule's energy; the balance gives that back in the next heavy-light collisions.
void RespondHeavyLight(MoleculeSet& heavy, int a, MoleculeSet& light, int b, const Contact& contact,
                       int64_t mass, int64_t& balance) {
  RespondPair(heavy, a, mass, light, b, 1, contact, balance);
  heavy.HoldOff[a] = kHeavyHitHoldOff;
  light.HoldOff[b] = kLightHitHoldOff;
}

// --- Pair loops ---

namespace {

void CollideWithinSet(MoleculeSet& set, int64_t mass, int64_t& balance, int16_t hold_off) {
  for (int a = 1; a <= set.Count - 1; ++a) {
    if (!Active(set, a)) continue;
    for (int b = a + 1; b <= set.Count; ++b) {
      if (!Active(set, b)) continue;
      const Contact contact = TestContact(set.X[a], set.Y[a], set.X[b], set.Y[b]);
      if (contact.touching) RespondEqualMasses(set, a, b, contact, mass, balance, hold_off);
    }
  }
}

}  // namespace

void CollideHeavyHeavy() {
  CollideWithinSet(HeavyMolecules, HeavyMass, CollisionEnergyBalance.heavy_heavy,
                   kHeavyHeavyHoldOff);
}

void CollideLightLight() {
  CollideWithinSet(LightMolecules, 1, CollisionEnergyBalance.light_light, kLightLightHoldOff);
}

void CollideHeavyLight() {
  MoleculeSet& heavy = HeavyMolecules;
  MoleculeSet& light = LightMolecules;
  for (int a = 1; a <= heavy.Count; ++a) {
    if (!Active(heavy, a)) continue;
    for (int b = 1; b <= light.Count; ++b) {
      if (!Active(light, b)) continue;
      const Contact contact = TestContact(heavy.X[a], heavy.Y[a], light.X[b], light.Y[b]);
      if (contact.touching) {
        RespondHeavyLight(heavy, a, light, b, contact, HeavyMass,
                          CollisionEnergyBalance.heavy_light);
      }
    }
  }
}

// --- Sign digits ---

std::string BinaryText(int n) {
  unsigned value = n > 0 ? static_cast<unsigned>(n) : 0u;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + value % 2));
    value /= 2;
  } while (value > 0);
  digits.resize(8, ' ');
  return digits;
}

bool IsZeroDigit(int n, int k) {
  const std::string text = BinaryText(n);
  return k >= 1 && k <= static_cast<int>(text.size()) && text[k - 1] == '0';
}

// --- The step ---

void SimulationStep() { StepGas(true); }

void SimulationStepUndrawn() { StepGas(false); }

}  // namespace maxwell
