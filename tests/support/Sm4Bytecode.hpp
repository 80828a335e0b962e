#pragma once
// SM4/SM5 bytecode for fixtures: a writer of the tokenized program (some
// declarations and instructions), the signature chunks ISGN and OSGN, the
// SHDR/SHEX chunk and the container "DXBC" around them, with the
// container's checksum: MD5's rounds over the bytes from offset 20, the
// last block laid out differently (the bit count first, (bits >> 2) | 1
// last).

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace sorv::test::sm4 {

// MD5's four state words after the blocks of data (a multiple of 64 bytes).
class Md5Rounds
{
public:
    std::array<std::uint32_t, 4> state{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

    void block(const std::uint8_t* bytes)
    {
        static const std::array<std::uint32_t, 64> sines = []
        {
            std::array<std::uint32_t, 64> table{};
            for (std::size_t n = 0; n < table.size(); ++n)
            {
                table[n] = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(double(n + 1))) * 4294967296.0));
            }
            return table;
        }();
        constexpr std::uint32_t shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
        std::uint32_t words[16];
        for (std::size_t n = 0; n < 16; ++n)
        {
            words[n] = std::uint32_t(bytes[4 * n]) | std::uint32_t(bytes[4 * n + 1]) << 8 |
                       std::uint32_t(bytes[4 * n + 2]) << 16 | std::uint32_t(bytes[4 * n + 3]) << 24;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        for (std::uint32_t step = 0; step < 64; ++step)
        {
            const std::uint32_t round = step / 16;
            std::uint32_t mixed = 0;
            std::uint32_t word = 0;
            switch (round)
            {
            case 0:
                mixed = (b & c) | (~b & d);
                word = step;
                break;
            case 1:
                mixed = (d & b) | (~d & c);
                word = (5 * step + 1) % 16;
                break;
            case 2:
                mixed = b ^ c ^ d;
                word = (3 * step + 5) % 16;
                break;
            default:
                mixed = c ^ (b | ~d);
                word = (7 * step) % 16;
                break;
            }
            const std::uint32_t sum = a + mixed + sines[step] + words[word];
            const std::uint32_t shift = shifts[round][step % 4];
            a = d;
            d = c;
            c = b;
            b += (sum << shift) | (sum >> (32 - shift));
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }
};

inline void PutWord(std::uint8_t* at, std::uint32_t value)
{
    for (int n = 0; n < 4; ++n)
    {
        at[n] = static_cast<std::uint8_t>(value >> (8 * n));
    }
}

// Plain MD5 (RFC 1321), the digest as bytes.
inline std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data)
{
    Md5Rounds rounds;
    std::size_t at = 0;
    for (; at + 64 <= data.size(); at += 64)
    {
        rounds.block(data.data() + at);
    }
    std::vector<std::uint8_t> tail(data.begin() + static_cast<std::ptrdiff_t>(at), data.end());
    tail.push_back(0x80);
    while (tail.size() % 64 != 56)
    {
        tail.push_back(0);
    }
    const std::uint64_t bits = std::uint64_t(data.size()) * 8;
    for (int n = 0; n < 8; ++n)
    {
        tail.push_back(static_cast<std::uint8_t>(bits >> (8 * n)));
    }
    for (std::size_t block = 0; block < tail.size(); block += 64)
    {
        rounds.block(tail.data() + block);
    }
    std::array<std::uint8_t, 16> digest{};
    for (std::size_t n = 0; n < 4; ++n)
    {
        PutWord(digest.data() + 4 * n, rounds.state[n]);
    }
    return digest;
}

// The container's checksum of the bytes from offset 20: the state words,
// each least significant byte first.
inline std::array<std::uint8_t, 16> ContainerChecksum(std::span<const std::uint8_t> data)
{
    Md5Rounds rounds;
    std::size_t at = 0;
    for (; at + 64 <= data.size(); at += 64)
    {
        rounds.block(data.data() + at);
    }
    const std::size_t left = data.size() - at;
    const auto bits = static_cast<std::uint32_t>(data.size() * 8);
    std::array<std::uint8_t, 64> last{};
    if (left >= 56)
    {
        std::memcpy(last.data(), data.data() + at, left);
        last[left] = 0x80;
        rounds.block(last.data());
        last = {};
        PutWord(last.data(), bits);
    }
    else
    {
        PutWord(last.data(), bits);
        std::memcpy(last.data() + 4, data.data() + at, left);
        last[4 + left] = 0x80;
    }
    PutWord(last.data() + 60, (bits >> 2) | 1);
    rounds.block(last.data());
    std::array<std::uint8_t, 16> checksum{};
    for (std::size_t n = 0; n < 4; ++n)
    {
        PutWord(checksum.data() + 4 * n, rounds.state[n]);
    }
    return checksum;
}

// Writes the checksum of a container of 20 bytes or more into bytes 4 to 19.
inline void SetContainerChecksum(std::string& container)
{
    if (container.size() < 20)
    {
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(container.data());
    const std::array<std::uint8_t, 16> checksum = ContainerChecksum({bytes + 20, container.size() - 20});
    std::memcpy(container.data() + 4, checksum.data(), checksum.size());
}

// Operand types, opcodes and names of the tokenized program.
enum OperandType : std::uint32_t
{
    Temp = 0,
    Input = 1,
    Output = 2,
    Immediate32 = 4,
    Sampler = 6,
    Resource = 7,
    ConstantBuffer = 8,
    UnorderedAccessView = 30,
};

enum Opcode : std::uint32_t
{
    Add = 0,
    FtoI = 27,
    IAdd = 30,
    Ld = 45,
    Mad = 50,
    Mov = 54,
    Mul = 56,
    ResInfo = 61,
    Ret = 62,
    Sample = 69,
    DclResource = 88,
    DclConstantBuffer = 89,
    DclSampler = 90,
    DclInput = 95,
    DclInputPs = 98,
    DclInputPsSiv = 100,
    DclOutput = 101,
    DclOutputSiv = 103,
    DclTemps = 104,
    DclUavTyped = 156,
};

// System values of declarations and signatures.
constexpr std::uint32_t PositionName = 1;
// Interpolation modes of pixel shader inputs.
constexpr std::uint32_t Linear = 2;
constexpr std::uint32_t LinearNoPerspective = 4;
constexpr std::uint32_t Texture2D = 3;

constexpr std::uint32_t X = 1, Y = 2, Z = 4, W = 8, XY = 3, XYZW = 15;
// Swizzles as four 2-bit selectors, x first.
constexpr std::uint32_t Swizzle(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w)
{
    return x | y << 2 | z << 4 | w << 6;
}
constexpr std::uint32_t Identity = Swizzle(0, 1, 2, 3);

struct Operand
{
    std::vector<std::uint32_t> tokens;
};

// Components: 0 none, 2 four; selection: the mask or swizzle (bits 4 to 11).
inline std::uint32_t OperandToken(std::uint32_t type, std::uint32_t components, std::uint32_t selection,
                                  std::uint32_t indices)
{
    return components | selection << 4 | type << 12 | indices << 20;
}

// A written register: four components, a mask.
inline Operand Dest(std::uint32_t type, std::uint32_t index, std::uint32_t mask)
{
    return {{OperandToken(type, 2, mask, 1), index}};
}

// A read register: four components, a swizzle.
inline Operand Src(std::uint32_t type, std::uint32_t index, std::uint32_t swizzle = Identity)
{
    return {{OperandToken(type, 2, swizzle, 1) | 1u << 2, index}};
}

// cb<slot>[vector], swizzled.
inline Operand ConstantVector(std::uint32_t slot, std::uint32_t vector, std::uint32_t swizzle = Identity)
{
    return {{OperandToken(ConstantBuffer, 2, swizzle, 2) | 1u << 2, slot, vector}};
}

// An immediate of four 32-bit words, l(x, y, z, w).
inline Operand Immediate(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w)
{
    return {{OperandToken(Immediate32, 2, 0, 0), x, y, z, w}};
}

// A sampler or a register of no components (s, in instructions and declarations).
inline Operand Bare(std::uint32_t type, std::uint32_t index)
{
    return {{OperandToken(type, 0, 0, 1), index}};
}

// One instruction or declaration: the opcode token, its extra bits, then
// the operands and any trailing tokens.
class ProgramWriter
{
public:
    // Program types: 0 pixel, 1 vertex. Version 4.0 unless given.
    explicit ProgramWriter(std::uint32_t programType, std::uint32_t major = 4, std::uint32_t minor = 0)
    {
        m_tokens = {programType << 16 | major << 4 | minor, 0};
    }

    ProgramWriter& op(std::uint32_t opcode, std::initializer_list<Operand> operands = {},
                      std::initializer_list<std::uint32_t> trailing = {}, std::uint32_t control = 0)
    {
        std::vector<std::uint32_t> body;
        for (const Operand& operand : operands)
        {
            body.insert(body.end(), operand.tokens.begin(), operand.tokens.end());
        }
        body.insert(body.end(), trailing.begin(), trailing.end());
        m_tokens.push_back(opcode | control << 11 | static_cast<std::uint32_t>(body.size() + 1) << 24);
        m_tokens.insert(m_tokens.end(), body.begin(), body.end());
        return *this;
    }

    ProgramWriter& dclConstantBuffer(std::uint32_t slot, std::uint32_t vectors)
    {
        return op(DclConstantBuffer, {ConstantVector(slot, vectors)});
    }
    // SM5.1: constant buffer id CB<id> of register b<slot> in a space.
    ProgramWriter& dclConstantBufferInSpace(std::uint32_t id, std::uint32_t slot, std::uint32_t vectors,
                                            std::uint32_t space)
    {
        return op(DclConstantBuffer, {{{OperandToken(ConstantBuffer, 2, Identity, 3) | 1u << 2, id, slot, slot}}},
                  {vectors, space});
    }
    ProgramWriter& dclSampler(std::uint32_t slot) { return op(DclSampler, {Bare(Sampler, slot)}); }
    // A 2D texture of floats.
    ProgramWriter& dclTexture2D(std::uint32_t slot)
    {
        return op(DclResource, {Bare(Resource, slot)}, {0x5555}, Texture2D);
    }
    // A typed 2D UAV of floats (SM5).
    ProgramWriter& dclUav(std::uint32_t slot)
    {
        return op(DclUavTyped, {Bare(UnorderedAccessView, slot)}, {0x5555}, Texture2D);
    }
    ProgramWriter& dclInput(std::uint32_t reg, std::uint32_t mask) { return op(DclInput, {Dest(Input, reg, mask)}); }
    ProgramWriter& dclInputPs(std::uint32_t reg, std::uint32_t mask, std::uint32_t mode = Linear)
    {
        return op(DclInputPs, {Dest(Input, reg, mask)}, {}, mode);
    }
    ProgramWriter& dclInputPsPosition(std::uint32_t reg)
    {
        return op(DclInputPsSiv, {Dest(Input, reg, XYZW)}, {PositionName}, LinearNoPerspective);
    }
    ProgramWriter& dclOutput(std::uint32_t reg, std::uint32_t mask) { return op(DclOutput, {Dest(Output, reg, mask)}); }
    ProgramWriter& dclOutputPosition(std::uint32_t reg)
    {
        return op(DclOutputSiv, {Dest(Output, reg, XYZW)}, {PositionName});
    }
    ProgramWriter& dclTemps(std::uint32_t count) { return op(DclTemps, {}, {count}); }

    // The tokens with the length filled in.
    std::vector<std::uint32_t> tokens() const
    {
        std::vector<std::uint32_t> tokens = m_tokens;
        tokens[1] = static_cast<std::uint32_t>(tokens.size());
        return tokens;
    }

private:
    std::vector<std::uint32_t> m_tokens;
};

struct SignatureElement
{
    std::string name;
    std::uint32_t index = 0;
    std::uint32_t systemValue = 0;
    // 3: 32-bit float.
    std::uint32_t componentType = 3;
    std::uint32_t reg = 0;
    std::uint8_t mask = XYZW;
    std::uint8_t used = XYZW;
};

inline void AppendWord(std::string& bytes, std::uint32_t value)
{
    for (int n = 0; n < 4; ++n)
    {
        bytes.push_back(static_cast<char>(value >> (8 * n)));
    }
}

// An ISGN or OSGN chunk's data.
inline std::string SignatureData(const std::vector<SignatureElement>& elements)
{
    std::string data;
    AppendWord(data, static_cast<std::uint32_t>(elements.size()));
    AppendWord(data, 8);
    std::string names;
    const std::size_t namesAt = 8 + 24 * elements.size();
    for (const SignatureElement& element : elements)
    {
        AppendWord(data, static_cast<std::uint32_t>(namesAt + names.size()));
        AppendWord(data, element.index);
        AppendWord(data, element.systemValue);
        AppendWord(data, element.componentType);
        AppendWord(data, element.reg);
        data.push_back(static_cast<char>(element.mask));
        data.push_back(static_cast<char>(element.used));
        data.append(2, '\0');
        names += element.name;
        names.push_back('\0');
        while (names.size() % 4 != 0)
        {
            names.push_back('\0');
        }
    }
    return data + names;
}

struct Chunk
{
    std::string fourcc;
    std::string data;
};

// The container of the chunks, with its checksum.
inline std::string Container(const std::vector<Chunk>& chunks)
{
    std::string body;
    std::vector<std::uint32_t> offsets;
    const std::size_t headerSize = 32 + 4 * chunks.size();
    for (const Chunk& chunk : chunks)
    {
        offsets.push_back(static_cast<std::uint32_t>(headerSize + body.size()));
        body += chunk.fourcc;
        AppendWord(body, static_cast<std::uint32_t>(chunk.data.size()));
        body += chunk.data;
    }
    std::string container = "DXBC" + std::string(16, '\0');
    AppendWord(container, 1);
    AppendWord(container, static_cast<std::uint32_t>(headerSize + body.size()));
    AppendWord(container, static_cast<std::uint32_t>(chunks.size()));
    for (const std::uint32_t offset : offsets)
    {
        AppendWord(container, offset);
    }
    container += body;
    SetContainerChecksum(container);
    return container;
}

inline std::string ProgramData(const std::vector<std::uint32_t>& tokens)
{
    std::string data;
    for (const std::uint32_t token : tokens)
    {
        AppendWord(data, token);
    }
    return data;
}

// A shader: its signatures and program (SHEX for SM5, else SHDR), then
// any further chunks.
inline std::string Shader(const std::vector<SignatureElement>& inputs, const std::vector<SignatureElement>& outputs,
                          const ProgramWriter& program, std::vector<Chunk> further = {})
{
    const std::vector<std::uint32_t> tokens = program.tokens();
    const bool sm5 = ((tokens[0] >> 4) & 0xF) >= 5;
    std::vector<Chunk> chunks = {{"ISGN", SignatureData(inputs)},
                                 {"OSGN", SignatureData(outputs)},
                                 {sm5 ? "SHEX" : "SHDR", ProgramData(tokens)}};
    chunks.insert(chunks.end(), further.begin(), further.end());
    return Container(chunks);
}

} // namespace sorv::test::sm4
