// The two report files. ReportAsc gets the text; ReportAns the same text
// with an escape sequence wherever the colour changes. Every write is
// checked, and the first failure is remembered so that a report cut short
// is never passed off as complete.

#include "report/report_files.h"

#include <array>
#include <cassert>
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "common/calendar.h"
#include "common/log_time.h"
#include "platform/file.h"
#include "report/cp437.h"

namespace quendrax {

namespace {

constexpr TextAttr Blink = 0x80;
constexpr TextAttr Bright = 0x08;

// ANSI numbers the colour bits in the reverse order of the PC.
constexpr std::array<int, 8> AnsiColor = {0, 4, 2, 6, 1, 5, 3, 7};

// Keeps only the first failure, because later ones often follow from it. Callers pass errno
// straight after the failed call, before anything else can change it.
void NoteFailure(ReportFiles& report, const std::string& name, int error) {
  if (report.writeError != 0) return;
  // A writeError of 0 means no failure, so a failure that left errno at 0 is stored as EIO;
  // otherwise it would go unnoticed.
  report.writeError = error != 0 ? error : EIO;
  report.failedName = name;
}

// Writes `size` bytes, each line feed as CR LF.
void Emit(ReportFiles& report, std::FILE* file, const std::string& name,
          const char* data, size_t size) {
  if (file == nullptr) return;
  const char* end = data + size;
  // Each pass writes the bytes up to the next line feed, then CR LF in its place. "a\n\nb" gives
  // "a", CR LF, CR LF, "b": the empty line has length 0 and skips the first write. A failed write
  // is noted but does not stop the loop.
  while (data < end) {
    const char* feed = static_cast<const char*>(
        std::memchr(data, '\n', static_cast<size_t>(end - data)));
    const char* stop = feed != nullptr ? feed : end;
    size_t length = static_cast<size_t>(stop - data);
    if (length > 0 && std::fwrite(data, 1, length, file) != length) {
      NoteFailure(report, name, errno);
    }
    if (feed == nullptr) break;
    if (std::fwrite("\r\n", 1, 2, file) != 2) NoteFailure(report, name, errno);
    data = feed + 1;
  }
}

void EmitAns(ReportFiles& report, const char* data, size_t size) {
  Emit(report, report.ReportAns, report.ansName, data, size);
}

void EmitAsc(ReportFiles& report, const char* data, size_t size) {
  Emit(report, report.ReportAsc, report.ascName, data, size);
}

// The stream is buffered, so an error for bytes that fwrite accepted may first show in fclose.
// Setting the caller's pointer to null makes a second close do nothing.
void CloseOne(ReportFiles& report, std::FILE*& file, const std::string& name) {
  if (file == nullptr) return;
  if (std::fclose(file) != 0) NoteFailure(report, name, errno);
  file = nullptr;
}

}  // namespace

// Builds one sequence holding the switches that change, then both colours. From 0x07 to 0x1E it
// writes ESC[1;44;33m; back to 0x07 bright must go off, so it writes ESC[0;40;37m.
void SetTextAttr(ReportFiles& report, TextAttr attr) {
  if (attr == report.CurrentAttr) return;
  TextAttr current = report.CurrentAttr;
  char sequence[32];
  size_t length = 0;
  auto append = [&](const char* text) {
    size_t n = std::strlen(text);
    std::memcpy(sequence + length, text, n);
    length += n;
  };
  append("\x1b[");
  // Blink and bright can only be switched off by a reset of everything.
  if (((current & Blink) && !(attr & Blink)) ||
      ((current & Bright) && !(attr & Bright))) {
    append("0;");
    // The reset clears both switches, so one that is still wanted has to be sent again below. From
    // 0x8F to 0x0F only blink goes, yet the result is ESC[0;1;40;37m.
    current &= static_cast<TextAttr>(~(Blink | Bright));
  }
  if ((attr & Blink) && !(current & Blink)) append("5;");
  if ((attr & Bright) && !(current & Bright)) append("1;");
  // Both colours are written every time, which also restores them after a reset. The longest
  // sequence has 14 characters, well within the buffer.
  length += static_cast<size_t>(
      std::snprintf(sequence + length, sizeof sequence - length, "%d;%dm",
                    40 + AnsiColor[(attr >> 4) & 7], 30 + AnsiColor[attr & 7]));
  EmitAns(report, sequence, length);
  report.CurrentAttr = attr;
}

// The arguments are formatted once into a buffer, so both files get identical text. In ReportAns
// it appears in whatever attribute SetTextAttr last put in force.
void ReportPrintf(ReportFiles& report, const char* format, ...) {
  std::array<char, 512> text;
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  assert(length >= 0 && static_cast<size_t>(length) < text.size());
  EmitAsc(report, text.data(), static_cast<size_t>(length));
  EmitAns(report, text.data(), static_cast<size_t>(length));
}

void PutChartCell(ReportFiles& report, uint8_t ch, TextAttr attr) {
  const char plain = static_cast<char>(ch);
  // Written directly rather than through Emit, so a chart byte is never expanded to CR LF. fputc
  // returns the byte as an unsigned char, so a written 0xFF is not mistaken for EOF.
  if (report.ReportAsc != nullptr &&
      std::fputc(plain, report.ReportAsc) == EOF) {
    NoteFailure(report, report.ascName, errno);
  }
  char shown = plain;
  // Compares all four bits of each half, so blink is matched against bright. 0xCC becomes a full
  // block in 0x4C and 0x44 a blank in 0x44, while 0x4C has unequal halves and shows its character.
  if ((attr >> 4) == (attr & 0x0F)) {
    // Foreground on a background of the same colour: draw the cell solid.
    SetTextAttr(report, static_cast<TextAttr>(attr & ~Blink));
    shown = (attr & Bright) ? FullBlock : Blank;
  } else {
    SetTextAttr(report, attr);
  }
  if (report.ReportAns != nullptr &&
      std::fputc(shown, report.ReportAns) == EOF) {
    NoteFailure(report, report.ansName, errno);
  }
}

void WriteReportHeader(ReportFiles& report, TextAttr text, const LogTime& first,
                       const LogTime& last, int32_t lines, int32_t peak) {
  // The reset leaves blink and bright off, as an attribute of 0 says, so the next SetTextAttr
  // compares against the right switches. This must come before any other output to ReportAns.
  report.CurrentAttr = 0;
  EmitAns(report, "\x1b[0m", 4);
  SetTextAttr(report, text);
  // Both formats take the same six values in this order. The month counts from 0 and the year from
  // 1900, so 124 prints as 2024.
  auto printTime = [&](const char* format, const LogTime& t) {
    assert(t.month >= 0 && t.month < 12);
    ReportPrintf(report, format, static_cast<unsigned>(t.day),
                 MonthNames[static_cast<size_t>(t.month)],
                 static_cast<unsigned>(t.year + 1900),
                 static_cast<unsigned>(t.hour), static_cast<unsigned>(t.minute),
                 static_cast<unsigned>(t.second));
  };
  printTime("Start time: %2u %s %u %02u:%02u:%02u\n", first);
  printTime("End time:   %2u %s %u %02u:%02u:%02u\n", last);
  if (lines > 0) {
    ReportPrintf(report, "Lines:      %u, at most %u busy at once\n",
                 static_cast<unsigned>(lines), static_cast<unsigned>(peak));
  }
  ReportPrintf(report, "\n");
}

// Only records the request; the stream stays null until OpenReportFiles creates the file. The
// order of calls is the order of creation and the index WriteFigureBytes expects.
void AddFigureFile(ReportFiles& report, FigureFormat format,
                   const std::string& name) {
  assert(report.FigureCount < MaxFigureFiles);
  FigureFile& figure = report.Figures[static_cast<size_t>(report.FigureCount++)];
  figure.format = format;
  figure.name = name;
  figure.file = nullptr;
  figure.removable = false;
}

ExitCode OpenReportFiles(ReportFiles& report, const std::string& ascName,
                         const std::string& ansName, std::FILE* out) {
  report.ReportAsc = CreateForWriting(ascName);
  if (report.ReportAsc == nullptr) {
    // errno is saved first, since printing the message may change it.
    int error = errno;
    std::fprintf(out, "Can't open file %s, reason: %s!\n", ascName.c_str(),
                 ErrorText(error));
    return ExitCode::ReportFailed;
  }
  report.ascName = ascName;
  report.ansName = ansName;
  report.ReportAns = CreateForWriting(report.ansName);
  if (report.ReportAns == nullptr) {
    int error = errno;
    std::fprintf(out, "Can't open file %s, reason: %s!\n",
                 report.ansName.c_str(), ErrorText(error));
    // The text report already exists at this point, so it is closed and deleted before returning.
    std::fclose(report.ReportAsc);
    report.ReportAsc = nullptr;
    DeleteFile(report.ascName);
    return ExitCode::ReportFailed;
  }
  for (int32_t i = 0; i < report.FigureCount; ++i) {
    FigureFile& figure = report.Figures[static_cast<size_t>(i)];
    figure.file = CreateForWriting(figure.name);
    if (figure.file != nullptr) {
      // Determined while the stream is open, and kept because DeleteReportFiles runs after the
      // streams are closed.
      figure.removable = IsRegularFile(figure.file);
      continue;
    }
    int error = errno;
    std::fprintf(out, "Can't open file %s, reason: %s!\n", figure.name.c_str(),
                 ErrorText(error));
    // As when ReportAns cannot be created: nothing made so far is kept.
    report.FigureCount = i;
    // With the count cut to i, both calls see only the figure files already created. If the third
    // of three fails, figures 0 and 1 are closed, then 1 and 0 deleted, then the two reports.
    // Closing comes first, as it clears the streams.
    CloseReportFiles(report);
    DeleteReportFiles(report);
    // Closing may have noted a failure for a file that is now deleted, so the record is cleared.
    report.writeError = 0;
    report.failedName.clear();
    return ExitCode::ReportFailed;
  }
  return ExitCode::Ok;
}

// Bypasses Emit, so the caller's line endings are stored unchanged. Nothing happens for zero bytes
// or a figure whose stream is not open.
void WriteFigureBytes(ReportFiles& report, int32_t index, const char* data,
                      size_t size) {
  assert(index >= 0 && index < report.FigureCount);
  FigureFile& figure = report.Figures[static_cast<size_t>(index)];
  if (figure.file == nullptr || size == 0) return;
  if (std::fwrite(data, 1, size, figure.file) != size) {
    NoteFailure(report, figure.name, errno);
  }
}

// Must run before writeError is taken as final, since closing can add a failure. Calling it again
// is harmless, as closed streams are null.
void CloseReportFiles(ReportFiles& report) {
  CloseOne(report, report.ReportAsc, report.ascName);
  CloseOne(report, report.ReportAns, report.ansName);
  for (int32_t i = 0; i < report.FigureCount; ++i) {
    FigureFile& figure = report.Figures[static_cast<size_t>(i)];
    CloseOne(report, figure.file, figure.name);
  }
}

// Works from the stored names, not the streams, and goes in reverse order of creation.
void DeleteReportFiles(ReportFiles& report) {
  for (int32_t i = report.FigureCount - 1; i >= 0; --i) {
    const FigureFile& figure = report.Figures[static_cast<size_t>(i)];
    if (figure.removable) DeleteFile(figure.name);
  }
  DeleteFile(report.ansName);
  DeleteFile(report.ascName);
}

}  // namespace quendrax
