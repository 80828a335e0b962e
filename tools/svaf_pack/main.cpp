// svaf_pack OUTPUT ROOT [FILE...]: packs files into the engine's archive
// format "SVAF". Each file is named by its path relative to ROOT, with "/"
// separators and "A"-"Z" in lower case; the index lists the names sorted by
// their UTF-16 code units, and the data follow the index in index order
// without gaps. With no file the archive has an empty index. Stands alone
// (the engine embeds what it makes).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Entry
{
    // Path relative to the root, lower-cased before conversion; it serves as sort key, duplicate
    // key and the name stored in the index.
    std::u16string name;
    std::string data;
};

// Appends to out and returns false at the first bad lead byte or cut-off sequence, leaving
// whatever was already converted in out.
bool ToUTF16(const std::string& text, std::u16string& out)
{
    for (std::size_t i = 0; i < text.size();)
    {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. 0 marks
        // a byte that cannot start a sequence, such as 0x80 to 0xBF.
        const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
        {
            return false;
        }
        // The mask strips the length bits: for C3 A9, 0xC3 & 0x1F is 3, and the loop makes it (3
        // << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? b : (b & (0x7F >> length));
        for (int k = 1; k < length; ++k)
        {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (c >= 0x10000)
        {
            // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, giving D83D and
            // then DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        else
        {
            out.push_back(static_cast<char16_t>(c));
        }
        i += length;
    }
    return true;
}

void Put32(std::string& out, std::uint32_t value)
{
    // Least significant byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
    {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

void Put64(std::string& out, std::uint64_t value)
{
    Put32(out, static_cast<std::uint32_t>(value));
    Put32(out, static_cast<std::uint32_t>(value >> 32));
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "svaf_pack: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: svaf_pack OUTPUT ROOT [FILE...]\n");
        return 2;
    }
    const fs::path output = argv[1];
    const fs::path root = fs::absolute(argv[2]).lexically_normal();
    std::vector<Entry> entries;
    for (int i = 3; i < argc; ++i)
    {
        const fs::path file = fs::absolute(argv[i]).lexically_normal();
        // Purely textual, so both paths were made absolute and normalised first. The result is
        // empty when no relative path exists, as between two drives, and begins with ".." outside
        // the root.
        std::string relative = file.lexically_relative(root).generic_string();
        if (relative.empty() || relative.starts_with(".."))
        {
            return Fail(file.string() + " is not under " + root.string());
        }
        // Bytes of multi-byte UTF-8 characters lie outside A-Z and pass unchanged, so this can run
        // before the conversion.
        std::transform(relative.begin(), relative.end(), relative.begin(),
                       [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
        Entry entry;
        // The limit counts UTF-16 units, not bytes or characters.
        if (!ToUTF16(relative, entry.name) || entry.name.size() > 4096)
        {
            return Fail("unusable name " + relative);
        }
        std::ifstream in(file, std::ios::binary);
        entry.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
        {
            return Fail("cannot read " + file.string());
        }
        entries.push_back(std::move(entry));
    }
    // Surrogates sort below U+E000 to U+FFFF, so this order can differ from code point order.
    // Sorting also puts equal names side by side for the check below.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (std::size_t i = 1; i < entries.size(); ++i)
    {
        if (entries[i].name == entries[i - 1].name)
        {
            return Fail("two files have one name in lower case");
        }
    }

    std::string archive = "SVAF";
    Put32(archive, 0);
    Put32(archive, static_cast<std::uint32_t>(entries.size()));
    archive.append(12, '\0');
    // The header is 4 + 4 + 4 + 12 bytes. Each index record adds 24 fixed bytes (4 + 4 + 8 + 8)
    // and two per name unit, so a lone "a.txt" has its data at 24 + 24 + 10 = 58.
    std::uint64_t offset = 24;
    for (const Entry& entry : entries)
    {
        offset += 24 + 2 * entry.name.size();
    }
    for (const Entry& entry : entries)
    {
        Put32(archive, 0);
        Put32(archive, static_cast<std::uint32_t>(entry.name.size()));
        Put64(archive, entry.data.size());
        // Counted from the start of the archive, and right only while the data loop below keeps
        // this same order.
        Put64(archive, offset);
        for (const char16_t unit : entry.name)
        {
            archive.push_back(static_cast<char>(unit & 0xFF));
            archive.push_back(static_cast<char>(unit >> 8));
        }
        offset += entry.data.size();
    }
    for (const Entry& entry : entries)
    {
        archive += entry.data;
    }

    // Written beside the output and renamed, so a failed run leaves no
    // half archive for the build to embed.
    const fs::path temporary = output.string() + ".part";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
        if (!out.good())
        {
            return Fail("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    fs::rename(temporary, output, error);
    return error ? Fail("cannot write " + output.string()) : 0;
}
