/*
 * Compares the MD5 and Base64 helpers with known vectors, then with inputs that stress block
 * padding, byte order and sign extension. Memory buffers, UTF-16 text, files and a ByteArray all
 * lead to the same two algorithms, so one known answer can be checked through several entry
 * points. The file test also needs a scratch folder and a log capture.
 */
#include "engine/core/Base64.hpp"
#include "engine/core/MD5.hpp"

#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace sorv;

TEST(MD5, RFC1321SuiteAndBlockBoundaries)
{
    const struct
    {
        std::string input;
        const char16_t* digest;
    } cases[] = {
        {"", u"d41d8cd98f00b204e9800998ecf8427e"},
        {"a", u"0cc175b9c0f1b6a831c399e269772661"},
        {"abc", u"900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", u"f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", u"c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", u"d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         u"57edf4a22be3c955ac49da2e2107b67a"},
        // The length field fits in the last block up to 55 bytes; 56 to 63
        // need a second padding block.
        {std::string(55, 'a'), u"ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), u"3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), u"b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), u"014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), u"c743a45e0d2e6a95cb859adae0248435"},
        {std::string(1000, 'a'), u"cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const auto& c : cases)
    {
        // The size is passed separately, so the empty string and the long runs go through the same
        // call; the size in the message identifies a failing padding case.
        EXPECT_EQ(MD5::Encrypt(c.input.data(), c.input.size()).toHex(), c.digest) << c.input.size() << " bytes";
    }
}

TEST(MD5, TextIsHashedAsUTF16LittleEndian)
{
    // "a" is the two bytes 61 00, not the single byte 61.
    EXPECT_EQ(MD5::Encrypt(u"a", 1).toHex(), u"4144e195f46de78a3623da7364d04f11");
    // U+00E9 and U+303A: the high byte of each unit follows its low byte.
    EXPECT_EQ(MD5::Encrypt(u"S\u00E9\u303A", 3).toHex(), u"54a297d2fc81e5d003810aa282e69f96");
    // The text overload counts UTF-16 units and the pointer overload counts bytes: 3 units are 6
    // bytes. The cast selects the byte overload.
    const char16_t text[] = u"abc";
    EXPECT_EQ(MD5::Encrypt(text, 3), MD5::Encrypt(static_cast<const void*>(text), 6));
}

TEST(MD5, HexHasTwoLowerCaseDigitsPerByte)
{
    MD5Value value;
    for (std::size_t i = 0; i < value.value.size(); ++i)
    {
        // Multiplying by 17 repeats a hex digit: 1 gives 0x11 and 14 gives 0xEE.
        value.value[i] = static_cast<uint8>(i * 17);
    }
    // The repeated digits look the same with their halves swapped. 0xAB does not, so this byte
    // proves that the high digit is written first.
    value.value[15] = 0xAB;
    EXPECT_EQ(value.toHex(), u"00112233445566778899aabbccddeeab");
}

TEST(Base64, RFC4648VectorsAndPadding)
{
    // FF FE FD splits into the six-bit groups 63, 63, 59 and 61, which are "//79". The zero bytes
    // need an explicit length, because a plain literal would end at the first NUL.
    const struct
    {
        std::string input;
        const char16_t* text;
    } cases[] = {
        {"", u""},
        {"f", u"Zg=="},
        {"fo", u"Zm8="},
        {"foo", u"Zm9v"},
        {"foob", u"Zm9vYg=="},
        {"fooba", u"Zm9vYmE="},
        {"foobar", u"Zm9vYmFy"},
        // High bytes must not sign-extend into the neighbouring characters.
        {"\xFF\xFE\xFD", u"//79"},
        {"\xFB\xFF", u"+/8="},
        {"\x80", u"gA=="},
        {std::string("\0\0\0\0", 4), u"AAAAAA=="},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Base64::Encode(c.input.data(), c.input.size()), c.text) << c.input.size() << " bytes";
    }
    // A null pointer is accepted when the size is zero.
    EXPECT_EQ(Base64::Encode(nullptr, 0), u"");
}

TEST(MD5, FromFileReadsTheWholeFileAndReportsAMissingOne)
{
    const std::filesystem::path file = sorv::test::NewScratchFolder() / "abc.bin";
    sorv::test::WriteFileBytes(file, "abc");
    // The file holds the same three bytes as the "abc" vector, so the digest must match that row.
    const auto digest = sorv::MD5::EncryptFromFile(sorv::FromUTF8(file.string()));
    ASSERT_TRUE(digest.hasValue());
    EXPECT_EQ(digest.value().toHex(), u"900150983cd24fb0d6963f7d28e17f72");

    // The capture must exist before the failing call, or the line it logs would be missed.
    sorv::test::LogCapture capture;
    EXPECT_FALSE(sorv::MD5::EncryptFromFile(sorv::FromUTF8((file.parent_path() / "missing").string())).hasValue());
    EXPECT_TRUE(capture.contains(sorv::LogLevel::Fail, u"MD5::EncryptFromFile(): ファイル"));
}

TEST(Base64, ByteArrayIsEncodedWholeWhateverItsPosition)
{
    // Reading two bytes moves the array's read position to 2; the encoder must still start at the
    // first byte.
    sorv::ByteArray bytes("foobar", 6);
    char skipped[2];
    bytes.read(skipped, 2);
    EXPECT_EQ(sorv::Base64::Encode(bytes), u"Zm9vYmFy");
}
