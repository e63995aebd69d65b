// Either loaded designer data or the problems that stopped the load; never
// both, never a half-filled value.
#pragma once

#include "engine/data/DataError.h"

#include <cassert>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

template <typename T>
class DataResult {
public:
    DataResult(T value) : state(std::in_place_index<0>, std::move(value)) {}
    DataResult(DataError error) : state(std::in_place_index<1>, std::vector<DataError>{std::move(error)}) {}
    // At least one problem, in the order found.
    DataResult(std::vector<DataError> errors) : state(std::in_place_index<1>, std::move(errors)) {
        assert(!std::get<1>(state).empty());
    }

    bool Ok() const { return state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // Only when Ok().
    const T& Value() const& {
        assert(Ok());
        return std::get<0>(state);
    }
    T& Value() & {
        assert(Ok());
        return std::get<0>(state);
    }
    T&& Value() && {
        assert(Ok());
        return std::get<0>(std::move(state));
    }

    // The first problem; only when !Ok().
    const DataError& Error() const {
        assert(!Ok());
        return std::get<1>(state).front();
    }
    // Every problem; only when !Ok().
    const std::vector<DataError>& Errors() const {
        assert(!Ok());
        return std::get<1>(state);
    }

private:
    std::variant<T, std::vector<DataError>> state;
};

}  // namespace engine
