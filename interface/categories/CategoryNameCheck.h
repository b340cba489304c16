#pragma once

#include <string>

// The rule every screen that names a category applies: the name is trimmed of blanks at both
// ends; an empty name stores nothing; a name with an ASCII punctuation character, or one that a
// category of the same kind already has (exactly, letter case counting), is refused with an
// alert ("Please do not enter Special character(s)." / "Category Already exists!.", empty title,
// one "Ok"). Main thread (the alert).
namespace CategoryNameCheck {

enum class Verdict { Empty, SpecialCharacters, Exists, Accepted };

// The verdict on `name` (already trimmed). `currentName`, when given, is the category's own name
// and does not count as taken.
Verdict judge(const std::string& name, bool isExpense, const std::string& currentName = {});
// Shows the alert of a refusing verdict; nothing for Empty and Accepted.
void showAlert(Verdict verdict);

} // namespace CategoryNameCheck
