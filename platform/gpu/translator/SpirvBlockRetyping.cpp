/*
 * Rewrites a SPIR-V module so that one uniform block declares floats where it had 32-bit integers,
 * while the shader's arithmetic still gets integers: each such load is followed by a bitcast back.
 * index() notes where instructions and definitions lie, floatOf() maps the types, rewriteReads()
 * patches access chains and loads, and assemble() writes the module with the additions. Positions
 * are word offsets into the original array, so until assemble() words are only overwritten, never
 * inserted. A shape that cannot be handled throws Refused, and the caller's words stay as they
 * were.
 */
#include "platform/gpu/translator/SpirvBlockRetyping.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace sorv::platform::gpu::translator {

namespace {

// SPIR-V's opcodes and enumerants, by their numbers in the binary form.
enum Op : std::uint32_t
{
    OpTypeBool = 20,
    OpTypeInt = 21,
    OpTypeFloat = 22,
    OpTypeVector = 23,
    OpTypeMatrix = 24,
    OpTypeArray = 28,
    OpTypeStruct = 30,
    OpTypePointer = 32,
    OpConstant = 43,
    OpFunction = 54,
    OpVariable = 59,
    OpFunctionCall = 57,
    OpLoad = 61,
    OpStore = 62,
    OpCopyMemory = 63,
    OpAccessChain = 65,
    OpInBoundsAccessChain = 66,
    OpPtrAccessChain = 67,
    OpDecorate = 71,
    OpCopyObject = 83,
    OpBitcast = 124,
    OpSelect = 169,
    OpPhi = 245,
};
constexpr std::uint32_t StorageClassUniform = 2;
constexpr std::uint32_t DecorationArrayStride = 6;
constexpr std::size_t HeaderWords = 5;
// The header word that lies above every id in use; new ids are taken from it.
constexpr std::size_t BoundAt = 3;

// The first word of an instruction: its length in words, this one included, in the high half and
// the opcode in the low. A float type of 3 words is 3 << 16 | 22, or 0x30016.
std::uint32_t Instruction(std::uint32_t op, std::uint32_t count)
{
    return count << 16 | op;
}

// Thrown from any depth of the walk and caught in RetypeIntegerMembersAsFloats. The "it" of each
// message is the block.
struct Refused
{
    std::string why;
};

class Retyping
{
public:
    Retyping(std::vector<std::uint32_t>& words, std::uint32_t variable) : m_words(words), m_variable(variable) {}

    // Meant to run once for each object. It patches the words as it goes, so after a throw they
    // may be half rewritten; that is why the caller hands in a copy.
    void run()
    {
        index();
        const std::uint32_t pointer = resultTypeOfVariable();
        const std::size_t pointerAt = definition(pointer);
        if (m_words[pointerAt + 2] != StorageClassUniform)
        {
            throw Refused{"it is not a uniform block"};
        }
        m_block = m_words[pointerAt + 3];
        m_blockAt = definition(m_block);
        // An array of blocks ends here too, as its pointer leads to an array type.
        if (opcode(m_blockAt) != OpTypeStruct)
        {
            throw Refused{"it is not a structure"};
        }
        // Member types start at word 2, after the struct's own id. All go through floatOf, so a
        // member of an unsupported type refuses the block even if no code reads it.
        for (std::size_t n = m_blockAt + 2; n < m_blockAt + count(m_blockAt); ++n)
        {
            m_retypedMembers.emplace_back(n, floatOf(m_words[n]));
        }
        rewriteReads();
        // Written only now, because rewriteReads still follows the struct's members as declared
        // and compares them with their new types.
        for (const auto& [at, type] : m_retypedMembers)
        {
            m_words[at] = type;
        }
        assemble();
    }

private:
    std::uint32_t opcode(std::size_t at) const { return m_words[at] & 0xFFFF; }
    std::uint32_t count(std::size_t at) const { return m_words[at] >> 16; }

    void index()
    {
        if (m_words.size() < HeaderWords)
        {
            throw Refused{"the module is cut short"};
        }
        for (std::size_t at = HeaderWords; at < m_words.size(); at += count(at))
        {
            // A length of zero would keep the loop in place for ever, and one beyond the end would
            // let later reads leave the array.
            if (count(at) == 0 || m_words.size() - at < count(at))
            {
                throw Refused{"the module is cut short"};
            }
            m_instructions.push_back(at);
            const std::uint32_t op = opcode(at);
            if ((op >= OpTypeBool && op <= OpTypePointer && count(at) >= 2) ||
                ((op == OpConstant || op == OpVariable) && count(at) >= 3))
            {
                // Constants and variables hold their type in word 1 and their id in word 2; type
                // declarations have the id in word 1.
                const std::uint32_t result = op == OpConstant || op == OpVariable ? m_words[at + 2] : m_words[at + 1];
                m_definitions[result] = at;
            }
            // Offset 0 lies in the header, so 0 can stand for "no function found".
            if (op == OpFunction && m_functionsAt == 0)
            {
                m_functionsAt = at;
            }
        }
        m_bound = m_words[BoundAt];
    }

    std::size_t definition(std::uint32_t id) const
    {
        // Throwing on an unknown id also covers the indices of access chains: one that is not in
        // the map of types, plain constants and variables refuses the block.
        const auto found = m_definitions.find(id);
        if (found == m_definitions.end())
        {
            throw Refused{"a type of it is not declared"};
        }
        return found->second;
    }

    std::uint32_t resultTypeOfVariable() const
    {
        const std::size_t at = definition(m_variable);
        if (opcode(at) != OpVariable)
        {
            throw Refused{"it is not a variable"};
        }
        return m_words[at + 1];
    }

    // An existing type declared before the block, so that the block may
    // name it, or a new one.
    std::uint32_t findOrDeclare(std::vector<std::uint32_t> instruction)
    {
        // The instructions are in module order, so the search can end at the block. Comparison
        // starts at word 2, as word 1 is the id, which callers pass as 0.
        for (const std::size_t at : m_instructions)
        {
            if (at >= m_blockAt)
            {
                break;
            }
            if (count(at) == instruction.size() && opcode(at) == (instruction[0] & 0xFFFF) &&
                std::equal(instruction.begin() + 2, instruction.end(), m_words.begin() + at + 2))
            {
                return m_words[at + 1];
            }
        }
        for (const std::vector<std::uint32_t>& declared : m_declared)
        {
            if (declared.size() == instruction.size() &&
                std::equal(declared.begin() + 2, declared.end(), instruction.begin() + 2) &&
                declared[0] == instruction[0])
            {
                return declared[1];
            }
        }
        // The id is given out now, the words are written by assemble(). A component or element
        // type is requested before the type built on it, so m_declared is already in an order
        // where nothing is used before its declaration.
        instruction[1] = m_bound++;
        m_declared.push_back(instruction);
        return instruction[1];
    }

    // The type with float in place of each 32-bit integer.
    std::uint32_t floatOf(std::uint32_t type)
    {
        // Takes only types of the original module; ids given out here are not in m_definitions and
        // would be refused.
        const std::size_t at = definition(type);
        switch (opcode(at))
        {
        case OpTypeFloat:
            if (m_words[at + 2] != 32)
            {
                throw Refused{"it holds floats of other than 32 bits"};
            }
            return type;
        case OpTypeInt:
            if (m_words[at + 2] != 32)
            {
                throw Refused{"it holds integers of other than 32 bits"};
            }
            // Reuses a 32-bit float declared before the block if there is one, else declares it.
            return findOrDeclare({Instruction(OpTypeFloat, 3), 0, 32});
        case OpTypeVector:
        {
            // For a vector of four uints the component becomes float, and a vector of four floats
            // is found or declared. An unchanged component leaves the type as it is.
            const std::uint32_t component = floatOf(m_words[at + 2]);
            return component == m_words[at + 2]
                       ? type
                       : findOrDeclare({Instruction(OpTypeVector, 4), 0, component, m_words[at + 3]});
        }
        case OpTypeMatrix:
            // SPIR-V matrices have float columns, so there is no integer to replace.
            return type;
        case OpTypeArray:
        {
            // The recursion handles arrays of arrays from the inside out.
            const std::uint32_t element = floatOf(m_words[at + 2]);
            if (element == m_words[at + 2])
            {
                return type;
            }
            // Arrays are declared anew, never shared: their strides are
            // decorations of their own.
            const auto known = m_arrays.find(type);
            if (known != m_arrays.end())
            {
                return known->second;
            }
            // Remembered in m_arrays, so that the member and the pointers to it get the same new
            // array, and assemble() can copy the stride. The length constant is shared with the
            // old array; it stands before that array and so before the block.
            const std::uint32_t array = m_bound++;
            m_declared.push_back({Instruction(OpTypeArray, 4), array, element, m_words[at + 3]});
            m_arrays.emplace(type, array);
            return array;
        }
        case OpTypeStruct:
            for (std::size_t n = at + 2; n < at + count(at); ++n)
            {
                // A nested structure passes only when nothing in it would change, for no new
                // structure is ever declared.
                if (floatOf(m_words[n]) != m_words[n])
                {
                    throw Refused{"a structure in it holds integers"};
                }
            }
            return type;
        default:
            throw Refused{"it holds a type other than numbers"};
        }
    }

    // The type reached from the type through the access chain's indices.
    std::uint32_t reached(std::uint32_t type, std::size_t from, std::size_t to) const
    {
        // Each index goes one level down. In a block of a float4 and an array of uint4, the
        // indices 1, i, 2 lead from the struct to the array, the vector and then uint.
        for (std::size_t n = from; n < to; ++n)
        {
            const std::size_t at = definition(type);
            switch (opcode(at))
            {
            case OpTypeStruct:
            {
                const std::size_t constant = definition(m_words[n]);
                // Members differ in type, so the index must be a known constant and below the
                // member count, which is the struct's length less its first two words.
                if (opcode(constant) != OpConstant || m_words[constant + 3] >= count(at) - 2)
                {
                    throw Refused{"a member of it is chosen by a value not constant"};
                }
                type = m_words[at + 2 + m_words[constant + 3]];
                break;
            }
            case OpTypeArray:
            case OpTypeVector:
            case OpTypeMatrix:
                // Elements, components and columns are all alike, so the value of the index does
                // not matter and may be dynamic.
                type = m_words[at + 2];
                break;
            default:
                throw Refused{"it is read past a number"};
            }
        }
        return type;
    }

    // Access chains into the block point at the floats; loads of an integer
    // are cast back.
    void rewriteReads()
    {
        // Pointers into the block and the type (as declared) they point at.
        std::map<std::uint32_t, std::uint32_t> pointers = {{m_variable, m_block}};
        for (const std::size_t at : m_instructions)
        {
            // Only function bodies read the block; types and variables ahead of them are left
            // alone.
            if (at < m_functionsAt || m_functionsAt == 0)
            {
                continue;
            }
            const std::uint32_t op = opcode(at);
            if ((op == OpAccessChain || op == OpInBoundsAccessChain) && count(at) >= 4 &&
                pointers.contains(m_words[at + 3]))
            {
                // The old type is kept for the new pointer, so a chain that starts from this one
                // can be followed through the original definitions. Pointers precede their uses in
                // the module, so one pass is enough.
                const std::uint32_t old = reached(pointers[m_words[at + 3]], at + 4, at + count(at));
                pointers[m_words[at + 2]] = old;
                const std::uint32_t retyped = floatOf(old);
                if (retyped != old)
                {
                    // The pointer type must agree with what the retyped member now holds, or the
                    // module would be invalid.
                    m_words[at + 1] = findOrDeclare({Instruction(OpTypePointer, 4), 0, StorageClassUniform, retyped});
                }
                continue;
            }
            if (op == OpLoad && count(at) >= 4 && pointers.contains(m_words[at + 3]))
            {
                const std::uint32_t old = pointers[m_words[at + 3]];
                // A load of the whole block bypasses floatOf: with no integers in it nothing
                // changes, and otherwise it is refused just below.
                const std::uint32_t retyped = old == m_block ? old : floatOf(old);
                if (old == m_block && blockHoldsIntegers())
                {
                    throw Refused{"it is read whole"};
                }
                if (retyped != old)
                {
                    // A bitcast works on scalars and vectors only, so an array cannot be turned
                    // back in one step.
                    const std::uint32_t shape = opcode(definition(old));
                    if (shape != OpTypeInt && shape != OpTypeVector)
                    {
                        throw Refused{"an array of integers in it is read whole"};
                    }
                    // The load gets a fresh id and the cast takes over the old one, so later uses
                    // need no change. If load 9 reads a uint and the bound is 50, load 50 reads a
                    // float and 9 becomes the bitcast of 50 to uint.
                    const std::uint32_t loaded = m_bound++;
                    m_casts[at] = {Instruction(OpBitcast, 4), old, m_words[at + 2], loaded};
                    m_words[at + 1] = retyped;
                    m_words[at + 2] = loaded;
                }
                continue;
            }
            // These could carry the pointer to places that still expect integers behind it. A
            // pointer whose target keeps its type may pass through any of them.
            const bool takesPointers = op == OpFunctionCall || op == OpStore || op == OpCopyMemory ||
                                       op == OpPtrAccessChain || op == OpCopyObject || op == OpSelect || op == OpPhi;
            for (std::size_t n = at + 1; takesPointers && n < at + count(at); ++n)
            {
                const auto pointer = pointers.find(m_words[n]);
                if (pointer != pointers.end() &&
                    (pointer->second == m_block ? blockHoldsIntegers() : floatOf(pointer->second) != pointer->second))
                {
                    throw Refused{"a pointer into it is used other than to read"};
                }
            }
        }
    }

    // Gives a true answer only until run() writes the new types into the struct, after which old
    // and new are equal.
    bool blockHoldsIntegers() const
    {
        for (const auto& [at, type] : m_retypedMembers)
        {
            if (type != m_words[at])
            {
                return true;
            }
        }
        return false;
    }

    // The module again: new types before the block, strides beside the
    // old ones, casts after their loads.
    void assemble()
    {
        // The header is copied apart, since m_instructions starts behind it, and its bound is
        // raised to cover the new ids.
        std::vector<std::uint32_t> out(m_words.begin(), m_words.begin() + HeaderWords);
        out[BoundAt] = m_bound;
        for (const std::size_t at : m_instructions)
        {
            // Straight before the block is the one place where all that the new types refer to is
            // declared and the block can already name them.
            if (at == m_blockAt)
            {
                for (const std::vector<std::uint32_t>& declared : m_declared)
                {
                    out.insert(out.end(), declared.begin(), declared.end());
                }
            }
            out.insert(out.end(), m_words.begin() + at, m_words.begin() + at + count(at));
            if (opcode(at) == OpDecorate && count(at) >= 4 && m_words[at + 2] == DecorationArrayStride)
            {
                // The new array needs the same stride, say 16, to keep the layout. The old
                // decoration stays, since the old array type stays declared. SPIR-V lets a
                // decoration name an id declared later.
                if (const auto array = m_arrays.find(m_words[at + 1]); array != m_arrays.end())
                {
                    out.insert(out.end(),
                               {Instruction(OpDecorate, 4), array->second, DecorationArrayStride, m_words[at + 3]});
                }
            }
            if (const auto cast = m_casts.find(at); cast != m_casts.end())
            {
                // Directly behind its load, so the old id is defined before anything that uses it.
                out.insert(out.end(), cast->second.begin(), cast->second.end());
            }
        }
        m_words = std::move(out);
    }

    std::vector<std::uint32_t>& m_words;
    std::uint32_t m_variable;
    // The next free id, read from the header by index().
    std::uint32_t m_bound = 0;
    std::uint32_t m_block = 0;
    std::size_t m_blockAt = 0;
    std::size_t m_functionsAt = 0;
    std::vector<std::size_t> m_instructions;
    std::map<std::uint32_t, std::size_t> m_definitions;
    // Where each member's type is written, and its retyped type.
    std::vector<std::pair<std::size_t, std::uint32_t>> m_retypedMembers;
    // In order of declaration, which assemble() must keep.
    std::vector<std::vector<std::uint32_t>> m_declared;
    // Arrays of integers and the arrays of floats that stand for them.
    std::map<std::uint32_t, std::uint32_t> m_arrays;
    // Keyed by the word offset of the load that each cast follows.
    std::map<std::size_t, std::vector<std::uint32_t>> m_casts;
};

} // namespace

// Returns nothing on success, else the reason for the refusal. The work is done on a copy that
// replaces words only at the end, so a refusal halfway leaves the module usable as it was.
std::optional<std::string> RetypeIntegerMembersAsFloats(std::vector<std::uint32_t>& words, std::uint32_t variable)
{
    std::vector<std::uint32_t> retyped = words;
    try
    {
        Retyping(retyped, variable).run();
    }
    catch (const Refused& refused)
    {
        return refused.why;
    }
    words = std::move(retyped);
    return std::nullopt;
}

} // namespace sorv::platform::gpu::translator
