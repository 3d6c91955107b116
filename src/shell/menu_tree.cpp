/*
 * Holds the menus below the main menu as constant tables and walks them by recursion. RunMenuLevel
 * copies a level into the shared ui menu variables with SetMenuLevel, waits for a choice and
 * passes the line to RunLine, which calls RunMenuLevel again for a sub-menu, runs an activity or
 * shows a notice page. Since the levels share the same ui variables, a level must be set up and
 * drawn again after a line it ran. The last line of a level is its way out, and arrows in the left
 * margin mark the way to the activities.
 */
#include "shell/menu_tree.h"

#include "expansion/fluid_problem.h"
#include "maxwell/experiment.h"
#include "shell/notice_page.h"
#include "shell/open_path.h"
#include "ui/arrows.h"
#include "ui/draw_helpers.h"
#include "ui/menu.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/screen_description.h"
#include "ui/screen.h"
#include "vanderwaals/plots_pages.h"

// Contents: line constructors; the sub-menus; the five topic menus; the level loop.

namespace shell {

namespace {

// Keeps the level's address, not a copy, so the level must last as long as the line; the sub-menus
// are namespace constants and stand before the topic menus that name them.
MenuLine Sub(std::string_view caption, const MenuLevel* level) {
  return {caption, level, {}, nullptr};
}
// A line that shows a notice page under the given title, which may differ from the caption in the
// menu. The title must not be empty, or RunLine does nothing.
MenuLine Notice(std::string_view caption, std::string_view title) {
  return {caption, nullptr, title, nullptr};
}
// RunLine adds no wait or clearing of its own around run, unlike for a notice; the level is
// rebuilt after it returns.
MenuLine Activity(std::string_view caption, void (*run)()) { return {caption, nullptr, {}, run}; }
// Has no target at all. It must be the last line of its level: RunMenuLevel leaves when the choice
// equals the number of lines, and a Leave line anywhere else would only bring the menu back.
MenuLine Leave(std::string_view caption) { return {caption, nullptr, {}, nullptr}; }

// --- Sub-menus ---

const MenuLevel kThermalExpansion = {
    "THERMAL  EXPANSION",
    {
        Notice("1. Theory:  Atomic Motions", "ATOMIC  MOTIONS"),
        Notice("2. Theory:  One Dimensional Expansion", "ONE DIMENSIONAL EXPANSION"),
        Notice("3. Theory:  2 and 3 Dimensions", "TWO DIMENSIONAL EXPANSION"),
        Notice("4. One Dimensional Problem", "BRIDGE  EXPANSION"),
        Activity("5. Fluid Expansion Problem", expansion::RunFluidProblem),
        Leave("6. Quit"),
    },
    {5},
    {},
};

// The two lists after the lines are the marked line numbers, counted from 1, and the introductory
// text. With no activity among its lines this level needs no mark, and both are empty.
const MenuLevel kThermalConduction = {
    "THERMAL  CONDUCTION",
    {
        Notice("1. Theory:  Atomic Motions", "THERMAL CONDUCTION MECHANISMS"),
        Notice("2. Theory:  Formula and Data", "THERMAL CONDUCTION FORMULA"),
        Notice("3. R  Value of Home Insulation", "THERMAL RESISTANCE (R-VALUE)"),
        Notice("4. Two Materials in Contact", "HEAT FLOW THROUGH HOUSE WALLS"),
        Leave("5. Quit"),
    },
    {},
    {},
};

// Its title is the same as that of kProcessesSpecificHeat; the two are separate levels with their
// own lines, reached from different topic menus, so a title does not identify a level.
const MenuLevel kHeatCapacitySpecificHeat = {
    "SPECIFIC  HEAT",
    {
        Notice("1. Specific Heat Definition", "SPECIFIC  HEAT"),
        Notice("2. Cold Water  and  Calories", "COLD WATER AND FOOD CALORIES"),
        Notice("3. Mixing Cups of Water", "MIXING  WATER"),
        Notice("4. Calorimeter", "CALORIMETER  EXPERIMENT"),
        Notice("5. Climbing Stairs", "CLIMBING  STAIRS"),
        Leave("6. Quit"),
    },
    {},
    {},
};

// Each introductory line is x, y and text, with rows 30 apart. SetMenuLevel draws them after
// clearing the screen and before the menu itself is drawn.
const MenuLevel kLatentHeat = {
    "LATENT  HEAT",
    {
        Notice("1. FORMULA  AND  DATA", "LATENT  HEAT"),
        Notice("2. EVAPORATION FROM A CUP OF COFFEE", "HEAT OF VAPORIZATION"),
        Notice("3. ICE  IN  A  COKE", "ICE IN A COKE"),
        Leave("4. Quit"),
    },
    {},
    {
        {20, 80, "Latent heat is also called ''Heat of fusion''"},
        {20, 110, "or ''Heat of Vaporization.''"},
    },
};

const MenuLevel kThermalRadiation = {
    "THERMAL  RADIATION",
    {
        Notice("1. WIEN'S  LAW", "WEIN'S  LAW"),
        Notice("2. STEFAN'S  LAW", "STEFAN'S  LAW"),
        Notice("3. RADIATION  FROM  HUMAN  SKIN", "THERMAL RADIATION FROM SKIN"),
        Notice("4. STARS", "THERMAL RADIATION FROM STARS"),
        Leave("5. Quit"),
    },
    {},
    {},
};

const MenuLevel kIdealGasLaw = {
    "IDEAL  GAS  LAW",
    {
        Notice("1. When is a Gas Ideal?", "WHEN IS A GAS IDEAL ?"),
        Notice("2. Physics & Chemistry Gas Laws", "PHYSICS & CHEMISTRY IDEAL GAS LAWS"),
        Notice("3. Example:  Molecules in the Lungs", "MOLECULES IN THE LUNGS"),
        Notice("4. Example:  Fizz  in  a  Coke", "FIZZ  IN  A  COKE"),
        Notice("5. Ideal Gas Simulation", "IDEAL  GAS  SIMULATION"),
        Leave("6. Quit"),
    },
    {},
    {},
};

const MenuLevel kPVTGasProblems = {
    "P V T   GAS  PROBLEMS",
    {
        Notice("1. General  Method", "IDEAL  GAS  PROBLEMS"),
        Notice("2. Kid's  Balloon", "A  RISING  BALLOON"),
        Notice("3. The  Self-Cleaning  Fish", "THE  SELF-CLEANING  FISH"),
        Notice("4. Car  Tire", "CAR  TIRE"),
        Leave("5. Quit"),
    },
    {},
    {},
};

const MenuLevel kVanDerWaalsGas = {
    "VAN  DER  WAALS  GAS",
    {
        Notice("1. Volume of the Molecules", "VOLUME  OF  THE  MOLECULES"),
        Notice("2. Force between Molecules", "VAN DER WAALS PRESSURE CORRECTION"),
        Activity("3. Plots of the Van Der Waals Equation", vanderwaals::RunPlotsIntroduction),
        Notice("4. Condensation", "CONDENSATION"),
        Notice("5. When to Use Ideal Gas and Van Der Waals", "WHEN TO USE VAN DER WAALS"),
        Leave("6. Quit"),
    },
    {3},
    {},
};

const MenuLevel kAdiabaticProcess = {
    "ADIABATIC  PROCESS",
    {
        Notice("1. Adiabatic Expansion Equation", "ADIABATIC EXPANSION - THEORY"),
        Notice("2. Specific Heats of Gases", "SPECIFIC  HEATS"),
        Notice("3. Example:  Car Engine", "CAR  ENGINE"),
        Notice("4. Example:  Flying  Balloon", "COLLAPSING  BALLOON"),
        Leave("5. Quit"),
    },
    {},
    {
        {10, 80, "ADIABATIC means ''no heat flow.'' An adiabatic process is either"},
        {10, 110, "insulated, or it is so fast that there isn't much time for heat"},
        {10, 140, "to move."},
    },
};

const MenuLevel kEntropy = {
    "ENTROPY",
    {
        Notice("1. Definition", "ENROPY  DEFINITION"),
        Notice("2. Example:  Mixing Water", "ENTROPY IN MIXING WATER"),
        Leave("3. Quit"),
    },
    {},
    {
        {10, 80, "Also see the ''SECOND LAW''  and ''STATISTICAL MECHANICS'' sections"},
        {10, 110, "for more information about entropy."},
    },
};

const MenuLevel kProcessesSpecificHeat = {
    "SPECIFIC  HEAT",
    {
        Notice("1. Definition", "SPECIFIC  HEAT  DEFINITION"),
        Notice("2. Difference  Between  Cp  and  Cv", "DIFFERENCE BETWEEN SPECIFIC HEATS"),
        Notice("3. Specific Heat and Atomic Motions", "SPECIFIC HEAT AND ATOMIC MOTIONS"),
        Notice("4. Breathing  Power  Loss", "BREATHING  AND  HEAT  LOSS"),
        Notice("5. Example:  Water Vapor", "SPECIFIC  HEAT  OF  WATER"),
        Leave("6. Quit"),
    },
    {},
    {},
};

const MenuLevel kReversibleProcesses = {
    "REVERSIBLE   PROCESSES",
    {
        Notice("1. Definition & Examples", "DEFINITION & EXAMPLES"),
        Notice("2. Watch a Fast Piston", "WATCH A FAST PISTON"),
        Leave("3. Quit"),
    },
    {},
    {},
};

const MenuLevel kWorkAndArea = {
    "WORK  AND  AREA",
    {
        Notice("1. WORK  =  AREA in a PV  Diagram", "WORK ON THE P-V DIAGRAM"),
        Notice("2. Square  Cycle", "SQUARE  CYCLE"),
        Notice("3. Three  Sided  Cycle", "THREE  SIDED  CYCLE"),
        Notice("4. Work in an Isothermal Process", "WORK IN AN ISOTHERMAL PROCESS"),
        Leave("5. Quit"),
    },
    {},
    {},
};

const MenuLevel kConstantEntropyProcess = {
    "CONSTANT  ENTROPY  PROCESS",
    {
        Notice("1. Definition  and  Usefulness", "CONSTANT ENROPY PROCESS"),
        Notice("2. Introduction to the  T S  Diagram", "T S  DIAGRAM"),
        Notice("3. Carnot Cycle on a  T S  Diagram", "CARNOT CYCLE on a T S DIAGRAM"),
        Leave("4. Quit"),
    },
    {},
    {},
};

const MenuLevel kFirstLaw = {
    "FIRST  LAW",
    {
        Notice("1. Internal Energy and the First Law", "INTERNAL WNERGY AND THE FIRST LAW"),
        Notice("2. Work and the  P V Diagram", "WORK AND AREA"),
        Notice("3. Heating a Solid", "WORK WHILE HEATING A SOLID"),
        Notice("4. Example:  Cycle on the P V Diagram", "FIRST LAW AND A SQUARE CYCLE"),
        Leave("5. Quit"),
    },
    {},
    {},
};

const MenuLevel kSecondLaw = {
    "SECOND  LAW",
    {
        Notice("1. Heat Flows from Hot to Cold Objects", "Heat flows from hot to cold."),
        Notice("2. You Can't Change Heat Energy into Work", "SECOND LAW: Heat and Work"),
        Notice("3. Entropy Always Increases.", "ENTROPY  NEVER  DECREASES"),
        Leave("4. Quit"),
    },
    {},
    {},
};

const MenuLevel kCarnotEngine = {
    "CARNOT  ENGINE",
    {
        Notice("1. Watch a Piston Move in a Carnot Cycle", "CARNOT HEAT ENGINE"),
        Notice("2. Watch the cycle on a P - V  Diagram", "CARNOT CYCLE P-V DIAGRAM"),
        Notice("3. Theory: Efficiency Formula", "CARNOT ENGINE EFFICIENCY"),
        Notice("4. Efficiency Examples", "HEAT ENGINE EXAMPLES"),
        Notice("5. Quiz", "QUIZ"),
        Leave("6. Quit"),
    },
    {},
    {
        {20, 80, "The Carnot Cycle is a way that a heat engine could operate"},
        {20, 110, "at the maximum possible efficiency."},
    },
};

const MenuLevel kGasolineEngineOttoCycle = {
    "GASOLINE ENGINE  (OTTO CYCLE)",
    {
        Notice("1. Theory:  Describe the Cycle", "WHAT IS THE OTTO CYCLE ?"),
        Notice("2. Theory:  Formula and Data", "THEORY  OF  THE  OTTO  CYCLE"),
        Notice("3. Ways to Improve Efficiency", "IMPROVING THE OTTO CYCLE"),
        Notice("4. Comparison with a Diesel Engine", "GASOLINE  and  DIESEL ENGINES"),
        Leave("5. Quit"),
    },
    {},
    {},
};

const MenuLevel kHeatPump = {
    "HEAT PUMP",
    {
        Notice("1. Theory:  Coefficient of Performance", "COEFFICIENT  OF  PERFORMANCE"),
        Notice("2. Air Conditioner", "AIR  CONDITIONER"),
        Notice("3. Home Heating", "HOME  HEATING"),
        Leave("4. Quit"),
    },
    {},
    {},
};

const MenuLevel kKineticTheory = {
    "KINETIC  THEORY",
    {
        Notice("1. Theory", "KINETIC  THEORY"),
        Notice("2. Speed of Sound", "SPEED  OF  SOUND"),
        Leave("3. Quit"),
    },
    {},
    {},
};

const MenuLevel kMaxwellsDemon = {
    "MAXWELL'S  DEMON",
    {
        Notice("1. Run the Demon Yourself", "RUN MAXWELL'S DEMON"),
        Notice("2. Theory", "THEORY OF MAXWELL'S DEMON"),
        Leave("3. Quit"),
    },
    {},
    {},
};

const MenuLevel kParticleCollisions = {
    "PARTICLE  COLLISIONS",
    {
        Notice("1. MEAN  FREE  PATH", "MEAN FREE PATH"),
        Notice("2. BROWNIAN  MOTION", "BROWNIAN MOTION"),
        Notice("3. DIFFUSION", "DIFFUSION"),
        Leave("4. Quit"),
    },
    {},
    {},
};

const MenuLevel kMaxwellsSpeedDistribution = {
    "MAXWELL'S  SPEED  DISTRIBUTION",
    {
        Notice("1. Theory", "MAXWELL'S SPEEDS - THEORY"),
        Activity("2. Experiment", maxwell::RunMaxwellExperiment),
        Leave("3. Quit"),
    },
    {2},
    {},
};

const MenuLevel kEntropyAndEnergy = {
    "ENTROPY and ENERGY",
    {
        Notice("1. Entropy Theory", "ENTOPY  THEORY"),
        Notice("2. Entropy Experiment", "ENTROPY EXPERIMENT"),
        Notice("3. Energy Theory", "EXCITED ENERGY LEVELS"),
        Notice("4. Hydrogen Energy", "HYDROGEN TEMPERATURE EXPERIMENT"),
        Leave("5. Quit"),
    },
    {},
    {},
};

// --- Topic menus of the main menu ---

const MenuLevel kHeatCapacityExpansionTransfer = {
    "HEAT CAPACITY,EXPANSION,TRANSFER",
    {
        Sub("1. THERMAL EXPANSION", &kThermalExpansion),
        Sub("2. CONDUCTION", &kThermalConduction),
        Sub("3. SPECIFIC  HEAT", &kHeatCapacitySpecificHeat),
        Sub("4. LATENT  HEAT", &kLatentHeat),
        Sub("5. RADIATION", &kThermalRadiation),
        Leave("6. Quit"),
    },
    {1},
    {},
};

const MenuLevel kGases = {
    "GASES",
    {
        Sub("1. IDEAL  GAS", &kIdealGasLaw),
        Sub("2. P V T  PROBLEMS", &kPVTGasProblems),
        Sub("3. VAN  DER  WAALS  GAS", &kVanDerWaalsGas),
        Notice("4. CHANGE  OF  PHASE", "WATER  CHANGE OF PHASE"),
        Sub("5. ADIABATIC  EXPANSION", &kAdiabaticProcess),
        Leave("6. Quit"),
    },
    {3},
    {},
};

// No mark: none of its five sub-menus holds an Activity. Adding one below would need a mark here,
// in the sub-menu and in the main menu's own list.
const MenuLevel kThermodynamicProcesses = {
    "THERMODYNAMIC  PROCESSES",
    {
        Sub("1. ENTROPY", &kEntropy),
        Sub("2. SPECIFIC  HEAT", &kProcessesSpecificHeat),
        Sub("3. REVERSIBLE  &  IRREVERSIBLE  PROCESSES", &kReversibleProcesses),
        Sub("4. WORK  AND  AREA", &kWorkAndArea),
        Sub("5. ADIABATIC / CONSTANT \"S\"  PROCESS", &kConstantEntropyProcess),
        Leave("6. Quit"),
    },
    {},
    {},
};

const MenuLevel kLawsOfThermodynamics = {
    "LAWS  OF  THERMODYNAMICS",
    {
        Sub("1. FIRST  LAW", &kFirstLaw),
        Sub("2. SECOND  LAW", &kSecondLaw),
        Sub("3. CARNOT  ENGINE", &kCarnotEngine),
        Sub("4. GASOLINE ENGINE", &kGasolineEngineOttoCycle),
        Sub("5. HEAT  PUMP", &kHeatPump),
        Leave("6. Quit"),
    },
    {},
    {},
};

const MenuLevel kStatisticalMechanics = {
    "STATISTICAL  MECHANICS",
    {
        Sub("1. KINETIC  THEORY", &kKineticTheory),
        Sub("2. MAXWELL'S  DEMON", &kMaxwellsDemon),
        Sub("3. COLLISIONS  BETWEEN  PARTICLES", &kParticleCollisions),
        Sub("4. MAXWELL'S  SPEED  DISTRIBUTION", &kMaxwellsSpeedDistribution),
        Sub("5. ENTROPY  AND  PARTICLES", &kEntropyAndEnergy),
        Leave("6. Quit"),
    },
    {4},
    {},
};

// The targets are tried in a fixed order, so at most one is used; a line with none returns at once
// and the caller redraws its menu.
void RunLine(const MenuLine& line) {
  if (line.submenu != nullptr) {
    RunMenuLevel(*line.submenu);
  } else if (line.activity != nullptr) {
    line.activity();
  } else if (!line.notice_title.empty()) {
    ShowDisabledNotice(line.notice_title);
    // Without the wait the clearing below would remove the notice before it could be read.
    WaitKeyOrClick();
    ui::ClearScreen();
  }
}

void DrawMarks(const MenuLevel& level) {
  for (int line : level.marked_lines) DrawLineMark(line);
}

}  // namespace

const MenuLevel& TopicMenu(int main_line) {
  static const MenuLevel* const kTopics[] = {&kHeatCapacityExpansionTransfer, &kGases,
                                             &kThermodynamicProcesses, &kLawsOfThermodynamics,
                                             &kStatisticalMechanics};
  return *kTopics[main_line < 1 ? 0 : (main_line > 5 ? 4 : main_line - 1)];
}

void SetMenuLevel(const MenuLevel& level) {
  ui::MenuItem.Clear();
  int count = 0;
  for (const MenuLine& line : level.lines) ui::MenuItem.Set(++count, line.caption);
  ui::MenuCount = count;
  ui::MenuChoice = 1;
  ui::MenuTitle = ui::CutText(level.title, ui::kLongTextLength);
  // Clearing comes before the introductory text, which is drawn here and not with the menu, so a
  // caller must not clear again between this call and drawing the menu.
  ui::ClearScreen();
  for (const IntroLine& intro : level.intro) {
    ui::DrawStyledText(intro.text, intro.x, intro.y, ui::BodyText);
  }
}

void DrawLineMark(int line) {
  // MenuRect is indexed by the line number from 1, as MenuItem is. With Top at 100 the arrow is
  // drawn at y 112 from x 5; 5 + 30 gives the 35 that bounds the described mark.
  const ui::BoxRect& r = ui::MenuRect[line];
  ui::DrawArrowRight(5, r.Top + 12, 30, 4);
  // The line reads as leading to an activity; the same mark again changes nothing.
  platform::description::AddMark(5, r.Top, 35, r.Bottom, kActivityMark);
}

// Returns normally only when the last line is chosen. It leaves the ui menu variables set to this
// level, so the caller must restore its own before using them.
void RunMenuLevel(const MenuLevel& level) {
  SetMenuLevel(level);
  // On the way to a linked screen (--open) the level is passed through unseen.
  if (!Opening()) {
    ui::DrawTitleBar(ui::MenuTitle, ui::TitleBarStyle);
    ui::DrawMenu(ui::MenuItem);
  }
  int choice = 0;  // this level's own choice: a deeper level's result never ends this one
  do {
    // A line from the linked path is taken without polling; 0 means there is none and the user
    // chooses.
    const bool opened = (choice = TakeOpenLine()) != 0;
    if (!opened) {
      DrawMarks(level);
      platform::IdleUntilInput();
      choice = ui::PollMenu();
    }
    if (choice != 0 && choice != ui::MenuCount) {
      // On the linked path the menu was left undrawn above, so there is none to close.
      if (!opened) ui::CloseMenu();
      {
        const ChosenLine chosen(choice);
        RunLine(level.lines[static_cast<size_t>(choice - 1)]);
      }
      SetMenuLevel(level);
      // Comes after SetMenuLevel, which puts the choice back to 1, so the user returns to the line
      // just left.
      ui::MenuChoice = choice;
      ui::DrawTitleBar(ui::MenuTitle, ui::TitleBarStyle);
      ui::DrawMenu(ui::MenuItem);
    }
  } while (choice != ui::MenuCount);
  ui::CloseMenu();
}

}  // namespace shell
