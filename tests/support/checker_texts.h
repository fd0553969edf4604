// What the integer checker's reports say, as UTF-8 the tests compare with,
// and the files of one run of it, for the suites that run the built checker.
#pragma once

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace intcheck::testing {

// The texts, apart so that a suite can take them all with one using-directive.
namespace checkerText {

// The verdict texts.
inline const std::string ok = "ok";
inline const std::string wa = "WA Неверный ответ";
inline const std::string pe = "PE Неверный формат вывода";
inline const std::string failure = "ОШИБКА";

// The comments of the checker and of the framework's readers.
inline const std::string tooMany = "Слишком много!";
inline const std::string tooFew = "Обмануть нас хочешь?!";
inline const std::string extraData = "Лишняя информация в выходном файле";
inline const std::string endOfData = "Неожиданный конец файла, ожидалось целое число";
inline const std::string tooLong = "Слишком длинная строка во входном файле";

// The comment for a token that is no integer.
inline std::string notAnInteger(const std::string& token) {
  return "Вместо \"" + token + "\" ожидалось целое число";
}

// The console line of a report: the verdict text, then " ", the comment, " "
// and CR LF, where the comment is cut to 255 characters and the line after
// the verdict text too.
inline std::string consoleReport(const std::string& verdict, const std::string& comment) {
  return verdict + firstChars(" " + firstChars(comment, 255) + " \r\n", 255);
}

}  // namespace checkerText

// One test's files in a fresh directory: an input that the checker never
// reads, the output, the answer, and where a result file would go.
struct Files {
  TempDir dir;
  std::string input;
  std::string output;
  std::string answer;
  std::string result = dir.file("result.txt");

  Files(const std::string& answerBytes, const std::string& outputBytes)
      : input(dir.write("input.txt", "2 3\n")),
        output(dir.write("output.txt", outputBytes)),
        answer(dir.write("answer.txt", answerBytes)) {}

  // The command line without and with the result file.
  std::vector<std::string> three() const { return {input, output, answer}; }
  std::vector<std::string> four() const { return {input, output, answer, result}; }
};

}  // namespace intcheck::testing
