// Clashes: a second definition in the same test program.
namespace app {
struct Fake {
    int extra = 0;
};
}  // namespace app
