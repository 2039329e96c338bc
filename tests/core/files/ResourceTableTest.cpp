/*
 * Looks up files built into the program by name and compares them with the same files on disk. A
 * lookup result converts to bool to say whether the name was found, which is separate from its
 * size, as an empty file is found too. Names match exactly, including case and folder.
 */
#include "core/files/ResourceTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// Declared outside the test namespace because the function is global; inside it, this would name a
// different function.
const kem::core::SResourceTable& testResources();

namespace resourcetabletest
{
namespace
{
std::string fileBytes(const std::string& name)
{
    // Binary mode keeps line ends as they are. A file that cannot be opened reads as empty text.
    std::ifstream in(std::string(QF_TEST_DATA_DIR) + "/resources/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(ResourceTable, EveryFileOfTheFolderIsFoundByItsPathWithItsExactBytes)
{
    const char* names[] = {"probe.txt", "Probe.txt", "empty.dat", "bytes/all256.bin", "bytes/z.txt"};
    for (const char* name : names)
    {
        const kem::core::SResource resource = kem::core::findResource(testResources(), name);
        ASSERT_TRUE(resource) << name;
        EXPECT_EQ(resource.text(), fileBytes(name)) << name;
        // Text resources can be handed on as C strings.
        EXPECT_EQ(resource.data[resource.size], 0) << name;
    }
    // An extra entry that no name above asks for would show here.
    EXPECT_EQ(testResources().count, std::size(names));
}

TEST(ResourceTable, BinaryBytesSurviveTheBuildStep)
{
    const kem::core::SResource resource = kem::core::findResource(testResources(), "bytes/all256.bin");
    ASSERT_EQ(resource.size, 256u);
    // Index 0 holds a zero byte, so a table treated as a C string would end at once.
    for (unsigned i = 0; i < 256; ++i)
        ASSERT_EQ(resource.data[i], i);
}

TEST(ResourceTable, EmptyFileIsFoundWithNoBytes)
{
    const kem::core::SResource resource = kem::core::findResource(testResources(), "empty.dat");
    EXPECT_TRUE(resource);
    EXPECT_EQ(resource.size, 0u);
}

TEST(ResourceTable, OnlyTheExactNameIsFound)
{
    const char* missing[] = {"",           "PROBE.TXT",   "probe",      "probe.txt ",   "bytes", "bytes/",
                             "/probe.txt", "./probe.txt", "all256.bin", "bytes\\z.txt", "zzz",   "README.md"};
    for (const char* name : missing)
    {
        const kem::core::SResource resource = kem::core::findResource(testResources(), name);
        EXPECT_FALSE(resource) << name;
        EXPECT_EQ(resource.size, 0u);
        EXPECT_TRUE(resource.text().empty());
    }
}

TEST(ResourceTable, ProgramTableAnswersNothingForAnUnknownName)
{
    EXPECT_FALSE(kem::core::findProgramResource("no/such/resource.js"));
    EXPECT_FALSE(kem::core::findProgramResource("README.md"));
}

} // namespace resourcetabletest
