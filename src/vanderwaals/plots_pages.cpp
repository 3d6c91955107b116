#include "vanderwaals/plots_pages.h"

#include <algorithm>
#include <initializer_list>

#include "ui/button_bar.h"
#include "ui/draw_helpers.h"
#include "ui/paragraph.h"
#include "ui/platform/announcements.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/mouse.h"
#include "ui/platform/screen_description.h"
#include "ui/screen.h"
#include "vanderwaals/explorer.h"
#include "vanderwaals/isotherms.h"

// Contents: the three pages; the explorer page; navigation.

namespace vanderwaals {

namespace {

constexpr int kBackButton = 4;
constexpr int kEscapeButton = 5;
constexpr int kAheadButton = 6;

constexpr const char* kPlotsHeading = "PLOTS  OF  THE  VAN  DER  WAALS  EQUATION";

namespace description = platform::description;

// A page's heading, the title of its description.
void DrawHeading(std::string_view text, int x, int y) {
  const description::RoleScope title(description::Role::kTitle);
  ui::DrawStyledText(text, x, y, ui::HeadingText);
}

// Polls the bar until it reports one of the page's buttons; letters and other results are ignored.
int WaitPageButton(std::initializer_list<int> buttons) {
  while (true) {
    platform::IdleUntilInput();
    const int result = ui::PollButtonBar();
    if (std::find(buttons.begin(), buttons.end(), result) != buttons.end()) return result;
  }
}

// --- The three pages -----------------------------------------------------------------------------

// The equation with its constants for water vapour. The blanks in the lines leave room for the
// separately drawn exponents and the subscript.
void ShowEquationPage() {
  using ui::DrawStyledText;
  ui::ClearScreen();
  ui::ShowEscapeAheadBar();
  DrawHeading(kPlotsHeading, 20, 25);
  DrawStyledText("2", 341, 61, ui::SmallText);
  DrawStyledText("2", 399, 61, ui::SmallText);
  DrawStyledText("For H O  vapor: a = 5.468 atm.liter /mole", 10, 65, ui::BodyText);
  DrawStyledText("                b = 0.03052 liter/mole", 10, 84, ui::BodyText);
  DrawStyledText("2", 59, 70, ui::SmallText);
  DrawStyledText("2", 219, 129, ui::SmallTextBold);
  DrawStyledText("2", 178, 130, ui::SmallTextBold);
  DrawStyledText("(P + a n / V ) (V - n b)  =  n R T", 100, 132, ui::BodyTextBold);
  DrawStyledText("where  P = atm.,  V = liters,  n = # of moles,   R = 0.08231 atm.liter/mole K",
                 14, 157, ui::SmallText);
  DrawStyledText("Above is the van der Waals equation for water vapor.", 10, 200, ui::BodyText);
  constexpr ui::ParagraphLine kPlan[] = {
      {"First I will plot some isotherms on the P - V diagram,", 10, 227, &ui::BodyText},
      {"and then you can pick the temperature. Ready ?", 10, 246, &ui::BodyText},
  };
  ui::DrawParagraph(kPlan);
}

// The wide figure with the standard-conditions dot.
void ShowStpPage() {
  using ui::DrawStyledText;
  ui::ClearScreen();
  ui::ShowBackEscapeAheadBar();
  DrawHeading(kPlotsHeading, 20, 25);
  DrawStyledText("2", 85, 70, ui::SmallTextBold);
  DrawStyledText("2", 134, 70, ui::SmallTextBold);
  DrawStyledText("(P + a n  / V ) (V - n b)  =  N k T", 5, 75, ui::SansText);
  PlotWideIsotherms(390, 300, 180, 200);
  constexpr ui::ParagraphLine kStp[] = {
      {"The dot is STP (P = 1 atm., V = 22.4 L", 10, 265, &ui::BodyText},
      {"per mole). Van der Waals looks like an", 10, 284, &ui::BodyText},
      {"ideal gas near standard conditions.", 10, 303, &ui::BodyText},
  };
  ui::DrawParagraph(kStp);
  DrawStyledText("ARE YOU READY TO SEE THE HIGH-PRESSURE AREA?", 25, 352, ui::BodyText);
}

// The dense region near the critical point.
void ShowCriticalPointPage() {
  using ui::DrawStyledText;
  ui::ClearScreen();
  ui::ShowBackEscapeAheadBar();
  DrawHeading("VAN DER WAALS GAS  NEAR THE CRITICAL POINT", 20, 25);
  constexpr ui::ParagraphLine kDenseGas[] = {
      {"A very dense gas (high pressure and low volume) shows a wiggle", 10, 73, &ui::BodyText},
      {"in its van der Waals graph. See the ''CONDENSATION'' section for", 10, 92, &ui::BodyText},
      {"more information about this area and the critical point.", 10, 111, &ui::BodyText},
      {"Otherwise the Van der Waals gas is the same as the ideal gas.", 10, 130, &ui::BodyText},
      {"(At the critical point, gas and liquid behave the same).", 10, 149, &ui::BodyText},
  };
  ui::DrawParagraph(kDenseGas);
  ui::BeginDraw();
  PlotCriticalIsotherms(150, 385, 400, 200);
  ui::EndDraw();
}

// --- The explorer page ---------------------------------------------------------------------------

// The activity's name stacked at the upper left, the explorer's own bar with its captions in the
// small font, the pointer held to the band of the buttons while the explorer runs. The bar's
// font, size and Esc button and the mouse range are put back before the menu returns.
void RunExplorerPage() {
  ui::ClearScreen();
  DrawHeading("VAN", 20, 25);
  DrawHeading("DER", 20, 55);
  DrawHeading("WAALS", 20, 85);

  ui::ButtonFont = 2;
  ui::ButtonFontSize = 4;
  // The focus stays on the button by which the user arrived ("Ahead", now "Q Quit").
  ui::ShowButtonBar(
      {"H Hotter", "", "C Colder", "P Plot this temperature", "X Clear Screen", "Q Quit"},
      QuitButton, ui::kKeepFocus);
  platform::announcements::Say(ui::FocusSentence() + " H, C, P, X and Q press the buttons too.");
  platform::SetMouseYRange(400, 480);

  RunIsothermExplorer(150, 350, 300, 250);

  platform::ReleaseMouseY();
  ui::EscapeButton = kEscapeButton;
  ui::ButtonFont = 0;
  ui::ButtonFontSize = 2;
}

}  // namespace

// --- Navigation ----------------------------------------------------------------------------------

// One page is active at a time; Back and Ahead draw the next page from scratch.
void RunPlotsIntroduction() {
  enum class Page { Equation, Stp, CriticalPoint, Explorer, Leave };
  Page page = Page::Equation;
  while (page != Page::Leave) {
    switch (page) {
      case Page::Equation:
        ShowEquationPage();
        page =
            WaitPageButton({kEscapeButton, kAheadButton}) == kAheadButton ? Page::Stp : Page::Leave;
        break;
      case Page::Stp:
        ShowStpPage();
        switch (WaitPageButton({kBackButton, kEscapeButton, kAheadButton})) {
          case kBackButton:
            page = Page::Equation;
            break;
          case kAheadButton:
            page = Page::CriticalPoint;
            break;
          default:
            page = Page::Leave;
            break;
        }
        break;
      case Page::CriticalPoint:
        ShowCriticalPointPage();
        switch (WaitPageButton({kBackButton, kEscapeButton, kAheadButton})) {
          case kBackButton:
            page = Page::Stp;
            break;
          case kAheadButton:
            page = Page::Explorer;
            break;
          default:
            page = Page::Leave;
            break;
        }
        break;
      case Page::Explorer:
        RunExplorerPage();
        page = Page::Leave;
        break;
      case Page::Leave:
        break;
    }
  }
  ui::ClearScreen();
}

}  // namespace vanderwaals
