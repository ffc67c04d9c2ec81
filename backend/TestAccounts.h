// The accounts that `--seed` (and every TestBackend) creates. Their passwords are test
// fixtures, published in the help text and the README; never use them for real data.
#pragma once

namespace Quendle::Backend {

struct SeedAccount {
    const char* login;     // a learner's user name, or a teacher's e-mail address
    const char* password;
    bool teacher;
    int stage;             // the account's own stage
    int level;             // levels unlocked on that stage
    const char* name;
    const char* surname;
    const char* gender;
    int age;
};

namespace TestAccounts {
inline constexpr SeedAccount Ann{"ann", "ann-pass-1", false, 1, 3, "Ann", "Archer", "female", 6};
inline constexpr SeedAccount Ben{"ben", "ben-pass-2", false, 2, 2, "Ben", "Baker", "male", 7};
inline constexpr SeedAccount Tess{"tess@school.test", "tess-pass-3", true, 1, 11, "Tess", "Thorne", "female", 34};
inline constexpr SeedAccount Cat{"cat", "cat-pass-4", false, 3, 2, "Cat", "Carter", "female", 8};
inline constexpr SeedAccount Dan{"dan", "dan-pass-5", false, 4, 2, "Dan", "Dixon", "male", 9};
inline constexpr SeedAccount All[] = {Ann, Ben, Tess, Cat, Dan};
}  // namespace TestAccounts

}  // namespace Quendle::Backend
