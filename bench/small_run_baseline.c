/* The yardstick of a small run: what a run of yoregen must do at the least,
 * in plain C. Reads the 162-byte configuration, opens the database, reads
 * the day's classic record and, by binary search over the further records,
 * the day's entries, then writes a short screen into each of the two display
 * files through a temporary file flushed and renamed over it.
 *
 *   build/bench/small_run_baseline CONFIG.CFG DATABASE.DBF MONTH DAY
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kRecord = 78, kClassic = 366 };

static const int kDaysBefore[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

static int key_at(int fd, long long record) {
  unsigned char date[2];
  if (pread(fd, date, 2, record * kRecord) != 2 || date[0] < 1 || date[0] > 12 || date[1] < 1) return kClassic;
  return kDaysBefore[date[0] - 1] + date[1] - 1;
}

static int place(const char* path, const char* screen) {
  char temp[128];
  snprintf(temp, sizeof temp, "%s.tmp", path);
  int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return 1;
  size_t n = strlen(screen);
  if (write(fd, screen, n) != (ssize_t)n || fsync(fd) != 0 || close(fd) != 0) return 1;
  return rename(temp, path);
}

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  unsigned char config[162] = {0};
  int cfg = open(argv[1], O_RDONLY);
  if (cfg < 0 || read(cfg, config, sizeof config) < 0) return 1;
  close(cfg);
  int db = open(argv[2], O_RDONLY);
  struct stat st;
  if (db < 0 || fstat(db, &st) != 0) return 1;
  const int index = kDaysBefore[atoi(argv[3]) - 1] + atoi(argv[4]) - 1;
  unsigned char record[kRecord];
  if (pread(db, record, kRecord, (off_t)index * kRecord) != kRecord) return 1;
  long long low = kClassic, high = st.st_size / kRecord;
  while (low < high) {
    long long mid = low + (high - low) / 2;
    if (key_at(db, mid) < index)
      low = mid + 1;
    else
      high = mid;
  }
  const long long records = st.st_size / kRecord;
  long long end = low;
  high = records < low + 63 ? records : low + 63;
  while (end < high) {
    long long mid = end + (high - end) / 2;
    if (key_at(db, mid) <= index)
      end = mid + 1;
    else
      high = mid;
  }
  const long long entries = 1 + end - low, shown = 2026 % entries;
  if (shown > 0 && pread(db, record, kRecord, (off_t)(low + shown - 1) * kRecord) != kRecord) return 1;
  close(db);
  char screen[512];
  snprintf(screen, sizeof screen, "\x1b[2J\r\n%d years ago today, in %.4s,\r\n%.70s\r\n",
           2026 - atoi((char*)record + 2), (char*)record + 2, (char*)record + 7);
  printf("\nKZ Yesteryearologia v1.1\nGenerating history files...\n\n%s\n%s\n", (char*)config + 20, (char*)config + 90);
  return place((char*)config + 20, screen) || place((char*)config + 90, screen);
}
