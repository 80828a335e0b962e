/*
 * Holds the licence paragraphs as constants and assembles them into one list of credits on the
 * first call of All(). Paragraphs that several credits share are single constants, while longer
 * licences are arrays that Lines or UmePlusLicence copy into a credit's vector. The StringViews
 * point at string literals, which live as long as the program, so copying a credit copies no text.
 * LogPage::Footer reads the list in order, giving each title, holder and licence paragraph its
 * place on the page. The texts stay plain here because that code does the XML escaping.
 */
#include "engine/core/LogCredits.hpp"

namespace sorv::LogCredits {

namespace {

// The texts as the Debian packages' copyright files give them.
constexpr StringView MitGrant =
    u"Permission is hereby granted, free of charge, to any person obtaining a copy of this software and associated "
    u"documentation files (the \"Software\"), to deal in the Software without restriction, including without "
    u"limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell copies of the "
    u"Software, and to permit persons to whom the Software is furnished to do so, subject to the following "
    u"conditions:";
// Shared, like the grant before it and the warranty after it, by the {fmt}, giflib and
// tinyobjloader credits, so a change of wording here shows in three places. A notice that differs
// for one library needs a constant of its own.
constexpr StringView MitNotice = u"The above copyright notice and this permission notice shall be included in all "
                                 u"copies or substantial portions of the Software.";
// Adjacent literals join into one paragraph with nothing between them, so each piece but the last
// ends in a space; without it two words would run together on the page. The escaped quotation
// marks are C++ syntax only and reach the page as plain quotes.
constexpr StringView MitWarranty =
    u"THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT "
    u"LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO "
    u"EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN "
    u"AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE "
    u"OR OTHER DEALINGS IN THE SOFTWARE.";

// Used only in the giflib credit, where it follows the "reallocarray:" label and covers that one
// function, not the library. It is kept apart from the warranty so that the page puts a line break
// between the two.
constexpr StringView IscGrant =
    u"Permission to use, copy, modify, and distribute this software for any purpose with or without fee is hereby "
    u"granted, provided that the above copyright notice and this permission notice appear in all copies.";
// Comes after IscGrant in the giflib credit; the pair closes that credit's licence, after the
// three MIT paragraphs and the label.
constexpr StringView IscWarranty =
    u"THE SOFTWARE IS PROVIDED \"AS IS\" AND THE AUTHOR DISCLAIMS ALL WARRANTIES WITH REGARD TO THIS SOFTWARE "
    u"INCLUDING ALL IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS. IN NO EVENT SHALL THE AUTHOR BE LIABLE FOR "
    u"ANY SPECIAL, DIRECT, INDIRECT, OR CONSEQUENTIAL DAMAGES OR ANY DAMAGES WHATSOEVER RESULTING FROM LOSS OF USE, "
    u"DATA OR PROFITS, WHETHER IN AN ACTION OF CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF OR IN "
    u"CONNECTION WITH THE USE OR PERFORMANCE OF THIS SOFTWARE.";

// One paragraph that UmePlusLicence sets under its own label, ahead of the BSD text, because the
// typeface carries terms from two sources.
constexpr StringView MplusFonts =
    u"These fonts are free software. Unlimited permission is granted to use, copy, and distribute it, with or "
    u"without modification, either commercially and noncommercially. THESE FONTS ARE PROVIDED \"AS IS\" WITHOUT "
    u"WARRANTY.";

// Five paragraphs, one per array element: the opening, three numbered conditions and the
// disclaimer. The commas alone separate them; a comma dropped between two elements would still
// compile, join them into one paragraph and shrink the array to four. The array has no written
// size, so the code that copies it follows any change.
constexpr StringView Bsd3[] = {
    u"Redistribution and use in source and binary forms, with or without modification, are permitted provided that "
    u"the following conditions are met:",
    u"1. Redistributions of source code must retain the above copyright notice, this list of conditions and the "
    u"following disclaimer.",
    u"2. Redistributions in binary form must reproduce the above copyright notice, this list of conditions and the "
    u"following disclaimer in the documentation and/or other materials provided with the distribution.",
    u"3. Neither the name of the Wada Laboratory, the University of Tokyo nor the names of its contributors may be "
    u"used to endorse or promote products derived from this software without specific prior written permission.",
    u"THIS SOFTWARE IS PROVIDED BY WADA LABORATORY, THE UNIVERSITY OF TOKYO AND CONTRIBUTORS ``AS IS'' AND ANY "
    u"EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND "
    u"FITNESS FOR A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE LABORATORY OR CONTRIBUTORS BE LIABLE "
    u"FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT LIMITED "
    u"TO, PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION) "
    u"HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY, OR TORT (INCLUDING "
    u"NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE "
    u"POSSIBILITY OF SUCH DAMAGE.",
};

// Twenty-one elements, with each heading, such as "PREAMBLE" or "TERMINATION", an element of its
// own so that it gets its own line on the page. As in Bsd3, the commas mark the paragraph breaks.
// The ampersand in "PERMISSION & CONDITIONS" must stay bare: the page escapes it, and an entity
// written here would be escaped a second time and show as raw characters.
constexpr StringView Ofl11[] = {
    u"SIL OPEN FONT LICENSE Version 1.1",
    u"PREAMBLE",
    u"The goals of the Open Font License (OFL) are to stimulate worldwide development of collaborative font "
    u"projects, to support the font creation efforts of academic and linguistic communities, and to provide a free "
    u"and open framework in which fonts may be shared and improved in partnership with others.",
    u"The OFL allows the licensed fonts to be used, studied, modified and redistributed freely as long as they are "
    u"not sold by themselves. The fonts, including any derivative works, can be bundled, embedded, redistributed "
    u"and/or sold with any software provided that any reserved names are not used by derivative works. The fonts "
    u"and derivatives, however, cannot be released under any other type of license. The requirement for fonts to "
    u"remain under this license does not apply to any document created using the fonts or their derivatives.",
    u"DEFINITIONS",
    u"Font Software refers to the set of files released by the Copyright Holder(s) under this license and clearly "
    u"marked as such. This may include source files, build scripts and documentation.",
    u"Reserved Font Name refers to any names specified as such after the copyright statement(s).",
    u"Original Version refers to the collection of Font Software components as distributed by the Copyright "
    u"Holder(s).",
    u"Modified Version refers to any derivative made by adding to, deleting, or substituting in part or in whole "
    u"any of the components of the Original Version, by changing formats or by porting the Font Software to a new "
    u"environment.",
    u"Author refers to any designer, engineer, programmer, technical writer or other person who contributed to the "
    u"Font Software.",
    u"PERMISSION & CONDITIONS",
    u"Permission is hereby granted, free of charge, to any person obtaining a copy of the Font Software, to use, "
    u"study, copy, merge, embed, modify, redistribute, and sell modified and unmodified copies of the Font "
    u"Software, subject to the following conditions:",
    u"1) Neither the Font Software nor any of its individual components, in Original or Modified Versions, may be "
    u"sold by itself.",
    u"2) Original or Modified Versions of the Font Software may be bundled, redistributed and/or sold with any "
    u"software, provided that each copy contains the above copyright notice and this license. These can be "
    u"included either as stand-alone text files, human-readable headers or in the appropriate machine-readable "
    u"metadata fields within text or binary files as long as those fields can be easily viewed by the user.",
    u"3) No Modified Version of the Font Software may use the Reserved Font Name(s) unless explicit written "
    u"permission is granted by the corresponding Copyright Holder. This restriction only applies to the primary "
    u"font name as presented to the users.",
    u"4) The name(s) of the Copyright Holder(s) or the Author(s) of the Font Software shall not be used to promote, "
    u"endorse or advertise any Modified Version, except to acknowledge the contribution(s) of the Copyright "
    u"Holder(s) and the Author(s) or with their explicit written permission.",
    u"5) The Font Software, modified or unmodified, in part or in whole, must be distributed entirely under this "
    u"license, and must not be distributed under any other license. The requirement for fonts to remain under this "
    u"license does not apply to any document created using the Font Software.",
    u"TERMINATION",
    u"This license becomes null and void if any of the above conditions are not met.",
    u"DISCLAIMER",
    u"THE FONT SOFTWARE IS PROVIDED AS IS, WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT "
    u"LIMITED TO ANY WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT OF "
    u"COPYRIGHT, PATENT, TRADEMARK, OR OTHER RIGHT. IN NO EVENT SHALL THE COPYRIGHT HOLDER BE LIABLE FOR ANY CLAIM, "
    u"DAMAGES OR OTHER LIABILITY, INCLUDING ANY GENERAL, SPECIAL, INDIRECT, INCIDENTAL, OR CONSEQUENTIAL DAMAGES, "
    u"WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF THE USE OR INABILITY TO USE THE FONT "
    u"SOFTWARE OR FROM OTHER DEALINGS IN THE FONT SOFTWARE.",
};

// Turns a whole array into the vector a Credit holds. Taking the array by reference lets the
// compiler deduce N, so no caller passes a length that could fall out of step with the text; a
// plain pointer would lose it.
template <std::size_t N> std::vector<StringView> Lines(const StringView (&lines)[N])
{
    // The two pointers select the vector's iterator-range constructor, so Ofl11 gives 21 entries,
    // not two. Only the views are copied.
    return {std::begin(lines), std::end(lines)};
}

// Joins two licences into one list, each under a label that tells the reader which terms follow. A
// function is needed because a braced list can't take in the elements of an array.
std::vector<StringView> UmePlusLicence()
{
    // Three entries to start with, the BSD label last, so the text appended next falls under it: 3
    // + 5 gives 8 paragraphs.
    std::vector<StringView> licence{u"M+ FONTS:", MplusFonts, u"BSD-3-clause:"};
    licence.insert(licence.end(), std::begin(Bsd3), std::end(Bsd3));
    return licence;
}

} // namespace

// Returns the same list on every call, built during the first one. The reference stays valid until
// static objects are destroyed at exit, so callers can keep it without copying.
const std::vector<Credit>& All()
{
    // A function-local static is initialised once even when several threads make the first call
    // together. Each entry gives title, holders and licence in the order of Credit's fields, and
    // the order of entries is their order on the page. The engine's own entry ends in an empty
    // list, for which the page writes no licence paragraph. To add a work, append an entry here;
    // the page needs no change.
    static const std::vector<Credit> credits{
        {u"Sorvant Engine", {u"Copyright (c) the Sorvant developers"}, {}},
        {u"{fmt}",
         {u"Copyright (c) 2012 - present, Victor Zverovich and {fmt} contributors"},
         {MitGrant, MitNotice, MitWarranty}},
        {u"giflib 5.2.1",
         {u"Copyright (C) 1997 Eric S. Raymond", u"Copyright (C) 1992 Eric Raymond",
          u"Copyright (C) 1989 Gershon Elber", u"reallocarray: Copyright (c) 2008 Otto Moerbeek"},
         {MitGrant, MitNotice, MitWarranty, u"reallocarray:", IscGrant, IscWarranty}},
        {u"tinyobjloader 2.0.0~rc10",
         {u"Copyright (c) 2012-2021 Syoyo Fujita", u"Copyright (c) 2016 Karim Naaji"},
         {u"Under the MIT (Expat) license or the ISC license, at the user's choice; here the MIT license:", MitGrant,
          MitNotice, MitWarranty}},
        {u"UmePlus P Gothic (fonts-umeplus 20180604)",
         {u"Copyright (c) 1990-2003 Wada Laboratory, the University of Tokyo",
          u"Copyright (c) 2003-2004 Electronic Font Open Laboratory (/efont/)",
          u"Copyright (c) 2002-2017 M+ FONTS PROJECT", u"Copyright (c) 2004-2018 Wataru Hourai",
          u"Copyright (c) 2006-2018 UTUMI Hirosi"},
         UmePlusLicence()},
        {u"M PLUS 1 (fonts-mplus 063)", {u"Copyright 2002-2022 The M+ FONTS Project Authors"}, Lines(Ofl11)},
    };
    return credits;
}

} // namespace sorv::LogCredits
