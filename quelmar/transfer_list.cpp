// The transfer list: building it from NomeFile, and the keys of List1 that edit, delete,
// clear, save and mark its items.
#include "dostext/files.h"
#include "dostext/lines.h"
#include "dostext/text.h"
#include "form1.h"
#include "hostfiles/station_files.h"
#include "list_file.h"

using hostfiles::station::kWorkFolderWritten;

namespace {

// KeyAscii of Enter: the form's language gives it the Return key's number.
constexpr int kEnter = forms::keyCode(forms::Key::Return);

// The list takes no more items, or no longer ones, than its limits allow; past them the key is
// refused with a beep and nothing changes, so the operator's unsaved list is not lost.
bool fitsTheList(Form1& form, const std::string& item, bool adding) {
  const bool fits = item.size() <= quelmar::kMaxItemLength &&
                    (!adding || form.List1.ListCount() < static_cast<int>(quelmar::kMaxListItems));
  if (!fits) form.app().backend().beep();
  return fits;
}

void saveListFile(Form1& form) {
  const std::string& name = form.NomeLista.Text();
  if (dostext::trimTrailingSpaces(name).empty()) return;
  const std::string path = kWorkFolderWritten + name;
  dostext::LineWriter writer(dostext::resolveDosName(path), "List1_KeyPress: S, writing " + path);
  for (int i = 0; i < form.List1.ListCount(); ++i)
    writer.writeLine(quelmar::itemName(form.List1.List(i)));
  writer.close();
}

void deleteItem(Form1& form, int index) {
  forms::ListBox& list = form.List1;
  list.RemoveItem(index);
  // The item that followed takes the removed one's place; after the last, the new last.
  list.SetListIndex(index == list.ListCount() ? index - 1 : index);
  if (form.EditedIndex == index)
    form.EditedIndex = -1;
  else if (form.EditedIndex > index)
    --form.EditedIndex;
}

void toggleAndAdvance(forms::ListBox& list, int index) {
  list.SetList(index, quelmar::toggledMark(list.List(index)));
  if (index < list.ListCount() - 1) list.SetListIndex(index + 1);
}

}  // namespace

void Form1::List1_GotFocus() {
  if (List1.ListCount() > 0 && List1.ListIndex() == -1) List1.SetListIndex(0);
}

void Form1::List1_KeyPress(int& KeyAscii) {
  const int selected = List1.ListIndex();
  if (selected != -1) {
    switch (KeyAscii) {
      case 'C':
      case 'c':
        List1.Clear();
        EditedIndex = -1;
        break;
      case 'E':
      case 'e':
        NomeFile.SetText(std::string(quelmar::itemName(List1.List(selected))));
        EditFlag = 1;
        EditedIndex = selected;
        NomeFile.SetFocus();
        break;
      case 'K':
      case 'k':
        deleteItem(*this, selected);
        break;
      case 'S':
      case 's':
        saveListFile(*this);
        break;
      case kEnter:
        toggleAndAdvance(List1, selected);
        break;
      default:
        break;
    }
  }
  KeyAscii = 0;
}

void Form1::NomeFile_KeyPress(int& KeyAscii) {
  if (KeyAscii != kEnter) return;
  const std::string item = quelmar::markedItem(NomeFile.Text());
  // The edit puts the name back into the item E took, wherever the selection has gone since.
  if (EditFlag == 1 && EditedIndex != -1) {
    if (!fitsTheList(*this, item, false)) return;
    List1.SetList(EditedIndex, item);
    List1.SetListIndex(EditedIndex);
    EditedIndex = -1;
    NomeFile.SetText("");
    EditFlag = 0;
    List1.SetFocus();
    return;
  }
  if (!fitsTheList(*this, item, true)) return;
  List1.AddItem(item);
  List1.SetListIndex(List1.ListCount() - 1);
  NomeFile.SetText("");
  if (EditFlag == 1) {
    // The edited item went away (deleted, or the list cleared): the name comes back as a new
    // item and the edit ends in List1, where it began.
    EditFlag = 0;
    List1.SetFocus();
    return;
  }
  NomeFile.SetFocus();
}
