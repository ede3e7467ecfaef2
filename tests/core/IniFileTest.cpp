/*
 * Drives IniFile and ReadIniValue against real files in a temporary folder and compares both the
 * values read back and the exact bytes left on disk. The fixture's read and write helpers build a
 * new IniFile for each access, so a value can pass from one to the other through the file alone.
 * Most tests set up bytes with writeRaw, act through the class and check the outcome with readRaw.
 * The tests of refused writes near the end run the write in a child process as an ordinary user,
 * since file rights do not hold back a privileged one.
 */
#include "core/IniFile.h"

#include "tests/support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using app::IniFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath("Settings.ini"); }

    // WriteOnly truncates, so the bytes given become the whole file; the QFile closes on return,
    // before an IniFile opens the path. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void writeRaw(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives an empty array when the file cannot be opened, so a missing file and an empty one look
    // the same here.
    QByteArray readRaw() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The key is set before a caller adds a default, because setKey empties the default. Without a
    // key the object serves for calls on a whole section or on the section list.
    IniFile at(const QString& section, const QString& key = {}) const {
        IniFile ini;
        ini.setPath(path());
        ini.setSection(section);
        ini.setKey(key);
        return ini;
    }
    QString read(const QString& section, const QString& key, const QString& fallback = {}) const {
        IniFile ini = at(section, key);
        ini.setDefault(fallback);
        return ini.Value();
    }
    void write(const QString& section, const QString& key, const QString& value) {
        IniFile ini = at(section, key);
        ini.setValue(value);
        ASSERT_TRUE(ini.Success());
    }

    // Each test gets its own fixture object and thereby its own folder, which is removed with it,
    // so no settings carry over between tests.
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(IniFileTest, ReadGivesDefaultAndSuccessByWhatTheFileHolds) {
    writeRaw("[Main]\nFull=text\nEmpty=\n");
    const struct {
        const char* section;
        const char* key;
        const char* fallback;
        const char* value;
        bool success;
    } cases[] = {
        {"Main", "Missing", "", "", false},         {"Main", "Missing", "4", "4", true},
        {"Other", "Full", "", "", false},           {"Main", "Empty", "", "", false},
        {"Main", "Empty", "dflt", "dflt", false},   {"Main", "Full", "", "text", true},
        {"Main", "Full", "dflt", "text", true},     {"MAIN", "full", "", "text", true},
    };
    // Success does not simply mean that some text came back: the absent key with default "4" gives
    // "4" and true, while the key stored empty with default "dflt" gives "dflt" and false. The
    // last row shows that section and key match without regard to case.
    for (const auto& c : cases) {
        IniFile ini = at(c.section, c.key);
        ini.setDefault(c.fallback);
        EXPECT_EQ(ini.Value(), QString(c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(ini.Success(), c.success) << c.section << "/" << c.key;
    }

    IniFile missingFile;
    missingFile.setPath(dir_.filePath("absent.ini"));
    missingFile.setSection("Main");
    missingFile.setKey("Full");
    missingFile.setDefault("x");
    EXPECT_EQ(missingFile.Value(), "x");
    // The return code is the length of the text handed back, 1 for "x", even when that text is the
    // default.
    EXPECT_EQ(missingFile.LastReturnCode(), 1);
}

TEST_F(IniFileTest, SettingKeyEmptiesTheDefault) {
    IniFile ini;
    ini.setPath(path());
    ini.setSection("Main");
    ini.setDefault("4");
    // The order is the point: setKey drops the "4" set just before it, so the absent file yields
    // an empty text and no success. A default has to follow the key it belongs to.
    ini.setKey("MaxMeasures");
    EXPECT_EQ(ini.Default(), "");
    EXPECT_EQ(ini.Value(), "");
    EXPECT_FALSE(ini.Success());
}

TEST_F(IniFileTest, WritesKeepOtherLinesAndTheirOrder) {
    const QByteArray original =
        "; written by hand\n"
        "[Main]\n"
        "Zeta=1\n"
        "\n"
        "# a note\n"
        "Alpha=2\n"
        "junk line without equals\n"
        "[Device]\n"
        "Settings=115200,n,8,1\n";
    writeRaw(original);

    write("main", "ALPHA", "20");       // replaced in place, original spelling kept
    write("Main", "Beta", "3");         // added after the last key of the section
    write("Device", "Port", "");        // an empty text stores the key
    write("Practice Info", "Doctor Name", "Dr. Who");  // a new section at the end

    // Compared byte for byte: comments, the blank line and the line without "=" stay where they
    // were. That last line does not count as a key, so Beta lands ahead of it, right below Alpha.
    EXPECT_EQ(readRaw(),
              "; written by hand\n"
              "[Main]\n"
              "Zeta=1\n"
              "\n"
              "# a note\n"
              "Alpha=20\n"
              "Beta=3\n"
              "junk line without equals\n"
              "[Device]\n"
              "Settings=115200,n,8,1\n"
              "Port=\n"
              "[Practice Info]\n"
              "Doctor Name=Dr. Who\n");
    EXPECT_EQ(read("Device", "Settings"), "115200,n,8,1");
}

TEST_F(IniFileTest, CrLfFileWithOddCaseAndBlanksIsReadAndKeepsItsLineEnds) {
    writeRaw("[ main ]\r\n  dbFileName =  /data/vtn.mdb  \r\nmaxmeasures=3\r\nblanks=   \r\n");
    EXPECT_EQ(read("Main", "DBFileName"), "/data/vtn.mdb");
    EXPECT_EQ(read("Main", "Blanks", "4"), "4") << "blanks alone are no value";
    EXPECT_EQ(read("MAIN", "MaxMeasures"), "3");
    // Blanks around the names asked for are ignored, just as they are around the names in the
    // file.
    EXPECT_EQ(read(" Main ", " maxMeasures "), "3");
    write(" Main", "MaxMeasures ", "2");
    // Only the digit changes; the replaced line keeps its spelling and its CR LF, and the blanks
    // in the other lines are not tidied up.
    EXPECT_EQ(readRaw(), "[ main ]\r\n  dbFileName =  /data/vtn.mdb  \r\nmaxmeasures=2\r\nblanks=   \r\n");
}

// A value of blanks alone is no value, so the default applies, unless the
// reader keeps it as typed; either way it reads the same after the file was
// written again, whatever carriage returns stood before its line end.
TEST_F(IniFileTest, BlanksAloneAreNoValueUnlessKeptAndReadTheSameAfterARewrite) {
    const struct {
        const char* file;
        const char* empty;  // read with the default "d"
        // What BlankValue::Kept gives. Carriage returns before the line end are never part of it,
        // and blanks around real text go even here: "  x  " reads as "x".
        const char* kept;
    } cases[] = {
        {"[Main]\nk=   \n", "d", "   "},
        {"[Main]\nk = \t \n", "d", " \t "},
        {"[Main]\nk=\n", "d", ""},
        {"[Main]\nk= \r\r\n", "d", " "},
        {"[Main]\r\nk= \r\r\n", "d", " "},
        {"[Main]\nk=  x  \r\r\n", "x", "x"},
    };
    for (const auto& c : cases) {
        // PrintToString shows the control characters as escapes, so the carriage returns can be
        // seen in a failure message.
        SCOPED_TRACE(testing::PrintToString(std::string(c.file)));
        writeRaw(c.file);
        QString asWritten;
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "as written by hand" : "after a write of another key");
            EXPECT_EQ(read("Main", "k", "d").toStdString(), c.empty);
            IniFile kept = at("Main", "k");
            kept.setBlankValue(app::BlankValue::Kept);
            kept.setDefault("d");
            // An empty text is no value even when blanks are kept, so the default still applies to
            // "k=", while the ReadIniValue call below gives the empty text itself.
            EXPECT_EQ(kept.Value().toStdString(), *c.kept ? c.kept : "d");
            const QString value = app::ReadIniValue(path(), "Main", "k", {}, app::BlankValue::Kept);
            EXPECT_EQ(value.toStdString(), c.kept);
            if (pass == 0) asWritten = value;
            else EXPECT_EQ(value.toStdString(), asWritten.toStdString()) << "the rewrite changed the value";
            // Writing a neighbouring key sends k through a rewrite without touching it; the second
            // pass then reads the result.
            write("Main", "other", "1");
        }
    }
}

TEST_F(IniFileTest, WriteCreatesFileSectionAndKeyAndOthersSeeItAtOnce) {
    IniFile writer = at("Upgrade", "Done");
    IniFile reader = at("Upgrade", "Done");
    // No file exists yet at this point; that is no value, not an error that would spoil the later
    // reads.
    EXPECT_EQ(reader.Value(), "");
    writer.setValue("1");
    EXPECT_TRUE(writer.Success());
    EXPECT_EQ(reader.Value(), "1");  // no cache in either object
    writer.setValue("0");
    EXPECT_EQ(reader.Value(), "0");
    EXPECT_EQ(readRaw(), "[Upgrade]\nDone=0\n");
}

TEST_F(IniFileTest, WrittenTextLosesNulsAndLineBreaks) {
    write("Practice Info", "Doctor Name", QString("D") + QChar(0) + "r" + QChar(0) + QChar(0) + "X");
    EXPECT_EQ(read("Practice Info", "Doctor Name"), "DrX");
    // A line break must not smuggle a key of its own into the file.
    write("Practice Info", "Practice Name", "Clinic\n[Main]\r\nDBFileName=/tmp/evil");
    EXPECT_EQ(read("Main", "DBFileName"), "");
    // Each line break character becomes one blank, so "\n" leaves one and "\r\n" leaves two. NULs,
    // in contrast, vanish without a blank in their place.
    EXPECT_EQ(read("Practice Info", "Practice Name"), "Clinic [Main]  DBFileName=/tmp/evil");
}

TEST_F(IniFileTest, LongValuesReadBackAsTheirFirst2047Characters) {
    const QString text = QString(3000, 'v');
    write("Main", "Long", text);
    IniFile ini = at("Main", "Long");
    EXPECT_EQ(ini.Value(), text.left(2047));
    // Counts the characters handed back, not the 3000 that were written.
    EXPECT_EQ(ini.LastReturnCode(), 2047);
}

TEST_F(IniFileTest, TextIsUtf8WithLatin1ForOtherFiles) {
    write("Practice Info", "Doctor Name", QString::fromUtf8("Dr. Müller 東京"));
    EXPECT_EQ(read("Practice Info", "Doctor Name"), QString::fromUtf8("Dr. Müller 東京"));
    // Looks at the bytes themselves, as a matching read alone would also pass if both directions
    // shared another encoding.
    EXPECT_TRUE(readRaw().contains("M\xc3\xbcller"));

    writeRaw("[Practice Info]\nDoctor Name=Dr. M\xfcller\n");  // Latin-1 bytes
    // The single byte FC is not valid UTF-8, which is what makes the reader take the text as
    // Latin-1.
    EXPECT_EQ(read("Practice Info", "Doctor Name"), QString::fromUtf8("Dr. Müller"));
}

TEST_F(IniFileTest, EnumerationFollowsFileOrder) {
    writeRaw("[PlotOptions]\nb=1\na=2\n[Empty]\n; only a comment\n[Other]\nx=1\n[plotoptions]\nc=3\n");
    // Stale contents show that the calls replace the list and the count and do not add to them.
    QStringList names{"stale"};
    std::int32_t count = -1;

    at("PlotOptions").EnumerateKey(names, count);
    EXPECT_EQ(count, 2);
    // The later [plotoptions] is the same name in another case: its key c is not listed, and the
    // section list below names the section once.
    EXPECT_EQ(names, (QStringList{"b", "a"}));

    at("Missing").EnumerateKey(names, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.isEmpty());

    at("").EnumerateSection(names, count);
    EXPECT_EQ(names, (QStringList{"PlotOptions", "Empty", "Other"}));
    EXPECT_EQ(count, 3);

    EXPECT_TRUE(at("plotoptions").SectionExists());
    // A section counts as existing only if it holds a key; a header followed by a comment is not
    // enough, although EnumerateSection lists it.
    EXPECT_FALSE(at("Empty").SectionExists());
    EXPECT_FALSE(at("Missing").SectionExists());
}

TEST_F(IniFileTest, KeyListsKeepOnlyNamesThatFitWhole) {
    QByteArray text = "[Big]\n";
    for (int i = 0; i < 200; ++i)
        text += QByteArray::number(1000 + i) + QByteArray(95, 'k') + "=1\n";  // 99 characters
    writeRaw(text);
    QStringList names;
    std::int32_t count = 0;
    at("Big").EnumerateKey(names, count);
    EXPECT_EQ(count, 163);  // 163 * (99 + 1) fits into 16383, one more does not
    EXPECT_EQ(names.size(), 163);
    // Names count up from 1000, so the 163rd starts with 1162. The list ends on a whole name.
    EXPECT_TRUE(names.last().startsWith("1162"));
}

TEST_F(IniFileTest, DeleteKeyAndDeleteSection) {
    writeRaw("[A]\nx=1\ny=2\n[B]\nz=3\n; about C\n[C]\nw=4\n");
    IniFile ini = at("a", "X");
    ini.DeleteKey();
    EXPECT_TRUE(ini.Success());
    ini.setSection("B");
    ini.DeleteSection();
    EXPECT_TRUE(ini.Success());
    // The comment "; about C" goes too, since a section reaches up to the next header. DeleteKey
    // takes just the line of its key.
    EXPECT_EQ(readRaw(), "[A]\ny=2\n[C]\nw=4\n");

    ini.setSection("Missing");
    ini.DeleteSection();  // nothing to delete is no failure and writes nothing
    EXPECT_TRUE(ini.Success());
    EXPECT_EQ(read("C", "w"), "4");
}

TEST_F(IniFileTest, WritesKeepTheFileModeAndLeaveNoStrayFiles) {
    writeRaw("[Main]\nA=1\n");
    // Qt reports the owner's rights twice, as Owner and as User, so both sets are needed for the
    // mode to compare equal below.
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                      QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(path(), mode));
    write("Main", "A", "2");
    EXPECT_EQ(QFile::permissions(path()), mode);
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would show
    // up.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Settings.ini"});

    // A new file follows the process's file-creation mask, so a group-shared
    // folder gives every user of the group a writable "Settings.ini".
    const mode_t oldMask = ::umask(002);
    IniFile fresh;
    fresh.setPath(dir_.filePath("Shared.ini"));
    fresh.setSection("Main");
    fresh.setKey("A");
    // The file must be created while the changed mask is in force: 0666 less 002 leaves 0664,
    // writable for the group but not for others.
    fresh.setValue("1");
    ::umask(oldMask);
    EXPECT_TRUE(QFile::permissions(dir_.filePath("Shared.ini")) & QFileDevice::WriteGroup);
    EXPECT_FALSE(QFile::permissions(dir_.filePath("Shared.ini")) & QFileDevice::WriteOther);
}

TEST_F(IniFileTest, AWriteThatCannotReachTheFileReportsFailure) {
    IniFile ini;
    ini.setPath(dir_.filePath("no-such-folder/Settings.ini"));
    ini.setSection("Main");
    ini.setKey("A");
    ini.setValue("1");
    EXPECT_FALSE(ini.Success());
    ini.DeleteKey();  // nothing there to delete
    EXPECT_TRUE(ini.Success());

    // Without a section and a key there is no place to store the value: the write fails and does
    // not even create the file.
    IniFile unset;
    unset.setPath(path());
    unset.setValue("1");
    EXPECT_FALSE(unset.Success());
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, DamagedFilesReadAsDefaultsWithoutCrashing) {
    QByteArray junk;
    // 37 and 256 share no factor, so each byte value occurs, 16 times over, NULs and line breaks
    // included.
    for (int i = 0; i < 4096; ++i) junk += char((i * 37) % 256);
    writeRaw(junk);
    EXPECT_EQ(read("Main", "MaxMeasures", "4"), "4");

    QByteArray huge = "[Main]\nLong=" + QByteArray(10 * 1024 * 1024, 'x') + "\nMaxMeasures=2\n";
    writeRaw(huge);
    EXPECT_EQ(read("Main", "MaxMeasures", "4"), "2");
    EXPECT_EQ(read("Main", "Long").size(), 2047);
    write("Main", "MaxMeasures", "3");
    EXPECT_EQ(read("Main", "MaxMeasures"), "3");
    // One digit replaced another, so an equal size shows that the long value was written back
    // whole; the cut to 2047 characters applies to reading only.
    EXPECT_EQ(readRaw().size(), huge.size());
}

namespace {
// One settings write in a child process whose files may grow to at most
// `limit` bytes (a full disk as far as the write can tell), as an ordinary
// user; whether the write reported success. The old file is the parent's to check.
bool writeInChild(const QString& path, rlim_t limit, const QString& value) {
    // The limit binds the child alone, so the parent can still write its files. Exit code 0 stands
    // for success, and any other result counts as not written.
    return testing_support::RunInChild(
               [&] {
                   IniFile ini;
                   ini.setPath(path);
                   ini.setSection("Backups");
                   ini.setKey("0003");
                   ini.setValue(value);
                   return ini.Success() ? 0 : 1;
               },
               {.fileSize = limit, .ordinaryUser = true}) == 0;
}
}  // namespace

TEST_F(IniFileTest, AWriteThatDoesNotFitLeavesTheOldFileWholeAndReportsFailure) {
    // These 31 bytes and 40 lines of 26 make 1071. Replacing a 20-character path by 600 characters
    // needs at least 1651 bytes, well above the 1071 + 64 = 1135 the child may write.
    QByteArray old = "[Main]\nMaxMeasures=4\n[Backups]\n";
    for (int i = 1; i <= 40; ++i) old += QByteArray("000") + QByteArray::number(i % 10) + "=/backup/vtn_2024.mdb\n";
    const struct { const char* what; bool readOnlyFolder; } cases[] = {
        {"folder takes new files", false},
        {"folder refuses new files: rewritten in place", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeRaw(old);
        testing_support::HandToOrdinaryUser(dir_.path());
        // Without the write right on the folder no file can be created beside the old one or
        // renamed over it, so only a rewrite in place is left.
        if (c.readOnlyFolder) QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // A little more than the old file may be written: the new text is larger.
        const bool written = writeInChild(path(), old.size() + 64, QString(600, 'x'));
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(written);
        EXPECT_EQ(readRaw(), old);
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Settings.ini"});
        // The same write without the limit goes through.
        if (c.readOnlyFolder) QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Shows that the refusal above came from the size limit and not from the rights on the
        // folder.
        EXPECT_TRUE(writeInChild(path(), RLIM_INFINITY, QString(600, 'x')));
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(read("Backups", "0003"), QString(600, 'x'));
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Settings.ini"});
    }
}

TEST_F(IniFileTest, AReadOnlyFileIsNeitherReplacedNorRewritten) {
    writeRaw("[Main]\nA=1\n");
    testing_support::HandToOrdinaryUser(dir_.path());
    // The folder stays writable, so putting a new file in place of this one would be possible; the
    // write has to respect the file's own rights.
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const int failures = testing_support::RunInChild(
        [&] {
            IniFile ini = at("Main", "A");
            ini.setValue("2");
            const int valueFailed = ini.Success() ? 0 : 1;
            ini.DeleteKey();
            // The exit code counts the refused calls, so 2 means that both setValue and DeleteKey
            // reported failure.
            return valueFailed + (ini.Success() ? 0 : 1);
        },
        {.ordinaryUser = true});
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(readRaw(), "[Main]\nA=1\n");
}
