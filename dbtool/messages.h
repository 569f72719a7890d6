// The words of yoredb to the operator: its usage, its help and version, what
// it says of a command line, a file and a database, and the problems of a
// source line.
#ifndef YY_DBTOOL_MESSAGES_H_
#define YY_DBTOOL_MESSAGES_H_

#include <string>

#include "base/platform.h"
#include "base/text_format.h"

namespace yy::yoredb_text {

// The command lines and the source format; printed after a wrong command
// line (no command at all included), and inside the help.
inline constexpr char kUsage[] =
    "Usage: yoredb build SOURCE.TXT OUT.DBF   compile a source text into a database\n"
    "       yoredb build --local BOARD.TXT SOURCE.TXT OUT.DBF\n"
    "                                         the same; the board's own entries take\n"
    "                                         their days (--local may be repeated)\n"
    "       yoredb dump DATABASE.DBF          print a database as source text\n"
    "       yoredb check DATABASE.DBF         list every problem of a database\n"
    "       yoredb help                       show this text\n"
    "\n"
    "The source text is UTF-8, one entry a line:\n"
    "    MM-DD YEAR TEXT\n"
    "MM-DD is the day (01-01 to 12-31, 02-29 included), YEAR 1 to 4 characters of\n"
    "digits with an optional leading minus sign, and TEXT the event as the screens\n"
    "show it, at most 69 characters of code page 437, without the closing full stop.\n"
    "A day may have up to 64 entries, shown one a year in turn; the first is the\n"
    "one older readers of the database show. Lines starting with # and blank lines\n"
    "are skipped. A year at or below 0 is warned of: the screens show it as it\n"
    "stands and count this year minus it, one year too many for a year BC.\n"
    "\n"
    "Exit status: 0 done, 1 problems in the input, 2 wrong command line.\n";

// --help (and help, -h): what the program is for, then the first %s,
// kUsage, then what the commands touch and, the second %s, where the manual
// is (kManualPosix or kManualWindows).
inline constexpr char kHelp[] =
    "yoredb makes and inspects the history database (YOREGEN.DBF) that yoregen\n"
    "reads: 366 records, one for each day of a leap year, then the days' further\n"
    "entries.\n"
    "\n"
    "%s"
    "\n"
    "build reads the sources and replaces OUT.DBF only when they have no problem,\n"
    "never when OUT.DBF is one of them; dump and check only read. Output goes to\n"
    "standard output, messages to standard error.\n"
    "\n"
    "More in the manual: %s\n";
inline constexpr char kManualPosix[] = "man yoredb";
// The Windows program names the manual that stands beside it.
inline constexpr char kManualWindows[] = "YOREDB.TXT, beside yoredb.exe";
// The --help of the Windows program when `windows`, else of the others.
inline std::string help_text(bool windows = kIsWindows) {
  return formatted(kHelp, kUsage, windows ? kManualWindows : kManualPosix);
}

// --version; %s is the release.
inline constexpr char kVersion[] = "yoredb (Yesteryear) %s\n";

// After the problems and warnings listed, when more were found: the source,
// then how many more.
// Plain ASCII dots: the log that takes it may be in any character set.
inline constexpr char kMoreProblems[] = "%s: ... and %zu more\n";

// A wrong command line: the line before kUsage; %s is one of the texts below.
inline constexpr char kWrongCommandLine[] = "yoredb: %s\n\n";
inline constexpr char kNoCommand[] = "no command given";
// %s is the command.
inline constexpr char kTakesNoArguments[] = "%s takes no arguments";
inline constexpr char kLocalTakesSource[] = "--local takes BOARD.TXT";
inline constexpr char kBuildOperands[] = "build takes [--local BOARD.TXT]... SOURCE.TXT OUT.DBF";
// %s is dump or check.
inline constexpr char kTakesDatabase[] = "%s takes DATABASE.DBF";
// %s is the command as given.
inline constexpr char kUnknownCommand[] = "unknown command \"%s\"";

// The messages about a file; the first %s is the file as named.
// The second %s is the system's reason.
inline constexpr char kCannotRead[] = "%s: cannot read: %s\n";
inline constexpr char kCannotWrite[] = "%s: cannot write: %s\n";
inline constexpr char kSourceTooLarge[] = "%s: larger than 16 MiB, no history source\n";
// The second %s is the source that the output names.
inline constexpr char kOutputIsSource[] = "%s: is also the source %s; not written\n";
inline constexpr char kNotWritten[] = "%s: not written\n";
inline constexpr char kOldNamesKeepOld[] = "%s: warning: had other names (hard links); they keep the old database\n";
// A problem or warning of the file; the second %s is it.
inline constexpr char kAboutFile[] = "%s: %s\n";
// A problem or warning of a source line: the source, the line, the text.
inline constexpr char kAboutLine[] = "%s:%d: %s\n";
inline constexpr char kNoProblems[] = "%s: no problems found\n";
// %zu is how many were found.
inline constexpr char kOneProblem[] = "%s: %zu problem found\n";
inline constexpr char kProblems[] = "%s: %zu problems found\n";

// The problems of a source line.
inline constexpr char kMalformedLine[] = "malformed line, expected MM-DD YEAR TEXT";
// %s is the date as written.
inline constexpr char kNoSuchDate[] = "no such date %s";
// %s is the year as written.
inline constexpr char kBadYear[] = "year \"%s\" is not 1 to 4 characters of digits with an optional leading minus sign";
inline constexpr char kNoText[] = "no text after the year";
// The length of the text in code page 437, then the most that fits.
inline constexpr char kTextTooLong[] = "text is %zu characters long, at most %zu fit";
// The date as written, then the most entries a day holds.
inline constexpr char kDayFull[] = "%s has %d entries already, the most a day holds";
// The character's place in the text (from 1), then the byte.
inline constexpr char kNotUtf8[] = "character %zu of the text is not valid UTF-8 (byte 0x%02X)";
// The character's place (from 1) and code point; the second form also shows it.
inline constexpr char kNotCp437[] = "character %zu of the text, U+%04X, cannot be stored in code page 437";
inline constexpr char kNotCp437Shown[] = "character %zu of the text, U+%04X \"%s\", cannot be stored in code page 437";

// A year at or below 0, warned of by build and check. The first: the year
// as written, twice. The second: the year as written, twice, then how many
// years before the common era it is, twice.
inline constexpr char kYearZeroWarning[] =
    "warning: year %s is before the common era: the screens will show \"in %s,\" and count this year itself as the "
    "years ago (there was no year 0)";
inline constexpr char kYearBcWarning[] =
    "warning: year %s is before the common era: the screens will show \"in %s,\" and count this year + %d years ago, "
    "one more than the years since %d BC (there was no year 0)";

// Text that boards read as their own code, warned of by build and check:
// the code as it stands (a control byte as ^X), then one of the families
// below.
inline constexpr char kBoardCodeWarning[] = "warning: \"%s\" would be read as a code by boards that use %s";
inline constexpr char kPipeCodes[] = "pipe codes |XX (Mystic, ENiGMA\xc2\xbd, Renegade-style boards)";
inline constexpr char kCtrlACodes[] = "Synchronet's Ctrl-A codes";
inline constexpr char kAtWords[] = "@CODE@ words (Synchronet's @-codes, PCBoard's @PAUSE@-style words)";
inline constexpr char kMciCodes[] = "%XX MCI codes (Renegade, ENiGMA\xc2\xbd)";
inline constexpr char kHeartCodes[] = "WWIV's heart codes (Ctrl-C and a digit) and |# colours";
inline constexpr char kPcboardColours[] = "PCBoard's @X colour codes";
inline constexpr char kBacktickCodes[] = "Telegard's backtick codes";

// A record of a database in messages: its number, then the day it belongs
// to; the second form, for a further record that names no day, has the
// number alone.
inline constexpr char kRecordOfDay[] = "record %zu (%s)";
inline constexpr char kRecord[] = "record %zu";
// A problem or warning of a record: the record as above, then the text.
inline constexpr char kAboutRecord[] = "%s: %s";

// The size of a database that the generator does not read whole: the size,
// then the classic records' size.
inline constexpr char kDatabaseTooShort[] = "%ju bytes, less than the %ju of the 366 classic records of 78 bytes";
// The size, the largest database, the most entries a day holds.
inline constexpr char kDatabaseTooLong[] =
    "%ju bytes, more than the %ju of %d entries for every day; only those were read";
// The size, the bytes of the part at its end, a record's size.
inline constexpr char kPartOfRecord[] =
    "%ju bytes, ending in a part of a record, %ju of its %zu bytes, which the generator ignores";

// The problems of a database record that check lists.
inline constexpr char kYearNoTerminator[] = "year field has no terminator";
// %s is the year as stored.
inline constexpr char kYearNotNumber[] = "year \"%s\" is not a number";
// A control byte of the text: the byte, then its place (from 1); one of
// them, or how many and the list of them, separated by kListSeparator.
inline constexpr char kControlByteAt[] = "0x%02X at character %zu";
inline constexpr char kOneControlByte[] = "text holds the control byte %s";
inline constexpr char kControlBytes[] = "text holds %zu control bytes: %s";
inline constexpr char kListSeparator[] = ", ";
inline constexpr char kTextNoTerminator[] = "text field has no terminator";
inline constexpr char kTextEmpty[] = "text is empty";
// %s is the last character, which the screens drop.
inline constexpr char kNoFullStop[] =
    "text does not end with a full stop, so its last character \"%s\" is lost on screen";
inline constexpr char kBlankClassicRecord[] = "blank record, nothing is shown on this day";
// The month and day that a classic record holds.
inline constexpr char kOtherDaysRecord[] = "holds month %d day %d, so the generator never shows it";
inline constexpr char kBlankFurtherRecord[] = "blank record, it names no day";
// The month and day that a further record holds.
inline constexpr char kNoDayOfCalendar[] = "holds month %d day %d, no day of the calendar";
// %s is the day of the record before it.
inline constexpr char kOutOfOrder[] =
    "comes after a record for %s, out of day-index order, so the generator may not find it";
inline constexpr char kNoClassicRecord[] =
    "its day's classic record is empty or another day's, so the generator never shows it";
// The entry's place in its day (from 1), then the most entries a day holds.
inline constexpr char kPastTheMost[] = "entry %d of its day, past the %d that the generator shows";

// What dump says of a record that it moves or leaves out. The month and day
// that the record holds.
inline constexpr char kNoDateLeftOut[] = "month %d day %d is no date, left out";
// %s is the day the record holds.
inline constexpr char kWrittenUnderItsDate[] = "dated %s, written under that date";
inline constexpr char kWrittenWithItsDay[] = "out of day-index order, written with its day";
inline constexpr char kWrittenAsTheDaysEntry[] = "its day's classic record is empty, written as the day's entry";

// The days without an entry: how many, then the list of them, separated by
// kListSeparator.
inline constexpr char kNoEntryForDay[] =
    "warning: no entry for %zu day, left blank (the generator shows nothing on them): %s";
inline constexpr char kNoEntryForDays[] =
    "warning: no entry for %zu days, left blank (the generator shows nothing on them): %s";
// A run of three days or more in that list: its first day, then its last.
inline constexpr char kDayRun[] = "%s to %s";

// yoredb's standard output took not all it was given; %s is the system's reason.
inline constexpr char kCannotWriteStandardOutput[] = "yoredb: cannot write standard output: %s\n";

}  // namespace yy::yoredb_text

#endif  // YY_DBTOOL_MESSAGES_H_
