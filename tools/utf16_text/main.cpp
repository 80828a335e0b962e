// utf16_text IN OUT: turns a UTF-8 text file of ours into the form the
// engine embeds: UTF-16LE with a byte-order mark, CR LF between lines and
// no line end after the last line. Stands alone (the engine is built
// after the resources it embeds).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool Decode(const std::string& in, std::u32string& out)
{
    for (std::size_t i = 0; i < in.size();)
    {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > in.size())
        {
            return false;
        }
        char32_t c = length == 1 ? b : (b & (0x7F >> length));
        for (int k = 1; k < length; ++k)
        {
            c = (c << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
        }
        out.push_back(c);
        i += length;
    }
    return true;
}

void PutUnit(std::string& out, unsigned unit)
{
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: utf16_text IN OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    {
        text.pop_back();
    }
    std::u32string chars;
    if (!in.good() && !in.eof())
    {
        std::fprintf(stderr, "utf16_text: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!Decode(text, chars))
    {
        std::fprintf(stderr, "utf16_text: %s is not UTF-8\n", argv[1]);
        return 1;
    }
    std::string out;
    PutUnit(out, 0xFEFF);
    for (char32_t c : chars)
    {
        if (c == U'\r')
        {
            continue;
        }
        if (c == U'\n')
        {
            PutUnit(out, '\r');
            PutUnit(out, '\n');
        }
        else if (c >= 0x10000)
        {
            PutUnit(out, 0xD800 + ((c - 0x10000) >> 10));
            PutUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        else
        {
            PutUnit(out, c);
        }
    }
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return file.good() ? 0 : 1;
}
