// What every setout-cli command does with the files it is told to write:
// never over one of its inputs, never two outputs into one file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/formats/grid_file.h"
#include "core/formats/samples.h"
#include "core/tools/intersection_table.h"
#include "run_cli.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary, so the before/after comparisons catch any changed byte, line
// endings included.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A LandXML with one alignment and one profile, so landxml-import has something to write to both
// --out-alignment and --out-profile.
const char* const kLandXml = R"(<?xml version="1.0"?>
<LandXML version="1.2"><Alignments><Alignment name="主线"><CoordGeom>
  <Line><Start>0 0</Start><End>100 0</End></Line>
</CoordGeom>
<Profile><ProfAlign name="设计"><PVI>0 300</PVI><PVI>100 301</PVI></ProfAlign></Profile>
</Alignment></Alignments></LandXML>
)";

}  // namespace

// Each case names an output that is one of the command's inputs, or two outputs that are one file.
// The command must exit 1 with the matching message, leave every listed input byte-for-byte as it
// was, and create neither new.csv nor r.csv.
TEST(CliOutputs, AnOutputOverAnInputOrAnotherOutputIsRefused) {
    WorkDir dir{"outputs"};
    std::ofstream(dir.path("s.xml")) << kLandXml;
    setout::SaveGridFile(setout::SampleAlignment(), dir.path("A.csv"));
    setout::SaveGridFile(setout::SampleProfile(), dir.path("P.csv"));
    // The three rows of this table are what the jd cases read, either as j.csv or through
    // link.csv.
    setout::TextGrid jd = setout::EmptyIntersectionTable(3);
    jd.setRow(1, {"BP", "0", "0", "", "", "", "K1+000"});
    jd.setRow(2, {"JD1", "500", "0", "300", "60", "80", ""});
    jd.setRow(3, {"EP", "800", "400", "", "", "", ""});
    setout::SaveGridFile(jd, dir.path("j.csv"));
    // The symlink gives j.csv a second name, so the link.csv cases pass only if the refusal
    // compares the files themselves rather than the path strings.
    fs::create_symlink(dir.path("j.csv"), dir.path("link.csv"));
    std::ofstream(dir.path("pts.txt")) << "P1,0,0,0\n";
    // Wraps a path in single quotes so that it stays one argument on the command line.
    auto q = [&](const std::string& name) { return "'" + dir.path(name) + "'"; };

    struct Case {
        std::string args, error;
    };
    // Both messages are matched as substrings of the command's output, so surrounding text may
    // vary.
    const std::string overInput = "输出文件不能是输入文件";
    const std::string twoInOne = "两个输出文件不能是同一个文件";
    // The "./new.csv" case spells the same file as new.csv differently, e.g. "<dir>/./new.csv"
    // against "<dir>/new.csv", and must still be seen as one file.
    const Case cases[] = {
        {"landxml-import --file " + q("s.xml") + " --out-alignment " + q("s.xml"), overInput},
        {"landxml-import --file " + q("s.xml") + " --out-alignment " + q("new.csv") + " --out-profile " + q("s.xml"),
         overInput},
        {"landxml-import --file " + q("s.xml") + " --out-alignment " + q("A.csv") + " --out-profile " + q("A.csv"),
         twoInOne},
        {"landxml-import --file " + q("s.xml") + " --out-alignment " + q("new.csv") + " --out-profile " +
             q("./new.csv"),
         twoInOne},
        {"landxml-export --alignment " + q("A.csv") + " --out " + q("A.csv"), overInput},
        {"landxml-export --alignment " + q("A.csv") + " --profile " + q("P.csv") + " --out " + q("P.csv"), overInput},
        {"jd --file " + q("j.csv") + " --out-alignment " + q("j.csv"), overInput},
        {"jd --file " + q("j.csv") + " --out-alignment " + q("link.csv"), overInput},
        {"jd --file " + q("link.csv") + " --out-alignment " + q("j.csv"), overInput},
        {"tunnel-report --points " + q("pts.txt") + " --out " + q("r.csv") + " --plot " + q("r.csv"), twoInOne},
    };
    // Snapshotted once before the loop, so a change made by any case shows up in that case's own
    // check.
    const std::string files[] = {"s.xml", "A.csv", "P.csv", "j.csv"};
    std::map<std::string, std::string> before;
    for (const std::string& f : files) before[f] = Bytes(dir.path(f));
    for (const Case& c : cases) {
        CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.out.find(c.error), std::string::npos) << c.args << "\n" << r.out;
        for (const std::string& f : files) EXPECT_EQ(Bytes(dir.path(f)), before[f]) << f << " after " << c.args;
        // new.csv and r.csv are only ever named as outputs, so either one existing means a refused
        // command still wrote a file.
        EXPECT_FALSE(fs::exists(dir.path("new.csv"))) << c.args;
        EXPECT_FALSE(fs::exists(dir.path("r.csv"))) << c.args;
    }
    // Writing through link.csv, or replacing it, would have changed j.csv or turned the link into
    // a regular file.
    EXPECT_TRUE(fs::is_symlink(dir.path("link.csv")));
}

// Every workbook command, aimed at each target it cannot write, must exit 2 and name that target
// in its output.
TEST(CliOutputs, AWorkbookThatCannotBeWrittenIsAFileFault) {
    WorkDir dir{"outputs"};
    std::ofstream(dir.path("pts.txt")) << "P1,0,0\n";
    std::ofstream(dir.path("plain.txt")) << "x";
    fs::create_directories(dir.path("folder.csv"));
    const std::string commands[] = {
        "batch --spacing 0.01",
        "elevations --start 0 --end 3000 --step 0.01",
        "report --points '" + dir.path("pts.txt") + "'",
    };
    // Where each is told to write, and whether the file may grow no
    // larger than one block (a full disk).
    struct Target {
        std::string out;
        // When true, the command runs under a one-block file-size limit.
        bool full;
    };
    const Target targets[] = {
        {dir.path("folder.csv"), false},
        {dir.path("missing/out.csv"), false},
        {dir.path("plain.txt/out.xlsx"), false},
        {dir.path("full.csv"), true},
    };
    for (const std::string& command : commands)
        for (const Target& t : targets) {
            // rfind with position 0 is a prefix test, so this skips only the report command
            // against the full target.
            if (t.full && command.rfind("report", 0) == 0) continue;  // one point fits in a block
            const std::string line = std::string(SETOUT_CLI_PATH) + " " + command + " --out '" + t.out + "'";
            // With SIGXFSZ ignored, going past ulimit -f 1 makes the write fail with an error
            // instead of killing the process. exec runs the CLI in the limited subshell itself.
            // stderr is dropped, so the path must appear on stdout.
            CliRun r = t.full ? RunShell("(trap '' XFSZ; ulimit -f 1; exec " + line + ") 2>/dev/null")
                              : RunShell(line + " 2>/dev/null");
            // Status 2 is the file fault, as opposed to status 1 for the refusals in the previous
            // test.
            EXPECT_EQ(r.status, 2) << line << "\n" << r.out;
            EXPECT_NE(r.out.find(t.out), std::string::npos) << line << "\n" << r.out;
        }
    // The failed write must not have removed or replaced the directory it was aimed at.
    EXPECT_TRUE(fs::is_directory(dir.path("folder.csv")));
    // Nothing left behind: no output, no temporary file.
    std::set<std::string> left;
    // dir.path("") names the work directory itself. After all eleven runs (3 commands × 4 targets,
    // less the one skipped) only the three fixtures may remain, so a partly written full.csv and
    // any temporary sibling must be gone.
    for (const auto& entry : fs::directory_iterator(dir.path(""))) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"folder.csv", "plain.txt", "pts.txt"}));
}

// For each of four commands, a FIFO, a directory, a symlink to /dev/null and a read-only file are
// refused with status 2 and left intact. A writable regular file is then replaced and keeps its
// 0640 mode.
TEST(CliOutputs, OnlyAWritableRegularFileIsReplacedAndKeepsItsMode) {
    WorkDir dir{"outputs"};
    setout::SaveGridFile(setout::SampleAlignment(), dir.path("A.csv"));
    // Each command, and the extension its output takes.
    struct Command {
        std::string args, ext;
    };
    const Command commands[] = {
        {"batch --spacing 10", ".csv"},
        {"batch --spacing 10", ".xlsx"},
        {"profile-plot", ".svg"},
        {"landxml-export --alignment '" + dir.path("A.csv") + "'", ".xml"},
    };
    // Numbers each command's files so that no two commands share one, e.g. the first command
    // writes "<dir>/1fifo.csv" and "<dir>/1kept.csv".
    int n = 0;
    for (const Command& c : commands) {
        const std::string base = dir.path(std::to_string(++n));
        const std::string fifo = base + "fifo" + c.ext, folder = base + "folder" + c.ext;
        const std::string device = base + "null" + c.ext, readOnly = base + "ro" + c.ext;
        const std::string kept = base + "kept" + c.ext;
        // Opening a FIFO for writing with no reader blocks, so the refusal has to come before any
        // plain open or this test hangs.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        fs::create_directory(folder);
        // A character device reached through a link, so the check has to look past the symlink to
        // the file it names.
        fs::create_symlink("/dev/null", device);
        std::ofstream(readOnly) << "typed";
        // Mode 0444: nobody has a write bit.
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        for (const std::string& out : {fifo, folder, device, readOnly}) {
            CliRun r = RunCli(c.args + " --out '" + out + "'");
            EXPECT_EQ(r.status, 2) << c.args << " --out " << out << "\n" << r.out;
            // The path must appear inside the “ ” quotes the message puts around it, not merely
            // somewhere in the output.
            EXPECT_NE(r.out.find("“" + out + "”"), std::string::npos) << r.out;
        }
        // Zero-initialised; it is reused below for the kept file.
        struct stat st {};
        EXPECT_TRUE(::stat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << fifo;
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(Bytes(readOnly), "typed");

        // A file the user may write is replaced, with the mode it had.
        std::ofstream(kept) << "old";
        // A new file created under the common umask 022 would get 0644, so 0640 surviving shows
        // that the old mode was carried over.
        ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
        CliRun r = RunCli(c.args + " --out '" + kept + "'");
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.out;
        EXPECT_NE(Bytes(kept), "old") << kept;
        ASSERT_EQ(::stat(kept.c_str(), &st), 0);
        // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
        // sticky bits.
        EXPECT_EQ(st.st_mode & 07777, 0640u) << kept;
    }
}

// Each case has two outputs, one of them under a directory that does not exist. Whichever of the
// two comes first on the command line, the run exits 2 and the other output keeps its "old"
// content.
TEST(CliOutputs, AnOutputThatCannotBeWrittenLeavesTheOthersAsTheyWere) {
    WorkDir dir{"outputs"};
    std::ofstream(dir.path("s.xml")) << kLandXml;
    std::ofstream(dir.path("tunnel.txt")) << "T1,404481.28,598092.984,289.575\n";
    // The parent "missing" is never created; the cases append .csv or .svg to this path.
    const std::string missing = dir.path("missing/x");
    // The first output exists and must stay as it was when the second
    // cannot be written.
    struct Case {
        std::string args, first;
    };
    const Case cases[] = {
        {"landxml-import --file '" + dir.path("s.xml") + "' --out-alignment '" + dir.path("a.csv") +
             "' --out-profile '" + missing + ".csv'",
         "a.csv"},
        {"tunnel-report --points '" + dir.path("tunnel.txt") + "' --out '" + dir.path("t.csv") + "' --plot '" +
             missing + ".svg'",
         "t.csv"},
        {"tunnel-report --points '" + dir.path("tunnel.txt") + "' --out '" + missing + ".csv' --plot '" +
             dir.path("t.svg") + "'",
         "t.svg"},
    };
    for (const Case& c : cases) {
        // Pre-filled so the check can tell "untouched" from "rewritten with the same or empty
        // content".
        std::ofstream(dir.path(c.first)) << "old";
        CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_EQ(Bytes(dir.path(c.first)), "old") << c.args;
    }
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path(""))) left.insert(entry.path().filename().string());
    // a.csv, t.csv and t.svg exist only because the loop wrote "old" into them, so this set shows
    // the runs left no other file and no temporary file.
    EXPECT_EQ(left, (std::set<std::string>{"s.xml", "tunnel.txt", "a.csv", "t.csv", "t.svg"}));
}
