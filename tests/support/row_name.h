// Lets GoogleTest show a row of a table of cases by its name, where it
// would print the row's bytes ("80-byte object <...>") when a case fails.
// A test file takes it with `using testing::PrintTo;` beside its rows.
#pragma once

#include <concepts>
#include <ostream>

namespace varnolo::testing {

template <typename Row>
requires std::convertible_to<decltype(Row::name), const char*>
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

} // namespace varnolo::testing
