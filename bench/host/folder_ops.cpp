// qpw_folder_ops OUT DEST JOBS: the folder work of a tree conversion alone,
// for bench/host/archive.sh. OUT is what `qpwview -r --output OUT` wrote;
// each of its notebook folders is made again under DEST as qpwview makes
// one (its year folder, a folder beside its place, every file of the same
// size written in it, the folder renamed into place), on JOBS threads taking
// the notebooks in order, with nothing read or converted. Prints the wall
// seconds: what the file system alone allows the conversion at JOBS.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct NotebookFolder {
  std::string year;  // relative to OUT
  std::string name;
  std::vector<std::pair<std::string, size_t>> files;  // name, size
};

std::vector<std::string> Names(const std::string &dir) {
  std::vector<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (const dirent *e = readdir(d)) {
      if (e->d_name[0] != '.') {
        names.emplace_back(e->d_name);
      }
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsFolder(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The notebook folders of OUT: OUT/YEAR/NOTEBOOK/FILE.
std::vector<NotebookFolder> FoldersOf(const std::string &out) {
  std::vector<NotebookFolder> folders;
  for (const std::string &year : Names(out)) {
    for (const std::string &name : Names(out + "/" + year)) {
      const std::string dir = out + "/" + year + "/" + name;
      if (!IsFolder(dir)) {
        continue;
      }
      NotebookFolder f{year, name, {}};
      for (const std::string &file : Names(dir)) {
        struct stat info {};
        if (stat((dir + "/" + file).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
          f.files.emplace_back(file, static_cast<size_t>(info.st_size));
        }
      }
      folders.push_back(std::move(f));
    }
  }
  return folders;
}

bool WriteFile(const std::string &path, const std::string &bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    return false;
  }
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return close(fd) == 0 && written;
}

// One notebook's folder made under `dest` as qpwview makes it.
bool MakeFolder(const std::string &dest, const NotebookFolder &f, std::string *bytes) {
  const std::string year = dest + "/" + f.year;
  const std::string place = year + "/" + f.name;
  const std::string beside = year + "/." + f.name + ".qpwview-bench";
  struct stat info {};
  mkdir(year.c_str(), 0777);
  if (lstat(place.c_str(), &info) == 0 || mkdir(beside.c_str(), 0700) != 0 ||
      chmod(beside.c_str(), 0755) != 0) {
    return false;
  }
  for (const auto &[name, size] : f.files) {
    bytes->assign(size, ',');
    if (!WriteFile(beside + "/" + name, *bytes)) {
      return false;
    }
  }
  return rename(beside.c_str(), place.c_str()) == 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: qpw_folder_ops OUT DEST JOBS\n");
    return 1;
  }
  const std::vector<NotebookFolder> folders = FoldersOf(argv[1]);
  const std::string dest = argv[2];
  const long jobs = std::max(1L, std::strtol(argv[3], nullptr, 10));
  if (folders.empty() || mkdir(dest.c_str(), 0777) != 0) {
    std::fprintf(stderr, "qpw_folder_ops: no notebook folders in %s, or %s cannot be made\n",
                 argv[1], dest.c_str());
    return 2;
  }
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (long k = 0; k < jobs; ++k) {
    threads.emplace_back([&] {
      std::string bytes;
      for (size_t i = next++; i < folders.size(); i = next++) {
        if (!MakeFolder(dest, folders[i], &bytes)) {
          failed = true;
        }
      }
    });
  }
  for (std::thread &t : threads) {
    t.join();
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (failed) {
    std::fprintf(stderr, "qpw_folder_ops: a folder under %s could not be made\n", dest.c_str());
    return 2;
  }
  std::printf("%.4f\n", took.count());
  return 0;
}
