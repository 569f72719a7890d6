// The generator's words to the operator, on standard output, each as the DOS
// program printed it (printf formats where a name goes in).
#ifndef YY_GENERATOR_MESSAGES_H_
#define YY_GENERATOR_MESSAGES_H_

namespace yy::yoregen_text {

// The banner, an empty line first.
inline constexpr char kBanner[] = "\nKZ Yesteryearologia v1.1\n";
// The configuration file cannot be read. The syntax line is the editor's, as
// in the DOS program: the file is made with the editor.
inline constexpr char kConfigNotFound[] =
    "FATAL ERROR! Could not locate configuration file!\n%s\n\nSyntax : YORESET FILENAME.CFG\n";
// The two tones after kConfigNotFound.
inline constexpr int kFatalToneHz = 300;
inline constexpr int kFatalToneMs = 100;
// The database beside the program cannot be opened.
inline constexpr char kCannotOpenDatabase[] = "ERROR Could not open %s\n";
inline constexpr char kGenerating[] = "Generating history files...\n\n";
// The two display paths, before the day's screens are placed.
inline constexpr char kOutputPaths[] = "%s\n%s\n";
// A display file (or the scratch file) could not be made or opened.
inline constexpr char kCannotCreate[] = "ERROR Could not create %s\n";
// Writing a display file (or the scratch file) failed; the old file is kept.
inline constexpr char kCannotWrite[] = "ERROR Could not write %s\n";

}  // namespace yy::yoregen_text

#endif  // YY_GENERATOR_MESSAGES_H_
