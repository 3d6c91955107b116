// thermo-script's `data FILE` end to end: the Maxwell run's rows (header, one row per redraw and
// kind, steps in order, 20 molecules per kind and redraw, the scale following the gas, the
// expected counts with the theory curve on), the explorer's plotted curves, and the file before
// any activity has data.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/script_process.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

class DataRun : public script_process::ScriptProcessTest {
 protected:
  int Run(const std::string& options, const std::string& script) {
    return RunWithOptions(options, script).exit_code;
  }
  Rows ReadCsv(const std::string& name) const {
    Rows rows;
    std::istringstream lines(Read(name));
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
      rows.push_back(fields);
    }
    return rows;
  }
};

constexpr int kBins = 15;
constexpr int kFirstBin = 6;  // step, kind, mass, average speed, average energy, last bin speed

TEST_F(DataRun, MaxwellRowsPerRedrawAndKind) {
  ASSERT_EQ(Run("--open 5.4.2 --mass 20",
                "key Enter\nwait 300\ndata plain.csv\nkey T\nwait 100\ndata theory.csv\n"),
            3)
      << Read("stderr.txt");
  for (const bool theory : {false, true}) {
    const Rows rows = ReadCsv(theory ? "theory.csv" : "plain.csv");
    ASSERT_GT(rows.size(), 1 + 2 * 25u) << theory;
    ASSERT_EQ(rows.size() % 2, 1u);
    const size_t columns = kFirstBin + kBins + 1 + (theory ? 1 + kBins : 0);
    ASSERT_EQ(rows[0].size(), columns);
    EXPECT_EQ(rows[0][0], "step");
    EXPECT_EQ(rows[0][5], "last_bin_speed");
    EXPECT_EQ(rows[0][kFirstBin + kBins], "outside");
    if (theory) {
      EXPECT_EQ(rows[0][kFirstBin + kBins + 1], "kT");
    }
    long long last_step = -1;
    for (size_t r = 1; r < rows.size(); r += 2) {
      const auto& heavy = rows[r];
      const auto& light = rows[r + 1];
      ASSERT_EQ(heavy.size(), columns);
      ASSERT_EQ(light.size(), columns);
      EXPECT_EQ(heavy[1], "heavy");
      EXPECT_EQ(light[1], "light");
      EXPECT_EQ(heavy[2], "20");
      EXPECT_EQ(light[2], "1");
      EXPECT_EQ(heavy[0], light[0]);
      EXPECT_EQ(heavy[5], light[5]);
      const long long step = std::stoll(heavy[0]);
      EXPECT_GT(step, last_step) << "row " << r;
      if (r > 1) {
        EXPECT_LE(step - last_step, 10) << "a redraw every ten steps";
      }
      last_step = step;
      for (const auto* row : {&heavy, &light}) {
        int molecules = 0;
        for (int k = 0; k <= kBins; ++k) molecules += std::stoi((*row)[kFirstBin + k]);
        EXPECT_EQ(molecules, 20) << "row " << r;
      }
      // The scale follows the gas: three times the light average speed of the redraw before.
      if (r > 1) {
        EXPECT_NEAR(std::stod(heavy[5]), 3.0 * std::stod(rows[r - 1][3]), 1.0) << "row " << r;
      }
      if (theory) {
        // kT is the energy per molecule of both kinds, 20 of each.
        const double kt = std::stod(heavy[kFirstBin + kBins + 1]);
        EXPECT_NEAR(kt, 0.5 * (std::stod(heavy[4]) + std::stod(light[4])), 0.01 + 1e-6 * kt);
        for (const auto* row : {&heavy, &light}) {
          double expected = 0.0;
          for (int k = 1; k <= kBins; ++k) expected += std::stod((*row)[kFirstBin + kBins + 1 + k]);
          EXPECT_GT(expected, 1.0);
          EXPECT_LT(expected, 20.001);
        }
      }
    }
  }
  // The later file holds the earlier one's rows and more.
  EXPECT_GT(ReadCsv("theory.csv").size(), ReadCsv("plain.csv").size() + 15);
}

TEST_F(DataRun, TheExplorersPlottedCurves) {
  // Through the three pages to the explorer, then plot 500 K, two steps hotter, plot 520 K.
  ASSERT_EQ(Run("--open 2.3.3",
                "key Enter\nkey Enter\nkey Enter\nkey P\nkey H\nkey H\nkey P\n"
                "wait 2\ndata curves.csv\nkey X\nwait 2\ndata cleared.csv\n"),
            3)
      << Read("stderr.txt");
  const Rows rows = ReadCsv("curves.csv");
  ASSERT_EQ(rows.size(), 1 + 2 * 300u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"temperature", "volume", "pressure"}));
  EXPECT_EQ(rows[1][0], "500");
  EXPECT_EQ(rows[301][0], "520");
  // At 1 liter: R T / (V - b) - a / V^2.
  const double at_one_liter = 0.08231 * 500 / (1 - 0.03052) - 5.468;
  EXPECT_EQ(rows[300][1], "1");
  EXPECT_NEAR(std::stod(rows[300][2]), at_one_liter, 1e-3);
  EXPECT_EQ(Read("cleared.csv"), "temperature,volume,pressure\n");
}

TEST_F(DataRun, BeforeAnyActivityTheFileIsEmptyAndANameIsNeeded) {
  EXPECT_EQ(Run("", "data none.csv\n"), 3);
  EXPECT_TRUE(fs::exists(dir_ / "none.csv"));
  EXPECT_EQ(Read("none.csv"), "");
  EXPECT_EQ(Run("", "data\n"), 2);
  EXPECT_NE(Read("stderr.txt").find("line 1: data needs a file name"), std::string::npos);
}

}  // namespace
