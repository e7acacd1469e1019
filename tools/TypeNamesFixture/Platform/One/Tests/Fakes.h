#pragma once

// A test program's own type: another test program may have its own of the same name.
namespace app {
struct Fake {};
}  // namespace app
