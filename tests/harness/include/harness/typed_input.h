#pragma once

namespace crest::harness {

// Standard input replaced by a pipe while this lives, for code that reads
// what a user types at the console (a subscription that ends on "q"): the
// test types with Type(). The old input is back once it goes.
class TypedInput {
  public:
    TypedInput();
    ~TypedInput();
    TypedInput(const TypedInput&) = delete;
    TypedInput& operator=(const TypedInput&) = delete;

    // False when the pipe could not be made or written.
    bool Type(const char* text);

  private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
};

}  // namespace crest::harness
