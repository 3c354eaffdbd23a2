// The prompt table: the texts commands show in the input line while they wait for an input.
#pragma once
#include <string>

// Indexes of MainVars.Prompt. The language file key "Prompt" + (index + 1) replaces an entry.
enum TPromptNo {
  PrFirstCorner,
  PrSecondCorner,
  PrFrom,
  PrTo,
  PrBridgeWidth,
  PrBridgePos,
  PrCircleCentre,
  PrCharNumber,
  PrPlineStart,
  PrSelectTexts,
  PrBasePoint,
  PrInsertPoint,
  PrRadius,
  PrDistance,
  PrOffsetSide,
  PrAreaPoint,
  PrPoint,
  PrStart,
  PrEnd,
  PrToTnlu,
  PrFirstPoint,
  PrSecondPoint,
  PrDimLine,
  PrText,
  PrAngleVertex,
  PrAngleFirst,
  PrAngleSecond,
  PrHatchDist,
  PrHatchAngle,
  PrHatchArea,
  PrAlignRef,
  PrAlignObjects,
  PrRotAngle,
  PrMirrorFirst,
  PrMirrorSecond,
  PrScale,
  PrSize,
  PrNewLayerName,
  PrBreakObject,
  PrBreakWhere,
  PrBoundaries,
  PrTrimObject,
  PrExtendObject,
  PrPointCount,
  PrSelectPline,
  PrPlineCorner,
  PrObjectOrder
};

// The built-in Czech prompts into MainVars.Prompt and MainVars.PrSelObject.
void SetDefaultPrompts();

const std::string& PromptText(TPromptNo no);
// "Vyber objekty>" unless the language file replaced it.
const std::string& SelectPromptText();

// Replace an entry (index 0..46) or the selection prompt. The input line relies on its first ">"
// ending the prompt, so a replacement loses any ">" inside and always ends in one ("Bod" and
// "B>o>d>" both become "Bod>"). False for an index out of range.
bool SetPromptText(int index, const std::string& text);
void SetSelectPromptText(const std::string& text);
