// Form1 on the screen: golden screens of the whole form as text, compared row by row (the
// designed form before Form1_Load, the start-up form after it, and the same on a terminal of
// 24 rows), the red labels, the combo box's commands and the focus at start.
#include <string>
#include <string_view>
#include <vector>

#include "dostext/text.h"
#include "form_fixture.h"

namespace {

// The designed form, before Form1_Load has run.
constexpr std::string_view kDesignedForm[] = {
    "┌────────────────────────────────── Quelmar ───────────────────────────────────┐",
    "│                                                                              │",
    "│   [ ] Disabilita lista unproto         BBS                 Canale            │",
    "│   [ ] Trasferimento orario             Inizio ore                            │",
    "│   [ ] Una connesione per yapp          Tipo di trasferimento Combo1  ↓       │",
    "│   [ ] Modalità FBB DOS                 Ritardo di connesione                 │",
    "│   [ ] Riprova in caso di errore        Tempo medio di risp.                  │",
    "│   [ ] Riconnetti in caso di errore     Prompt BBS                            │",
    "│   [ ] Abilita riconoscimanto prompt    Prompt DOS                            │",
    "│   [ ] Elimina macro da TSTHOST.CRN     Prompt P.W.                           │",
    "│   [ ] Elimina macro da TSTHOST.MAC     [ ] Invio password                    │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│  File                         Macro AYAPP              Lista LISTA.LST       │",
    "│ ┌───────────┐┌───────────┐┌───────────┐┌────────────┐┌───────────┐┌────────┐ │",
    "│ │Save Config││ Cron File ││Macro File ││Create Macro││ Load File ││  Exit  │ │",
    "│ └───────────┘└───────────┘└───────────┘└────────────┘└───────────┘└────────┘ │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
};

// The form as the operator first sees it, with the settings of the default QUELMAR.CFG.
constexpr std::string_view kStartUpForm[] = {
    "┌────────────────────────────── Quelmar ver 1.5 ───────────────────────────────┐",
    "│                                                                              │",
    "│   [ ] Disabilita lista unproto         BBS  IW0BBS         Canale  1         │",
    "│   [ ] Trasferimento orario             Inizio ore                            │",
    "│   [ ] Una connesione per yapp          Tipo di trasferimento YU      ↓       │",
    "│   [ ] Modalità FBB DOS                 Ritardo di connesione 20              │",
    "│   [ ] Riprova in caso di errore        Tempo medio di risp.  60              │",
    "│   [ ] Riconnetti in caso di errore     Prompt BBS  >                         │",
    "│   [X] Abilita riconoscimanto prompt    Prompt DOS  \\>                        │",
    "│   [ ] Elimina macro da TSTHOST.CRN     Prompt P.W. Password:                 │",
    "│   [ ] Elimina macro da TSTHOST.MAC     [ ] Invio password                    │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│                                                                              │",
    "│  File                         Macro AYAPP              Lista LISTA.LST       │",
    "│ ┌───────────┐┌───────────┐┌───────────┐┌────────────┐┌───────────┐┌────────┐ │",
    "│ │Save Config││ Cron File ││Macro File ││Create Macro││ Load File ││  Exit  │ │",
    "│ └───────────┘└───────────┘└───────────┘└────────────┘└───────────┘└────────┘ │",
    "└──────────────────────────────────────────────────────────────────────────────┘",
};

// A screen row as UTF-8, so that the golden screens read as the operator sees them.
std::string shownRow(const forms::HeadlessBackend& screen, int row) {
  std::string out;
  // A row holds one CP437 byte per cell. The cast matters where char is signed: the frame corner
  // "┌" is byte 218, which would otherwise reach the table as -38.
  for (const char byte : screen.row(row))
    dostext::appendUtf8(out, dostext::cp437ToUnicode(static_cast<std::uint8_t>(byte)));
  return out;
}

// The screen shows the first `rows` rows of `golden` and nothing more.
template <std::size_t Rows>
void expectGolden(const forms::HeadlessBackend& screen, const std::string_view (&golden)[Rows],
                  std::size_t rows = Rows) {
  // The row count is checked first, so that the loop does not read rows the screen lacks. A
  // mismatch returns from this helper only, and the calling test goes on. The caller may pass
  // fewer rows than the golden screen has, but not more, since the loop indexes the array
  // directly.
  ASSERT_EQ(screen.screen().rows(), static_cast<int>(rows));
  for (std::size_t r = 0; r < rows; ++r)
    EXPECT_EQ(shownRow(screen, static_cast<int>(r)), golden[r]) << "screen row " << r;
}

// Unlike a fixture that loads in SetUp, this one leaves loading to each test, because the first
// test has to replace the form's Load handler before the form is loaded.
class Layout : public FormFixture {};

TEST_F(Layout, TheDesignedFormBeforeLoad) {
  // The handler must be cleared before the load, or the start-up values would already be in the
  // controls. No QUELMAR.CFG is needed then, which is why the form is loaded as is.
  form.Load = nullptr;  // a form whose Load does nothing
  ASSERT_TRUE(loadFormAsIs());
  expectGolden(screen, kDesignedForm);
  // The caption is still without the version here; "Quelmar ver 1.5" appears only after Load, as
  // the start-up golden screen shows. The same goes for the combo box, which shows its design text
  // "Combo1" and has an empty list.
  EXPECT_EQ(form.Caption(), "Quelmar");
  EXPECT_EQ(form.controls().size(), 43u);
  EXPECT_FALSE(form.File.Visible());
  EXPECT_FALSE(form.Tipofile.Visible());
  EXPECT_FALSE(form.Tipofile.Enabled());
  EXPECT_TRUE(form.File.MultiLine());
  EXPECT_EQ(form.Combo1.ListCount(), 0);
  EXPECT_EQ(form.List1.ListCount(), 0);
  EXPECT_EQ(form.ActiveControl(), &form.NomeFile);
  // Column 8 of screen row 20 is the first cell of the empty NomeFile box, just after the "File"
  // label, and the cursor is visible there.
  EXPECT_EQ(screen.cursor(), (forms::Cursor{8, 20, true}));
}

// The start up form shows the settings.
TEST_F(Layout, StartUpFormShowsSettings) {
  ASSERT_TRUE(loadForm());
  expectGolden(screen, kStartUpForm);
  EXPECT_EQ(app.TitleBarBackColor(), forms::Cyan);
  EXPECT_EQ(app.DesktopBackColor(), forms::Red);
  EXPECT_EQ(screen.screen().at(40, 0).bg, forms::Cyan);  // the caption in the title bar
  EXPECT_EQ(form.ActiveControl(), &form.NomeFile);
}

// On 24 rows every control is shown and only the frames bottom row is left out.
TEST_F(Layout, On24RowsEveryControl) {
  ASSERT_TRUE(loadForm());
  screen.resizeTo(80, 24);
  pump();
  expectGolden(screen, kStartUpForm, 24);
  EXPECT_EQ(screen.cursor(), (forms::Cursor{8, 20, true}));
  // the form works there: Tab and typing reach the controls
  screen.key(forms::Key::Tab);
  pump();
  EXPECT_EQ(form.ActiveControl(), &form.List1);
}

// The controls take the forms colours and three labels are red.
TEST_F(Layout, ControlsTakeFormsColours) {
  ASSERT_TRUE(loadForm());
  const forms::Grid& grid = screen.screen();
  // screen cell of interior (col, row)
  auto cell = [&](int col, int row) { return grid.at(col + 1, row + 1); };
  for (int col : {2, 31, 56}) {
    EXPECT_EQ(cell(col, 19).fg, forms::Red) << col;
    EXPECT_EQ(cell(col, 19).bg, forms::LightGray) << col;
  }
  for (int row : {1, 2, 3, 4, 5, 6, 7, 8}) {
    EXPECT_EQ(cell(40, row).fg, forms::Black) << row;  // the labels of the right column
    EXPECT_EQ(cell(40, row).bg, forms::LightGray) << row;
    EXPECT_EQ(cell(3, row).fg, forms::Black) << row;  // the check boxes
    EXPECT_EQ(cell(3, row).bg, forms::LightGray) << row;
  }
  EXPECT_EQ(cell(0, 10).bg, forms::LightGray);  // the form itself
  EXPECT_EQ(cell(0, 10).fg, forms::Black);
}

// A full one line box shows its text from the start once the focus leaves.
TEST_F(Layout, FullOneLineBoxShowsText) {
  ASSERT_TRUE(loadForm());
  call([&] { form.YappTime.SetFocus(); });
  screen.type("02:30");
  pump();
  // "Inizio ore" is five cells wide: while typing, the view follows the cursor past the end
  EXPECT_EQ(screen.row(3).substr(52, 5), "2:30 ");
  screen.key(forms::Key::Tab);
  pump();
  EXPECT_EQ(form.ActiveControl(), &form.Combo1);
  EXPECT_EQ(screen.row(3).substr(52, 5), "02:30");
}

// The combo box holds the five commands in order.
TEST_F(Layout, ComboBoxHoldsFive) {
  ASSERT_TRUE(loadForm());
  ASSERT_EQ(form.Combo1.ListCount(), 5);
  const char* commands[] = {"YD", "YU", "YGET", "YPUT", "GET"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form.Combo1.List(i), commands[i]);
}

}  // namespace
