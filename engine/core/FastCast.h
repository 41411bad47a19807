#pragma once
// dynamic_cast for the engine's look-ups (GetComponent, FindObjectOfType, GetSubsystem),
// through a small table of what each concrete type converts to. The cast itself walks
// the class hierarchy comparing type names, with strcmp across the game's libraries, and
// look-ups run many times a frame. A concrete type always converts to a given type by the
// same offset (no class here derives twice from one base), so the table holds that
// offset, or that there is none.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace haulage::detail {

struct CastEntry {
    const std::type_info* from = nullptr;
    const std::type_info* to = nullptr;
    std::ptrdiff_t offset = 0;
};
constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;
constexpr std::size_t kCastTableSize = 1024;  // a power of two
// This thread's table.
CastEntry* CastTable();

template <class T, class Base> T* FastCast(Base* p) {
    static_assert(std::is_polymorphic_v<Base>);
    if constexpr (std::is_base_of_v<T, Base>) {
        return p;
    } else {
        if (!p) return nullptr;
        const std::type_info* from = &typeid(*p);
        const std::type_info* to = &typeid(T);
        if constexpr (std::is_base_of_v<Base, T>)
            if (from == to) return static_cast<T*>(p);
        const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(from), b = reinterpret_cast<std::uintptr_t>(to);
        CastEntry& e = CastTable()[((a >> 4) * 0x9E3779B1u ^ (b >> 4)) & (kCastTableSize - 1)];
        if (e.from == from && e.to == to)
            return e.offset == kNoCast ? nullptr
                                       : reinterpret_cast<T*>(reinterpret_cast<char*>(p) + e.offset);
        T* t = dynamic_cast<T*>(p);
        e.from = from;
        e.to = to;
        e.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(p) : kNoCast;
        return t;
    }
}

}  // namespace haulage::detail
