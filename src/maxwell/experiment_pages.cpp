#include <cstdio>
#include <string>

#include "maxwell/experiment.h"
#include "maxwell/gas_engine.h"
#include "maxwell/run_record.h"
#include "maxwell/speed_histogram.h"
#include "ui/button_bar.h"
#include "ui/draw_helpers.h"
#include "ui/paragraph.h"
#include "ui/platform/announcements.h"
#include "ui/platform/graphics.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/mouse.h"
#include "ui/platform/screen_data.h"
#include "ui/platform/screen_description.h"
#include "ui/platform/timing.h"
#include "ui/screen.h"
#include "ui/tones.h"

// Contents: the introduction page; the run loop; the run screen; the experiment's page loop.

namespace maxwell {

namespace {

namespace announcements = platform::announcements;
namespace description = platform::description;

// --- The introduction page ---

constexpr int kTextX = 30;
// The page's sentences, each read as one text (ui::DrawParagraph), line by line as drawn.
constexpr ui::ParagraphLine kBoxLine[] = {
    {"You will see a box with some heavy and some light molecules.", kTextX, 75, &ui::BodyText},
};
constexpr ui::ParagraphLine kSameSpeedLine[] = {
    {"Both types of molecules start with the SAME average speed.", kTextX, 94, &ui::BodyText},
};
constexpr ui::ParagraphLine kCollisionLines[] = {
    {"After some time, collisions will change their speeds and", kTextX, 113, &ui::BodyText},
    {"energies into a mixture that might look like Maxwell's", kTextX, 132, &ui::BodyText},
    {"distribution in 2 dimensions.", kTextX, 151, &ui::BodyText},
};
constexpr ui::ParagraphLine kLookForLines[] = {
    {"You should look for two things: the shape of the speed", kTextX, 180, &ui::BodyText},
    {"distribution, and the average energies of the heavy", kTextX, 199, &ui::BodyText},
    {"and light molecules.", kTextX, 218, &ui::BodyText},
};
constexpr ui::ParagraphLine kPickLine[] = {
    {"Pick the mass of the heavy molecules and we will start.", kTextX, 250, &ui::BodyText},
};

constexpr int kMassX = 200;
constexpr int kSmallMassY = 320;
constexpr int kBigMassY = 350;

// The numbers are the labels' places in the ShowButtonBar list, counted from 1; the blank fourth
// label is why quitting is 5.
constexpr int16_t kLighterButton = 1;
constexpr int16_t kHeavierButton = 2;
constexpr int16_t kGoAheadButton = 3;
constexpr int16_t kQuitIntroButton = 5;

void DrawMassLine() {
  const description::RoleScope figure(description::Role::kFigure);
  char line[40];
  std::snprintf(line, sizeof line, "Big  Molecule  Mass = %4d", HeavyMass);
  ui::DrawStyledText(line, kMassX, kBigMassY, ui::BodyTextBold);
}

void ShowMassChange() {
  // Wipes the old figure before the new one is drawn over the same place. The strip spans y 340 to
  // 360 around kBigMassY, so the small molecules' line at 320 stays.
  ui::ClearRect(190, 340, 600, 360);
  DrawMassLine();
}

}  // namespace

// --- Pages ---

IntroChoice ShowMaxwellIntro() {
  ui::ClearScreen();
  {
    const description::RoleScope title(description::Role::kTitle);
    ui::DrawStyledText("MAXWELL'S  SPEED  DISTRIBUTION", kTextX, 25, ui::HeadingText);
  }
  ui::DrawParagraph(kBoxLine);
  ui::DrawParagraph(kSameSpeedLine);
  ui::DrawParagraph(kCollisionLines);
  ui::DrawParagraph(kLookForLines);
  ui::DrawParagraph(kPickLine);
  {
    const description::RoleScope figure(description::Role::kFigure);
    ui::DrawStyledText("Small Molecule Mass =    1  ", kMassX, kSmallMassY, ui::BodyTextBold);
  }
  DrawMassLine();

  ui::ShowButtonBar({"LIGHTER", "HEAVIER", "GO  AHEAD", "", "QUIT-EXIT", ""}, kQuitIntroButton, 3);
  announcements::Say(ui::FocusSentence());
  for (;;) {
    platform::IdleUntilInput();
    switch (ui::PollButtonBar()) {
      case kLighterButton:
        if (--HeavyMass < kLightestHeavyMass) {
          HeavyMass = kLightestHeavyMass;
          ui::SweepTone();
        }
        ShowMassChange();
        break;
      case kHeavierButton:
        if (++HeavyMass > kHeaviestHeavyMass) {
          HeavyMass = kHeaviestHeavyMass;
          ui::SweepTone();
        }
        ShowMassChange();
        break;
      case kGoAheadButton:
        return IntroChoice::kStart;
      case kQuitIntroButton:
        return IntroChoice::kQuit;
      default:
        break;
    }
  }
}

namespace {

// The run screen's keys (PollButtonBar gives letters upper-cased).
constexpr int16_t kAverageKey = 'A';         // the averaged histograms on and off
constexpr int16_t kRestartAverageKey = 'R';  // the average starts afresh
constexpr int16_t kTheoryKey = 'T';          // the theory curve on and off
constexpr int16_t kStepKey = 'N';            // paused: the next step

// A key that changes what is drawn over the histograms; false for any other result.
bool TakeOverlayKey(int16_t result) {
  switch (result) {
    case kAverageKey:
      ShowAverage = !ShowAverage;
      platform::announcements::Say(ShowAverage ? "Averaged histograms on"
                                               : "Averaged histograms off");
      break;
    case kRestartAverageKey:
      RestartAverages();
      platform::announcements::Say("The average starts afresh");
      break;
    case kTheoryKey:
      ShowTheory = !ShowTheory;
      platform::announcements::Say(ShowTheory ? "Theory curve on" : "Theory curve off");
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace

int16_t RunSimulation(int16_t mass) {
  InitSimulation(mass);
  InitHistograms(mass);
  StartRunRecord();
  Paused = false;
  DrawRunFrame();
  platform::Delay(30);
  RedrawCounter = 0;
  platform::SetTextStyle(platform::kSmallFont, 0, 5);
  platform::SetTextJustify(platform::kLeftText, platform::kBottomText);

  int16_t result = 0;
  do {
    // Running, the gas takes one step a poll: its polls are its clock. Paused, nothing moves.
    if (Paused) platform::IdleUntilInput();
    result = ui::PollButtonBar();
    // Paused, the step key takes one step, redrawing the histograms when its turn is due.
    if (!Paused || result == kStepKey) {
      if (++RedrawCounter > 9) {
        RedrawCounter = 0;
        DrawSpeedHistograms();
      }
      SimulationStep();
      ++RunSteps;
    }
    if (TakeOverlayKey(result)) RepaintHistograms();
    // One press of "PAUSE" flips it once, however long it is held.
    if (result == kPauseButton && !ui::ButtonPressRepeating) {
      Paused = !Paused;
      announcements::Say(Paused ? "Paused. " + GasSummary() : std::string("Running."));
    }
    if (result == kSummaryKey) announcements::Say(GasSummary());
  } while (result != kGoBackButton && result != kQuitRunButton);
  FreeMoleculePictures();
  return result;
}

RunScreenEnd ShowMaxwellRunScreen() {
  ui::ClearScreen();
  ui::ShowButtonBar({"Go Back", "PAUSE", "QUIT/EXIT", "", "", ""}, kQuitRunButton, 3);
  announcements::Say(ui::FocusSentence() + " S says a summary of the gas.");
  platform::SetMousePosition(300, 444);
  platform::SetMouseYRange(400, 479);
  const int16_t result = RunSimulation(HeavyMass);
  platform::ReleaseMouseY();
  return result == kGoBackButton ? RunScreenEnd::kGoBack : RunScreenEnd::kQuit;
}

void RunMaxwellExperiment() {
  HeavyMass = EntryHeavyMass;
  // The data to keep is the last run's record, with the expected counts while the curve is on.
  platform::data::SetCsvWriter([] { return RunDataCsv(ShowTheory); });
  while (ShowMaxwellIntro() == IntroChoice::kStart &&
         ShowMaxwellRunScreen() == RunScreenEnd::kGoBack) {
  }
  ui::ClearScreen();
}

}  // namespace maxwell
