/*
 * Drives CLogger against files in a temporary folder and against captured standard output. Open
 * writes the page head and decides whether a file is in use; each write then goes to the console
 * and, if a file is open, to that file as well. A failed open or head write must leave the console
 * working and be reported there just once.
 */
#include "core/Logger.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"

using QVX::CLogger;

TEST(Logger, FileHasHeadAndStyledLines) {
    TempDir dir;
    auto path = (dir.Path() / "log.html").string();
    {
        CLogger log;
        ASSERT_TRUE(log.Open(path));
        // Markup in a message reaches the file unescaped, as the expected text shows.
        log.Write("plain <b>");
        log.WriteInfo("info");
        log.WriteError("bad");
        log.WriteSuccess("ok");
        log.WriteRaw("raw text");
        // Flushed per line: the file is complete before the logger closes.
        EXPECT_EQ(ReadWholeFile(path),
                  "<html><head><title>Zenthra - Log File</title><style TYPE='text/css'>\r\n"
                  ".normal{color: #000000; font-size: 16px;} \r\n"
                  ".info{color: #014e9b; font-size: 16px;} \r\n"
                  ".error{color: #9b2201; font-size: 18px; font-weight: bold;} \r\n"
                  ".success{color: #327e04; font-size: 18px; font-weight: bold;} \r\n"
                  "</style></head><body>\r\n"
                  "<div class='normal'>\tplain <b></div>\r\n"
                  "<div class='info'>Info:\tinfo</div>\r\n"
                  "<div class='error'>Error:\tbad</div>\r\n"
                  "<div class='success'>Success:\tok</div>\r\n"
                  "raw text\r\n");
    }
}

TEST(Logger, ReopenMovesLaterLinesToTheNewFile) {
    TempDir dir;
    auto first = (dir.Path() / "log.html").string();
    auto second = (dir.Path() / "log.txt").string();
    CLogger log;
    ASSERT_TRUE(log.Open(first));
    log.Write("one");
    // Opened without closing the first log; the switch itself has to redirect later lines.
    ASSERT_TRUE(log.Open(second));
    log.Write("two");
    EXPECT_NE(ReadWholeFile(first).find("one"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(first).find("two"), std::string::npos);
    EXPECT_NE(ReadWholeFile(second).find("two"), std::string::npos);
}

TEST(Logger, ConsoleOnlyWithoutFileAndErrorPrefix) {
    TempDir dir;
    CLogger log;
    EXPECT_FALSE(log.Open((dir.Path() / "no/such/folder/log.html").string()));
    // Capturing starts after the failed Open, so the complaint about the path stays out of the
    // expected output.
    testing::internal::CaptureStdout();
    log.WriteError("M");
    log.Write("plain");
    // The console marks errors with "ERROR: ", while the file uses "Error:" and a tab; plain lines
    // get no prefix.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: M\nplain\n");
}

TEST(Logger, AFolderInTheLogsPlaceIsSaidOnceOnTheConsole) {
    TempDir dir;
    const std::string path = (dir.Path() / "log.html").string();
    // A directory of that name makes opening the path for writing fail, whatever rights the user
    // has.
    std::filesystem::create_directory(path);
    CLogger log;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(log.Open(path));
    // Fails again for the same reason but must add no second message; the comparison below would
    // show the repeat.
    EXPECT_FALSE(log.Open(path));
    log.Write("still on the console");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: the log cannot be opened as " + path +
                  ": Is a directory; messages go to the console only\nstill on the console\n");
}

TEST(Logger, AFullDiskIsSaidOnceAndTheConsoleGoesOn) {
    // Linux provides this device, on which every write fails for lack of space; elsewhere the test
    // is skipped.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    CLogger log;
    testing::internal::CaptureStdout();
    // The file opens, but its head finds no room.
    EXPECT_FALSE(log.Open("/dev/full"));
    log.Write("one");
    log.Write("two");
    // A failed write of the head must also drop the file, so that later lines do not try it again.
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: the log /dev/full cannot be written: No space left on device; messages go to the console "
              "only\none\ntwo\n");
}
