#include "generator/output_placement.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "base/checkpoint.h"
#include "base/file.h"
#include "base/file_system.h"
#include "base/folder.h"
#include "base/folder_lock.h"
#include "base/replacement_file.h"
#include "base/signal_cleanup.h"
#include "base/temporary_name.h"
#include "formats/display_layout.h"
#include "formats/placement_mode.h"
#include "generator/placement_failure.h"
#include "generator/rewrite_in_place.h"
#include "generator/scratch_file.h"
#include "generator/stream_copy.h"

namespace yy {
namespace {

using Code = Status::Code;

// Display files are not flushed to the disk before the rename, as cp does
// not flush a copy: the rename alone makes the change whole or absent for
// every reader and for a killed run, and a nightly run on a large file costs
// no more than copying it.
constexpr ReplacementFile::Flush kNoWait = ReplacementFile::Flush::kNoWait;

// One screen to place in one regular file (or a missing one).
struct Placement {
  const std::string& name;  // as the operator gave it
  const Place& target;      // links followed, its folder held open
  std::string_view screen;
  PlacementMode mode;
  const PlacementOptions& options;
  const Place* scratch;  // INSERT's scratch file, when its place was found
  FileInfo before;       // the file when the run found it

  // The new version took the old one's place.
  void replaced() const {
    if (before.links > 1 && options.other_names_keep_old) options.other_names_keep_old(name);
  }
};

// The folder of `target` takes no new file (or its sticky bit keeps this
// user from renaming one over `target`), and rewriting in place would move
// old bytes with no copy of them elsewhere.
Status no_safe_way(const Place& target) {
  const std::string& folder = target.folder.path();
  return Status::error(Code::kNoSafeWay, "rewrite " + target.path() + " in place: " + folder +
                                             " takes no temporary file and no copy of the old contents exists")
      .about(folder);
}

// Opens the display file as it stands for `mode`, checking on the
// descriptor that it is still the file the run found.
Status open_found(const Placement& p, File::Mode mode, File* file) {
  if (Status s = p.target.open(mode, file); !s.ok()) return s;
  FileInfo opened;
  if (Status s = file->info_when_opened(&opened); !s.ok()) return s;
  if (!opened.same_file(p.before)) {
    return Status::error(Code::kChanged, p.target.path() + " was replaced while it was opened");
  }
  return Status();
}

Status create_file(const Placement& p) {
  // The old file, opened to write as the rewrite in place would: one that
  // may not be written is not replaced either, and its descriptor lends
  // the new file its attributes.
  File old;
  if (p.before.exists) {
    if (Status s = open_found(p, File::Mode::kWrite, &old); !s.ok()) {
      return s.code() == Code::kChanged ? s.about(p.name) : cannot_create(p.name, s);
    }
  }
  ReplacementFile tmp;
  if (tmp.open(p.target).ok()) {
    Status s = tmp.write(p.screen);
    // The old file is closed before the rename: Windows renames over no open file.
    if (s.ok()) s = tmp.commit(old.is_open() ? &old : nullptr, kNoWait, [&] { return old.close(); });
    if (!s.ok()) return cannot_write(p.name, s);
    p.replaced();
    return Status();
  }
  // The folder takes no temporary file: write the file itself.
  return overwrite_in_place(p.name, p.target, p.before, p.screen);
}

// A device or FIFO: written in place, never renamed over; a FIFO that
// nothing reads is not waited for.
Status write_special(const std::string& name, const Place& target, const FileInfo& found, std::string_view screen) {
  File file;
  if (Status s = target.open(File::Mode::kWriteDevice, &file); !s.ok()) return cannot_create(name, s);
  // Only the device or FIFO that was found, not one put in its place since.
  FileInfo opened;
  Status s = file.info_when_opened(&opened);
  if (s.ok() && !opened.same_file(found)) s = Status::error(Code::kCannotOpen, target.path() + ": replaced meanwhile");
  if (!s.ok()) return cannot_create(name, s);
  s = file.write(screen);
  if (s.ok()) s = file.close();
  if (!s.ok()) return cannot_write(name, s);
  return Status();
}

// Streams INSERT's new layout (screen, then the old contents) into `tmp`.
// `*mark` is the first end-of-file mark, when it had to be looked for.
Status stream_insert(const File& in, std::string_view screen, ReplacementFile* tmp, std::optional<std::uint64_t>* mark,
                     std::uint64_t* copied) {
  if (Status s = tmp->write(screen); !s.ok()) return s;
  // The old contents follow the screen unchanged, inside the kernel where it
  // can; only a SAUCE record at their end needs the first mark found on the way.
  FileInfo info;
  const bool sauce_at_end = in.info(&info).ok() && is_sauce_record(last_record(in, info.size));
  if (!sauce_at_end) {
    bool unsupported = false;
    Status copied_in_kernel = tmp->file().copy_from(in, screen.size(), &unsupported, copied);
    if (copied_in_kernel.ok() || !unsupported) return copied_in_kernel;
  }
  EofMarkFinder finder;
  Status s = copy_range(in, 0, std::nullopt, tmp->file(), &finder, copied);
  *mark = finder.position();
  return s;
}

// True when the file `in`, read as `before`, is no longer what the path
// `target` names as it was: another program wrote to it or put another
// file in its place.
bool changed_since(const File& in, const FileInfo& before, const Place& target) {
  FileInfo now;
  if (!in.info(&now).ok()) return true;
  if (now.size != before.size || now.modified_ns != before.modified_ns) return true;
  return !target.info().same_file(now);
}

// Streams the new layout of APPEND or INSERT into a temporary file beside the
// target and renames it over; `mark` is the old file's first 0x1A, when
// known. kChanged, with nothing renamed, when the file changed meanwhile.
// `in` is closed before the rename: Windows renames over no open file.
Status rewrite(const Placement& p, File& in, const FileInfo& before, std::optional<std::uint64_t> mark,
               ReplacementFile* tmp) {
  std::uint64_t copied = 0;
  Status s;
  if (p.mode == PlacementMode::kInsert) {
    s = stream_insert(in, p.screen, tmp, &mark, &copied);
  } else {
    s = copy_range(in, 0, *mark, tmp->file(), nullptr, &copied);
    if (s.ok()) s = tmp->write(p.screen);
    if (s.ok()) s = copy_range(in, *mark, std::nullopt, tmp->file(), nullptr, &copied);
  }
  if (s.ok()) s = apply_patch(tmp->file(), sauce_patch(copied, last_record(in, copied), mark, p.screen.size()));
  // Lines another program added while the copy was built would be lost with
  // the rename: the copy is built again instead. Asked last before the
  // rename, to leave such a write the shortest time to slip through.
  auto unchanged = [&]() -> Status {
    if (changed_since(in, before, p.target)) {
      return Status::error(Code::kChanged, p.target.path() + " changed while its new version was built");
    }
    return in.close();
  };
  if (s.ok()) s = tmp->commit(&in, kNoWait, unchanged);
  if (s.code() == Code::kChanged) return s.about(p.name);
  if (!s.ok()) return cannot_write(p.name, s);
  p.replaced();
  return Status();
}

// With --once, the file already holds the screen at `offset`: it is left as
// it is, and the run is told.
bool already_placed(const Placement& p, const File& file, std::int64_t offset) {
  if (!p.options.once || !holds_at(file, offset, p.screen)) return false;
  if (p.options.already_holds) p.options.already_holds(p.name);
  return true;
}

// APPEND onto a file that may be written but not read (`unread` says why),
// open at its end as `file`: no end-of-file mark can be looked for, so the
// screen goes at the end, as the DOS program put it, and the log says why.
Status append_unread(const Placement& p, File& file, const Status& unread) {
  FileInfo info;
  if (Status s = file.info(&info); !s.ok()) return cannot_write(p.name, s);
  if (Status s = file.write(p.screen); !s.ok()) {
    (void)file.truncate(info.size);
    return cannot_write(p.name, s);
  }
  if (Status s = file.close(); !s.ok()) return cannot_write(p.name, s);
  if (p.options.note) {
    p.options.note(p.name + " cannot be read (" + unread.message() +
                   "): the screen was added at its end without looking for an end-of-file mark" +
                   (p.options.once ? " or for the same screen" : ""));
  }
  return Status();
}

Status append_file(const Placement& p) {
  if (!p.before.exists) return create_file(p);
  File file;
  if (Status s = open_found(p, File::Mode::kAppend, &file); !s.ok()) {
    if (s.code() == Code::kChanged) return s.about(p.name);
    File write_only;
    Status w = open_found(p, File::Mode::kWriteEnd, &write_only);
    if (w.ok()) return append_unread(p, write_only, s);
    return w.code() == Code::kChanged ? w.about(p.name) : cannot_create(p.name, s);
  }
  FileInfo info;
  if (Status s = file.info(&info); !s.ok()) return cannot_write(p.name, s);
  std::optional<std::uint64_t> mark;
  if (Status s = find_mark(file, &mark); !s.ok()) return cannot_write(p.name, s);
  const std::uint64_t end = mark.value_or(info.size);
  if (already_placed(p, file, static_cast<std::int64_t>(end) - static_cast<std::int64_t>(p.screen.size()))) {
    (void)file.close();  // only read: nothing written to lose
    return Status();
  }

  if (!mark) {
    // Nothing to keep behind the screen: add it at the end, and on failure
    // cut the file back to its old length.
    Status s = file.write(p.screen);
    if (!s.ok()) {
      (void)file.truncate(info.size);
      return cannot_write(p.name, s);
    }
    if (s = file.close(); !s.ok()) return cannot_write(p.name, s);
    return Status();
  }

  ReplacementFile tmp;
  if (tmp.open(p.target).ok()) return rewrite(p, file, info, mark, &tmp);
  // Putting the screen in front of the tail in place would move the tail
  // with no copy of it anywhere: a run killed meanwhile would lose it.
  return no_safe_way(p.target);
}

Status insert_file(const Placement& p) {
  if (!p.before.exists) return create_file(p);
  File file;
  if (Status s = open_found(p, File::Mode::kReadWrite, &file); !s.ok()) {
    return s.code() == Code::kChanged ? s.about(p.name) : cannot_create(p.name, s);
  }
  FileInfo info;
  if (Status s = file.info(&info); !s.ok()) return cannot_write(p.name, s);
  if (already_placed(p, file, 0)) return Status();
  if (p.scratch == nullptr) {
    return cannot_create(p.options.scratch_path,
                         Status::error(Code::kCannotOpen, "no place for " + p.options.scratch_path));
  }
  const Place& scratch = *p.scratch;
  ReplacementFile tmp;
  if (tmp.open(p.target).ok()) {
    if (Status s = make_scratch(scratch, p.target, file, /*allow_link=*/true, kNoWait); !s.ok()) return s;
    return rewrite(p, file, info, std::nullopt, &tmp);
  }
  // In place, the old bytes move: only once their copy in the scratch file
  // (a real copy, since a link would share the bytes being moved) and the
  // mark of the move are on the disk, so that a run killed meanwhile leaves
  // the way back, and the next run knows of it.
  if (Status s = make_scratch(scratch, p.target, file, /*allow_link=*/false, ReplacementFile::Flush::kToDisk);
      !s.ok()) {
    return s;
  }
  std::optional<std::uint64_t> mark;
  if (Status s = find_mark(file, &mark); !s.ok()) return cannot_write(p.name, s);
  // SIGTERM, SIGINT and SIGHUP wait until the move is done and its mark gone.
  SignalsHeld held;
  if (Status s = mark_unfinished(scratch, p.target, info); !s.ok()) return s;
  Status s = shift_in_place(p.name, p.target, info, 0, mark, p.screen);
  if (s.code() == Code::kDamaged) return s;  // the mark stays: the file needs its copy back
  Status cleared = clear_unfinished(scratch);
  if (!s.ok()) return s;
  if (!cleared.ok()) return cannot_write(unfinished_mark_path(scratch.path()), cleared);
  return Status();
}

// How often a copy is built again when another program keeps changing the file.
constexpr int kChangeTries = 3;

// Places one screen in the regular (or missing) file at `target`, looked at
// anew before each try.
// Refuses `found`, what a display path leads to, when it is one of the run's
// own files. What is opened afterwards is compared with `found` on its
// descriptor, so the screen never lands in one under another name.
Status refuse_run_file(const std::string& name, const Place& target, const FileInfo& found,
                       const PlacementOptions& options) {
  for (const FileInfo& own : options.run_files) {
    if (found.same_file(own)) {
      return cannot_create(name, Status::error(Code::kCannotOpen, target.path() + ": one of the run's own files"));
    }
  }
  return Status();
}

Status place_in_regular_file(const std::string& name, const Place& target, std::string_view screen, PlacementMode mode,
                             const PlacementOptions& options, const Place* scratch) {
  Status s;
  for (int i = 0; i < kChangeTries; ++i) {
    const Placement p{name, target, screen, mode, options, scratch, target.info()};
    if (p.before.exists && p.before.directory) {
      return cannot_create(name, Status::error(Code::kCannotOpen, target.path() + ": a folder"));
    }
    if (p.before.symlink) {
      return cannot_create(name, Status::error(Code::kCannotOpen, target.path() + ": a link put there meanwhile"));
    }
    if (Status refused = refuse_run_file(name, target, p.before, options); !refused.ok()) return refused;
    switch (mode) {
      case PlacementMode::kCreate: s = create_file(p); break;
      case PlacementMode::kAppend: s = append_file(p); break;
      default: s = insert_file(p); break;
    }
    if (s.code() != Code::kChanged) return s;
  }
  return s;
}

// One display file of a run, once its place is looked for.
struct Target {
  const ScreenToPlace* wanted;
  Status found;  // the place could be found, or why not
  Place place;
  FileInfo info;  // what stood there then
  bool special() const { return info.exists && !info.regular && !info.directory && !info.symlink; }
};

// The distinct folders of a run's places, each with what it is and the
// names of the run's files in it, in the order of their device and inode.
struct RunFolder {
  FileInfo info;
  Folder folder;  // as the first place in it reached it
  std::vector<std::string> names;
};

// Adds the place `place` to the folders `folders`: a folder already among
// them (one held open for both, or the same device and inode) gets its name.
void add_place(const Place& place, std::vector<RunFolder>* folders) {
  for (RunFolder& known : *folders) {
    if (known.folder.shares_handle(place.folder)) {
      known.names.push_back(place.name);
      return;
    }
  }
  const FileInfo info = place.folder.info();
  for (RunFolder& known : *folders) {
    if (known.info.same_file(info)) {
      known.names.push_back(place.name);
      return;
    }
  }
  folders->push_back(RunFolder{info, place.folder, {place.name}});
}

// The folders the run locks and clears of what killed runs left: those of
// the regular or missing display files and, for INSERT, the scratch
// file's, each once, in the order of their device and inode, the same in
// every run, so that two runs never wait for each other and both files get
// the days in the same order.
std::vector<RunFolder> run_folders(const std::vector<Target>& targets, const Place* scratch) {
  std::vector<RunFolder> folders;
  for (const Target& t : targets) {
    if (t.found.ok() && !t.special() && !t.info.directory) add_place(t.place, &folders);
  }
  if (scratch != nullptr) add_place(*scratch, &folders);
  std::sort(folders.begin(), folders.end(), [](const RunFolder& a, const RunFolder& b) {
    return std::tie(a.info.device, a.info.inode) < std::tie(b.info.device, b.info.inode);
  });
  return folders;
}

}  // namespace

Status place_screens(const std::vector<ScreenToPlace>& screens, PlacementMode mode, const PlacementOptions& options) {
  if (!places_screen(mode)) return Status();
  // The places share the current folder and the root, each opened once.
  PlaceFinder finder;
  std::vector<Target> targets;
  for (const ScreenToPlace& wanted : screens) {
    Target t{&wanted, Status(), Place(), FileInfo()};
    if (wanted.filename.empty()) {
      t.found = cannot_create(wanted.filename, Status::error(Code::kCannotOpen, "no file has an empty name"));
    } else if (Status s = finder.find(wanted.filename, &t.place, /*follow_last=*/true, &t.info); !s.ok()) {
      t.found = s.code() == Code::kUnsafeLink ? s.about(wanted.filename) : cannot_create(wanted.filename, s);
    } else {
      // A link is followed: the file it names is replaced and the link stays.
      if (t.info.directory) {
        t.found = cannot_create(wanted.filename, Status::error(Code::kCannotOpen, t.place.path() + ": a folder"));
      }
    }
    targets.push_back(std::move(t));
  }
  checkpoint("found");
  Place scratch;
  const bool insert = mode == PlacementMode::kInsert;
  // A link at the scratch file's place is replaced, not followed.
  const bool have_scratch = finder.find(options.scratch_path, &scratch, /*follow_last=*/false).ok();
  const Place* scratch_place = have_scratch ? &scratch : nullptr;
  // The screens of every run started at once land whole, and in one order
  // in both files: one run at a time reads, rewrites and renames in these
  // folders, holding them all until both screens are placed.
  const std::vector<RunFolder> folders = run_folders(targets, insert ? scratch_place : nullptr);
  std::vector<FolderLock> locks;
  for (const RunFolder& f : folders) {
    locks.emplace_back();
    if (Status s = locks.back().lock(f.folder, options.lock_wait); !s.ok()) return s;
  }
  if (have_scratch) {
    std::vector<FileInfo> found;
    for (const Target& t : targets) {
      if (t.found.ok()) found.push_back(t.info);
    }
    if (Status s = check_unfinished(scratch, insert, found); !s.ok()) return s;
  }
  // What killed runs left here, for these files, is no one's work any more:
  // each folder's names are listed once.
  for (const RunFolder& f : folders) remove_stale_replacements(f.folder, f.names);
  for (const Target& t : targets) {
    if (!t.found.ok()) return t.found;
    if (Status refused = refuse_run_file(t.wanted->filename, t.place, t.info, options); !refused.ok()) return refused;
    Status s = t.special() ? write_special(t.wanted->filename, t.place, t.info, t.wanted->screen)
                           : place_in_regular_file(t.wanted->filename, t.place, t.wanted->screen, mode, options,
                                                   insert ? scratch_place : nullptr);
    if (!s.ok()) return s;
  }
  return Status();
}

Status place_screen(const std::string& filename, std::string_view screen, PlacementMode mode,
                    const PlacementOptions& options) {
  return place_screens({ScreenToPlace{filename, screen}}, mode, options);
}
}  // namespace yy
