/*
 * Adds a result line by copying the template under the current list and handing the values to the
 * copy's EndText, whose own coroutine does the counting.
 */
#include "game/hud/end_text_list.h"

#include "game/hud/end_text.h"
#include "platform/log/log.h"

namespace tarnfell {

platform::Handle<EndText> EndTextList::Add(int text, const std::string& prefix,
                                           const std::string& sufix) {
  // A list destroyed with its scene reads as null here, just like one never created.
  EndTextList* list = instance.get();
  if (!list) {
    platform::Log::Error("EndTextList: no list in the scene; the line \"" + prefix + " " +
                         std::to_string(text) + " " + sufix + "\" is not shown");
    return {};
  }
  platform::GameObject& line = platform::Instantiate(list->textTemplate, &list->transform());
  auto* endText = line.GetComponent<EndText>();
  // Only the copy's root is searched, so an EndText on a child does not count.
  if (!endText) {
    platform::Log::Error("EndTextList: the line template carries no EndText");
    return {};
  }
  endText->SetText(text, prefix, sufix);
  return endText;
}

}  // namespace tarnfell
