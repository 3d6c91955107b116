/*
 * Turns the two tallies of each redraw into running averages and a row of a fixed-size table, and
 * writes the table out as CSV. StartRunRecord has to come first: until it has sized the table,
 * RecordRedraw feeds the averages but stores no row. Rows hold measured figures only; expected
 * counts are worked out from them when the CSV asks.
 */
#include "maxwell/run_record.h"

#include <cstdio>

namespace maxwell {

namespace {

std::vector<RedrawRecord> records;  // kMostRedraws rows once the first run has started
std::size_t recorded = 0;

KindRecord RecordKind(const SpeedTally& tally, int16_t mass) {
  KindRecord kind;
  kind.mass = mass;
  const double count = tally.count > 0 ? tally.count : 1;
  kind.average_speed = tally.sum_speed / count;
  kind.average_energy = 0.5 * mass * tally.sum_squares / count;
  int in_bars = 0;
  for (int k = 1; k <= BinCount; ++k) {
    kind.bins[k] = static_cast<uint8_t>(tally.bins[k]);
    in_bars += tally.bins[k];
  }
  // Molecules too slow for bar 1 and too fast for the last bar both land here: with 20 counted and
  // 17 in bars, outside is 3.
  kind.outside = static_cast<uint8_t>(tally.count - in_bars);
  return kind;
}

// The fields must keep the order of the header RunDataCsv writes, with kT and the expected counts
// last.
void AppendKindRow(std::string& csv, const RedrawRecord& redraw, const KindRecord& kind,
                   const char* name, bool with_expected) {
  char field[64];
  std::snprintf(field, sizeof field, "%lld,%s,%d,%.3f,%.3f,%d", static_cast<long long>(redraw.step),
                name, kind.mass, kind.average_speed, kind.average_energy, redraw.last_bin_speed);
  csv += field;
  for (int k = 1; k <= BinCount; ++k) csv += "," + std::to_string(kind.bins[k]);
  csv += "," + std::to_string(kind.outside);
  if (with_expected) {
    std::snprintf(field, sizeof field, ",%.3f", redraw.kt);
    csv += field;
    const BinValues expected = ExpectedCounts(redraw, kind);
    for (int k = 1; k <= BinCount; ++k) {
      std::snprintf(field, sizeof field, ",%.4f", expected[k]);
      csv += field;
    }
  }
  csv += '\n';
}

}  // namespace

void StartRunRecord() {
  RunSteps = 0;
  RestartAverages();
  // Every row written once here, so that the record's pages are the program's from the start.
  if (records.size() != kMostRedraws) records.assign(kMostRedraws, RedrawRecord{});
  // Old rows stay in the vector; this count alone hides them, and the new run overwrites them in
  // place.
  recorded = 0;
}

std::span<const RedrawRecord> RecordedRedraws() {
  return std::span<const RedrawRecord>(records.data(), recorded);
}

void RestartAverages() {
  HeavyAverage.Reset();
  LightAverage.Reset();
}

void RecordRedraw(const SpeedTally& heavy, const SpeedTally& light, int32_t speed_range) {
  HeavyAverage.Add(heavy, HeavyMass);
  LightAverage.Add(light, 1);
  // The averages have already taken this redraw, so they go on when the table is full.
  if (recorded >= records.size()) return;
  RedrawRecord& redraw = records[recorded++];
  redraw.step = RunSteps;
  redraw.last_bin_speed = speed_range;
  redraw.kt = MeasuredKT(heavy, HeavyMass, light, 1);
  redraw.heavy = RecordKind(heavy, HeavyMass);
  redraw.light = RecordKind(light, 1);
}

// A row stores no total, so the molecules are added up again from the bars and outside. With bar
// 15 at speed 300 there are 15 / 300 = 0.05 bars per unit of speed; a scale of 0 gives 0, avoiding
// a division by zero.
BinValues ExpectedCounts(const RedrawRecord& redraw, const KindRecord& kind) {
  const double bins_per_speed =
      redraw.last_bin_speed > 0 ? BinCount / static_cast<double>(redraw.last_bin_speed) : 0.0;
  int molecules = kind.outside;
  for (int k = 1; k <= BinCount; ++k) molecules += kind.bins[k];
  return ExpectedBinCounts(bins_per_speed, kind.mass, redraw.kt, molecules);
}

std::string RunDataCsv(bool with_expected) {
  std::string csv = "step,kind,mass,average_speed,average_energy,last_bin_speed";
  for (int k = 1; k <= BinCount; ++k) csv += ",bin_" + std::to_string(k);
  csv += ",outside";
  if (with_expected) {
    csv += ",kT";
    for (int k = 1; k <= BinCount; ++k) csv += ",expected_" + std::to_string(k);
  }
  csv += '\n';
  const std::span<const RedrawRecord> redraws = RecordedRedraws();
  csv.reserve(csv.size() + redraws.size() * (with_expected ? 320 : 160));
  for (const RedrawRecord& redraw : redraws) {
    AppendKindRow(csv, redraw, redraw.heavy, "heavy", with_expected);
    AppendKindRow(csv, redraw, redraw.light, "light", with_expected);
  }
  return csv;
}

}  // namespace maxwell
