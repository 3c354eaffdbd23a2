// The prompt table with its built-in Czech texts.
#include "commands/prompts.h"

#include <array>

#include "model/state/state.h"

namespace {

// Entry i is the built-in text for TPromptNo value i, so this order must follow the enum, and a
// new prompt needs its text at the same position. Each text already ends in its only ">", which
// matters because SetDefaultPrompts copies these texts without passing them through SafePrompt.
// PrAreaPoint and PrHatchArea have the same text but are separate entries, each replaced on its
// own.
const std::array<const char*, PromptCount> DefaultPrompt = {"První roh>",
                                                            "Druhý roh>",
                                                            "Odkud>",
                                                            "Kam>",
                                                            "Šířka můstku>",
                                                            "Poloha můstku>",
                                                            "Střed kružnice>",
                                                            "Číslo znaku>",
                                                            "Vyber start.bod pline>",
                                                            "Vyber texty>",
                                                            "Bázový bod>",
                                                            "Vkládací bod>",
                                                            "Rádius>",
                                                            "Vzdálenost>",
                                                            "Strana offsetu>",
                                                            "Bod uvnitř plochy>",
                                                            "Bod>",
                                                            "Počátek>",
                                                            "Konec>",
                                                            "Kam(t,n,l,u)>",
                                                            "První bod>",
                                                            "Druhý bod>",
                                                            "Kótovací čára>",
                                                            "Text>",
                                                            "Vrchol úhlu>",
                                                            "První bod úhlu>",
                                                            "Druhý bod úhlu>",
                                                            "Vzdálenost šraf>",
                                                            "Úhel šraf>",
                                                            "Bod uvnitř plochy>",
                                                            "Vyber zarovnavající objekty>",
                                                            "Vyber objekty k zarovnání>",
                                                            "Úhel rotace>",
                                                            "První bod zrcadlící přímky>",
                                                            "Druhý bod zrcadlící přímky>",
                                                            "Měřítko>",
                                                            "Rozměr(x y)>",
                                                            "Jméno nové hladiny>",
                                                            "Vyber přerušovaný objekt>",
                                                            "Kde přerušit>",
                                                            "Vyber hraniční objekty>",
                                                            "Střihaný objekt>",
                                                            "Dotahovaný objekt>",
                                                            "Počet bodů>",
                                                            "Vyber pline>",
                                                            "Vyber roh pline>",
                                                            "Pořadové číslo objektu>"};

// Every ">" dropped, one appended: the input line's first ">" must end the prompt.
std::string SafePrompt(const std::string& text) {
  // The text is built byte by byte, so multibyte UTF-8 letters pass through unchanged and only the
  // single byte '>' is dropped. An empty text gives ">" alone.
  std::string result;
  for (char c : text) {
    if (c != '>') result += c;
  }
  return result + ">";
}

}  // namespace

// Overwrites every entry, including any replacement already made by SetPromptText or
// SetSelectPromptText, so language file texts survive only if they are set after this call.
void SetDefaultPrompts() {
  for (int i = 0; i < PromptCount; ++i) MainVars.Prompt[i] = DefaultPrompt[i];
  MainVars.PrSelObject = "Vyber objekty>";
}

// There is no range check, so no must be a TPromptNo value below PromptCount. The reference points
// into MainVars.Prompt, so a later SetPromptText changes what it shows.
const std::string& PromptText(TPromptNo no) {
  return MainVars.Prompt[no];
}

// The selection prompt sits outside the indexed table and has its own setter below.
const std::string& SelectPromptText() {
  return MainVars.PrSelObject;
}

// The index is a plain int so a language file key number can be used directly: "Prompt47" gives
// index 46, the last entry, while "Prompt48" gives 47 and is refused without touching the table.
bool SetPromptText(int index, const std::string& text) {
  if (index < 0 || index >= PromptCount) return false;
  MainVars.Prompt[index] = SafePrompt(text);
  return true;
}

// There is no index to check here, so the selection prompt is always replaced.
void SetSelectPromptText(const std::string& text) {
  MainVars.PrSelObject = SafePrompt(text);
}
