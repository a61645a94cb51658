// DOS file names inside the station directory: case-insensitive lookup of
// each name component, backslashes, the station directory as the root, and
// whole-file reads and atomic writes.
//
// Name rules: "\" and "/" both separate components; a leading "\" (or a
// drive such as "C:\") means the station directory itself; a leading "/" is a
// host absolute path and is taken as typed; "." is skipped and ".." climbs as
// typed; a component ending in a dot ("CFIG71.") loses the dot, as DOS drops
// an empty extension. Each component matches an existing entry exactly or,
// failing that, in any case; a component that matches nothing keeps the case
// given (so new files are created as named).
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pf {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// The entry of `dir` named `name`: exact match first, then any case.
std::string MatchEntry(const std::string& dir, const std::string& name) {
  struct stat st;
  std::string exact = dir + "/" + name;
  if (::lstat(exact.c_str(), &st) == 0) return name;
  DIR* d = ::opendir(dir.empty() ? "/" : dir.c_str());
  if (!d) return name;
  std::string want = Upper(name), found;
  while (dirent* e = ::readdir(d)) {
    if (Upper(e->d_name) == want) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found.empty() ? name : found;
}

// Glob match, any case: "*" any run, "?" one character.
bool Glob(const char* p, const char* s) {
  for (; *p; ++p, ++s) {
    if (*p == '*') {
      while (p[1] == '*') ++p;
      if (!p[1]) return true;
      for (; *s; ++s)
        if (Glob(p + 1, s)) return true;
      return Glob(p + 1, s);
    }
    if (!*s) return false;
    if (*p != '?' && std::toupper(static_cast<unsigned char>(*p)) !=
                         std::toupper(static_cast<unsigned char>(*s)))
      return false;
  }
  return *s == '\0';
}

// DOS pattern match: as a glob, except that "NAME.*" also takes a name
// without an extension and "NAME." takes only names without one, as DIR does.
bool DosMatch(const std::string& pattern, const std::string& name) {
  bool noExt = name.find('.') == std::string::npos;
  size_t n = pattern.size();
  if (n >= 2 && pattern.compare(n - 2, 2, ".*") == 0) {
    if (Glob(pattern.c_str(), name.c_str())) return true;
    return noExt && Glob(pattern.substr(0, n - 2).c_str(), name.c_str());
  }
  if (n >= 1 && pattern[n - 1] == '.') return noExt && Glob(pattern.substr(0, n - 1).c_str(), name.c_str());
  return Glob(pattern.c_str(), name.c_str());
}

bool WriteFully(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string Parent(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

Files::Files(std::string homeDir) : home_(std::move(homeDir)) {
  while (home_.size() > 1 && home_.back() == '/') home_.pop_back();
  if (home_.empty()) home_ = ".";
}

std::string Files::Resolve(const std::string& dosName) const {
  std::string name = dosName;
  std::string base = home_;
  // A drive letter names the current drive, whose root is the station directory.
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
    name = name.substr(2);
    if (name.empty() || (name[0] != '\\' && name[0] != '/')) name = "\\" + name;
  }
  if (!name.empty() && name[0] == '/') base = "";  // a host absolute path, as typed
  std::string path = base;
  for (std::string part : Split(name)) {
    if (part == ".") continue;
    if (part == "..") {
      path = path.empty() ? std::string("/..") : path + "/..";
      continue;
    }
    while (part.size() > 1 && part.back() == '.') part.pop_back();
    path = path + "/" + MatchEntry(path.empty() ? "/" : path, part);
  }
  return path.empty() ? "/" : path;
}

bool Files::Exists(const std::string& dosName) const {
  struct stat st;
  return ::stat(Resolve(dosName).c_str(), &st) == 0;
}

bool Files::IsDir(const std::string& dosName) const {
  struct stat st;
  return ::stat(Resolve(dosName).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::ReadAll(const std::string& dosName, std::string& data) const {
  data.clear();
  int fd = ::open(Resolve(dosName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool Files::ReadLines(const std::string& dosName, std::vector<std::string>& lines) const {
  lines.clear();
  std::string data;
  if (!ReadAll(dosName, data)) return false;
  // A DOS end-of-file mark ends the text.
  size_t eof = data.find('\x1a');
  if (eof != std::string::npos) data.resize(eof);
  std::string cur;
  for (size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return true;
}

bool Files::WriteAll(const std::string& dosName, const std::string& data) const {
  if (failWrites > 0) {
    --failWrites;
    return false;
  }
  std::string path = Resolve(dosName);
  std::string dir = Parent(path);
  std::string base = path.substr(path.find_last_of('/') + 1);
  std::string tmpl = dir + "/." + base + ".tmpXXXXXX";
  std::vector<char> tmp(tmpl.begin(), tmpl.end());
  tmp.push_back('\0');
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  struct stat st;
  mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  bool ok = ::fchmod(fd, mode) == 0 && WriteFully(fd, data) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.data(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.data());
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool Files::WriteLines(const std::string& dosName, const std::vector<std::string>& lines) const {
  std::string data;
  for (const std::string& l : lines) {
    data += l;
    data += "\r\n";
  }
  return WriteAll(dosName, data);
}

bool Files::AppendLine(const std::string& dosName, const std::string& line) const {
  if (failWrites > 0) {
    --failWrites;
    return false;
  }
  int fd = ::open(Resolve(dosName).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteFully(fd, line + "\r\n");
  return (::close(fd) == 0) && ok;
}

bool Files::Remove(const std::string& dosName) const {
  return ::unlink(Resolve(dosName).c_str()) == 0;
}

bool Files::MakeDir(const std::string& dosName) const {
  std::string path = Resolve(dosName);
  // Creates missing parents too.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      struct stat st;
      if (::stat(part.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return false;
        continue;
      }
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

std::vector<std::string> Files::List(const std::string& dosPattern) const {
  std::string pattern = dosPattern, dirName;
  size_t slash = pattern.find_last_of("\\/");
  if (slash != std::string::npos) {
    dirName = pattern.substr(0, slash + 1);
    pattern = pattern.substr(slash + 1);
  }
  if (pattern.empty()) pattern = "*";
  std::string dir = dirName.empty() ? home_ : Resolve(dirName);
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == ".." || n[0] == '.') continue;  // hidden and our temporaries
    struct stat st;
    if (::stat((dir + "/" + n).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (DosMatch(pattern, n)) names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string ua = Upper(a), ub = Upper(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

int Files::RunShell() const {
  std::string shell;
  if (shellCommand.empty()) {
    const char* env = std::getenv("SHELL");
    shell = env && *env ? env : "/bin/sh";
  }
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::chdir(home_.c_str()) != 0) ::_exit(127);
    if (shellCommand.empty()) {
      ::execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
    } else {
      ::execl("/bin/sh", "sh", "-c", shellCommand.c_str(), static_cast<char*>(nullptr));
    }
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace pf
