// The in-memory file system answers as the disk does: the same script of
// operations runs on the disk (in a fresh folder) and in memory (at the same
// paths), and every step must have the same outcome, error texts included.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/io/file_system.h"
#include "platform/io/memory_file_system.h"

namespace qv::io {
namespace {

using Bytes = std::vector<uint8_t>;

// One operation of the script. The text it returns is compared between the two file systems, and
// the name shows up in the trace of a failure.
struct Step {
    const char* what;
    std::function<std::string(FileSystem&, const std::string& root)> run;
};

// Turns a FileError into text, so that a refusal can be compared like any other result. The
// "error: " prefix is also what the test counts. Other exceptions pass through and fail the test.
std::string Outcome(const std::function<std::string()>& f) {
    try {
        return f();
    } catch (const FileError& e) {
        return std::string("error: ") + e.what();
    }
}

// Spells the content out byte by byte: {1, 2, 3} becomes "bytes:1,2,3,". An empty file gives
// "bytes:", which stays distinct from "missing".
std::string Read(FileSystem& fs, const std::string& path, size_t max = SIZE_MAX) {
    std::optional<Bytes> b = fs.ReadWholeFile(path, max);
    if (!b) return "missing";
    std::string s = "bytes:";
    for (uint8_t x : *b) s += std::to_string(x) + ",";
    return s;
}

// Asks both questions, so a path that answers to both or neither shows: "file-" for a file,
// "-folder" for a folder, "--" for nothing.
std::string Is(FileSystem& fs, const std::string& path) {
    return std::string(fs.FileExists(path) ? "file" : "-") +
           (fs.FolderExists(path) ? "folder" : "-");
}

// Each step names what it does; its outcome is what it returned or threw.
const std::vector<Step>& Script() {
    using S = const std::string&;
    // The order matters: each step works on the tree the earlier ones left behind, so a step
    // added, removed or moved can change the outcome of those after it.
    static const std::vector<Step> steps = {
        {"make nested folders",
         [](FileSystem& fs, S r) {
             fs.MakeFolders(r + "/a/b");
             return Is(fs, r + "/a/b/");
         }},
        {"write a file",
         [](FileSystem& fs, S r) {
             fs.WriteFileDurable(r + "/a/f", Bytes{1, 2, 3});
             return Read(fs, r + "/a/f");
         }},
        {"rewrite truncates",
         [](FileSystem& fs, S r) {
             // The doubled slash must name the same file. One byte over three shows whether old
             // content is cut off: "bytes:4," and no tail.
             fs.WriteFileDurable(r + "//a/f", Bytes{4});
             return Read(fs, r + "/a/f");
         }},
        {"read a missing file", [](FileSystem& fs, S r) { return Read(fs, r + "/a/none"); }},
        {"read in a missing folder", [](FileSystem& fs, S r) { return Read(fs, r + "/none/x"); }},
        {"read a folder", [](FileSystem& fs, S r) { return Read(fs, r + "/a/b"); }},
        {"read under a file", [](FileSystem& fs, S r) { return Read(fs, r + "/a/f/x"); }},
        {"read past the limit",
         [](FileSystem& fs, S r) {
             // Puts three bytes back, so that the limit of 2 here and of 3 in the next step test
             // both sides of the boundary.
             fs.WriteFileDurable(r + "/a/f", Bytes{1, 2, 3});
             return Read(fs, r + "/a/f", 2);
         }},
        {"read at the limit", [](FileSystem& fs, S r) { return Read(fs, r + "/a/f", 3); }},
        {"write in a missing folder",
         [](FileSystem& fs, S r) {
             fs.WriteFileDurable(r + "/none/x", Bytes{1});
             // Reached only if the call did not throw; otherwise the error text is the outcome.
             // The other steps that return "ok" work the same way.
             return "ok";
         }},
        {"write over a folder",
         [](FileSystem& fs, S r) {
             fs.WriteFileDurable(r + "/a/b", Bytes{1});
             return "ok";
         }},
        {"write under a file",
         [](FileSystem& fs, S r) {
             fs.WriteFileDurable(r + "/a/f/x", Bytes{1});
             return "ok";
         }},
        {"move a file",
         [](FileSystem& fs, S r) {
             fs.MoveFile(r + "/a/f", r + "/a/g");
             return Is(fs, r + "/a/f") + Is(fs, r + "/a/g");
         }},
        {"move replaces",
         [](FileSystem& fs, S r) {
             // The target gets a different content first, so reading 1, 2, 3 afterwards proves
             // that it was replaced.
             fs.WriteFileDurable(r + "/a/h", Bytes{9});
             fs.MoveFile(r + "/a/g", r + "/a/h");
             return Read(fs, r + "/a/h") + Is(fs, r + "/a/g");
         }},
        {"move onto itself",
         [](FileSystem& fs, S r) {
             // Source and target are the same entry, so code that clears the target first or
             // erases the source last would lose the file.
             fs.MoveFile(r + "/a/h", r + "/a/h");
             return Read(fs, r + "/a/h");
         }},
        {"move a missing file",
         [](FileSystem& fs, S r) {
             fs.MoveFile(r + "/a/none", r + "/a/x");
             return "ok";
         }},
        {"move a file over a folder",
         [](FileSystem& fs, S r) {
             fs.MoveFile(r + "/a/h", r + "/a/b");
             return "ok";
         }},
        {"move into a missing folder",
         [](FileSystem& fs, S r) {
             fs.MoveFile(r + "/a/h", r + "/none/h");
             return "ok";
         }},
        {"move under a file",
         [](FileSystem& fs, S r) {
             // The file being moved is also the parent named in the target path.
             fs.MoveFile(r + "/a/h", r + "/a/h/x");
             return "ok";
         }},
        {"delete, twice",
         [](FileSystem& fs, S r) {
             fs.RemoveFile(r + "/a/h");
             // The second call finds nothing to delete, so the outcome shows whether that counts
             // as an error.
             fs.RemoveFile(r + "/a/h");
             return Is(fs, r + "/a/h");
         }},
        {"delete a folder",
         [](FileSystem& fs, S r) {
             fs.RemoveFile(r + "/a/b");
             return "ok";
         }},
        {"delete under a file",
         [](FileSystem& fs, S r) {
             // This empty file stays in place for the later steps that need a file where a folder
             // is expected.
             fs.WriteFileDurable(r + "/a/k", Bytes{});
             fs.RemoveFile(r + "/a/k/x");
             return "ok";
         }},
        {"delete in a missing folder",
         [](FileSystem& fs, S r) {
             fs.RemoveFile(r + "/none/x");
             return "ok";
         }},
        {"flush a folder",
         [](FileSystem& fs, S r) {
             fs.SyncFolder(r + "/a/");
             return "ok";
         }},
        {"flush a missing folder",
         [](FileSystem& fs, S r) {
             fs.SyncFolder(r + "/none");
             return "ok";
         }},
        {"flush a file",
         [](FileSystem& fs, S r) {
             fs.SyncFolder(r + "/a/k");
             return "ok";
         }},
        {"make folders again",
         [](FileSystem& fs, S r) {
             fs.MakeFolders(r + "/a/b/");
             return Is(fs, r + "/a/b");
         }},
        {"make a folder under a file",
         [](FileSystem& fs, S r) {
             // Here the file stands in the middle of the path; in the next step it is the last
             // part.
             fs.MakeFolders(r + "/a/k/sub");
             return "ok";
         }},
        {"make a folder where a file is",
         [](FileSystem& fs, S r) {
             fs.MakeFolders(r + "/a/k");
             return "ok";
         }},
        {"move a folder",
         [](FileSystem& fs, S r) {
             // The file inside shows whether a folder takes its content along: z must then be
             // readable under the new name.
             fs.WriteFileDurable(r + "/a/b/z", Bytes{5});
             fs.MoveFile(r + "/a/b", r + "/c");
             return Is(fs, r + "/a/b") + Is(fs, r + "/c") + Read(fs, r + "/c/z");
         }},
        {"move a folder over a file",
         [](FileSystem& fs, S r) {
             fs.MoveFile(r + "/c", r + "/a/k");
             return "ok";
         }},
        {"move a folder over a full one",
         [](FileSystem& fs, S r) {
             // The folder e inside makes d non-empty, so d cannot simply be replaced. The same e
             // serves as the empty target in the last step.
             fs.MakeFolders(r + "/d/e");
             fs.MoveFile(r + "/c", r + "/d");
             return "ok";
         }},
        {"move a folder into itself",
         [](FileSystem& fs, S r) {
             // The target lies below the source, which would cut the folder off from the tree.
             fs.MoveFile(r + "/c", r + "/c/y");
             return "ok";
         }},
        {"move a folder over an empty one",
         [](FileSystem& fs, S r) {
             fs.MoveFile(r + "/c", r + "/d/e");
             return Is(fs, r + "/c") + Read(fs, r + "/d/e/z");
         }},
    };
    return steps;
}

TEST(IoFileSystem, MemoryAnswersAsTheDiskDoes) {
    // mkdtemp writes the final name into this array, so it must be writable and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/qv_fs_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string root = tmpl;
    MemoryFileSystem memory;
    // mkdtemp made the root on the disk only. Memory needs the same path, both to start from an
    // equal tree and because error texts are compared whole.
    memory.MakeFolders(root);
    int errors = 0;
    for (const Step& s : Script()) {
        SCOPED_TRACE(s.what);
        const std::string disk = Outcome([&] { return s.run(Disk(), root); });
        const std::string mem = Outcome([&] { return s.run(memory, root); });
        EXPECT_EQ(mem, disk);
        // Adds one for each step the disk refused. Without the minimum below, a script whose steps
        // all succeed would pass without comparing a single error.
        errors += disk.starts_with("error: ");
    }
    (void)std::system(("rm -rf '" + root + "'").c_str());
    EXPECT_GE(errors, 15) << "the script must try the failures too";
}

TEST(IoFileSystem, MemoryTreesAreSeparateAndStartEmpty) {
    MemoryFileSystem a, b;
    a.MakeFolders("/m");
    a.WriteFileDurable("/m/f", Bytes{1});
    EXPECT_TRUE(a.FileExists("/m/f"));
    EXPECT_FALSE(b.FolderExists("/m"));
    EXPECT_FALSE(Disk().FolderExists("/m")) << "nothing reached the disk";
    // The folder was made in the other tree only, and a write does not create its parent folder.
    EXPECT_THROW(b.WriteFileDurable("/m/f", Bytes{1}), FileError);
}

}  // namespace
}  // namespace qv::io
