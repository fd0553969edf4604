// SPDX-License-Identifier: MIT
// What the checkers' reports say, as UTF-8 the tests compare with, how a
// result file spells them, and the files of one run, for the suites that run
// the built checker and the verdict probe.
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
// What follows "PC" and the number of a partly correct verdict.
inline const std::string partial = " Частично верный ответ";

// The comments of the integer checker and of the framework's readers.
inline const std::string tooMany = "Слишком много!";
inline const std::string tooFew = "Обмануть нас хочешь?!";
inline const std::string extraData = "Лишняя информация в выходном файле";
inline const std::string endOfData = "Неожиданный конец файла, ожидалось целое число";
inline const std::string tooLong = "Слишком длинная строка во входном файле";

// The framework's comments about files, runs and the command line; those
// that quote a name end in the blank before it.
inline const std::string missingFile = "Отсутствует файл ";
inline const std::string openError = "Ошибка открытия файла ";
inline const std::string readError = "Ошибка чтения файла";
inline const std::string readPastEnd = "Чтение после конца файла";
inline const std::string cannotCreate = "Невозможно создать файл с результатом проверки ";
inline const std::string badCode = "Неверный код результата проверки";
inline const std::string silentRule = "Проверяющая программа не вынесла вердикта";
inline const std::string usageHeader =
    "Тестирующая программа должна вызываться со следующими параметрами:";
inline const std::string usageArguments =
    " <input file> <output file> <answer file> [<result file>]";

// The comment for a token that is no integer.
inline std::string notAnInteger(const std::string& token) {
  return "Вместо \"" + token + "\" ожидалось целое число";
}

// The usage comment of a program whose name, as the usage line shows it
// (argument 0 through its last backslash), is `shown`: the header, CR LF,
// then the name and the arguments, that part cut to 255 characters.
inline std::string usage(const std::string& shown) {
  return usageHeader + "\r\n" + firstChars(shown + usageArguments, 255);
}

// The console line of a report: the verdict text, then " ", the comment, " "
// and CR LF, where the comment is cut to 255 characters and the line after
// the verdict text too.
inline std::string consoleReport(const std::string& verdict, const std::string& comment) {
  return verdict + firstChars(" " + firstChars(comment, 255) + " \r\n", 255);
}

// The report of a checker failure met in the jury's file or the input file
// `name`: the comment with the name in parentheses after it.
inline std::string fileFailure(const std::string& comment, const std::string& name) {
  return consoleReport(failure, comment + " (" + name + ")");
}

// The three lines of a result file from their values as the file holds them
// (code page 866 bytes).
inline std::string resultFileBytes(const std::string& number, const std::string& description,
                                   const std::string& comment) {
  return ".Result Number = " + number + "\r\n.Result Description = " + description +
         "\r\n.Check Comments = " + comment + "\r\n";
}

// The result file of the verdict `code` with the UTF-8 texts `verdict` and
// `comment` (ASCII and code page 866 letters only).
inline std::string resultFile(int code, const std::string& verdict, const std::string& comment) {
  return resultFileBytes(std::to_string(code), toCp866(verdict), toCp866(comment));
}

}  // namespace checkerText

// The texts of the reports in one language, for the tables that run in both:
// the Russian ones are checkerText's.
struct ReportTexts {
  std::string ok, wa, pe, failure;
  std::string partialPrefix;  // "PC", then the number, then partialSuffix
  std::string partialSuffix;
  std::string tooMany, tooFew, extraData, endOfData, tooLong;
  std::string badCode, silentRule, thrown;
  std::string usageHeader;
  std::string notAnIntegerBefore, notAnIntegerAfter;  // around the token

  // The verdict text of the partial number `number` (none for PCBase).
  std::string partial(const std::string& number) const {
    return partialPrefix + number + partialSuffix;
  }
  std::string notAnInteger(const std::string& token) const {
    return notAnIntegerBefore + token + notAnIntegerAfter;
  }
};

inline const ReportTexts& russianTexts() {
  static const ReportTexts texts = {
      checkerText::ok, checkerText::wa, checkerText::pe, checkerText::failure,
      "PC", checkerText::partial,
      checkerText::tooMany, checkerText::tooFew, checkerText::extraData,
      checkerText::endOfData, checkerText::tooLong,
      checkerText::badCode, checkerText::silentRule,
      "Проверяющая программа прервана исключением",
      checkerText::usageHeader,
      "Вместо \"", "\" ожидалось целое число",
  };
  return texts;
}

inline const ReportTexts& englishTexts() {
  static const ReportTexts texts = {
      "ok", "WA Wrong answer", "PE Presentation error", "FAIL",
      "PC", " Partially correct",
      "Too large", "Too small", "Extra data in the output",
      "Unexpected end of file, expected an integer",
      "Token too long (more than 255 characters)",
      "Invalid verdict code", "The checker gave no verdict",
      "The checker was ended by an exception",
      "Usage:",
      "Expected an integer, got \"", "\"",
  };
  return texts;
}

// One test's files in a fresh directory: an input that the integer checker
// opens but has no use for, the output, the answer, and where a result file
// would go.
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
