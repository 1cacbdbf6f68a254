/*
 * Both questions do nothing unless a derived listener overrides them.
 */
#include "Screens/Level/QuestionListener.h"

void CQuestionListener::OnQuestion(const std::string&, const std::string&) {}

void CQuestionListener::OnFlagQuestion(const std::string&, bool) {}
