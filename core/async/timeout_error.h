#pragma once

#include <stdexcept>

// An awaited operation that did not finish within its time limit.
class TimeoutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
