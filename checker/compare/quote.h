// SPDX-License-Identifier: MIT
// What the comparator's reports quote of a token or a line, gathered byte by
// byte as the modes read it, never holding more than its two ends: the
// framework's quote of a token (framework/texts/token_quote.h).
#pragma once

#include "framework/texts/token_quote.h"

namespace intcheck::comparator {

using Quote = TokenQuote;

// The output's token or line as quoted so far, by whichever mode runs;
// cleared by each before it quotes.
extern Quote outputQuote;

}  // namespace intcheck::comparator
