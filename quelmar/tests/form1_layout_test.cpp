// Form1 on the screen: every control in its place with its caption or text, before and after
// Form1_Load, the red labels, and the focus at start.
#include <string>
#include <string_view>
#include <vector>

#include "form_fixture.h"

namespace {

// A screen row of the form: the frame's sides around 78 interior cells, filled in by column
// of the interior (0-77), as the form's table places the controls.
class Row {
 public:
  Row() : text_(78, ' ') {}
  Row& at(int col, std::string_view cells) {
    text_.replace(static_cast<std::size_t>(col), cells.size(), cells);
    return *this;
  }
  // A field of `width` cells holding `text`.
  Row& field(int col, int width, std::string_view text) {
    std::string cells(text);
    cells.resize(static_cast<std::size_t>(width), ' ');
    return at(col, cells);
  }
  std::string str() const { return "\xB3" + text_ + "\xB3"; }

 private:
  std::string text_;
};

// The three rows of a command button `width` wide with `caption` centred in its frame.
void button(Row rows[3], int col, int width, std::string_view caption, int captionOffset) {
  const std::string line(static_cast<std::size_t>(width - 2), '\xC4');
  rows[0].at(col, "\xDA" + line + "\xBF");
  std::string middle(static_cast<std::size_t>(width - 2), ' ');
  middle.replace(static_cast<std::size_t>(captionOffset), caption.size(), caption);
  rows[1].at(col, "\xB3" + middle + "\xB3");
  rows[2].at(col, "\xC0" + line + "\xD9");
}

std::string frameTop(std::string_view caption) {
  std::string top = "\xDA" + std::string(78, '\xC4') + "\xBF";
  const std::string title = " " + std::string(caption) + " ";
  top.replace((80 - title.size()) / 2, title.size(), title);
  return top;
}

// The rows 1-24 of the screen (interior rows 0-22 and the bottom frame line) for the given
// check-box marks (in the form's order, UnprotoCheck to MacCheck, then PassTx) and texts.
struct Shown {
  std::string marks = "          ";  // ' ', 'X' or '-' per box
  std::string bbs, canale, yappTime, combo = "Combo1", ritardo, secondi, bbsPrompt, dosPrompt,
                                     pPassWord, nomeFile, nomeMacro = "AYAPP",
                                     nomeLista = "LISTA.LST";
};

std::vector<std::string> formRows(const Shown& s) {
  auto box = [&](int i) { return std::string("[") + s.marks[static_cast<std::size_t>(i)] + "] "; };
  std::vector<Row> r(23);
  r[1].at(3, box(0) + "Disabilita lista unproto")
      .at(40, "BBS")
      .field(45, 11, s.bbs)
      .at(60, "Canale")
      .field(68, 6, s.canale);
  r[2].at(3, box(1) + "Trasferimento orario").at(40, "Inizio ore").field(51, 5, s.yappTime);
  r[3].at(3, box(2) + "Una connesione per yapp")
      .at(40, "Tipo di trasferimento")
      .field(62, 8, s.combo)
      .at(70, "\x19");
  r[4].at(3, box(3) + "Modalit\x85 FBB DOS")
      .at(40, "Ritardo di connesione")
      .field(62, 8, s.ritardo);
  r[5].at(3, box(4) + "Riprova in caso di errore")
      .at(40, "Tempo medio di risp.")
      .field(62, 8, s.secondi);
  r[6].at(3, box(5) + "Riconnetti in caso di errore")
      .at(40, "Prompt BBS")
      .field(52, 25, s.bbsPrompt);
  r[7].at(3, box(6) + "Abilita riconoscimanto prompt")
      .at(40, "Prompt DOS")
      .field(52, 25, s.dosPrompt);
  r[8].at(3, box(7) + "Elimina macro da TSTHOST.CRN")
      .at(40, "Prompt P.W.")
      .field(52, 25, s.pPassWord);
  r[9].at(3, box(8) + "Elimina macro da TSTHOST.MAC").at(40, box(9) + "Invio password");
  r[19]
      .at(2, "File")
      .field(7, 16, s.nomeFile)
      .at(31, "Macro")
      .field(37, 10, s.nomeMacro)
      .at(56, "Lista")
      .field(62, 15, s.nomeLista);
  button(&r[20], 1, 13, "Save Config", 0);
  button(&r[20], 14, 13, "Cron File", 1);
  button(&r[20], 27, 13, "Macro File", 0);
  button(&r[20], 40, 14, "Create Macro", 0);
  button(&r[20], 54, 13, "Load File", 1);
  button(&r[20], 67, 10, "Exit", 2);
  std::vector<std::string> rows;
  for (const Row& row : r) rows.push_back(row.str());
  rows.push_back("\xC0" + std::string(78, '\xC4') + "\xD9");
  return rows;
}

void expectScreen(const forms::HeadlessBackend& screen, std::string_view caption,
                  const Shown& shown) {
  EXPECT_EQ(screen.row(0), frameTop(caption));
  const std::vector<std::string> rows = formRows(shown);
  for (int r = 1; r < 25; ++r)
    EXPECT_EQ(screen.row(r), rows[static_cast<std::size_t>(r - 1)]) << "screen row " << r;
}

class Layout : public FormFixture {};

TEST_F(Layout, TheDesignedFormBeforeLoad) {
  form.Load = nullptr;  // a form whose Load does nothing
  ASSERT_TRUE(loadFormAsIs());
  expectScreen(screen, "Quelmar", Shown{});
  EXPECT_EQ(form.Caption(), "Quelmar");
  EXPECT_EQ(form.controls().size(), 43u);
  EXPECT_FALSE(form.File.Visible());
  EXPECT_FALSE(form.Tipofile.Visible());
  EXPECT_FALSE(form.Tipofile.Enabled());
  EXPECT_TRUE(form.File.MultiLine());
  EXPECT_EQ(form.Combo1.ListCount(), 0);
  EXPECT_EQ(form.List1.ListCount(), 0);
  EXPECT_EQ(form.ActiveControl(), &form.NomeFile);
  EXPECT_EQ(screen.cursor(), (forms::Cursor{8, 20, true}));
}

TEST_F(Layout, TheFormAfterLoadShowsTheSettings) {
  ASSERT_TRUE(loadForm());
  Shown shown;
  shown.marks = "      X   ";
  shown.bbs = "IW0BBS";
  shown.canale = "1";
  shown.combo = "YU";
  shown.ritardo = "20";
  shown.secondi = "60";
  shown.bbsPrompt = ">";
  shown.dosPrompt = "\\>";
  shown.pPassWord = "Password:";
  expectScreen(screen, "Quelmar ver 1.5", shown);
  EXPECT_EQ(app.TitleBarBackColor(), forms::Cyan);
  EXPECT_EQ(app.DesktopBackColor(), forms::Red);
  EXPECT_EQ(screen.screen().at(40, 0).bg, forms::Cyan);  // the caption in the title bar
  EXPECT_EQ(form.ActiveControl(), &form.NomeFile);
}

TEST_F(Layout, TheControlsTakeTheFormsColoursAndThreeLabelsAreRed) {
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

TEST_F(Layout, TheComboBoxHoldsTheFiveCommandsInOrder) {
  ASSERT_TRUE(loadForm());
  ASSERT_EQ(form.Combo1.ListCount(), 5);
  const char* commands[] = {"YD", "YU", "YGET", "YPUT", "GET"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form.Combo1.List(i), commands[i]);
}

}  // namespace
