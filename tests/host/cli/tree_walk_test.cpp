// The inputs of a command line: folders walked in a stable order, links,
// loops, globs.
#include "host/cli/tree_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "run_qpwview.h"

namespace qpwhost {
namespace {

// A tree: 1991/ before 1990/ on disk, a file beside a folder of its name, a
// link to a file and one to the tree's top (a loop), a pipe.
std::string MakeTree() {
  const std::string top = MakeTempDir() + "/tree";
  for (const char *dir : {"", "/1991", "/1990", "/1990/q", "/b"}) {
    mkdir((top + dir).c_str(), 0777);
  }
  for (const char *file : {"/1991/sales.wb2", "/1990/sales.wb2", "/1990/q.qpw", "/1990/q/x.qpw",
                           "/a.txt", "/b/notes.wb1"}) {
    WriteFileBytes(top + file, {1});
  }
  // A link's target is taken from the folder the link is in, so 1990/sales.wb2 starts at the top,
  // while ".." in /b leads to the top itself and makes the loop.
  EXPECT_EQ(symlink("1990/sales.wb2", (top + "/link.wb2").c_str()), 0);
  EXPECT_EQ(symlink("..", (top + "/b/up").c_str()), 0);
  EXPECT_EQ(mkfifo((top + "/pipe").c_str(), 0600), 0);
  return top;
}

// Puts an input's problem in brackets after its name, so comparing the names also fails on a
// problem that was not expected.
std::vector<std::string> Relatives(const Walk &walk) {
  std::vector<std::string> out;
  for (const InputFile &in : walk.inputs) {
    out.push_back(in.relative + (in.problem.empty() ? "" : " (" + in.problem + ")"));
  }
  return out;
}

TEST(TreeWalk, SortedLinksPassedOver) {
  const std::string top = MakeTree();
  WalkOptions options;
  options.recursive = true;
  Walk walk = WalkInputs({top, "-", top + "/a.txt"}, options);
  // Entries are ordered by name within their folder, not by whole path: q comes before q.qpw as
  // its prefix, while comparing whole paths byte by byte would put q.qpw first, '.' being below
  // '/'. The a.txt named on its own stays, although the walk has it already.
  EXPECT_EQ(Relatives(walk),
            (std::vector<std::string>{"1990/q/x.qpw", "1990/q.qpw", "1990/sales.wb2",
                                      "1991/sales.wb2", "a.txt", "b/notes.wb1", "stdin", "a.txt"}));
  EXPECT_EQ(walk.inputs[0].path, top + "/1990/q/x.qpw");
  EXPECT_TRUE(walk.inputs[0].found);
  EXPECT_FALSE(walk.inputs.back().found);
  EXPECT_EQ(walk.passed, (std::vector<std::string>{
                             top + "/b/up: a symbolic link, not followed (-L follows links)",
                             top + "/link.wb2: a symbolic link, not followed (-L follows links)",
                             top + "/pipe: not a regular file (a device, pipe or socket)"}));
}

TEST(TreeWalk, FollowedLinksAndTheirLoop) {
  const std::string top = MakeTree();
  WalkOptions options;
  options.recursive = true;
  options.follow = true;
  // The include pattern drops the .qpw files and a.txt. The exclude pattern matches a folder, so
  // 1991/sales.wb2 goes with it although its own name fits the include.
  options.include = {"*.wb?"};
  options.exclude = {"1991"};
  Walk walk = WalkInputs({top + "/"}, options);
  EXPECT_EQ(Relatives(walk),
            (std::vector<std::string>{"1990/sales.wb2", "b/notes.wb1", "link.wb2"}));
  EXPECT_EQ(walk.inputs[0].path, top + "/1990/sales.wb2");
  EXPECT_EQ(walk.passed, (std::vector<std::string>{
                             top + "/b/up: a folder inside itself (a link loop), not "
                                   "walked again",
                             top + "/pipe: not a regular file (a device, pipe or socket)"}));
}

TEST(TreeWalk, AFolderWithoutRecursive) {
  const std::string top = MakeTree();
  Walk walk = WalkInputs({top, top + "/1990/q.qpw"}, WalkOptions{});
  // Without recursive the folder stands as one input under its last name, with no problem noted,
  // and none of its files are listed.
  EXPECT_EQ(Relatives(walk), (std::vector<std::string>{"tree", "q.qpw"}));
  EXPECT_FALSE(walk.inputs[0].found);
}

}  // namespace
}  // namespace qpwhost
