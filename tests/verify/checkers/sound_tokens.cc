// SPDX-License-Identifier: MIT
// sound_tokens: the sound token comparator the faulty checkers start from.
// It accepts exactly the outputs whose tokens are the answer's, so the
// verifier flags nothing on it.

#include "tests/verify/checkers/faulty_checker.h"

int main(int argc, char** argv) {
  intcheck::faulty::compareTokens(intcheck::faulty::readTest(argc, argv));
}
