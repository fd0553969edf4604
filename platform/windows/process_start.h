// SPDX-License-Identifier: MIT
// The Windows entry's way into the process layer: the preparation from the
// wide arguments that wmain receives.
#pragma once

namespace intcheck::platform::windows {

// Prepares the process as prepareProcess does, with the command line as the
// system hands it to wmain: arguments 1 onward converted to UTF-8 (single
// surrogates in WTF-8, so that each name opens as given), and argument 0 the
// path of the program's own file, converted the same way.
void prepareProcessWide(int argumentTotal, wchar_t** argumentList);

}  // namespace intcheck::platform::windows
