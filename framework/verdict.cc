#include "framework/verdict.h"

#include <cstddef>

#include "framework/start_up.h"
#include "framework/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"

namespace intcheck {
namespace {

// Palette indices of the report.
constexpr int lightGray = 7;
constexpr int lightGreen = 10;
constexpr int lightCyan = 11;
constexpr int lightRed = 12;
constexpr int yellow = 14;

// The working state of one finish call, shared with its two nested steps.
struct Finish {
  VerdictCode code;
  Text comment;
  Text description;

  // Records `text` as the verdict text and shows it in `colour`, unless the
  // report goes to a result file.
  void showVerdictText(int colour, std::string_view text) {
    description = text;
    if (!resultFileName.given()) {
      platform::setConsoleColour(colour);
      platform::writeConsole(text.data(), text.size());
    }
  }

  // Turns the run into a checker failure with `text` as its comment: on the
  // console from here on, whatever was named, and followed by the tone.
  void failWith(std::string_view text) {
    const Text failure(text);  // `text` may be this very comment
    resultFileName.forget();
    code = Fail;
    comment = failure;
    showVerdictText(lightRed, "ОШИБКА"_cp866);
    platform::soundTone(100, 30);
  }
};

// Appends `value` in decimal: a "-" before negative values, no plus sign, no
// leading zeros.
void appendDecimal(Text& text, int value) {
  char digits[12];
  std::size_t count = 0;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value)
                                 : static_cast<unsigned>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) text.append(static_cast<unsigned char>('-'));
  while (count > 0) text.append(static_cast<unsigned char>(digits[--count]));
}

// The result file's three lines, gathered so that they go out in one write:
// an interrupt or a limit then finds either nothing or the whole report.
class ResultLines {
 public:
  void add(std::string_view label, std::string_view value) {
    put(label);
    put(value);
    put("\r\n");
  }
  const char* data() const { return bytes_; }
  std::size_t size() const { return size_; }

 private:
  void put(std::string_view text) {
    for (const char c : text) bytes_[size_++] = c;
  }
  // Three labels of at most 23 characters, three values of at most 255 and
  // three line ends.
  char bytes_[3 * (23 + 255 + 2)] = {};
  std::size_t size_ = 0;
};

}  // namespace

void finish(VerdictCode code, std::string_view comment) {
  Finish run{code, Text(comment), Text()};

  switch (static_cast<int>(code)) {
    case Ok:
      if (outputStream.onlyBlanksLeft()) {
        run.showVerdictText(lightGreen, "ok");
      } else {
        run.showVerdictText(lightCyan, "PE Неверный формат вывода"_cp866);
        run.code = PE;
        run.comment = "Лишняя информация в выходном файле"_cp866;
      }
      break;
    case WA:
      run.showVerdictText(lightRed, "WA Неверный ответ"_cp866);
      break;
    case PE:
      run.showVerdictText(lightRed, "PE Неверный формат вывода"_cp866);
      break;
    case 3:
    case 4:
      run.failWith("Неверный код результата проверки"_cp866);
      break;
    case Fail:
      run.failWith(run.comment);
      break;
    default: {
      Text text("PC");
      if (code != PCBase) appendDecimal(text, code - PCBase);
      run.showVerdictText(yellow, text + " Частично верный ответ"_cp866);
      break;
    }
  }

  if (resultFileName.given()) {
    Text number;
    appendDecimal(number, run.code);
    ResultLines lines;
    lines.add(".Result Number = ", number);
    lines.add(".Result Description = ", run.description);
    lines.add(".Check Comments = ", run.comment);
    platform::WrittenFile file;
    file.create(resultFileName.whole());
    file.write(lines.data(), lines.size());
    file.close();
    if (file.failed())
      run.failWith("Невозможно создать файл с результатом проверки "_cp866 +
                   resultFileName.spelled());
  }

  if (!resultFileName.given())
    run.showVerdictText(lightGray, Text(" ") + run.comment + " " + "\r\n");

  if (run.code == Fail) platform::endProcess(5);

  inputStream.close();
  outputStream.close();
  answerStream.close();
  platform::endProcess(resultFileName.given() ? 0 : run.code);
}

}  // namespace intcheck
