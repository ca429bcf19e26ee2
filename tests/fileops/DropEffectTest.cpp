/*
 * Tests the pure decisions behind drag and drop. ChooseDropEffect picks copy, move, link or
 * nothing from the held keys, the folders and volumes involved, and what the source allows.
 * IsSingleProgram judges a dropped file by its first bytes. DragStarts decides when a mouse move
 * begins a drag. The last test covers the status texts shown after a drop.
 */
#include "fileops/DropEffect.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempDir.h"

namespace vellumar {
namespace {

using E = DropEffect;
// Offering every effect lets the first rows test keys and volumes alone.
const std::set<E> kAll{E::Copy, E::Move, E::Link};

TEST(DropEffectTest, ChoosesTheEffectFromKeysVolumesAndWhatTheSourceAllows) {
    struct Case {
        const char* what;
        bool shift, ctrl, sameFolder, sameVolume, program;
        std::set<E> allowed;
        E expected;
    };
    // The expected rules, read row by row: onto its own folder is nothing, even with Ctrl.
    // Otherwise the same volume moves and another volume copies. Ctrl copies, Shift moves, and
    // Shift+Ctrl links. A single program links unless Shift is held. An effect that is not offered
    // falls back to Copy, and a lone offered effect is taken whatever the keys.
    const Case cases[] = {
        {"onto the folder they came from", false, false, true, true, false, kAll, E::None},
        {"Ctrl onto their own folder", false, true, true, false, false, kAll, E::None},
        {"same volume", false, false, false, true, false, kAll, E::Move},
        {"other volume", false, false, false, false, false, kAll, E::Copy},
        {"Ctrl on the same volume", false, true, false, true, false, kAll, E::Copy},
        {"Shift across volumes", true, false, false, false, false, kAll, E::Move},
        {"Shift+Ctrl", true, true, false, true, false, kAll, E::Link},
        {"one program", false, false, false, true, true, kAll, E::Link},
        {"Shift beats one program", true, false, false, true, true, kAll, E::Move},
        {"Shift+Ctrl, link not offered",
         true,
         true,
         false,
         false,
         false,
         {E::Copy, E::Move},
         E::Copy},
        {"same volume, move not offered",
         false,
         false,
         false,
         true,
         false,
         {E::Copy, E::Link},
         E::Copy},
        {"only link offered", false, false, false, false, false, {E::Link}, E::Link},
        {"only move offered, Ctrl", false, true, false, false, false, {E::Move}, E::Move},
        {"nothing offered", false, false, false, false, false, {}, E::None},
    };
    for (const Case& c : cases) {
        DropSituation s;
        s.shift = c.shift;
        s.ctrl = c.ctrl;
        s.sameFolder = c.sameFolder;
        s.sameVolume = c.sameVolume;
        s.singleProgram = c.program;
        s.allowed = c.allowed;
        // The row's description is printed on failure.
        EXPECT_EQ(ChooseDropEffect(s), c.expected) << c.what;
    }
}

// Files copied from a FAT, exFAT or NTFS stick all carry the execute bit: only what the file
// begins with makes it a program.
TEST(DropEffectTest, TellsOneProgramByItsFirstBytesNotByItsExecuteBit) {
    testing::TempDir dir;
    struct Case {
        const char* name;
        std::string content;
        mode_t mode;
        bool program;
    };
    // The execute bit varies across the rows to show it decides nothing. A "#!" file with mode
    // 0644 counts, a text file with 0755 does not. "elf-like" holds only the first three bytes of
    // "tool" and does not count, and neither do "#" alone or an empty file.
    const Case cases[] = {
        {"tool",
         std::string("\x7F"
                     "ELF\x02\x01\x01",
                     7),
         0755, true},
        {"run.sh", "#!/bin/sh\necho hi\n", 0755, true},
        {"plain-script", "#!/usr/bin/env python3\n", 0644, true},
        {"book.txt", "Chapter 1\n", 0755, false},
        {"notes.txt", "Chapter 1\n", 0644, false},
        {"reader.desktop", "[Desktop Entry]\nType=Application\n", 0755, false},
        {"short", "#", 0755, false},
        {"empty", "", 0755, false},
        {"elf-like",
         "\x7F"
         "EL",
         0755, false},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Write(c.name, c.content).string();
        ::chmod(path.c_str(), c.mode);
        EXPECT_EQ(IsSingleProgram({path}), c.program) << c.name;
    }
    const std::string tool = (dir.Path() / "tool").string();
    const std::string text = (dir.Path() / "notes.txt").string();
    // Two paths are never a single program, even when one of them is.
    EXPECT_FALSE(IsSingleProgram({tool, text})) << "two files";
    EXPECT_FALSE(IsSingleProgram({dir.Path().string()})) << "a folder";
    const std::string fifo = (dir.Path() / "pipe").string();
    // Reading a FIFO with no writer would block, so the check must answer false for it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0755), 0);
    EXPECT_FALSE(IsSingleProgram({fifo})) << "a FIFO is never waited on";
}

TEST(DropEffectTest, StartsADragOnlyBeyondNinePixelsWithOneButtonOutsideArchives) {
    // 9 pixels along x does not start a drag and 10 does. -10 along y with only the other button
    // also starts one, so either axis and either sign count.
    EXPECT_FALSE(DragStarts(9, 0, true, false, false, true, false));
    EXPECT_TRUE(DragStarts(10, 0, true, false, false, true, false));
    EXPECT_TRUE(DragStarts(0, -10, false, true, false, true, false));
    EXPECT_FALSE(DragStarts(10, 0, true, true, false, true, false));    // both buttons
    EXPECT_FALSE(DragStarts(10, 0, true, false, true, true, false));    // a modifier held
    EXPECT_FALSE(DragStarts(10, 0, true, false, false, false, false));  // nothing selected
    EXPECT_FALSE(DragStarts(10, 0, true, false, false, true, true));    // inside an archive
}

TEST(DropEffectTest, StatusTexts) {
    // The count is inserted as given, with one "(s)" form for every number.
    EXPECT_EQ(DropDoneText(E::Move, 3), "3 file(s) were moved");
    EXPECT_EQ(DropDoneText(E::Copy, 1), "1 file(s) were copied");
    EXPECT_EQ(DropDoneText(E::Link, 2), "2 file(s) were linked");
    EXPECT_EQ(DragEndedText(E::Copy), "Copied successfully");
    EXPECT_EQ(DragEndedText(E::Move), "Moved successfully");
    EXPECT_EQ(DragEndedText(E::Link), "Linked successfully");
    EXPECT_EQ(DragEndedText(E::None), "Drop cancelled");
}

}  // namespace
}  // namespace vellumar
