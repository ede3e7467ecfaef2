/*
 * Checks typed registry access over a store in memory and over one that keeps its data in files.
 * The store holds the keys and values, while a Registry holds only its chosen root and open key,
 * so several can work on one store. The usual order is to set the root, open a key and then read
 * or write values. A read that fails throws a RegistryError unless a default was passed, and the
 * tests compare its number.
 */
#include "core/FileRegistryStore.h"
#include "core/Registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using app::Registry;
using app::RegistryRoot;

namespace {

// Zero means that nothing was thrown. Only RegistryError is caught here; another kind of exception
// passes through and fails the test.
int errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const app::RegistryError& e) {
        return e.number();
    }
    return 0;
}

// Each test gets a new store and starts with Software\Test open and filled with values of
// different types, so changes in one test cannot reach the next.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        reg.setRootKey(RegistryRoot::CurrentUser);
        ASSERT_TRUE(reg.OpenKey("Software\\Test", true));
        reg.WriteString("Text", "hello");
        reg.WriteExpandString("Expand", "%HOME%\\x");
        // 70000 lies above 32767, the largest 16-bit value, so ReadLong returns it while
        // ReadInteger must report an overflow.
        reg.WriteLong("Big", 70000);
        reg.WriteLong("Two", 2);
        reg.WriteInteger("Small", -5);
        reg.WriteBool("On", true);
        reg.WriteSingle("Four", 1.5f);
        reg.WriteDouble("Eight", 2.25);
        reg.WriteString("ab", "ab");
        reg.WriteString("Long text", "longer than four");
    }

    // The store has to stay declared before reg: members are built in this order and destroyed in
    // reverse, and reg is built on the store.
    app::MemoryRegistryStore store;
    Registry reg{store};
};

}  // namespace

TEST_F(RegistryTest, TypedReadsGiveValuesDefaultsOrErrors) {
    EXPECT_EQ(reg.ReadString("Text"), "hello");
    EXPECT_EQ(reg.ReadString("Expand"), "%HOME%\\x");  // not expanded
    EXPECT_EQ(reg.ReadLong("Big"), 70000);
    EXPECT_EQ(reg.ReadInteger("Small"), -5);
    EXPECT_TRUE(reg.ReadBool("On"));
    EXPECT_FALSE(reg.ReadBool("Two"));  // only 1 is true
    EXPECT_FLOAT_EQ(reg.ReadSingle("Four"), 1.5f);
    EXPECT_DOUBLE_EQ(reg.ReadDouble("Eight"), 2.25);
    EXPECT_EQ(reg.ReadString("Missing", QString()), "");
    // The default also stands in for a value of the wrong type, not only for a missing one:
    // "hello" read as a number gives 7.
    EXPECT_EQ(reg.ReadLong("Text", 7), 7);

    using namespace app::RegistryErrorNumber;
    // KeyNotExists does not prove that a value is missing: ReadLong reports it for the long text
    // too, while ReadInteger reports InvalidDataType for "ab". Floating-point reads need the exact
    // size, so a stored single is not widened to a double.
    const struct { const char* what; std::function<void()> read; int error; } cases[] = {
        {"missing text", [&] { reg.ReadString("Missing"); }, KeyNotExists},
        {"number as text", [&] { reg.ReadString("Big"); }, InvalidDataType},
        {"70000 as 16 bits", [&] { reg.ReadInteger("Big"); }, Overflow},
        {"short text as number", [&] { reg.ReadInteger("ab"); }, InvalidDataType},
        {"long text as number", [&] { reg.ReadLong("Long text"); }, KeyNotExists},
        {"4 bytes as double", [&] { reg.ReadDouble("Four"); }, InvalidDataType},
        {"8 bytes as single", [&] { reg.ReadSingle("Eight"); }, InvalidDataType},
        {"missing size", [&] { reg.GetDataSize("Missing"); }, KeyNotExists},
        {"size of a number", [&] { reg.GetDataSize("Big"); }, InvalidDataType},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.read), c.error) << c.what;
}

TEST_F(RegistryTest, DataTypesAndSizes) {
    // A missing value has type 0 and raises nothing here, although GetDataSize throws for it.
    const struct { const char* name; int type; } cases[] = {
        {"Text", 1}, {"Expand", 2}, {"Big", 3}, {"Four", 4}, {"Eight", 5}, {"Missing", 0}};
    for (const auto& c : cases) EXPECT_EQ(reg.GetDataType(c.name), c.type) << c.name;
    EXPECT_EQ(reg.GetDataSize("Eight"), 8);
    reg.WriteBinaryData("Blob", QByteArray("\x01\x02\x03", 3));
    QByteArray bytes;
    // The caller states the size, and it must match the stored one: 3 works for this blob, 4
    // raises InvalidDataType.
    reg.ReadBinaryData("Blob", bytes, 3);
    EXPECT_EQ(bytes, QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(errorOf([&] { reg.ReadBinaryData("Blob", bytes, 4); }),
              app::RegistryErrorNumber::InvalidDataType);
    EXPECT_TRUE(reg.DeleteValue("Blob"));
    EXPECT_FALSE(reg.ValueExists("Blob"));
}

TEST_F(RegistryTest, CurrentKeyAndOpenKeys) {
    // The second Registry shares the store but not the root or the open key of reg, so it starts
    // with no current key and still finds the values SetUp wrote.
    Registry fresh(store);
    EXPECT_EQ(fresh.CurrentKey(), "");
    fresh.setRootKey(RegistryRoot::CurrentUser);
    EXPECT_FALSE(fresh.OpenKeyReadOnly("Software\\Missing"));
    EXPECT_EQ(fresh.CurrentKey(), "HKEY_CURRENT_USER\\Software\\Missing");  // also after a failed open
    EXPECT_FALSE(fresh.ValueExists("Text"));  // no key is open
    EXPECT_TRUE(fresh.OpenKeyReadOnly("software\\TEST"));
    EXPECT_EQ(fresh.ReadString("text"), "hello");  // names match without regard to case
    fresh.WriteString("Text", "changed");           // a read-only key takes no writes
    EXPECT_EQ(fresh.ReadString("Text"), "hello");
    fresh.CloseKey();
    EXPECT_EQ(fresh.CurrentKey(), "");

    fresh.setRootKey(RegistryRoot::LocalMachine);
    // SetUp made this key under CurrentUser, and each root has a tree of its own.
    EXPECT_FALSE(fresh.KeyExists("Software\\Test"));  // another root
    EXPECT_TRUE(fresh.CreateKey("Software\\Other"));
    EXPECT_TRUE(fresh.KeyExists("Software\\Other"));
}

TEST_F(RegistryTest, KeyListsAndTreeDeletion) {
    for (const char* sub : {"Zeta", "alpha", "Mid", "alpha\\Deep", "alpha\\Deep\\Deeper"})
        reg.CreateKey(QString("Software\\Test\\") + sub);
    QStringList names{"untouched"};
    // The -1 and the "untouched" entry are there to show whether the call really sets its results.
    std::int32_t count = -1;
    reg.GetKeyNames(names, count);
    // Only direct children count, so Deep and Deeper are left out. The order ignores case;
    // otherwise "alpha" would come after "Zeta".
    EXPECT_EQ(count, 3);
    EXPECT_EQ(names, (QStringList{"alpha", "Mid", "Zeta"}));

    ASSERT_TRUE(reg.OpenKey("Software\\Test\\Mid", false));
    names = {"untouched"};
    reg.GetKeyNames(names, count);
    EXPECT_EQ(count, 0);
    // With no subkeys the count is set to 0 but the list keeps its old contents, so callers must
    // go by the count.
    EXPECT_EQ(names, QStringList{"untouched"});
    reg.GetValueNames(names, count);
    EXPECT_EQ(count, 0);

    // The path starts at the root, not at the open key, which is Mid at this point. Deleting takes
    // all levels below along, and a second try returns false.
    EXPECT_TRUE(reg.DeleteKey("Software\\Test\\alpha"));
    EXPECT_FALSE(reg.KeyExists("Software\\Test\\alpha\\Deep\\Deeper"));
    EXPECT_FALSE(reg.KeyExists("Software\\Test\\alpha"));
    EXPECT_TRUE(reg.KeyExists("Software\\Test\\Zeta"));
    EXPECT_FALSE(reg.DeleteKey("Software\\Test\\alpha"));
}

TEST(FileRegistryStore, KeepsItsRootsInFilesAcrossInstances) {
    QTemporaryDir dir;
    {
        // This store and its Registry end with the block, so whatever the second store finds can
        // only have come from disk.
        app::FileRegistryStore store = app::FileRegistryStore::forDataFolders(dir.path(), dir.filePath("u"));
        Registry reg(store);
        reg.setRootKey(RegistryRoot::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("Software\\Dravex\\VTN", true));
        reg.WriteString("DBFileName", "/data/vtn.mdb");
        reg.WriteLong("COMPort", 3);
        reg.setRootKey(RegistryRoot::ClassesRoot);  // no file: memory only
        reg.CreateKey("Transient");
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("Registry.json")));
    app::FileRegistryStore again = app::FileRegistryStore::forDataFolders(dir.path(), dir.filePath("u"));
    Registry reg(again);
    reg.setRootKey(RegistryRoot::LocalMachine);
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Dravex\\VTN"));
    EXPECT_EQ(reg.ReadString("DBFileName"), "/data/vtn.mdb");
    // A value written with WriteLong can be read as an integer as long as it fits into 16 bits.
    EXPECT_EQ(reg.ReadInteger("COMPort"), 3);
    reg.setRootKey(RegistryRoot::ClassesRoot);
    EXPECT_FALSE(reg.KeyExists("Transient"));

    QFile damaged(dir.filePath("Registry.json"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{ not json");
    // Closing flushes the bytes, so the next store really meets the broken text.
    damaged.close();
    // A file that cannot be parsed gives a store without keys instead of an exception.
    app::FileRegistryStore fromJunk = app::FileRegistryStore::forDataFolders(dir.path(), QString());
    EXPECT_FALSE(fromJunk.keyExists(RegistryRoot::LocalMachine, "Software"));
}
