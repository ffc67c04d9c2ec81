/*
 * Checks ParseOptions on good and bad command lines, for the default program and for a game alone,
 * and that Usage follows the same description.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using Quendle::App::ParseOptions;

TEST(Options, ParsesBoundsAndRejectsBadValues) {
    std::string error;
    auto o = ParseOptions({"--headless", "--frames", "120", "--content", "c", "--backend", "http://127.0.0.1:8080"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(*o->frames, 120);
    EXPECT_EQ(o->content, "c");
    EXPECT_EQ(o->backend, "http://127.0.0.1:8080");

    // Each bad line is paired with a piece of the message it must give: "--frames x" has a value
    // that is no whole number, "--frames" alone has none.
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } bad[] = {{{"--frames", "x"}, "whole number"}, {{"--frames"}, "needs a value"}, {{"--seconds", "-1"}, "seconds"},
               {{"--bogus"}, "unknown option"}};
    for (auto& c : bad) {
        // Emptied for each case, so a message left by the one before cannot satisfy the search.
        error.clear();
        EXPECT_FALSE(ParseOptions(c.args, error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST(Options, AGameAloneTakesNoBackEndOptions) {
    const Quendle::App::ProgramUsage alone{.name = "quendle-wordbuilder", .backend = false, .firstScene = "the stage picker"};
    for (const char* option : {"--backend", "--settings"}) {
        std::string error;
        // The x gives the option a value, so the refusal cannot be about a missing one.
        EXPECT_FALSE(ParseOptions({option, "x"}, error, alone)) << option;
        EXPECT_NE(error.find("unknown option"), std::string::npos) << error;
    }
    std::string error;
    auto o = ParseOptions({"--headless", "--script", "s", "--scene", "Scenes/Stage_Selector"}, error, alone);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->firstScene, "Scenes/Stage_Selector");
    std::string usage = Quendle::App::Usage(alone);
    // Searching backwards from position 0 can match only at the very start, so the text must open
    // with this.
    EXPECT_EQ(usage.rfind("usage: quendle-wordbuilder ", 0), 0u) << usage;
    EXPECT_EQ(usage.find("--backend"), std::string::npos) << usage;
    EXPECT_NE(usage.find("(default: the stage picker)"), std::string::npos) << usage;
}
