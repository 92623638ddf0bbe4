#include "comm/classroom_state.h"

namespace crest::comm {

std::vector<std::string> ClassStateTexts::NonEmpty() const {
    std::vector<std::string> texts;
    for (const std::string* text :
         {&m_strDataShowText, &m_strStartLoginText, &m_strFileListText, &m_strQuestionStartText,
          &m_strQuestionSwitchText, &m_strQuestionFinishText}) {
        if (!text->empty()) texts.push_back(*text);
    }
    return texts;
}

}  // namespace crest::comm
