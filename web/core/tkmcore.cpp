// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the page calls: plain C functions, which cost the module far less than
// a binding library would.  A 64-bit seed crosses as a JavaScript BigInt.

#include "classsetseed.h"
#include "drillbody.h"
#include "drillbytes.h"
#include "drillfingerprint.h"
#include "remakecode.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace {

// The bytes of the drill made last, which the page copies out before it
// makes the next.
std::string lastDrill;
std::string lastFingerprint; // its 照合番号

// The code read last, or why it was refused; the code text made last.
RemakeCode lastCode;
std::string lastRefusal;
std::string lastCodeText;

// The options of a drill as the page gives them: its kind and the packed
// options a code carries (DrillOptions::packed()); the default when they
// are none that the program makes, which the page never gives.
DrillOptions optionsOf(int kind, int packed)
{
    return DrillOptions::fromPacked(kind, std::uint8_t(packed)).value_or(DrillOptions{});
}

} // namespace

extern "C" {

// Makes a drill and returns where its bytes are; tkm_size() says how many.
EMSCRIPTEN_KEEPALIVE const char *tkm_make(int kind, int options, int count, int difficulty,
                                          std::uint64_t seed, int distinct)
{
    DrillFingerprint fingerprint;
    lastDrill = DrillBytes::make(optionsOf(kind, options), std::int16_t(count),
                                 std::int16_t(difficulty), seed, distinct != 0, &fingerprint);
    lastFingerprint = fingerprint.text();
    return lastDrill.data();
}

EMSCRIPTEN_KEEPALIVE int tkm_size()
{
    return int(lastDrill.size());
}

// The 照合番号 of the drill made last (ASCII), as its sheet prints it.
EMSCRIPTEN_KEEPALIVE const char *tkm_fingerprint()
{
    return lastFingerprint.c_str();
}

// The options chosen in 作成, packed as a code carries them, or -1 - the
// DrillOptionsProblem that refuses them at that difficulty.
EMSCRIPTEN_KEEPALIVE int tkm_pack_options(int kind, int terms, int signs, int withZero,
                                          int difficulty)
{
    if (kind < 0 || kind >= drillKindCount || signs < 0 || signs > 2)
        return -1 - int(DrillOptionsProblem::SignsNotForKind);
    DrillOptions options;
    options.kind = DrillKind(kind);
    options.terms = terms;
    options.signs = SignRule(signs);
    options.withZero = withZero != 0;
    if (const auto problem = checkDrillOptions(options, std::int16_t(difficulty)))
        return -1 - int(*problem);
    return options.packed();
}

// How many different problems the draws can give (at most 2^53 as a number).
EMSCRIPTEN_KEEPALIVE double tkm_distinct_count(int kind, int options, int difficulty)
{
    return double(DrillBody::distinctCount(optionsOf(kind, options), std::int16_t(difficulty)));
}

// The seed of drill `version` (from 1) of the class set of `setSeed`.
EMSCRIPTEN_KEEPALIVE std::uint64_t tkm_member_seed(std::uint64_t setSeed, int version)
{
    return ClassSetSeed::member(setSeed, version);
}

// Lets go of the last drill's bytes.
EMSCRIPTEN_KEEPALIVE void tkm_release()
{
    std::string().swap(lastDrill);
}

// Reads a 再作成コード typed in the page (UTF-16, as JavaScript keeps text):
// 1 when it is one, whose fields tkm_code_* then give; 0 when not, and
// tkm_code_refusal() says why, in Japanese (UTF-8).
EMSCRIPTEN_KEEPALIVE int tkm_read_code(const char16_t *typed, int length)
{
    const auto read = RemakeCode::read(std::u16string_view(typed, std::size_t(length)));
    if (const auto *refused = std::get_if<RemakeCode::Refused>(&read)) {
        lastRefusal = refused->reason();
        return 0;
    }
    lastCode = std::get<RemakeCode>(read);
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char *tkm_code_refusal()
{
    return lastRefusal.c_str();
}

EMSCRIPTEN_KEEPALIVE int tkm_code_count()
{
    return lastCode.count;
}

EMSCRIPTEN_KEEPALIVE int tkm_code_difficulty()
{
    return lastCode.difficulty;
}

EMSCRIPTEN_KEEPALIVE int tkm_code_kind()
{
    return lastCode.kind;
}

EMSCRIPTEN_KEEPALIVE int tkm_code_options()
{
    return lastCode.kindOptions;
}

EMSCRIPTEN_KEEPALIVE int tkm_code_distinct()
{
    return lastCode.distinctPairs ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE std::uint64_t tkm_code_seed()
{
    return lastCode.seed;
}

// The code of a drill, as its sheet prints it (ASCII).
EMSCRIPTEN_KEEPALIVE const char *tkm_code_text(int kind, int options, int count, int difficulty,
                                               std::uint64_t seed, int distinctPairs)
{
    RemakeCode code;
    code.kind = std::uint8_t(kind);
    code.kindOptions = std::uint8_t(options);
    code.count = std::int16_t(count);
    code.difficulty = std::int16_t(difficulty);
    code.seed = seed;
    code.distinctPairs = distinctPairs != 0;
    lastCodeText = code.text();
    return lastCodeText.c_str();
}
}
