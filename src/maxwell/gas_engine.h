// The gas of the Maxwell experiment: 20 heavy and 20 light molecules moving in a box, bouncing
// off its walls and colliding elastically. Positions and velocities are integers in 1/32 pixel
// (per step); only the collision response uses floating point. A collision keeps the pair's
// momentum exactly and its energy as nearly as whole units allow, and what rounding leaves is
// given back by later collisions, so the isolated gas keeps its temperature.
//
// A run calls InitSimulation once, SimulationStep once per running turn and FreeMoleculePictures
// at its end. InitGas and SimulationStepUndrawn are the same gas without the screen, for the
// tests and the physics report; the drawn step computes exactly what the undrawn one does.
//
// Contents: constants; molecule sets and pictures; run set-up; stepping; the building blocks of
// a step (moves, contact test, reflection, responses, pair loops, sign digits).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/types.h"

namespace maxwell {

// --- Constants, set by InitGas at every run ---
inline int16_t MoleculeRadius = 4;  // pixels
inline int16_t MoleculeSize = 8;    // 2 x radius; a picture covers MoleculeSize + 1 pixels square
inline ui::BoxRect GasBox{40, 190, 50, 500};  // Top, Bottom, Left, Right on the screen
inline int16_t BoxWidth = 450;
inline int16_t BoxHeight = 150;
inline int16_t MinX = 2;  // smallest pixel position within the box
inline int16_t MinY = 2;
inline int16_t MaxX = 441;  // BoxWidth - MoleculeSize - 1, largest pixel x
inline int16_t MaxY = 141;  // BoxHeight - MoleculeSize - 1, largest pixel y

inline constexpr int kPositionShift = 5;      // five fraction bits: 1/32 pixel
inline constexpr int kContactDistance = 256;  // MoleculeSize x 32 units between two corners
inline constexpr double kContactDistanceSquared = 65536.0;
// Every value a collision response forms is held within +-kVelocityLimit. The range is the 16-bit
// one made symmetric, so that negating or taking the absolute value never leaves it, and a
// squared speed VX^2 + VY^2 always fits a signed 32-bit integer.
inline constexpr int32_t kVelocityLimit = 32767;

// A molecule takes part in the collision tests only while its HoldOff is below this.
inline constexpr int16_t kHoldOffActive = 2;
// HoldOff given by a collision: both heavy, both light, and the two sides of a heavy-light one.
inline constexpr int16_t kHeavyHeavyHoldOff = 13;
inline constexpr int16_t kLightLightHoldOff = 6;
inline constexpr int16_t kHeavyHitHoldOff = 4;
inline constexpr int16_t kLightHitHoldOff = 7;

inline constexpr int kMoleculeRoom = 30;      // entries 1..30 exist
inline constexpr int kMoleculesPerKind = 20;  // Count of both kinds

// One kind of molecule, entries 1..Count in use (index 0 unused).
struct MoleculeSet {
  int16_t Count = 0;
  std::array<int16_t, kMoleculeRoom + 1> X{};   // top-left corner of the picture, in 1/32 pixel
  std::array<int16_t, kMoleculeRoom + 1> Y{};   // from the top-left corner of the box
  std::array<int32_t, kMoleculeRoom + 1> VX{};  // 1/32 pixel per step
  std::array<int32_t, kMoleculeRoom + 1> VY{};
  std::array<int16_t, kMoleculeRoom + 1> HoldOff{};
};

// A molecule picture as GetImage saved it; absent while block is null.
struct MoleculePicture {
  void* block = nullptr;
  std::size_t bytes = 0;
};

// --- The gas of the current run; written by InitGas and the step, read by the histograms ---
inline MoleculeSet HeavyMolecules;
inline MoleculeSet LightMolecules;
// The heavy molecules' mass M in light-molecule masses (1..200): picked on the experiment's
// introduction page (10 at every entry from the menu) and recorded by InitGas for the run.
inline int16_t HeavyMass = 10;
// What rounding to whole units has added to the gas's kinetic energy since the start of the run,
// for each kind of pair, as twice the energy (mass times squared speed, in light-molecule masses
// and units squared) summed over that kind's collisions. Each later collision of the kind gives
// back what it can of it, so rounding neither heats nor cools the gas in the long run. The kinds
// are kept apart so that no kind of collision pays for another's rounding, which would move energy
// from one kind of molecule to the other. Zeroed by InitGas; changed only by the responses.
struct EnergyBalance {
  int64_t heavy_heavy = 0;
  int64_t heavy_light = 0;
  int64_t light_light = 0;
  bool operator==(const EnergyBalance&) const = default;
};
inline EnergyBalance CollisionEnergyBalance;
// Made by InitSimulation, given back by FreeMoleculePictures.
inline MoleculePicture HeavyPicture;
inline MoleculePicture LightPicture;

// The ink trace's name for a kind's molecules on the screen (ink_trace.h).
inline const char* MoleculeMarkLabel(const MoleculeSet& set) {
  return &set == &HeavyMolecules ? "heavy molecules" : "light molecules";
}

// --- Run set-up and stepping ---
// Records the mass, makes the two pictures and gives both kinds a new random start. When the
// memory for a picture is short the program ends: graphics mode is left, two lines go to
// standard output and the exit code is 1.
void InitSimulation(int16_t mass);
// The same start without pictures: records the mass, sets the constants, re-seeds the random
// generator from the time of day and places both kinds at random.
void InitGas(int16_t mass);
// One step of the gas, erasing and putting each molecule's picture as it moves.
void SimulationStep();
// The same step without touching the screen.
void SimulationStepUndrawn();
// Gives back each picture that is present and marks it absent.
void FreeMoleculePictures();

// --- Building blocks of a step, in the order a step uses them ---
// Draws both discs in the screen's top-left corner, saves them and removes them again. Returns
// false, with nothing kept, when a picture's memory cannot be had.
bool MakeMoleculePictures();
// Moves every molecule of the set one step, reflecting at the walls. With a picture, each
// molecule's old square is erased and the picture put at its new place.
void MoveMolecules(MoleculeSet& set, const MoleculePicture* picture);

// Whether molecules a of one set and b of another touch; dx, dy and the squared distance D2
// (at least 1) are given back for the reflection.
struct Contact {
  bool touching = false;
  double dx = 0.0;
  double dy = 0.0;
  double d2 = 1.0;
};
Contact TestContact(int16_t xa, int16_t ya, int16_t xb, int16_t yb);
// A relative velocity in real components: a response works in reals and goes to whole units once,
// at its end.
struct Velocity {
  double x = 0.0;
  double y = 0.0;
};
// The relative velocity u with its component along the line of centres reversed and the one across
// it kept. Two molecules at the same place have no line of centres; they meet head-on along their
// relative velocity, so u is reversed.
Velocity Reflect(const Contact& contact, Velocity u);
// The reflected relative velocity lengthened or shortened to give back what `balance` records:
// `energy_per_unit` is twice the pair's relative kinetic energy per unit squared of relative
// velocity, and at most half of that energy is given or taken in one collision. `u` is the
// relative velocity before the reflection, whose length the reflection keeps.
Velocity ScaleForBalance(Velocity reflected, Velocity u, double energy_per_unit, int64_t balance);
// The responses to a contact: two molecules a and b of one set, each of the given mass, or heavy
// molecule a (of the given mass) and light molecule b; `balance` is the pair kind's entry of
// CollisionEnergyBalance. Both keep the pair's momentum exactly: molecule a's new velocity is set
// on whole units and b takes exactly the momentum that leaves. Of the four whole-unit velocities
// around the exact one (each component rounded down or up), the one taken gives the pair the
// energy nearest to the energy it should have; of equally near ones, the one nearest the exact
// velocity. What that still changes in the pair's energy goes into `balance`.
void RespondEqualMasses(MoleculeSet& set, int a, int b, const Contact& contact, int64_t mass,
                        int64_t& balance, int16_t hold_off);
void RespondHeavyLight(MoleculeSet& heavy, int a, MoleculeSet& light, int b, const Contact& contact,
                       int64_t mass, int64_t& balance);
// The pair loops of a step.
void CollideHeavyHeavy();
void CollideHeavyLight();
void CollideLightLight();

// The first 8 binary digits of n, most significant first, padded with blanks (n below 0 is
// taken as 0).
std::string BinaryText(int n);
// Whether character k (from 1) of BinaryText(n) is the digit "0"; false past the text.
bool IsZeroDigit(int n, int k);

}  // namespace maxwell
