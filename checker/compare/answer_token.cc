// SPDX-License-Identifier: MIT
#include "checker/compare/answer_token.h"

namespace intcheck::comparator {

char held[heldTokenCapacity];

constinit AnswerToken answerToken;

}  // namespace intcheck::comparator
