// Modal boxes: an OK box and a Yes/No box without a title, where a CR in the text starts a new
// line, and an input box with a prompt and no title.
#pragma once

#include <string>
#include <string_view>

namespace forms {

enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

class Application;

// OK, Enter, Space or Esc closes the OK box. The Yes/No box has "&Yes" and "&No": Y or N, with
// or without Alt, answers at once; Tab moves between them; Enter or Space takes the focused one
// (Yes when the box opens); Esc answers No.
Answer messageBox(Application& app, std::string_view text, Buttons buttons);
// Enter answers with the typed text; Esc or the "Cancel" button answers with an empty text.
std::string inputBox(Application& app, std::string_view prompt);

}  // namespace forms
