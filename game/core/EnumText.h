#pragma once
// Member names and values of the game's enumerations.
//
// Game code lives in the global namespace so that it reads like the game's own design documents;
// only the engine is in namespace nock. Every enumeration is a 32-bit scoped enum and has a table
// (EnumTable<E>) next to it listing its members in declaration order, so a member can be turned
// into its exact name (sound files, note ids, log lines) and back again.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialised next to each enumeration with `static constexpr std::array<EnumEntry<E>, N> entries`.
template <class E>
struct EnumTable;

template <class E>
concept NamedEnum = requires {
    EnumTable<E>::entries;
};

// Keeps a table entry and its member name from drifting apart; `E` is the table's enumeration.
#define GAME_ENUM_ENTRY(member) \
    EnumEntry<E> {              \
        E::member, #member      \
    }

// Members in declaration order.
template <NamedEnum E>
constexpr std::span<const EnumEntry<E>> enumMembers() {
    return EnumTable<E>::entries;
}

// The member name as declared; empty for a value that is not a member. Where several members share
// a value (SCORE's 50s) the first declared one is named.
template <NamedEnum E>
constexpr std::string_view toString(E value) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> enumFromName(std::string_view name) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

// The member with this integer value, or nothing when the value is not one of the members.
template <NamedEnum E>
constexpr std::optional<E> enumFromValue(std::int64_t value) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (static_cast<std::int64_t>(entry.value) == value) return entry.value;
    }
    return std::nullopt;
}

template <NamedEnum E>
constexpr std::int32_t toInt(E value) {
    return static_cast<std::int32_t>(value);
}
