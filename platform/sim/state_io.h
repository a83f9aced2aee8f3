// One list of a part's fields serves both ways: a part's visit_state(StateIo&) names each field
// once, and the same call writes them (a saved state, a comparison) or reads them back (a state
// restored in this process). Fields go one by one, never as a struct with padding, so two equal
// parts give equal bytes.
#pragma once

#include <stdint.h>

#include <array>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace sim {

class StateIo {
public:
    virtual ~StateIo() = default;
    virtual bool loading() const = 0;
    // n bytes at p: copied out when saving, filled in when loading.
    virtual void raw(void* p, size_t n) = 0;

    template <typename T>
    void value(T& v) {
        static_assert((std::is_arithmetic_v<T> || std::is_enum_v<T>) && !std::is_same_v<T, bool>, "fields one by one; bools by flag()");
        raw(&v, sizeof v);
    }
    // A bool through a byte: a loaded byte past 1 is a broken state, never a bool of no value.
    void flag(bool& b) {
        uint8_t v = b ? 1 : 0;
        raw(&v, 1);
        if (v > 1) throw std::runtime_error("a state's flag holds neither 0 nor 1");
        b = v != 0;
    }
    template <typename T, size_t N>
    void array(std::array<T, N>& a) {
        static_assert(std::is_arithmetic_v<T>);
        raw(a.data(), sizeof(T) * N);
    }
    // A length, then the elements; a length past `max` is a broken state.
    template <typename T>
    void vector(std::vector<T>& v, size_t max) {
        static_assert(std::is_arithmetic_v<T>);
        uint64_t n = v.size();
        value(n);
        if (loading()) {
            if (n > max) throw std::runtime_error("a state's list is longer than it can be");
            v.resize(static_cast<size_t>(n));
        }
        raw(v.data(), sizeof(T) * v.size());
    }
    void text(std::string& s, size_t max) {
        uint64_t n = s.size();
        value(n);
        if (loading()) {
            if (n > max) throw std::runtime_error("a state's text is longer than it can be");
            s.resize(static_cast<size_t>(n));
        }
        raw(s.data(), s.size());
    }
};

// Writes the fields into a byte string.
class StateWriter final : public StateIo {
public:
    bool loading() const override { return false; }
    void raw(void* p, size_t n) override {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    std::vector<uint8_t> bytes;
};

// Reads the fields back from bytes a StateWriter made; throws std::runtime_error past their end.
class StateReader final : public StateIo {
public:
    explicit StateReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool loading() const override { return true; }
    void raw(void* p, size_t n) override {
        if (n > bytes_.size() - at_) throw std::runtime_error("a state ends before its last field");
        if (n != 0) std::memcpy(p, bytes_.data() + at_, n);
        at_ += n;
    }
    bool at_end() const { return at_ == bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

}  // namespace sim
